// zelmon show render: draws slides of a show into PNG files as the monitor's
// slide area shows them (host, icon windows, leaders, picture, slide name),
// on Qt's offscreen platform, so that no display is needed.
#include "Command.h"
#include "CommandSupport.h"

#include "document/SlideShow.h"
#include "graphics/GraphicsComponents.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/TextUtil.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"
#include "view/SlideArea.h"

#include <QApplication>

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace zelmon {
namespace {

struct RenderOptions {
    std::string show;
    std::string output;
    std::optional<int> slide;  // none with --all
    bool all = false;
    int width = 1024;
    int height = 600;
    int dpi = 96;
    std::string reports;
    std::optional<std::array<int32_t, 4>> colors;  // OK, empty, warning, error
};

[[noreturn]] void BadArgument(const std::string& text)
{
    throw zel::Error(zel::err::kInvalidProcedureCall, "show render", text);
}

int ParseInt(const std::string& text, const char* what)
{
    const auto value = ParseWholeNumber<int>(text);
    if (!value)
        BadArgument(std::string(what) + " must be a whole number, not '" + text + "'");
    return *value;
}

// A stored colour value (65280 is green) or #RRGGBB.
int32_t ParseColor(const std::string& text)
{
    if (text.size() == 7 && text[0] == '#') {
        uint32_t rgb = 0;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
        if (error == std::errc() && end == text.data() + 7)
            return static_cast<int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    return ParseInt(text, "a colour");
}

std::array<int32_t, 4> ParseColors(const std::string& text)
{
    std::array<int32_t, 4> colors{};
    size_t start = 0;
    for (size_t i = 0; i < colors.size(); ++i) {
        const size_t comma = text.find(',', start);
        if ((comma == std::string::npos) != (i == colors.size() - 1))
            BadArgument("--colors takes four colours: OK,EMPTY,WARNING,ERROR");
        colors[i] = ParseColor(text.substr(start, comma - start));
        start = comma + 1;
    }
    return colors;
}

RenderOptions ParseOptions(const Args& args)
{
    RenderOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                BadArgument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "-o")
            options.output = value();
        else if (arg == "--slide")
            options.slide = ParseInt(value(), "--slide");
        else if (arg == "--all")
            options.all = true;
        else if (arg == "--size") {
            const auto size = ParsePixelSize(value());
            if (!size)
                BadArgument("--size is WIDTHxHEIGHT, e.g. 1024x600");
            options.width = size->width;
            options.height = size->height;
        } else if (arg == "--dpi")
            options.dpi = ParseInt(value(), "--dpi");
        else if (arg == "--reports")
            options.reports = value();
        else if (arg == "--colors")
            options.colors = ParseColors(value());
        else if (!arg.empty() && arg[0] == '-')
            BadArgument("unknown option " + arg);
        else if (options.show.empty())
            options.show = arg;
        else
            BadArgument("one show at a time, not also '" + arg + "'");
    }
    if (options.show.empty() || options.output.empty())
        BadArgument("a show and -o OUT are needed");
    if (options.all && options.slide)
        BadArgument("--slide and --all exclude each other");
    if (options.width < 16 || options.height < 16 || options.width > 16384 || options.height > 16384)
        BadArgument("--size must lie between 16x16 and 16384x16384");
    if (options.dpi < 24 || options.dpi > 1440)
        BadArgument("--dpi must lie between 24 and 1440");
    return options;
}

// The offscreen platform with one screen of the asked DPI and no scaling,
// so that a pixel of the image is a pixel of the layout.
class OffscreenPlatform {
public:
    OffscreenPlatform(int dpi, int width, int height)
    {
        // A name of our own, created exclusively: the temporary folder is shared.
        std::string name = (std::filesystem::temp_directory_path() / "zelmon-render-XXXXXX.json").string();
        const int fd = ::mkstemps(name.data(), 5);
        if (fd < 0)
            throw zel::Error(zel::err::kPathNotFound, "show render", "Cannot create a temporary file in " +
                                                                        std::filesystem::temp_directory_path().string());
        m_config = name;
        const std::string config = R"({"screens":[{"name":"render","x":0,"y":0,"width":)" +
                                   std::to_string(std::max(width, 1920)) + R"(,"height":)" +
                                   std::to_string(std::max(height, 1080)) + R"(,"logicalDpi":)" +
                                   std::to_string(dpi) + R"(,"logicalBaseDpi":)" + std::to_string(dpi) +
                                   R"(,"dpr":1}]})";
        const bool written = ::write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
        ::close(fd);
        if (!written) {
            ::unlink(name.c_str());
            throw zel::Error(zel::err::kPathNotFound, "show render", "Cannot write " + name);
        }
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + m_config.c_str());
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
    }
    ~OffscreenPlatform()
    {
        std::error_code ignored;
        std::filesystem::remove(m_config, ignored);
    }

private:
    std::filesystem::path m_config;
};

