// pictures/picture_hits.cpp: hit testing pictures, shape by shape and pixel by pixel.
#include "presentation/pictures/picture_hits.h"

#include <algorithm>

#include "foundation/flowline/world_records.h"
#include "foundation/geometry/rectangles.h"
#include "presentation/drawing/hit_geometry.h"
#include "presentation/pictures/picture_stream.h"

namespace qs {
namespace {

// The one colour that counts as nothing to hit: pixels are compared with it after their top byte
// is masked off, and test_mask gives it to transparent mask pixels.
constexpr Pixel white_pixel = 0xFFFFFF;

// What the records run so far have set. Handlers run in record order, so a pen, fill or mode
// record changes only the shapes after it. Each pig_hit_test starts from these defaults.
struct HitState {
    Rect hit;
    Point click;
    bool filled = true;
    bool pen_on = true;
    // Kept while the pen is off, so that switching it on again brings back the last size.
    Size pen{1, 1};
    Size effective_pen{1, 1};  // the pen while it is on, else nothing
    uint8_t mode = 0;
    bool ignore_text = true;
};

// Bitmaps show their pixels in some drawing modes, a mask or their rectangle in others.
namespace hit_mode {
inline constexpr uint8_t masked = 0;
inline constexpr uint8_t matte = 1;
inline constexpr uint8_t exclusive_or = 2;
inline constexpr uint8_t erase = 3;
inline constexpr uint8_t last_opaque = 6;  // 4 to 6 hide what lies under the whole rectangle
}  // namespace hit_mode

PigResult answer(bool hit) { return hit ? PigResult::hit : PigResult::done; }

PigResult on_fill_on(PigStream&, HitState& state) {
    state.filled = true;
    return PigResult::done;
}

PigResult on_fill_off(PigStream&, HitState& state) {
    state.filled = false;
    return PigResult::done;
}

// Serves both pen opcodes, so the opcode tells which one came. With a 3 by 3 pen, off gives an
// effective size of 0 by 0 and on gives 3 by 3 again.
PigResult on_pen(PigStream& stream, HitState& state) {
    state.pen_on = stream.opcode() == pig_op::pen_on;
    state.effective_pen = state.pen_on ? state.pen : Size{};
    return PigResult::done;
}

PigResult on_pen_size(PigStream& stream, HitState& state) {
    ByteReader in(stream.record(), 2);
    state.pen.width = in.i16();
    state.pen.height = in.i16();
    // A size set while the pen is off is remembered in `pen` but must not make outlines hittable
    // before the pen comes on.
    if (state.pen_on) state.effective_pen = state.pen;
    return PigResult::done;
}

PigResult on_mode(PigStream& stream, HitState& state) {
    state.mode = stream.record()[2];
    return PigResult::done;
}

PigResult on_color_table(PigStream& stream, HitState&) { return pig_apply_color_table(stream); }

PigResult on_rect(PigStream& stream, HitState& state) {
    return answer(gfx_hit_rect(state.hit, pig_shape_rect(stream.record()), state.effective_pen, state.filled));
}

PigResult on_oval(PigStream& stream, HitState& state) {
    return answer(gfx_hit_oval(state.hit, pig_shape_rect(stream.record()), state.effective_pen, state.filled));
}

PigResult on_line(PigStream& stream, HitState& state) {
    const PigLine line = pig_line(stream.record());
    // The segment is moved right and down by half the pen width, rounded up: 1 for a width of 1, 2
    // for a width of 3, 0 while the pen is off. Only the width counts; the pen's height is not
    // used for lines.
    const int32_t shift = (state.effective_pen.width + 1) / 2;
    const Point by{shift, shift};
    return answer(gfx_hit_segment(state.hit, line.from + by, line.to + by, state.effective_pen.width));
}

PigResult on_polygon(PigStream& stream, HitState& state) {
    const std::optional<PigPolygon> polygon = PigPolygon::decode(stream.record());
    if (!polygon) return PigResult::damaged;
    return answer(
        gfx_hit_polygon(state.hit, polygon->points, polygon->bounds, state.effective_pen.width, state.filled).hit);
}

PigResult on_embedded(PigStream& stream, HitState& state) {
    // Comes before decoding, so an embedded object that is ignored cannot make the test answer
    // damaged.
    if (state.ignore_text) return PigResult::done;
    const std::optional<PigEmbeddedObject> object = PigEmbeddedObject::decode(stream.record());
    if (!object) return PigResult::damaged;
    return answer(gfx_hit_rect(state.hit, object->rect, state.effective_pen, state.filled));
}

// The 3 x 3 pixels around the click, carried from the picture into a bitmap.
Rect pixel_box(const HitState& state, const Rect& destination, const Rect& source) {
    // Right and bottom are exclusive: a click at (10, 20) gives columns 9 to 11 and rows 19 to 21.
    // The box is built from the click itself; the hit rectangle only decides whether the bitmap is
    // tested at all.
    const Rect box{state.click.x - 1, state.click.y - 1, state.click.x + 2, state.click.y + 2};
    return rc_map(box, destination, source, 0);
}

// Near an edge the box around the click reaches past the image, so it is cut to the pixels that
// exist.
Rect within(const Rect& area, const gfx::DibHeader& header) {
    return area.intersection(Rect{0, 0, header.width, header.rows()});
}

// Mask pixels of value 1 are opaque.
PigResult test_mask(const PigMask& mask, const Rect& area) {
    gfx::DibInfo info = mask.info;
    // Replaces the colours of the copied mask header: value 0 becomes white and value 1 black. The
    // search for a pixel that is not white then finds opaque pixels, whatever colours the mask was
    // stored with.
    info.colors = {white_pixel, 0};
    return pig_hit_dib_pixel(within(area, info.header), info, mask.bits);
}

PigResult test_image(PigStream& stream, const PigImage& image, const Rect& area) {
    std::optional<PigColorTable>& table = stream.color_table();
    // Above 8 bits the pixels hold their colours themselves, so the picture's colour table is
    // neither needed nor asked for.
    if (image.header.bit_count > 8) {
        const gfx::DibInfo info{image.header, {}, {}};
        return pig_hit_dib_pixel(within(area, image.header), info, image.bits);
    }
    // An image of palette colours has nothing to compare with white without the picture's colours.
    if (!table) return PigResult::undecided;
    return pig_hit_dib_pixel(within(area, image.header), table->for_image(image.header), image.bits);
}

// Only a clear "nothing there" lets the click through. Undecided, no_mask, missing_record and
// damaged all count as showing, so a bitmap whose pixels cannot be judged is hit by its rectangle.
bool shows(PigResult result) { return result != PigResult::done; }

// The image or mask test for the drawing mode; no_mask where the mode asks for a mask that is not there.
PigResult test_bitmap(PigStream& stream, const HitState& state, const PigBitmapRecord& bitmap) {
    const Rect area = pixel_box(state, bitmap.destination, bitmap.source);
    switch (state.mode) {
        case hit_mode::masked: return bitmap.mask ? test_mask(*bitmap.mask, area) : PigResult::no_mask;
        case hit_mode::matte:
            // A monochrome image is judged by its own pixels even when it has a mask.
            if (bitmap.image.monochrome() || !bitmap.mask) return test_image(stream, bitmap.image, area);
            return test_mask(*bitmap.mask, area);
        case hit_mode::exclusive_or:
        case hit_mode::erase: return test_image(stream, bitmap.image, area);
        // Modes 0 to 3 are handled above, so 4, 5 and 6 answer hit without looking at pixels, and
        // anything higher answers done: the bitmap is passed over.
        default: return answer(state.mode <= hit_mode::last_opaque);
    }
}

PigResult on_bitmap(PigStream& stream, HitState& state) {
    const std::optional<PigBitmapRecord> bitmap = PigBitmapRecord::decode(stream.record());
    // A record that does not decode answers damaged even when the click is elsewhere, since its
    // rectangle is not known before decoding. Failures after the rectangle test become hits
    // instead.
    if (!bitmap) return PigResult::damaged;
    if (!gfx_hit_rect(state.hit, bitmap->destination, {}, true)) return PigResult::done;
    return answer(shows(test_bitmap(stream, state, *bitmap)));
}

// The parts of a bitmap kept in another record, loaded when a test first needs them.
class ReferencedBitmap {
public:
    // Keeps a reference to `reference`, which must outlive this object; test_reference has both
    // for the length of one test.
    ReferencedBitmap(const PigStream& stream, const PigBitmapReference& reference)
        : slot_(stream.file_slot()), reference_(reference) {}

