/*
 * Converts between the settings store and the text of a registry export. Export finds the stored
 * spelling of the requested key, then ExportKey walks it depth first: a bracketed section line,
 * each value as a quoted string (or as a hex(1) list of UTF-16LE bytes when the text holds control
 * characters), a blank line, then each subkey. Import has two phases. ImportParser decodes the
 * bytes, checks the header and turns each line into an Operation, carrying the current key and
 * whether it is being removed from line to line. Only a fully parsed file is applied, in file
 * order, inside one store transaction.
 */
#include "RegistryFile.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "RegEntry.h"
#include "SettingsStore.h"
#include "TextCodec.h"
#include "TextUtil.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace zel {

namespace {

constexpr std::string_view kVersion5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kVersion4 = "REGEDIT4";

// True when any byte is below 0x20 (tab, CR, LF and the other controls). Such text cannot stay on
// one quoted line, because the reader splits lines at LF. UTF-8 bytes of non-ASCII text are 0x80
// or above, so that text stays quoted.
bool NeedsHexForm(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

// Only backslash and double quote get a backslash in front, the two escapes ReadQuoted undoes. For
// example, C:\x is written as "C:\\x".
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Lowercase byte pairs joined by commas, with no spaces and no continuation lines. The four-byte
// buffer holds two digits plus snprintf's terminating NUL. For example, "A" in UTF-16LE with its
// terminator gives 41,00,00,00.
std::string HexList(std::string_view bytes)
{
    std::string out;
    char hex[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i > 0)
            out += ',';
        out += hex;
    }
    return out;
}

void ExportKey(SettingsStore& store, const std::string& storeKey, std::string& out)
{
    // storeKey must begin with RegEntry::kBasePath. Swapping that prefix for kRoot gives the full
    // registry path shown in the section line.
    const std::string relative = storeKey.substr(std::string_view(RegEntry::kBasePath).size());
    out += "[" + std::string(RegistryFile::kRoot) + relative + "]\r\n";
    // Values come back ordered by folded name. An empty name is the key's default value and is
    // written as @.
    for (const auto& [name, data] : store.Values(storeKey)) {
        // Stored bytes are in the code page; ToUtf8 here and FromUtf8 on import convert between
        // the two encodings.
        const std::string text = codec::ToUtf8(data);
        out += name.empty() ? "@" : Quoted(name);
        if (NeedsHexForm(text))
            out += "=hex(1):" + HexList(codec::Utf8ToUtf16Le(text) + std::string(2, '\0')) + "\r\n";
        else
            out += "=" + Quoted(text) + "\r\n";
    }
    out += "\r\n";
    // Recursing after the blank line makes every subkey's section follow its parent's section.
    for (const std::string& subkey : store.SubKeys(storeKey))
        ExportKey(store, storeKey + "\\" + subkey, out);
}

// One change the import makes.
struct Operation {
    // Section lines give CreateKey or DeleteKey; value lines give SetValue or DeleteValue. key is
    // always a full store path, and name is empty for the default value.
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue } kind;
    std::string key;   // store path
    std::string name;  // value name
    std::string data;  // value bytes in the code page
};

// Parse moves m_operations out, so each parser serves one call only.
class ImportParser {
public:
    ImportParser(std::string_view fileName) : m_fileName(fileName) {}

    std::vector<Operation> Parse(std::string_view bytes)
    {
        const std::string text = Decode(bytes);
        std::vector<std::string> lines = SplitLines(text);
        size_t i = 0;
        while (i < lines.size() && TrimBlanks(lines[i]).empty())
            ++i;
        if (i == lines.size() || (TrimBlanks(lines[i]) != kVersion5 && TrimBlanks(lines[i]) != kVersion4))
            Fail(i == lines.size() ? 1 : i + 1, "not a registry export: the first line must be \"" + std::string(kVersion5) + "\" or \"" +
                            std::string(kVersion4) + "\"");
        // The loop starts on the line after the header. lineNumber stays on the first physical
        // line of a joined value, so errors point to where the value starts.
        for (++i; i < lines.size(); ++i) {
            const size_t lineNumber = i + 1;
            std::string line = lines[i];
            // A line ending in "\" continues on the next (long hex lists).
            while (!line.empty() && line.back() == '\\' && i + 1 < lines.size() && line.find('=') != std::string::npos &&
                   line.find("=\"") == std::string::npos)
                line = line.substr(0, line.size() - 1) + std::string(TrimBlanks(lines[++i]));
            ParseLine(TrimBlanks(line), lineNumber);
        }
        return std::move(m_operations);
    }

private:
    // A UTF-16LE byte order mark (FF FE) means UTF-16 text; a UTF-8 mark (EF BB BF) is stripped. A
    // file that begins with the REGEDIT4 header is converted from the code page. Anything else is
    // taken as UTF-8 as it stands.
    std::string Decode(std::string_view bytes)
    {
        if (bytes.substr(0, 2) == "\xFF\xFE")
            return codec::Utf16LeToUtf8(bytes.substr(2));
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            return std::string(bytes.substr(3));
        if (bytes.substr(0, kVersion4.size()) == kVersion4)
            return codec::ToUtf8(bytes);  // REGEDIT4 files are in the code page
        return std::string(bytes);
    }

