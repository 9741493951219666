// The areas of the stage to draw again before the next screen update. A list favours few large rectangles over
// exact areas: a rectangle that comes within 20 pixels of one already listed is merged into it. Display objects
// keep a redraw and an erase list, planes one each; the screen update clips to them, copies and fills them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"

namespace qs {

// How close two rectangles may come before they are merged.
inline constexpr int32_t rl_merge_distance = 20;
// A list never holds more rectangles than this; past it a new one is merged into the one it enlarges least, so
// that no area marked is ever lost.
inline constexpr size_t rl_max_rects = 3640;

struct RectList {
    std::vector<Rect> rects;

    bool empty() const { return rects.empty(); }
    friend bool operator==(const RectList&, const RectList&) = default;
};

// Adds a rectangle, merging it into the first listed one that comes within the merge distance. The all-zero
// rectangle stands for nothing and is not added; any other, even an empty one, is.
void rl_add_rect(RectList& list, const Rect& rect);
// Appends `b` behind `a`, as it stands, without merging.
void rl_concat(RectList& a, const RectList& b);
// Merges until no two rectangles come within the merge distance of each other.
void rl_coalesce(RectList& list);

// The union of all rectangles; false, and all zeros, when it is empty.
bool rl_bounds(const RectList& list, Rect& out);
// Whether any rectangle meets `rect`, with the union of what they share with it.
bool rl_intersect_bounds(const RectList& list, const Rect& rect, Rect& out);
// Rectangles wholly within `rect` (edges included) are added to `inside`, the others to `outside`.
void rl_split_by_rect(const RectList& list, const Rect& rect, RectList& inside, RectList& outside);

// Makes the union of the rectangles, each cut to `clip` when given, the context's clip region. With nothing left
// the context's clipping stays as it was and the answer is false: whoever draws then draws nothing.
bool rl_select_clip(const RectList& list, const Rect* clip, gfx::DeviceContext& dc);
// Copies every rectangle from `source` to the same place in `target`.
void rl_blit(const RectList& list, const gfx::DeviceContext& source, gfx::DeviceContext& target);
void rl_fill(const RectList& list, gfx::DeviceContext& dc, const gfx::Brush& brush);
// Fills with the nearest colour of the selected palette.
void rl_fill_color(const RectList& list, gfx::DeviceContext& dc, ColorRef color);

}  // namespace qs
