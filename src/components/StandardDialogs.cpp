/*
 * Implements Qt-backed colour and open-file dialogs and the two conversions OpenFile needs. The
 * host's pipe-separated filter text is turned into Qt name filters, and host paths become native
 * ones before the dialog opens. The chosen native path is mapped back to a drive path using the
 * drive roots stored under Platform\Drives.
 */
#include "components/StandardDialogs.h"

#include "controls/OleColor.h"
#include "platform/FileSystem.h"
#include "platform/RegEntry.h"
#include "platform/TextUtil.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

#include <algorithm>

namespace zel {

namespace {

constexpr const char* kDrivesKey = "Platform\\Drives";

// Packs red into the low byte, green into the next and blue into the third, e.g. 255, 128, 0 gives
// 0x0080FF.
int32_t ToStoredColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Splits on every separator and keeps empty parts, e.g. "a||b" gives a, empty, b; an empty text
// gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Trimmed(const std::string& text)
{
    return std::string(TrimSpaces(text));
}

} // namespace

namespace detail {

std::vector<std::string> QtNameFilters(const std::string& filter)
{
    std::vector<std::string> filters;
    const std::vector<std::string> parts = SplitAt(filter, '|');
    // Walks description/pattern pairs; a trailing description without patterns is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = Trimmed(parts[i]);
        std::string patterns;
        for (const std::string& pattern : SplitAt(parts[i + 1], ';')) {
            const std::string trimmed = Trimmed(pattern);
            if (trimmed.empty())
                continue;
            // Blank patterns are skipped and *.* becomes *, e.g. "*.sld; *.*" gives "*.sld *".
            patterns += (patterns.empty() ? "" : " ") + (trimmed == "*.*" ? std::string("*") : trimmed);
        }
        // Qt reads the patterns from the parentheses at the end, so a
        // description that shows the host's own patterns loses them there.
        const std::string shown = " (" + parts[i + 1] + ")";
        // E.g. "Slide shows (*.sld)" with patterns "*.sld" is cut to "Slide shows" before
        // "(*.sld)" is added back; the strict size check keeps a description that is only the
        // suffix.
        if (description.size() > shown.size() && description.ends_with(shown))
            description.resize(description.size() - shown.size());
        filters.push_back(description + " (" + patterns + ")");
    }
    return filters;
}

std::string HostPathOf(const std::string& nativePath)
{
    RegEntry drives;
    // Without the drives key every path is returned unchanged.
    if (!drives.TestKey(kDrivesKey))
        return nativePath;
    drives.OpenKey(kDrivesKey);
    std::string bestDrive;
    std::string bestRoot;
    for (const std::string& drive : drives.ValueNames()) {
        std::string root = drives.GetString(drive);
        // Trailing slashes are stripped from a root, except from a lone "/".
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        // Only single-letter value names count as drives, and the path must lie strictly below the
        // root at a slash, so /database does not match root /data.
        const bool below = drive.size() == 1 && !root.empty() && nativePath.size() > root.size() &&
                           nativePath.starts_with(root) && nativePath[root.size()] == '/';
        // The longest matching root wins, so nested mounts map to the innermost drive; on equal
        // length the first one found is kept.
        if (below && root.size() > bestRoot.size()) {
            bestDrive = drive;
            bestRoot = root;
        }
    }
    if (bestDrive.empty())
        return nativePath;
    std::string rest = nativePath.substr(bestRoot.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    // E.g. drive D with root /mnt/d maps /mnt/d/parts/a.pif to D:\parts\a.pif.
    return bestDrive + ":" + rest;
}

} // namespace detail

std::optional<int32_t> QtStandardDialogs::ChooseColor(int32_t initial)
{
    const QColor chosen =
        QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow(), QString(),
                               QColorDialog::DontUseNativeDialog);
    // Qt returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return ToStoredColor(chosen);
}

std::optional<std::string> QtStandardDialogs::OpenFile(const OpenFileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& filter : detail::QtNameFilters(request.filter))
        filters << QString::fromStdString(filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; an index outside the list keeps Qt's default selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialDirectory.empty())
        dialog.setDirectory(QString::fromStdString(fs::NativePath(request.initialDirectory).string()));
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(fs::NativePath(request.fileName).string()));
    // Cancel or an empty selection gives nullopt; otherwise only the first selected file is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return detail::HostPathOf(dialog.selectedFiles().front().toStdString());
}

} // namespace zel
