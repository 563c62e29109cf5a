/*
 * Builds the run report PDF a page at a time. RunReportWriter::Impl opens a QSaveFile, attaches a
 * QPdfWriter to it and builds ReportPages, which lays out the summary, slide, values-table and
 * optional capability sections and adds up their page counts before anything is drawn, so every
 * page frame can show the total. Each WriteNextPage call draws one page with the shared QPainter.
 * The painter is begun on page 0 and ended after the last page, and only then is the save file
 * committed, so a report that stops early leaves no file. WriteRunReport runs the same writer to
 * its end.
 */
#include "report/RunReport.h"

#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
#include "report/CapabilityTable.h"
#include "report/ReportPage.h"
#include "report/ReportStrings.h"
#include "report/ShowValues.h"
#include "report/SlidePainter.h"
#include "report/SummaryPages.h"
#include "report/ValuesTable.h"

#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <array>
#include <memory>
#include <utility>

namespace zel {

namespace {

constexpr const char* kSource = "RunReport";

Error CannotWrite(const std::string& path, const QFileDevice& file)
{
    // A permission error maps to kPermissionDenied and any other file error to kPathNotFound; the
    // message carries the path and Qt's reason text.
    const int32_t number =
        file.error() == QFileDevice::PermissionsError ? err::kPermissionDenied : err::kPathNotFound;
    return Error(number, kSource,
                 ResText(res::kCannotWrite, {path, file.errorString().toStdString()}).toStdString());
}

// "Inspection Report – FL-200 Weld-neck flange": the document's title and every page's header.
QString ReportTitle(const SlideShow& show)
{
    const QString title = ResText(res::kReportTitle);
    // With an empty show name the caption stands alone, without the dash.
    return show.Name().empty() ? title : title + QStringLiteral(" \u2013 ") + QString::fromStdString(show.Name());
}

// The pages in print order: the summary, one page per slide, the values table.
class ReportPages {
public:
    // Members are initialized in declaration order, and each step needs the one before it. m_page
    // gives the landscape body that sizes the slide area in inches, m_slides gives the aspect
    // ratio the summary uses, and m_pageCount sums the sections built before it.
    ReportPages(const SlideShow& show, const RunFacts& run, const RunReportOptions& options, QPdfWriter& pdf)
        : m_show(show), m_page(options.paper, pdf),
          m_slides(InchesOf(m_page.Body(QPageLayout::Landscape)), options.colors, options.display),
          m_summary(show, run, options, m_page, m_slides.AspectRatio()), m_table(show, options.colors, m_page),
          m_pageCount(m_summary.PageCount() + show.Slides().Count() + m_table.PageCount())
    {
        // Capability pages are added here, before any page is drawn, because every frame prints
        // m_pageCount as the total.
        if (options.capability) {
            m_capability.emplace(options.capability->values, options.capability->runs, options.colors, m_page);
            m_pageCount += m_capability->PageCount();
        }
        m_texts.headerLeft = ReportTitle(show);
        QStringList footer;
        // Example: a time and a station give "Inspected … 5/16/2024 …    Station PC1", joined by
        // four blanks. A missing part is left out, and with neither part the footer is empty.
        if (run.time)
            footer << ResText(run.timeFromRecord ? res::kInspectedLabel : res::kFileSavedLabel) +
                          QStringLiteral(" ") +
                          QString::fromStdString(Regional::Current().FormatGeneralDate(*run.time));
        if (!run.station.empty())
            footer << ResText(res::kStationLabel) + QStringLiteral(" ") + QString::fromStdString(run.station);
        m_texts.footerLeft = footer.join(QStringLiteral("    "));
    }

    int PageCount() const { return m_pageCount; }

    // Draws page `index` (from 0) on the painter, which page 0 begins on the writer.
    void Draw(QPainter& painter, QPdfWriter& pdf, int index)
    {
        const int summaryPages = m_summary.PageCount();
        const int slideCount = m_show.Slides().Count();
        // Worked example: 2 summary pages, 3 slides and 1 table page give indices 0–1 summary, 2–4
        // slides (index 2 gives slide number 1), 5 the table (tablePage 0) and 6 onward capability
        // (tablePage 1 minus 1 = 0).
        if (index < summaryPages) {
            // The first page has no right-hand header; later summary pages are captioned as
            // contents.
            Start(painter, pdf, index, QPageLayout::Portrait, index == 0 ? QString() : ResText(res::kContents));
            m_summary.Draw(painter, index, m_slides);
        } else if (index < summaryPages + slideCount) {
            const int number = index - summaryPages + 1;
            Start(painter, pdf, index, QPageLayout::Landscape,
                  ResText(res::kSlideOfSlides, {std::to_string(number), std::to_string(slideCount)}));
            // The 1-based slide number is passed to Item, the same number the header shows.
            m_slides.Draw(m_show.Slides().Item(number), painter, m_page.Body(QPageLayout::Landscape));
        } else if (const int tablePage = index - summaryPages - slideCount; tablePage < m_table.PageCount()) {
            Start(painter, pdf, index, QPageLayout::Portrait, ResText(res::kValuesTitle));
            m_table.Draw(painter, tablePage);
        } else {
            Start(painter, pdf, index, QPageLayout::Portrait, ResText(res::kCapabilityHeader));
            m_capability->Draw(painter, tablePage - m_table.PageCount());
        }
    }

private:
    // Device units divided by units per inch give inches. For example, a 12000 × 8400 body at 1200
    // per inch gives 10 × 7 inches.
    QSizeF InchesOf(const QRectF& body) const { return body.size() / m_page.Resolution(); }

