/*
 * Plays a movie stored as 8-bit frames that build on one another: open reads the index chunk and
 * sets up the bitmaps, show picks the wanted frame and reports the area it changes, update decodes
 * the frames that lead there, and draw copies the result to a device. They belong in that order,
 * because draw copies whatever the last update left in the bitmaps. current_ is the frame asked
 * for and last_drawn_ the one the bitmaps hold; the gap between them decides what is decoded.
 * Colour tables are converted once and kept.
 */
#include "media/movies/frame_movie.h"

#include <algorithm>

#include "platform/gfx/geometry_codec.h"
#include "presentation/stage/colors.h"

namespace qs {

namespace {

constexpr uint16_t frame_index_chunk = 1;
constexpr uint32_t colors_per_table = 256;
// Tables converted when the movie opens; the rest wait until a frame needs them.
constexpr uint16_t tables_converted_at_open = 5;
constexpr Pixel black_pixel = 0x000000;
constexpr Pixel white_pixel = 0xFFFFFF;

// Shared by all movies; null means no hook.
void (*service_hook)() = nullptr;

// An RGBQUAD of a colour table: blue, green, red, unused.
ColorRef quad_color(ByteSpan quads, uint32_t at) { return rgb(quads[at * 4 + 2], quads[at * 4 + 1], quads[at * 4]); }

// Empty when the range does not fit, so callers compare the size they get with the size they asked
// for. Subtracting keeps the check from wrapping: with 100 bytes, offset 90 and length 20, 20 is
// more than the 10 left.
ByteSpan slice(ByteSpan bytes, uint64_t offset, uint64_t length) {
    if (offset > bytes.size() || length > bytes.size() - offset) return {};
    return bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
}

}  // namespace

std::optional<MovieData> MovieData::decode(ByteSpan bytes) {
    ByteReader in{bytes};
    MovieData data;
    data.type = in.u16();
    data.frame_count = in.u32();
    if (!in.ok()) return std::nullopt;
    if (data.type != frame_movie_type) {
        // A driver movie's size lies elsewhere (bytes 8 and 10), and its file tells the rest.
        in.seek(8);
        // Read as signed, so a stored -1 becomes 0 rather than 65535.
        data.width = static_cast<uint16_t>(std::max<int16_t>(0, in.i16()));
        data.height = static_cast<uint16_t>(std::max<int16_t>(0, in.i16()));
        return in.ok() ? std::optional{data} : std::nullopt;
    }
    in.seek(16);
    data.width = in.u16();
    data.height = in.u16();
    data.wrap = in.u16() != 0;
    if (!in.ok()) return std::nullopt;
    return data;
}

// The offsets are taken as stored; slice and entry check them against the record when they are
// used.
std::optional<FrameIndex> FrameIndex::decode(ByteSpan bytes) {
    ByteReader in{bytes, 4};
    FrameIndex index;
    index.table_count = in.u16();
    index.rgb_table_size = in.u16();
    index.entries_offset = in.u32();
    in.seek(16);
    index.header_offset = in.u32();
    index.rgb_tables_offset = in.u32();
    in.seek(26);
    index.palette_hash = in.u32();
    index.index_tables_offset = in.u32();
    if (!in.ok()) return std::nullopt;
    return index;
}

std::optional<FrameEntry> FrameEntry::decode(ByteReader& in) {
    FrameEntry entry;
    entry.flags = in.u16();
    entry.rect = read_rect16(in);
    entry.color_table = in.u16();
    entry.bits_chunk = in.u16();
    entry.bits_offset = in.u32();
    entry.bits_size = in.u32();
    entry.mask_chunk = in.u16();
    entry.mask_offset = in.u32();
    entry.mask_size = in.u32();
    if (!in.ok()) return std::nullopt;
    return entry;
}

void FrameMovie::set_service_hook(void (*hook)()) { service_hook = hook; }

// Null when the movie is refused, the index chunk is missing or unreadable, or the pictures are
// not 8-bit. A frame count of 0 must be refused here, since show clamps to the range from 0 to the
// count less 1.
std::unique_ptr<FrameMovie> FrameMovie::open(ChunkList chunks, const MovieData& data,
                                             const FrameMovieOptions& options) {
    if (data.type != MovieData::frame_movie_type || data.frame_count == 0 || data.width == 0 || data.height == 0 ||
        int64_t{data.width} * data.height > movie_pixel_limit) {
        return nullptr;
    }
    std::unique_ptr<FrameMovie> movie{new FrameMovie};
    // Held for as long as the movie lives: entries and colour tables are read out of it on demand.
    movie->index_record_ = chk_load(chunks, frame_index_chunk);
    if (!movie->index_record_) return nullptr;
    const std::optional<FrameIndex> index = FrameIndex::decode(movie->index_record_.bytes());
    if (!index) return nullptr;
    ByteReader header_in{slice(movie->index_record_.bytes(), index->header_offset, gfx::DibHeader::stored_size)};
    const std::optional<gfx::DibHeader> header = gfx::DibHeader::decode(header_in);
    if (!header || header->bit_count != 8) return nullptr;

    movie->chunks_ = std::move(chunks);
    movie->index_ = *index;
    movie->data_ = data;
    movie->options_ = options;
    movie->header_.header = *header;
    // The stored header may give the movie's size upside down; the picture always has the movie's own size.
    movie->header_.header.width = data.width;
    movie->header_.header.height = data.height;
    movie->header_.header.colors_used = colors_per_table;
    const Size size{data.width, data.height};
    movie->frame_bitmap_ = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size);
    movie->frame_tables_.resize(index->table_count);
    if (movie->has_mask()) {
        movie->mask_bitmap_ = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, size);
        movie->mask_tables_.resize(index->table_count);
    }
    // A movie with 3 tables converts 3 here, one with 12 converts 5. A failure is ignored because
    // the slot stays empty: apply tries the table again and reports it then.
    const auto first_tables = std::min(index->table_count, tables_converted_at_open);
    for (uint16_t table = 0; table < first_tables; ++table) {
        (void)movie->frame_colors(table);
        if (movie->has_mask()) (void)movie->mask_colors(table);
    }
    movie->prefetch();
    return movie;
}

