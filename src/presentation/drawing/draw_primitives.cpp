// drawing/draw_primitives.cpp: pens, brushes and raster modes from the drawing state, the five filled shapes with
// their two-pass matte modes, arcs, polygons, and lines with arrowheads.
#include "presentation/drawing/draw_primitives.h"

#include "platform/ui/window_dc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace qs {
namespace {

ColorRef relative(ColorRef color) { return gfx_palette_color(color); }

// The colour a pen or a line's band paints with.
ColorRef pen_paint_color(const DrawAttributes& a, ColorRef erase_color) {
    // The erase colour comes before the white pattern and the pen's own colour.
    if (a.is(DrawMode::erase)) return erase_color;
    // White in exclusive-or inverts what is beneath, and drawing the same line a second time
    // brings it back.
    if (a.is(DrawMode::exclusive_or) || a.pen_pattern == white_pattern) return colors::white;
    return a.pen_color;
}

// Matte and erase get the plain copy mode here. They arrive by this way when the fill is off, and
// an outline alone needs no second pass.
void select_rop(gfx::DeviceContext& dc, const DrawAttributes& a) {
    if (!a.draw_mode()) return;
    (void)dc.set_rop2(a.is(DrawMode::exclusive_or) ? gfx::Rop2::xor_pen : gfx::Rop2::copy_pen);
}

// The band brush that horizontal, vertical and thick lines are filled with: the pen's colour, no outline.
void gfx_select_band_brush(gfx::DeviceContext& dc, const DrawAttributes& a, ColorRef erase_color) {
    (void)dc.select_pen(gfx::stock::null_pen());
    (void)dc.select_brush(gfx::Brush::solid(relative(pen_paint_color(a, erase_color))));
    (void)dc.set_rop2(a.is(DrawMode::exclusive_or) ? gfx::Rop2::xor_pen : gfx::Rop2::copy_pen);
}

// A shape drawn with the pen and brush of the attributes: once, or in the matte modes in two passes that leave the
// pattern's background untouched.
// The matte modes' first pass: a white outline and the shape's brush merged in, so that what the second pass masks
// with the real colours keeps them.
void gfx_select_matte_pass1(gfx::DeviceContext& dc, const std::optional<gfx::Pen>& pen,
                            const std::optional<gfx::Brush>& brush) {
    (void)dc.select_brush(brush ? *brush : gfx::stock::null_brush());
    (void)dc.select_pen(pen ? gfx::Pen::solid(colors::white, pen->width) : gfx::stock::null_pen());
    (void)dc.set_rop2(gfx::Rop2::merge_pen);
}

// Finishes what pass 1 began, with the same brush still selected; only the two context colours
// change. Where a pattern bit is 0, pass 1 left white, and white masked with the fill colour gives
// the fill colour. Where it is 1 and the background is white, pass 1 merged in black and this pass
// masks with white, so the screen pixel survives. With another background B, (pixel OR B) AND B
// gives B.
void gfx_select_matte_pass2(gfx::DeviceContext& dc, const DrawAttributes& a, ColorRef erase_color,
                            const std::optional<gfx::Pen>& pen) {
    (void)dc.select_pen(pen ? *pen : gfx::stock::null_pen());
    if (a.is(DrawMode::erase)) {
        (void)dc.set_text_color(erase_color);
        (void)dc.set_background_color(colors::white);
    } else {
        (void)dc.set_text_color(relative(a.fill_color));
        (void)dc.set_background_color(relative(a.fill_background));
    }
    (void)dc.set_rop2(gfx::Rop2::mask_pen);
}

// A shape drawn with the pen and brush of the attributes: once, or in the matte modes in two passes that leave the
// pattern's background untouched.
template <typename Shape>
void draw_shape(gfx::DeviceContext& dc, const DrawAttributes& a, ColorRef erase_color, const Shape& shape) {
    // matte() covers erase mode as well. Without a fill, both modes take the single pass below.
    if (a.matte() && a.fill_on) {
        const gfx::SavedDc saved(dc);
        const std::optional<gfx::Pen> pen = gfx_make_pen(a, erase_color);
        // Besides making the brush, this sets the text and background colours that pass 1 paints
        // with, so it must come before the first drawing and inside the saved context.
        const std::optional<gfx::Brush> brush = gfx_make_brush(dc, a, erase_color);
        gfx_select_matte_pass1(dc, pen, brush);
        shape(dc);
        gfx_select_matte_pass2(dc, a, erase_color, pen);
        shape(dc);
        return;
    }
    // Must stay alive until the shape is drawn, because its end puts back the context's pen, brush
    // and colours.
    const DrawTools tools(dc, a, erase_color);
    shape(dc);
}

Rect inset(const DrawAttributes& a, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Rect rect{left, top, right, bottom};
    gfx_inset_for_pen(a, rect);
    return rect;
}

// Exclusive-or would cancel an outline drawn over its own fill, so a one-pixel outline goes on separately.
bool needs_split_outline(const DrawAttributes& a) {
    return a.is(DrawMode::exclusive_or) && a.pen_on && a.fill_on && a.pen_height == 1;
}

// When split, the fill goes first, one pixel smaller on each side and without a pen, then the
// outline on the full rectangle without a fill. For (0, 0, 10, 10) the fill uses (1, 1, 9, 9),
// which keeps it off the outline's pixels.
template <typename Shape>
void draw_outlined(gfx::DeviceContext& dc, const DrawAttributes& a, ColorRef erase_color, const Rect& rect,
                   const Shape& shape) {
    if (!needs_split_outline(a)) {
        draw_shape(dc, a, erase_color, [&](gfx::DeviceContext& d) { shape(d, rect); });
        return;
    }
    DrawAttributes fill_only = a;
    fill_only.pen_on = 0;
    draw_shape(dc, fill_only, erase_color, [&](gfx::DeviceContext& d) { shape(d, rect.inflated(-1, -1)); });
    DrawAttributes outline_only = a;
    outline_only.fill_on = 0;
    draw_shape(dc, outline_only, erase_color, [&](gfx::DeviceContext& d) { shape(d, rect); });
}

// State of an integer line walk. Each step moves by `straight` along the longer axis, while
// `error` gathers the shorter leg and triggers the sideways move taken from `diagonal`. `count`
// includes the starting point.
struct LineStepper {
    Point at;
    Point straight;
    Point diagonal;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t error = 0;
    int32_t count = 0;
};
// A single walk shared by the whole program: gfx_line_step_init must come before gfx_line_step,
// and a new start discards the walk in progress.
LineStepper stepper;

// Adds a half and truncates, so a negative leg rounds toward zero: arrowheads have always been placed so.
int32_t round_leg(double leg) { return static_cast<int32_t>(leg + 0.5); }  // NOLINT(bugprone-incorrect-roundings)

// The head's length in pixels for a pen width: 10 for 1, 13 for 2, and by the formula 16 for 3 (35
// / 2 = 17, less 1) and 19 for 4.
int32_t arrow_size(int32_t pen_width) {
    if (pen_width <= 1) return 10;
    if (pen_width == 2) return 13;
    return (5 * pen_width + 20) / 2 - 1;
}

// The arrowhead whose tip is `tip`, its wings `direction` times the offsets (C - E, A - F) and (C + E, A + F).
void draw_arrowhead(gfx::DeviceContext& dc, const DrawAttributes& line, ColorRef erase_color, Point tip,
                    int32_t direction, Point wing_a, Point wing_b) {
    DrawAttributes head;
    // A solid head has no pattern background to leave untouched, so a matte line's head is painted
    // opaque in one pass. Exclusive-or and erase are kept, so that the head matches its line.
    head.mode = line.is(DrawMode::matte) ? static_cast<uint8_t>(DrawMode::opaque_objects) : line.mode;
    head.fill_on = 1;
    head.fill_color = line.pen_color;
    head.fill_background = colors::black;
    head.fill_pattern = solid_pattern;
    // The head is fill alone; an outline would make it larger than the computed wings.
    head.pen_on = 0;
    // The tip is repeated at the end to close the figure. A direction of 1 serves the line's start
    // and -1 its end, so one pair of offsets fits both.
    const std::array<Point, 4> points{
        tip,
        tip + Point{direction * wing_a.x, direction * wing_a.y},
        tip + Point{direction * wing_b.x, direction * wing_b.y},
        tip,
    };
    gfx_draw_polygon(dc, head, points, erase_color);
}

}  // namespace

