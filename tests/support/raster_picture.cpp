/*
 * Paints spans into rows of characters and turns them into the text a test compares. draw gives
 * the shape a sink that covers just the clip, so painting beyond it is noticed and reported in
 * place of a picture.
 */
#include "support/raster_picture.h"

namespace qs::test {

PictureSink::PictureSink(Rect area)
    : area_(area), rows_(static_cast<size_t>(area.height()), std::string(static_cast<size_t>(area.width()), '.')) {}

void PictureSink::span(gfx::Ink ink, int32_t y, int32_t left, int32_t right) {
    const char mark = ink == gfx::Ink::pen ? '#' : ink == gfx::Ink::brush ? 'o' : '-';
    // The right end is excluded: left 2 and right 5 paint 2, 3 and 4.
    for (int32_t x = left; x < right; ++x) {
        if (!area_.contains(Point{x, y})) {
            // Counted for each pixel, so three pixels too many add 3.
            ++outside;
            continue;
        }
        char& pixel = rows_[static_cast<size_t>(y - area_.top)][static_cast<size_t>(x - area_.left)];
        // A second painting gives '!' whatever the inks, and later ones leave it so.
        pixel = pixel == '.' ? mark : '!';
    }
}

std::string PictureSink::picture() const {
    std::string text = "\n";
    for (const std::string& row : rows_) text += row + "\n";
    return text;
}

std::string draw(Rect area, const std::function<Error(gfx::SpanSink&, Rect clip)>& shape) {
    return draw(area, area, shape);
}

std::string draw(Rect area, Rect clip, const std::function<Error(gfx::SpanSink&, Rect clip)>& shape) {
    PictureSink sink{clip};
    if (failed(shape(sink, clip))) return "failed";
    if (sink.outside != 0) return "painted outside the clip";
    // Drawn inside the clip, shown on the whole area.
    std::string picture = sink.picture();
    if (clip == area) return picture;
    std::string framed = "\n";
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            // Skips the leading newline and one newline per row. For a clip from (2, 1) to (5, 3),
            // pixel (3, 2) is at 1 + 1 * 4 + 1 = 6. Outside the clip the index is meaningless and
            // is not used.
            const size_t at = 1 + static_cast<size_t>(y - clip.top) * static_cast<size_t>(clip.width() + 1) +
                              static_cast<size_t>(x - clip.left);
            framed += clip.contains(Point{x, y}) ? picture[at] : '.';
        }
        framed += '\n';
    }
    return framed;
}

}  // namespace qs::test
