/*
 * Tests DisplayPrinter, which captures a picture box to a file, prints that capture on a QPrinter,
 * and reports failures in a message box. The tests also cover how it loads the station's printer
 * values from the registry and maps them onto printer properties. Output goes to PDF, either
 * straight from a QPrinter in PDF mode or through a private CUPS queue. Each PDF is checked with
 * pdfinfo for page count and size, then rendered with pdftoppm so ExpectDisplayOnPage can sample
 * the test display's coloured regions. ObservedPrinter records whether the capture exists when
 * painting starts and which cursor is showing, so tests can check the order of steps.
 */
#include "MonitorFixture.h"

#include "controls/CommandButton.h"
#include "monitor/CommonMonitor.h"
#include "monitor/DisplayPrinter.h"
#include "monitor/MonitorWindow.h"

#include "controls/PictureBox.h"
#include "controls/ScreenCapture.h"
#include "graphics/Bitmap.h"
#include "platform/ComponentRegistry.h"
#include "platform/MessageBox.h"
#include "platform/RegEntry.h"
#include "support/CupsServer.h"
#include "support/RecordingMessageBox.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTransform>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace zeltest {
namespace {

using zel::DisplayPrinter;
using zel::PictureBox;

// Colour values as PictureBox::SetBackColor takes them; ExpectDisplayOnPage expects the boxes that
// use them to render close to Qt::red, Qt::green and Qt::blue.
constexpr int32_t kRed = 255;
constexpr int32_t kGreen = 65280;
constexpr int32_t kBlue = 16711680;

// A monitor-like window: picMain 400 x 200, its top half red on the left and
// blue on the right, its bottom half green; picPrint hidden.
struct TestDisplay {
    TestDisplay()
    {
        window.resize(440, 260);
        picMain = new PictureBox(&window);
        picMain->setGeometry(20, 20, 400, 200);
        picMain->SetBackColor(kGreen);
        // Child boxes are placed in picMain's coordinates: left covers x 0–199 and right covers x
        // 200–399 of the top 100 rows, so only the bottom 100 rows show picMain's own green.
        auto* left = new PictureBox(picMain);
        left->setGeometry(0, 0, 200, 100);
        left->SetBackColor(kRed);
        auto* right = new PictureBox(picMain);
        right->setGeometry(200, 0, 200, 100);
        right->SetBackColor(kBlue);
        // PrintDisplay leaves the printed picture on picPrint under
        // DisplayPrinter::kPictureProperty, where the printing test reads it back.
        picPrint = new PictureBox(&window);
        picPrint->hide();
    }

    QWidget window;
    // Both boxes are children of window, which deletes them; these pointers stay valid only while
    // window lives.
    PictureBox* picMain = nullptr;
    PictureBox* picPrint = nullptr;
};

// Every other page property keeps QPrinter's default. Tests that expect a property left untouched
// compare against these defaults: portrait, automatic paper source, and the 1200 dpi this
// HighResolution printer reports.
std::unique_ptr<QPrinter> PdfPrinter(const std::filesystem::path& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file.string()));
    return printer;
}

// Fields stay zero when pdfinfo prints no matching line, so a broken file makes the later EXPECTs
// fail instead of throwing.
struct PdfPage {
    int pages = 0;
    double width = 0;  // points, as the page is seen (its rotation applied)
    double height = 0;
};

PdfPage DescribePdf(const std::filesystem::path& file)
{
    // A failed pdfinfo run is recorded as a test failure, but parsing still goes on with whatever
    // output there is.
    const ProgramResult info = RunProgram({"pdfinfo", file.string()});
    EXPECT_EQ(info.exitCode, 0) << info.output;
    PdfPage page;
    std::smatch match;
    if (std::regex_search(info.output, match, std::regex(R"(Pages:\s+(\d+))")))
        page.pages = std::stoi(match[1]);
    if (std::regex_search(info.output, match, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+))"))) {
        page.width = std::stod(match[1]);
        page.height = std::stod(match[2]);
    }
    // A page stored rotated by 90 or 270 degrees has its dimensions swapped. For example, an A4
    // page given as 595 x 842 with "Page rot: 90" reads back as 842 x 595, its width as seen.
    if (std::regex_search(info.output, match, std::regex(R"(Page rot:\s+(\d+))")) && std::stoi(match[1]) % 180 == 90)
        std::swap(page.width, page.height);
    return page;
}

