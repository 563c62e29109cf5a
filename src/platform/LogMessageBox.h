// The message-box service of a host nobody watches: every box the
// components raise is written to a log stream as one line and answered at
// once as an operator who accepts would, so a host without a screen never
// waits on a window nobody can see. Installed for its lifetime.
#pragma once

#include "MessageBox.h"

#include <iosfwd>
#include <string>

namespace zel {

class LogMessageBox : public MessageBoxService {
public:
    // Writes to log (standard error when not given), which must outlive it.
    explicit LogMessageBox(std::ostream& log);
    LogMessageBox();
    ~LogMessageBox() override;
    LogMessageBox(const LogMessageBox&) = delete;
    LogMessageBox& operator=(const LogMessageBox&) = delete;

    // Writes the line and returns AcceptingAnswer of its buttons.
    int Show(const MessageBoxRequest& request) override;

    // "TITLE: TEXT", the text's line breaks as " | ", then the answer given
    // when the box offered a choice: "Delete? (answered Yes)".
    static std::string Line(const MessageBoxRequest& request, int answer);
    // Writes the line of a box to log, flushed, and returns its answer.
    static int Write(std::ostream& log, const MessageBoxRequest& request);

private:
    std::ostream& m_log;
    MessageBoxService* m_previous;
};

} // namespace zel
