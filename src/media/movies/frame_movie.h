// Frame movies: a sequence of 8-bit DIB frames stored in the piece, mostly run-length coded differences to the frame
// before, with optional masks for transparent drawing. The renderer keeps an off-screen picture of the current frame,
// brings it up to date by applying the frames since the last key frame (or since the frame drawn last), and draws it
// in one of four modes. Which frame is current is the Movie icon's business.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/flowline/chunk_list.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/palette.h"
#include "platform/os/bytes.h"

namespace qs {

// A stored size no stage could show is refused rather than given a picture of that size.
inline constexpr int64_t movie_pixel_limit = int64_t{4096} * 4096;

// The movie data of a Movie icon (its item 28 for a frame movie, item 33 for a movie a driver plays).
struct MovieData {
    static constexpr uint16_t frame_movie_type = 4098;
    static constexpr uint16_t driver_movie_type = 8192;
    static constexpr size_t frame_movie_size = 22;

    uint16_t type = 0;
    uint32_t frame_count = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // The frame table holds one more frame, at index frame_count, that leads from the last frame back to the first.
    bool wrap = false;

    static std::optional<MovieData> decode(ByteSpan bytes);
};

// The movie's frame index: chunk 1 of the icon's data records. Only the named fields are read.
struct FrameIndex {
    uint16_t table_count = 0;
    uint16_t rgb_table_size = 0;  // bytes of one RGB colour table; an index table is half as long
    uint32_t entries_offset = 0;
    uint32_t header_offset = 0;
    uint32_t rgb_tables_offset = 0;
    uint32_t palette_hash = 0;  // of the palette the index tables were made for; 0 none
    uint32_t index_tables_offset = 0;

    static std::optional<FrameIndex> decode(ByteSpan bytes);
};

namespace frame_flag {
inline constexpr uint16_t bits_rle8 = 0x0001;
inline constexpr uint16_t mask_rle8 = 0x0002;
inline constexpr uint16_t key_frame = 0x0040;
}  // namespace frame_flag

struct FrameEntry {
    static constexpr size_t size = 32;

    uint16_t flags = 0;
    Rect rect;  // within the movie
    uint16_t color_table = 0;
    uint16_t bits_chunk = 0;
    uint32_t bits_offset = 0;
    uint32_t bits_size = 0;
    uint16_t mask_chunk = 0;
    uint32_t mask_offset = 0;
    uint32_t mask_size = 0;

    static std::optional<FrameEntry> decode(ByteReader& in);
};

// How frames meet what lies below them; every value but these three combines by source XNOR destination.
namespace frame_draw_mode {
inline constexpr uint8_t transparent_by_color = 0;
inline constexpr uint8_t transparent_by_mask = 1;
inline constexpr uint8_t opaque = 3;
}  // namespace frame_draw_mode

struct FrameMovieOptions {
    uint8_t draw_mode = frame_draw_mode::opaque;
    bool black_transparent = false;  // else white is the transparent colour
    // The display's palette when it has one: frames then take the palette's colours, through the movie's own index
    // tables when they were made for this palette (its hash), else through the nearest entries.
    std::shared_ptr<gfx::Palette> palette;
    uint32_t palette_hash = 0;
};

class FrameMovie {
public:
    // None when the frame index cannot be read or the movie is empty.
    static std::unique_ptr<FrameMovie> open(ChunkList chunks, const MovieData& data, const FrameMovieOptions& options);

    // Long updates keep the sound fed through this between their frames.
    static void set_service_hook(void (*hook)());

    int32_t frame_count() const { return static_cast<int32_t>(data_.frame_count); }
    Size size() const { return {data_.width, data_.height}; }
    int32_t current() const { return current_; }
    int32_t last_drawn() const { return last_drawn_; }
    // Frames written into the off-screen picture since the movie opened.
    uint32_t frames_applied() const { return frames_applied_; }
    uint8_t draw_mode() const { return options_.draw_mode; }

    // Makes frame n current and answers the area that changes, in movie coordinates.
    Rect show(int32_t frame);
    // Applies the frames that lead to the current one; false when a frame could not be read.
    [[nodiscard]] bool update();
    // Draws `area` (device coordinates of `dc`) of the movie whose top-left corner is at `origin` there.
    void draw(gfx::DeviceContext& dc, Point origin, const Rect& area);
    // Reads the next frame's records ahead, so that the record cache holds them.
    void prefetch() const;

private:
    struct Span {
        int32_t start = 0;
        int32_t end = 0;
        int32_t highest = 0;
    };
    using ColorTable = std::optional<std::vector<Pixel>>;

    FrameMovie() = default;
    std::optional<FrameEntry> entry(int32_t frame) const;
    std::optional<Span> frames_to_apply() const;
    template <typename Visit>
    bool for_each_applied(const Span& span, Visit&& visit) const;
    bool apply(const FrameEntry& found);
    const std::vector<Pixel>* frame_colors(uint16_t table);
    const std::vector<Pixel>* mask_colors(uint16_t table);
    bool has_mask() const;

    ChunkList chunks_;
    HeldRecord index_record_;
    FrameIndex index_;
    MovieData data_;
    FrameMovieOptions options_;
    gfx::DibInfo header_;
    std::shared_ptr<gfx::Bitmap> frame_bitmap_;
    std::shared_ptr<gfx::Bitmap> mask_bitmap_;
    std::vector<ColorTable> frame_tables_;
    std::vector<ColorTable> mask_tables_;
    int32_t current_ = 0;
    int32_t last_drawn_ = -1;
    uint32_t frames_applied_ = 0;
};

}  // namespace qs
