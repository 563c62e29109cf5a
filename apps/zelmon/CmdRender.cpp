// zelmon show render: draws slides of a show into PNG files as the monitor's
// slide area shows them (host, icon windows, leaders, picture, slide name),
// on Qt's offscreen platform, so that no display is needed.
#include "Command.h"
#include "CommandSupport.h"
#include "WindowSystem.h"

#include "document/SlideShow.h"
#include "graphics/GraphicsComponents.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/TextUtil.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"
#include "publish/SlideRenderer.h"
#include "view/IconScale.h"

#include <QApplication>

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

namespace zelmon {
namespace {

// Holds what the command line of show render asks for; each field is filled by an option
// registered in AddShowRenderCommand, and the defaults stand when that option is absent.
struct RenderOptions {
    std::string show;
    std::string output;
    std::optional<int> slide;  // none with --all
    bool all = false;
    // The default matches the help text of --size, 1024x600.
    PixelSize size{1024, 600};
    int dpi = 96;
    std::string reports;
    std::optional<std::array<int32_t, 4>> colors;  // OK, empty, warning, error
    std::optional<zel::IconScale> iconScale;       // none: the station's setting
};

// As the setting reads, but a text the setting would quietly take for 0 is refused.
std::optional<zel::IconScale> ParseIconScale(std::string_view text)
{
    // IconScale::Parse yields Off both for "0" and for a text the setting would quietly take for
    // 0.
    const zel::IconScale scale = zel::IconScale::Parse(text);
    // Only the literal "0" may mean Off, so any other text that parses to Off is refused.
    if (scale.mode == zel::IconScale::Mode::Off && text != "0")
        return std::nullopt;
    return scale;
}

// A stored colour value (65280 is green) or #RRGGBB.
std::optional<int32_t> ParseColor(std::string_view text)
{
    // Only exactly "#" plus six characters is taken as #RRGGBB; anything else is read as a stored
    // decimal value.
    if (text.size() == 7 && text[0] == '#') {
        uint32_t rgb = 0;
        // All six hex digits must be consumed, so "#12G456" stops early at G and is refused.
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
        if (error == std::errc() && end == text.data() + 7)
            return static_cast<int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        return std::nullopt;
    }
    return ParseWholeNumber<int32_t>(text);
}

// OK,EMPTY,WARNING,ERROR: four colours.
std::optional<std::array<int32_t, 4>> ParseStatusColors(std::string_view text)
{
    std::array<int32_t, 4> colors{};
    size_t start = 0;
    // The loop takes exactly four pieces, in the order OK, EMPTY, WARNING, ERROR.
    for (size_t i = 0; i < colors.size(); ++i) {
        const size_t comma = text.find(',', start);
        // Each of the first three pieces must end at a comma and the last must not: "1,2,3" fails
        // at the third piece, and "1,2,3,4,5" fails at the fourth.
        if ((comma == std::string_view::npos) != (i == colors.size() - 1))
            return std::nullopt;
        // For the last piece comma is npos, and substr clamps the length to the rest of the text.
        const auto color = ParseColor(text.substr(start, comma - start));
        if (!color)
            return std::nullopt;
        colors[i] = *color;
        // After the last piece start wraps to 0, which is harmless because the loop ends there.
        start = comma + 1;
    }
    return colors;
}

// The offscreen platform with one screen of the asked DPI and no scaling,
// so that a pixel of the image is a pixel of the layout.
class OffscreenPlatform {
public:
    // Must run before the QApplication is created, because Qt reads QT_QPA_PLATFORM and its config
    // file at start-up.
    OffscreenPlatform(int dpi, int width, int height)
    {
        // A name of our own, created exclusively: the temporary folder is shared.
        std::string name = (std::filesystem::temp_directory_path() / "zelmon-render-XXXXXX.json").string();
        // The suffix length 5 keeps ".json" at the end while mkstemps replaces XXXXXX.
        const int fd = ::mkstemps(name.data(), 5);
        if (fd < 0)
            throw zel::Error(zel::err::kPathNotFound, "show render", "Cannot create a temporary file in " +
                                                                        std::filesystem::temp_directory_path().string());
        m_config = name;
        // The screen is at least 1920x1080 and grows with a larger slide area: --size 4000x600
        // gives a 4000x1080 screen.
        const std::string config = R"({"screens":[{"name":"render","x":0,"y":0,"width":)" +
                                   std::to_string(std::max(width, 1920)) + R"(,"height":)" +
                                   std::to_string(std::max(height, 1080)) + R"(,"logicalDpi":)" +
                                   std::to_string(dpi) + R"(,"logicalBaseDpi":)" + std::to_string(dpi) +
                                   R"(,"dpr":1}]})";
        // A short write counts as a failure just like an error.
        const bool written = ::write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
        ::close(fd);
        // The file is removed here because a constructor that throws leaves no object whose
        // destructor could remove it.
        if (!written) {
            ::unlink(name.c_str());
            throw zel::Error(zel::err::kPathNotFound, "show render", "Cannot write " + name);
        }
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + m_config.c_str());
        // Scale factors from the environment are cleared so that they cannot override the dpr of
        // 1.
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
    }
    // Removal errors are ignored so that the destructor never throws.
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
    // One inspection data object is shared by all reports, so they are applied in file order onto
    // the same state.
    zel::scenario::ScenarioInspectionData data;
    for (const auto& line : zel::scenario::ReadScenarioFile(scenarioFile)) {
        // Lines that are not report events are skipped.
        if (const auto* event = std::get_if<zel::scenario::ReportEvent>(&line.event))
            zel::scenario::ApplyReport(show, data, event->report);
    }
}

// The array order is the order of --colors: OK, EMPTY, WARNING, ERROR.
void ApplyColors(zel::SlideView& view, const std::array<int32_t, 4>& colors)
{
    view.SetColorOK(colors[0]);
    view.SetColorEmpty(colors[1]);
    view.SetColorWarning(colors[2]);
    view.SetColorError(colors[3]);
}

// Renders the slide into the file; warns when its picture could not be read.
void RenderSlide(zel::SlideRenderer& renderer, const zel::Slide& slide, const std::filesystem::path& file)
{
    // A failed save throws, whereas an unreadable picture only warns, after the file has been
    // written.
    const QImage image = renderer.Render(slide);
    if (!image.save(QString::fromStdString(file.string()), "PNG"))
        throw zel::Error(zel::err::kPathNotFound, "show render", "Cannot write " + file.string());
    if (renderer.PictureUnreadable())
        std::cerr << "zelmon: the picture " << slide.PictureFile() << " of slide '" << slide.Name()
                  << "' could not be read; drawn without it\n";
    // Each written file is named on standard output, one per line.
    std::cout << file.string() << "\n";
}

int Render(const RenderOptions& options)
{
    zel::SlideShow show;
    show.Initialize();
    PrintedDiagnostics diagnostics(std::cerr);
    show.LoadFromFile(options.show, diagnostics);
    show.MoveNext();
    // Reports are applied only after the show is loaded and moved to its start.
    if (!options.reports.empty())
        ApplyReports(show, options.reports);
    const int32_t count = show.Slides().Count();
    // Slide positions start at 1; without --slide and --all, slide 1 is drawn.
    const int first = options.all ? 1 : options.slide.value_or(1);
    const int last = options.all ? count : first;
    // This is checked before any Qt setup: a 3-slide show with --slide 5 fails, and so does --all
    // on a show with no slides (first 1 > count 0).
    if (first > count)
        throw zel::Error(zel::err::kInvalidProcedureCall, "show render", "the show has " + std::to_string(count) + " slides; there is no slide " + std::to_string(first));

    // Declared before the application so that it outlives it and its config file is removed only
    // after Qt has shut down.
    OffscreenPlatform platform(options.dpi, options.size.width, options.size.height);
    QApplication application(QtArgc(), QtArgv());
    zel::RegisterGraphicsComponents();

    // The renderer is created only after the application exists and the graphics components are
    // registered.
    zel::SlideRenderer renderer(options.size.width, options.size.height);
    if (options.colors)
        ApplyColors(renderer.View(), *options.colors);
    // Without --icon-scale the station's IconScale setting applies.
    renderer.View().SetIconScale(options.iconScale.value_or(zel::IconScale::FromStation()));
    renderer.View().SetDisplay(zel::StationStatusDisplay());

    const std::filesystem::path output(options.output);
    // Only with --all is OUT a folder; otherwise it is the PNG path itself.
    if (options.all)
        std::filesystem::create_directories(output);
    // Names are padded to at least 2 digits: 7 slides give slide-07.png, and 120 slides give
    // slide-001.png through slide-120.png.
    const size_t digits = std::max<size_t>(2, std::to_string(count).size());
    for (int position = first; position <= last; ++position) {
        RenderSlide(renderer, show.Slides().Item(position),
                    options.all ? output / ("slide-" + zel::ZeroPadded(position, digits) + ".png") : output);
    }
    return 0;
}

} // namespace

