/*
 * Reads and writes the binary slide-show file as a byte string held in memory. OpenFile or
 * OpenBytes load every byte and set the cursor just after the magic; the Get methods then consume
 * fields in order through Take, which raises the past-end error rather than reading beyond the
 * buffer. OpenMemory, or OpenFile with bWrite, starts a buffer that holds only the magic, and each
 * Write method appends little-endian bytes to it. FileClose writes that buffer to m_path only when
 * a path is set.
 */
#include "document/BinaryStream.h"
#include "document/FileErrorReport.h"

#include "document/CodePageText.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"

#include <bit>
#include <cstring>
#include <limits>

namespace zel {
namespace {

// GetRaw and WriteRaw copy a value's native bytes unchanged, so the layout matches the file only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the binary file is little-endian");

constexpr int16_t kUnknownKindValue = 10;  // what a kind the file cannot carry reads back as

} // namespace

bool BinaryStream::OpenFile(const std::string& sFile, bool bWrite, Diagnostics& diagnostics)
{
    if (bWrite) {
        FileClose();  // a file still being written is written out first
        OpenMemory();
        m_path = sFile;
        return true;
    }
    // This ends any file still being written before its buffer is replaced; an error from that
    // write is not caught here.
    FileClose();
    try {
        return OpenBytes(fs::ReadFile(sFile, fs::kLargestSlideShow), sFile);
    } catch (const Error& error) {
        detail::ReportFileError(diagnostics, error, sFile);
        FileClose();
        return false;
    }
}

bool BinaryStream::OpenBytes(std::string bytes, std::string sFile)
{
    m_writing = false;
    m_bytes = std::move(bytes);
    m_path = std::move(sFile);
    m_reading = true;
    m_offset = 0;
    // Without the magic the stream is still open for reading at offset 0, but the caller is told
    // the bytes are not this format.
    if (!HasMagic(m_bytes))
        return false;
    m_offset = kMagic.size();
    return true;
}

void BinaryStream::OpenMemory()
{
    m_reading = false;
    // With no path, FileClose never writes the buffer out; OpenFile sets the path after this call.
    m_path.clear();
    m_bytes.assign(kMagic);
    m_offset = 0;
    m_writing = true;
}

void BinaryStream::FileClose()
{
    // This is decided before the flags are cleared. The bytes stay in m_bytes, so Bytes() still
    // returns them after closing.
    const bool writeOut = m_writing && !m_path.empty();
    m_reading = false;
    m_writing = false;
    if (writeOut)
        fs::WriteFileAtomically(m_path, m_bytes);
}

void BinaryStream::ThrowPastEnd(const char* what) const
{
    throw Error(err::kInputPastEndOfFile, "BinaryStream.Get" + std::string(what),
                "The file ends inside a record (" + std::string(what) + " at byte " + std::to_string(m_offset) +
                    " of " + std::to_string(m_bytes.size()) + (m_path.empty() ? "" : ", " + m_path) + ")");
}

std::string BinaryStream::GetString()
{
    std::string text;
    GetString(text);
    return text;
}

void BinaryStream::GetString(std::string& out)
{
    const int16_t length = GetRaw<int16_t>("String");
    // A zero or negative prefix yields an empty string and consumes only the two prefix bytes. For
    // example, 03 00 'a' 'b' 'c' reads "abc" and moves five bytes on.
    if (length <= 0) {
        out.clear();
        return;
    }
    detail::AssignToUtf8(out, std::string_view(Take(static_cast<size_t>(length), "String"), static_cast<size_t>(length)));
}

Variant BinaryStream::GetVariant()
{
    switch (static_cast<VarType>(GetRaw<int16_t>("Variant"))) {
    case VarType::Empty:
        return Variant();
    case VarType::Null:
        return Variant::Null();
    case VarType::Integer:
        return Variant(GetInteger());
    case VarType::Long:
        return Variant(GetLong());
    case VarType::Single:
        return Variant(GetSingle());
    case VarType::Double:
        return Variant(GetDouble());
    case VarType::String:
        return Variant(GetString());
    case VarType::Boolean:
        return Variant(GetBoolean());
    default:
        // An unrecognised kind consumes only its two-byte code and becomes a Long holding
        // kUnknownKindValue.
        return Variant(static_cast<int32_t>(kUnknownKindValue));
    }
}

void BinaryStream::WriteString(std::string_view utf8)
{
    // Most texts are ASCII: their code-page form is themselves.
    if (detail::IsAscii(utf8) && utf8.size() <= static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        WriteRaw(static_cast<int16_t>(utf8.size()));
        m_bytes += utf8;
        return;
    }
    // The limit is checked on the converted bytes, whose size can differ from the UTF-8 size.
    const std::string text = detail::FromUtf8(utf8);
    if (text.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        throw Error(err::kOverflow, "BinaryStream.WriteString",
                    "A text of " + std::to_string(text.size()) +
                        " characters is longer than the binary file can hold (32767)");
    WriteRaw(static_cast<int16_t>(text.size()));
    m_bytes += text;
}

void BinaryStream::WriteVariant(const Variant& value)
{
    WriteRaw(static_cast<int16_t>(value.Type()));
    switch (value.Type()) {
    case VarType::Integer:
        WriteInteger(value.AsInt16());
        break;
    case VarType::Long:
        WriteLong(value.AsInt32());
        break;
    case VarType::Single:
        WriteSingle(value.AsSingle());
        break;
    case VarType::Double:
        WriteDouble(value.AsDouble());
        break;
    case VarType::String:
        WriteString(value.AsString());
        break;
    case VarType::Boolean:
        WriteBoolean(value.AsBool());
        break;
    default:  // empty and null have no payload; other kinds are written as their code alone
        break;
    }
}

} // namespace zel