// Keeps the low 24 bits and drops flags in the high byte, then marks the colour palette-relative
// if the screen has a palette. Applying it twice gives the same result, which gfx_make_brush
// relies on.
ColorRef gfx_palette_color(ColorRef color) {
    const uint32_t plain = static_cast<uint32_t>(color) & 0x00FFFFFF;
    return ColorRef{ui::screen_display().has_palette() ? plain | color_flag::palette_relative : plain};
}

// Nothing is returned for a pen that is off or has a width or height of zero or less; callers then
// select the null pen. The height takes part in that test only, as the pen made is pen_width wide.
std::optional<gfx::Pen> gfx_make_pen(const DrawAttributes& a, ColorRef erase_color) {
    if (!a.pen_on || a.pen_width <= 0 || a.pen_height <= 0) return std::nullopt;
    return gfx::Pen::solid(relative(pen_paint_color(a, erase_color)), a.pen_width);
}

// Also sets the context's text and background colours, in which a pattern brush paints its 0 and 1
// bits, so callers save the context first. In exclusive-or the colours are white and black: 0 bits
// invert the screen and 1 bits leave it alone. In the matte modes these are the colours for pass
// 1.
std::optional<gfx::Brush> gfx_make_brush(gfx::DeviceContext& dc, const DrawAttributes& a, ColorRef erase_color) {
    if (!a.fill_on) return std::nullopt;
    if (a.opaque()) {
        (void)dc.set_text_color(relative(a.fill_color));
        (void)dc.set_background_color(relative(a.fill_background));
    } else if (a.is(DrawMode::erase)) {
        (void)dc.set_text_color(erase_color);
        (void)dc.set_background_color(colors::black);
    } else if (a.is(DrawMode::matte) && a.fill_background != colors::white) {
        (void)dc.set_text_color(colors::white);
        (void)dc.set_background_color(relative(a.fill_background));
    } else {
        (void)dc.set_text_color(colors::white);
        (void)dc.set_background_color(colors::black);
    }
    // Only the opaque modes may use a true solid brush. The matte modes change colours between
    // passes through the context, which works with a pattern brush but would not affect a solid
    // one.
    if (a.opaque() && a.fill_pattern == solid_pattern) {
        // The colour is first matched to one the device has, then marked for the palette again.
        return gfx::Brush::solid(relative(dc.nearest_color(relative(a.fill_color))));
    }
    return gfx_pattern_brush(a.fill_pattern);
}