// The first page at 72 dpi: one pixel per point.
QImage RenderPdf(const std::filesystem::path& file)
{
    const std::string prefix = file.string() + "-page";
    // -singlefile renders only the first page and writes prefix.png with no page-number suffix,
    // which is the name loaded below; a failed render gives a null QImage.
    const ProgramResult rendered = RunProgram({"pdftoppm", "-r", "72", "-png", "-singlefile", file.string(), prefix});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.output;
    return QImage(QString::fromStdString(prefix + ".png"));
}

bool Near(QColor actual, QColor expected)
{
    // The picture may be stored compressed with loss; flat areas stay close.
    constexpr int kTolerance = 48;
    // Each channel is compared separately; for example, (230, 20, 10) is near red (255, 0, 0)
    // because every difference is at most 48.
    return std::abs(actual.red() - expected.red()) <= kTolerance &&
           std::abs(actual.green() - expected.green()) <= kTolerance &&
           std::abs(actual.blue() - expected.blue()) <= kTolerance;
}

// The test display's picture on a page rendered at 72 dpi: placed at the
// printable area's top-left corner (points), `width` points wide, aspect 2:1.
void ExpectDisplayOnPage(const QImage& page, QPointF origin, double width)
{
    ASSERT_FALSE(page.isNull());
    // Half the width because picMain, the captured picture, is 400 x 200.
    const double height = width / 2;
    const struct {
        const char* where;
        double x, y;  // fractions of the picture
        QColor color;
    } kSamples[] = {
        {"top left", 0.02, 0.25, Qt::red},
        {"top middle left", 0.45, 0.25, Qt::red},
        {"top middle right", 0.55, 0.25, Qt::blue},
        {"top right edge", 0.98, 0.25, Qt::blue},
        {"bottom left", 0.02, 0.75, Qt::green},
        {"bottom right edge", 0.98, 0.75, Qt::green},
    };
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.where);
        // Positions are truncated toward zero. With origin (36, 36) and width 523, "top middle
        // right" samples x = 36 + 0.55 * 523 = 323.65, giving 323, and y = 36 + 0.25 * 261.5 =
        // 101.375, giving 101.
        const QPoint at(static_cast<int>(origin.x() + sample.x * width),
                        static_cast<int>(origin.y() + sample.y * height));
        EXPECT_TRUE(Near(page.pixelColor(at), sample.color))
            << page.pixelColor(at).name().toStdString() << " at " << at.x() << "," << at.y();
    }
    // Nothing beyond the picture: white below it and, when it ends at the
    // printable edge, no colour past that.
    const QPoint below(static_cast<int>(origin.x() + width / 2), static_cast<int>(origin.y() + height + 10));
    // Skipped when the picture reaches the bottom of the rendered page, because there is no pixel
    // below it to test.
    if (below.y() < page.height()) {
        EXPECT_TRUE(Near(page.pixelColor(below), Qt::white)) << page.pixelColor(below).name().toStdString();
    }
    const int pastRight = static_cast<int>(origin.x() + width + 3);
    if (pastRight < page.width()) {
        EXPECT_TRUE(Near(page.pixelColor(pastRight, static_cast<int>(origin.y() + height / 4)), Qt::white));
    }
}

