#include "report/RunReport.h"

#include "document/SlideShow.h"
#include "history/ZELHistory.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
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

namespace zel {

namespace {

constexpr const char* kSource = "RunReport";

Error CannotWrite(const std::string& path, const QFileDevice& file)
{
    const int32_t number =
        file.error() == QFileDevice::PermissionsError ? err::kPermissionDenied : err::kPathNotFound;
    return Error(number, kSource,
                 detail::ResText(res::kCannotWrite, {path, file.errorString().toStdString()}).toStdString());
}

// "Inspection Report – FL-200 Weld-neck flange": the document's title and every page's header.
QString ReportTitle(const SlideShow& show)
{
    const QString title = detail::ResText(res::kReportTitle);
    return show.Name().empty() ? title : title + QStringLiteral(" \u2013 ") + QString::fromStdString(show.Name());
}

// The pages in print order: the summary, one page per slide, the values table.
class ReportWriter {
public:
    ReportWriter(const SlideShow& show, const RunFacts& run, const RunReportOptions& options, QPdfWriter& pdf)
        : m_show(show), m_page(options.paper, pdf),
          m_slides(InchesOf(m_page.Body(QPageLayout::Landscape)), options.colors),
          m_summary(show, run, options, m_page, m_slides.AspectRatio()), m_table(show, options.colors, m_page)
    {
        m_texts.headerLeft = ReportTitle(show);
        QStringList footer;
        if (run.time)
            footer << detail::ResText(run.timeFromRecord ? res::kInspectedLabel : res::kFileSavedLabel) +
                          QStringLiteral(" ") +
                          QString::fromStdString(Regional::Current().FormatGeneralDate(*run.time));
        if (!run.station.empty())
            footer << detail::ResText(res::kStationLabel) + QStringLiteral(" ") + QString::fromStdString(run.station);
        m_texts.footerLeft = footer.join(QStringLiteral("    "));
    }

    int PageCount() const { return m_summary.PageCount() + m_show.Slides().Count() + m_table.PageCount(); }

    void Write(QPdfWriter& pdf)
    {
        const int pages = PageCount();
        int page = 0;
        QPainter painter;
        const auto next = [&](QPageLayout::Orientation orientation, const QString& headerRight) {
            pdf.setPageOrientation(orientation);
            if (page == 0) {
                if (!painter.begin(&pdf))
                    throw Error(err::kPathNotFound, kSource, "The PDF writer cannot start.");
            } else {
                pdf.newPage();
            }
            ++page;
            detail::PageTexts texts = m_texts;
            texts.headerRight = headerRight;
            m_page.DrawFrame(painter, orientation, texts, page, pages);
        };

        for (int i = 0; i < m_summary.PageCount(); ++i) {
            next(QPageLayout::Portrait, i == 0 ? QString() : detail::ResText(res::kContents));
            m_summary.Draw(painter, i, m_slides);
        }
        const int slideCount = m_show.Slides().Count();
        for (int number = 1; number <= slideCount; ++number) {
            next(QPageLayout::Landscape,
                 detail::ResText(res::kSlideOfSlides, {std::to_string(number), std::to_string(slideCount)}));
            m_slides.Draw(m_show.Slides().Item(number), painter, m_page.Body(QPageLayout::Landscape));
        }
        for (int i = 0; i < m_table.PageCount(); ++i) {
            next(QPageLayout::Portrait, detail::ResText(res::kValuesTitle));
            m_table.Draw(painter, i);
        }
        painter.end();
    }

private:
    QSizeF InchesOf(const QRectF& body) const
    {
        return body.size() / m_page.Resolution();
    }

    const SlideShow& m_show;
    detail::ReportPage m_page;
    detail::SlidePainter m_slides;
    detail::SummaryPages m_summary;
    detail::ValuesTable m_table;
    detail::PageTexts m_texts;
};

} // namespace

PaperSize DefaultPaperSize()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter : PaperSize::A4;
}

int32_t StatusColors::ForStatus(int16_t status) const
{
    return std::array{empty, ok, warning, error}[static_cast<size_t>(ReportedStatus(status))];
}

RunFacts RecordedRun(const ZELHistory& folder, const ZELHistoryLog& record)
{
    RunFacts run;
    run.time = record.Timestamp();
    run.timeFromRecord = true;
    run.statusText = record.Status();
    run.tolerance = record.Tolerance();
    run.recordId = record.ID();
    run.historyFolder = folder.Title().empty() ? folder.Directory() : folder.Title();
    return run;
}

int WriteRunReport(const SlideShow& show, const RunFacts& run, const RunReportOptions& options,
                   const std::string& pdfPath)
{
    QSaveFile file(QString::fromStdString(fs::NativePath(pdfPath).string()));
    if (!file.open(QIODevice::WriteOnly))
        throw CannotWrite(pdfPath, file);
    QPdfWriter pdf(&file);
    pdf.setPageSize(QPageSize(options.paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("ZELMonitor"));
    pdf.setTitle(ReportTitle(show));
    ReportWriter writer(show, run, options, pdf);
    writer.Write(pdf);
    if (!file.commit())
        throw CannotWrite(pdfPath, file);
    return writer.PageCount();
}

} // namespace zel