    // A new page of that orientation with its header and footer.
    void Start(QPainter& painter, QPdfWriter& pdf, int index, QPageLayout::Orientation orientation,
               const QString& headerRight) const
    {
        // The orientation is set before begin or newPage so that the page being started takes it.
        pdf.setPageOrientation(orientation);
        // QPainter::begin on the writer opens the first page itself, so only later pages call
        // newPage.
        if (index == 0) {
            if (!painter.begin(&pdf))
                throw Error(err::kPathNotFound, kSource, "The PDF writer cannot start.");
        } else {
            pdf.newPage();
        }
        // A copy is taken so the per-page right-hand header never changes the shared m_texts; this
        // is why Start can be const.
        detail::PageTexts texts = m_texts;
        texts.headerRight = headerRight;
        // Page numbers are shown from 1.
        m_page.DrawFrame(painter, orientation, texts, index + 1, m_pageCount);
    }

    const SlideShow& m_show;
    detail::ReportPage m_page;
    detail::SlidePainter m_slides;
    detail::SummaryPages m_summary;
    detail::ValuesTable m_table;
    std::optional<detail::CapabilityTable> m_capability;
    detail::PageTexts m_texts;
    int m_pageCount;
};

} // namespace

PaperSize DefaultPaperSize()
{
    // For example, a US locale gives Letter, while a metric or UK system gives A4.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter : PaperSize::A4;
}

RunFacts RecordedRun(const ZELHistory& folder, const ZELHistoryLog& record)
{
    RunFacts run;
    run.time = record.Timestamp();
    run.timeFromRecord = true;
    run.statusText = record.Status();
    run.tolerance = record.Tolerance();
    run.recordId = record.ID();
    // The folder's title is used, or its directory when the title is empty.
    run.historyFolder = folder.Title().empty() ? folder.Directory() : folder.Title();
    return run;
}

// Declared in this order so that the painter ends before the pages and the
// writer go, and the file (discarded unless committed) goes last.
class RunReportWriter::Impl {
public:
    // m_path is declared before m_file, so it is already set when the file's native path is built.
    // The QSaveFile replaces the target only on commit.
    Impl(const SlideShow& show, const RunFacts& run, const RunReportOptions& options, std::string pdfPath)
        : m_path(std::move(pdfPath)), m_file(QString::fromStdString(fs::NativePath(m_path).string()))
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw CannotWrite(m_path, m_file);
        m_pdf = std::make_unique<QPdfWriter>(&m_file);
        m_pdf->setPageSize(QPageSize(options.paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4));
        // With zero margins the painter's coordinates span the whole sheet.
        m_pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        m_pdf->setCreator(QStringLiteral("ZELMonitor"));
        m_pdf->setTitle(ReportTitle(show));
        // The pages are built last because ReportPages takes the writer after its page size is
        // set.
        m_pages = std::make_unique<ReportPages>(show, run, options, *m_pdf);
    }

    int PageCount() const { return m_pages->PageCount(); }

    bool WriteNextPage()
    {
        // Once every page is written, further calls return false without drawing.
        if (m_written == PageCount())
            return false;
        // m_written is advanced before the check. With 5 pages, the call at 4 draws index 4,
        // m_written becomes 5, and the file is finished.
        m_pages->Draw(m_painter, *m_pdf, m_written++);
        if (m_written < PageCount())
            return true;
        // The painter is ended before the commit so the PDF content is complete in the file being
        // committed.
        m_painter.end();
        if (!m_file.commit())
            throw CannotWrite(m_path, m_file);
        return false;
    }

private:
    std::string m_path;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<ReportPages> m_pages;
    QPainter m_painter;
    // The number of pages drawn, which is also the index of the next page.
    int m_written = 0;
};

RunReportWriter::RunReportWriter(const SlideShow& show, const RunFacts& run, const RunReportOptions& options,
                                 const std::string& pdfPath)
    : m_impl(std::make_unique<Impl>(show, run, options, pdfPath))
{
}

RunReportWriter::~RunReportWriter() = default;

int RunReportWriter::PageCount() const
{
    return m_impl->PageCount();
}

bool RunReportWriter::WriteNextPage()
{
    return m_impl->WriteNextPage();
}

int WriteRunReport(const SlideShow& show, const RunFacts& run, const RunReportOptions& options,
                   const std::string& pdfPath)
{
    RunReportWriter writer(show, run, options, pdfPath);
    // Each call draws one page; the loop ends after the commit.
    while (writer.WriteNextPage()) {
    }
    return writer.PageCount();
}

} // namespace zel
