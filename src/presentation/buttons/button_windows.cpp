/*
 * Runs two kinds of child-window button that keep their changing state in the window's extra
 * bytes, so paint, mouse and query messages all read the same words. A window procedure hands each
 * message to a helper, which stores the new state first and redraws afterwards, because painting
 * works from the stored values. Clicks reach the parent as a posted WM_COMMAND rather than a
 * direct call. Registering the classes comes before creating such windows, since it reserves the
 * bytes that the offsets below address.
 */
#include "presentation/buttons/button_windows.h"

#include <string>

#include "platform/os/integers.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/window_styles.h"
#include "presentation/buttons/button_drawing.h"
#include "presentation/stage/symbols.h"
#include "presentation/text/fonts.h"

namespace qs {

namespace {

using ui::LParam;
using ui::LResult;
using ui::MessageId;
using ui::WParam;

// Invalidated without erasing, then painted at once.
void redraw(WindowId window) {
    (void)ui::invalidate_rect(window, nullptr, false);
    (void)ui::update_window(window);
}

bool inside(WindowId window, LParam lparam) { return ui::client_rect(window).contains(ui::lparam_point(lparam)); }

// ---- "custbutt": the window data, 18 bytes.
namespace custbutt_data {
// Window longs are 4 bytes, so the fields fill bytes 0-1, 2-5, 6-9, 10-13 and 14-17. A long read
// at offset 0 therefore also takes in the first two bytes of the state.
constexpr int32_t button = 0;  // u16
constexpr int32_t state = 2;
constexpr int32_t checked = 6;
constexpr int32_t tracking = 10;
constexpr int32_t disabled = 14;
constexpr int32_t size = 18;
}  // namespace custbutt_data

constexpr size_t custbutt_label_room = 255;

// A u16 kept in the low half of a window long, beside whatever the high half holds.
uint16_t word_at(WindowId window, int32_t offset) {
    return low_word(static_cast<uint32_t>(ui::window_long(window, offset)));
}

void set_word_at(WindowId window, int32_t offset, uint16_t value) {
    // The long is read first so that its high half goes back unchanged. With button 14 in state 1
    // the long at offset 0 is 0x0001000E, and setting button 15 writes 0x0001000F; a bare 15 would
    // wipe the state.
    const int32_t both = ui::window_long(window, offset);
    (void)ui::set_window_long(window, offset, static_cast<int32_t>((both & ~0xFFFF) | value));
}

// The button's number shares its long with the low half of the state.
uint16_t button_number(WindowId window) { return word_at(window, custbutt_data::button); }
void set_button_number(WindowId window, uint16_t number) { set_word_at(window, custbutt_data::button, number); }

int32_t get(WindowId window, int32_t offset) { return ui::window_long(window, offset); }
void put(WindowId window, int32_t offset, int32_t value) { (void)ui::set_window_long(window, offset, value); }

void post_custbutt_command(WindowId window) {
    (void)ui::post_message(ui::parent_window(window), ui::WM_COMMAND, custbutt_command,
                           static_cast<LParam>(static_cast<uint32_t>(window)));
}

void paint_custbutt(WindowId window) {
    ui::PaintDc dc(window);
    if (!dc) return;
    std::string label = ui::window_text(window);
    if (label.size() > custbutt_label_room) label.resize(custbutt_label_room);
    // World 0 will do, since numbers below 39 name system buttons in any world. The mask keeps the
    // state within 0 to 7 whatever set_state stored: a stored 9 is drawn as state 1.
    btn_draw_in_state(*dc, btn_make_id(0, button_number(window)), label,
                      static_cast<DrawingState>(get(window, custbutt_data::state) & 7), ui::client_rect(window),
                      get(window, custbutt_data::disabled) == 0, get(window, custbutt_data::checked) != 0,
                      button_draw::resolve);
}

// The wanted look follows from the pointer and the checked flag, and comparing it with the stored
// state tells whether anything happened. A checked button pressed inside goes to checked_pressed
// and is redrawn before it reports or captures the mouse.
LResult custbutt_press(WindowId window, LParam lparam) {
    const bool checked = get(window, custbutt_data::checked) != 0;
    const bool in = inside(window, lparam);
    const DrawingState wanted = in ? (checked ? DrawingState::checked_pressed : DrawingState::pressed)
                                   : (checked ? DrawingState::checked : DrawingState::normal);
    // A press that changes nothing reports nothing: an immediate button stays pressed until its owner resets it.
    if (state_index(wanted) == get(window, custbutt_data::state)) return 0;
    put(window, custbutt_data::state, state_index(wanted));
    redraw(window);
    if (!in) return 0;
    // An immediate button takes no capture, as it has nothing to do on release. Any other needs
    // it, or a release outside the window would not arrive and the pressed look would stay.
    if ((ui::window_style(window) & custbutt_immediate) != 0) {
        post_custbutt_command(window);
    } else {
        put(window, custbutt_data::tracking, 1);
        (void)ui::set_capture(window);
    }
    return 0;
}

// Ends a press of a button that is not immediate: the state goes back to checked or normal, and
// the command is posted only if the pointer is inside, so dragging off the button cancels the
// click.
LResult custbutt_release(WindowId window, LParam lparam) {
    if ((ui::window_style(window) & custbutt_immediate) != 0) return 0;
    put(window, custbutt_data::tracking, 0);
    const DrawingState rest = get(window, custbutt_data::checked) != 0 ? DrawingState::checked : DrawingState::normal;
    if (get(window, custbutt_data::state) != state_index(rest)) {
        put(window, custbutt_data::state, state_index(rest));
        redraw(window);
    }
    if (inside(window, lparam)) post_custbutt_command(window);
    if (ui::capture_window() == window) (void)ui::release_capture();
    return 0;
}

// ---- "BmpButt": the window data, 16 bytes.
namespace bmpbutt_data {
// The u16 fields are reached through 4-byte longs, so each access overlaps the next field: the
// long at 4 has the state in its low half and x of the offset in its high half.
constexpr int32_t normal_bitmap = 0;   // u16
constexpr int32_t pressed_bitmap = 2;  // u16
constexpr int32_t state = 4;           // u16
constexpr int32_t offset = 6;          // x in the low word, y in the high word
constexpr int32_t size = 16;
}  // namespace bmpbutt_data

constexpr uint16_t pressed_bit = 0x8000;
constexpr size_t bmpbutt_label_room = 63;
constexpr std::array<uint8_t, 8> disabled_checkerboard{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
// D OR NOT P: the checkerboard's black squares leave the picture, its white ones whiten it.
constexpr gfx::RasterOp destination_or_not_pattern{0x00AF0229};
constexpr Rect disabled_area{0, 0, 128, 128};

bool has_style(WindowId window, ui::WindowStyle bit) { return (ui::window_style(window) & bit) != 0; }
int32_t bevel_of(WindowId window) { return has_style(window, bmpbutt_style::thin_bevel) ? 1 : 2; }
bool is_pressed(WindowId window) { return (word_at(window, bmpbutt_data::state) & pressed_bit) != 0; }

// Returns whether the bit changed, which lets callers redraw only then. Setting it in a state word
// of 0 stores 0x8000 and returns true; setting it again returns false.
bool set_pressed(WindowId window, bool pressed) {
    const uint16_t state = word_at(window, bmpbutt_data::state);
    const auto changed = static_cast<uint16_t>(pressed ? state | pressed_bit : state & ~pressed_bit);
    set_word_at(window, bmpbutt_data::state, changed);
    return changed != state;
}

int32_t bitmap_resource(uint16_t number) { return bmpbutt_bitmap_base + number; }

// Both bitmap numbers start as the low byte of the style, so the two looks share one bitmap until
// set_bitmap separates them. Number 0 means no bitmap, and the window is left at its size.
void bmpbutt_create(WindowId window) {
    const auto n = static_cast<uint16_t>(ui::window_style(window) & bmpbutt_style::bitmap_mask);
    set_word_at(window, bmpbutt_data::normal_bitmap, n);
    set_word_at(window, bmpbutt_data::pressed_bitmap, n);
    set_word_at(window, bmpbutt_data::state, 0);
    if (n == 0) return;
    const gfx::DeviceContext screen(&ui::screen_display());
    const Size bitmap = sym_get_size(screen, bitmap_resource(n));
    const Rect window_rect = ui::window_rect(window);
    // The window rectangle is in screen coordinates, but moving a child window takes the parent's
    // client coordinates.
    const Point at = ui::screen_to_client(ui::parent_window(window), window_rect.top_left());
    const int32_t b = bevel_of(window);
    // The picture gets b extra pixels to the right and below, for its shadow or its shift when
    // pressed: a 32 by 32 bitmap with the 2-pixel bevel makes a 34 by 34 window.
    if (has_style(window, bmpbutt_style::picture)) {
        (void)ui::move_window(window, Rect::at(at, {bitmap.width + b, bitmap.height + b}), false);
    } else if (has_style(window, bmpbutt_style::bitmap_only)) {
        (void)ui::move_window(window, Rect::at(at, bitmap), false);
    } else {
        // Here the window keeps its size and the bitmap is centred. A 32 by 32 bitmap in a 60 by
        // 40 client area gives x 14 and y 4, stored as 0x0004000E. An oversized bitmap gives
        // negative values, which paint_framed reads back as signed 16-bit halves.
        const Rect client = ui::client_rect(window);
        const int32_t x = (client.width() - bitmap.width) / 2;
        const int32_t y = (client.height() - bitmap.height) / 2;
        (void)ui::set_window_long(window, bmpbutt_data::offset,
                                  static_cast<int32_t>(static_cast<uint32_t>(y) << 16 | (x & 0xFFFF)));
    }
}

void fill(gfx::DeviceContext& dc, const Rect& r, ColorRef colour) {
    if (!r.empty()) (void)dc.fill_rect(r, gfx::Brush::solid(colour));
}

// Strips drawn later win at the corners, so the top right and bottom left corners take the
// bottom_right colour.
void bevel(gfx::DeviceContext& dc, const Rect& r, int32_t width, ColorRef top_left, ColorRef bottom_right) {
    fill(dc, {r.left, r.top, r.right, r.top + width}, top_left);
    fill(dc, {r.left, r.top, r.left + width, r.bottom}, top_left);
    fill(dc, {r.left, r.bottom - width, r.right, r.bottom}, bottom_right);
    fill(dc, {r.right - width, r.top, r.right, r.bottom}, bottom_right);
}

void paint_framed(WindowId window, gfx::DeviceContext& dc, uint16_t bitmap, bool pressed) {
    const Rect client = ui::client_rect(window);
    const int32_t b = bevel_of(window);
    (void)dc.frame_rect(client, gfx::Brush::solid(colors::black));
    const Rect inner = client.inflated(-1, -1);
    fill(dc, inner, ui::system_color(ui::COLOR_BTNFACE));
    const ColorRef shade = ui::system_color(ui::COLOR_BTNSHADOW);
    // Swapped colours make the button look sunk, with an edge one pixel wide whatever the bevel
    // style. Label and bitmap then move one pixel right and down.
    if (pressed) {
        bevel(dc, inner, 1, shade, colors::white);
    } else {
        bevel(dc, inner, b, colors::white, shade);
    }
    const Point moved = pressed ? Point{1, 1} : Point{};
    std::string label = ui::window_text(window);
    if (label.size() > bmpbutt_label_room) label.resize(bmpbutt_label_room);
    if (!label.empty()) {
        const auto font = static_cast<gfx::FontId>(ui::send_message(ui::parent_window(window), ui::WM_GETFONT));
        const FontSelection selected(dc, font);
        (void)dc.set_background_mode(gfx::BackgroundMode::transparent);
        (void)dc.set_text_color(ui::system_color(ui::COLOR_BTNTEXT));
        (void)dc.set_text_align(0);
        const int32_t width = fnt_text_width(dc, label);
        const int32_t height = fnt_dc_metrics(dc).line_height;
        const int32_t x = client.left + (client.width() - width) / 2;
        // With a bitmap the label goes to the bottom edge, otherwise it is centred. In a 40-pixel
        // client area with a 13-pixel line, y is 27 with a bitmap and 13 without.
        const int32_t y = bitmap != 0 ? client.bottom - height : client.top + (client.height() - height) / 2;
        (void)dc.text_out(Point{x, y} + moved, label);
    }
    if (bitmap != 0) {
        const int32_t offset = ui::window_long(window, bmpbutt_data::offset);
        const auto both = static_cast<uint32_t>(offset);
        const Point at{static_cast<int16_t>(low_word(both)), static_cast<int16_t>(high_word(both))};
        (void)sym_blit_masked(dc, bitmap_resource(bitmap), at + moved, SymbolMode::and_screen);
    }
}

void paint_bmpbutt(WindowId window) {
    const bool pressed = is_pressed(window);
    const uint16_t bitmap = word_at(window, pressed ? bmpbutt_data::pressed_bitmap : bmpbutt_data::normal_bitmap);
    // Invalidating the whole client area before the paint begins keeps the update region from
    // clipping the drawing to a part. Only the picture style asks for an erase, because picture
    // and shadow leave some edge pixels uncovered.
    const bool picture = has_style(window, bmpbutt_style::picture);
    (void)ui::invalidate_rect(window, nullptr, picture);
    ui::PaintDc paint(window);
    if (!paint) return;
    gfx::DeviceContext& dc = *paint;
    const gfx::SavedDc saved(dc);
    const Rect client = ui::client_rect(window);
    if (has_style(window, bmpbutt_style::bitmap_only)) {
        if (bitmap != 0) (void)sym_blit_masked(dc, bitmap_resource(bitmap), {0, 0}, SymbolMode::and_screen);
    } else if (picture) {
        if (pressed) {
            (void)sym_blit(dc, bitmap_resource(bitmap), {1, 1}, SymbolMode::copy);
        } else {
            (void)sym_blit(dc, bitmap_resource(bitmap), {0, 0}, SymbolMode::copy);
            const int32_t b = bevel_of(window);
            // The shadow in the context's pen, which is black.
            fill(dc, {client.left + b, client.bottom - b, client.right, client.bottom}, colors::black);
            // Both strips start b pixels in from the corner, as if the light came from the top
            // left. In a 34 by 34 window with b 2, this one covers x 32 to 33 and y 2 to 33.
            fill(dc, {client.right - b, client.top + b, client.right, client.bottom}, colors::black);
        }
    } else {
        paint_framed(window, dc, bitmap, pressed);
    }
    if (has_style(window, ui::WS_BORDER)) (void)dc.frame_rect(client, gfx::Brush::solid(colors::black));
    // Comes last so that the pattern also covers label, bitmap and border.
    if (!ui::is_enabled(window)) {
        (void)dc.select_brush(gfx::Brush::of_pattern_rows(disabled_checkerboard));
        (void)dc.pat_blt(disabled_area.top_left(), disabled_area.size(), destination_or_not_pattern);
    }
}

// The parent's class background: a brush, a system colour, or the window colour.
void erase_bmpbutt(WindowId window, WParam wparam) {
    auto* dc = reinterpret_cast<gfx::DeviceContext*>(wparam);
    if (dc == nullptr) return;
    const ui::WindowClass* parent = ui::find_class(ui::window_class_name(ui::parent_window(window)));
    ColorRef colour = ui::system_color(ui::COLOR_WINDOW);
    if (parent != nullptr && parent->background.kind == ui::ClassBackground::Kind::color) {
        colour = parent->background.color;
    } else if (parent != nullptr && parent->background.kind == ui::ClassBackground::Kind::system) {
        colour = ui::system_color(parent->background.system);
    }
    (void)dc->fill_rect(ui::client_rect(window), gfx::Brush::solid(colour));
}

// Cutting the control id to 16 bits leaves the high word, the notification code, at 0, the
// standard code for a button click.
void post_bmpbutt_command(WindowId window) {
    (void)ui::post_message(ui::parent_window(window), ui::WM_COMMAND,
                           static_cast<WParam>(static_cast<uint16_t>(ui::window_control_id(window))),
                           static_cast<LParam>(static_cast<uint32_t>(window)));
}

// Every other button of the dialog group lets go.
void release_group(WindowId window) {
    // The group walk wraps round, so it ends on coming back to this window. The release message
    // with wParam 0 clears the pressed bit and posts no command, so the others let go silently.
    const WindowId dialog = ui::parent_window(window);
    for (WindowId other = ui::next_dialog_group_item(dialog, window, false); other != WindowId::none && other != window;
         other = ui::next_dialog_group_item(dialog, other, false)) {
        (void)ui::send_message(other, bmpbutt_message::release, 0, 0);
    }
}

// A plain button takes the capture and waits for the release. Sticky and group buttons first make
// the rest of the group let go. A sticky button reports here, even when it is already down; a
// group button that is not sticky reports on release.
void bmpbutt_press(WindowId window) {
    const bool sticky = has_style(window, bmpbutt_style::sticky);
    const bool group = has_style(window, bmpbutt_style::group_push);
    if (!sticky && !group) {
        (void)ui::set_capture(window);
        (void)set_pressed(window, true);
        redraw(window);
        return;
    }
    release_group(window);
    if (sticky) post_bmpbutt_command(window);
    if (is_pressed(window)) return;
    if (group) (void)ui::set_capture(window);
    (void)set_pressed(window, true);
    redraw(window);
}

// Only a button that is not sticky comes up and reports here. The command needs the capture as
// well as the pointer inside, so a release that follows a press elsewhere reports nothing.
void bmpbutt_release(WindowId window, LParam lparam) {
    const bool held = ui::capture_window() == window;
    if (!has_style(window, bmpbutt_style::sticky)) {
        (void)set_pressed(window, false);
        if (inside(window, lparam) && held) post_bmpbutt_command(window);
        redraw(window);
    }
    if (held) (void)ui::release_capture();
}

// The high word of lParam is tested first and wins over the low word: 0x10000 sets both bitmaps, 1
// the pressed one and 0 the normal one. Window size and centring offset stay as bmpbutt_create
// left them.
void bmpbutt_set_bitmap(WindowId window, WParam number, LParam lparam) {
    const auto n = static_cast<uint16_t>(number);
    const auto bits = static_cast<uint32_t>(lparam);
    if (high_word(bits) != 0) {
        set_word_at(window, bmpbutt_data::normal_bitmap, n);
        set_word_at(window, bmpbutt_data::pressed_bitmap, n);
    } else if (low_word(bits) != 0) {
        set_word_at(window, bmpbutt_data::pressed_bitmap, n);
    } else {
        set_word_at(window, bmpbutt_data::normal_bitmap, n);
    }
    redraw(window);
}

}  // namespace

LResult btn_custbutt_proc(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    switch (message) {
        case ui::WM_PAINT: paint_custbutt(window); return 0;
        case ui::WM_ENABLE:
            // Stored inverted, so that the zeroed extra bytes of a new window mean enabled.
            put(window, custbutt_data::disabled, wparam == 0 ? 1 : 0);
            redraw(window);
            return 0;
        case ui::WM_LBUTTONDOWN: return custbutt_press(window, lparam);
        case ui::WM_LBUTTONUP: return custbutt_release(window, lparam);
        case custbutt_message::set_button:
            set_button_number(window, static_cast<uint16_t>(wparam));
            redraw(window);
            return 0;
        case custbutt_message::set_checked:
            put(window, custbutt_data::checked, static_cast<int32_t>(wparam));
            redraw(window);
            return 0;
        case custbutt_message::get_button: return button_number(window);
        case custbutt_message::get_checked: return get(window, custbutt_data::checked);
        case custbutt_message::reset_state:
            put(window, custbutt_data::state, 0);
            redraw(window);
            return 0;
        case custbutt_message::set_state:
            put(window, custbutt_data::state, static_cast<int32_t>(wparam));
            redraw(window);
            return 0;
        case ui::WM_DESTROY: return 1;
        default: return ui::def_window_proc(window, message, wparam, lparam);
    }
}

LResult btn_bmpbutt_proc(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    const bool bitmap_only = has_style(window, bmpbutt_style::bitmap_only);
    switch (message) {
        case ui::WM_CREATE: bmpbutt_create(window); return 0;
        case ui::WM_PAINT: paint_bmpbutt(window); return 0;
        case ui::WM_ERASEBKGND:
            if (bitmap_only) break;
            erase_bmpbutt(window, wparam);
            return 1;
        case ui::WM_LBUTTONDOWN:
        case ui::WM_LBUTTONDBLCLK:
            // The class asks for double clicks, so the second press of a quick pair comes as
            // WM_LBUTTONDBLCLK and has to count as a press too. A bitmap-only button ignores
            // presses.
            if (!bitmap_only) bmpbutt_press(window);
            return 0;
        case ui::WM_MOUSEMOVE:
            // The order of the tests matters: set_pressed may run only while the button holds the
            // capture. The look then follows the pointer, and a redraw happens only when it
            // crosses the button's edge.
            if (ui::capture_window() == window && !has_style(window, bmpbutt_style::sticky) &&
                set_pressed(window, inside(window, lparam))) {
                redraw(window);
            }
            return 0;
        case ui::WM_LBUTTONUP:
            if (!bitmap_only) bmpbutt_release(window, lparam);
            return 0;
        case ui::BM_GETCHECK:
        case bmpbutt_message::get_pressed: return is_pressed(window) ? 1 : 0;
        case ui::BM_SETCHECK:
        case bmpbutt_message::release:
            // Changes the look alone and posts no command, so other code can set a button without
            // seeming to click it.
            if (set_pressed(window, wparam != 0)) redraw(window);
            return 0;
        case bmpbutt_message::set_bitmap: bmpbutt_set_bitmap(window, wparam, lparam); return 0;
        case ui::WM_ENABLE: redraw(window); return 0;
        case ui::WM_CLOSE: (void)ui::destroy_window(window); return 0;
        default: break;
    }
    return ui::def_window_proc(window, message, wparam, lparam);
}

bool btn_register_custbutt_class() {
    // A class that is already there counts as success, so calling this again does no harm.
    if (ui::find_class(custbutt_class_name) != nullptr) return true;
    return ui::register_class({.name = custbutt_class_name,
                               .style = 0,
                               .procedure = btn_custbutt_proc,
                               .window_extra = custbutt_data::size,
                               .cursor = ui::load_cursor(ui::IDC_ARROW),
                               .background = ui::ClassBackground::of_system(ui::COLOR_WINDOW)});
}

bool btn_register_bmpbutt_class() {
    if (ui::find_class(bmpbutt_class_name) != nullptr) return true;
    return ui::register_class({.name = bmpbutt_class_name,
                               .style = ui::CS_DBLCLKS,
                               .procedure = btn_bmpbutt_proc,
                               .window_extra = bmpbutt_data::size,
                               .cursor = ui::load_cursor(ui::IDC_ARROW),
                               .background = {}});
}

}  // namespace qs