// A printer that notes the state of things when painting on it begins.
class ObservedPrinter : public QPrinter {
public:
    // Set up like PdfPrinter, so a capture drawn on it ends up in a PDF file that can be
    // inspected.
    ObservedPrinter(const std::filesystem::path& output, std::string captureFile, const QWidget& cursorWindow)
        : QPrinter(QPrinter::HighResolution), m_captureFile(std::move(captureFile)), m_cursorWindow(cursorWindow)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(QString::fromStdString(output.string()));
    }

    QPaintEngine* paintEngine() const override
    {
        // Only the first call records anything. QPainter::begin asks the device for its paint
        // engine, so if neither member is ever set, painting never started. Because the override
        // is const, the recorded members are mutable.
        if (!captureAtBegin && !captureMissingAtBegin) {
            if (std::filesystem::exists(m_captureFile)) {
                captureAtBegin.emplace();
                captureAtBegin->LoadFile(m_captureFile);
            } else {
                captureMissingAtBegin = true;
            }
            // Recorded at the same moment as the capture check, so tests can see that the wait
            // cursor was already up when painting began.
            cursorAtBegin = m_cursorWindow.cursor().shape();
        }
        return QPrinter::paintEngine();
    }

    mutable std::optional<zel::Bitmap> captureAtBegin;
    mutable bool captureMissingAtBegin = false;
    mutable Qt::CursorShape cursorAtBegin = Qt::ArrowCursor;

private:
    std::string m_captureFile;
    // A reference, not a copy: the window passed in must outlive this printer, as the fixture's
    // display does.
    const QWidget& m_cursorWindow;
};

class DisplayPrinterTest : public ::testing::Test {
protected:
    // PrintDisplay needs the screen-capture component registered; the error-box test unregisters
    // it and registers it again.
    void SetUp() override { zel::RegisterScreenCapture(); }

    // Writes the station's printer values (an empty one removes the value) and loads them.
    void Configure(const zel::PrinterSettings& settings)
    {
        zel::RegEntry station;
        station.CreateKey(zel::kStationKey);
        station.SetString("PrinterDevice", settings.PrinterDevice);
        station.SetString("PrinterDriver", settings.PrinterDriver);
        station.SetString("PrinterOrientation", settings.PrinterOrientation);
        station.SetString("PrinterPaperSize", settings.PrinterPaperSize);
        station.SetString("PrinterPaperBin", settings.PrinterPaperBin);
        station.SetString("PrinterQuality", settings.PrinterQuality);
        station.SetString("PrinterZoom", settings.PrinterZoom);
        // Only the fixture's printer reloads here. A test that builds another DisplayPrinter must
        // call LoadPrinterSettings on that one itself.
        printer.LoadPrinterSettings();
    }

    // ArrowCursor is the shape expected once PrintDisplay has finished; while it works, the window
    // shows WaitCursor.
    bool CursorRestored() const { return display.window.cursor().shape() == Qt::ArrowCursor; }

    TempDir temp;
    // Collects every message box request, so failures can be counted and read through Requests()
    // without showing a window.
    zeltest::RecordingMessageBox boxes;
    TestDisplay display;
    // Members are initialised in declaration order, so temp already exists when its path is handed
    // to printer here.
    DisplayPrinter printer{temp.Path().string()};
};

TEST_F(DisplayPrinterTest, LoadsTheStationsPrinterValuesAndForgetsThemWhenTheKeyIsGone)
{
    // Aggregate order, matching Configure: device, driver, orientation, paper size, bin, quality,
    // zoom.
    const zel::PrinterSettings stored{"Office", "CUPS", "2", "9", "7", "-4", "80"};
    Configure(stored);
    EXPECT_EQ(printer.Settings(), stored);

    ScopedEnvironment environment;
    // The registry now points at a database that does not exist, so the station key is gone.
    // Loading then empties every value instead of keeping the earlier ones.
    environment.Set("ZELMON_REGISTRY", (temp / "empty.db").string());
    printer.LoadPrinterSettings();
    EXPECT_EQ(printer.Settings(), zel::PrinterSettings{});
}

