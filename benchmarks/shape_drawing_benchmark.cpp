// How much shapes cost beside the plainest fill of the same area.
#include <memory>
#include <vector>

#include "platform/gfx/device_context.h"
#include "ratios.h"

namespace {

using namespace qs;
using namespace qs::gfx;

// 400 x 300 pixels, well inside the 640 x 480 bitmap, so wide outlines are not cut off at its
// edges.
constexpr Rect box{100, 80, 500, 380};

// The brush selected here fills every shape below except the plain rectangle, which is handed its
// own. Benchmarks that need a certain pen select it before their loop.
struct Stage {
    Stage() : bitmap(std::make_shared<Bitmap>(PixelFormat::rgb32, Size{640, 480})) {
        (void)dc.select_bitmap(bitmap);
        (void)dc.select_brush(Brush::solid(rgb(10, 200, 30)));
    }
    DeviceContext dc;
    std::shared_ptr<Bitmap> bitmap;
};

void fill_rect(benchmark::State& state) {
    Stage stage;
    // The same colour as the Stage's brush, so the baseline and the shapes fill alike.
    const Brush brush = Brush::solid(rgb(10, 200, 30));
    for (auto _ : state) benchmark::DoNotOptimize(stage.dc.fill_rect(box, brush));
}
BENCHMARK(fill_rect);

void filled_ellipse(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) benchmark::DoNotOptimize(stage.dc.ellipse(box));
}
BENCHMARK(filled_ellipse);

void wide_pen_round_rect(benchmark::State& state) {
    Stage stage;
    (void)stage.dc.select_pen(Pen::solid(colors::black, 6));
    for (auto _ : state) benchmark::DoNotOptimize(stage.dc.round_rect(box, {60, 40}));
}
BENCHMARK(wide_pen_round_rect);

void filled_star(benchmark::State& state) {
    Stage stage;
    // The points go to every second tip, so the edges cross and the middle is enclosed twice.
    // Their extent is 100 to 500 by 80 to 380, exactly that of box.
    const std::vector<Point> star{{300, 80}, {420, 380}, {100, 190}, {500, 190}, {180, 380}};
    for (auto _ : state) benchmark::DoNotOptimize(stage.dc.polygon(star));
}
BENCHMARK(filled_star);

void dotted_pie(benchmark::State& state) {
    Stage stage;
    (void)stage.dc.select_pen(Pen{PenStyle::dot, 1, colors::white});
    // The box's centre is (300, 230), and the two points that bound the pie are its right-hand
    // corners, so both straight edges run diagonally.
    for (auto _ : state) benchmark::DoNotOptimize(stage.dc.pie(box, {500, 380}, {500, 80}));
}
BENCHMARK(dotted_pie);

}  // namespace

int main(int argc, char** argv) {
    // Every shape is divided by the same fill_rect time, so a change in the speed of fill_rect
    // moves all four ratios.
    return qs::bench::run_with_ratios(
        argc, argv,
        {
            {"filled ellipse beside filling its box", "filled_ellipse", "fill_rect", 3},
            {"round rectangle with a wide pen beside filling its box", "wide_pen_round_rect", "fill_rect", 4},
            {"filled star beside filling its box", "filled_star", "fill_rect", 2},
            {"dotted pie of three quarters beside filling its box", "dotted_pie", "fill_rect", 8},
        });
}
