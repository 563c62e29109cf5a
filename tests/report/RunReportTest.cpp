// The run report as a reader gets it: the PDF read back with the poppler
// tools, page by page, for its texts and for the colours where the slides
// show their values.
#include "PdfTools.h"
#include "ReportTestSupport.h"

#include "controls/OleColor.h"
#include "platform/Error.h"
#include "platform/modStringRes.h"
#include "report/ReportPage.h"
#include "report/RunReport.h"
#include "report/ShowValues.h"
#include "report/SlidePainter.h"
#include "view/SlideArea.h"

#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace zeltest {
namespace {

// Runs of blanks as one: pdftotext lays text out with as many as the page needs.
std::string Squeezed(const std::string& text)
{
    // Only blanks and tabs are squeezed; newlines stay, so Lines can still split on them.
    return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(Squeezed(text));
    // Each line is trimmed at both ends after squeezing and blank lines are dropped; "  a  b "
    // becomes " a b " and then "a b".
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos)
            lines.push_back(line.substr(start, line.find_last_not_of(' ') - start + 1));
    }
    return lines;
}

// How often "page N" stands in the text, not counting "page N0" and the like.
size_t PageMentions(const std::string& text, int page)
{
    const std::string what = "page " + std::to_string(page);
    size_t count = 0;
    // The search resumes after each hit: for page 2 in "page 2, page 20" the first hit counts, and
    // the second is followed by a digit and does not.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        const size_t end = at + what.size();
        if (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end])))
            ++count;
    }
    return count;
}

// The table line a value should have: slide, icon, feature, row, column, text, status.
std::string TableLine(const zel::ShowValue& entry)
{
    // Indexed by the value's column, so the column has to lie in 0..5.
    static const char* const kColumns[] = {"Actual", "Nominal", "Plus tol.", "Minus tol.", "Deviation", "Out of tol."};
    const zel::Value& value = *entry.value;
    std::string line = std::to_string(entry.slideNumber) + " " + entry.slide->Name() + " " + entry.icon->Name() + " " +
                       zel::FeatureLabel(*entry.icon) + " " + std::to_string(value.Row()) + " " +
                       std::to_string(value.Column()) + " " + kColumns[value.Column()] + " " + value.DisplayText() +
                       " " + zel::GetResString(30108 + zel::ReportedStatus(value.Tolerance()));
    // Squeezed so that it compares equal to a table line after Lines has squeezed pdftotext's
    // layout.
    return Squeezed(line);
}

class RunReportTest : public ReportTest {
protected:
    // Fixed run facts, so the summary texts can be compared word for word.
    static zel::RunFacts ExampleRun()
    {
        zel::RunFacts run;
        run.time = 45429.5856944444;  // 5/17/2024 2:03:24 PM
        run.timeFromRecord = true;
        run.recordId = 7;
        run.historyFolder = "Main history";
        run.station = "CMM 3";
        return run;
    }

    // Writes the report and checks that pdfinfo reads as many pages as were written.
    PdfInfo Write(const zel::SlideShow& show, const zel::RunFacts& run, const zel::RunReportOptions& options = {})
    {
        // WriteRunReport returns how many pages it wrote; pdfinfo must read the same number.
        const int pages = zel::WriteRunReport(show, run, options, pdf.string());
        const auto info = ReadPdfInfo(pdf);
        if (!info) {
            ADD_FAILURE() << "pdfinfo cannot read " << pdf;
            // Returns a default PdfInfo with 0 pages, so the caller's page-count assertions fail
            // next.
            return {};
        }
        EXPECT_EQ(info->pages, pages);
        return *info;
    }

    const std::filesystem::path pdf = Path("run.pdf");
};

// A4 in PDF points (1/72 inch) is 595 x 842 in portrait; landscape swaps the two.
constexpr std::pair<double, double> kA4Portrait{595, 842};
constexpr std::pair<double, double> kA4Landscape{842, 595};