// Each row starts from a landscape Letter page, the automatic bin, 300 dpi
// and zoom 100, then sets the properties from the station's values.
TEST_F(DisplayPrinterTest, SetsEachPropertyWhoseSettingIsANumberItTakes)
{
    struct Row {
        const char* name;
        const char *orientationSetting, *paperSetting, *binSetting, *qualitySetting, *zoomSetting;
        QPageLayout::Orientation orientation;
        QPageSize::PageSizeId pageSize;
        QPrinter::PaperSource paperSource;
        int resolution;
        int32_t zoom;
    };
    // Short aliases keep each row on one line.
    const auto L = QPageLayout::Landscape;
    const auto P = QPageLayout::Portrait;
    const auto Letter = QPageSize::Letter;
    const auto Auto = QPrinter::Auto;
    // The rows show the rules. Text that is not entirely a number ("1x", "2;", "600dpi") is
    // ignored, and so is a number beyond 16 bits such as 70000. Surrounding blanks and a fraction
    // are still taken: " 1.4 " gives orientation 1. A number with no mapping (orientation 3, paper
    // 9999, bin 12, quality 0, zoom 0 or below) leaves the starting value.
    const Row kRows[] = {
        {"all empty", "", "", "", "", "", L, Letter, Auto, 300, 100},
        {"no numbers", "portrait", "A4", "lower", "high", "big", L, Letter, Auto, 300, 100},
        {"half numbers", "1x", "9 9", "2;", "600dpi", "50%", L, Letter, Auto, 300, 100},
        {"out of 16-bit range", "", "70000", "70000", "70000", "", L, Letter, Auto, 300, 100},
        {"portrait", "1", "", "", "", "", P, Letter, Auto, 300, 100},
        {"portrait with blanks and a fraction", " 1.4 ", "", "", "", "", P, Letter, Auto, 300, 100},
        {"orientation 3 is none", "3", "", "", "", "", L, Letter, Auto, 300, 100},
        {"Legal", "", "5", "", "", "", L, QPageSize::Legal, Auto, 300, 100},
        {"A4", "", "9", "", "", "", L, QPageSize::A4, Auto, 300, 100},
        {"A3", "", "8", "", "", "", L, QPageSize::A3, Auto, 300, 100},
        {"A5", "", "11", "", "", "", L, QPageSize::A5, Auto, 300, 100},
        {"Executive", "", "7", "", "", "", L, QPageSize::ExecutiveStandard, Auto, 300, 100},
        {"envelope #10", "", "20", "", "", "", L, QPageSize::Envelope10, Auto, 300, 100},
        {"unknown paper", "", "9999", "", "", "", L, Letter, Auto, 300, 100},
        {"upper bin", "", "", "1", "", "", L, Letter, QPrinter::Upper, 300, 100},
        {"lower bin", "", "", "2", "", "", L, Letter, QPrinter::Lower, 300, 100},
        {"manual feed", "", "", "4", "", "", L, Letter, QPrinter::Manual, 300, 100},
        {"cassette", "", "", "14", "", "", L, Letter, QPrinter::Cassette, 300, 100},
        {"bin 12 is none", "", "", "12", "", "", L, Letter, Auto, 300, 100},
        {"600 dpi", "", "", "", "600", "", L, Letter, Auto, 600, 100},
        {"high quality keeps the resolution", "", "", "", "-4", "", L, Letter, Auto, 300, 100},
        {"quality 0 is none", "", "", "", "0", "", L, Letter, Auto, 300, 100},
        {"zoom 50", "", "", "", "", "50", L, Letter, Auto, 300, 50},
        {"zoom 0 is none", "", "", "", "", "0", L, Letter, Auto, 300, 100},
        {"negative zoom is none", "", "", "", "", "-20", L, Letter, Auto, 300, 100},
        {"everything", "1", "11", "4", "600", "75", P, QPageSize::A5, QPrinter::Manual, 600, 75},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // A new DisplayPrinter for each row starts at zoom 100, so an earlier row's zoom cannot
        // carry over. Configure reloads only the fixture's printer, which is why fresh loads
        // explicitly.
        DisplayPrinter fresh(temp.Path().string());
        const auto pdf = PdfPrinter(temp / "out.pdf");
        // The starting state differs from QPrinter's defaults (landscape rather than portrait), so
        // a setting that was applied is distinguishable from one that was skipped.
        pdf->setPageOrientation(QPageLayout::Landscape);
        pdf->setPageSize(QPageSize(QPageSize::Letter));
        pdf->setPaperSource(QPrinter::Auto);
        pdf->setResolution(300);
        Configure({"", "", row.orientationSetting, row.paperSetting, row.binSetting, row.qualitySetting,
                   row.zoomSetting});
        fresh.LoadPrinterSettings();

        fresh.SetPrinterProperties(*pdf);

        EXPECT_EQ(pdf->pageLayout().orientation(), row.orientation);
        EXPECT_EQ(pdf->pageLayout().pageSize().id(), row.pageSize);
        EXPECT_EQ(pdf->paperSource(), row.paperSource);
        EXPECT_EQ(pdf->resolution(), row.resolution);
        // Zoom is kept on DisplayPrinter, not on the QPrinter.
        EXPECT_EQ(fresh.Zoom(), row.zoom);
    }
}

