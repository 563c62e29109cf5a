// Cutting the host's bytes into lines: line ends, a last line without one,
// and a line too long to keep that costs only itself.
#include "bridge/LineBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zel::bridge::LineBuffer;

// What comes out after the chunks, "!" marking a line that was too long.
std::vector<std::string> Lines(const std::vector<std::string>& chunks, bool ended, size_t longest = 8)
{
    LineBuffer buffer(longest);
    for (const std::string& chunk : chunks)
        buffer.Append(chunk);
    std::vector<std::string> lines;
    while (auto line = buffer.Next(ended))
        lines.push_back(line->tooLong ? "!" : line->text);
    return lines;
}

TEST(LineBuffer, CutsLinesAsTheyArrive)
{
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        bool ended;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"whole lines", {"a\nbc\n"}, false, {"a", "bc"}},
        {"a line across chunks", {"ab", "c\nd"}, false, {"abc"}},
        {"carriage returns dropped", {"a\r\n\r\n"}, false, {"a", ""}},
        {"the last line at the end", {"a\nb"}, true, {"a", "b"}},
        {"nothing after the last line end", {"a\n"}, true, {"a"}},
        {"too long, then on", {"12345", "6789\nok\n"}, false, {"!", "ok"}},
        {"too long at the end", {"123456789"}, true, {"!"}},
        {"exactly the longest", {"12345678\n"}, false, {"12345678"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.chunks, c.ended), c.lines);
    }
}

} // namespace