TEST_F(RunReportTest, ExampleRunReadsAsTheRunWent)
{
    ZEL_REQUIRE_PDF_TOOLS();
    zel::SlideShow show;
    LoadEvaluatedExample(show);
    const PdfInfo info = Write(show, ExampleRun());

    // The summary, the four slides across the page, the table.
    ASSERT_EQ(info.pages, 6);
    // Only the slide pages are landscape.
    EXPECT_EQ(info.pageSizes, (std::vector<std::pair<double, double>>{kA4Portrait, kA4Landscape, kA4Landscape,
                                                                      kA4Landscape, kA4Landscape, kA4Portrait}));

    const std::string first = Squeezed(PdfPageText(pdf, 1));
    for (const char* text : {"Inspection Report", "Slide show: FL-200 Weld-neck flange DN100 PN16",
                             "Inspected: 5/17/2024 2:03:24 PM", "Station: CMM 3", "History: Record 7 in Main history",
                             "Result: Out of tolerance", "Page 1 of 6"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(first.find(text), std::string::npos) << first;
    }
    // Values per status, worst first, and their total: the example's 27 values.
    // The same status texts as the table, so that a reader finds them there.
    EXPECT_NE(first.find("Out of tolerance Warning OK Not evaluated Total"), std::string::npos) << first;
    // The counts follow the headings' order: 3 out of tolerance, 5 warning, 11 OK, 8 not
    // evaluated, and 3+5+11+8 = 27.
    EXPECT_NE(first.find(" 3 5 11 8 27"), std::string::npos) << first;
    // The summary must name each slide's page, 2 through 5, exactly once.
    for (int page = 2; page <= 5; ++page)
        EXPECT_EQ(PageMentions(first, page), 1u) << page;

    for (int slide = 1; slide <= 4; ++slide) {
        SCOPED_TRACE(slide);
        // Slide n is on page n+1, after the single summary page.
        const std::string text = Squeezed(PdfPageText(pdf, slide + 1));
        EXPECT_NE(text.find("Slide " + std::to_string(slide) + " of 4"), std::string::npos);
        EXPECT_NE(text.find(show.Slides().Item(slide).Name()), std::string::npos);
        EXPECT_NE(text.find("Page " + std::to_string(slide + 1) + " of 6"), std::string::npos);
    }

    // Every value in show order, one line each, with what the monitor shows.
    const std::vector<std::string> table = Lines(PdfPageText(pdf, 6));
    // Each search starts from the previous hit, so other lines may sit between rows but the values
    // must appear in show order.
    auto next = table.begin();
    for (const zel::ShowValue& entry : zel::ListValues(show)) {
        const std::string expected = TableLine(entry);
        next = std::find(next, table.end(), expected);
        ASSERT_NE(next, table.end()) << "missing or out of order: " << expected;
    }
}

TEST_F(RunReportTest, CapabilityPageListsTheValuesThatAreNotCapableFirst)
{
    ZEL_REQUIRE_PDF_TOOLS();
    zel::SlideShow show;
    LoadEvaluatedExample(show);
    // Only cpk differs between entries, and cp is always one more; the expected order is by
    // ascending cpk (0.8, 1.2, 2.5), with the entry that has no figures last.
    const auto entry = [](const char* icon, double cpk) {
        zel::ValueStatistics value;
        value.key = {"Front face", icon, 3, 4};
        value.n = 25;
        value.mean = 0.01;
        value.stdev = 0.002;
        value.lower = -0.05;
        value.upper = 0.05;
        value.cp = cpk + 1;
        value.cpk = cpk;
        return value;
    };
    // Left at its defaults, with no figures, to check that it is listed after all measured values.
    zel::ValueStatistics unmeasured;
    unmeasured.key = {"Front face", "UNMEASURED", 3, 0};
    zel::RunReportOptions options;
    // In the show's order: capable, not capable, no figures, the least capable.
    options.capability = zel::RunCapability{
        {entry("CAPABLE", 2.5), entry("SHAKY", 1.2), unmeasured, entry("WORST", 0.8)},
        25};
    const PdfInfo info = Write(show, ExampleRun(), options);
    ASSERT_EQ(info.pages, 7) << "one page more than without";
    const std::vector<std::string> lines = Lines(PdfPageText(pdf, 7));
    std::vector<std::string> order;
    // None of the four names contains another, so each table row adds one entry and order records
    // the rows as the page lists them.
    for (const std::string& line : lines)
        for (const char* icon : {"CAPABLE", "SHAKY", "UNMEASURED", "WORST"})
            if (line.find(icon) != std::string::npos)
                order.push_back(icon);
    EXPECT_EQ(order, (std::vector<std::string>{"WORST", "SHAKY", "CAPABLE", "UNMEASURED"}));
    const std::string text = Squeezed(PdfPageText(pdf, 7));
    EXPECT_NE(text.find("Process capability over the last 25 runs"), std::string::npos) << text;
    // The lowest cpk, 0.8, printed with two decimals.
    EXPECT_NE(text.find("0.80"), std::string::npos) << text;
}

TEST_F(RunReportTest, SlidePageShowsEachValueInItsStatusColourWhereTheMonitorDrawsIt)
{
    ZEL_REQUIRE_PDF_TOOLS();
    zel::SlideShow show;
    LoadEvaluatedExample(show);
    zel::RunReportOptions options;
    options.colors = {0xFFFF00, 0x00C000, 0x00FFFF, 0xFF00FF};  // empty, OK, warning, error
    Write(show, ExampleRun(), options);

    // Where the slide lands on the page, as the report lays it out.
    QBuffer buffer;
    // A throwaway PDF device, so ReportPage yields the landscape body rectangle and resolution
    // used to place the slide.
    QPdfWriter device(&buffer);
    const zel::detail::ReportPage page(zel::PaperSize::A4, device);
    const QRectF body = page.Body(QPageLayout::Landscape);
    const zel::detail::SlidePainter painter(body.size() / page.Resolution(), options.colors);
    const QSize host = painter.HostPixels();
    // One uniform scale that fits the whole host area into the body: the smaller of the width
    // ratio and the height ratio.
    const double scale = std::min(body.width() / host.width(), body.height() / host.height());

    // The monitor's own slide area of that size, for the icons' places.
    zel::SlideArea area;
    // Sized like the painter's host, so the icon windows get the geometry the report painted from.
    area.Host().resize(host);
    const zel::Slide& slide = show.Slides().Item(1);
    area.View().SetSlide(&slide);

    constexpr int kDpi = 384;  // four page pixels to a pixel of the slide area
    const QImage image = PdfPageImage(pdf, 2, kDpi);
    ASSERT_FALSE(image.isNull());
    const auto onPage = [&](double x, double y) {
        // Converts slide-area pixels to image pixels: scale into page units, offset by the body's
        // corner, then multiply by kDpi over the page resolution.
        const double toPage = kDpi / static_cast<double>(page.Resolution());
        return QPoint(static_cast<int>((body.left() + x * scale) * toPage),
                      static_cast<int>((body.top() + y * scale) * toPage));
    };
    int checked = 0;
    for (const auto& view : area.View().Views()) {
        const QRect window = view->View()->geometry();
        const int lineHeight = view->LineHeight();
        // The first value's line starts one line height plus 5 pixels down the icon window, and
        // each following value is one line height further down.
        int y = lineHeight + 5;
        for (const zel::Value& value : view->Icon().Values()) {
            SCOPED_TRACE(view->Icon().Name() + " value " + value.DisplayText());
            // Left of the symbol picture, halfway down the value's line.
            const QPoint at = onPage(window.left() + 3.5, window.top() + y + lineHeight / 2.0);
            // The four test colours are distinct, so a value painted with the wrong status colour
            // shows up as a mismatched pixel.
            EXPECT_EQ(image.pixelColor(at).toRgb(), zel::ToQColor(options.colors.ForStatus(value.Tolerance())));
            y += lineHeight;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 13);  // the front face's values
}

TEST_F(RunReportTest, LongShowsContinueContentsAndTableWithTheirHeaders)
{
    ZEL_REQUIRE_PDF_TOOLS();
    zel::SlideShow show;
    BuildShow(show, 40, 3);
    const PdfInfo info = Write(show, {});

    // The contents need more than the first page, the 120 values more than one table page.
    const int summaryPages = [&] {
        for (int page = 1;; ++page)
            if (PdfPageText(pdf, page).find("Slide 1 of 40") != std::string::npos)
                return page - 1;
    }();
    ASSERT_GE(summaryPages, 2);
    // Whatever follows the summary pages and the 40 slide pages is the table.
    const int tablePages = info.pages - summaryPages - 40;
    ASSERT_GE(tablePages, 2);

    std::string contents;
    for (int page = 1; page <= summaryPages; ++page)
        contents += Squeezed(PdfPageText(pdf, page));
    for (int slide = 1; slide <= 40; ++slide)
        EXPECT_EQ(PageMentions(contents, summaryPages + slide), 1u) << slide;

    std::vector<std::string> table;
    for (int page = info.pages - tablePages + 1; page <= info.pages; ++page) {
        SCOPED_TRACE(page);
        const std::vector<std::string> lines = Lines(PdfPageText(pdf, page));
        // Only the first table page carries the plain heading and later pages carry the continued
        // heading, while every table page repeats the column header.
        const bool first = page == info.pages - tablePages + 1;
        EXPECT_NE(std::find(lines.begin(), lines.end(), first ? "Measured values" : "Measured values (continued)"),
                  lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Slide Icon Feature Row Column Value Status"), lines.end());
        table.insert(table.end(), lines.begin(), lines.end());
    }
    for (const zel::ShowValue& entry : zel::ListValues(show))
        EXPECT_EQ(std::count(table.begin(), table.end(), TableLine(entry)), 1) << TableLine(entry);
}

TEST_F(RunReportTest, LetterPaperAndGermanTexts)
{
    ZEL_REQUIRE_PDF_TOOLS();
    // Switches the resource texts to the German ones the checks below expect; the date format
    // stays as SetUp fixed it.
    zel::SetResourceLanguage(1031);
    zel::SlideShow show;
    LoadEvaluatedExample(show);
    zel::RunReportOptions options;
    options.paper = zel::PaperSize::Letter;
    const PdfInfo info = Write(show, ExampleRun(), options);

    ASSERT_EQ(info.pages, 6);
    // US Letter in points is 612 x 792, and the slide pages use it in landscape.
    EXPECT_EQ(info.pageSizes[0], (std::pair<double, double>{612, 792}));
    EXPECT_EQ(info.pageSizes[1], (std::pair<double, double>{792, 612}));
    const std::string first = Squeezed(PdfPageText(pdf, 1));
    for (const char* text : {"Prüfbericht", "Ergebnis: Außer Toleranz", "Geprüft am: 5/17/2024 2:03:24 PM",
                             "Eintrag 7 in Main history", "Seite 1 von 6"})
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
    EXPECT_NE(Squeezed(PdfPageText(pdf, 2)).find("Dia 1 von 4"), std::string::npos);
    EXPECT_NE(Squeezed(PdfPageText(pdf, 6)).find("Merkmal Zeile Spalte Wert Status"), std::string::npos);
}

TEST_F(RunReportTest, ShowWithoutSlidesStillReportsItsResult)
{
    ZEL_REQUIRE_PDF_TOOLS();
    zel::SlideShow show;
    show.Initialize();
    show.SetName("Empty");
    const PdfInfo info = Write(show, {});
    // Two pages, a summary and a table page holding the no-values text, and no slide pages.
    ASSERT_EQ(info.pages, 2);
    EXPECT_NE(Squeezed(PdfPageText(pdf, 1)).find("Result: Not evaluated"), std::string::npos);
    EXPECT_NE(PdfPageText(pdf, 2).find("The slide show has no values."), std::string::npos);
}

TEST_F(RunReportTest, FileThatCannotBeWrittenRaisesAndLeavesNothing)
{
    zel::SlideShow show;
    BuildShow(show, 1, 1);
    const std::string target = Path("no such folder/run.pdf").string();
    // The failure surfaces as error number 76, and no partial file is left at the target.
    EXPECT_EQ(ErrorNumberOf([&] { zel::WriteRunReport(show, {}, {}, target); }), 76);
    EXPECT_FALSE(std::filesystem::exists(target));

    // An existing report is replaced whole.
    WriteBytes(pdf, "old");
    zel::WriteRunReport(show, {}, {}, pdf.string());
    // "old" cannot begin with "%PDF-", so a file starting with it was written anew.
    EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
}

} // namespace
} // namespace zeltest
