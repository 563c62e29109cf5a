#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/LogMessageBox.h"
#include "platform/MessageBox.h"
#include "platform/modUtilities.h"

#include "support/RecordingMessageBox.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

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
    registry.Register("Test.Graphic", [] { return std::make_shared<Graphic>(); });
    EXPECT_TRUE(registry.IsRegistered("TEST.GRAPHIC"));
    EXPECT_EQ(registry.CreateAs<Graphic>("test.graphic")->Draw(), 7);
    EXPECT_NE(registry.Create("Test.Graphic"), registry.Create("Test.Graphic"));  // a new object each time

    const Error unknown = zeltest::ErrorOf([&] { registry.Create("Nobody.There"); });
    EXPECT_EQ(unknown.Number(), err::kCannotCreateObject);
    EXPECT_EQ(unknown.Description(), "Cannot create object Nobody.There");
    EXPECT_EQ(zeltest::ErrorOf([&] { registry.CreateAs<Other>("Test.Graphic"); }).Number(), err::kCannotCreateObject);
    registry.Register("Test.Broken", [] { return std::shared_ptr<Component>(); });
    EXPECT_EQ(zeltest::ErrorOf([&] { registry.Create("Test.Broken"); }).Number(), err::kCannotCreateObject);
    registry.Unregister("test.graphic");
    registry.Unregister("test.broken");
    EXPECT_FALSE(registry.IsRegistered("Test.Graphic"));
}

TEST(MessageBox, RecorderSeesTheErrorBoxAndRestoresThePreviousService)
{
    RecordingMessageBox outer;
    {
        RecordingMessageBox inner(kAnswerNo);
        EXPECT_EQ(ShowMessageBox("Delete?", "Title", MessageBoxIcon::Question, MessageBoxButtons::YesNo), kAnswerNo);
        ShowErrorMessage(Error(5001, "RegEntry.OpenInternal", "Cannot open X"));
        ASSERT_EQ(inner.Requests().size(), 2u);
        const MessageBoxRequest& box = inner.Requests()[1];
        EXPECT_EQ(box.text, "Cannot open X");
        EXPECT_EQ(box.title, "Error at RegEntry.OpenInternal");
        EXPECT_EQ(box.icon, MessageBoxIcon::Exclamation);
        EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
    }
    EXPECT_EQ(ShowMessageBox("after", "t"), kAnswerOk);
    EXPECT_EQ(outer.Requests().size(), 1u);
}

TEST(LogMessageBox, WritesEveryBoxOnOneLineAndAnswersAsAnOperatorWhoAccepts)
{
    RecordingMessageBox outer;
    std::ostringstream log;
    {
        LogMessageBox boxes(log);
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
            expected += std::string(c.line) + "\n";
        }
        EXPECT_EQ(log.str(), expected);
    }
    EXPECT_EQ(ShowMessageBox("after", "t"), kAnswerOk);
    EXPECT_EQ(outer.Requests().size(), 1u) << "the previous service is back";
}

} // namespace
