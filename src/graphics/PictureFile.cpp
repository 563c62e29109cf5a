/*
 * Turns a picture path into an existing file by trying it as written, then matching each missing
 * part case-insensitively. It then reads the whole file and rethrows any read error under the
 * caller's source.
 */
#include "graphics/PictureFile.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QString>


namespace zel::detail {

namespace fs = std::filesystem;

namespace {

// The entry of `folder` whose name equals `name` ignoring case, or empty.
std::string findIgnoringCase(const fs::path& folder, const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    // An empty folder means the current directory, as happens for the first part of a relative
    // path.
    const QDir dir(QString::fromStdString(folder.empty() ? std::string(".") : folder.string()));
    // Hidden and system entries are listed too, so they can match. The . and .. entries are left
    // out.
    const auto entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.toStdString();
    }
    return {};
}

} // namespace

fs::path ResolvePictureFile(std::string_view path)
{
    if (path.empty())
        return {};
    const fs::path written = zel::fs::NativePath(path);
    std::error_code ec;
    if (fs::exists(written, ec))
        return written;
    // The walk starts at the root. A relative path has an empty root, so it starts from the
    // current directory.
    fs::path resolved = written.root_path();
    for (const auto& part : written.relative_path()) {
        const fs::path exact = resolved / part;
        if (fs::exists(exact, ec)) {
            resolved = exact;
            continue;
        }
        // Example: for "pics/LOGO.WMF" where the disk has "Pics/logo.wmf", "pics" matches "Pics",
        // then "LOGO.WMF" matches "logo.wmf".
        const std::string match = findIgnoringCase(resolved, part.string());
        // When no part matches, the unresolved path is returned, and ReadPictureFile then reports
        // it as not found.
        if (match.empty())
            return written;
        resolved /= match;
    }
    return resolved;
}

std::string ReadPictureFile(std::string_view path, const std::string& source)
{
    const fs::path file = ResolvePictureFile(path);
    std::error_code ec;
    // An empty path is checked here as well, because resolving it gives an empty path.
    if (path.empty() || !fs::is_regular_file(file, ec))
        throw Error(err::kFileNotFound, source, "File not found: " + std::string(path));
    try {
        return zel::fs::ReadNativeFile(file, zel::fs::kLargestPicture, path);
    } catch (const Error& error) {
        throw Error(error.Number(), source, error.Description());
    }
}

} // namespace zel::detail
