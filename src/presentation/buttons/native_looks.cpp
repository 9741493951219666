/*
 * Paints the built-in button looks from filled and rounded rectangles, without bitmaps.
 * btn_draw_native picks a look by kind and passes the kinds it does not list to btn_draw_win95,
 * which draws nothing for one that it does not list either. Each look opens a LookScope first, so
 * that its drawing settings end with the call. The Windows looks take their colours from
 * btn_system_colours, while the Mac look is black and white whatever the system colours are.
 */
#include "presentation/buttons/native_looks.h"

#include <array>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "platform/ui/system_metrics.h"
#include "presentation/drawing/draw_primitives.h"

namespace qs {

namespace {

// In the order window, frame, face, highlight, shadow, text, the same order in which
// btn_system_colours lists the system's colours; the two lists have to stay in step.
constexpr ButtonColours fixed_colours{colors::white, colors::black,         rgb(0xC0, 0xC0, 0xC0),
                                      colors::white, rgb(0x80, 0x80, 0x80), colors::black};

// Two rings take 2 pixels on each side, which leaves a 9 by 9 interior; the check mark uses
// columns 1 to 7 and rows 1 to 7 of it.
constexpr int32_t check_box_size = 13;
// The offsets in the radio table run from 0 to 11, so this size and the table change together.
constexpr int32_t radio_size = 12;

// Every look draws with plain copying pens and leaves the context as it found it.
class LookScope {
public:
    explicit LookScope(gfx::DeviceContext& dc) : saved_(dc) { (void)dc.set_rop2(gfx::Rop2::copy_pen); }

private:
    gfx::SavedDc saved_;
};

// Pixels from (x0, y0) to (x1, y1), both ends included, along a row or a column.
void segment(gfx::DeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, ColorRef colour) {
    // A filled rectangle leaves out its right and bottom edges, hence the 1 added to each. The
    // ends may come in either order: x 5 to 3 on row 2 becomes {3, 2, 6, 3}, three pixels.
    const Rect pixels{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
    (void)dc.fill_rect(pixels, gfx::Brush::solid(colour));
}

void row(gfx::DeviceContext& dc, int32_t y, int32_t x0, int32_t x1, ColorRef c) { segment(dc, x0, y, x1, y, c); }
void column(gfx::DeviceContext& dc, int32_t x, int32_t y0, int32_t y1, ColorRef c) { segment(dc, x, y0, x, y1, c); }

void fill(gfx::DeviceContext& dc, const Rect& rect, ColorRef colour) {
    if (!rect.empty()) (void)dc.fill_rect(rect, gfx::Brush::solid(colour));
}

void frame(gfx::DeviceContext& dc, const Rect& r, ColorRef colour) {
    if (r.empty()) return;
    row(dc, r.top, r.left, r.right - 1, colour);
    row(dc, r.bottom - 1, r.left, r.right - 1, colour);
    column(dc, r.left, r.top, r.bottom - 1, colour);
    column(dc, r.right - 1, r.top, r.bottom - 1, colour);
}

// A 3-D ring one pixel wide: the bottom and right own the corners they share with the top and left.
void ring(gfx::DeviceContext& dc, const Rect& r, ColorRef top_left, ColorRef bottom_right) {
    if (r.empty()) return;
    row(dc, r.top, r.left, r.right - 2, top_left);
    column(dc, r.left, r.top, r.bottom - 2, top_left);
    row(dc, r.bottom - 1, r.left, r.right - 1, bottom_right);
    column(dc, r.right - 1, r.top, r.bottom - 1, bottom_right);
}

// Centres a square cell: size 13 in a height of 20 starts 3 pixels down. A cell larger than the
// rectangle sticks out of it, as nothing here cuts it to fit.
Rect cell_in(const Rect& rect, int32_t size) {
    return Rect::at({rect.left + (rect.width() - size) / 2, rect.top + (rect.height() - size) / 2}, {size, size});
}

// The radio button's cell as segments from its top-left corner, drawn in table order.
enum class Role : uint8_t { shadow, highlight, frame, face, interior, mark };
struct Segment {
    Role role;
    bool is_column;
    int32_t at;  // the column's x or the row's y
    int32_t from;
    int32_t to;
};
// The order is part of the picture, since later segments paint over earlier ones. Shadow column 1
// covers rows 2 to 9, then frame column 1 covers rows 4 to 7, so the shadow remains only at rows
// 2, 3, 8 and 9. The marks come last, over the interior.
constexpr std::array<Segment, 28> radio_segments{{
    {Role::shadow, true, 0, 4, 7},     {Role::shadow, true, 1, 2, 9},      {Role::shadow, false, 0, 4, 7},
    {Role::shadow, false, 1, 2, 9},    {Role::highlight, false, 11, 4, 7}, {Role::highlight, false, 10, 2, 9},
    {Role::highlight, true, 11, 4, 7}, {Role::highlight, true, 10, 2, 9},  {Role::frame, true, 1, 4, 7},
    {Role::frame, true, 2, 2, 9},      {Role::frame, false, 1, 4, 7},      {Role::frame, false, 2, 2, 9},
    {Role::face, false, 10, 4, 7},     {Role::face, false, 9, 2, 9},       {Role::face, true, 10, 4, 7},
    {Role::face, true, 9, 3, 9},       {Role::interior, true, 2, 4, 7},    {Role::interior, true, 3, 3, 8},
    {Role::interior, true, 4, 2, 9},   {Role::interior, true, 5, 2, 9},    {Role::interior, true, 6, 2, 9},
    {Role::interior, true, 7, 2, 9},   {Role::interior, true, 8, 3, 8},    {Role::interior, true, 9, 4, 7},
    {Role::mark, true, 4, 5, 6},       {Role::mark, true, 5, 4, 7},        {Role::mark, true, 6, 4, 7},
    {Role::mark, true, 7, 5, 6},
}};

// Where the check mark's seven columns start below the interior's top; each is 3 pixels tall.
constexpr std::array<int32_t, 7> check_mark_tops{3, 4, 5, 4, 3, 2, 1};
constexpr int32_t check_mark_height = 3;

}  // namespace

// The fixed colours serve in two cases: an 8-bit display whose system palette keeps no static
// entries, or a running piece whose property reads 0. The property is the running piece's,
// whichever world the button belongs to. A context without a display does not count as the first
// case.
ButtonColours btn_system_colours(const gfx::DeviceContext& dc) {
    const gfx::Display* display = dc.display();
    const bool palette_without_statics = display != nullptr && display->bits_per_pixel == 8 &&
                                         display->system_palette.use() == gfx::SystemPaletteUse::no_static;
    const bool piece_wants_fixed = nd_get_property(icon_id(running_piece_world, icon_number::root),
                                                   selector::piece::system_colours_in_buttons) == 0;
    if (palette_without_statics || piece_wants_fixed) return fixed_colours;
    return {ui::system_color(ui::COLOR_WINDOW),    ui::system_color(ui::COLOR_WINDOWFRAME),
            ui::system_color(ui::COLOR_BTNFACE),   ui::system_color(ui::COLOR_BTNHIGHLIGHT),
            ui::system_color(ui::COLOR_BTNSHADOW), ui::system_color(ui::COLOR_BTNTEXT)};
}

void btn_draw_win_classic(const NativeDrawRequest& request) {
    gfx::DeviceContext& dc = request.dc;
    const LookScope scope(dc);
    const ButtonColours c = btn_system_colours(dc);
    Rect r = request.rect;
    if (r.empty()) return;
    // The outline leaves out the four corner pixels, which rounds the button.
    row(dc, r.top, r.left + 1, r.right - 2, c.frame);
    column(dc, r.right - 1, r.top + 1, r.bottom - 2, c.frame);
    row(dc, r.bottom - 1, r.right - 2, r.left + 1, c.frame);
    column(dc, r.left, r.bottom - 2, r.top + 1, c.frame);
    // A default button gets a second outline inside the first, this one with its corners, and
    // everything drawn after it moves in by one pixel.
    if (request.is_default) {
        r = r.inflated(-1, -1);
        frame(dc, r, c.frame);
    }
    r = r.inflated(-1, -1);
    // Shrinking can use up a small rectangle, so the test is repeated: a height of 2 is gone after
    // one step.
    if (r.empty()) return;
    if (btn_state_pressed(request.state)) {
        row(dc, r.top, r.left, r.right - 1, c.shadow);
        column(dc, r.left, r.top, r.bottom - 1, c.shadow);
        fill(dc, {r.left + 1, r.top + 1, r.right, r.bottom}, c.face);
        return;
    }
    // Highlight goes first and shadow last, so the shadow owns the top right and bottom left
    // corners. For a 60 by 20 button at the origin that is not the default, the edges lie within
    // {1, 1, 59, 19} and the face fills {3, 3, 57, 17}.
    fill(dc, {r.left, r.top, r.right, r.top + 2}, c.highlight);
    fill(dc, {r.left, r.top, r.left + 2, r.bottom}, c.highlight);
    fill(dc, r.inflated(-2, -2), c.face);
    fill(dc, {r.left, r.bottom - 2, r.right, r.bottom}, c.shadow);
    fill(dc, {r.right - 2, r.top, r.right, r.bottom}, c.shadow);
}

// Two one-pixel rings around a face; pressing swaps the light and dark sides of both, which turns
// the raised edge into a sunken one. There is no early return for an empty rectangle, since frame,
// ring and fill each skip one.
void btn_draw_win95_push(const NativeDrawRequest& request) {
    gfx::DeviceContext& dc = request.dc;
    const LookScope scope(dc);
    const ButtonColours c = btn_system_colours(dc);
    Rect r = request.rect;
    if (request.is_default) {
        frame(dc, r, c.frame);
        r = r.inflated(-1, -1);
    }
    const bool pressed = btn_state_pressed(request.state);
    ring(dc, r, pressed ? c.frame : c.highlight, pressed ? c.highlight : c.frame);
    r = r.inflated(-1, -1);
    ring(dc, r, pressed ? c.shadow : c.face, pressed ? c.face : c.shadow);
    fill(dc, r.inflated(-1, -1), c.face);
}

void btn_draw_mac(const NativeDrawRequest& request) {
    gfx::DeviceContext& dc = request.dc;
    const LookScope scope(dc);
    const Rect& r = request.rect;
    DrawAttributes attributes;
    gfx_default_attributes(attributes);
    if (request.is_default) {
        // A copy, so that the ring's missing fill and 3-pixel pen do not carry over to the body.
        DrawAttributes ring_attributes = attributes;
        ring_attributes.fill_on = 0;
        ring_attributes.pen_width = 3;
        ring_attributes.pen_height = 3;
        gfx_draw_round_rect(dc, ring_attributes, r.left, r.top, r.right, r.bottom, 15, 15, colors::white);
    }
    // The inset is 4 pixels with or without the ring, so the body keeps its size and place when
    // the button becomes the default: 60 by 20 gives a body of 52 by 12.
    const Rect body = r.inflated(-4, -4);
    attributes.fill_color = btn_state_pressed(request.state) ? colors::black : colors::white;
    gfx_draw_round_rect(dc, attributes, body.left, body.top, body.right, body.bottom, 9, 9, colors::white);
}

void btn_draw_win95_check(const NativeDrawRequest& request) {
    gfx::DeviceContext& dc = request.dc;
    const LookScope scope(dc);
    const ButtonColours c = btn_system_colours(dc);
    Rect box = cell_in(request.rect, check_box_size);
    ring(dc, box, c.shadow, c.highlight);
    box = box.inflated(-1, -1);
    ring(dc, box, c.frame, c.face);
    const Rect interior = box.inflated(-1, -1);
    const bool sunk = btn_state_pressed(request.state) || btn_state_disabled(request.state);
    fill(dc, interior, sunk ? c.face : c.window);
    if (!btn_state_checked(request.state)) return;
    for (size_t i = 0; i < check_mark_tops.size(); ++i) {
        const int32_t x = interior.left + 1 + static_cast<int32_t>(i);
        const int32_t top = interior.top + check_mark_tops[i];
        // The third column, i 2, has top 5 and fills interior rows 5 to 7; the 1 is taken off
        // because column draws both ends.
        column(dc, x, top, top + check_mark_height - 1, c.text);
    }
}

void btn_draw_win95_radio(const NativeDrawRequest& request) {
    gfx::DeviceContext& dc = request.dc;
    const LookScope scope(dc);
    const ButtonColours c = btn_system_colours(dc);
    const Point origin = cell_in(request.rect, radio_size).top_left();
    const bool sunk = btn_state_pressed(request.state) || btn_state_disabled(request.state);
    const bool checked = btn_state_checked(request.state);
    for (const Segment& s : radio_segments) {
        ColorRef colour = c.face;
        switch (s.role) {
            case Role::shadow: colour = c.shadow; break;
            case Role::highlight: colour = c.highlight; break;
            case Role::frame: colour = c.frame; break;
            case Role::face: colour = c.face; break;
            case Role::interior: colour = sunk ? c.face : c.window; break;
            case Role::mark:
                // Skips the segment, so the interior already painted there stays visible.
                if (!checked) continue;
                colour = c.text;
                break;
        }
        if (s.is_column) {
            column(dc, origin.x + s.at, origin.y + s.from, origin.y + s.to, colour);
        } else {
            row(dc, origin.y + s.at, origin.x + s.from, origin.x + s.to, colour);
        }
    }
}

void btn_draw_win95(const NativeDrawRequest& request, ButtonKind kind) {
    switch (kind) {
        case ButtonKind::win95_push: btn_draw_win95_push(request); break;
        case ButtonKind::win95_check: btn_draw_win95_check(request); break;
        case ButtonKind::win95_radio: btn_draw_win95_radio(request); break;
        default: break;
    }
}

void btn_draw_native(const NativeDrawRequest& request, ButtonKind kind) {
    switch (kind) {
        case ButtonKind::win_classic_push: btn_draw_win_classic(request); break;
        case ButtonKind::mac_push: btn_draw_mac(request); break;
        default: btn_draw_win95(request, kind); break;
    }
}

}  // namespace qs
