// What the core reports reaches the operator as the boxes it always showed:
// unknown keys without an icon, file errors with the information icon,
// failures with the exclamation icon, each with one OK button.
#include "monitor/DiagnosticBoxes.h"

#include "support/RecordingMessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(DiagnosticBoxesTest, EachKindShowsAsItsBoxWithItsTitleAndText)
{
    const struct {
        zel::DiagnosticKind kind;
        zel::MessageBoxIcon icon;
    } cases[] = {
        {zel::DiagnosticKind::Warning, zel::MessageBoxIcon::None},
        {zel::DiagnosticKind::FileError, zel::MessageBoxIcon::Information},
        {zel::DiagnosticKind::Failure, zel::MessageBoxIcon::Exclamation},
    };
    const zeltest::RecordingMessageBox boxes;
    zel::DiagnosticBoxes shown;
    for (const auto& c : cases)
        shown.Report({c.kind, "Error at FileSystem.ReadFile", "File not found\r\nC:\\x.SLD"});
    ASSERT_EQ(boxes.Requests().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].kind));
        const zel::MessageBoxRequest& box = boxes.Requests()[i];
        EXPECT_EQ(box.icon, cases[i].icon);
        EXPECT_EQ(box.buttons, zel::MessageBoxButtons::Ok);
        EXPECT_EQ(box.title, "Error at FileSystem.ReadFile");
        EXPECT_EQ(box.text, "File not found\r\nC:\\x.SLD");
    }
}

} // namespace
