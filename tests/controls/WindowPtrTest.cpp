// The one owner of windows: a window let go of from its own event handler
// outlives the handler and goes once control is back in the event loop, and
// a window its Qt parent deleted first is simply gone.
#include "controls/WindowPtr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowPtr, AWindowLetGoFromItsOwnHandlerIsHiddenAtOnceAndDeletedLater)
{
    zel::WindowPtr<QWidget> window = zel::MakeWindow<QWidget>();
    auto* button = new QPushButton(window.get());
    const QPointer<QWidget> watched = window.get();
    QObject::connect(button, &QPushButton::clicked, [&window] { window.reset(); });
    window->show();

    button->click();  // QAbstractButton goes on with itself after emitting clicked
    EXPECT_FALSE(window);
    EXPECT_EQ(window.get(), nullptr);
    ASSERT_FALSE(watched.isNull()) << "not under its own handler's feet";
    EXPECT_FALSE(watched->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST(WindowPtr, AWindowItsParentDeletedIsGone)
{
    auto parent = std::make_unique<QWidget>();
    zel::WindowPtr<QWidget> window = zel::MakeWindow<QWidget>(parent.get(), Qt::Window);
    ASSERT_TRUE(window);
    parent.reset();
    EXPECT_FALSE(window);
    EXPECT_EQ(window.get(), nullptr);
    window.reset();  // nothing left to delete
}
