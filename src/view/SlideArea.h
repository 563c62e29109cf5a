// A monitor window's slide area on its own: the host picture box, the
// control array of icon windows the slide view asks for, and a SlideView
// that follows their events. The command-line renderer,
// the tests and the benchmarks draw slides through it exactly as a monitor
// window does.
#pragma once

#include "controls/PictureBoxArray.h"
#include "view/SlideView.h"
#include "view/SlideViewOwner.h"

#include <QImage>

#include <memory>

namespace zel {

class SlideArea final : public SlideViewOwner {
public:
    // The host is a top-level window of its own, hidden until shown.
    SlideArea();
    ~SlideArea() override;
    SlideArea(const SlideArea&) = delete;
    SlideArea& operator=(const SlideArea&) = delete;

    PictureBox& Host() { return *m_host; }
    SlideView& View() { return m_view; }
    PictureBoxArray& IconWindows() { return *m_iconWindows; }

    PictureBox* CreateIcon() override { return m_iconWindows->Load(); }

    // Paint events the host and the icon windows have received.
    int64_t HostPaintCount() const { return m_hostPaints; }
    int64_t IconPaintCount() const { return m_iconPaints; }
    // The host with its icon windows as they look now, drawn afresh.
    QImage Render();

private:
    std::unique_ptr<PictureBox> m_host;
    std::unique_ptr<PictureBoxArray> m_iconWindows;
    SlideView m_view;
    int64_t m_hostPaints = 0;
    int64_t m_iconPaints = 0;
};

} // namespace zel
