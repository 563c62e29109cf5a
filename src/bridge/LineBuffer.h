// The host's bytes cut into lines: a line ends at "\n", and a "\r" before it
// is dropped. A line longer than the limit is not kept: once its end has
// arrived it comes out marked too long, so that a host's mistake costs that
// line and not the bridge's memory.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zel::bridge {

class LineBuffer {
public:
    static constexpr size_t kLongestLine = 16 * 1024 * 1024;

    explicit LineBuffer(size_t longest = kLongestLine) : m_longest(longest) {}

    struct Line {
        std::string text;
        bool tooLong = false;
    };

    void Append(std::string_view bytes);
    // The next whole line; once the input has ended, also an unfinished last one.
    std::optional<Line> Next(bool inputEnded);
    bool HasLine() const { return !m_lines.empty(); }

private:
    void EndLine();

    size_t m_longest;
    std::deque<Line> m_lines;
    std::string m_partial;
    bool m_discarding = false;  // the current line is too long: its bytes are dropped
};

} // namespace zel::bridge
