// pictures/picture_silhouettes.cpp: the mask table and drawing silhouettes.
#include "presentation/pictures/picture_silhouettes.h"

#include "presentation/drawing/draw_primitives.h"
#include "presentation/pictures/picture_bitmaps.h"
#include "presentation/pictures/picture_drawing.h"

namespace qs {
namespace {

// Draws a picture as a black exclusive-or silhouette by walking its records with a changed copy of
// the ordinary drawing table. pig_draw_mask opens the stream, shifts the window origin and runs
// the records through mask_table. Shapes go to on_shape, which forces the silhouette attributes
// into the shared run and then calls the ordinary handler; embedded objects become filled
// rectangles, and bitmaps are drawn from their image and mask.
constexpr uint16_t shape_opcodes[] = {pig_op::rectangle, pig_op::line, pig_op::oval,   pig_op::round_rect,
                                      pig_op::pie,       pig_op::arc,  pig_op::polygon};

// Solid black on white, filled, in exclusive-or: what every shape of a silhouette is drawn with.
DrawAttributes silhouette_of(DrawAttributes attributes) {
    attributes.mode = static_cast<uint8_t>(DrawMode::exclusive_or);
    attributes.fill_on = 1;
    attributes.fill_color = colors::black;
    attributes.fill_background = colors::white;
    attributes.pen_color = colors::black;
    attributes.pen_background = colors::white;
    attributes.fill_pattern = solid_pattern;
    attributes.pen_pattern = solid_pattern;
    return attributes;
}

PigResult on_shape(PigStream& stream, PigDrawRun& run) {
    // The forced attributes stay in the run, but a later attribute record may change them, so they
    // are set again for each shape.
    run.attributes = silhouette_of(run.attributes);
    // The handler comes from the ordinary table; looking it up in mask_table would find on_shape
    // again and recurse without end.
    return pig_draw_table()[stream.opcode()](stream, run);
}

PigResult on_embedded(PigStream& stream, PigDrawRun& run) {
    const std::optional<PigEmbeddedObject> object = PigEmbeddedObject::decode(stream.record());
    if (!object) return PigResult::damaged;
    run.attributes = silhouette_of(run.attributes);
    const Rect& r = object->rect;
    gfx_draw_rect(run.dc, run.attributes, r.left, r.top, r.right, r.bottom, colors::white);
    return PigResult::done;
}

PigResult on_bitmap(PigStream& stream, PigDrawRun& run) {
    PigBitmap bitmap;
    if (const PigResult read = pig_read_bitmap(stream, bitmap); read != PigResult::done) return read;
    return pig_draw_dib_silhouette(run.dc, stream, bitmap.image, bitmap.mask ? &*bitmap.mask : nullptr, bitmap.source,
                                   bitmap.mask_source, bitmap.destination);
}

const PigTable<PigDrawRun>& mask_table() {
    static const PigTable<PigDrawRun> table = [] {
        // Slots not replaced below keep their ordinary handlers.
        PigTable<PigDrawRun> slots = pig_draw_table();
        for (const uint16_t opcode : shape_opcodes) slots[opcode] = on_shape;
        slots[pig_op::text_object] = on_embedded;
        slots[pig_op::ole_object] = on_embedded;
        slots[pig_op::bitmap_reference] = on_bitmap;
        slots[pig_op::bitmap] = on_bitmap;
        return slots;
    }();
    return table;
}

}  // namespace

PigResult pig_draw_mask(gfx::DeviceContext& dc, MemHandle picture, int file_slot, Point by) {
    std::optional<PigStream> stream;
    if (pig_open_stream(picture, file_slot, stream) != PigResult::done) return PigResult::damaged;
    PigDrawRequest request;
    request.dc = &dc;
    request.picture = picture;
    request.file_slot = file_slot;
    // A window origin moved by -by shifts the output by +by: with by = (10, 5), what was drawn at
    // (0, 0) lands at (10, 5).
    const Point saved = dc.offset_window_origin(-by);
    PigDrawRun run = pig_start_run(dc, request);
    run.erase_color = colors::white;
    // The result is kept rather than returned at once, so the caller's origin is put back after a
    // damaged picture too.
    const PigResult result = pig_run(*stream, mask_table(), run);
    (void)dc.set_window_origin(saved);
    return result;
}

}  // namespace qs
