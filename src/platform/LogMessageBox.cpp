/*
 * Implements the unattended message-box service. The constructor installs the object through
 * SetMessageBoxService, and the destructor reinstalls whatever service it displaced, so nested
 * instances must be destroyed in reverse order. Show and the default service both go through the
 * static Write, which picks AcceptingAnswer, logs Line's text and returns that answer.
 */
#include "LogMessageBox.h"

#include <iostream>

namespace zel {

namespace {

const char* AnswerName(int answer)
{
    switch (answer) {
    case kAnswerCancel: return "Cancel";
    case kAnswerRetry: return "Retry";
    case kAnswerYes: return "Yes";
    case kAnswerNo: return "No";
    // Any other value, kAnswerOk included, is logged as "OK".
    default: return "OK";
    }
}

// One log line per box: each run of line breaks in the text becomes " | ".
std::string OnOneLine(const std::string& text)
{
    std::string line;
    bool inBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            inBreak = true;
            continue;
        }
        // A separator is added only when text both precedes and follows a break, so leading and
        // trailing breaks vanish: "\r\nA\r\n\r\nB\n" gives "A | B".
        if (inBreak && !line.empty())
            line += " | ";
        inBreak = false;
        line += c;
    }
    return line;
}

} // namespace

LogMessageBox::LogMessageBox(std::ostream& log) : m_log(log), m_previous(SetMessageBoxService(this)) {}

LogMessageBox::LogMessageBox() : LogMessageBox(std::cerr) {}

LogMessageBox::~LogMessageBox()
{
    SetMessageBoxService(m_previous);
}

int LogMessageBox::Show(const MessageBoxRequest& request)
{
    return Write(m_log, request);
}

std::string LogMessageBox::Line(const MessageBoxRequest& request, int answer)
{
    std::string line = OnOneLine(request.title) + ": " + OnOneLine(request.text);
    if (request.buttons != MessageBoxButtons::Ok)
        line += std::string(" (answered ") + AnswerName(answer) + ")";
    return line;
}

int LogMessageBox::Write(std::ostream& log, const MessageBoxRequest& request)
{
    const int answer = AcceptingAnswer(request.buttons);
    log << Line(request, answer) << std::endl;
    return answer;
}

} // namespace zel
