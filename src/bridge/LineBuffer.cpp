/*
 * Cuts appended bytes into lines. Append gathers text into a partial line and queues it at each
 * newline. Next hands the queued lines out in order, and ends an unfinished last line only once
 * the input has ended.
 */
#include "bridge/LineBuffer.h"

namespace zel::bridge {

void LineBuffer::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        if (!m_discarding) {
            m_partial.append(bytes.substr(0, end));
            if (m_partial.size() > m_longest) {
                m_partial.clear();
                m_partial.shrink_to_fit();
                m_discarding = true;
            }
        }
        if (end == std::string_view::npos)
            return;
        EndLine();
        bytes.remove_prefix(end + 1);
    }
}

void LineBuffer::EndLine()
{
    if (!m_partial.empty() && m_partial.back() == '\r')
        m_partial.pop_back();
    m_lines.push_back({std::move(m_partial), m_discarding});
    m_partial.clear();
    m_discarding = false;
}

std::optional<LineBuffer::Line> LineBuffer::Next(bool inputEnded)
{
    // The partial line is ended only when no whole line waits, so it always comes out after them.
    if (m_lines.empty() && inputEnded && (!m_partial.empty() || m_discarding))
        EndLine();
    if (m_lines.empty())
        return std::nullopt;
    Line line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

} // namespace zel::bridge
