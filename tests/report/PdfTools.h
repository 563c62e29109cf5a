// The poppler command-line tools the report tests read PDFs with: page
// count and sizes (pdfinfo), text (pdftotext) and pages as pictures
// (pdftoppm). A test that needs them skips when they are not installed.
#pragma once

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zeltest {

bool PdfToolsInstalled();

// pdfinfo's "Pages:" and the page sizes in points, one per page.
struct PdfInfo {
    int pages = 0;
    std::vector<std::pair<double, double>> pageSizes;  // width, height
};
std::optional<PdfInfo> ReadPdfInfo(const std::filesystem::path& pdf);

// The text of one page (from 1), laid out as on the page.
std::string PdfPageText(const std::filesystem::path& pdf, int page);

// One page drawn at `dpi` dots per inch.
QImage PdfPageImage(const std::filesystem::path& pdf, int page, int dpi);

} // namespace zeltest

#define ZEL_REQUIRE_PDF_TOOLS()                                                                            \
    do {                                                                                                   \
        if (!::zeltest::PdfToolsInstalled())                                                               \
            GTEST_SKIP() << "pdfinfo, pdftotext and pdftoppm (Debian package poppler-utils) are not installed"; \
    } while (0)