// Reads options_, so open has to store them before it asks.
bool FrameMovie::has_mask() const {
    return options_.draw_mode == frame_draw_mode::transparent_by_color ||
           options_.draw_mode == frame_draw_mode::transparent_by_mask;
}

// None for a negative number or an entry beyond the record. The frame count itself is no limit
// here, because a wrapping movie keeps its wrap frame at that number, one past its last ordinary
// frame.
std::optional<FrameEntry> FrameMovie::entry(int32_t frame) const {
    if (frame < 0) return std::nullopt;
    ByteReader in{index_record_.bytes()};
    in.seek(index_.entries_offset + static_cast<uint64_t>(frame) * FrameEntry::size);
    return FrameEntry::decode(in);
}

// The table's colours as pixels, matched to the palette if there is one. The pointer leads into
// frame_tables_, which open sizes once, so it stays good while the movie lives. Null when the
// table does not exist or its colours do not fit in the record.
const std::vector<Pixel>* FrameMovie::frame_colors(uint16_t table) {
    if (table >= frame_tables_.size()) return nullptr;
    ColorTable& slot = frame_tables_[table];
    if (slot) return &*slot;
    const uint32_t count = std::min<uint32_t>(colors_per_table, index_.rgb_table_size / 4);
    const ByteSpan quads = slice(
        index_record_.bytes(), index_.rgb_tables_offset + uint64_t{table} * index_.rgb_table_size, uint64_t{count} * 4);
    if (quads.size() != count * 4) return nullptr;
    std::vector<Pixel> colors(count);
    const gfx::Palette* palette = options_.palette.get();
    // The stored palette indices hold only for the palette they were made for, so the hashes must
    // agree; 0 counts as no hash, even if both are 0.
    const bool own_indices = palette && index_.palette_hash != 0 && index_.palette_hash == options_.palette_hash;
    const ByteSpan indices =
        own_indices ? slice(index_record_.bytes(),
                            index_.index_tables_offset + uint64_t{table} * (index_.rgb_table_size / 2u), count * 2u)
                    : ByteSpan{};
    for (uint32_t at = 0; at < count; ++at) {
        const ColorRef color = quad_color(quads, at);
        if (!palette || palette->entries().empty()) {
            colors[at] = pixel_of(color);
            continue;
        }
        std::optional<uint32_t> entry;
        if (indices.size() == count * 2) {
            // Two bytes, low one first: 44 and 1 give entry 300.
            entry = static_cast<uint32_t>(indices[at * 2] | indices[at * 2 + 1] << 8);
        } else {
            entry = palette->nearest(color);
        }
        const auto& entries = palette->entries();
        // An entry outside the palette falls back to the movie's own colour.
        colors[at] = entry && *entry < entries.size() ? pixel_of(gfx::color_of(entries[*entry])) : pixel_of(color);
    }
    slot = std::move(colors);
    return &*slot;
}