// Evaluates the show with every report of a scenario, as a run would.
void ApplyReports(zel::SlideShow& show, const std::string& scenarioFile)
{
    zel::scenario::ScenarioInspectionData data;
    for (const auto& line : zel::scenario::ReadScenarioFile(scenarioFile)) {
        if (const auto* event = std::get_if<zel::scenario::ReportEvent>(&line.event))
            zel::scenario::ApplyReport(show, data, event->report);
    }
}

void ApplyColors(zel::SlideView& view, const std::array<int32_t, 4>& colors)
{
    view.SetColorOK(colors[0]);
    view.SetColorEmpty(colors[1]);
    view.SetColorWarning(colors[2]);
    view.SetColorError(colors[3]);
}

// Renders the slide into the file; warns when its picture could not be read.
void RenderSlide(zel::SlideArea& area, const zel::Slide& slide, const std::filesystem::path& file)
{
    area.View().SetSlide(&slide);
    const QImage image = area.Render();
    if (!image.save(QString::fromStdString(file.string()), "PNG"))
        throw zel::Error(zel::err::kPathNotFound, "show render", "Cannot write " + file.string());
    if (zel::PictureKindOf(slide.PictureFile()) != zel::PictureKind::None && !area.View().HasMetafile() &&
        !area.View().HasBitmap())
        std::cerr << "zelmon: the picture " << slide.PictureFile() << " of slide '" << slide.Name()
                  << "' could not be read; drawn without it\n";
    std::cout << file.string() << "\n";
}

int Render(const Args& args)
{
    const RenderOptions options = ParseOptions(args);

    zel::SlideShow show;
    show.Initialize();
    show.LoadFromFile(options.show);
    show.MoveNext();
    if (!options.reports.empty())
        ApplyReports(show, options.reports);
    const int32_t count = show.Slides().Count();
    const int first = options.all ? 1 : options.slide.value_or(1);
    const int last = options.all ? count : first;
    if (first < 1 || first > count)
        BadArgument("the show has " + std::to_string(count) + " slides; there is no slide " + std::to_string(first));

    OffscreenPlatform platform(options.dpi, options.width, options.height);
    int argc = 1;
    char name[] = "zelmon";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    zel::RegisterGraphicsComponents();

    zel::SlideArea area;
    // The monitor's slide area: Arial bold italic, 24 points on every screen but 640 pixels wide.
    area.Host().SetFontName("Arial");
    area.Host().SetFontSize(24);
    area.Host().SetFontBold(true);
    area.Host().SetFontItalic(true);
    area.Host().resize(options.width, options.height);
    if (options.colors)
        ApplyColors(area.View(), *options.colors);

    const std::filesystem::path output(options.output);
    if (options.all)
        std::filesystem::create_directories(output);
    const size_t digits = std::max<size_t>(2, std::to_string(count).size());
    for (int position = first; position <= last; ++position) {
        RenderSlide(area, show.Slides().Item(position),
                    options.all ? output / ("slide-" + zel::ZeroPadded(position, digits) + ".png") : output);
    }
    area.View().SetSlide(nullptr);
    return 0;
}

const Registration kRender({
    "show render",
    "SHOW -o OUT [--slide N | --all] [--size WxH] [--dpi D] [--reports R.jsonl] [--colors OK,EMPTY,WARNING,ERROR]",
    "draw slides as the monitor shows them into PNG files (OUT is a folder with --all)",
    Render,
});

} // namespace
} // namespace zelmon
