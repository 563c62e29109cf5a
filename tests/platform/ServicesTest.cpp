/*
 * Tests the process-wide services: a registry that builds components from case-insensitive names,
 * the message box service, and the diagnostics that collect reports and turn a failing step into a
 * report. Test recorders and a logging variant replace the message box service. Each recorder or
 * logger installs itself for its own lifetime and puts the previous service back when it goes, so
 * the nesting of scopes decides which one sees each box. The registry is one shared instance, so
 * entries added here are removed before the test ends.
 */
#include "platform/ComponentRegistry.h"
#include "platform/Diagnostics.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Guards.h"
#include "platform/LogMessageBox.h"
#include "platform/MessageBox.h"
#include "platform/modUtilities.h"

#include "support/RecordingMessageBox.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

using namespace zel;
using zeltest::RecordingMessageBox;

namespace {

struct Graphic : Component {
    int Draw() const { return 7; }
};
struct Other : Component {};

TEST(ComponentRegistry, CreatesByCaseInsensitiveProgId)
{
    auto& registry = ComponentRegistry::Instance();
    // The factory is called on every Create, which is why two creations of the same name give two
    // distinct objects.
    registry.Register("Test.Graphic", [] { return std::make_shared<Graphic>(); });
    EXPECT_TRUE(registry.IsRegistered("TEST.GRAPHIC"));
    EXPECT_EQ(registry.CreateAs<Graphic>("test.graphic")->Draw(), 7);
    EXPECT_NE(registry.Create("Test.Graphic"), registry.Create("Test.Graphic"));  // a new object each time

    // An unknown name, a request for a type the factory does not produce, and a factory that
    // returns null all end in the same error number.
    const Error unknown = zeltest::ErrorOf([&] { registry.Create("Nobody.There"); });
    EXPECT_EQ(unknown.Number(), err::kCannotCreateObject);
    EXPECT_EQ(unknown.Description(), "Cannot create object Nobody.There");
    EXPECT_EQ(zeltest::ErrorOf([&] { registry.CreateAs<Other>("Test.Graphic"); }).Number(), err::kCannotCreateObject);
    registry.Register("Test.Broken", [] { return std::shared_ptr<Component>(); });
    EXPECT_EQ(zeltest::ErrorOf([&] { registry.Create("Test.Broken"); }).Number(), err::kCannotCreateObject);
    // Unregistering also ignores case; without it the entries would stay in the shared instance
    // for later tests.
    registry.Unregister("test.graphic");
    registry.Unregister("test.broken");
    EXPECT_FALSE(registry.IsRegistered("Test.Graphic"));
}

TEST(MessageBox, RecorderSeesTheErrorBoxAndRestoresThePreviousService)
{
    // The outer recorder must see only the box shown after the inner one is gone.
    RecordingMessageBox outer;
    {
        // The inner recorder takes over from the outer one and answers every box with No.
        RecordingMessageBox inner(kAnswerNo);
        EXPECT_EQ(ShowMessageBox("Delete?", "Title", MessageBoxIcon::Question, MessageBoxButtons::YesNo), kAnswerNo);
        // The error box is built from the error: its description becomes the text and its source
        // follows "Error at " in the title, with an exclamation icon and a single OK button.
        ShowErrorMessage(Error(5001, "RegEntry.OpenInternal", "Cannot open X"));
        ASSERT_EQ(inner.Requests().size(), 2u);
        const MessageBoxRequest& box = inner.Requests()[1];
        EXPECT_EQ(box.text, "Cannot open X");
        EXPECT_EQ(box.title, "Error at RegEntry.OpenInternal");
        EXPECT_EQ(box.icon, MessageBoxIcon::Exclamation);
        EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
    }
    // Only the outer recorder counts this box, and with no answer given it answers OK.
    EXPECT_EQ(ShowMessageBox("after", "t"), kAnswerOk);
    EXPECT_EQ(outer.Requests().size(), 1u);
}

TEST(LogMessageBox, WritesEveryBoxOnOneLineAndAnswersAsAnOperatorWhoAccepts)
{
    RecordingMessageBox outer;
    std::ostringstream log;
    {
        // The logger answers as an operator who accepts would: OK, Yes, or Cancel where the only
        // other choice is to retry. A box with just OK gets no answer suffix in its line.
        LogMessageBox boxes(log);
        // Line breaks, whether CR LF or a blank line, become a single " | ", so each box stays on
        // one log line written as title, colon, text.
        const struct {
            MessageBoxRequest request;
            int answer;
            const char* line;
        } cases[] = {
            {{"Path not found: C:\\x.SLD\r\nC:\\x.SLD", "Error at FileSystem.ReadFile", MessageBoxIcon::Information,
              MessageBoxButtons::Ok},
             kAnswerOk,
             "Error at FileSystem.ReadFile: Path not found: C:\\x.SLD | C:\\x.SLD"},
            {{"Save?", "Show", MessageBoxIcon::Question, MessageBoxButtons::OkCancel}, kAnswerOk, "Show: Save? (answered OK)"},
            {{"Delete?", "Show", MessageBoxIcon::Question, MessageBoxButtons::YesNo}, kAnswerYes,
             "Show: Delete? (answered Yes)"},
            {{"Keep?", "Show", MessageBoxIcon::Question, MessageBoxButtons::YesNoCancel}, kAnswerYes,
             "Show: Keep? (answered Yes)"},
            // Retrying unattended could go on for ever.
            {{"Locked.\n\nTry again?", "History", MessageBoxIcon::Exclamation, MessageBoxButtons::RetryCancel},
             kAnswerCancel, "History: Locked. | Try again? (answered Cancel)"},
        };
        std::string expected;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            const MessageBoxRequest& r = c.request;
            EXPECT_EQ(ShowMessageBox(r.text, r.title, r.icon, r.buttons), c.answer);
            // Each line ends with a newline, so the whole log must equal the lines joined in the
            // order the boxes were shown.
            expected += std::string(c.line) + "\n";
        }
        EXPECT_EQ(log.str(), expected);
    }
    EXPECT_EQ(ShowMessageBox("after", "t"), kAnswerOk);
    EXPECT_EQ(outer.Requests().size(), 1u) << "the previous service is back";
}

