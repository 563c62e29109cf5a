// "zelmon picture render": draws a metafile or a bitmap into a PNG file, the
// way a slide shows it, so that pictures can be checked without a monitor.
#include "Command.h"
#include "CommandSupport.h"

#include "graphics/Bitmap.h"
#include "graphics/Metafile.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <iostream>
#include <optional>

namespace zelmon {

namespace {

struct RenderArguments {
    std::string input;
    std::string output;
    std::optional<PixelSize> size;
};

// Text drawing needs a GUI application; without a display the offscreen
// platform serves.
std::unique_ptr<QGuiApplication> makeApplication()
{
    if (QGuiApplication::instance())
        return nullptr;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "zelmon";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// A picture's own frame may claim any size; the default canvas stays
// within what fits in memory, keeping the proportions.
QSize defaultSize(QSize natural)
{
    constexpr int kLargestSide = 8192;
    if (natural.width() <= kLargestSide && natural.height() <= kLargestSide)
        return natural.expandedTo(QSize(1, 1));
    return natural.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize canvasSize(const RenderArguments& arguments, QSize natural)
{
    return arguments.size ? QSize(arguments.size->width, arguments.size->height) : defaultSize(natural);
}

QImage whiteCanvas(QSize size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

// Metafile first; a file that is no metafile gets its chance as a bitmap.
QImage render(const RenderArguments& arguments)
{
    zel::Metafile metafile;
    try {
        metafile.LoadFile(arguments.input);
        const QSize size = canvasSize(arguments, QSize(metafile.Width(), metafile.Height()));
        QImage canvas = whiteCanvas(size);
        QPainter painter(&canvas);
        metafile.Draw(painter, 0, 0, size.width(), size.height());
        return canvas;
    } catch (const zel::Error& error) {
        if (error.Number() != zel::err::kInvalidPicture)
            throw;
    }
    zel::Bitmap bitmap;
    bitmap.LoadFile(arguments.input);
    QImage canvas = whiteCanvas(canvasSize(arguments, QSize(bitmap.Width(), bitmap.Height())));
    QPainter painter(&canvas);
    bitmap.Draw(painter, 0, 0);
    return canvas;
}

int runRender(const RenderArguments& arguments)
{
    const auto application = makeApplication();
    try {
        const QImage image = render(arguments);
        if (!image.save(QString::fromStdString(arguments.output), "PNG")) {
            std::cerr << "zelmon: cannot write " << arguments.output << "\n";
            return 1;
        }
    } catch (const zel::Error& error) {
        std::cerr << "zelmon: cannot read " << arguments.input << ": " << error.Description() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

void AddPictureCommands(CLI::App& picture)
{
    // Beyond this the image alone would take gigabytes.
    constexpr int kLargest = 16384;
    const auto [render, arguments] = AddCommand(picture, "render",
                                                "draw a metafile (.wmf, .emf) scaled to the size (default: its own "
                                                "frame at 96 dpi) or a bitmap at its size into a PNG file",
                                                runRender);
    render.add_option("FILE", arguments.input, "the picture: .wmf, .emf or .bmp")->required();
    AddOutputOption(render, arguments.output, "the PNG file to write")->required()->type_name("OUT.png");
    AddParsedOption(render, "--size", arguments.size, PixelSizeWithin(1, kLargest), "the canvas in pixels")
        ->type_name("WxH");
}

} // namespace zelmon