TEST_F(DisplayPrinterTest, LeavesThePrinterAsItIsWhenNoInstalledPrinterHasTheName)
{
    for (const char* device : {"", "No such printer"}) {
        SCOPED_TRACE(device);
        Configure({device, "", "2", "9", "2", "600", "50"});
        const auto pdf = PdfPrinter(temp / "out.pdf");
        // Although every other value is set, an empty or unknown device name leaves the printer
        // entirely alone, and the zoom of 50 is not taken either.
        printer.ApplyPrinterSettings(*pdf);
        EXPECT_EQ(pdf->outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(pdf->outputFileName().toStdString(), (temp / "out.pdf").string());
        EXPECT_EQ(pdf->pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_EQ(pdf->paperSource(), QPrinter::Auto);
        EXPECT_EQ(pdf->resolution(), 1200);
        EXPECT_EQ(printer.Zoom(), 100);
    }
}

TEST_F(DisplayPrinterTest, WritesTheCaptureBeforePrintingAndPrintsItAcrossThePageWidth)
{
    struct Row {
        const char* name;
        zel::PrinterSettings settings;
        double pageWidth, pageHeight;  // points
        double widthShare;             // of the printable width
    };
    // Paper 9 is A4, 595 x 842 points. Paper 1 is Letter, 612 x 792, which reads 792 x 612 once
    // turned landscape. Zoom 50 prints at half the printable width.
    const Row kRows[] = {
        {"portrait A4", {"", "", "1", "9", "", "", ""}, 595, 842, 1.0},
        {"landscape Letter at half size", {"", "", "2", "1", "", "", "50"}, 792, 612, 0.5},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const auto pdfFile = temp / "page.pdf";
        // Both files are removed so each row sees only its own output. A capture left on disk by
        // the previous row would otherwise satisfy ObservedPrinter's check.
        std::filesystem::remove(pdfFile);
        std::filesystem::remove(printer.CaptureFile());
        Configure(row.settings);
        ObservedPrinter observed(pdfFile, printer.CaptureFile(), display.window);
        // The row's orientation and paper go onto observed; its zoom stays on printer for
        // PrintDisplay to use.
        printer.SetPrinterProperties(observed);

        printer.PrintDisplay(*display.picMain, *display.picPrint, display.window, observed);

        EXPECT_TRUE(boxes.Requests().empty());
        EXPECT_TRUE(CursorRestored());
        // The capture was on disk, whole, when painting began, under the waiting cursor.
        EXPECT_FALSE(observed.captureMissingAtBegin);
        ASSERT_TRUE(observed.captureAtBegin);
        // 400 x 200 is picMain's size, and pixel (10, 10) lies in the red left box.
        EXPECT_EQ(observed.captureAtBegin->Width(), 400);
        EXPECT_EQ(observed.captureAtBegin->Height(), 200);
        EXPECT_EQ(observed.captureAtBegin->Image().pixelColor(10, 10), QColor(Qt::red));
        EXPECT_EQ(observed.cursorAtBegin, Qt::WaitCursor);
        // picPrint holds the picture that was printed.
        const QImage held = display.picPrint->property(DisplayPrinter::kPictureProperty).value<QImage>();
        EXPECT_EQ(held.size(), QSize(400, 200));

        const PdfPage page = DescribePdf(pdfFile);
        EXPECT_EQ(page.pages, 1);
        EXPECT_NEAR(page.width, row.pageWidth, 1);
        EXPECT_NEAR(page.height, row.pageHeight, 1);
        // paintRectPoints gives the printable area in points from the page's top-left corner. At
        // 72 dpi one point is one pixel, so its corner serves directly as the pixel origin.
        const QRectF printable = observed.pageLayout().paintRectPoints();
        ExpectDisplayOnPage(RenderPdf(pdfFile), printable.topLeft(), printable.width() * row.widthShare);
    }
}

TEST_F(DisplayPrinterTest, PrintsNothingAndSaysNothingWhenTheWindowCannotBeCapturedOrSaved)
{
    struct Row {
        const char* name;
        QSize picMainSize;
        std::string captureFolder;
    };
    const Row kRows[] = {
        {"window without area", QSize(0, 0), temp.Path().string()},
        {"folder that does not exist", QSize(400, 200), (temp / "missing").string()},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // Each row sets the size it needs, because the first row leaves the shared picMain at 0 x
        // 0.
        display.picMain->resize(row.picMainSize);
        DisplayPrinter failing(row.captureFolder);
        // observed is never painted on when printing is refused. It serves to show that its paint
        // engine was never requested.
        ObservedPrinter observed(temp / "none.pdf", failing.CaptureFile(), display.window);

        failing.PrintDisplay(*display.picMain, *display.picPrint, display.window, observed);

        EXPECT_FALSE(std::filesystem::exists(temp / "none.pdf"));
        EXPECT_FALSE(observed.captureAtBegin || observed.captureMissingAtBegin) << "painting began";
        EXPECT_FALSE(std::filesystem::exists(failing.CaptureFile()));
        // Both failures are silent: no message box is shown.
        EXPECT_TRUE(boxes.Requests().empty());
        EXPECT_TRUE(CursorRestored());
    }
}

TEST_F(DisplayPrinterTest, ShowsTheErrorBoxWhenPrintingFails)
{
    {
        SCOPED_TRACE("no capture component");
        // The component is registered again right after the call and before any ASSERT, so a
        // failed assertion cannot leave it unregistered.
        zel::ComponentRegistry::Instance().Unregister(zel::kScreenCaptureProgId);
        const auto pdf = PdfPrinter(temp / "none.pdf");
        printer.PrintDisplay(*display.picMain, *display.picPrint, display.window, *pdf);
        zel::RegisterScreenCapture();
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].icon, zel::MessageBoxIcon::Exclamation);
        // rfind with position 0 tests for a prefix: the title must start with "Error at ".
        EXPECT_EQ(boxes.Requests()[0].title.rfind("Error at ", 0), 0u) << boxes.Requests()[0].title;
        EXPECT_TRUE(CursorRestored());
    }
    {
        SCOPED_TRACE("no printer to print on");
        Configure({"Office", "", "", "", "", "", ""});
        // Unlike PdfPrinter, this printer has no output file name, and the configured device
        // "Office" is not installed here.
        QPrinter nowhere(QPrinter::HighResolution);
        nowhere.setOutputFormat(QPrinter::PdfFormat);
        printer.PrintDisplay(*display.picMain, *display.picPrint, display.window, nowhere);
        // boxes is shared by both blocks, so this block's box is the second request.
        ASSERT_EQ(boxes.Requests().size(), 2u);
        EXPECT_EQ(boxes.Requests()[1].title, "Error at DisplayPrinter.PrintDisplay");
        // What follows names the printers of the machine the test runs on.
        EXPECT_EQ(boxes.Requests()[1].text.rfind("There is no printer to print on: no default printer, and the setting "
                                                 "ZelStation PrinterDevice names \"Office\", which is not a printer here. ",
                                                 0),
                  0u)
            << boxes.Requests()[1].text;
        EXPECT_TRUE(CursorRestored());
        // The capture was still written: only the printing failed.
        EXPECT_TRUE(std::filesystem::exists(printer.CaptureFile()));
    }
}

