/*
 * Lets a calculation draw lines, rectangles and ovals for the icon it runs in, either at points
 * given in the call or dragged out by the learner. Both ways take their look from one shared set
 * of attributes through shape_attributes and end in make_shape, which adds an object to the icon's
 * function picture, repaints and records the end point. A dragged shape is first a rubber band
 * painted straight on the window, and the kernel is made to wait until the release. ZoomRect
 * stands apart: it paints an animation and leaves no object behind.
 */
#include "builtins/graphics_functions.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "builtins/system_variable_table.h"
#include "builtins/system_variables.h"
#include "engine/display/engine_objects.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/interaction/click_tracking.h"
#include "engine/kernel/kernel.h"
#include "engine/session/drawing_state.h"
#include "foundation/flowline/nodes.h"
#include "foundation/geometry/rectangles.h"
#include "foundation/time/stopwatch.h"
#include "foundation/utilities/queue_polls.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/drawing/draw_primitives.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"
#include "presentation/stage/stage_waiting.h"

namespace qs {

namespace {

// A line keeps its two end points as given, while a rectangle or oval is first turned into the
// rectangle its points span, so the drawing code treats line separately.
enum class Shape { line, rectangle, oval };

// ZoomRect: 17 growing rectangles at 1, 3, 6 ... 136 136ths of the way, each removed six steps after it came.
constexpr int32_t zoom_rect_growing_steps = 16;
constexpr int32_t zoom_rect_trail = 6;
// Steps 17 to 22 add nothing and remove the last six rectangles, so the loop has to reach 16 + 6 =
// 22 before the window looks as it did.
constexpr int32_t zoom_rect_last_step = zoom_rect_growing_steps + zoom_rect_trail;
// The sum 1 + 2 + ... + 16, which makes the last growing step land exactly on the target. It has
// to change together with the number of growing steps.
constexpr int64_t zoom_rect_span = 136;
constexpr uint32_t zoom_rect_step_ms = 16;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and
// throw the shape to the other side.
int16_t low16(int32_t value) {
    return static_cast<int16_t>(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// This is a reference to the shared attributes, so a write through it outlasts the call that makes
// it.
DrawAttributes& state() { return ex_misc_graphics_attributes(); }

// A pen of 0 or more is the pen's size; a negative one draws this shape in black in opaque-copy mode.
DrawAttributes shape_attributes(int32_t pen, Shape shape) {
    DrawAttributes attributes = state();
    // A pen of 3 gives a 3 by 3 pen and is also written back to the shared state. Mode, colours
    // and the fill and frame switches come from that state unchanged.
    if (pen >= 0) {
        attributes.pen_width = low16(pen);
        attributes.pen_height = low16(pen);
        state().pen_width = attributes.pen_width;
        state().pen_height = attributes.pen_height;
        return attributes;
    }
    // From here on only the copy changes, so the author's settings are still there for the next
    // shape. A line becomes a black pen of width 1; a rectangle or oval becomes solid black
    // without a frame.
    attributes.mode = static_cast<uint8_t>(DrawMode::opaque_objects);
    if (shape == Shape::line) {
        attributes.pen_width = 1;
        attributes.pen_height = 1;
        attributes.fill_on = 0;
        attributes.pen_on = 1;
        attributes.pen_color = colors::black;
    } else {
        attributes.fill_on = 1;
        attributes.fill_color = colors::black;
        attributes.pen_on = 0;
        attributes.pen_width = 0;
    }
    return attributes;
}

// These kinds cannot have shapes dragged out for them, and a shape drawn for one does not move the
// sequence counter on.
bool is_container(IconId icon) {
    const IconKind kind = nd_get_kind(icon);
    return kind == IconKind::interaction || kind == IconKind::decision || kind == IconKind::framework;
}

void set_last_point(IconId icon, Point at) {
    Value value;
    value.set_int(at.x);
    sv_set_value(icon, sv_id(SysVar::last_x), 0, value);
    value.set_int(at.y);
    sv_set_value(icon, sv_id(SysVar::last_y), 0, value);
}

// Adds the shape to the icon's function picture and shows it at once.
void make_shape(IconId icon, Shape shape, const DrawAttributes& attributes, Point from, Point to) {
    // The shape belongs to this pointer until the picture's list takes it over; if the icon gets
    // no picture, it is freed on return and the last point stays as it was.
    std::unique_ptr<DisplayObject> made;
    const uint16_t flags = object_flag::back | object_flag::shown;
    if (shape == Shape::line) {
        made = gfx_new_line(attributes, from, to, flags);
    } else {
        const Rect spanned = rc_from_corners(from.x, from.y, to.x, to.y);
        made = shape == Shape::rectangle ? std::unique_ptr<DisplayObject>{gfx_new_rect(attributes, spanned, flags)}
                                         : std::unique_ptr<DisplayObject>{gfx_new_oval(attributes, spanned, flags)};
    }
    ex_wind_clear_effect_state();
    EngineObject* picture = ex_fcnpic_get_object(icon, function_picture_layer);
    if (!picture) return;
    DisplayObject& member = picture->list.insert(std::move(made), nullptr);
    (void)member.send(OBJ_INVALIDATE);
    // The object itself reports the area it covers, and the picture's bounds grow to include it.
    // They never shrink here, so they span the shapes added earlier as well.
    DisplayMessage query;
    (void)member.send(OBJ_GET_RECT, &query);
    picture->bounds = picture->bounds.united(query.rect);
    // The picture takes the icon's own sequence number. A new number is drawn only if the icon's
    // equals the counter at this moment.
    const int16_t sequence = ex_seq_icon_number(icon);
    picture->tail.sequence = sequence;
    if (!is_container(icon) && sequence == ex_seq_counter()) (void)ex_seq_next();
    ex_wind_update_screen();
    set_last_point(icon, to);
}

void draw(std::span<Value> arguments, Value& result, Shape shape) {
    result.set_int(0);
    const IconId icon = sfn_current_icon();
    // The call needs the pen and two full points. The test comes before shape_attributes, so a
    // refused call does not alter the shared pen size.
    if (icon == 0 || arguments.size() < 5) return;
    const DrawAttributes attributes = shape_attributes(arguments[0].integer(), shape);
    make_shape(icon, shape, attributes, {low16(arguments[1].integer()), low16(arguments[2].integer())},
               {low16(arguments[3].integer()), low16(arguments[4].integer())});
}

// A shape the learner drags out with the mouse: drawn in exclusive-or while the button is held, so that drawing it
// again removes it, and made for the icon when the button comes up.
struct RubberBand {
    IconId icon = 0;
    Shape shape = Shape::line;
    DrawAttributes attributes;
    Point start;
    Point end;
    std::optional<Rect> limit;
};

Point limited(const RubberBand& band, Point at) {
    // Both edges of the limit can be reached, right and bottom included. std::clamp needs its
    // lower bound not to exceed the upper one, so the limit has to be an ordered rectangle.
    if (!band.limit) return at;
    return {std::clamp(at.x, band.limit->left, band.limit->right),
            std::clamp(at.y, band.limit->top, band.limit->bottom)};
}

void draw_band(const RubberBand& band, Point to) {
    const WindowId window = dsp_window();
    if (window == WindowId::none) return;
    ui::WindowDc dc = scr_get_dc(window);
    if (!dc) return;
    // Exclusive-or is set on a copy, because band.attributes must keep the mode in which the final
    // shape is made.
    DrawAttributes attributes = band.attributes;
    attributes.mode = static_cast<uint8_t>(DrawMode::exclusive_or);
    const Rect spanned = rc_from_corners(band.start.x, band.start.y, to.x, to.y);
    switch (band.shape) {
        case Shape::line:
            gfx_draw_line(*dc, attributes, band.start.x, band.start.y, to.x, to.y, dsp_back_color());
            break;
        case Shape::rectangle:
            gfx_draw_rect(*dc, attributes, spanned.left, spanned.top, spanned.right, spanned.bottom, dsp_back_color());
            break;
        case Shape::oval:
            gfx_draw_oval(*dc, attributes, spanned.left, spanned.top, spanned.right, spanned.bottom, dsp_back_color());
            break;
    }
    ui::present();
}

// The band is on the window exactly while end differs from start. With start (10,10), end (30,20)
// and a new point (40,25), the first call paints to (30,20) again to remove it and the second
// paints to (40,25). Both calls need identical attributes, or traces of the old band would remain.
void drag_to(RubberBand& band, Point point) {
    point = limited(band, point);
    if (band.end != band.start) draw_band(band, band.end);
    if (point != band.start) draw_band(band, point);
    band.end = point;
}

void drag(std::span<Value> arguments, Value& result, Shape shape) {
    result.set_int(0);
    const IconId icon = sfn_current_icon();
    // Without a held button no release would come to finish the shape, so the call returns before
    // it captures the mouse or makes the kernel wait.
    if (icon == 0 || is_container(icon) || dsp_window() == WindowId::none || !ut_mouse_held()) return;
    // Both callbacks hold the band, which therefore outlives this function and lasts as long as
    // either of them is kept.
    auto band = std::make_shared<RubberBand>();
    band->icon = icon;
    band->shape = shape;
    band->attributes = shape_attributes(sf_int_or(arguments, 0, 0), shape);
    if (arguments.size() >= 5) {
        band->limit = rc_from_corners(arguments[1].integer(), arguments[2].integer(), arguments[3].integer(),
                                      arguments[4].integer());
    }
    // The shape starts where the last click was, not where the mouse has moved since, and the
    // limit applies to that point too.
    band->start = band->end = limited(*band, ex_click_get_last().point);
    ex_click_capture_drag([band](Point point) { drag_to(*band, point); },
                          [band](Point point) {
                              point = limited(*band, point);
                              // The band has to go before the real shape is painted, since
                              // painting it afterwards would invert pixels of the finished
                              // drawing. A release at the start point finds no band to remove but
                              // still makes a shape.
                              if (band->end != band->start) draw_band(*band, band->end);
                              make_shape(band->icon, band->shape, band->attributes, band->start, point);
                              (void)ex_kernel_media_done();
                          });
    // The calculation goes on; what follows it waits for the release.
    ex_kernel_wait_media();
}

void sf_DrawLine(std::span<Value> arguments, Value& result) { drag(arguments, result, Shape::line); }
void sf_DrawBox(std::span<Value> arguments, Value& result) { drag(arguments, result, Shape::rectangle); }
void sf_DrawCircle(std::span<Value> arguments, Value& result) { drag(arguments, result, Shape::oval); }

void sf_Line(std::span<Value> arguments, Value& result) { draw(arguments, result, Shape::line); }
void sf_Box(std::span<Value> arguments, Value& result) { draw(arguments, result, Shape::rectangle); }
void sf_Circle(std::span<Value> arguments, Value& result) { draw(arguments, result, Shape::oval); }

void sf_SetMode(std::span<Value> arguments, Value& result) {
    const int32_t mode = arguments.empty() ? -1 : arguments[0].integer();
    // A missing argument counts as -1 and, like a number outside 0 to draw_mode_count - 1, leaves
    // the mode alone.
    if (mode >= 0 && mode < draw_mode_count) state().mode = static_cast<uint8_t>(mode);
    result.set_int(0);
}

void sf_SetFill(std::span<Value> arguments, Value& result) {
    state().fill_on = low16(sf_int_or(arguments, 0, 0));
    // The colour changes only when it is given, so SetFill(1) switches filling on in the colour
    // set before.
    if (arguments.size() > 1) state().fill_color = ColorRef{static_cast<uint32_t>(arguments[1].integer())};
    result.set_int(0);
}

void sf_SetFrame(std::span<Value> arguments, Value& result) {
    state().pen_on = low16(sf_int_or(arguments, 0, 0));
    if (arguments.size() > 1) state().pen_color = ColorRef{static_cast<uint32_t>(arguments[1].integer())};
    result.set_int(0);
}

void sf_SetLine(std::span<Value> arguments, Value& result) {
    state().arrowheads = static_cast<uint8_t>(sf_int_or(arguments, 0, 0));
    result.set_int(0);
}

void sf_RGB(std::span<Value> arguments, Value& result) {
    // Each part keeps its low eight bits, with red lowest: RGB(255, 128, 0) is 255 + 128 * 256 =
    // 33023.
    const auto byte = [&](size_t at) { return static_cast<uint32_t>(sf_int_or(arguments, at, 0)) & 0xFF; };
    result.set_int(static_cast<int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16));
}

// The expanding rectangles from a stage point to the whole of the presentation window, drawn inverted and paced by
// the clock. The rectangles stay inside the player's window, whose context is all that a drawing here reaches.
void sf_ZoomRect(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const WindowId window = dsp_window();
    if (window == WindowId::none || arguments.size() < 2) return;
    Point from{arguments[0].integer(), arguments[1].integer()};
    // The author's point is in stage coordinates, while the target rectangle and this context use
    // the window's client area.
    scr_stage_to_client_pt(from);
    const Rect to = ui::client_rect(window);
    ui::WindowDc dc = ui::get_dc(window);
    if (!dc) return;
    (void)dc->select_pen(gfx::stock::black_pen());
    (void)dc->select_brush(gfx::stock::null_brush());
    (void)dc->set_rop2(gfx::Rop2::not_destination);
    // Calling this twice with the same step restores the pixels, because the pen inverts what is
    // there. Step 4 gives t = 10, so an edge going from 100 to 0 stands at 100 - 1000 / 136 = 93.
    const auto frame = [&](int32_t step) {
        const int64_t t = int64_t{step} * (step + 1) / 2;
        const auto edge = [t](int32_t a, int32_t b) {
            return static_cast<int32_t>(a + (int64_t{b} - a) * t / zoom_rect_span);
        };
        (void)dc->rectangle(
            {edge(from.x, to.left), edge(from.y, to.top), edge(from.x, to.right), edge(from.y, to.bottom)});
    };
    uint32_t due = clk_now_ms();
    for (int32_t step = 0; step <= zoom_rect_last_step; ++step) {
        if (step <= zoom_rect_growing_steps) frame(step);
        if (step >= zoom_rect_trail) frame(step - zoom_rect_trail);
        ui::present();
        // The due time advances from the previous due time, so a late step is made up for by
        // shorter waits. The signed difference stays right when the millisecond clock wraps, and
        // the loop covers a wait that ends early.
        due += zoom_rect_step_ms;
        while (static_cast<int32_t>(due - clk_now_ms()) > 0) stage_wait_until(due);
    }
}

void sf_PostPict(std::span<Value>, Value& result) {
    result.set_int(0);
    // The name is bound, yet calling it raises the language's unknown-function error.
    ev_set_error(EvError::unknown_function);
}

constexpr SysFuncBinding bindings[] = {
    {"Line", sf_Line},
    {"Box", sf_Box},
    {"Circle", sf_Circle},
    {"SetMode", sf_SetMode},
    {"SetFill", sf_SetFill},
    {"SetFrame", sf_SetFrame},
    {"SetLine", sf_SetLine},
    {"RGB", sf_RGB},
    {"PostPict", sf_PostPict},
    {"ZoomRect", sf_ZoomRect},
    {"DrawLine", sf_DrawLine},
    {"DrawBox", sf_DrawBox},
    {"DrawCircle", sf_DrawCircle},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SysFuncBinding> sf_graphics_functions() { return bindings; }

}  // namespace qs