    // missing_record when the record cannot be had, damaged when its offsets lie outside it.
    PigResult load() {
        if (loaded_) return state_;
        // Set before the attempt, so a failure is remembered too: later calls return the same
        // state and do not load again.
        loaded_ = true;
        record_ = HeldRecord::load(static_cast<WorldNumber>(slot_), reference_.record_number);
        if (!record_) return state_ = PigResult::missing_record;
        image_ = reference_.image_in(record_.bytes());
        // Two levels of optional: the outer one is empty when the mask is damaged, the inner one
        // when the record simply has no mask. Only the first is an error.
        const std::optional<std::optional<PigMask>> mask = reference_.mask_in(record_.bytes());
        if (!image_ || !mask) return state_ = PigResult::damaged;
        mask_ = *mask;
        return state_ = PigResult::done;
    }
    // May be called only after load() has returned done; before that, or after a failure, there
    // may be no image to refer to.
    const PigImage& image() const { return *image_; }
    const std::optional<PigMask>& mask() const { return mask_; }

private:
    int slot_;
    const PigBitmapReference& reference_;
    bool loaded_ = false;
    PigResult state_ = PigResult::done;
    // The bits of `image_` and `mask_` are views into this record's bytes, so it stays held as
    // long as they are in use.
    HeldRecord record_;
    std::optional<PigImage> image_;
    std::optional<PigMask> mask_;
};

PigResult test_reference(PigStream& stream, const HitState& state, const PigBitmapReference& reference) {
    const Rect area = pixel_box(state, reference.destination, reference.source);
    // The mask has a rectangle of its own, which need not match the image's source, so the box is
    // carried on from image to mask coordinates.
    const Rect mask_area = rc_map(area, reference.source, reference.mask_rect, 0);
    ReferencedBitmap referenced(stream, reference);
    // Reads `inner_mask` without a check; the branches below call it only where the mask is known
    // to be present.
    auto test_inner_mask = [&] { return test_mask(*reference.inner_mask, mask_area); };
    auto test_referenced_mask = [&] {
        if (const PigResult loaded = referenced.load(); loaded != PigResult::done) return loaded;
        return referenced.mask() ? test_mask(*referenced.mask(), mask_area) : PigResult::no_mask;
    };
    auto test_referenced_image = [&] {
        if (const PigResult loaded = referenced.load(); loaded != PigResult::done) return loaded;
        return test_image(stream, referenced.image(), area);
    };
    switch (state.mode) {
        // With an inner mask the answer comes from this record alone, and the other record is not
        // loaded.
        case hit_mode::masked: return reference.inner_mask ? test_inner_mask() : test_referenced_mask();
        case hit_mode::matte: {
            if (reference.inner_mask) return test_inner_mask();
            // The image must be loaded before it can be asked whether it is monochrome. The
            // helpers call load() again, which then just returns the stored state.
            if (const PigResult loaded = referenced.load(); loaded != PigResult::done) return loaded;
            if (!referenced.image().monochrome() && referenced.mask()) return test_referenced_mask();
            return test_referenced_image();
        }
        case hit_mode::exclusive_or:
        // Unlike test_bitmap, which looks at the image in these two modes, an inner mask decides
        // here when there is one.
        case hit_mode::erase: return reference.inner_mask ? test_inner_mask() : test_referenced_image();
        default: return answer(state.mode <= hit_mode::last_opaque);
    }
}

PigResult on_bitmap_reference(PigStream& stream, HitState& state) {
    const std::optional<PigBitmapReference> reference = PigBitmapReference::decode(stream.record());
    if (!reference) return PigResult::damaged;
    // Tested before the other record is touched, so clicks elsewhere cost no loading.
    if (!gfx_hit_rect(state.hit, reference->destination, {}, true)) return PigResult::done;
    // A bitmap that cannot be tested, its record missing or damaged included, is taken as hit where its
    // rectangle is, as it always has been.
    return answer(shows(test_reference(stream, state, *reference)));
}

// Built on the first call and shared by later tests; it holds handlers only, while everything that
// changes lives in the HitState passed along.
const PigTable<HitState>& hit_table() {
    static const PigTable<HitState> table = [] {
        PigTable<HitState> slots{};
        slots[pig_op::fill_on] = on_fill_on;
        slots[pig_op::fill_off] = on_fill_off;
        slots[pig_op::pen_on] = on_pen;
        slots[pig_op::pen_off] = on_pen;
        slots[pig_op::pen_size] = on_pen_size;
        slots[pig_op::draw_mode] = on_mode;
        slots[pig_op::color_table] = on_color_table;
        slots[pig_op::bitmap_reference] = on_bitmap_reference;
        slots[pig_op::bitmap] = on_bitmap;
        slots[pig_op::rectangle] = on_rect;
        slots[pig_op::round_rect] = on_rect;  // hit as its rectangle
        slots[pig_op::line] = on_line;
        slots[pig_op::oval] = on_oval;
        slots[pig_op::polygon] = on_polygon;
        slots[pig_op::text_object] = on_embedded;
        slots[pig_op::ole_object] = on_embedded;
        return slots;
    }();
    return table;
}

// The rows of `area` of an uncompressed image, as an image of their own: bits need not be decoded above or
// below them.
PigResult test_pixels(const gfx::Bitmap& pixels, const Rect& area) {
    // `area` must lie inside `pixels`, as rows and columns are not checked here; pig_hit_dib_pixel
    // clips it beforehand. The first pixel that is not white ends the search.
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const Pixel* row = pixels.row32(y);
        for (int32_t x = area.left; x < area.right; ++x) {
            // The top byte is no part of the colour: the white fill leaves 0xFFFFFFFF, which must
            // compare equal to 0xFFFFFF.
            if ((row[x] & 0x00FFFFFF) != white_pixel) return PigResult::hit;
        }
    }
    return PigResult::done;
}

}  // namespace