TEST(DisplayPrinterText, NoPrinterNamesTheSettingUsedAndThePrintersToChooseFrom)
{
    const std::string start = "There is no printer to print on: no default printer, and the setting ZelStation PrinterDevice ";
    const struct {
        std::string device;
        std::vector<std::string> printers;
        std::string rest;
    } cases[] = {
        {"", {}, "is empty. No printer is set up in CUPS."},
        {"", {"Office", "PDF"}, "is empty. Set PrinterDevice to one of the printers: Office, PDF"},
        {"Ofice", {}, "names \"Ofice\", which is not a printer here. No printer is set up in CUPS."},
        {"Ofice", {"Office"}, "names \"Ofice\", which is not a printer here. Set PrinterDevice to one of the printers: Office"},
    };
    // The text after the fixed start depends on two things. An empty device gives "is empty"; any
    // other device is named in quotes. An empty printer list gives the CUPS note; otherwise the
    // printers are listed, joined with ", ".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        EXPECT_EQ(zel::DisplayPrinter::NoPrinterText(c.device, c.printers), start + c.rest);
    }
}

TEST_F(DisplayPrinterTest, KeepsTheCaptureInTheApplicationFolderOrElseInTheUsersDataFolder)
{
    ScopedEnvironment environment;
    // CaptureFolder returns the given folder when it exists. Otherwise it falls back to
    // "zelmonitor" under XDG_DATA_HOME, creating that folder, as the next checks show.
    environment.Set("XDG_DATA_HOME", (temp / "data").string());
    EXPECT_EQ(DisplayPrinter::CaptureFolder(temp.Path().string()), temp.Path().string());
    EXPECT_EQ(DisplayPrinter::CaptureFolder((temp / "no such folder").string()),
              (temp / "data" / "zelmonitor").string());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "data" / "zelmonitor"));
    // By default the capture goes beside the program.
    EXPECT_EQ(std::filesystem::path(DisplayPrinter().CaptureFile()).parent_path(),
              std::filesystem::path(ZEL_BIN_DIR));
}