gfx::Brush gfx_pattern_brush(const FillPattern& pattern) { return gfx::Brush::of_pattern_rows(pattern); }

// Shrinks the rectangle by half the pen, since the pen is centred on the outline and would
// otherwise spill out. An even width, including 0 for no pen, first gains one pixel at right and
// bottom. From (0, 0, 10, 10): no pen gives (0, 0, 11, 11), making up for the column and row the
// null pen omits; width 1 leaves it alone; 2 gives (1, 1, 10, 10) and 3 gives (1, 1, 9, 9).
void gfx_inset_for_pen(const DrawAttributes& a, Rect& rect) {
    const int32_t p = a.pen_on ? a.pen_height : 0;
    if (p % 2 == 0) {
        rect.right = wrapping_add(rect.right, 1);
        rect.bottom = wrapping_add(rect.bottom, 1);
    }
    rect = rect.inflated(-(p / 2), -(p / 2));
}

// The context is saved before anything is selected, so destroying the object undoes the tools, the
// colours and the raster mode together. A missing pen or brush is replaced by the null one;
// otherwise whatever the context held before would paint.
DrawTools::DrawTools(gfx::DeviceContext& dc, const DrawAttributes& attributes, ColorRef erase_color)
    : dc_(dc), saved_(dc) {
    const std::optional<gfx::Pen> pen = gfx_make_pen(attributes, erase_color);
    (void)dc_.select_pen(pen ? *pen : gfx::stock::null_pen());
    const std::optional<gfx::Brush> brush = gfx_make_brush(dc_, attributes, erase_color);
    (void)dc_.select_brush(brush ? *brush : gfx::stock::null_brush());
    select_rop(dc_, attributes);
}

DrawTools::~DrawTools() = default;

void gfx_draw_rect(gfx::DeviceContext& dc, const DrawAttributes& a, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, ColorRef erase_color) {
    const Rect rect = inset(a, left, top, right, bottom);
    // Goes out in one call in exclusive-or too, without the split that ovals and round rectangles
    // get.
    draw_shape(dc, a, erase_color, [&](gfx::DeviceContext& d) { (void)d.rectangle(rect); });
}

