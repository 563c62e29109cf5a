// What every control of a window design offers besides its widget: its
// geometry in twips (the host unit of every size the windows are laid out
// in) and its font set by name, size, bold and italic. A mix-in over the Qt
// widget the control is made of.
#pragma once

#include "controls/Twips.h"

#include <QFont>
#include <QWidget>

namespace zel {

// Twips per pixel of the screen the widget is on.
inline TwipsPerPixel TppOf(const QWidget& widget)
{
    return TwipsPerPixel::FromDpi(widget.logicalDpiX(), widget.logicalDpiY());
}

// A control named as the window design names it ("cmdNext"); array
// elements carry their index ("picItem(2)").
template <class T>
T* Named(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}
template <class T>
T* Named(T* control, const char* name, int index)
{
    return Named(control, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
}

template <class Widget>
class Control : public Widget {
public:
    using Widget::Widget;

    TwipsPerPixel Tpp() const { return TppOf(*this); }

    // Geometry in twips; Move rounds to whole pixels.
    double Left() const { return this->x() * Tpp().x; }
    double Top() const { return this->y() * Tpp().y; }
    double Width() const { return this->width() * Tpp().x; }
    double Height() const { return this->height() * Tpp().y; }
    void Move(double left, double top, double width, double height)
    {
        const TwipsPerPixel tpp = Tpp();
        this->setGeometry(RoundHalfEven(left / tpp.x), RoundHalfEven(top / tpp.y), RoundHalfEven(width / tpp.x),
                          RoundHalfEven(height / tpp.y));
    }
    void Move(double left, double top) { Move(left, top, Width(), Height()); }

    void SetFontName(const QString& name) { ChangeFont([&](QFont& font) { font.setFamily(name); }); }
    void SetFontSize(double points) { ChangeFont([&](QFont& font) { font.setPointSizeF(points); }); }
    void SetFontBold(bool bold) { ChangeFont([&](QFont& font) { font.setBold(bold); }); }
    void SetFontItalic(bool italic) { ChangeFont([&](QFont& font) { font.setItalic(italic); }); }

private:
    template <class Change>
    void ChangeFont(Change&& change)
    {
        QFont font = this->font();
        change(font);
        this->setFont(font);
    }
};

} // namespace zel
