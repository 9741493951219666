#include "support/raster_picture.h"

namespace qs::test {

PictureSink::PictureSink(Rect area)
    : area_(area), rows_(static_cast<size_t>(area.height()), std::string(static_cast<size_t>(area.width()), '.')) {}

void PictureSink::span(gfx::Ink ink, int32_t y, int32_t left, int32_t right) {
    const char mark = ink == gfx::Ink::pen ? '#' : ink == gfx::Ink::brush ? 'o' : '-';
    for (int32_t x = left; x < right; ++x) {
        if (!area_.contains(Point{x, y})) {
            ++outside;
            continue;
        }
        char& pixel = rows_[static_cast<size_t>(y - area_.top)][static_cast<size_t>(x - area_.left)];
        pixel = pixel == '.' ? mark : '!';
    }
}

std::string PictureSink::picture() const {
    std::string text = "\n";
    for (const std::string& row : rows_) text += row + "\n";
    return text;
}

std::string draw(Rect area, const std::function<void(gfx::SpanSink&, Rect)>& shape) {
    PictureSink sink{area};
    shape(sink, area);
    return sink.outside == 0 ? sink.picture() : "painted outside the clip";
}

}  // namespace qs::test