    static std::vector<std::string> SplitLines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        // Because the test is <=, text ending in LF yields a final empty line and empty text
        // yields one empty line. For example, "a\r\nb\n" gives "a", "b", "". The CR of CR LF
        // endings is dropped.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
            start = end + 1;
        }
        return lines;
    }

    [[noreturn]] void Fail(size_t line, const std::string& what) const
    {
        // Operations are applied only after Parse returns, so throwing at any line leaves the
        // store untouched.
        throw Error(err::kValueNotWritten, "RegistryFile.Import",
                    m_fileName + " line " + std::to_string(line) + ": " + what + "; nothing was imported");
    }

    void ParseLine(std::string_view line, size_t lineNumber)
    {
        // Lines starting with ";" are comments.
        if (line.empty() || line.front() == ';')
            return;
        if (line.front() == '[') {
            if (line.back() != ']')
                Fail(lineNumber, "a key line must end with \"]\"");
            std::string_view path = line.substr(1, line.size() - 2);
            // "[-path]" removes the key. Setting m_keyDeleted makes any value line under it an
            // error until the next section line.
            const bool remove = !path.empty() && path.front() == '-';
            if (remove)
                path.remove_prefix(1);
            // StoreKey throws for paths outside kRoot, so m_key always holds a store path.
            m_key = StoreKey(path, lineNumber);
            m_operations.push_back({remove ? Operation::Kind::DeleteKey : Operation::Kind::CreateKey, *m_key, {}, {}});
            m_keyDeleted = remove;
            return;
        }
        if (!m_key)
            Fail(lineNumber, "a value before the first key");
        if (m_keyDeleted)
            Fail(lineNumber, "a value below a key that is being removed");
        // name stays empty for @, which stands for the default value.
        std::string name;
        size_t at = 0;
        if (line.front() == '@') {
            at = 1;
        } else if (line.front() == '"') {
            at = ReadQuoted(line, 0, name, lineNumber);
        } else {
            Fail(lineNumber, "expected a key in brackets or a \"name\"=value line");
        }
        const std::string_view rest = TrimBlanks(line.substr(at));
        if (rest.empty() || rest.front() != '=')
            Fail(lineNumber, "expected \"=\" after the value name");
        const std::string_view value = TrimBlanks(rest.substr(1));
        // A bare "-" after "=" deletes the value instead of setting it.
        if (value == "-") {
            m_operations.push_back({Operation::Kind::DeleteValue, *m_key, name, {}});
            return;
        }
        std::string text;
        if (!value.empty() && value.front() == '"') {
            // The closing quote must be the last character, so nothing may follow a quoted value.
            if (ReadQuoted(value, 0, text, lineNumber) != value.size())
                Fail(lineNumber, "text after the closing quote");
        } else if (value.substr(0, 7) == "hex(1):") {
            // The hex(1) bytes are decoded as UTF-16LE text. The single trailing NUL that Export
            // writes as a terminator is then removed.
            text = codec::Utf16LeToUtf8(HexBytes(value.substr(7), lineNumber));
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
        } else {
            // Other types, such as dword: or hex:, are rejected. The message shows at most the
            // first 12 characters of the value.
            Fail(lineNumber, "only string values can be imported (found " + std::string(value.substr(0, 12)) + ")");
        }
        // Text is stored in the code page, the same form ExportKey converts from.
        m_operations.push_back({Operation::Kind::SetValue, *m_key, name, codec::FromUtf8(text)});
    }

    // Reads "..." from position at with \\ and \" escapes; returns the position after it.
    size_t ReadQuoted(std::string_view line, size_t at, std::string& text, size_t lineNumber) const
    {
        // A backslash takes the next character literally, whatever it is, so \n yields "n". A
        // backslash at the very end is kept as itself, and the missing closing quote then fails.
        for (size_t i = at + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                text += line[++i];
            } else if (line[i] == '"') {
                return i + 1;
            } else {
                text += line[i];
            }
        }
        // Fail never returns, so no value is needed after it.
        Fail(lineNumber, "a quoted text without its closing quote");
    }

    std::string HexBytes(std::string_view list, size_t lineNumber) const
    {
        std::string bytes;
        size_t start = 0;
        // An empty list gives no bytes. A trailing comma is accepted, because the loop stops once
        // start reaches the end; an empty item between two commas fails.
        while (start < list.size()) {
            size_t end = list.find(',', start);
            if (end == std::string_view::npos)
                end = list.size();
            const std::string_view hex = TrimBlanks(list.substr(start, end - start));
            unsigned value = 0;
            // The character check is needed because sscanf alone would accept "4g" as the byte 4.
            if (hex.size() != 2 || std::sscanf(std::string(hex).c_str(), "%2x", &value) != 1 ||
                hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
                Fail(lineNumber, "a hex list must hold two-digit bytes separated by commas");
            bytes += static_cast<char>(value);
            start = end + 1;
        }
        return bytes;
    }

    std::string StoreKey(std::string_view path, size_t lineNumber) const
    {
        const std::string folded = codec::UpperCase(path);
        const std::string root = codec::UpperCase(RegistryFile::kRoot);
        // The path is compared case-insensitively and must equal kRoot or continue with a
        // backslash. This rejects a sibling whose name merely starts with the root's last name, as
        // well as any path shorter than the root.
        if (folded.compare(0, root.size(), root) != 0 || (folded.size() > root.size() && folded[root.size()] != '\\'))
            Fail(lineNumber, "the key " + std::string(path) + " is not below " + std::string(RegistryFile::kRoot));
        // The text after the root keeps the file's spelling and is appended to kBasePath. For
        // example, kRoot followed by \App\Opts becomes kBasePath followed by \App\Opts.
        return std::string(RegEntry::kBasePath) + std::string(path.substr(root.size()));
    }

    std::string m_fileName;
    // Empty until the first section line; a value line before then fails.
    std::optional<std::string> m_key;
    bool m_keyDeleted = false;
    std::vector<Operation> m_operations;
};

} // namespace