TEST(Diagnostics, HeldReportsAreHandedOnOnceInTheirOrder)
{
    CollectedDiagnostics held;
    CollectedDiagnostics to;
    held.Report({DiagnosticKind::Warning, "Slide", "the unknown key B was skipped."});
    held.Report({DiagnosticKind::FileError, "Error at FileSystem.WriteFile", "Path not found\r\nC:\\x.SLD"});
    // Handing on moves the held reports into the target in their order and empties the holder, so
    // the second call adds nothing.
    held.HandOn(to);
    held.HandOn(to);
    EXPECT_TRUE(held.Items().empty());
    ASSERT_EQ(to.Items().size(), 2u);
    EXPECT_EQ(to.Items()[0].title, "Slide");
    EXPECT_EQ(to.Items()[1].kind, DiagnosticKind::FileError);
    EXPECT_EQ(to.Items()[1].text, "Path not found\r\nC:\\x.SLD");
}

TEST(Diagnostics, AFailingStepIsReportedAsAFailureAndNeverThrown)
{
    const struct {
        const char* name;
        std::function<void()> step;
        const char* title;  // none: the step went through
        const char* text;
    } cases[] = {
        {"went through", [] {}, nullptr, nullptr},
        {"one of the system's errors", [] { throw Error(76, "RunReport", "The report folder X does not exist."); },
         "Error at RunReport", "The report folder X does not exist."},
        {"any other exception", [] { throw std::runtime_error("bad page"); }, "Error at Step", "bad page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollectedDiagnostics diagnostics;
        // The guard returns true only when the step finishes without throwing. A thrown Error is
        // titled after its own source and any other exception after the step's name; both are
        // filed as failures.
        EXPECT_EQ(ReportingFailure(diagnostics, "Step", c.step), c.title == nullptr);
        ASSERT_EQ(diagnostics.Items().size(), c.title ? 1u : 0u);
        if (c.title) {
            EXPECT_EQ(diagnostics.Items()[0].kind, DiagnosticKind::Failure);
            EXPECT_EQ(diagnostics.Items()[0].title, c.title);
            EXPECT_EQ(diagnostics.Items()[0].text, c.text);
        }
    }
    // A sink that fails in turn does not make the guard throw.
    struct FailingSink : Diagnostics {
        void Report(const Diagnostic&) override { throw std::runtime_error("sink"); }
    } failing;
    // The step still counts as failed: the guard returns false even though the report itself is
    // lost.
    EXPECT_FALSE(ReportingFailure(failing, "Step", [] { throw Error(5, "Step", "failed"); }));
}

} // namespace
