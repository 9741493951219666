/*
 * Encodes a movie spec into records of the piece and the two property items that point at them.
 * Each frame becomes a chunk of RLE8 bits, perhaps followed by a mask chunk, and an entry in the
 * index that names those chunks by number. The numbers are given out while the frames are encoded,
 * but the records are added only afterwards, so both must keep the same order: index first, then
 * each frame's bits and mask.
 */
#include "support/frame_movies.h"

#include "foundation/containers/sets.h"
#include "foundation/flowline/selectors.h"
#include "media/movies/frame_movie.h"
#include "platform/gfx/dib.h"

namespace qs::test {

namespace {

// The bytes that store_frame_movie writes ahead of the DIB header. All offsets in the index start
// from this sum, so a field added there must be counted here too.
constexpr size_t index_fields_size = 36;
constexpr size_t header_size = 40;
constexpr size_t rgb_table_size = 256 * 4;

// The rectangle around the pixels that differ (all of them without a frame before).
Rect changed_rect(const std::vector<uint8_t>& frame, const std::vector<uint8_t>* before, uint16_t width,
                  uint16_t height) {
    // Stays a default Rect when no pixel differs. Right and bottom are exclusive: a lone change at
    // x 3, y 2 gives 3, 2, 4, 3.
    Rect changed;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(x);
            if (before && (*before)[at] == frame[at]) continue;
            changed = changed.united(Rect{x, y, x + 1, y + 1});
        }
    }
    return changed;
}

