// F1 in each window opens the page of the built manual that describes it:
// the window asks for its help context, and that context's page is the one
// titled after the window's caption.
#include "ComponentsFixture.h"

#include "components/frmAddOn.h"
#include "components/frmProperties.h"
#include "components/frmStatusMonitor.h"
#include "monitor/HistoryWindows.h"
#include "monitor/MonitorWindow.h"
#include "platform/modStringRes.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <memory>
#include <regex>

namespace {

using zeltest::ComponentsTest;

// Returns the text between the first pair of title tags, or "" when there is none. An empty title
// then fails the find below for any non-empty caption.
std::string PageTitle(const std::string& page)
{
    std::smatch match;
    const std::string text = zeltest::ReadBytes(page);
    return std::regex_search(text, match, std::regex("<title>([^<]*)</title>")) ? match[1].str() : std::string();
}

TEST_F(ComponentsTest, F1OpensTheManualsPageAboutTheWindow)
{
    // The built manual is looked up under share/zelmonitor, beside the binary folder.
    const auto share = std::filesystem::path(ZEL_BIN_DIR).parent_path() / "share" / "zelmonitor";
    zel::SetHelpFile((share / "ENURV.chm").string());
    environment.Set("PATH", temp.Path().string());  // no help viewer: the browser on the page

    // Each row holds a window name for the trace, the resource id of its caption, and a factory.
    // The dialogs and the clock come from the fixture.
    const struct {
        const char* window;
        int32_t caption;
        std::function<std::unique_ptr<QWidget>()> create;
    } windows[] = {
        {"frmMonitor", 30071, [] { return std::make_unique<zel::frmMonitor>(); }},
        {"frmZELMonitor", 30071, [] { return std::make_unique<zel::frmZELMonitor>(); }},
        {"FormHistorys", 30102, [] { return std::make_unique<zel::FormHistorys>(); }},
        {"FormHistory", 30102, [] { return std::make_unique<zel::FormHistory>(); }},
        {"frmAddOn", 30059, [this] { return std::make_unique<zel::frmAddOn>(dialogs); }},
        {"frmProperties", 30072, [this] { return std::make_unique<zel::frmProperties>(dialogs); }},
        {"frmStatusMonitor", 30091, [this] { return std::make_unique<zel::frmStatusMonitor>(clock); }},
    };
    // A fresh window per row, so help requests and captions cannot carry over between windows.
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        const std::unique_ptr<QWidget> window = w.create();
        // Counting from before lets the assertion demand exactly one new help request per F1.
        const size_t before = help.Requests().size();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &f1);
        ASSERT_EQ(help.Requests().size(), before + 1);
        const zel::HelpRequest& request = help.Requests().back();
        // The context asked for must be the one the window itself advertises, not a fixed number.
        EXPECT_EQ(request.context, window->property("HelpContextID").toInt());

        // With no viewer on PATH, the command is the opener and the page path, and nothing else.
        const std::vector<std::string> command = zel::HelpViewerCommand(request);
        ASSERT_EQ(command.size(), 2u);
        EXPECT_EQ(command[0], "xdg-open");
        // The page's title must contain the window's caption in the current resource language.
        EXPECT_NE(PageTitle(command[1]).find(zel::GetResString(w.caption)), std::string::npos)
            << command[1] << " is not about " << zel::GetResString(w.caption);
    }
}

} // namespace
