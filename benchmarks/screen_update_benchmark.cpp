// The screen update of a 640 x 480 stage: repainting all of it through the back, middle and front planes against
// copying the stage's bytes once, and moving one 64 x 64 object against that repaint.
#include <cstring>
#include <memory>

#include "platform/ui/window_dc.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"
#include "ratios.h"
#include "support/plain_stage.h"

namespace {

using namespace qs;

constexpr Size stage{640, 480};

// A stage in a window of the scripted host: a back picture, a middle oval that moves, and a framed box in front.
struct Stage : test::PlainStage {
    Stage() : PlainStage(stage) {
        (void)scr_set_buffering(buffering::both_planes);

        DrawAttributes picture;
        picture.fill_color = rgb(20, 90, 160);
        add(gfx_new_rect(picture, {40, 40, 600, 440}, object_flag::back | object_flag::shown));
        DrawAttributes ball;
        ball.fill_color = rgb(220, 60, 40);
        oval = &add(gfx_new_oval(ball, {100, 100, 164, 164}, object_flag::middle | object_flag::shown));
        DrawAttributes frame;
        frame.fill_on = 0;
        add(gfx_new_rect(frame, {560, 430, 624, 462}, object_flag::front | object_flag::shown));
        scr_update();
    }

    DisplayObject* oval = nullptr;
};

void Memcpy(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(stage.width) * stage.height * 4;
    std::unique_ptr<uint8_t[]> from(new uint8_t[bytes]());
    std::unique_ptr<uint8_t[]> to(new uint8_t[bytes]());
    for (auto _ : state) {
        std::memcpy(to.get(), from.get(), bytes);
        benchmark::DoNotOptimize(to.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy);

void RepaintStage(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        scr_invalidate_rect(Rect::at({}, stage), object_flag::back);
        scr_update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RepaintStage);

void MoveObject(benchmark::State& state) {
    Stage s;
    int32_t step = 1;
    for (auto _ : state) {
        DisplayMessage move;
        move.rect = s.oval->bounds.offset({step, 0});
        (void)s.oval->send(OBJ_MOVE, &move);
        scr_update();
        step = -step;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MoveObject);

}  // namespace

int main(int argc, char** argv) {
    return qs::bench::run_with_ratios(
        argc, argv,
        {{"repainting a 640 x 480 stage through three planes, against one memcpy", "RepaintStage", "Memcpy", 8},
         {"moving a 64 x 64 object, against repainting the stage", "MoveObject", "RepaintStage", 0.1}});
}
