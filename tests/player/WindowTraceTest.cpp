// The trace of a component's windows on a plain test window with named
// controls: which windows and controls appear, and what each says.
#include "controls/PictureBox.h"
#include "hostjson/ComponentWindows.h"
#include "player/WindowTrace.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zel::hostjson;
using namespace zel::player;

// The test window: a few controls of each kind, some hidden or disabled,
// one nested in an unnamed container, one in a disabled frame.
class TestWindow {
public:
    TestWindow()
    {
        window.setObjectName("frmTest");
        window.setWindowTitle("Inspection");
        Named(new QPushButton("&Next", &window), "cmdNext");
        Named(new QPushButton("Jump", &window), "cmdJump")->setEnabled(false);
        Named(new QLabel("FL-200", &window), "lblShowTitle");
        // The colour is set as a number and checked back out as the trace's "color".
        auto* panel = Named(new zel::PictureBox(&window), "picSlideView");
        panel->SetBackColor(65535);
        // Hidden, yet still listed, with visible false.
        Named(new zel::PictureBox(panel, 3), "picIconView(3)")->hide();
        // The unnamed container is not listed, but its named child lblDeep is.
        auto* unnamed = new QWidget(&window);
        Named(new QLabel("deep", unnamed), "lblDeep");
        auto* frame = Named(new QWidget(&window), "fraOptions");
        frame->setEnabled(false);
        auto* mode = Named(new QCheckBox("Average", frame), "chkMode");
        mode->setChecked(true);
        Named(new QScrollArea(&window), "scrList");  // Qt's own children inside are no controls
        // A QDialog child is a separate window: neither it nor its button appears among frmTest's
        // controls, and FindControl does not reach them.
        auto* owned = Named(new QDialog(&window), "dlgOwned");
        Named(new QPushButton("OK", owned), "cmdOwned");
    }

    // Sets the name and returns the widget with its own type, so a call can be chained onto it.
    template <class W>
    W* Named(W* widget, const char* name)
    {
        widget->setObjectName(name);
        return widget;
    }

    QWidget window;
};

TEST(WindowTrace, EveryNamedControlWithItsOwnSettings)
{
    TestWindow test;
    const Json controls = TraceWindow(test.window)["controls"];

    std::vector<std::string> names;
    // The expected order is creation order, not alphabetical, so the traced object keeps its keys
    // in insertion order.
    for (const auto& [name, control] : controls.items())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"cmdNext", "cmdJump", "lblShowTitle", "picSlideView", "picIconView(3)",
                                               "lblDeep", "fraOptions", "chkMode", "scrList"}))
        << "tree order; no Qt helper widget; nothing of the owned dialog";

    // Text is kept exactly as set, ampersand included.
    EXPECT_EQ(controls["cmdNext"].dump(), R"j({"text":"&Next","enabled":true,"visible":true})j");
    EXPECT_EQ(controls["cmdJump"].dump(), R"j({"text":"Jump","enabled":false,"visible":true})j");
    EXPECT_EQ(controls["lblShowTitle"].dump(), R"j({"text":"FL-200","enabled":true,"visible":true})j");
    // A picture box has no text and reports its colour instead.
    EXPECT_EQ(controls["picSlideView"].dump(), R"j({"enabled":true,"visible":true,"color":65535})j");
    EXPECT_EQ(controls["picIconView(3)"]["visible"], false);
    // 0x8000000F has its top bit set. The trace keeps that same value instead of turning it into a
    // plain colour.
    EXPECT_EQ(controls["picIconView(3)"]["color"], static_cast<int32_t>(0x8000000F)) << "a system colour stays one";
    // A check box adds "checked". "enabled" is the control's own setting, not the one it inherits
    // from its frame.
    EXPECT_EQ(controls["chkMode"].dump(), R"j({"text":"Average","checked":true,"enabled":true,"visible":true})j")
        << "its own setting, though its frame is disabled";
    EXPECT_EQ(controls["fraOptions"]["enabled"], false);
}

TEST(WindowTrace, WindowShapeRectangleInTwipsAndSlide)
{
    QWidget window;
    window.setObjectName("frmMonitor");
    window.setWindowTitle("Monitor");
    window.setGeometry(40, 60, 200, 100);
    auto* next = new QPushButton("Next", &window);
    next->setObjectName("cmdNext");
    // Twips per pixel: 1440 twips per inch divided by the logical dots per inch.
    const double tppX = 1440.0 / window.logicalDpiX();
    const double tppY = 1440.0 / window.logicalDpiY();

    // Before show, the window reports visible false and slide null.
    Json traced = TraceWindow(window);
    EXPECT_EQ(traced["visible"], false);
    EXPECT_EQ(traced["slide"], nullptr) << "no slide shown";

    window.show();
    // The slide comes from three dynamic properties set on the window.
    window.setProperty("slideName", QStringLiteral("Section A-A"));
    window.setProperty("slidePosition", 2);
    window.setProperty("slideCount", 4);
    traced = TraceWindow(window);
    // Position and size come from the frame geometry, each value converted from pixels to twips
    // and rounded.
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(traced.dump(),
              Json({{"name", "frmMonitor"},
                    {"visible", true},
                    {"caption", "Monitor"},
                    {"left", std::lround(frame.x() * tppX)},
                    {"top", std::lround(frame.y() * tppY)},
                    {"width", std::lround(frame.width() * tppX)},
                    {"height", std::lround(frame.height() * tppY)},
                    {"controls", {{"cmdNext", {{"text", "Next"}, {"enabled", true}, {"visible", true}}}}},
                    {"slide", {{"name", "Section A-A"}, {"position", 2}, {"count", 4}}}})
                  .dump());
    EXPECT_EQ(traced["width"], std::lround(window.frameGeometry().width() * tppX));

    // TraceLine puts the traces of the given windows under "trace" with the line number; only the
    // start of its dump is checked.
    EXPECT_EQ(TraceLine(7, {&window}).dump().substr(0, 40), R"j({"trace":{"line":7,"windows":[{"name":"f)j");
}

TEST(ComponentWindows, NamedTopLevelWindowsInNameOrder)
{
    // Only the named top-level widgets count. The unnamed one and the one named with the qt_
    // prefix are left out.
    QWidget zel, monitor, unnamed, internal;
    zel.setObjectName("frmZELMonitor");
    monitor.setObjectName("frmMonitor");
    internal.setObjectName("qt_helper");
    // The popup menu is named, yet it is not listed.
    QMenu menu;
    menu.setObjectName("mnuPopup");
    auto history = std::make_unique<QWidget>();
    history->setObjectName("FormHistory");

    std::vector<QString> names;
    for (QWidget* window : ComponentWindows())
        names.push_back(window->objectName());
    // The windows are listed sorted by name, not in the order they were created.
    EXPECT_EQ(names, (std::vector<QString>{"FormHistory", "frmMonitor", "frmZELMonitor"}));
    EXPECT_EQ(FindWindow("frmMonitor"), &monitor);
    history.reset();
    // Once destroyed, a window can no longer be found.
    EXPECT_EQ(FindWindow("FormHistory"), nullptr) << "an unloaded window is gone";

    TestWindow test;
    EXPECT_NE(FindControl(test.window, "picIconView(3)"), nullptr);
    EXPECT_EQ(FindControl(test.window, "cmdOwned"), nullptr) << "a control of another window";
    // A name without its index finds nothing: names must match whole.
    EXPECT_EQ(FindControl(test.window, "picIconView"), nullptr);
}

} // namespace
