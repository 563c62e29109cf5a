/*
 * Converts window and screen geometry between pixels and twips through the window's twips per
 * pixel. It reads and sets outer rectangles through FramePlacement and gives a window tree
 * locale-aware system fonts.
 */
#include "controls/FormUtilities.h"

#include "controls/Control.h"
#include "controls/FramePlacement.h"
#include "platform/modUtilities.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

namespace zel {

namespace {

QScreen* ScreenOf(const QWidget& window)
{
    // A window not yet shown may have no screen, so the primary one stands in; with no screen at
    // all, ScreenSizeTwips returns an empty size.
    QScreen* screen = window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QSize ScreenSizeTwips(const QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return {};
    const TwipsPerPixel tpp = TppOf(window);
    return {RoundHalfEven(screen->geometry().width() * tpp.x), RoundHalfEven(screen->geometry().height() * tpp.y)};
}

TwipsRect WindowRectTwips(const QWidget& window)
{
    const TwipsPerPixel tpp = TppOf(window);
    // The outer rectangle comes from FramePlacement, which falls back to Qt's frame geometry for a
    // window it never placed.
    const QRect frame = FramePlacement::OuterRect(window);
    return {frame.x() * tpp.x, frame.y() * tpp.y, frame.width() * tpp.x, frame.height() * tpp.y};
}

void CenterForm(QWidget& window)
{
    const QSize screen = ScreenSizeTwips(window);
    const TwipsRect rect = WindowRectTwips(window);
    const auto [left, top] = CenterFormPosition(RoundHalfEven(rect.width), RoundHalfEven(rect.height),
                                                screen.width(), screen.height());
    const TwipsPerPixel tpp = TppOf(window);
    window.move(RoundHalfEven(left / tpp.x), RoundHalfEven(top / tpp.y));
}

void PlaceForm(QWidget& window, int16_t& left, int16_t& top, int16_t& width, int16_t& height)
{
    // A minimized, maximized or full-screen window returns at once and leaves the four values as
    // given.
    if (window.isMinimized() || window.isMaximized() || window.isFullScreen())
        return;
    const QSize screen = ScreenSizeTwips(window);
    // The namespace-level overload fits the twips rectangle to the screen in place, and the fitted
    // values are both written back and used for the move.
    zel::PlaceForm(left, top, width, height, screen.width(), screen.height());
    // The rectangle is the outer one, frame included.
    const TwipsPerPixel tpp = TppOf(window);
    FramePlacement::Place(window, QRect(RoundHalfEven(left / tpp.x), RoundHalfEven(top / tpp.y),
                                        RoundHalfEven(width / tpp.x), RoundHalfEven(height / tpp.y)));
}

int32_t UserDefaultLocaleId()
{
    const QLocale locale = QLocale::system();
    switch (locale.language()) {
    case QLocale::Japanese: return 1041;
    case QLocale::Korean: return 1042;
    case QLocale::Chinese: {
        const bool traditional = locale.script() == QLocale::TraditionalChineseScript ||
                                 locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong;
        return traditional ? 1028 : 2052;
    }
    default: return 1033;
    }
}

void ApplySystemFont(QWidget& window)
{
    const QString face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const int32_t localeId = UserDefaultLocaleId();
    const auto apply = [&](QWidget& widget) {
        QFont font = widget.font();
        font.setFamily(face);
        // pointSizeF is -1 for a font sized in pixels, so such fonts keep their size and take only
        // the face.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(SystemFontSize(font.pointSizeF(), localeId));
        widget.setFont(font);
    };
    apply(window);
    for (QWidget* control : window.findChildren<QWidget*>())
        apply(*control);
}

int32_t PostControlClick(QAbstractButton* control)
{
    if (!control)
        return -1;
    // The queued invocation runs click on the next event-loop pass, so the caller returns before
    // the button's handlers run; a failed invocation maps to -1.
    return QMetaObject::invokeMethod(control, &QAbstractButton::click, Qt::QueuedConnection) ? 1 : -1;
}

} // namespace zel
