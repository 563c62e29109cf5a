#include "view/SlideArea.h"

#include <QCoreApplication>
#include <QEvent>

namespace zel {

SlideArea::SlideArea()
    : m_host(std::make_unique<PictureBox>()), m_iconWindows(std::make_unique<PictureBoxArray>(*m_host))
{
    m_view.Initialize(*this, *m_host, ImageList::Symbols(), ImageList::Types());
    m_view.SetLocked(true);

    // The view follows the host and its icon windows by itself; these count what it is asked to paint.
    QObject::connect(m_host.get(), &PictureBox::Paint, [this] { ++m_hostPaints; });
    QObject::connect(m_iconWindows.get(), &PictureBoxArray::Paint, [this] { ++m_iconPaints; });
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