// RLE8 bits of `frame` over `before` (none: every pixel), bottom row first, as a DIB stores them.
Bytes rle8_difference(const std::vector<uint8_t>& frame, const std::vector<uint8_t>* before, uint16_t width,
                      uint16_t height) {
    Bytes out;
    for (int32_t row = height - 1; row >= 0; --row) {
        // Starting again at 0 drops unchanged pixels left over at the end of the row above; the
        // end-of-line code passes over them.
        int32_t skip = 0;
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(row) * width + static_cast<size_t>(x);
            if (before && (*before)[at] == frame[at]) {
                ++skip;
                continue;
            }
            // A delta code moves at most 255 pixels, so a gap of 300 is written as 255 and then
            // 45. The loop leaves skip below zero, hence the reset after it.
            for (; skip > 0; skip -= 255) {
                out.insert(out.end(), {0, 2, static_cast<uint8_t>(std::min(skip, 255)), 0});
            }
            skip = 0;
            // Each changed pixel is a run of length one, with no attempt to join equal neighbours.
            out.insert(out.end(), {1, frame[at]});
        }
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

// The movie data item (item 28) and the chunk list (item 35) of a Movie icon.
struct StoredFrameMovie {
    Bytes data;
    Bytes chunks;
};

StoredFrameMovie store_frame_movie(PieceBuilder& piece, const FrameMovieSpec& spec) {
    const size_t tables = spec.color_tables.size();
    const size_t header_at = index_fields_size;
    const size_t rgb_at = header_at + header_size;
    const size_t index_tables_at = rgb_at + tables * rgb_table_size;
    // With two colour tables, rgb_at is 76 and index_tables_at 2124; entries_at is 2124 without
    // index tables and 3148 with them. The size is reckoned from the colour tables, so index
    // tables must match them in number.
    const size_t entries_at = index_tables_at + (spec.index_tables.empty() ? 0 : tables * rgb_table_size / 2);

    Set32 list;
    (void)set_add32(list, 0);  // the owner
    std::vector<RecordNumber> bits_records;
    std::vector<Bytes> entries;
    // Chunk 1 is the index, whose record is added once its size is known; the frames' chunks follow from 2.
    uint16_t next_chunk = 2;
    std::vector<Bytes> chunk_records;
    for (size_t n = 0; n < spec.frames.size(); ++n) {
        const MovieFrame& frame = spec.frames[n];
        // The first frame has nothing to differ from, so it is stored whole and flagged as a key
        // frame even if the spec does not say so.
        const std::vector<uint8_t>* before = frame.key || n == 0 ? nullptr : &spec.frames[n - 1].pixels;
        const Bytes bits = rle8_difference(frame.pixels, before, spec.width, spec.height);
        const Rect rect = changed_rect(frame.pixels, before, spec.width, spec.height);
        ByteWriter entry;
        entry.u16(static_cast<uint16_t>(frame_flag::bits_rle8 | (frame.key || n == 0 ? frame_flag::key_frame : 0) |
                                        (frame.mask.empty() ? 0 : frame_flag::mask_rle8)));
        entry.i16(static_cast<int16_t>(rect.left)).i16(static_cast<int16_t>(rect.top));
        entry.i16(static_cast<int16_t>(rect.right)).i16(static_cast<int16_t>(rect.bottom));
        entry.u16(frame.color_table);
        // Each number taken here must be matched by one push to chunk_records. If frame 0 has a
        // mask it takes chunks 2 and 3, and frame 1 starts at 4.
        entry.u16(next_chunk++).u32(0).u32(static_cast<uint32_t>(bits.size()));
        chunk_records.push_back(bits);
        if (!frame.mask.empty()) {
            // A mask is coded whole even when the frame's pixels are only a difference.
            const Bytes mask = rle8_difference(frame.mask, nullptr, spec.width, spec.height);
            entry.u16(next_chunk++).u32(0).u32(static_cast<uint32_t>(mask.size()));
            chunk_records.push_back(mask);
        } else {
            // Zeros stand in for the missing mask, so that every entry is 32 bytes long.
            entry.u16(0).u32(0).u32(0);
        }
        entries.push_back(entry.take());
    }

    ByteWriter index;
    index.u32(0);
    index.u16(static_cast<uint16_t>(tables)).u16(static_cast<uint16_t>(rgb_table_size));
    index.u32(static_cast<uint32_t>(entries_at)).u32(0);
    index.u32(static_cast<uint32_t>(header_at)).u32(static_cast<uint32_t>(rgb_at));
    index.u16(0).u32(spec.palette_hash).u32(static_cast<uint32_t>(index_tables_at));
    index.u16(0);
    gfx::DibInfo info = gfx::DibInfo::make(spec.width, spec.height, 8);
    info.header.compression = gfx::DibCompression::rle8;
    info.header.colors_used = 256;
    info.header.encode(index);
    for (const std::vector<ColorRef>& table : spec.color_tables) {
        for (size_t c = 0; c < 256; ++c) {
            // Short tables are filled up with black, because the offsets above count 256 colours
            // for each table.
            const ColorRef color = c < table.size() ? table[c] : colors::black;
            index.u8(blue_of(color)).u8(green_of(color)).u8(red_of(color)).u8(0);
        }
    }
    for (const std::vector<uint16_t>& table : spec.index_tables) {
        for (size_t c = 0; c < 256; ++c) index.u16(c < table.size() ? table[c] : 0);
    }
    for (const Bytes& entry : entries) index.bytes(entry);

    (void)set_add32(list, piece.add_record(index.take()));
    // Added in the order they were numbered, behind the owner and the index; another order would
    // make the entries name the wrong chunks.
    for (Bytes& record : chunk_records) (void)set_add32(list, piece.add_record(std::move(record)));
    ByteWriter chunks;
    set_encode(chunks, list);

    const auto count = static_cast<uint32_t>(spec.frames.size() - (spec.wrap ? 1 : 0));
    ByteWriter data;
    data.u16(MovieData::frame_movie_type).u32(count);
    data.zeros(10);
    data.u16(spec.width).u16(spec.height).u16(spec.wrap ? 1 : 0);
    return {data.take(), chunks.take()};
}

}  // namespace

IconSpec frame_movie(PieceBuilder& piece, std::string title, const FrameMovieSpec& spec, uint8_t draw_mode,
                     uint8_t concurrency) {
    // The chunk list holds record numbers of this piece, so the icon returned belongs in the same
    // piece.
    StoredFrameMovie stored = store_frame_movie(piece, spec);
    return icon_of(IconKind::movie, std::move(title))
        .with(selector::movie::play_mode, 1)
        .with(selector::movie::draw_mode, draw_mode)
        .with(selector::movie::concurrency, concurrency)
        .with_property(tag::icon::frame_movie, std::move(stored.data))
        .with_property(tag::icon::chunk_list, std::move(stored.chunks));
}

}  // namespace qs::test