void gfx_draw_oval(gfx::DeviceContext& dc, const DrawAttributes& a, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, ColorRef erase_color) {
    draw_outlined(dc, a, erase_color, inset(a, left, top, right, bottom),
                  [](gfx::DeviceContext& d, const Rect& r) { (void)d.ellipse(r); });
}

void gfx_draw_round_rect(gfx::DeviceContext& dc, const DrawAttributes& a, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, int32_t corner_width, int32_t corner_height, ColorRef erase_color) {
    const Size corner{corner_width, corner_height};
    draw_outlined(dc, a, erase_color, inset(a, left, top, right, bottom),
                  [corner](gfx::DeviceContext& d, const Rect& r) { (void)d.round_rect(r, corner); });
}

// The fill and the curve are drawn apart: a pie without a pen, then the arc without a fill. A pie
// with its pen on would also outline the two straight edges to the centre. Both use the rectangle
// inset for the original pen, so they stay aligned.
void gfx_draw_arc(gfx::DeviceContext& dc, const DrawAttributes& a, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y,
                  ColorRef erase_color) {
    const Rect rect = inset(a, left, top, right, bottom);
    const Point start{start_x, start_y};
    const Point end{end_x, end_y};
    if (a.fill_on) {
        DrawAttributes wedge = a;
        wedge.pen_on = 0;
        draw_shape(dc, wedge, erase_color, [&](gfx::DeviceContext& d) { (void)d.pie(rect, start, end); });
    }
    DrawAttributes line = a;
    line.fill_on = 0;
    draw_shape(dc, line, erase_color, [&](gfx::DeviceContext& d) { (void)d.arc(rect, start, end); });
}

void gfx_draw_pie(gfx::DeviceContext& dc, const DrawAttributes& a, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y,
                  ColorRef erase_color) {
    const Rect rect = inset(a, left, top, right, bottom);
    const Point start{start_x, start_y};
    const Point end{end_x, end_y};
    // Pen and brush act in one call, so the straight edges are outlined too, unlike in
    // gfx_draw_arc.
    draw_shape(dc, a, erase_color, [&](gfx::DeviceContext& d) { (void)d.pie(rect, start, end); });
}

void gfx_draw_polygon(gfx::DeviceContext& dc, const DrawAttributes& a, std::span<const Point> points,
                      ColorRef erase_color) {
    // Taking the front or back of an empty span is undefined, so this must come first.
    if (points.empty()) return;
    // A single point counts as closed, its first and last being the same element.
    const bool closed = points.front() == points.back();
    // A closed outline, or none, needs one call only. The polygon call joins the last point to the
    // first, which would add an unwanted edge to an open line with a pen.
    if (!a.pen_on || closed) {
        draw_shape(dc, a, erase_color, [&](gfx::DeviceContext& d) { (void)d.polygon(points); });
        return;
    }
    // An open polyline: the fill as a polygon without its outline, then the line over it.
    if (a.fill_on) {
        DrawAttributes fill = a;
        fill.pen_on = 0;
        draw_shape(dc, fill, erase_color, [&](gfx::DeviceContext& d) { (void)d.polygon(points); });
    }
    DrawAttributes line = a;
    line.fill_on = 0;
    draw_shape(dc, line, erase_color, [&](gfx::DeviceContext& d) { (void)d.polyline(points); });
}

// Draws with the pen and raster mode the caller has already selected; the null brush leaves the
// inside untouched.
void gfx_frame_rect(gfx::DeviceContext& dc, const Rect& rect) {
    const gfx::SavedDc saved(dc);
    (void)dc.select_brush(gfx::stock::null_brush());
    (void)dc.rectangle(rect);
}

// Right and bottom lie one past the last painted pixel. For (0, 0) to (10, 5), width 1 gives (0,
// 0, 11, 6) and width 3 gives (-1, -1, 12, 7). Arrowheads add a margin on all sides: 5 for width
// 1, 7 for 2 and 8 for 3, so width 1 then gives (-5, -5, 16, 11). The margin is added even for a
// line too short to get its heads.
Rect gfx_line_bounds(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen_width, uint8_t heads) {
    Rect bounds = Rect{x1, y1, x2, y2}.normalized().inflated(pen_width / 2, pen_width / 2);
    if (pen_width % 2 != 0) {
        bounds.right = wrapping_add(bounds.right, 1);
        bounds.bottom = wrapping_add(bounds.bottom, 1);
    }
    if (heads != arrowheads::none) {
        const int32_t w = pen_width == 1 ? 0 : pen_width;
        const int32_t grow = (5 * w + 20) / 4;
        bounds = bounds.inflated(grow, grow);
    }
    return bounds;
}

