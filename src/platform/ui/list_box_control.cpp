// The list box: strings with item data, sorted or in the order given, one or many selected, a vertical scroll bar
// of its own when the items outrun the box, keyboard and mouse selection, and owner-drawn items of a fixed height.
// The drop-down list of a combo box is a list box too, in a pop-up window that reports to the combo box.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/os/case_blind.h"
#include "platform/os/codepage.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/control_look.h"
#include "platform/ui/control_parts.h"
#include "platform/ui/list_box_parts.h"
#include "platform/ui/window_dc.h"

namespace qs::ui::detail {

using namespace qs::os;

namespace {

// In a multiple-selection list `selected` holds the selection; a single-selection list ignores it
// and uses `ListState::current`. `data` belongs to the caller: the list stores it and hands it
// back without looking inside.
struct Item {
    std::string text;
    uintptr_t data = 0;
    bool selected = false;
};

struct ListState {
    std::vector<Item> items;
    // -1 means that nothing is selected, and LB_GETCURSEL returns it as it is.
    int32_t current = -1;  // the selection of a single-selection list
    int32_t caret = 0;     // the item with the focus rectangle
    int32_t anchor = 0;    // where an extended selection started
    // The index of the first row shown. `set_top` keeps it between 0 and `max_top`, so code that
    // changes the items or the box size calls it again to restore that range.
    int32_t top = 0;
    // 0 means that no height was set, and `height_of` then measures the control's font.
    int32_t item_height = 0;
    bool focused = false;
    // While this is false, `refresh` does nothing, so a caller can add many strings without a
    // repaint for each one.
    bool redraw = true;
    bool tracking = false;  // the mouse is pressed in the list
    enum class Drag : uint8_t { none, up, down, thumb } drag = Drag::none;
    // How far below the thumb's top edge the mouse was pressed; `drag_thumb` subtracts it so that
    // the thumb does not jump to the pointer.
    int32_t thumb_offset = 0;
    WindowId combo{};  // the combo box that this drop-down list belongs to
};

// Looking a window up with `[]` creates its entry when there is none, so the helpers below must
// run only for list box windows, and not after WM_NCDESTROY has erased the entry. References into
// a std::map stay valid while other windows' entries come and go, which lets the code hold a
// `ListState&` across calls.
std::map<WindowId, ListState>& lists() {
    static std::map<WindowId, ListState> table;
    return table;
}

inline constexpr uint32_t scroll_timer = 0xFFF1;

WindowStyle style_of(WindowId window) { return window_style(window); }
bool multiple(WindowId window) { return (style_of(window) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool owner_drawn(WindowId window) { return (style_of(window) & LBS_OWNERDRAWFIXED) != 0; }
// A drop-down list counts as framed whatever its styles say, because `paint` draws a one-pixel
// frame around it.
bool framed(WindowId window) {
    return (style_of(window) & WS_BORDER) || (window_extended_style(window) & WS_EX_CLIENTEDGE) ||
           lists()[window].combo != WindowId::none;
}

// The area inside the frame: one pixel is taken from each side for a drop-down list's plain frame,
// two for the sunken edge of a framed list, none otherwise. These widths have to match what
// `paint` draws, or items would cover the frame.
Rect inner_rect(WindowId window) {
    const Rect whole = client_rect(window);
    if (lists()[window].combo != WindowId::none) return whole.inflated(-1, -1);
    return framed(window) ? whole.inflated(-2, -2) : whole;
}

// A stored height wins. Otherwise the font is measured anew on each call, so a list without a set
// height follows a change of font.
int32_t height_of(WindowId window) {
    ListState& state = lists()[window];
    if (state.item_height > 0) return state.item_height;
    gfx::DeviceContext dc;
    dc.select_font(control_font(window));
    return dc.text_metrics().height;
}

// Counts whole rows only: an inner height of 50 with 16-pixel items gives 3, though `paint` also
// draws the part of a fourth that shows. The minimum of 1 keeps paging and scrolling moving in a
// box lower than one item.
int32_t visible_rows(WindowId window) { return std::max(1, inner_rect(window).height() / height_of(window)); }

// A list of its own needs WS_VSCROLL to get a bar, while a drop-down list can always have one.
// LBS_DISABLENOSCROLL keeps the bar in view even when all items fit; `paint_scroll_bar` then draws
// its arrows as unusable.
bool needs_scroll_bar(WindowId window) {
    const ListState& state = lists()[window];
    if (!(style_of(window) & WS_VSCROLL) && state.combo == WindowId::none) return false;
    return static_cast<int32_t>(state.items.size()) > visible_rows(window) || (style_of(window) & LBS_DISABLENOSCROLL);
}

Rect items_rect(WindowId window) {
    Rect rect = inner_rect(window);
    if (needs_scroll_bar(window)) rect.right -= system_metric(SM_CXVSCROLL);
    return rect;
}

// Measured from `inner_rect`, not `items_rect`, since the latter has already given up this strip.
// The result means something only while `needs_scroll_bar` is true, so callers test that first.
Rect scroll_rect(WindowId window) {
    const Rect inner = inner_rect(window);
    return {inner.right - system_metric(SM_CXVSCROLL), inner.top, inner.right, inner.bottom};
}

// The largest `top` that still fills the box with whole rows: 10 items in 4 rows give 6. It is 0
// when everything fits.
int32_t max_top(WindowId window) {
    return std::max(0, static_cast<int32_t>(lists()[window].items.size()) - visible_rows(window));
}

// The scroll bar's parts: the arrow buttons and the thumb within the track between them.
struct ScrollParts {
    // `thumb` stays empty when there is nothing to scroll or no track to move in.
    Rect up, down, track, thumb;
};

ScrollParts scroll_parts(WindowId window) {
    const Rect bar = scroll_rect(window);
    // Halving the bar's height as a limit keeps the two arrow buttons from overlapping in a very
    // low box; the track between them then has no height or next to none.
    const int32_t arrow = std::min(system_metric(SM_CYVSCROLL), bar.height() / 2);
    ScrollParts parts;
    parts.up = {bar.left, bar.top, bar.right, bar.top + arrow};
    parts.down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    parts.track = {bar.left, parts.up.bottom, bar.right, parts.down.top};
    const ListState& state = lists()[window];
    const auto count = static_cast<int32_t>(state.items.size());
    const int32_t rows = visible_rows(window);
    const int32_t length = parts.track.height();
    if (count <= rows || length <= 0) return parts;
    // The thumb takes the share of the track that the visible rows take of the items, but at least
    // 8 pixels so it can still be grabbed. With a track of 100 pixels, 5 rows and 20 items it is
    // 25 pixels long, which leaves 75 to move in. At `top` 3 of a possible 15 it starts 75 * 3 /
    // 15 = 15 pixels down the track.
    const int32_t thumb = std::max(8, length * rows / count);
    const int32_t room = length - thumb;
    const int32_t y = parts.track.top + (max_top(window) ? room * state.top / max_top(window) : 0);
    parts.thumb = {bar.left, y, bar.right, y + thumb};
    return parts;
}

void refresh(WindowId window) {
    if (lists()[window].redraw) invalidate_rect(window, nullptr, false);
}

// A drop-down list sends each code to its combo box and nothing to a parent. For other lists the
// selection and double-click codes need LBS_NOTIFY, while the focus codes go to the parent
// regardless of that style.
void notify(WindowId window, uint16_t code) {
    ListState& state = lists()[window];
    if (state.combo != WindowId::none) {
        combo_list_notice(state.combo, code);
        return;
    }
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL) {
        if (!(style_of(window) & LBS_NOTIFY)) return;
    }
    notify_parent(window, code);
}

// Callers may pass a row out of range, such as `top - 1` at the very start, because the value is
// clamped here. An unchanged `top` causes no repaint, so a caller that altered the items
// themselves must also call `refresh`.
void set_top(WindowId window, int32_t top) {
    ListState& state = lists()[window];
    top = std::clamp(top, 0, max_top(window));
    if (top == state.top) return;
    state.top = top;
    refresh(window);
}

// Scrolls by the least that brings the item fully into view. With 5 rows, item 12 below the box
// sets `top` to 8, so that rows 8 to 12 show; an item already in view leaves `top` alone.
void show_item(WindowId window, int32_t index) {
    ListState& state = lists()[window];
    if (index < state.top)
        set_top(window, index);
    else if (index >= state.top + visible_rows(window))
        set_top(window, index - visible_rows(window) + 1);
}

void paint_scroll_bar(gfx::DeviceContext& dc, WindowId window) {
    const ListState& state = lists()[window];
    const ScrollParts parts = scroll_parts(window);
    const bool usable = static_cast<int32_t>(state.items.size()) > visible_rows(window) && is_enabled(window);
    draw_arrow_button(dc, parts.up, true, state.drag == ListState::Drag::up, usable);
    draw_arrow_button(dc, parts.down, false, state.drag == ListState::Drag::down, usable);
    // The track is a checker of face and highlight, as the scroll bars of the time have it.
    for (int32_t y = parts.track.top; y < parts.track.bottom; ++y)
        for (int32_t x = parts.track.left; x < parts.track.right; ++x)
            dc.set_pixel({x, y}, system_color(((x + y) & 1) ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT));
    // With nothing to scroll the thumb rectangle is empty, and only the track is seen.
    if (!parts.thumb.empty()) {
        fill_system(dc, parts.thumb, COLOR_BTNFACE);
        draw_edge(dc, parts.thumb, Edge::raised);
    }
}

void paint_item(gfx::DeviceContext& dc, WindowId window, int32_t index, const Rect& rect) {
    ListState& state = lists()[window];
    const Item& item = state.items[static_cast<size_t>(index)];
    // The two kinds of list keep their selection in different places, so the test has to follow
    // the style.
    const bool selected = multiple(window) ? item.selected : index == state.current;
    // A drop-down list shows no focus rectangle, as the keyboard focus stays with its combo box.
    const bool focus = state.focused && index == state.caret && state.combo == WindowId::none;
    if (owner_drawn(window)) {
        // The parent gets the item's index, state and data, but not its text; it can fetch that
        // with LB_GETTEXT. `draw` lives on this stack frame, so the pointer is good only until the
        // message returns. The background is filled beforehand, and selection colours and the
        // focus rectangle are left to the parent.
        DrawItem draw{.control_type = ODT_LISTBOX,
                      .control_id = window_control_id(window),
                      .item_id = index,
                      .action = ODA_DRAWENTIRE,
                      .state = (selected ? ODS_SELECTED : 0u) | (focus ? ODS_FOCUS : 0u) |
                               (is_enabled(window) ? 0u : ODS_DISABLED),
                      .item_window = window,
                      .dc = &dc,
                      .rect = rect,
                      .item_data = item.data};
        fill_system(dc, rect, COLOR_WINDOW);
        send_message(parent_window(window), WM_DRAWITEM, static_cast<WParam>(draw.control_id),
                     reinterpret_cast<LParam>(&draw));
        return;
    }
    fill_system(dc, rect, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    dc.set_text_color(system_color(!is_enabled(window) ? COLOR_GRAYTEXT
                                   : selected          ? COLOR_HIGHLIGHTTEXT
                                                       : COLOR_WINDOWTEXT));
    draw_label(dc, rect.inflated(-2, 0), item.text, label_flag::no_prefix | label_flag::vcenter);
    if (focus) draw_focus_rect(dc, rect);
}

void paint(WindowId window) {
    PaintDc dc(window);
    if (!dc) return;
    ListState& state = lists()[window];
    const Rect whole = client_rect(window);
    if (state.combo != WindowId::none) {
        dc->frame_rect(whole, gfx::Brush::solid(system_color(COLOR_WINDOWFRAME)));
    } else if (framed(window)) {
        draw_edge(*dc, whole, Edge::sunken);
    }
    // The frame, this area and the scroll bar together cover the client area, which is why
    // WM_ERASEBKGND has nothing to do.
    const Rect area = items_rect(window);
    fill_system(*dc, area, COLOR_WINDOW);
    dc->select_font(control_font(window));
    const int32_t height = height_of(window);
    {
        // Clipping stops a partly visible last row from running over the frame. It is confined to
        // this block because the scroll bar, painted afterwards, lies outside the clipped area.
        gfx::SavedDc saved(*dc);
        dc->intersect_clip_rect(area);
        for (int32_t i = state.top, y = area.top; i < static_cast<int32_t>(state.items.size()) && y < area.bottom;
             ++i, y += height)
            paint_item(*dc, window, i, {area.left, y, area.right, y + height});
        // An empty list has no item to carry the focus rectangle, so it is drawn where the first
        // row would be.
        if (state.items.empty() && state.focused && state.combo == WindowId::none)
            draw_focus_rect(*dc, {area.left, area.top, area.right, area.top + height});
    }
    if (needs_scroll_bar(window)) paint_scroll_bar(*dc, window);
}

// Inserts the text and returns the index it got. When `sorted` is true the given index is ignored;
// otherwise -1 appends, and another index outside 0 to the item count returns LB_ERR with the list
// unchanged.
int32_t insert_at(WindowId window, int32_t index, std::string_view text, bool sorted) {
    ListState& state = lists()[window];
    auto& items = state.items;
    if (sorted) {
        // Sorted lists compare as the system's collation does, whatever the letter case.
        const auto at = std::upper_bound(items.begin(), items.end(), text, [](std::string_view t, const Item& item) {
            return os::compare_text_ignoring_case(t, item.text) < 0;
        });
        // `upper_bound` relies on the items being in this order already, and it places a new
        // string after its equals: "BOB" added to "apple", "Bob" gets index 2.
        index = static_cast<int32_t>(at - items.begin());
    } else if (index < 0 || index > static_cast<int32_t>(items.size())) {
        if (index != -1) return LB_ERR;
        index = static_cast<int32_t>(items.size());
    }
    items.insert(items.begin() + index, Item{std::string(text), 0, false});
    // An item at or after the insertion point moves down by one, so the selection follows its
    // item: with `current` 2, an insertion at 2 makes it 3.
    if (state.current >= index) ++state.current;
    // The comparison is strict here, so that the first string put into an empty list leaves the
    // caret at 0 instead of pushing it to 1, past the end.
    if (state.caret > index) ++state.caret;
    refresh(window);
    return index;
}

// WParam is unsigned, so a negative index arrives as a huge number and fails this one comparison
// too. In an empty list no index is valid.
bool valid(const ListState& state, WParam index) { return index < state.items.size(); }

// Looks for the whole text, or for items that begin with it, ignoring case in both. The search
// starts after `after` and wraps round, testing `after` itself last: with 5 items and `after` 3
// the order is 4, 0, 1, 2, 3.
int32_t find_string(const ListState& state, int32_t after, std::string_view text, bool exact) {
    const auto count = static_cast<int32_t>(state.items.size());
    if (count == 0) return LB_ERR;
    // From -1 the first step lands on item 0. A starting point out of range is treated the same
    // way instead of failing.
    const int32_t start = (after < -1 || after >= count) ? -1 : after;
    for (int32_t step = 1; step <= count; ++step) {
        const int32_t i = (start + step) % count;
        const std::string& candidate = state.items[static_cast<size_t>(i)].text;
        if (exact ? os::equal_case_blind(candidate, text)
                  : candidate.size() >= text.size() && os::equal_case_blind(candidate.substr(0, text.size()), text))
            return i;
    }
    return LB_ERR;
}

// Moves the selection (and the caret) to `index` as a click or a key does, and tells the parent.
void choose(WindowId window, int32_t index, bool extend, bool toggle) {
    // `extend` and `toggle` matter only to multiple-selection lists. Input from the mouse and
    // keyboard comes through here, whereas messages such as LB_SETCURSEL set the state directly
    // and so send no LBN_SELCHANGE.
    ListState& state = lists()[window];
    const auto count = static_cast<int32_t>(state.items.size());
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    bool changed = false;
    if (style_of(window) & LBS_MULTIPLESEL) {
        // Without `toggle` only the caret moves in this kind of list, which is how a typed letter
        // finds an item without selecting it.
        if (toggle) {
            state.items[static_cast<size_t>(index)].selected ^= true;
            changed = true;
        }
    } else if (style_of(window) & LBS_EXTENDEDSEL) {
        // A plain choice sets a new anchor, so the range is that one item. With `extend` the old
        // anchor stays: anchor 2 and index 5 select items 2 to 5, and a later index 3 shrinks that
        // to 2 and 3. Items outside the range are cleared unless `toggle` is set, in which case
        // they keep their selection.
        if (!extend) state.anchor = index;
        const int32_t low = std::min(state.anchor, index);
        const int32_t high = std::max(state.anchor, index);
        for (int32_t i = 0; i < count; ++i) {
            const bool want =
                (i >= low && i <= high) || (toggle && state.items[static_cast<size_t>(i)].selected && i != index);
            if (state.items[static_cast<size_t>(i)].selected != want) changed = true;
            state.items[static_cast<size_t>(i)].selected = want;
        }
    } else {
        changed = state.current != index;
        state.current = index;
    }
    state.caret = index;
    show_item(window, index);
    refresh(window);
    // Sent last, so that a parent that queries the list while handling the notice sees the new
    // selection, caret and scroll position.
    if (changed) notify(window, LBN_SELCHANGE);
}

// The answer is not limited to existing items, so callers must check it. A point above the items
// gives `top - 1`, which is -1 in a list scrolled to its start, and a point under the last item
// gives an index past the end. With `top` 3 and 16-pixel rows, 40 pixels down is item 5.
int32_t item_at(WindowId window, Point at) {
    const ListState& state = lists()[window];
    const Rect area = items_rect(window);
    if (at.y < area.top) return state.top - 1;
    const int32_t index = state.top + (at.y - area.top) / height_of(window);
    return index;
}

void scroll_click(WindowId window, Point at) {
    ListState& state = lists()[window];
    const ScrollParts parts = scroll_parts(window);
    // The order of tests matters: what is neither an arrow nor the thumb must be track, and the
    // side of the thumb it lies on decides whether to page up or down.
    if (parts.up.contains(at)) {
        state.drag = ListState::Drag::up;
        set_top(window, state.top - 1);
    } else if (parts.down.contains(at)) {
        state.drag = ListState::Drag::down;
        set_top(window, state.top + 1);
    } else if (parts.thumb.contains(at)) {
        state.drag = ListState::Drag::thumb;
        state.thumb_offset = at.y - parts.thumb.top;
    } else if (at.y < parts.thumb.top) {
        set_top(window, state.top - visible_rows(window));
    } else {
        set_top(window, state.top + visible_rows(window));
    }
    if (state.drag == ListState::Drag::up || state.drag == ListState::Drag::down) {
        // Holding an arrow keeps scrolling.
        set_timer(window, scroll_timer, 100);
    }
    set_capture(window);
    refresh(window);
}

void drag_thumb(WindowId window, Point at) {
    ListState& state = lists()[window];
    const ScrollParts parts = scroll_parts(window);
    const int32_t room = parts.track.height() - parts.thumb.height();
    if (room <= 0) return;
    const int32_t y = at.y - state.thumb_offset - parts.track.top;
    // The inverse of the thumb placement in `scroll_parts`; adding half of `room` rounds to the
    // nearest row. With 75 pixels of room and a `max_top` of 15, an offset of 33 gives (495 + 37)
    // / 75 = 7. Dragging beyond either end of the track is handled by the clamp in `set_top`.
    set_top(window, (y * max_top(window) + room / 2) / room);
}

// Returns whether the key was used; a key that was not goes on to `def_window_proc`.
bool key_down(WindowId window, WParam key) {
    ListState& state = lists()[window];
    const auto count = static_cast<int32_t>(state.items.size());
    if (count == 0) return false;
    const int32_t from = multiple(window) ? state.caret : std::max(state.current, 0);
    // Paging moves one row less than the box shows, so one row stays in view for orientation: 5
    // visible rows give a step of 4.
    const int32_t page = std::max(1, visible_rows(window) - 1);
    int32_t to = from;
    switch (key) {
        // With nothing selected in a single-selection list, up and down both pick item 0 instead
        // of stepping from it.
        case VK_UP: to = state.current < 0 && !multiple(window) ? 0 : from - 1; break;
        case VK_DOWN: to = state.current < 0 && !multiple(window) ? 0 : from + 1; break;
        case VK_PRIOR: to = from - page; break;
        case VK_NEXT: to = from + page; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = count - 1; break;
        case VK_SPACE:
            if (style_of(window) & LBS_MULTIPLESEL) {
                choose(window, state.caret, false, true);
                return true;
            }
            return false;
        default: return false;
    }
    to = std::clamp(to, 0, count - 1);
    if (style_of(window) & LBS_MULTIPLESEL) {
        // Arrows move only the focus in a multiple-selection list; the space bar selects.
        state.caret = to;
        show_item(window, to);
        refresh(window);
        return true;
    }
    // The high bit of the key state means that the key is held down. Shift extends the range in an
    // LBS_EXTENDEDSEL list and makes no difference to a single selection.
    choose(window, to, (key_state(VK_SHIFT) & 0x8000) != 0, false);
    return true;
}

void type_to_find(WindowId window, uint8_t c) {
    ListState& state = lists()[window];
    const char wanted[] = {static_cast<char>(c), 0};
    // The search begins after the present item, so pressing the same letter again goes on to the
    // next item that starts with it and wraps round at the end.
    const int32_t start = multiple(window) ? state.caret : state.current;
    const int32_t found = find_string(state, start, wanted, false);
    if (found >= 0) choose(window, found, false, false);
}

// Returns the length without the terminating zero. The message carries no buffer size, so the
// caller must provide LB_GETTEXTLEN plus one bytes; with a null buffer only the length is
// answered.
LResult get_text(const ListState& state, WParam index, LParam lparam) {
    if (!valid(state, index)) return LB_ERR;
    const std::string& text = state.items[index].text;
    if (auto* buffer = reinterpret_cast<char*>(lparam)) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
    }
    return static_cast<LResult>(text.size());
}

LResult procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    LResult answer = 0;
    if (font_message(window, message, wparam, lparam, answer)) return answer;
    ListState& state = lists()[window];
    switch (message) {
        case WM_CREATE:
            // A creation parameter marks the window as a drop-down list and points to the id of
            // its combo box. The id is copied at once, so the pointer need not outlive this
            // message.
            if (const auto* spec = reinterpret_cast<const CreateWindowSpec*>(lparam); spec && spec->create_param)
                state.combo = *static_cast<const WindowId*>(spec->create_param);
            if (owner_drawn(window) && state.combo == WindowId::none) {
                // The parent is offered the font's height and may replace it in the structure. The
                // result is kept at 1 or more because `visible_rows` and `item_at` divide by it.
                MeasureItem measure{.control_type = ODT_LISTBOX,
                                    .control_id = window_control_id(window),
                                    .item_height = height_of(window)};
                send_message(parent_window(window), WM_MEASUREITEM, static_cast<WParam>(measure.control_id),
                             reinterpret_cast<LParam>(&measure));
                state.item_height = std::max(1, measure.item_height);
            }
            return 0;
        case WM_PAINT: paint(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_NCCALCSIZE:
        case WM_NCPAINT:
            // The list draws its frame and its scroll bar inside itself: all of the window is client area.
            return 0;
        case WM_MOUSEACTIVATE:
            // A drop-down list leaves the dialog active, so that its combo box keeps the focus.
            if (state.combo != WindowId::none) return MA_NOACTIVATE;
            break;
        case WM_SETREDRAW:
            state.redraw = wparam != 0;
            // Repaints the whole box, since changes made while drawing was off were not recorded
            // as invalid areas.
            if (state.redraw) invalidate_rect(window, nullptr, true);
            return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            state.focused = true;
            refresh(window);
            notify(window, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            state.focused = false;
            refresh(window);
            notify(window, LBN_KILLFOCUS);
            return 0;
        case WM_ENABLE: refresh(window); return 0;
        case WM_SIZE:
            // A taller box lowers `max_top`, so passing the old `top` again pulls it back into
            // range: 10 items at `top` 6 in a box that grows from 4 rows to 8 end up at `top` 2.
            set_top(window, state.top);
            refresh(window);
            return def_window_proc(window, message, wparam, lparam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const Point at = lparam_point(lparam);
            if (state.combo == WindowId::none && focus_window() != window) set_focus(window);
            // Tested before the items, because `item_at` looks only at the height of the point and
            // would take a click on the bar for a click on a row.
            if (needs_scroll_bar(window) && scroll_rect(window).contains(at)) {
                scroll_click(window, at);
                return 0;
            }
            // A drop-down list that holds the mouse capture also gets presses outside its window;
            // such a press cancels the choice.
            if (state.combo != WindowId::none && !client_rect(window).contains(at)) {
                combo_list_notice(state.combo, LBN_SELCANCEL);
                return 0;
            }
            const int32_t index = item_at(window, at);
            if (index < 0 || index >= static_cast<int32_t>(state.items.size())) return 0;
            const bool control = wparam & MK_CONTROL;
            // An LBS_MULTIPLESEL list toggles on a plain click, while the extended kind needs the
            // Control key to keep the other items selected.
            choose(window, index, (wparam & MK_SHIFT) != 0, (style_of(window) & LBS_MULTIPLESEL) || control);
            state.tracking = true;
            set_capture(window);
            // The second press has already gone through `choose` like the first, so the selection
            // is up to date when this notice arrives.
            if (message == WM_LBUTTONDBLCLK) notify(window, LBN_DBLCLK);
            return 0;
        }
        case WM_MOUSEMOVE: {
            const Point at = lparam_point(lparam);
            if (state.drag == ListState::Drag::thumb) {
                drag_thumb(window, at);
                return 0;
            }
            // In a drop-down list the selection follows the pointer with no button pressed;
            // elsewhere the mouse must have been pressed on an item first.
            const bool hovering = state.combo != WindowId::none && client_rect(window).contains(at) &&
                                  !(needs_scroll_bar(window) && scroll_rect(window).contains(at));
            if (!state.tracking && !hovering) return 0;
            if (style_of(window) & LBS_MULTIPLESEL) return 0;
            const int32_t index = item_at(window, at);
            if (index < 0 && state.tracking) set_top(window, state.top - 1);
            if (index >= state.top + visible_rows(window) && state.tracking) set_top(window, state.top + 1);
            if (index >= 0 && index < static_cast<int32_t>(state.items.size()))
                choose(window, std::clamp(index, state.top, state.top + visible_rows(window) - 1), true, false);
            return 0;
        }
        case WM_LBUTTONUP: {
            // Both facts are saved before the state is reset, as the decisions below still depend
            // on them.
            const bool was_tracking = state.tracking;
            const bool was_scrolling = state.drag != ListState::Drag::none;
            state.tracking = false;
            if (was_scrolling) {
                kill_timer(window, scroll_timer);
                state.drag = ListState::Drag::none;
                refresh(window);
            }
            // This returns before the capture is released, so a drop-down list goes on receiving
            // the mouse after the button is up. Letting go of an arrow or the thumb does not count
            // as making a choice.
            if (state.combo != WindowId::none) {
                if (client_rect(window).contains(lparam_point(lparam)) && !was_scrolling)
                    combo_list_notice(state.combo, LBN_DBLCLK);  // a choice made: the list closes
                return 0;
            }
            if ((was_tracking || was_scrolling) && capture_window() == window) release_capture();
            return 0;
        }
        case WM_TIMER:
            if (wparam == scroll_timer) {
                // One row for each tick while the arrow is held; `set_top` makes further ticks
                // harmless at either end.
                if (state.drag == ListState::Drag::up) set_top(window, state.top - 1);
                if (state.drag == ListState::Drag::down) set_top(window, state.top + 1);
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // The capture can be lost in the middle of a drag, with no button-up to follow.
            // Without this cleanup the timer would go on scrolling and the arrow would stay
            // pressed.
            state.tracking = false;
            if (state.drag != ListState::Drag::none) {
                kill_timer(window, scroll_timer);
                state.drag = ListState::Drag::none;
                refresh(window);
            }
            return 0;
        // The high word is a signed distance, 120 for each notch and positive when the wheel turns
        // away from the user. A value of -240 scrolls down 6 rows, while less than a full notch
        // divides to 0 and does nothing.
        case WM_MOUSEWHEEL: set_top(window, state.top - static_cast<int16_t>(wparam >> 16) / 120 * 3); return 0;
        case WM_KEYDOWN:
            if (key_down(window, wparam)) return 0;
            break;
        case WM_CHAR:
            // The space and the control characters are left out, as keys like these are dealt with
            // in WM_KEYDOWN.
            if (wparam > ' ') type_to_find(window, static_cast<uint8_t>(wparam));
            return 0;

        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            const char* text = reinterpret_cast<const char*>(lparam);
            // LB_INSERTSTRING puts the string where the caller asks even in an LBS_SORT list; only
            // LB_ADDSTRING looks for the sorted place.
            const bool sorted = message == LB_ADDSTRING && (style_of(window) & LBS_SORT);
            const int32_t at = message == LB_ADDSTRING ? -1 : static_cast<int32_t>(wparam);
            return insert_at(window, at, text ? text : "", sorted);
        }
        case LB_DELETESTRING: {
            if (!valid(state, wparam)) return LB_ERR;
            const auto index = static_cast<int32_t>(wparam);
            state.items.erase(state.items.begin() + index);
            // Deleting the selected item leaves nothing selected, and deleting one before it moves
            // the index along: with `current` 4, deleting item 2 makes it 3.
            if (state.current == index)
                state.current = -1;
            else if (state.current > index)
                --state.current;
            if (state.caret >= static_cast<int32_t>(state.items.size())) state.caret = std::max(0, state.caret - 1);
            // Fewer items may lower `max_top`, so `top` is clamped again. The separate `refresh`
            // is needed because `set_top` repaints only when `top` changes.
            set_top(window, state.top);
            refresh(window);
            return static_cast<LResult>(state.items.size());
        }
        case LB_RESETCONTENT:
            state.items.clear();
            state.current = -1;
            // Only what refers to items is reset; the item height, the focus flag and the link to
            // the combo box outlive the contents.
            state.caret = state.anchor = state.top = 0;
            refresh(window);
            return 0;
        case LB_SETSEL: {
            if (!(style_of(window) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return LB_ERR;
            // The index comes in `lparam` and the on or off value in `wparam`. An index of -1 sets
            // every item and leaves the caret where it is.
            const auto index = static_cast<int32_t>(lparam);
            if (index == -1) {
                for (Item& item : state.items) item.selected = wparam != 0;
            } else if (valid(state, static_cast<WParam>(index))) {
                state.items[static_cast<size_t>(index)].selected = wparam != 0;
                state.caret = index;
            } else {
                return LB_ERR;
            }
            refresh(window);
            return 0;
        }
        case LB_SETCURSEL: {
            if (multiple(window)) return LB_ERR;
            const auto index = static_cast<int32_t>(wparam);
            if (index < 0 || !valid(state, wparam)) {
                state.current = -1;
                refresh(window);
                return LB_ERR;  // clearing the selection with -1 answers it too
            }
            state.current = state.caret = index;
            show_item(window, index);
            refresh(window);
            return index;
        }
        case LB_GETSEL:
            if (!valid(state, wparam)) return LB_ERR;
            return multiple(window) ? state.items[wparam].selected : static_cast<int32_t>(wparam) == state.current;
        case LB_GETCURSEL:
            // A multiple-selection list answers its caret item, as Windows does.
            if (multiple(window)) return state.items.empty() ? LB_ERR : state.caret;
            return state.current;
        case LB_GETTEXT: return get_text(state, wparam, lparam);
        case LB_GETTEXTLEN:
            return valid(state, wparam) ? static_cast<LResult>(state.items[wparam].text.size()) : LB_ERR;
        case LB_GETCOUNT: return static_cast<LResult>(state.items.size());
        case LB_SELECTSTRING: {
            const char* text = reinterpret_cast<const char*>(lparam);
            const int32_t found = find_string(state, static_cast<int32_t>(wparam), text ? text : "", false);
            // A match is only made current in a single-selection list; a multiple-selection list
            // gets LB_ERR even when the text is found.
            if (found < 0 || multiple(window)) return LB_ERR;
            state.current = state.caret = found;
            show_item(window, found);
            refresh(window);
            return found;
        }
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: {
            const char* text = reinterpret_cast<const char*>(lparam);
            return find_string(state, static_cast<int32_t>(wparam), text ? text : "", message == LB_FINDSTRINGEXACT);
        }
        case LB_GETTOPINDEX: return state.top;
        case LB_SETTOPINDEX:
            // An empty list accepts any index here, and the clamp in `set_top` turns it into 0.
            if (!valid(state, wparam) && !state.items.empty()) return LB_ERR;
            set_top(window, static_cast<int32_t>(wparam));
            return 0;
        case LB_GETSELCOUNT: {
            if (!multiple(window)) return LB_ERR;
            return static_cast<LResult>(
                std::count_if(state.items.begin(), state.items.end(), [](const Item& item) { return item.selected; }));
        }
        case LB_GETSELITEMS: {
            if (!multiple(window)) return LB_ERR;
            auto* out = reinterpret_cast<int32_t*>(lparam);
            size_t written = 0;
            // `wparam` is the number of entries the caller's array holds, and the loop stops when
            // it is full. The indexes come out in ascending order, and with a null array they are
            // counted up to the same limit.
            for (size_t i = 0; i < state.items.size() && written < wparam; ++i)
                if (state.items[i].selected) {
                    if (out) out[written] = static_cast<int32_t>(i);
                    ++written;
                }
            return static_cast<LResult>(written);
        }
        case LB_GETITEMRECT: {
            auto* out = reinterpret_cast<Rect*>(lparam);
            if (!out || !valid(state, wparam)) return LB_ERR;
            const Rect area = items_rect(window);
            // The item need not be in view. With `top` 3 and 16-pixel rows, item 1 gets a
            // rectangle that starts 32 pixels above the item area.
            const int32_t y = area.top + (static_cast<int32_t>(wparam) - state.top) * height_of(window);
            *out = {area.left, y, area.right, y + height_of(window)};
            return 1;
        }
        // Item data equal to LB_ERR cannot be told from a failed call by the answer alone.
        case LB_GETITEMDATA: return valid(state, wparam) ? static_cast<LResult>(state.items[wparam].data) : LB_ERR;
        case LB_SETITEMDATA:
            if (!valid(state, wparam)) return LB_ERR;
            state.items[wparam].data = static_cast<uintptr_t>(lparam);
            return 0;
        case LB_SETCARETINDEX:
            if (!valid(state, wparam)) return LB_ERR;
            state.caret = static_cast<int32_t>(wparam);
            show_item(window, state.caret);
            refresh(window);
            return 0;
        case LB_GETCARETINDEX: return state.caret;
        case LB_SETITEMHEIGHT:
            // The lower limit of 1 matters twice: 0 would mean "use the font's height" to
            // `height_of`, and row heights are used as divisors.
            state.item_height = std::clamp(static_cast<int32_t>(lparam), 1, 255);
            refresh(window);
            return 0;
        case LB_GETITEMHEIGHT: return height_of(window);
        case WM_NCDESTROY:
            kill_timer(window, scroll_timer);
            // `state` refers to the erased entry from here on, so nothing after this line may use
            // it or call a helper that looks the window up, which would create the entry again.
            lists().erase(window);
            forget_control_font(window);
            break;
        default: break;
    }
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

// CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK; without it the second press would
// arrive as another WM_LBUTTONDOWN and LBN_DBLCLK would not be sent for it.
void register_list_box_class() {
    (void)register_class({.name = list_box_class, .style = CS_GLOBALCLASS | CS_DBLCLKS, .procedure = procedure});
}

// Uses `count` and not `[]`, so that asking about some other window does not create an entry for
// it. The answer turns false once WM_NCDESTROY has been handled.
bool is_list_box(WindowId window) { return lists().count(window) != 0; }

}  // namespace qs::ui::detail
