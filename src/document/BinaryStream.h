// Reads and writes the primitive fields of the binary slide-show file:
// little-endian numbers, -1/0 Booleans, length-prefixed code-page strings and
// tagged typed values. Reading never goes past the end of the file: a file
// cut short raises error 62. Writing builds the file in memory and replaces
// the old file atomically when it is closed.
#pragma once

#include "platform/Variant.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zel {

class Diagnostics;

class BinaryStream {
public:
    static constexpr std::string_view kMagic = "VROFILE";

    BinaryStream() = default;
    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    // bWrite true: starts a new file with the magic (written out at
    // FileClose). bWrite false: reads the file and returns whether it starts
    // with the magic. A file that cannot be read is reported to diagnostics
    // as a file error and returns false.
    bool OpenFile(const std::string& sFile, bool bWrite, Diagnostics& diagnostics);
    static bool HasMagic(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }
    // Reads bytes already in memory; true when they start with the magic.
    bool OpenBytes(std::string bytes, std::string sFile = {});
    // Starts writing into memory only (see Bytes()).
    void OpenMemory();
    // A file open for writing is written out here (temporary file, then
    // rename); throws zel::Error when that fails, leaving the old file as it was.
    void FileClose();
    bool IsOpenForReading() const { return m_reading; }
    bool IsOpenForWriting() const { return m_writing; }

    // Every field of every record passes through these: the in-bounds path is inline.
    bool GetBoolean() { return GetRaw<int16_t>("Boolean") != 0; }
    int16_t GetInteger() { return GetRaw<int16_t>("Integer"); }
    int32_t GetLong() { return GetRaw<int32_t>("Long"); }
    float GetSingle() { return GetRaw<float>("Single"); }
    double GetDouble() { return GetRaw<double>("Double"); }
    std::string GetString();  // UTF-8
    // Reads a string into out, reusing its storage.
    void GetString(std::string& out);
    Variant GetVariant();

    // The same for writing: a run's end writes every field of its snapshot.
    void WriteBoolean(bool value) { WriteRaw<int16_t>(value ? kTrue : 0); }
    void WriteInteger(int16_t value) { WriteRaw(value); }
    void WriteLong(int32_t value) { WriteRaw(value); }
    void WriteSingle(float value) { WriteRaw(value); }
    void WriteDouble(double value) { WriteRaw(value); }
    // Throws zel::Error when the text is longer than 32767 code-page characters.
    void WriteString(std::string_view utf8);
    void WriteVariant(const Variant& value);

    // The bytes written so far, or the bytes being read.
    const std::string& Bytes() const { return m_bytes; }
    size_t Position() const { return m_offset; }
    size_t Remaining() const { return m_reading ? m_bytes.size() - m_offset : 0; }

private:
    const char* Take(size_t count, const char* what)
    {
        if (!m_reading || count > m_bytes.size() - m_offset) [[unlikely]]
            ThrowPastEnd(what);
        const char* data = m_bytes.data() + m_offset;
        m_offset += count;
        return data;
    }
    [[noreturn]] void ThrowPastEnd(const char* what) const;
    template <class T>
    T GetRaw(const char* what)
    {
        T value;
        std::memcpy(&value, Take(sizeof(T), what), sizeof(T));
        return value;
    }
    template <class T>
    void WriteRaw(T value)
    {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        m_bytes.append(bytes, sizeof(T));
    }
    static constexpr int16_t kTrue = -1;  // a Boolean True as the file stores it

    bool m_reading = false;
    bool m_writing = false;
    std::string m_path;
    std::string m_bytes;
    size_t m_offset = 0;
};

} // namespace zel