void gfx_line_step_init(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Steps count along lines that fit on a stage; longer ones saturate rather than overflow.
    const auto span = [](int32_t from, int32_t to) {
        // The subtraction is done in 64 bits, as two extreme coordinates differ by more than 32
        // bits hold. The cap at half the maximum lets `error` plus `minor` stay within range in
        // gfx_line_step.
        return static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{to} - from), INT32_MAX / 2));
    };
    const int32_t dx = span(x1, x2);
    const int32_t dy = span(y1, y2);
    stepper = LineStepper{};
    stepper.at = {x1, y1};
    // Each part is the sign of its leg: -1, 0 or 1.
    stepper.diagonal = {(x2 > x1) - (x2 < x1), (y2 > y1) - (y2 < y1)};
    // Equal legs count as a line along x.
    if (dx < dy) {
        stepper.straight = {0, stepper.diagonal.y};
        stepper.major = dy;
        stepper.minor = dx;
    } else {
        stepper.straight = {stepper.diagonal.x, 0};
        stepper.major = dx;
        stepper.minor = dy;
    }
    // Starting at half the long leg centres the sideways moves along the line instead of gathering
    // them at one end.
    stepper.error = stepper.major / 2;
    stepper.count = 1;
}

// Moves one pixel along the longer axis and returns false on reaching the end point. For (0, 0) to
// (4, 2) `error` starts at 2 and the points are (1, 0), (2, 1), (3, 1) and (4, 2), the last with
// false. It does not stop by itself: calls after that run on beyond the end.
bool gfx_line_step(Point& out) {
    stepper.at = stepper.at + stepper.straight;
    stepper.count += 1;
    stepper.error += stepper.minor;
    if (stepper.error > stepper.major) {
        stepper.error -= stepper.major;
        // The diagonal step's part across the major axis.
        stepper.at =
            stepper.at + (stepper.straight.x == 0 ? Point{stepper.diagonal.x, 0} : Point{0, stepper.diagonal.y});
    }
    out = stepper.at;
    return stepper.major >= stepper.count;
}

