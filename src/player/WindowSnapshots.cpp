/*
 * Saves a PNG of each visible window after a scenario line into a folder, which is created when
 * the object is made.
 */
#include "player/WindowSnapshots.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <system_error>

namespace zel::player {

WindowSnapshots::WindowSnapshots(std::string folder) : m_folder(std::move(folder))
{
    std::error_code error;
    // create_directories also succeeds when the folder already exists; only a real failure throws.
    std::filesystem::create_directories(fs::NativePath(m_folder), error);
    if (error)
        throw Error(err::kPathNotFound, "Snapshots",
                    "Cannot create the snapshot folder " + m_folder + ": " + error.message());
}

void WindowSnapshots::Take(int line, const std::vector<QWidget*>& windows) const
{
    for (QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded in memory first, so the file is written in a single atomic call.
        window->grab().toImage().save(&buffer, "PNG");
        const QString name = QStringLiteral("%1-%2.png").arg(line, 4, 10, QLatin1Char('0')).arg(window->objectName());
        fs::WriteFileAtomically((std::filesystem::path(fs::NativePath(m_folder)) / name.toStdString()).string(),
                                std::string_view(png.constData(), static_cast<size_t>(png.size())));
    }
}

} // namespace zel::player
