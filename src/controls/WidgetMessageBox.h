// The message-box service of a program with windows: every box the core
// raises becomes a modal QMessageBox with its icon and buttons, so that the
// operator sees it. Installed for its lifetime.
#pragma once

#include "platform/MessageBox.h"

namespace zel {

class WidgetMessageBox : public MessageBoxService {
public:
    WidgetMessageBox();
    ~WidgetMessageBox() override;
    WidgetMessageBox(const WidgetMessageBox&) = delete;
    WidgetMessageBox& operator=(const WidgetMessageBox&) = delete;

    int Show(const MessageBoxRequest& request) override;

private:
    MessageBoxService* m_previous;
};

// Makes a WidgetMessageBox the process's message-box service for good,
// unless a service is installed already (a host's own, or a test's). The
// components call it when they are registered, so that a host that says
// nothing gets boxes the operator sees. Without a screen it installs a
// LogMessageBox on standard error instead: a modal box nobody can see would
// stop the host for good.
void InstallWidgetMessageBox();

// True when the application runs on a platform without a screen (offscreen,
// minimal), where nobody can see or answer a window.
bool IsScreenless();

} // namespace zel
