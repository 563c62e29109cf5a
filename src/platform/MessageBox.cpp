/*
 * Routes every ShowMessageBox call to one process-wide service pointer, kept in a function-local
 * static. When no service is installed, calls fall back to a standard-error service that writes
 * the same line LogMessageBox writes. SetMessageBoxService only swaps the pointer and never owns
 * the service, so the caller must keep an installed service alive.
 */
#include "MessageBox.h"

#include "LogMessageBox.h"

#include <iostream>

namespace zel {

namespace {

class StandardErrorMessageBox : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override { return LogMessageBox::Write(std::cerr, request); }
};

StandardErrorMessageBox& DefaultService()
{
    static StandardErrorMessageBox service;
    return service;
}

MessageBoxService*& InstalledService()
{
    static MessageBoxService* service = nullptr;
    return service;
}

} // namespace

int AcceptingAnswer(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok:
    case MessageBoxButtons::OkCancel: return kAnswerOk;
    case MessageBoxButtons::YesNo:
    case MessageBoxButtons::YesNoCancel: return kAnswerYes;
    case MessageBoxButtons::RetryCancel: return kAnswerCancel;
    }
    // Reached only for a value outside the enumerators, which is answered as OK.
    return kAnswerOk;
}

int ShowMessageBox(std::string text, std::string title, MessageBoxIcon icon, MessageBoxButtons buttons)
{
    MessageBoxService* service = InstalledService();
    const MessageBoxRequest request{std::move(text), std::move(title), icon, buttons};
    return (service ? *service : static_cast<MessageBoxService&>(DefaultService())).Show(request);
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service)
{
    MessageBoxService* previous = InstalledService();
    InstalledService() = service;
    return previous;
}

} // namespace zel