void gfx_draw_line(gfx::DeviceContext& dc, const DrawAttributes& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   ColorRef erase_color) {
    const int32_t w = a.pen_width;
    const int32_t h = a.pen_height;
    // Without a usable pen the arrowheads are left out too.
    if (!a.pen_on || w <= 0 || h <= 0) return;
    // Judged on the ends as given, before arrowheads pull them in.
    const bool straight = x1 == x2 || y1 == y2;

    if (a.arrowheads != arrowheads::none) {
        const int64_t dx = int64_t{x2} - x1;
        const int64_t dy = int64_t{y2} - y1;
        const double fx = static_cast<double>(dx);
        const double fy = static_cast<double>(dy);
        const auto length = static_cast<int64_t>(std::llround(std::sqrt(fx * fx + fy * fy)));
        const int32_t v = arrow_size(w);
        const bool both = a.arrowheads == arrowheads::at_both;
        // Heads are drawn only on a line longer than they are. With width 1 a head is 10 long, so
        // one needs a length of at least 11 and two need 21; a shorter line is drawn plain.
        if (both ? 2 * int64_t{v} < length : v < length) {
            gfx_line_step_init(x1, y1, x2, y2);
            Point stepped{x1, y1};
            // Walks seven tenths of the head's length along the line, 7 steps for a head of 10.
            // The shaft will end there, inside the head, so that its blunt end does not cover the
            // tip.
            for (int32_t n = 0; n < 7 * v / 10; ++n) (void)gfx_line_step(stepped);
            const Point offset = stepped - Point{x1, y1};

            const double theta = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
            // With width 1 this is 11. (c, s) is that distance along the line from the start, the
            // middle of the head's base, and b is half the base: 11 * 0.4067366 cut to 4. (e, f)
            // is b turned at right angles to the line, and the wings lie on either side of the
            // base's middle.
            const double reach = v + 1;
            const int32_t c = round_leg(reach * std::cos(theta));
            const int32_t s = round_leg(reach * std::sin(theta));
            const auto b = static_cast<int32_t>(reach * 0.4067366);  // sin 24 degrees
            const double across = theta - 1.57079635;
            const auto e = static_cast<int32_t>(b * std::cos(across));
            const auto f = static_cast<int32_t>(b * std::sin(across));
            const Point wing_a{c - e, s - f};
            const Point wing_b{c + e, s + f};
            // The two heads are separate bits, so at_both, being 3, passes both tests. Each head
            // is drawn at the original end before that end is moved.
            if (a.arrowheads & arrowheads::at_start) {
                draw_arrowhead(dc, a, erase_color, {x1, y1}, 1, wing_a, wing_b);
                x1 = wrapping_add(x1, offset.x);
                y1 = wrapping_add(y1, offset.y);
            }
            if (a.arrowheads & arrowheads::at_end) {
                // The offsets were worked out looking from start to end; -1 turns them round for
                // the other end.
                draw_arrowhead(dc, a, erase_color, {x2, y2}, -1, wing_a, wing_b);
                x2 = wrapping_sub(x2, offset.x);
                y2 = wrapping_sub(y2, offset.y);
            }
        }
    }

    // Level and upright lines are filled as a rectangle, which holds the pen's width and height
    // exactly. With a 1 x 1 pen, (0, 0) to (10, 0) asks for (0, 0, 12, 2), of which columns 0 to
    // 10 of one row are painted. A line of no length becomes a single dot.
    if (straight) {
        const gfx::SavedDc saved(dc);
        gfx_select_band_brush(dc, a, erase_color);
        // The null pen's rectangle leaves out its last column and row.
        (void)dc.rectangle({wrapping_sub(std::min(x1, x2), w / 2), wrapping_sub(std::min(y1, y2), h / 2),
                            wrapping_add(std::max(x1, x2), (w + 1) / 2 + 1),
                            wrapping_add(std::max(y1, y2), (h + 1) / 2 + 1)});
        return;
    }
    if (w == 1) {
        {
            const gfx::SavedDc saved(dc);
            const std::optional<gfx::Pen> pen = gfx_make_pen(a, erase_color);
            (void)dc.select_pen(pen ? *pen : gfx::stock::null_pen());
            (void)dc.set_rop2(a.is(DrawMode::exclusive_or) ? gfx::Rop2::xor_pen : gfx::Rop2::copy_pen);
            (void)dc.move_to({x1, y1});
            (void)dc.line_to({x2, y2});
        }
        // Lines leave out their last pixel; the end gets it as a line of no length.
        DrawAttributes end = a;
        end.arrowheads = arrowheads::none;
        // With equal ends the call takes the rectangle branch above, so it goes no deeper. The
        // pixel has not been painted yet, so in exclusive-or it is inverted once, like the rest.
        gfx_draw_line(dc, end, x2, y2, x2, y2, erase_color);
        return;
    }
    // Running left to right leaves only two outlines to tell apart, falling and rising.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The pen is a w x h box centred on the line, and a1 and a2 are its top left corners at the
    // two ends.
    const Point half{w / 2, h / 2};
    const Point a1 = Point{x1, y1} - half;
    const Point a2 = Point{x2, y2} - half;
    const auto at = [](Point p, int32_t dx, int32_t dy) { return p + Point{dx, dy}; };
    // The area the box sweeps from one end to the other. For a 4 x 4 pen from (0, 0) to (10, 10),
    // a1 is (-2, -2) and a2 is (8, 8), giving (-2, 1), (-2, -2), (2, -2), (12, 8), (12, 12) and
    // (9, 12).
    const std::array<Point, 6> hexagon =
        a1.y < a2.y ? std::array<Point, 6>{at(a1, 0, h - 1), a1, at(a1, w, 0), at(a2, w, 0), at(a2, w, h), at(a2, 1, h)}
                    : std::array<Point, 6>{at(a1, w - 1, h), at(a1, 0, h), a1, a2, at(a2, w, 0), at(a2, w, h - 1)};
    const gfx::SavedDc saved(dc);
    // The band brush comes with the null pen; an outline would thicken the line.
    gfx_select_band_brush(dc, a, erase_color);
    (void)dc.polygon(hexagon);
}

void gfx_set_window_org(gfx::DeviceContext& dc, Point origin) { (void)dc.set_window_origin(origin); }
Point gfx_get_window_org(const gfx::DeviceContext& dc) { return dc.window_origin(); }
void gfx_offset_window_org(gfx::DeviceContext& dc, int32_t dx, int32_t dy) { (void)dc.offset_window_origin({dx, dy}); }

}  // namespace qs
