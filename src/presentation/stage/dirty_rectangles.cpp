// stage/dirty_rectangles.cpp: lists of dirty rectangles with their merge rule.
#include "presentation/stage/dirty_rectangles.h"

#include <limits>

#include "platform/gfx/region.h"

namespace qs {
namespace {

// Strict overlap with the second rectangle grown by the merge distance: rectangles exactly 20 pixels apart stay
// apart.
bool near(const Rect& node, const Rect& rect) {
    // Growing one rectangle on both axes is enough, as the test gives the same answer with the two
    // swapped. With node ending at x = 100, a rect starting at 120 grows to start at 100 and 100 <
    // 100 fails, while one starting at 119 grows to 99 and counts as near.
    const Rect grown = rect.inflated(rl_merge_distance, rl_merge_distance);
    return node.left < grown.right && grown.left < node.right && node.top < grown.bottom && grown.top < node.bottom;
}

// The product is taken in 64 bits because width times height of large rectangles can pass the
// 32-bit range.
int64_t area(const Rect& r) { return r.empty() ? 0 : int64_t{r.width()} * r.height(); }

// Where a rectangle goes in a full list: the rectangle whose union with it grows least.
size_t cheapest_merge(const RectList& list, const Rect& rect) {
    // The list must not be empty: index 0 is answered even when there is nothing to compare.
    size_t best = 0;
    int64_t best_growth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < list.rects.size(); ++i) {
        const Rect& node = list.rects[i];
        const int64_t growth = area(node.united(rect)) - area(node);
        // A strict comparison keeps the earliest rectangle on a tie. A 100 by 100 node that has to
        // become 210 by 100 grows by 11000.
        if (growth < best_growth) {
            best = i;
            best_growth = growth;
        }
    }
    return best;
}

}  // namespace

// The search stops at the first near rectangle, and the enlarged result is not compared with the
// rest. With spans 0-10 and 50-60 listed, adding 25-35 turns the first into 0-35, now 15 from the
// second; both stay until rl_coalesce joins them.
void rl_add_rect(RectList& list, const Rect& rect) {
    if (rect == Rect{}) return;
    for (Rect& node : list.rects) {
        if (near(node, rect)) {
            node = node.united(rect);
            return;
        }
    }
    if (list.rects.size() >= rl_max_rects) {
        Rect& node = list.rects[cheapest_merge(list, rect)];
        node = node.united(rect);
        return;
    }
    list.rects.push_back(rect);
}

// The two must be different lists, since a vector cannot insert a range of its own elements.
void rl_concat(RectList& a, const RectList& b) { a.rects.insert(a.rects.end(), b.rects.begin(), b.rects.end()); }

void rl_coalesce(RectList& list) {
    std::vector<Rect>& rects = list.rects;
    // A rectangle that has grown may now reach one already passed over, so passes repeat until one
    // merges nothing. Each merge removes a rectangle, which bounds the number of passes.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size();) {
                if (near(rects[b], rects[a])) {
                    rects[a] = rects[a].united(rects[b]);
                    // The next rectangle slides into position b, so b does not advance here.
                    rects.erase(rects.begin() + static_cast<ptrdiff_t>(b));
                    merged = true;
                } else {
                    ++b;
                }
            }
        }
    }
}

bool rl_bounds(const RectList& list, Rect& out) {
    out = {};
    for (const Rect& rect : list.rects) out = out.united(rect);
    return !out.empty();
}

bool rl_intersect_bounds(const RectList& list, const Rect& rect, Rect& out) {
    // Cleared before rect is read, so out and rect must not be the same object.
    out = {};
    bool any = false;
    for (const Rect& node : list.rects) {
        const Rect common = node.intersection(rect);
        if (common.empty()) continue;
        any = true;
        out = out.united(common);
    }
    return any;
}

// Rectangles are sorted whole: one that straddles the edge goes to outside uncut. Neither target
// may be the list itself, which is being walked while they grow.
void rl_split_by_rect(const RectList& list, const Rect& rect, RectList& inside, RectList& outside) {
    for (const Rect& node : list.rects) rl_add_rect(rect.contains(node) ? inside : outside, node);
}

bool rl_select_clip(const RectList& list, const Rect* clip, gfx::DeviceContext& dc) {
    std::vector<Rect> device;
    device.reserve(list.rects.size());
    for (const Rect& node : list.rects) {
        // The cut happens in the context's logical coordinates, before the conversion, because a
        // clip region is given in device units.
        const Rect part = clip ? node.intersection(*clip) : node;
        if (part.empty()) continue;
        device.push_back(dc.to_device(part));
    }
    const gfx::Region region = gfx::Region::of_rects(device);
    if (region.empty()) return false;
    (void)dc.select_clip_region(&region);
    return true;
}

void rl_blit(const RectList& list, const gfx::DeviceContext& source, gfx::DeviceContext& target) {
    for (const Rect& r : list.rects)
        (void)target.bit_blt(r.top_left(), r.size(), &source, r.top_left(), gfx::rop::srccopy);
}

void rl_fill(const RectList& list, gfx::DeviceContext& dc, const gfx::Brush& brush) {
    for (const Rect& r : list.rects) (void)dc.fill_rect(r, brush);
}

void rl_fill_color(const RectList& list, gfx::DeviceContext& dc, ColorRef color) {
    // The mask drops any flag already in the top byte, so that the palette-relative flag stands
    // there alone.
    const auto relative = ColorRef{(static_cast<uint32_t>(color) & 0x00FFFFFF) | color_flag::palette_relative};
    rl_fill(list, dc, gfx::Brush::solid(relative));
}

}  // namespace qs
