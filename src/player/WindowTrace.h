// The state of the component's windows as a person would read it off the
// screen, after a scenario line: {"trace":{"line":N,"windows":[...]}}. Each
// window gives its visibility, caption, rectangle in twips, the slide it
// shows, and every named control with its text, enabled and visible
// settings and background colour.
#pragma once

#include "hostjson/JsonLineWriter.h"

#include <QWidget>

#include <vector>

namespace zel::player {

// One window: {"name","visible","caption","left","top","width","height",
// "controls":{...},"slide":{"name","position","count"} or null}.
hostjson::Json TraceWindow(const QWidget& window);
// One control: "text" for buttons and labels, "checked" for buttons that
// can be checked, "enabled" and "visible" (the control's own settings, which
// a hidden window keeps), "color" where the control has a background colour
// (the stored colour value, red in the low byte), and the figures a drawn
// control offers in its "traceFields" property (a map of name to value).
hostjson::Json TraceControl(const QWidget& control);
// The trace line of the windows after scenario line `line`.
hostjson::Json TraceLine(int line, const std::vector<QWidget*>& windows);

} // namespace zel::player