// The whole road on a real print system: a private CUPS server with a queue
// that turns jobs into PDF files, chosen by PrinterDevice, printed through
// the current printer as the monitor's Print button does.
TEST_F(DisplayPrinterTest, PrintsOnTheChosenCupsQueueInTheAskedOrientationAndPaper)
{
    std::optional<CupsServer> cups;
    ZEL_START_CUPS_OR_SKIP(cups);
    // The queue writes each job as a PDF file at the returned path.
    const auto output = cups->AddPdfQueue("ZelPdf");
    struct Row {
        const char* name;
        zel::PrinterSettings settings;
        double sheetWidth, sheetHeight;  // points, the paper as it leaves the printer
        bool landscape;
        std::vector<std::string> options;  // job options the server must have received
    };
    // Rows run in order and share the current printer. The third row, with every value empty,
    // expects the second row's queue, Letter paper and manual feed to remain in force.
    const Row kRows[] = {
        {"landscape A4 from the lower tray at 600 dpi", {"ZelPdf", "", "2", "9", "2", "600", ""}, 595, 842, true,
         {"media=A4", "landscape", "InputSlot=Lower", "Resolution=600dpi"}},
        {"portrait Letter by hand in high quality", {"ZelPdf", "", "1", "1", "4", "-4", ""}, 612, 792, false,
         {"media=Letter", "InputSlot=Manual", "print-quality=5"}},
        {"no printer named: the last one stays chosen and set up", {}, 612, 792, false,
         {"media=Letter", "InputSlot=Manual", "print-quality=5"}},
    };
    // Jobs add up across rows, so each row waits for the running total of finished jobs.
    int jobs = 0;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        Configure(row.settings);

        // No printer argument: the current printer is used, as it is when the monitor's Print
        // button is pressed.
        printer.PrintDisplay(*display.picMain, *display.picPrint, display.window);

        EXPECT_TRUE(boxes.Requests().empty());
        ASSERT_TRUE(cups->WaitForFinishedJobs("ZelPdf", ++jobs, std::chrono::seconds(20))) << cups->Log();
        ASSERT_TRUE(std::filesystem::exists(output)) << cups->Log();
        const PdfPage page = DescribePdf(output);
        EXPECT_EQ(page.pages, 1);
        EXPECT_NEAR(page.width, row.sheetWidth, 1);
        EXPECT_NEAR(page.height, row.sheetHeight, 1);
        // The sheet stays upright in the printer; a landscape page lies on it
        // turned a quarter to the left (the driver's Plus90), so it is read
        // with the sheet turned a quarter to the right. The queue has no
        // margins: the picture spans the page's whole width.
        QImage sheet = RenderPdf(output);
        if (row.landscape)
            sheet = sheet.transformed(QTransform().rotate(90));
        // After the turn, a landscape sheet is sheetHeight points wide; for A4 that is 842.
        ExpectDisplayOnPage(sheet, QPointF(0, 0), row.landscape ? row.sheetHeight : row.sheetWidth);
        // The job's options, as the server handed them to its filters.
        const std::string log = cups->Log();
        // A CUPS filter receives the job options as argv[5], and the server log records it per
        // job.
        const auto arguments = log.find("[Job " + std::to_string(jobs) + "] argv[5]=");
        ASSERT_NE(arguments, std::string::npos) << log;
        // If the line has no newline, find returns npos and substr takes the rest of the log.
        const std::string options = log.substr(arguments, log.find('\n', arguments) - arguments);
        for (const std::string& option : row.options)
            EXPECT_NE(options.find(option), std::string::npos) << option << " missing from " << options;
    }
}

