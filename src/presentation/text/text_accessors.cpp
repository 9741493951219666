/*
 * Answers questions about a text record from its rectangles, characters, runs and items, and
 * changes its place or owner without laying it out at once. A new layout rectangle is only noted,
 * in the layout state and the move delta, for a later layout to act on. Positions become styles
 * through the run table.
 */
#include "presentation/text/text_accessors.h"

#include <algorithm>
#include <cstring>

#include "presentation/text/style_lists.h"
#include "presentation/text/text_scrolling.h"

namespace qs {

// A partly outdated layout also falls to whole, because the one state value cannot hold both a
// position and a pending move.
void ed_set_layout_rect(TextEdit& text, const Rect& layout) {
    const Rect old = text.layout;
    text.layout = layout;
    const bool laid_out = text.state == layout_state::current || text.state == layout_state::moved;
    const bool same_height = layout.height() == old.height() || layout.bottom == open_bottom;
    if (laid_out && layout.width() == old.width() && same_height) {
        // Added to, not assigned, since a state of moved may already owe a move: left going from
        // 10 to 15 and then to 12 leaves a delta of 5 - 3 = 2.
        text.move_delta = text.move_delta + Point{layout.left - old.left, layout.top - old.top};
        text.state = layout_state::moved;
    } else {
        text.state = layout_state::whole;
    }
}

Rect ed_get_outer_rect(const TextEdit& text) {
    Rect outer = text.view;
    outer.right += ed_scroll_bar_space(text);
    outer.bottom += ed_get_scroll_adjust(text);
    return outer;
}

void ed_set_outer_rect(TextEdit& text, const Rect& outer) {
    text.view = outer;
    text.view.right -= ed_scroll_bar_space(text);
    text.view.bottom -= ed_get_scroll_adjust(text);
}

Rect ed_get_frame_rect(const TextEdit& text) {
    Rect frame = text.view;
    if (text.frame_style > text_no_frame) frame = frame.inflated(1, 1);
    frame.right += ed_scroll_bar_width(text);
    frame.bottom += ed_get_scroll_adjust(text);
    return frame;
}

void ed_invalidate_layout(TextEdit& text) { text.state = layout_state::whole; }

void ed_set_owner(TextEdit& text, WindowId owner) {
    text.owner = owner;
    text.dc = nullptr;
    if (text.scroll) sb_set_owner(*text.scroll->bar, owner);
}

std::string ed_copy_range(const TextEdit& text, int32_t from, int32_t to) {
    from = std::clamp<int32_t>(from, 0, text.length());
    // With from as the lower bound a reversed range comes out empty: 8 to 3 becomes 8 to 8.
    to = std::clamp<int32_t>(to, from, text.length());
    return text.chars.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

int32_t ed_copy_range_to_buf(const TextEdit& text, int32_t from, int32_t to, std::span<char> buffer) {
    // An empty buffer has no room even for the NUL, and its size less 1 would wrap around.
    if (buffer.empty()) return 0;
    const std::string range = ed_copy_range(text, from, to);
    const size_t count = std::min(range.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), range.data(), count);
    buffer[count] = '\0';
    return static_cast<int32_t>(count);
}

StyleNumber ed_style_at(const TextEdit& text, int32_t position) {
    return text.runs[static_cast<size_t>(ed_run_index_at(text, position))].style;
}

int32_t ed_number_format_at(const TextEdit& text, int32_t position) {
    return txt_style_number_format(ed_style_at(text, position), text.style_slot);
}

// Items join only when each holds the position itself: [3, 8) and [5, 12) give [3, 12) at 6, but
// [5, 12) at 9.
std::optional<HotRange> ed_hot_range_at(const TextEdit& text, int32_t position) {
    std::optional<HotRange> range;
    for (const TextItem& item : text.items) {
        if (item.kind != TextItemKind::hot_text || position < item.start || position >= item.end) continue;
        const auto style = static_cast<StyleNumber>(item.data);
        if ((txt_style_flags(style, text.style_slot) & style_attr::hot_text) == 0) continue;
        if (!range) {
            range = HotRange{item.start, item.end};
        } else {
            range->start = std::min(range->start, item.start);
            range->end = std::max(range->end, item.end);
        }
    }
    return range;
}

}  // namespace qs