PigResult pig_hit_dib_pixel(const Rect& area, const gfx::DibInfo& info, ByteSpan bits) {
    const gfx::DibHeader& header = info.header;
    const Rect inside = area.intersection(Rect{0, 0, header.width, header.rows()});
    // An area wholly outside the image is no hit, and its bits are not even looked at.
    if (inside.empty()) return PigResult::done;
    const std::vector<Pixel> colors = gfx::resolve_colors(info, gfx::ColorUsage::rgb, nullptr);
    if (header.compressed()) {
        // Run-length bits are read from the start; pixels they skip stay white, as if not there.
        gfx::Bitmap pixels(gfx::PixelFormat::rgb32, {header.width, header.rows()});
        std::fill(pixels.bytes().begin(), pixels.bytes().end(), uint8_t{0xFF});
        if (!gfx::decode_dib_bits(info, colors, bits, pixels)) return PigResult::undecided;
        return test_pixels(pixels, inside);
    }
    // Rows can be skipped by arithmetic only when each takes the same number of bytes; other
    // codings stay undecided.
    if (header.compression != gfx::DibCompression::rgb && !header.bit_fields()) return PigResult::undecided;
    // Only the rows of the area are decoded, as an image of their own.
    const int32_t rows = inside.height();
    // Index of the first stored row needed. Bottom-up images store the last row first: with 10
    // rows and an area of rows 2 to 4 (bottom 5), that is 10 - 5 = 5, and stored rows 5, 6 and 7
    // hold rows 4, 3 and 2.
    const int32_t first = header.top_down() ? inside.top : header.rows() - inside.bottom;
    const size_t start = header.stride() * static_cast<size_t>(first);
    if (start > bits.size()) return PigResult::undecided;
    gfx::DibInfo band = info;
    // The sign carries the row order, so the band must keep that of the whole image or its rows
    // would come out upside down.
    band.header.height = header.top_down() ? -rows : rows;
    // The size of the whole image does not fit the band, so it is cleared.
    band.header.image_size = 0;
    gfx::Bitmap pixels(gfx::PixelFormat::rgb32, {header.width, rows});
    if (!gfx::decode_dib_bits(band, colors, bits.subspan(start), pixels)) return PigResult::undecided;
    // Row `inside.top` is row 0 of the band: rows 2 to 4 become 0 to 2. Columns stay as they are,
    // because the band keeps the full width.
    return test_pixels(pixels, inside.offset({0, -inside.top}));
}

PigResult pig_hit_test(ByteSpan picture, int file_slot, Point click, const Rect& hit, bool ignore_text) {
    std::optional<PigStream> stream = PigStream::over(picture, file_slot);
    if (!stream) return PigResult::damaged;
    HitState state;
    state.hit = hit;
    state.click = click;
    state.ignore_text = ignore_text;
    return pig_run(*stream, hit_table(), state);
}

PigResult pig_hit_test(MemHandle picture, int file_slot, Point click, const Rect& hit, bool ignore_text) {
    if (picture == MemHandle::none) return PigResult::no_picture;
    // Held until the inner test returns, since the stream reads the picture's bytes in place. A
    // null handle has answered no_picture already; one that cannot be locked answers damaged.
    const MemLock lock{picture};
    if (!lock) return PigResult::damaged;
    return pig_hit_test(lock.bytes(), file_slot, click, hit, ignore_text);
}

}  // namespace qs
