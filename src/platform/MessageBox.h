// The message boxes the window layers raise. They never show a window
// themselves: they hand the request to the installed service (a dialog in the
// GUI, standard error on the command line, a recorder in tests).
#pragma once

#include <string>

namespace zel {

enum class MessageBoxIcon { None, Critical, Question, Exclamation, Information };
enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// The classic answers a box returns.
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerRetry = 4;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

struct MessageBoxRequest {
    std::string text;
    std::string title;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Returns the answer: 1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// The answer of an operator who accepts, for a box nobody can see: OK, Yes;
// Cancel for Retry/Cancel, so that a failing step is not retried for ever.
int AcceptingAnswer(MessageBoxButtons buttons);

// Shows the box through the installed service (default: one line on
// standard error, as LogMessageBox writes it, answered as AcceptingAnswer).
int ShowMessageBox(std::string text, std::string title, MessageBoxIcon icon = MessageBoxIcon::None,
                   MessageBoxButtons buttons = MessageBoxButtons::Ok);
// Installs a service (nullptr restores the default); returns the previous one.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);

} // namespace zel
