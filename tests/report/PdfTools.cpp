/*
 * Wraps the poppler command-line tools pdfinfo, pdftotext and pdftoppm for the report tests. Each
 * helper builds an argument list and runs the tool through one shared runner, which waits up to a
 * minute and returns standard output only on a normal exit with code zero; the helper then parses
 * that output. ReadPdfInfo calls pdfinfo twice: first for the page count, then over pages 1 to
 * that count for each page's size. On failure PdfPageText returns an empty string and PdfPageImage
 * a null image, so callers must check the result before trusting it.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zeltest {

namespace {

// Runs a tool with an argument vector; its standard output, or none when it fails.
std::optional<QByteArray> Run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A missing tool, a run past the 60-second wait, a crash and a nonzero exit all give nullopt,
    // so callers cannot tell these cases apart.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QString Native(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

bool PdfToolsInstalled()
{
    // Returns false at the first tool not found on the search path; true needs all three.
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

std::optional<PdfInfo> ReadPdfInfo(const std::filesystem::path& pdf)
{
    const auto pages = Run(QStringLiteral("pdfinfo"), {Native(pdf)});
    if (!pages)
        return std::nullopt;
    PdfInfo info;
    // MultilineOption lets ^ match at the start of every line of pdfinfo's report, not only at the
    // start of the whole output.
    const QRegularExpression count(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto match = count.match(QString::fromUtf8(*pages));
    if (!match.hasMatch())
        return std::nullopt;
    info.pages = match.captured(1).toInt();
    // With a page range pdfinfo prints a "Page N size:" line for each page, which is the form the
    // size pattern below expects; pages = 6 asks for -f 1 -l 6.
    const auto sizes =
        Run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QString::number(info.pages), Native(pdf)});
    if (!sizes)
        return std::nullopt;
    const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                  QRegularExpression::MultilineOption);
    // Sizes are appended in output order; lines that do not match are skipped, so pageSizes can
    // hold fewer entries than pages.
    for (auto it = size.globalMatch(QString::fromUtf8(*sizes)); it.hasNext();) {
        const auto page = it.next();
        info.pageSizes.emplace_back(page.captured(1).toDouble(), page.captured(2).toDouble());
    }
    return info;
}

std::string PdfPageText(const std::filesystem::path& pdf, int page)
{
    const QString number = QString::number(page);
    const auto text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                                                        QStringLiteral("-l"), number, Native(pdf), QStringLiteral("-")});
    return text ? text->toStdString() : std::string();
}

QImage PdfPageImage(const std::filesystem::path& pdf, int page, int dpi)
{
    // The folder and the PNG in it are deleted when folder goes out of scope, which happens after
    // the returned QImage has read the file.
    QTemporaryDir folder;
    const QString number = QString::number(page);
    const QString prefix = folder.filePath(QStringLiteral("page"));
    // -singlefile makes pdftoppm write prefix.png without a page-number suffix, which is the name
    // read back below.
    if (!Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                          QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                          QStringLiteral("-singlefile"), Native(pdf), prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace zeltest
