// Any bytes as a saved group's member list: whatever is accepted is drawn, hit, moved, resized, saved again and
// read back, and must come back the same.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "presentation/drawing/draw_objects.h"

using namespace qs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    ObjectList members;
    if (!gfx_decode_members({data, length}, members)) return 0;
    dsp_set_stage_rect({0, 0, 64, 48});
    auto target = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{64, 48});
    gfx::DeviceContext dc;
    (void)dc.select_bitmap(target);
    RectList region;
    rl_add_rect(region, {0, 0, 64, 48});
    (void)dsp_draw_objects(members, object_flag::all_planes, region, &dc);
    for (DisplayObject& member : members) {
        DisplayMessage click;
        click.point = {10, 10};
        (void)member.send(OBJ_HIT_TEST, &click);
        (void)member.send(OBJ_ERASE);
        DisplayMessage move;
        move.rect = member.bounds.offset({3, 2});
        (void)member.send(OBJ_MOVE, &move);
    }
    const Bytes saved = gfx_encode_members(members);
    ObjectList again;
    if (!gfx_decode_members(saved, again) || gfx_encode_members(again) != saved) __builtin_trap();
    dsp_reset_stage();
    return 0;
}
