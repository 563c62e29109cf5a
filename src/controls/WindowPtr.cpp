#include "controls/WindowPtr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zel::detail {

namespace {

// The application the final deletions are registered with, if any.
QCoreApplication* g_flushingAtEnd = nullptr;

void DeletePendingWindows()
{
    g_flushingAtEnd = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void ReleaseWindow(QObject& window)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (auto* widget = qobject_cast<QWidget*>(&window))
        widget->hide();
    window.deleteLater();
    // Post routines run first thing in the application's destructor, while
    // every widget can still be deleted; each application runs them once.
    if (g_flushingAtEnd != application) {
        g_flushingAtEnd = application;
        qAddPostRoutine(DeletePendingWindows);
    }
}

} // namespace zel::detail
