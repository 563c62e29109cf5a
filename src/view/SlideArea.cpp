#include "view/SlideArea.h"

#include <QCoreApplication>
#include <QEvent>

namespace zel {

SlideArea::SlideArea()
    : m_host(std::make_unique<PictureBox>()), m_iconWindows(std::make_unique<PictureBoxArray>(*m_host))
{
    m_view.Initialize(*this, *m_host, ImageList::Symbols(), ImageList::Types());
    m_view.SetLocked(true);

    PictureBox* host = m_host.get();
    QObject::connect(host, &PictureBox::Paint, [this](QPainter& painter) {
        ++m_hostPaints;
        m_view.HostPaint(painter);
    });
    QObject::connect(host, &PictureBox::Resized, [this] { m_view.HostResize(); });
    QObject::connect(host, &PictureBox::MouseDown, [this](int16_t button, int16_t shift, double x, double y) {
        m_view.HostMouseDown(button, shift, RoundHalfEven(x), RoundHalfEven(y));
    });
    QObject::connect(host, &PictureBox::MouseMove, [this](int16_t button, int16_t shift, double x, double y) {
        m_view.HostMouseMove(button, shift, RoundHalfEven(x), RoundHalfEven(y));
    });

    PictureBoxArray* icons = m_iconWindows.get();
    QObject::connect(icons, &PictureBoxArray::Paint, [this](int16_t index, QPainter& painter) {
        ++m_iconPaints;
        m_view.ViewPaint(index, painter);
    });
    QObject::connect(icons, &PictureBoxArray::MouseDown,
                     [this](int16_t index, int16_t button, int16_t shift, double x, double y) {
                         m_view.ViewMouseDown(index, button, shift, RoundHalfEven(x), RoundHalfEven(y));
                     });
    QObject::connect(icons, &PictureBoxArray::MouseMove,
                     [this](int16_t index, int16_t button, int16_t shift, double x, double y) {
                         m_view.ViewMouseMove(index, button, shift, RoundHalfEven(x), RoundHalfEven(y));
                     });
    QObject::connect(icons, &PictureBoxArray::MouseUp,
                     [this](int16_t index, int16_t button, int16_t shift, double x, double y) {
                         m_view.ViewMouseUp(index, button, shift, RoundHalfEven(x), RoundHalfEven(y));
                     });
}

SlideArea::~SlideArea()
{
    m_host->disconnect();
    m_view.Terminate();
}

QImage SlideArea::Render()
{
    // Unloaded icon windows wait for the event loop to be deleted; without
    // one (a command-line run) they are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return m_host->grab().toImage();
}

} // namespace zel
