// Shapes drawn into a grid of characters, so that a test states the pixels it expects as a picture:
// '.' untouched, '#' pen, '-' the gaps of a styled pen, 'o' brush, and '!' a pixel painted twice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/shape_raster.h"
#include "platform/os/error.h"

namespace qs::test {

class PictureSink final : public gfx::SpanSink {
public:
    explicit PictureSink(Rect area);
    void span(gfx::Ink ink, int32_t y, int32_t left, int32_t right) override;
    // Rows joined by newlines, each row ending in one; a leading newline keeps raw strings in tests aligned.
    std::string picture() const;
    std::vector<std::string> rows() const { return rows_; }
    Rect area() const { return area_; }
    int outside = 0;  // runs that reached beyond the area

private:
    Rect area_;
    std::vector<std::string> rows_;
};

// Draws with `clip` (all of the area without one) and answers the picture, or why there is none.
std::string draw(Rect area, const std::function<Error(gfx::SpanSink&, Rect clip)>& shape);
std::string draw(Rect area, Rect clip, const std::function<Error(gfx::SpanSink&, Rect clip)>& shape);

}  // namespace qs::test
