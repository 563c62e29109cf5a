// Drawing a slide of 50 icons with 4 values each over the example's bitmap,
// on the offscreen platform: a full frame (host, picture, leaders and every
// icon window), a report that changes one icon followed by TestRepaint,
// which must repaint that icon window alone, and a resize with the icons
// drawn as stored or grown with the slide (IconScale).
#include "document/Slide.h"
#include "graphics/GraphicsComponents.h"
#include "view/SlideArea.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kIcons = 50;
constexpr int kValues = 4;

void FillSlide(zel::Slide& slide)
{
    slide.SetName("Benchmark slide");
    slide.SetPictureFile(ZEL_SOURCE_DIR "/examples/cmm/Programs/FL200/Pictures/FACE.BMP");
    for (int i = 0; i < kIcons; ++i) {
        zel::Icon& icon = slide.Icons().Add();
        icon.SetFeatureName("FEATURE" + std::to_string(i));
        icon.SetLeft(20 + (i % 10) * 95);
        icon.SetTop(60 + (i / 10) * 185);
        icon.SetLeaderX((i * 37) % 1000);
        icon.SetLeaderY((i * 53) % 1000);
        for (int v = 0; v < kValues; ++v) {
            zel::Value& value = icon.Values().Add();
            value.SetGeometricSymbol(static_cast<int16_t>(1 + (i + v) % 25));
            value.SetColumn(static_cast<int16_t>(v == 0 ? 4 : v));
            value.SetTolerance(static_cast<int16_t>((i + v) % 4));
            value.SetCurrentValue(zel::Variant(0.001 * (i * kValues + v)));
        }
    }
}

// The slide shown on a 1024 x 600 host, every pending paint done.
struct ShownSlide {
    explicit ShownSlide(const zel::IconScale& scale = {})
    {
        FillSlide(slide);
        area.Host().resize(1024, 600);
        area.Host().show();
        area.View().SetIconScale(scale);
        area.View().SetSlide(&slide);
        QCoreApplication::processEvents();
    }
    zel::Slide slide;
    zel::SlideArea area;
};

// ForceRepaint, as after a colour change: the host, then every icon window.
void BM_PaintFrame(benchmark::State& state)
{
    ShownSlide shown;
    const int64_t iconPaints = shown.area.IconPaintCount();
    for (auto _ : state)
        shown.area.View().ForceRepaint();
    state.counters["icon_paints_per_frame"] =
        static_cast<double>(shown.area.IconPaintCount() - iconPaints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMillisecond);

// The whole slide area drawn into an image, as zelmon show render does.
void BM_RenderToImage(benchmark::State& state)
{
    ShownSlide shown;
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.area.Render());
}
BENCHMARK(BM_RenderToImage)->Unit(benchmark::kMillisecond);

void BM_ReportThenTestRepaint(benchmark::State& state)
{
    ShownSlide shown;
    zel::Icon& icon = shown.slide.Icons().Item(kIcons / 2);
    const int64_t iconPaints = shown.area.IconPaintCount();
    const int64_t hostPaints = shown.area.HostPaintCount();
    int16_t status = 0;
    for (auto _ : state) {
        // What a report does to the icon it matches: new readings, a new status, Version + 1.
        status = static_cast<int16_t>((status + 1) % 4);
        for (zel::Value& value : icon.Values())
            value.SetTolerance(status);
        icon.IncrementVersion();
        shown.area.View().TestRepaint();
    }
    const auto perReport = [&state](int64_t paints) {
        return static_cast<double>(paints) / static_cast<double>(state.iterations());
    };
    state.counters["icon_paints_per_report"] = perReport(shown.area.IconPaintCount() - iconPaints);
    state.counters["host_paints_per_report"] = perReport(shown.area.HostPaintCount() - hostPaints);
}
BENCHMARK(BM_ReportThenTestRepaint)->Unit(benchmark::kMicrosecond);

// TestRepaint when the report matched no icon of the shown slide.
void BM_TestRepaintNothingChanged(benchmark::State& state)
{
    ShownSlide shown;
    for (auto _ : state)
        shown.area.View().TestRepaint();
}
BENCHMARK(BM_TestRepaintNothingChanged)->Unit(benchmark::kMicrosecond);

// The host resized between 1024 x 600 and 1600 x 1000 (picture and icons
// laid out again, nothing painted): argument 0 draws the icons as stored,
// 1 grows them with the slide, which searches the largest factor that keeps
// the 50 icons from overlapping more.
void BM_ResizeLayout(benchmark::State& state)
{
    ShownSlide shown(state.range(0) == 0 ? zel::IconScale{} : zel::IconScale::Parse("auto"));
    bool large = false;
    for (auto _ : state) {
        large = !large;
        shown.area.Host().resize(large ? 1600 : 1024, large ? 1000 : 600);
    }
    state.counters["icon_factor"] = shown.area.View().IconFactor();
}
BENCHMARK(BM_ResizeLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    zel::RegisterGraphicsComponents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