void AddShowRenderCommand(CLI::App& show)
{
    const auto [render, options] =
        AddCommand(show, "render", "draw slides as the monitor shows them into PNG files (OUT is a folder with --all)",
                   Render);
    render.add_option("SHOW", options.show, "the slide show (text or binary)")->required();
    AddOutputOption(render, options.output, "the PNG file, or the folder for --all")->required();
    // The slide number must be a whole number of at least 1.
    CLI::Option* slide =
        AddParsedOption(render, "--slide", options.slide, WholeNumber(1, std::numeric_limits<int>::max()),
                        "the slide to draw (default 1)")
            ->type_name("N");
    // --slide and --all cannot be given together, which is why slide stays empty with --all.
    render.add_flag("--all", options.all, "draw every slide into OUT/slide-01.png, slide-02.png ...")
        ->excludes(slide);
    // Each side of WxH must lie between 16 and 16384 pixels.
    AddParsedOption(render, "--size", options.size, PixelSizeWithin(16, 16384),
                    "the slide area in pixels (default 1024x600)")
        ->type_name("WxH");
    AddParsedOption(render, "--dpi", options.dpi, WholeNumber(24, 1440), "the screen's DPI (default 96)")
        ->type_name("D");
    render.add_option("--reports", options.reports, "evaluate the show with a scenario's reports first")
        ->type_name("R.jsonl");
    const ArgumentFormat<std::array<int32_t, 4>> statusColors{
        ParseStatusColors, "four colours OK,EMPTY,WARNING,ERROR, each a stored colour value (65280) or #RRGGBB"};
    AddParsedOption(render, "--colors", options.colors, statusColors,
                    "the status colours instead of the settings' (stored colour values or #RRGGBB)")
        ->type_name("OK,EMPTY,WARNING,ERROR");
    const ArgumentFormat<zel::IconScale> iconScale{
        ParseIconScale, "0, auto, or a factor above 0 up to " + std::to_string(int(zel::IconScale::kLargestFactor)) +
                            " (e.g. 1.5)"};
    AddParsedOption(render, "--icon-scale", options.iconScale, iconScale,
                    "draw the icons as stored (0), grown with the slide (auto) or by a factor, instead of the "
                    "station's IconScale setting")
        ->type_name("0|auto|FACTOR");
}

} // namespace zelmon