std::string RegistryFile::Export(SettingsStore& store, std::string_view key)
{
    // NormalizeKey drops empty segments, so "" and "\" both name the base itself.
    const std::string storeKey =
        SettingsStore::NormalizeKey(std::string(RegEntry::kBasePath) + "\\" + std::string(key));
    if (!store.KeyExists(storeKey))
        throw Error(err::kKeyNotOpened, "RegistryFile.Export", "The settings key " + std::string(key) + " does not exist.");
    // Spell the key as stored, so the export shows the names as written.
    std::string spelled = RegEntry::kBasePath;
    const std::string relative = storeKey.substr(spelled.size());
    // start is 1 to skip the backslash that begins relative. The loop looks up one segment per
    // pass among the subkeys of the part spelled so far and appends the stored spelling. For
    // example, "app\opts" stored as "App\Opts" becomes kBasePath\App\Opts. The KeyExists check
    // above means each segment is present.
    size_t start = relative.empty() ? std::string::npos : 1;
    while (start != std::string::npos && start <= relative.size()) {
        const size_t end = std::min(relative.find('\\', start), relative.size());
        const std::string wanted = codec::UpperCase(relative.substr(start, end - start));
        for (const std::string& subkey : store.SubKeys(spelled))
            if (codec::UpperCase(subkey) == wanted) {
                spelled += "\\" + subkey;
                break;
            }
        start = end == relative.size() ? std::string::npos : end + 1;
    }
    // The version 5 header is followed by a blank line, then the sections.
    std::string out = std::string(kVersion5) + "\r\n\r\n";
    ExportKey(store, spelled, out);
    return out;
}

RegistryImportSummary RegistryFile::Import(SettingsStore& store, std::string_view bytes, std::string_view fileName)
{
    // Parsing finishes before the transaction opens. An exception while applying is rethrown by
    // Transaction, which rolls back every earlier operation.
    const std::vector<Operation> operations = ImportParser(fileName).Parse(bytes);
    RegistryImportSummary summary;
    store.Transaction([&] {
        for (const Operation& operation : operations) {
            switch (operation.kind) {
            case Operation::Kind::CreateKey:
                store.CreateKey(operation.key);
                // The counts cover every operation read, including deletes of keys or values that
                // were absent.
                ++summary.keys;
                break;
            case Operation::Kind::DeleteKey:
                store.DeleteKey(operation.key);
                ++summary.keys;
                break;
            case Operation::Kind::SetValue:
                store.SetValue(operation.key, operation.name, operation.data);
                ++summary.values;
                break;
            case Operation::Kind::DeleteValue:
                store.DeleteValue(operation.key, operation.name);
                ++summary.values;
                break;
            }
        }
    });
    return summary;
}

} // namespace zel
