// The seven shapes that pictures, the graphics functions, buttons, text frames and draw objects are drawn with:
// rectangle, oval, rounded rectangle, arc, pie, polygon and line, each from a DrawAttributes. Each takes last the
// erase colour that mode 3 paints with. Lines carry arrowheads and are filled as polygons when thicker than a pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "presentation/drawing/draw_attributes.h"

namespace qs {

void gfx_draw_rect(gfx::DeviceContext& dc, const DrawAttributes& attributes, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, ColorRef erase_color);
void gfx_draw_oval(gfx::DeviceContext& dc, const DrawAttributes& attributes, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, ColorRef erase_color);
void gfx_draw_round_rect(gfx::DeviceContext& dc, const DrawAttributes& attributes, int32_t left, int32_t top,
                         int32_t right, int32_t bottom, int32_t corner_width, int32_t corner_height,
                         ColorRef erase_color);
void gfx_draw_arc(gfx::DeviceContext& dc, const DrawAttributes& attributes, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y, ColorRef erase_color);
void gfx_draw_pie(gfx::DeviceContext& dc, const DrawAttributes& attributes, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y, ColorRef erase_color);
void gfx_draw_polygon(gfx::DeviceContext& dc, const DrawAttributes& attributes, std::span<const Point> points,
                      ColorRef erase_color);
void gfx_draw_line(gfx::DeviceContext& dc, const DrawAttributes& attributes, int32_t x1, int32_t y1, int32_t x2,
                   int32_t y2, ColorRef erase_color);

// The colour a shape is drawn in: the nearest of the current palette on a palette display, itself on a true-colour
// one.
ColorRef gfx_palette_color(ColorRef color);

// An outline in the context's pen, with nothing filled.
void gfx_frame_rect(gfx::DeviceContext& dc, const Rect& rect);

// What a line covers: its two points inflated by half the pen width (one more to the right and bottom for an odd
// width), and again by (5 w + 20) / 4 for arrowheads, w taken as 0 for a one-pixel pen.
Rect gfx_line_bounds(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen_width, uint8_t arrowheads);

// The pen and the brush of one shape, selected with the raster mode the attributes ask for; put back and dropped
// when the scope ends.
class [[nodiscard]] DrawTools {
public:
    DrawTools(gfx::DeviceContext& dc, const DrawAttributes& attributes, ColorRef erase_color);
    DrawTools(const DrawTools&) = delete;
    DrawTools& operator=(const DrawTools&) = delete;
    ~DrawTools();

private:
    gfx::DeviceContext& dc_;
    gfx::SavedDc saved_;
};

// The pen for the attributes: none when the pen is off or has no size. Mode 3 paints the erase colour; mode 2 and a
// white-pattern pen paint white.
std::optional<gfx::Pen> gfx_make_pen(const DrawAttributes& attributes, ColorRef erase_color);
// The brush: none when fill is off. Opaque modes with the solid pattern fill solidly, else with the pattern; the
// context's text and background colours are set for the pattern's 0 and 1 bits.
std::optional<gfx::Brush> gfx_make_brush(gfx::DeviceContext& dc, const DrawAttributes& attributes,
                                         ColorRef erase_color);
gfx::Brush gfx_pattern_brush(const FillPattern& pattern);
// Moves the rectangle inside by half the pen height, so that the outline lies within the shape; an even pen first
// grows the right and bottom by one.
void gfx_inset_for_pen(const DrawAttributes& attributes, Rect& rect);

void gfx_set_window_org(gfx::DeviceContext& dc, Point origin);
Point gfx_get_window_org(const gfx::DeviceContext& dc);
void gfx_offset_window_org(gfx::DeviceContext& dc, int32_t dx, int32_t dy);

// The Bresenham walk along a line that places arrowheads: one stepper, shared by all lines.
void gfx_line_step_init(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Moves on one point; whether points remain.
bool gfx_line_step(Point& out);

}  // namespace qs
