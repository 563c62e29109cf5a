// What the document fuzz targets do with one input, shared with the smoke run
// in the test suite: read it as a block text file and as a binary slide show.
// Every refusal must be a zel::Error; anything else escapes and is a finding.
#pragma once

#include "document/BinaryStream.h"
#include "document/BlockParser.h"
#include "document/SlideShow.h"
#include "platform/Diagnostics.h"
#include "platform/Error.h"

#include <string>
#include <string_view>

namespace zelfuzz {

// The token stream, then the whole slide-show text reader.
inline void ReadAsBlockText(std::string_view data)
{
    zel::BlockParser parser;
    parser.OpenBytes(std::string(data));
    try {
        while (parser.GetToken() != zel::BlockParser::TokenEndFile) {
        }
    } catch (const zel::Error&) {
    }
    try {
        zel::CollectedDiagnostics diagnostics;
        zel::SlideShow show;
        show.LoadFromBytes(std::string(data), "fuzz.txt", diagnostics);
    } catch (const zel::Error&) {
    }
}

// The input as the records after the magic (added when missing).
inline void ReadAsBinary(std::string_view data)
{
    std::string bytes(data);
    if (!zel::BinaryStream::HasMagic(bytes))
        bytes.insert(0, zel::BinaryStream::kMagic);
    try {
        zel::CollectedDiagnostics diagnostics;
        zel::SlideShow show;
        show.LoadFromBytes(std::move(bytes), "fuzz.bin", diagnostics);
        // What was read must write and read back the same.
        const std::string again = show.ToBinary();
        zel::SlideShow back;
        back.LoadFromBytes(again, "again.bin", diagnostics);
        if (back.ToBinary() != again)
            __builtin_trap();
    } catch (const zel::Error&) {
    }
}

} // namespace zelfuzz
