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

} // namespace zel
