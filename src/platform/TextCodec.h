// The ANSI code page of files on disk and the registry (Windows-1252 unless
// ZELMON_CODEPAGE names another single-byte code page) against UTF-8, the
// encoding of every string in memory. Every byte converts and converts back,
// so text read and written again keeps its bytes.
#pragma once

#include <string>
#include <string_view>

namespace zel::codec {

// Code-page bytes to UTF-8. Bytes the code page leaves undefined become the
// control character of the same number, as Windows does.
std::string ToUtf8(std::string_view ansi);
// UTF-8 to code-page bytes; a character the code page lacks, or a broken
// UTF-8 sequence, becomes "?".
std::string FromUtf8(std::string_view utf8);
// Upper case by the code page's letters (é gives É), whatever the process
// locale; characters outside the code page stay as they are.
std::string UpperCase(std::string_view utf8);
// Appends one character as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// The first count characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view utf8, size_t count);
// UTF-16LE bytes (without byte-order mark) to UTF-8 and back; a lone
// surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
std::string Utf8ToUtf16Le(std::string_view utf8);

// The code page in use (1252 when ZELMON_CODEPAGE is unset or unusable).
int CodePage();
// Re-reads ZELMON_CODEPAGE (tests change it).
void ReloadCodePage();

} // namespace zel::codec