// The same pixel indices decoded through this table give a black and white mask instead of a
// picture. Which of the two means transparent depends on black_transparent and must agree with the
// raster operations in draw.
const std::vector<Pixel>* FrameMovie::mask_colors(uint16_t table) {
    if (table >= mask_tables_.size()) return nullptr;
    ColorTable& slot = mask_tables_[table];
    if (slot) return &*slot;
    const Pixel transparent = options_.black_transparent ? white_pixel : black_pixel;
    const Pixel opaque = options_.black_transparent ? black_pixel : white_pixel;
    std::vector<Pixel> colors(colors_per_table, black_pixel);
    if (options_.draw_mode == frame_draw_mode::transparent_by_mask) {
        // A stored mask uses only its first entry (transparent) and its last (opaque).
        colors.front() = transparent;
        colors.back() = opaque;
    } else {
        const uint32_t count = std::min<uint32_t>(colors_per_table, index_.rgb_table_size / 4);
        const ByteSpan quads = slice(index_record_.bytes(),
                                     index_.rgb_tables_offset + uint64_t{table} * index_.rgb_table_size, count * 4u);
        if (quads.size() != count * 4) return nullptr;
        // Compared with the stored colour, not the palette's, so the mask does not change with the
        // palette.
        const ColorRef key = options_.black_transparent ? colors::black : colors::white;
        for (uint32_t at = 0; at < count; ++at) {
            colors[at] = quad_color(quads, at) == key ? transparent : opaque;
        }
    }
    slot = std::move(colors);
    return &*slot;
}

// Walks back from current_ to the nearest key frame, the frame after the one drawn last, or frame
// 0, whichever comes first. With frame 4 drawn and 7 wanted, that is 5 to 7, or 6 and 7 if 6 is a
// key frame. None when an entry on the way cannot be read.
std::optional<FrameMovie::Span> FrameMovie::frames_to_apply() const {
    Span span;
    span.end = current_;
    span.highest = data_.wrap ? frame_count() : frame_count() - 1;
    int32_t at = current_;
    for (;; --at) {
        const std::optional<FrameEntry> found = entry(at);
        if (!found) return std::nullopt;
        if ((found->flags & frame_flag::key_frame) != 0 || at == last_drawn_ + 1 || at == 0) break;
    }
    span.start = at;
    // With 10 frames, frame 8 drawn last, frame 2 wanted and no key frame at 1 or 2, the walk
    // becomes 9, 10, 1, 2, where 10 is the wrap frame. If frame 0 is wanted, it ends at 10.
    if (data_.wrap && span.start == 0 && last_drawn_ >= 1) {
        // From the frame drawn last on through the wrap frame, which leads back to the first.
        span.start = last_drawn_ + 1;
        if (current_ == 0) span.end = frame_count();
    }
    return span;
}

template <typename Visit>
bool FrameMovie::for_each_applied(const Span& span, Visit&& visit) const {
    int32_t at = span.start;
    // Each frame at most once, so that a damaged table cannot keep the walk going.
    for (int32_t steps = 0; steps <= span.highest + 1; ++steps) {
        // Resumes at 1, not 0, because the wrap frame has already produced the first picture.
        if (at > span.highest) at = 1;
        if (!visit(at)) return false;
        if (at == span.end) return true;
        ++at;
    }
    return true;
}

// Decodes nothing: it only moves current_ and returns the area, relative to the movie, that update
// will touch. An unreadable entry counts as the whole picture.
Rect FrameMovie::show(int32_t frame) {
    current_ = std::clamp(frame, 0, frame_count() - 1);
    const Rect whole = Rect::at({}, size());
    // The bitmaps already hold this frame, even if another was asked for in between without an
    // update.
    if (current_ == last_drawn_) return {};
    const std::optional<Span> span = frames_to_apply();
    if (!span) return whole;
    Rect changed;
    (void)for_each_applied(*span, [&](int32_t at) {
        const std::optional<FrameEntry> found = entry(at);
        changed = changed.united(found ? found->rect.normalized().intersection(whole) : whole);
        return true;
    });
    return changed;
}

// Decodes one frame over what the bitmaps hold, so frames must come in the order of the span. On
// failure the mask may already be written while the picture is not; update then discards the
// state.
bool FrameMovie::apply(const FrameEntry& found) {
    const std::vector<Pixel>* colors = frame_colors(found.color_table);
    if (!colors) return false;
    // The record must outlive the bytes sliced from it, which are decoded last.
    const HeldRecord bits_record = chk_load(chunks_, found.bits_chunk);
    if (!bits_record) return false;
    const ByteSpan bits = slice(bits_record.bytes(), found.bits_offset, found.bits_size);
    if (bits.size() != found.bits_size) return false;
    gfx::DibInfo info = header_;
    info.header.image_size = found.bits_size;
    info.header.compression =
        (found.flags & frame_flag::bits_rle8) != 0 ? gfx::DibCompression::rle8 : gfx::DibCompression::rgb;

    if (mask_bitmap_) {
        const std::vector<Pixel>* mask = mask_colors(found.color_table);
        if (!mask) return false;
        if (options_.draw_mode == frame_draw_mode::transparent_by_mask) {
            const HeldRecord mask_record = chk_load(chunks_, found.mask_chunk);
            const ByteSpan mask_bits =
                mask_record ? slice(mask_record.bytes(), found.mask_offset, found.mask_size) : ByteSpan{};
            if (!mask_record || mask_bits.size() != found.mask_size) return false;
            gfx::DibInfo mask_info = header_;
            mask_info.header.image_size = found.mask_size;
            mask_info.header.compression =
                (found.flags & frame_flag::mask_rle8) != 0 ? gfx::DibCompression::rle8 : gfx::DibCompression::rgb;
            if (!gfx::decode_dib_bits(mask_info, *mask, mask_bits, *mask_bitmap_)) return false;
        } else if (!gfx::decode_dib_bits(info, *mask, bits, *mask_bitmap_)) {
            return false;
        }
    }
    if (!gfx::decode_dib_bits(info, *colors, bits, *frame_bitmap_)) return false;
    ++frames_applied_;
    return true;
}

