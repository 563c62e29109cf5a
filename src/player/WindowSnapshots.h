// Pictures of the component's windows after each scenario line, for a
// person to look through: DIR/0007-frmMonitor.png for every shown window
// after line 7.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace zel::player {

class WindowSnapshots {
public:
    // Creates the folder when it is missing; error 76 when it cannot.
    explicit WindowSnapshots(std::string folder);

    // Writes a PNG of each visible window, each file whole or not at all;
    // raises the file error of the first that cannot be written.
    void Take(int line, const std::vector<QWidget*>& windows) const;

private:
    std::string m_folder;
};

} // namespace zel::player
