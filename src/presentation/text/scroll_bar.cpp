/*
 * Draws a vertical scroll bar and runs its mouse tracking, with every part's place worked out from
 * the bar's one rectangle. A press enters at sb_mouse_down, which picks the part and stays in
 * track until the button is up; the repeat and thumb functions there turn the pointer into a new
 * position. They all go through move_to, which clamps, stores, redraws and reports. Positions are
 * held multiplied by the unit, so the bar can stand between two lines, while callers give and get
 * plain indexes. sb_set_range has to come before a position other than 0 can be kept.
 */
#include "presentation/text/scroll_bar.h"

#include <algorithm>
#include <array>

#include "foundation/keys/key_codes.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/clock.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/cursors.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/stage/screen_update.h"
#include "presentation/stage/stage_waiting.h"
#include "presentation/stage/symbols.h"

namespace qs {

namespace {

constexpr int32_t arrow_size_old = 9;
constexpr int32_t arrow_size_current = 15;
// The current look's track lies this far inside each end; the old look's ends above the arrows box.
constexpr int32_t current_track_inset = 15;
constexpr int32_t old_track_top = 1;
constexpr int32_t old_track_bottom_inset = 19;
constexpr int32_t thumb_height_old = 7;
constexpr int32_t thumb_height_new_shell = 6;
constexpr int32_t thumb_height_older_shell = 16;
// What the thumb cannot travel of the bar's length.
constexpr int32_t travel_loss_old = 29;
// The track's two insets, the thumb's height and one spare row: 15 + 15 + 6 + 1 = 37, and with the
// 16-row thumb 47. A change to an inset or a thumb height has to be carried over here, or the
// thumb stops short of the track's end or runs over it.
constexpr int32_t travel_loss_new_shell = 37;
constexpr int32_t travel_loss_older_shell = 47;
// old_look_step divides by 7, which is this less 2, so that the step at full speed is exactly
// page_step.
constexpr int32_t fastest_old_look_speed = 9;

// Auto-repeat begins this long after the press, then steps at this pace, the screen shown between steps.
constexpr uint32_t repeat_delay_ms = 200;
constexpr uint32_t repeat_interval_ms = 50;

// Where the six pictures of a bar lie in its symbol bitmap.
enum class ScrollImage : uint8_t { arrows_box, thumb_face, down_arrow, down_pressed, up_arrow, up_pressed };
// Indexed by the value of ScrollImage, so both must keep the same order. The old look draws the
// joint arrows box, the current look the four single arrows.
constexpr std::array<Rect, 6> image_sources{{
    {0, 0, 14, 19},
    {14, 0, 26, 14},
    {26, 0, 40, 15},
    {40, 0, 54, 15},
    {54, 0, 68, 15},
    {68, 0, 82, 15},
}};

// sb_create takes its look as an argument and does not read this, so a change here leaves existing
// bars as they are.
bool old_style_option = false;

// Takes 64 bits so that callers can add a step to a position near the top of the range without
// overflow. The inner max keeps the upper bound from falling below 0, which std::clamp does not
// allow.
int32_t clamp_position(const ScrollBar& bar, int64_t position) {
    return static_cast<int32_t>(std::clamp<int64_t>(position, 0, std::max(0, bar.range)));
}

// One row taller than two arrows: for a bar ending at 200 the box runs from 180 to 199, 19 rows,
// the height of its picture.
Rect arrows_box(const ScrollBar& bar) {
    const int32_t a = sb_arrow_size(bar);
    return {bar.bar.left + 1, bar.bar.bottom - 2 - 2 * a, bar.bar.right - 1, bar.bar.bottom - 1};
}

int32_t symbol_of(const ScrollBar& bar) {
    if (bar.old_look) return symbol::old_scroll_bar;
    return ut_new_shell() ? symbol::new_shell_scroll_bar : symbol::scroll_bar;
}

void draw_image(const ScrollBar& bar, gfx::DeviceContext& dc, ScrollImage image, const Rect& destination) {
    (void)sym_stretch(dc, symbol_bitmap_base + symbol_of(bar), destination, image_sources[static_cast<size_t>(image)],
                      SymbolMode::copy);
}

ColorRef frame_colour() { return ui::system_color(ui::COLOR_WINDOWFRAME); }

// Filling the whole track first wipes out the thumb at its former place, so a move needs no record
// of where it stood.
void draw_track(const ScrollBar& bar, gfx::DeviceContext& dc) {
    if (!bar.thumb_enabled) return;
    (void)dc.fill_rect(sb_track(bar), gfx::Brush::solid(ui::system_color(ui::COLOR_SCROLLBAR)));
    const Rect thumb = sb_thumb(bar);
    (void)dc.frame_rect(thumb, gfx::Brush::solid(frame_colour()));
    draw_image(bar, dc, ScrollImage::thumb_face, thumb.inflated(-1, -1));
}

void draw_arrows(const ScrollBar& bar, gfx::DeviceContext& dc) {
    // The page area uses the same values in `pressed`, so only the tracked part tells whether an
    // arrow is meant.
    const bool held = bar.tracking == ScrollPart::arrows;
    if (bar.old_look) {
        const Rect box = arrows_box(bar);
        (void)dc.fill_rect({box.left, box.top - 1, box.right, box.top}, gfx::Brush::solid(frame_colour()));
        // Painting the box afresh also undoes an earlier inversion; without it a second
        // invert_rect would turn a held arrow back to normal.
        draw_image(bar, dc, ScrollImage::arrows_box, box);
        if (held && bar.pressed == scroll_press::up) (void)dc.invert_rect(sb_up_arrow(bar));
        if (held && bar.pressed == scroll_press::down) (void)dc.invert_rect(sb_down_arrow(bar));
        return;
    }
    const bool down = held && bar.pressed == scroll_press::down;
    const bool up = held && bar.pressed == scroll_press::up;
    draw_image(bar, dc, down ? ScrollImage::down_pressed : ScrollImage::down_arrow, sb_down_arrow(bar));
    draw_image(bar, dc, up ? ScrollImage::up_pressed : ScrollImage::up_arrow, sb_up_arrow(bar));
}

// Draws into the text's context while it has one, else through the owner window's.
template <typename Draw>
void with_context(const ScrollBar& bar, Draw draw) {
    if (bar.text_context) {
        if (gfx::DeviceContext* dc = bar.text_context()) {
            draw(*dc);
            return;
        }
    }
    if (bar.owner == WindowId{}) return;
    ui::WindowDc dc = scr_get_dc(bar.owner);
    if (dc) draw(*dc);
}

void report(ScrollBar& bar, bool by_user) {
    if (bar.notify) bar.notify(bar, sb_get_position(bar), by_user);
}

// Moves to a new position, showing the thumb there; false when the position stays.
bool move_to(ScrollBar& bar, int64_t position) {
    const int32_t next = clamp_position(bar, position);
    if (next == bar.position) return false;
    // Stored before drawing and reporting, since both read it from the bar. The index reported may
    // be the same as last time: with a unit of 16, going from 20 to 25 reports 1 again.
    bar.position = next;
    with_context(bar, [&](gfx::DeviceContext& dc) { draw_track(bar, dc); });
    report(bar, true);
    return true;
}

// The bar's rectangle is in stage coordinates, so the cursor goes from screen to client and then
// to stage before it is compared with any part.
Point pointer(const ScrollBar& bar) {
    Point at = ui::screen_to_client(bar.owner, ui::cursor_position());
    scr_client_to_stage_pt(at);
    return at;
}

int16_t arrow_under(const ScrollBar& bar, Point at) {
    if (sb_down_arrow(bar).contains(at)) return scroll_press::down;
    if (sb_up_arrow(bar).contains(at)) return scroll_press::up;
    return scroll_press::none;
}

// Grows from line_step to page_step with the speed. With steps of 16 and 160, speeds 1 and 2 give
// 16, speed 5 gives 16 + 144 * 3 / 7 = 77, and speed 9 gives 160.
int32_t old_look_step(const ScrollBar& bar) {
    if (bar.speed == 0) return 0;
    if (bar.speed <= 2) return bar.line_step;
    return bar.line_step + (bar.page_step - bar.line_step) * (bar.speed - 2) / 7;
}

void repeat_arrows(ScrollBar& bar, Point at) {
    if (bar.old_look) {
        const Rect box = arrows_box(bar);
        // Only the height counts, and the pointer may leave the box: with the box from 180 to 199
        // the middle is 189, so a pointer at 194 scrolls down at speed 5. On the middle itself the
        // speed and the step are 0.
        const int32_t distance = at.y - (box.top + box.bottom) / 2;
        bar.pressed = distance > 0 ? scroll_press::down : distance < 0 ? scroll_press::up : scroll_press::none;
        bar.speed = std::min(fastest_old_look_speed, std::abs(distance));
        with_context(bar, [&](gfx::DeviceContext& dc) { draw_arrows(bar, dc); });
        const int32_t step = old_look_step(bar);
        (void)move_to(bar, int64_t{bar.position} + (bar.pressed == scroll_press::down ? step : -step));
        return;
    }
    const int16_t under = arrow_under(bar, at);
    if (under != bar.pressed) {
        bar.pressed = under;
        with_context(bar, [&](gfx::DeviceContext& dc) { draw_arrows(bar, dc); });
    }
    // Sliding off the arrows pauses the scrolling but does not end it; the tracking goes on, and
    // coming back over an arrow resumes it.
    if (under == scroll_press::none) return;
    const int32_t step = (bar.page_step - bar.line_step) / 2;
    (void)move_to(bar, int64_t{bar.position} + (under == scroll_press::down ? step : -step));
}

// The direction stays as the press set it, so paging stops once the thumb reaches the pointer
// instead of swinging back and forth around it.
void repeat_page(ScrollBar& bar, Point at) {
    const Rect thumb = sb_thumb(bar);
    const int64_t page = int64_t{bar.unit} * bar.visible_amount;
    if (bar.pressed == scroll_press::down && at.y >= thumb.bottom) (void)move_to(bar, bar.position + page);
    if (bar.pressed == scroll_press::up && at.y < thumb.top) (void)move_to(bar, bar.position - page);
}

// The inverse of sb_thumb_offset, rounded up because that one rounds down; the thumb then lands on
// the row it was dragged to as long as the range is at least the travel. With travel 100 and range
// 250, row 33 gives position 83, which maps back to 33, where 82 would give 32. The travel must be
// above 0, which sb_mouse_down makes sure of before a drag starts.
void follow_thumb(ScrollBar& bar, Point at) {
    const int32_t travel = sb_thumb_travel(bar);
    const int32_t ends = bar.old_look ? old_track_top : current_track_inset;
    const int32_t top = std::clamp(at.y - bar.bar.top - bar.grab_offset - ends, 0, travel);
    (void)move_to(bar, (int64_t{top} * bar.range + travel - 1) / travel);
}

// With a unit of 16, position 20 becomes 32 going down the text, 16 going up and 16 to the
// nearest; a position exactly halfway, such as 24, goes up to 32.
int32_t rounded_to_unit(int32_t position, int32_t unit, int direction) {
    if (direction > 0) return (position + unit - 1) / unit * unit;
    if (direction < 0) return position / unit * unit;
    return (position + unit / 2) / unit * unit;
}

// The press is followed until the button comes up: arrows and page area step at once, again after the delay and
// then at the repeat pace; the thumb follows the pointer.
void track(ScrollBar& bar, ScrollPart part) {
    bar.tracking = part;
    const uint32_t pressed_at = os::now_ms();
    // Due at the press itself, and the step comes before the button is looked at, so even the
    // shortest click moves once.
    bar.repeat_due = pressed_at;
    bool first = true;
    const bool repeats = part != ScrollPart::thumb;
    int last_direction = 0;
    for (;;) {
        const Point at = pointer(bar);
        if (!repeats) {
            follow_thumb(bar, at);
        } else if (static_cast<int32_t>(os::now_ms() - bar.repeat_due) >= 0) {
            const int32_t before = bar.position;
            if (part == ScrollPart::arrows) {
                repeat_arrows(bar, at);
            } else {
                repeat_page(bar, at);
            }
            if (bar.position != before) last_direction = bar.position > before ? 1 : -1;
            // The first delay counts from the press, the later ones from the end of each step, so
            // slow drawing does not pile up steps that are overdue.
            bar.repeat_due = first ? pressed_at + repeat_delay_ms : os::now_ms() + repeat_interval_ms;
            first = false;
        }
        if (!sb_button_still_down()) break;
        stage_wait_until(repeats ? std::optional<uint32_t>{bar.repeat_due} : std::nullopt);
    }
    // A drag settles on the nearest whole index. The old look's arrows round the way they last
    // moved, so that letting go never jumps back against the scrolling.
    if (part == ScrollPart::thumb) {
        (void)move_to(bar, rounded_to_unit(bar.position, bar.unit, 0));
    } else if (part == ScrollPart::arrows && bar.old_look) {
        (void)move_to(bar, rounded_to_unit(bar.position, bar.unit, last_direction));
    }
    // Cleared before the redraw, as draw_arrows shows an arrow pressed only while it is tracked.
    bar.tracking = ScrollPart::none;
    bar.pressed = scroll_press::none;
    if (part == ScrollPart::arrows) with_context(bar, [&](gfx::DeviceContext& dc) { draw_arrows(bar, dc); });
}

}  // namespace

std::unique_ptr<ScrollBar> sb_create(WindowId owner, const Rect& rect, ScrollNotify notify,
                                     std::function<gfx::DeviceContext*()> text_context, bool old_look) {
    auto bar = std::make_unique<ScrollBar>();
    bar->owner = owner;
    sb_set_rect(*bar, rect);
    bar->notify = std::move(notify);
    bar->text_context = std::move(text_context);
    bar->old_look = old_look;
    return bar;
}

// Each value rests on one set before it: the page step on the line step, the range on unit and
// last index, the position on the range. 100 lines with a unit of 16 give a last index of 99 and a
// range of 1584; a count of 0 gives a range of 0, which pins the position to 0. Nothing is drawn
// here.
void sb_set_range(ScrollBar& bar, int32_t count, int32_t unit, int32_t visible_amount, int32_t line_step,
                  int32_t page_step) {
    bar.last_index = std::max(0, count - 1);
    bar.unit = std::max(1, unit);
    bar.visible_amount = visible_amount;
    bar.line_step = std::max(1, line_step);
    bar.page_step = std::max(bar.line_step, page_step);
    bar.range = static_cast<int32_t>(std::min<int64_t>(int64_t{bar.unit} * bar.last_index, INT32_MAX));
    bar.position = clamp_position(bar, bar.position);
    report(bar, false);
}

int32_t sb_set_position(ScrollBar& bar, int32_t position, bool redraw) {
    const int32_t previous = sb_get_position(bar);
    // Widened before multiplying, so a very large index is clamped to the end of the range instead
    // of overflowing. Unlike move_to, this reports even when the position stays the same.
    bar.position = clamp_position(bar, int64_t{position} * bar.unit);
    if (redraw) with_context(bar, [&](gfx::DeviceContext& dc) { draw_track(bar, dc); });
    report(bar, redraw);
    return previous;
}

int32_t sb_get_position(const ScrollBar& bar) { return bar.unit == 0 ? 0 : bar.position / bar.unit; }

void sb_set_rect(ScrollBar& bar, const Rect& rect) {
    bar.bar = rect;
    if (bar.bar.height() < 1) bar.bar.bottom = bar.bar.top + 1;
}

Rect sb_get_rect(const ScrollBar& bar) { return bar.bar; }

void sb_set_owner(ScrollBar& bar, WindowId owner) { bar.owner = owner; }

void sb_enable_thumb(ScrollBar& bar, bool enabled) { bar.thumb_enabled = enabled; }

int32_t sb_arrow_size(const ScrollBar& bar) { return bar.old_look ? arrow_size_old : arrow_size_current; }

int32_t sb_thumb_height(const ScrollBar& bar) {
    if (bar.old_look) return thumb_height_old;
    return ut_new_shell() ? thumb_height_new_shell : thumb_height_older_shell;
}

int32_t sb_thumb_travel(const ScrollBar& bar) {
    const int32_t loss = bar.old_look     ? travel_loss_old
                         : ut_new_shell() ? travel_loss_new_shell
                                          : travel_loss_older_shell;
    return bar.bar.height() - loss;
}

int32_t sb_thumb_offset(const ScrollBar& bar) {
    const int32_t travel = sb_thumb_travel(bar);
    // A bar too short for its thumb keeps it at the top.
    if (bar.range <= 0 || travel <= 0) return 0;
    // With travel 100 and range 1584, position 80 puts the thumb 8000 / 1584 = 5 rows down; the
    // product is taken in 64 bits since a position can reach INT32_MAX.
    return static_cast<int32_t>(int64_t{travel} * bar.position / bar.range);
}

Rect sb_track(const ScrollBar& bar) {
    const Rect& r = bar.bar;
    if (bar.old_look) return {r.left + 1, r.top + old_track_top, r.right - 1, r.bottom - old_track_bottom_inset};
    return {r.left + 1, r.top + current_track_inset, r.right - 1, r.bottom - current_track_inset};
}

Rect sb_thumb(const ScrollBar& bar) {
    const int32_t top = sb_track(bar).top + sb_thumb_offset(bar);
    return {bar.bar.left + 1, top, bar.bar.right - 1, std::min(top + sb_thumb_height(bar), bar.bar.bottom)};
}

// In the old look both arrows split the box at the middle that repeat_arrows measures from. A box
// from 180 to 199 splits at 189, which leaves 9 rows for up and 10 for down.
Rect sb_up_arrow(const ScrollBar& bar) {
    const Rect& r = bar.bar;
    if (bar.old_look) {
        const Rect box = arrows_box(bar);
        return {box.left, box.top, box.right, (box.top + box.bottom) / 2};
    }
    return {r.left + 1, r.top + 1, r.right - 1, r.top + 1 + arrow_size_current};
}

Rect sb_down_arrow(const ScrollBar& bar) {
    const Rect& r = bar.bar;
    if (bar.old_look) {
        const Rect box = arrows_box(bar);
        return {box.left, (box.top + box.bottom) / 2, box.right, box.bottom};
    }
    return {r.left + 1, r.bottom - arrow_size_current - 1, r.right - 1, r.bottom - 1};
}

void sb_draw(const ScrollBar& bar, gfx::DeviceContext& dc) {
    (void)dc.fill_rect(bar.bar, gfx::Brush::solid(colors::white));
    (void)dc.frame_rect(bar.bar, gfx::Brush::solid(frame_colour()));
    draw_track(bar, dc);
    draw_arrows(bar, dc);
}

bool sb_mouse_down(ScrollBar& bar, Point at) {
    if (!bar.bar.contains(at)) return false;
    // A press that comes in while another is tracked is taken but starts no second loop.
    if (bar.tracking != ScrollPart::none) return true;
    // Leaves no arrow marked, so that the first repeat_arrows of the current look sees a change
    // and draws the arrow pressed.
    bar.pressed = scroll_press::none;
    ScrollPart part = ScrollPart::page_area;
    const bool on_arrows = bar.old_look ? arrows_box(bar).contains(at) : arrow_under(bar, at) != scroll_press::none;
    if (on_arrows) {
        part = ScrollPart::arrows;
    } else if (!sb_track(bar).contains(at)) {
        return true;  // the frame
    } else if (bar.thumb_enabled && sb_thumb(bar).contains(at)) {
        // A bar with no room to move its thumb cannot have it dragged; its arrows still work.
        if (sb_thumb_travel(bar) <= 0) return true;
        // Keeps the grabbed row of the thumb under the pointer; without it the thumb's top would
        // jump to the pointer.
        bar.grab_offset = at.y - sb_thumb(bar).top;
        part = ScrollPart::thumb;
    } else {
        const int32_t ends = bar.old_look ? 0 : current_track_inset;
        bar.pressed = at.y > bar.bar.top + sb_thumb_offset(bar) + ends ? scroll_press::down : scroll_press::up;
    }
    // Returns only after the release; the report that follows is sent even when nothing moved.
    track(bar, part);
    report(bar, true);
    return true;
}

bool sb_button_still_down() {
    // Looking at the queue first brings in what the mouse did meanwhile, its release too.
    ui::Message message;
    for (const ui::MessageId press :
         {ui::WM_LBUTTONDOWN, ui::WM_LBUTTONDBLCLK, ui::WM_NCLBUTTONDOWN, ui::WM_NCLBUTTONDBLCLK}) {
        // A waiting press means that the button came up in between, even if it is down again now.
        // It is left in the queue, so it can still be handled as a press of its own.
        if (ui::peek_message(message, {}, press, press, ui::PM_NOREMOVE)) return false;
    }
    return (ui::async_key_state(os::VK_LBUTTON) & key_state_bit::down) != 0;
}

void sb_set_old_style(bool old_style) { old_style_option = old_style; }

bool sb_get_old_style() { return old_style_option; }

}  // namespace qs
