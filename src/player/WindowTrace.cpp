/*
 * Turns the component's windows into JSON as a person would read them: each window's name,
 * visibility, caption, frame in twips, slide and named controls. TraceLine wraps the windows of
 * one scenario line, TraceWindow adds each named control through TraceControl, and TraceValue
 * converts the figures a drawn control offers.
 */
#include "player/WindowTrace.h"

#include "controls/Twips.h"
#include "hostjson/ComponentWindows.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariant>

namespace zel::player {

using hostjson::Json;

namespace {

Json Slide(const QWidget& window)
{
    const QVariant name = window.property("slideName");
    // A window without a slideName property has no slide, and its trace shows null.
    if (!name.isValid())
        return nullptr;
    return {{"name", name.toString().toStdString()},
            {"position", window.property("slidePosition").toInt()},
            {"count", window.property("slideCount").toInt()}};
}

// A figure a control offers the trace: an invalid value is null.
Json TraceValue(const QVariant& value)
{
    // Integer types become integers, floating types become doubles, lists are converted item by
    // item, and anything else becomes its string: a list {1, 2.5, "x"} gives [1, 2.5, "x"].
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return nullptr;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QVariantList: {
        Json list = Json::array();
        for (const QVariant& item : value.toList())
            list.push_back(TraceValue(item));
        return list;
    }
    default:
        return value.toString().toStdString();
    }
}

} // namespace

Json TraceControl(const QWidget& control)
{
    Json traced = Json::object();
    // Only buttons and labels have text. Other controls give just the common keys and their
    // traceFields.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        traced["text"] = button->text().toStdString();
        if (button->isCheckable())
            traced["checked"] = button->isChecked();
    } else if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        traced["text"] = label->text().toStdString();
    }
    // WA_ForceDisabled is the control's own setting, so a control inside a disabled parent still
    // reports enabled.
    traced["enabled"] = !control.testAttribute(Qt::WA_ForceDisabled);
    // isHidden is the control's own flag, so controls of a hidden window still report visible.
    traced["visible"] = !control.isHidden();
    if (const QVariant color = control.property("BackColor"); color.isValid())
        traced["color"] = color.toInt();
    // Figures a drawn control shows (a chart's points), by name.
    const QVariantMap fields = control.property("traceFields").toMap();
    // Each entry of the traceFields map becomes a key of its own next to the fixed ones.
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        traced[field.key().toStdString()] = TraceValue(field.value());
    return traced;
}

Json TraceWindow(const QWidget& window)
{
    // frameGeometry includes the window frame, so left, top, width and height cover the whole
    // window.
    const QRect frame = window.frameGeometry();
    const TwipsPerPixel tpp = TwipsPerPixel::FromDpi(window.logicalDpiX(), window.logicalDpiY());
    Json controls = Json::object();
    for (const QWidget* control : hostjson::NamedControls(window))
        controls[control->objectName().toStdString()] = TraceControl(*control);
    // Pixels are converted to twips with the window's logical DPI on each axis and rounded half to
    // even.
    return {{"name", window.objectName().toStdString()},
            {"visible", window.isVisible()},
            {"caption", window.windowTitle().toStdString()},
            {"left", RoundHalfEven(frame.x() * tpp.x)},
            {"top", RoundHalfEven(frame.y() * tpp.y)},
            {"width", RoundHalfEven(frame.width() * tpp.x)},
            {"height", RoundHalfEven(frame.height() * tpp.y)},
            {"controls", std::move(controls)},
            {"slide", Slide(window)}};
}

Json TraceLine(int line, const std::vector<QWidget*>& windows)
{
    Json traced = Json::array();
    for (const QWidget* window : windows)
        traced.push_back(TraceWindow(*window));
    return {{"trace", {{"line", line}, {"windows", std::move(traced)}}}};
}

} // namespace zel::player
