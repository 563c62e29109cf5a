// zelmon show render end to end: a show written by the document layer,
// drawn by the program into PNG files.
#include "ViewTestSupport.h"

#include "document/SlideShow.h"
#include "platform/Diagnostics.h"
#include "platform/RegEntry.h"
#include "view/IconScale.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace zel {
namespace {

// exitCode stays -1 when the process did not end normally, for example when it crashed, so a test
// that asserts 0 also fails on a crash.
struct ProgramRun {
    int exitCode = -1;
    std::string errors;
};

// Runs the built zelmon binary from ZEL_BIN_DIR with the given arguments and waits up to 60
// seconds. It reads only standard error; standard output is never collected.
ProgramRun Zelmon(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZEL_BIN_DIR "/zelmon"), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError().toStdString()};
}

class RenderCommandTest : public ::testing::Test {
protected:
    // Before each test this writes a two-slide show into a fresh temp dir: white backgrounds and
    // one "HOLE" icon with value 3 on each slide. Every test then renders from the same file on
    // disk, and a failed save stops the test.
    void SetUp() override
    {
        SlideShow show;
        show.Initialize();
        for (const char* name : {"First", "Second"}) {
            Slide& slide = show.Slides().Add();
            slide.SetName(name);
            slide.SetBackColor(0xFFFFFF);
            zeltest::AddValue(zeltest::AddIcon(slide, "HOLE", 300, 300), 3);
        }
        CollectedDiagnostics diagnostics;
        ASSERT_TRUE(show.SaveToFile(showFile, diagnostics));
    }

    QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }

    zeltest::TempDir dir;
    // Declared after dir because members are initialised in declaration order, and this path is
    // built from dir.
    const std::string showFile = (dir / "part.sld").string();
};

TEST_F(RenderCommandTest, WritesOnePictureForEachSlide)
{
    // Renders both slides at 320x200. Four colours are given, the last one written as #FF00FF.
    const ProgramRun run = Zelmon({"show", "render", QString::fromStdString(showFile), "-o", Path("out"), "--all",
                            "--size", "320x200", "--colors", "65280,16776960,65535,#FF00FF"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // One file per slide, numbered with two digits from 01 inside the out directory.
    for (const char* file : {"out/slide-01.png", "out/slide-02.png"}) {
        SCOPED_TRACE(file);
        const QImage image(Path(file));
        ASSERT_EQ(image.size(), QSize(320, 200));
        // The error line of the icon in the error colour given on the command line.
        EXPECT_TRUE(zeltest::Contains(image, image.rect(), zeltest::Exactly(QColor(255, 0, 255))));
    }
}

TEST_F(RenderCommandTest, RefusesWhatItCannotDo)
{
    // Each case adds arguments to an otherwise valid render command and gives a fragment that must
    // appear on standard error. Slide 3 is refused because SetUp writes only two slides, and an
    // icon scale of 9 is refused as out of range.
    const struct {
        const char* name;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {"no such slide", {"--slide", "3"}, "no slide 3"},
        {"both one slide and all", {"--slide", "1", "--all"}, "exclude"},
        {"size without height", {"--size", "320"}, "WIDTHxHEIGHT"},
        {"three colours", {"--colors", "1,2,3"}, "four colours"},
        {"an icon scale it cannot read", {"--icon-scale", "huge"}, "0, auto, or a factor"},
        {"an icon scale out of range", {"--icon-scale", "9"}, "0, auto, or a factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run =
            Zelmon(QStringList{"show", "render", QString::fromStdString(showFile), "-o", Path("one.png")} + c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    // No refused run may leave the output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "one.png"));
}

TEST_F(RenderCommandTest, TakesTheStationsIconScaleUnlessToldOtherwise)
{
    // Renders one slide to the named file in dir at 320x200, then loads the written PNG back for
    // comparison.
    const auto render = [this](const char* file, const QStringList& options) {
        const ProgramRun run = Zelmon(QStringList{"show", "render", QString::fromStdString(showFile), "-o",
                                                  Path(file), "--size", "320x200"} + options);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return QImage(Path(file));
    };
    // Rendered before the station key holds a setting, so this image is the reference for icons at
    // their stored size.
    const QImage stored = render("stored.png", {});
    RegEntry station;
    // After "2" is stored under the station key's icon-scale setting, a render without options
    // must differ from the reference. The same render with --icon-scale 2 must match it, and
    // --icon-scale 0 must give the stored size again.
    station.CreateKey(kStationKey);
    station.SetString(IconScale::kSettingName, "2");

    const QImage setting = render("setting.png", {});
    EXPECT_FALSE(setting == stored) << "the station's factor";
    EXPECT_TRUE(render("fixed.png", {"--icon-scale", "2"}) == setting);
    EXPECT_TRUE(render("zero.png", {"--icon-scale", "0"}) == stored) << "the command line wins";
    // Without a picture the slide has no zoom: auto draws as stored.
    EXPECT_TRUE(render("auto.png", {"--icon-scale", "AUTO"}) == stored);
}

} // namespace
} // namespace zel
