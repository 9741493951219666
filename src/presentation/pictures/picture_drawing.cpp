// pictures/picture_drawing.cpp: the drawing table and drawing a picture with it.
#include "presentation/pictures/picture_drawing.h"

#include "presentation/pictures/picture_bitmaps.h"
#include "presentation/stage/colors.h"

namespace qs {
namespace {

PigResult on_mode(PigStream& stream, PigDrawRun& run) {
    run.style.mode = stream.record()[2];
    return PigResult::done;
}

PigResult on_fill_color(PigStream& stream, PigDrawRun& run) {
    ByteReader in(stream.record(), 2);
    run.style.fill_color = pig_read_color(in);
    return PigResult::done;
}

PigResult on_fill_background(PigStream& stream, PigDrawRun& run) {
    ByteReader in(stream.record(), 2);
    run.style.fill_background = pig_read_color(in);
    return PigResult::done;
}

PigResult on_color_table(PigStream& stream, PigDrawRun&) { return pig_apply_color_table(stream); }

PigResult on_palette_map(PigStream& stream, PigDrawRun&) {
    return pig_apply_palette_map(stream, clr_color_depth(), clr_get_palette_hash());
}

PigResult on_caller_record(PigStream& stream, PigDrawRun& run) {
    if (!run.request.caller_record) return PigResult::done;
    const std::optional<PigCallerRecord> record = PigCallerRecord::decode(stream.record());
    if (!record) return PigResult::damaged;
    run.request.caller_record(stream.record(), record->tag, run.clip);
    return PigResult::done;
}

PigResult on_bitmap(PigStream& stream, PigDrawRun& run) {
    PigBitmap bitmap;
    if (const PigResult read = pig_read_bitmap(stream, bitmap); read != PigResult::done) return read;
    return pig_draw_dib(run.dc, stream, run.style, run.clip, bitmap.image, bitmap.mask ? &*bitmap.mask : nullptr,
                        bitmap.source, bitmap.mask_source, bitmap.destination);
}

PigResult on_embedded(PigStream& stream, PigDrawRun& run) {
    const PigEmbeddedHandler& handler =
        stream.opcode() == pig_op::text_object ? run.request.text_object : run.request.ole_object;
    if (!handler) return PigResult::done;
    const std::optional<PigEmbeddedObject> object = PigEmbeddedObject::decode(stream.record());
    if (!object) return PigResult::damaged;
    return handler(run.dc, *object, run.clip);
}

}  // namespace

const PigTable<PigDrawRun>& pig_draw_table() {
    static const PigTable<PigDrawRun> table = [] {
        PigTable<PigDrawRun> slots{};
        slots[pig_op::draw_mode] = on_mode;
        slots[pig_op::fill_color] = on_fill_color;
        slots[pig_op::fill_background] = on_fill_background;
        slots[pig_op::color_table] = on_color_table;
        slots[pig_op::palette_map] = on_palette_map;
        slots[pig_op::caller_record] = on_caller_record;
        slots[pig_op::bitmap_reference] = on_bitmap;
        slots[pig_op::bitmap] = on_bitmap;
        slots[pig_op::text_object] = on_embedded;
        slots[pig_op::ole_object] = on_embedded;
        return slots;
    }();
    return table;
}

PigResult pig_draw_stream(PigStream& stream, const PigDrawRequest& request) {
    gfx::DeviceContext& dc = *request.dc;
    const Point saved_origin = dc.window_origin();
    const PigHeader& header = stream.header();
    const Point corner = request.origin.value_or(header.bounds.top_left());
    (void)dc.set_window_origin(header.placed_bounds.top_left() - corner);
    PigDrawRun run{dc, request, request.clip ? request.clip : PigClip{pig_clip_copy}, {}};
    const PigResult result = pig_run(stream, pig_draw_table(), run);
    (void)dc.set_window_origin(saved_origin);
    return result;
}

PigResult pig_draw(const PigDrawRequest& request) {
    std::optional<PigStream> stream;
    if (pig_open_stream(request.picture, request.file_slot, stream) != PigResult::done) return PigResult::damaged;
    return pig_draw_stream(*stream, request);
}

}  // namespace qs
