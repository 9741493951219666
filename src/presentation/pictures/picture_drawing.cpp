// pictures/picture_drawing.cpp: the drawing table and drawing a picture with it.
#include "presentation/pictures/picture_drawing.h"

#include "presentation/drawing/draw_primitives.h"
#include "presentation/pictures/picture_bitmaps.h"
#include "presentation/stage/colors.h"

namespace qs {
namespace {

// Attribute records: each sets a part of the drawing state.
PigResult on_fill(PigStream& stream, PigDrawRun& run) {
    // One handler serves both opcodes of the pair, and the opcode itself is the value: fill_off
    // stores 0. on_pen and on_flag work the same way.
    run.attributes.fill_on = stream.opcode() == pig_op::fill_on ? 1 : 0;
    return PigResult::done;
}

PigResult on_pen(PigStream& stream, PigDrawRun& run) {
    run.attributes.pen_on = stream.opcode() == pig_op::pen_on ? 1 : 0;
    return PigResult::done;
}

PigResult on_flag(PigStream& stream, PigDrawRun& run) {
    run.attributes.picture_flag = stream.opcode() == pig_op::flag_on ? 1 : 0;
    return PigResult::done;
}

ColorRef read_color(const PigStream& stream) {
    // Reading starts at 2 to step over the opcode; colour records have a fixed size and no length
    // field.
    ByteReader in(stream.record(), 2);
    return pig_read_color(in);
}

FillPattern read_pattern(const PigStream& stream) {
    FillPattern pattern{};
    ByteReader in(stream.record(), 2);
    // Pattern records are 10 bytes long, which leaves 8 bytes of rows after the opcode.
    for (uint8_t& row : pattern) row = in.u8();
    return pattern;
}

PigResult on_color(PigStream& stream, PigDrawRun& run) {
    DrawAttributes& attributes = run.attributes;
    switch (stream.opcode()) {
        case pig_op::fill_color: attributes.fill_color = read_color(stream); break;
        case pig_op::fill_background: attributes.fill_background = read_color(stream); break;
        case pig_op::pen_color: attributes.pen_color = read_color(stream); break;
        // The default stands for pen_background, the one other opcode that pig_draw_table binds
        // here. A new opcode bound to this handler needs a case of its own, or it would change the
        // pen background; on_byte does the same with shape_flags.
        default: attributes.pen_background = read_color(stream); break;
    }
    return PigResult::done;
}

PigResult on_pattern(PigStream& stream, PigDrawRun& run) {
    (stream.opcode() == pig_op::fill_pattern ? run.attributes.fill_pattern : run.attributes.pen_pattern) =
        read_pattern(stream);
    return PigResult::done;
}

PigResult on_pen_size(PigStream& stream, PigDrawRun& run) {
    ByteReader in(stream.record(), 2);
    // Width comes before height in the record, and both are signed 16-bit values.
    run.attributes.pen_width = in.i16();
    run.attributes.pen_height = in.i16();
    return PigResult::done;
}

PigResult on_byte(PigStream& stream, PigDrawRun& run) {
    // The value is the byte right after the opcode; the fourth byte of these records is not read.
    const uint8_t value = stream.record()[2];
    switch (stream.opcode()) {
        case pig_op::arrowheads: run.attributes.arrowheads = value; break;
        case pig_op::draw_mode: run.attributes.mode = value; break;
        default: run.attributes.shape_flags = value; break;
    }
    return PigResult::done;
}

PigResult on_no_arrowheads(PigStream&, PigDrawRun& run) {
    run.attributes.arrowheads = arrowheads::none;
    return PigResult::done;
}

// Works on the stream and not on the run, because on_bitmap later gets its colours from that same
// stream.
PigResult on_color_table(PigStream& stream, PigDrawRun&) { return pig_apply_color_table(stream); }

PigResult on_palette_map(PigStream& stream, PigDrawRun&) {
    // Colour depth and palette hash are asked for at each such record, so they are those in force
    // while the picture is drawn.
    return pig_apply_palette_map(stream, clr_color_depth(), clr_get_palette_hash());
}

// Shapes: the shape's rectangle asks the clip whether to draw.
bool clipped_out(PigDrawRun& run, const Rect& shape) {
    Rect out;
    // The permitted part is dropped: a shape is drawn whole or not at all, whereas pig_draw_dib
    // uses it to cut bitmaps.
    return !run.clip(shape, out);
}

PigResult on_rect(PigStream& stream, PigDrawRun& run) {
    const Rect r = pig_shape_rect(stream.record());
    // A shape the clip refuses is no error; done lets the picture go on with its next record.
    if (clipped_out(run, r)) return PigResult::done;
    if (stream.opcode() == pig_op::oval) {
        gfx_draw_oval(run.dc, run.attributes, r.left, r.top, r.right, r.bottom, run.erase_color);
    } else {
        gfx_draw_rect(run.dc, run.attributes, r.left, r.top, r.right, r.bottom, run.erase_color);
    }
    return PigResult::done;
}

PigResult on_round_rect(PigStream& stream, PigDrawRun& run) {
    const PigRoundRect shape = pig_round_rect(stream.record());
    const Rect& r = shape.rect;
    if (clipped_out(run, r)) return PigResult::done;
    gfx_draw_round_rect(run.dc, run.attributes, r.left, r.top, r.right, r.bottom, shape.corner.width,
                        shape.corner.height, run.erase_color);
    return PigResult::done;
}

PigResult on_wedge(PigStream& stream, PigDrawRun& run) {
    const PigWedge wedge = pig_wedge(stream.record());
    const Rect& r = wedge.rect;
    if (clipped_out(run, r)) return PigResult::done;
    // Both functions take the same arguments, so the opcode picks one and a single call serves
    // pies and arcs.
    auto draw = stream.opcode() == pig_op::pie ? gfx_draw_pie : gfx_draw_arc;
    draw(run.dc, run.attributes, r.left, r.top, r.right, r.bottom, wedge.start.x, wedge.start.y, wedge.end.x,
         wedge.end.y, run.erase_color);
    return PigResult::done;
}

PigResult on_line(PigStream& stream, PigDrawRun& run) {
    const PigLine line = pig_line(stream.record());
    // The clip is asked about bounds that take in pen width and arrowheads. The two end points
    // alone would give a horizontal line a rectangle of no height.
    const Rect bounds = gfx_line_bounds(line.from.x, line.from.y, line.to.x, line.to.y, run.attributes.pen_width,
                                        run.attributes.arrowheads);
    if (clipped_out(run, bounds)) return PigResult::done;
    gfx_draw_line(run.dc, run.attributes, line.from.x, line.from.y, line.to.x, line.to.y, run.erase_color);
    return PigResult::done;
}

PigResult on_polygon(PigStream& stream, PigDrawRun& run) {
    std::optional<PigPolygon> polygon = PigPolygon::decode(stream.record());
    // A polygon varies in length, so its decoding can fail, unlike the fixed-size shapes above.
    if (!polygon) return PigResult::damaged;
    if (clipped_out(run, polygon->bounds)) return PigResult::done;
    std::vector<Point>& points = polygon->points;
    // The empty test must come before front and back, which need at least one point. Points 0,0
    // 10,0 10,10 get a fourth, 0,0; a polygon that already ends where it starts is left as it is.
    if ((run.attributes.shape_flags & shape_flag::close_polygons) && !points.empty() &&
        points.back() != points.front()) {
        points.push_back(points.front());
    }
    gfx_draw_polygon(run.dc, run.attributes, points, run.erase_color);
    return PigResult::done;
}

PigResult on_caller_record(PigStream& stream, PigDrawRun& run) {
    // Tested before decoding, so a malformed caller record does no harm to a drawing whose caller
    // does not want such records. on_embedded keeps the same order.
    if (!run.request.caller_record) return PigResult::done;
    const std::optional<PigCallerRecord> record = PigCallerRecord::decode(stream.record());
    if (!record) return PigResult::damaged;
    // The callback gets the whole record, opcode included, and the run's clip, which is set even
    // when the request had none.
    run.request.caller_record(stream.record(), record->tag, run.clip);
    return PigResult::done;
}

PigResult on_bitmap(PigStream& stream, PigDrawRun& run) {
    // Has to live until pig_draw_dib returns, as it holds the referenced record with the image's
    // bytes.
    PigBitmap bitmap;
    if (const PigResult read = pig_read_bitmap(stream, bitmap); read != PigResult::done) return read;
    return pig_draw_dib(run.dc, stream, run.attributes, run.clip, bitmap.image, bitmap.mask ? &*bitmap.mask : nullptr,
                        bitmap.source, bitmap.mask_source, bitmap.destination);
}

PigResult on_embedded(PigStream& stream, PigDrawRun& run) {
    // Bound by reference, so the caller's handler is not copied for each object.
    const PigEmbeddedHandler& handler =
        stream.opcode() == pig_op::text_object ? run.request.text_object : run.request.ole_object;
    if (!handler) return PigResult::done;
    const std::optional<PigEmbeddedObject> object = PigEmbeddedObject::decode(stream.record());
    if (!object) return PigResult::damaged;
    // The handler's result is passed on unchanged, which is how a caller can end the picture from
    // inside an embedded object.
    return handler(run.dc, *object, run.clip);
}

}  // namespace

const PigTable<PigDrawRun>& pig_draw_table() {
    // The lambda runs once, at the first call, and later calls share the finished table.
    static const PigTable<PigDrawRun> table = [] {
        // Value-initialized, so opcodes not named below keep an empty slot.
        PigTable<PigDrawRun> slots{};
        slots[pig_op::fill_on] = on_fill;
        slots[pig_op::fill_off] = on_fill;
        slots[pig_op::fill_color] = on_color;
        slots[pig_op::fill_background] = on_color;
        slots[pig_op::pen_color] = on_color;
        slots[pig_op::pen_background] = on_color;
        slots[pig_op::fill_pattern] = on_pattern;
        slots[pig_op::pen_pattern] = on_pattern;
        slots[pig_op::pen_on] = on_pen;
        slots[pig_op::pen_off] = on_pen;
        slots[pig_op::pen_size] = on_pen_size;
        slots[pig_op::flag_on] = on_flag;
        slots[pig_op::flag_off] = on_flag;
        slots[pig_op::arrowheads] = on_byte;
        slots[pig_op::draw_mode] = on_byte;
        slots[pig_op::shape_flags] = on_byte;
        slots[pig_op::no_arrowheads] = on_no_arrowheads;
        slots[pig_op::color_table] = on_color_table;
        slots[pig_op::palette_map] = on_palette_map;
        slots[pig_op::caller_record] = on_caller_record;
        slots[pig_op::bitmap_reference] = on_bitmap;
        slots[pig_op::bitmap] = on_bitmap;
        // Handlers bound to several opcodes look at the opcode again to tell them apart; on_rect
        // draws a rectangle for anything but an oval.
        slots[pig_op::rectangle] = on_rect;
        slots[pig_op::oval] = on_rect;
        slots[pig_op::round_rect] = on_round_rect;
        slots[pig_op::pie] = on_wedge;
        slots[pig_op::arc] = on_wedge;
        slots[pig_op::line] = on_line;
        slots[pig_op::polygon] = on_polygon;
        slots[pig_op::text_object] = on_embedded;
        slots[pig_op::ole_object] = on_embedded;
        return slots;
    }();
    return table;
}

void pig_default_attributes(DrawAttributes& attributes) {
    // The general defaults go first, since the mode set after them must win.
    gfx_default_attributes(attributes);
    attributes.mode = static_cast<uint8_t>(DrawMode::opaque);
}

PigDrawRun pig_start_run(gfx::DeviceContext& dc, const PigDrawRequest& request) {
    // The run keeps references to the context and the request, so both must outlive it. An empty
    // clip is replaced by pig_clip_copy because calling an empty std::function throws; the
    // handlers can therefore call run.clip untested. The erase colour is copied, so a later change
    // does not reach the shapes of this run.
    PigDrawRun run{dc, request, request.clip ? request.clip : PigClip{pig_clip_copy}, {}, pig_get_erase_color()};
    pig_default_attributes(run.attributes);
    return run;
}

PigResult pig_draw_stream(PigStream& stream, const PigDrawRequest& request) {
    // The request must name a context; it is dereferenced untested.
    gfx::DeviceContext& dc = *request.dc;
    const Point saved_origin = dc.window_origin();
    const PigHeader& header = stream.header();
    // The window origin is set to the placed corner minus this one, so that the placed corner
    // lands on it: a picture placed at 100,50 and wanted at 20,30 gets the window origin 80,20.
    const Point corner = request.origin.value_or(header.bounds.top_left());
    (void)dc.set_window_origin(header.placed_bounds.top_left() - corner);
    PigDrawRun run = pig_start_run(dc, request);
    // The result is kept and not returned at once, so that the caller's window origin is put back
    // after a failed record too.
    const PigResult result = pig_run(stream, pig_draw_table(), run);
    (void)dc.set_window_origin(saved_origin);
    return result;
}

PigResult pig_draw(const PigDrawRequest& request) {
    std::optional<PigStream> stream;
    // Every failure to open is answered as damaged, whatever the stream's own result was.
    if (pig_open_stream(request.picture, request.file_slot, stream) != PigResult::done) return PigResult::damaged;
    return pig_draw_stream(*stream, request);
}

}  // namespace qs