// Brings the bitmaps to current_. After a failure last_drawn_ is -1, so the next attempt starts
// from a key frame or frame 0 and does not build on a half-made picture.
bool FrameMovie::update() {
    if (current_ == last_drawn_) return true;
    const std::optional<Span> span = frames_to_apply();
    if (!span) return false;
    const bool applied = for_each_applied(*span, [&](int32_t at) {
        const std::optional<FrameEntry> found = entry(at);
        if (!found || !apply(*found)) return false;
        // Runs in the middle of the walk. The hook must not call show on this movie, because
        // last_drawn_ takes its value from current_ afterwards.
        if (service_hook) service_hook();
        return true;
    });
    if (!applied) {
        // What was written so far stands for no frame in particular.
        last_drawn_ = -1;
        return false;
    }
    last_drawn_ = current_;
    return true;
}

void FrameMovie::draw(gfx::DeviceContext& dc, Point origin, const Rect& area) {
    const Rect part = area.intersection(Rect::at(origin, size()));
    if (part.empty()) return;
    gfx::DeviceContext memory = gfx::DeviceContext::compatible_with(dc);
    clr_select_palette(memory);
    // The matching place in the bitmap: with the origin at (100, 50) and a part starting at (110,
    // 60), copying starts at (10, 10).
    const Point from = part.top_left() - origin;
    switch (options_.draw_mode) {
        case frame_draw_mode::transparent_by_color:
        // Two copies make the transparency. With black transparent, AND with the mask keeps the
        // destination under white and clears it under black, then OR adds the picture, whose black
        // leaves the destination alone. Otherwise OR turns the opaque places white and AND puts
        // the picture in, with its white changing nothing.
        case frame_draw_mode::transparent_by_mask: {
            const ColorRef text = dc.set_text_color(colors::black);
            const ColorRef back = dc.set_background_color(colors::white);
            const gfx::BackgroundMode mode = dc.set_background_mode(gfx::BackgroundMode::opaque);
            (void)memory.select_bitmap(mask_bitmap_);
            (void)dc.bit_blt(part.top_left(), part.size(), &memory, from,
                             options_.black_transparent ? gfx::rop::srcand : gfx::rop::srcpaint);
            (void)memory.select_bitmap(frame_bitmap_);
            (void)dc.bit_blt(part.top_left(), part.size(), &memory, from,
                             options_.black_transparent ? gfx::rop::srcpaint : gfx::rop::srcand);
            (void)dc.set_text_color(text);
            (void)dc.set_background_color(back);
            (void)dc.set_background_mode(mode);
            break;
        }
        case frame_draw_mode::opaque:
            (void)memory.select_bitmap(frame_bitmap_);
            (void)dc.bit_blt(part.top_left(), part.size(), &memory, from, gfx::rop::srccopy);
            break;
        // White in the picture leaves the destination as it is, and black inverts it.
        default:
            (void)memory.select_bitmap(frame_bitmap_);
            (void)dc.bit_blt(part.top_left(), part.size(), &memory, from, gfx::rop::source_xnor_destination);
            break;
    }
    (void)memory.select_bitmap(nullptr);
}

// Loads the next frame's chunks and lets them go at once, decoding nothing. A failed load is
// ignored, since apply loads them again and reports it.
void FrameMovie::prefetch() const {
    const int32_t next = current_ + 1;
    // After the last frame, only a wrapping movie has a next one: its wrap frame.
    if (next > (data_.wrap ? frame_count() : frame_count() - 1)) return;
    const std::optional<FrameEntry> found = entry(next);
    if (!found) return;
    { const HeldRecord bits = chk_load(chunks_, found->bits_chunk); }
    if (options_.draw_mode == frame_draw_mode::transparent_by_mask) {
        const HeldRecord mask = chk_load(chunks_, found->mask_chunk);
    }
}

}  // namespace qs