// The monitor's own Print button at the end of an out-of-tolerance run: the
// window as the operator sees it comes out of the chosen queue, its title
// panel in the error colour across the top of the page.
TEST_F(MonitorTest, PrintButtonPrintsTheMonitorWindowOnTheChosenQueue)
{
    std::optional<CupsServer> cups;
    ZEL_START_CUPS_OR_SKIP(cups);
    const auto output = cups->AddPdfQueue("ZelMonitorPdf");
    // The queue and a landscape orientation are chosen, and a window position is stored for the
    // monitor's layout.
    Set("ZelStation", "PrinterDevice", "ZelMonitorPdf");
    Set("ZelStation", "PrinterOrientation", "2");
    Set(std::string(kUserKey) + "\\Layout\\ZELMonitor", "Position", "0|0|12000|6000");
    ASSERT_TRUE(Initialize());
    Start();
    // A bore 0.2 off ends the run out of tolerance, so the title panel shows the error colour.
    ReportBore(0.2);
    End();
    zel::MonitorWindow& window = *monitor->Controller()->Window();
    ASSERT_TRUE(window.cmdPrint->isEnabled());
    window.cmdPrint->click();
    ASSERT_TRUE(cups->WaitForFinishedJobs("ZelMonitorPdf", 1, std::chrono::seconds(20))) << cups->Log();
    EXPECT_TRUE(boxes.Requests().empty());
    const PdfPage page = DescribePdf(output);
    EXPECT_EQ(page.pages, 1);
    QImage sheet = RenderPdf(output).transformed(QTransform().rotate(90));  // landscape, read upright
    ASSERT_FALSE(sheet.isNull());
    // The margin-less queue prints picMain across the sheet's full width, so pixels per window
    // pixel is sheet width over picMain width. For example, an 842-pixel sheet and an 800-pixel
    // picMain give a scale of 1.0525.
    const double scale = sheet.width() / static_cast<double>(window.picMain->width());
    // Sampled across the middle of the title panel and 60% of the way down it, well inside the
    // panel.
    const QPoint inTitle(zel::RoundHalfEven(window.picTitle->width() / 2.0 * scale),
                         zel::RoundHalfEven(window.picTitle->height() * 0.6 * scale));
    EXPECT_TRUE(Near(sheet.pixelColor(inTitle), Qt::red)) << sheet.pixelColor(inTitle).name().toStdString();
    // Below the printed window the page stays white.
    const int below = zel::RoundHalfEven(window.picMain->height() * scale) + 10;
    if (below < sheet.height()) {
        EXPECT_TRUE(Near(sheet.pixelColor(sheet.width() / 2, below), Qt::white));
    }
}

} // namespace
} // namespace zeltest
