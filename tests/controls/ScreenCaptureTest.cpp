// The screen capture as the monitor's printing reaches it: created by ProgID,
// writing a file the bitmap component reads back.
#include "support/TestSupport.h"

#include "controls/ScreenCapture.h"
#include "graphics/Bitmap.h"

#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

using namespace zeltest;

TEST(ScreenCapture, IsCreatedByItsProgId)
{
    zel::RegisterScreenCapture();
    EXPECT_TRUE(zel::ComponentRegistry::Instance().CreateAs<zel::ScreenCapture>("ZELGraphics.ScreenCapture"));
}

TEST(ScreenCapture, SavesAWindowAsABitmapTheBitmapComponentReads)
{
    TempDir dir;
    QLabel window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(10, 120, 200));
    window.setPalette(palette);
    window.resize(37, 21);  // odd width: rows need padding in the file
    zel::ScreenCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(&window));
    const auto file = dir / "screen.bmp";
    ASSERT_TRUE(capture.SaveToFile(file.string()));
    zel::Bitmap bitmap;
    bitmap.LoadFile(file.string());
    EXPECT_EQ(bitmap.Width(), capture.Image().width());
    EXPECT_EQ(bitmap.Height(), capture.Image().height());
    EXPECT_EQ(bitmap.Image().pixel(bitmap.Width() / 2, bitmap.Height() - 1), qRgb(10, 120, 200));
}

TEST(ScreenCapture, ReportsFailuresAsFalse)
{
    TempDir dir;
    zel::ScreenCapture capture;
    EXPECT_FALSE(capture.CaptureWindow(static_cast<QWidget*>(nullptr)));
    EXPECT_FALSE(capture.SaveToFile((dir / "nothing.bmp").string()));  // nothing captured yet
    QLabel window;
    window.resize(8, 8);
    ASSERT_TRUE(capture.CaptureWindow(&window));
    EXPECT_FALSE(capture.SaveToFile((dir / "no such folder" / "screen.bmp").string()));
}
