// A device context: the drawing state that GDI keeps for a window, a bitmap or the screen, and everything drawn
// through it. It draws into a 32-bit or a 1-bit bitmap; a window's context draws into the window's pixels from its
// origin, inside the part of the window that is visible. Logical coordinates go through the mapping (window and
// viewport), then the device origin; clipping is done in device coordinates, always to whole pixels.
//
// The members are defined in three places: the state, mapping, clipping, palettes, pixels, blits and DIBs here
// (device_context.cpp, blit.cpp, dib_drawing.cpp); shapes with the shape rasteriser; text with the fonts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/raster_op.h"
#include "platform/gfx/region.h"
#include "platform/gfx/shape_raster.h"
#include "platform/os/error.h"
#include "platform/os/handles.h"

namespace qs::gfx {

// Mapping modes with their Windows numbers (MM_...); only these three are used by pieces.
enum class MapMode : uint8_t { text = 1, isotropic = 7, anisotropic = 8 };

// SetBkMode, with the Windows numbers.
enum class BackgroundMode : uint8_t { transparent = 1, opaque = 2 };

// SetStretchBltMode, with the Windows numbers. Halftone stretches as colour-on-colour.
enum class StretchMode : uint8_t { black_on_white = 1, white_on_black = 2, color_on_color = 3, halftone = 4 };

// SetPolyFillMode, with the Windows numbers.
enum class FillMode : uint8_t { alternate = 1, winding = 2 };

// The screen as drawing sees it: true colour, or 256 colours through the system palette.
struct Display {
    uint16_t bits_per_pixel = 32;  // 32, or 8 for a palette display
    // What realising palettes has made of the screen's colours: shared by every context of the display, and
    // changed through any of them.
    mutable SystemPalette system_palette;

    bool has_palette() const { return bits_per_pixel <= 8; }
};

// A brush or pen made ready for one device context: the colours resolved to pixels, a pattern laid out on the
// surface with the brush origin applied (pixel (x, y) of the surface takes pattern[(y & 7) * 8 + (x & 7)]), and the
// binary raster mode.
struct Paint {
    bool solid = true;
    Pixel color = 0;
    std::array<Pixel, 64> pattern{};
    // Bit (y & 7) * 8 + (x & 7) is clear where the pattern leaves the destination alone (a hatched brush with a
    // transparent background).
    uint64_t opaque = ~uint64_t{0};
    Rop2 mode = Rop2::copy_pen;
    bool visible = true;  // false for the null pen and the null brush

    Pixel at(int32_t x, int32_t y) const { return solid ? color : pattern[(y & 7) * 8 + (x & 7)]; }
};

class DeviceContext {
public:
    // A memory device context with a 1 x 1 monochrome bitmap selected, as CreateCompatibleDC gives; it is
    // compatible with `display` (none: a true-colour screen).
    explicit DeviceContext(const Display* display = nullptr);
    // A context that draws into `surface` (a window's pixels) with its device origin at `origin` of the surface,
    // limited to `visible` (surface coordinates).
    DeviceContext(const Display* display, std::shared_ptr<Bitmap> surface, Point origin, Region visible);
    // A memory context compatible with `other`.
    static DeviceContext compatible_with(const DeviceContext& other);

    DeviceContext(DeviceContext&&) noexcept;
    DeviceContext& operator=(DeviceContext&&) noexcept;
    ~DeviceContext();

    // What the context draws on.
    bool is_memory() const { return memory_; }
    bool is_raster_display() const { return true; }
    const Display* display() const { return display_; }
    // GetDeviceCaps(PLANES) x GetDeviceCaps(BITSPIXEL): the selected bitmap's depth for a memory context (8 for a
    // colour bitmap on a palette display), the screen's for a window.
    int32_t bits_per_pixel() const;
    Bitmap* surface() { return surface_.get(); }
    const Bitmap* surface() const { return surface_.get(); }

    // For the window layer: where the window's client area lies in its surface and what of it is visible.
    void set_device_origin(Point origin);
    Point device_origin() const { return device_origin_; }
    void set_visible_region(Region visible);

    // Selection (SelectObject); each answers what was selected before. A window context has no bitmap to select.
    std::shared_ptr<Bitmap> select_bitmap(std::shared_ptr<Bitmap> bitmap);
    Pen select_pen(Pen pen);
    Brush select_brush(Brush brush);
    FontId select_font(FontId font);
    const Pen& pen() const { return state_.pen; }
    const Brush& brush() const { return state_.brush; }
    FontId font() const { return state_.font; }
    std::shared_ptr<Bitmap> bitmap() const { return memory_ ? surface_ : nullptr; }

    // Palettes: the selected one gives palette indices and palette-relative colours their meaning, and on a palette
    // display realising it decides the screen's colours. A context starts with the default palette (the 20 static
    // colours).
    std::shared_ptr<Palette> select_palette(std::shared_ptr<Palette> palette, bool force_background);
    const std::shared_ptr<Palette>& palette() const { return state_.palette; }
    // The number of system palette entries that changed (0 on a true-colour display).
    uint32_t realize_palette();
    // The colour that `color` is drawn as here (GetNearestColor).
    ColorRef nearest_color(ColorRef color) const;
    // The index of the selected palette's entry nearest to `color` (GetNearestPaletteIndex).
    std::optional<uint32_t> nearest_palette_index(ColorRef color) const;

    // Colours and modes; each setter answers the previous value.
    ColorRef set_text_color(ColorRef color);
    ColorRef set_background_color(ColorRef color);
    BackgroundMode set_background_mode(BackgroundMode mode);
    Rop2 set_rop2(Rop2 mode);
    StretchMode set_stretch_mode(StretchMode mode);
    FillMode set_fill_mode(FillMode mode);
    Point set_brush_origin(Point origin);
    uint32_t set_text_align(uint32_t flags);
    int32_t set_text_character_extra(int32_t extra);
    ColorRef text_color() const { return state_.text_color; }
    ColorRef background_color() const { return state_.background_color; }
    BackgroundMode background_mode() const { return state_.background_mode; }
    Rop2 rop2() const { return state_.rop2; }
    StretchMode stretch_mode() const { return state_.stretch_mode; }
    FillMode fill_mode() const { return state_.fill_mode; }
    Point brush_origin() const { return state_.brush_origin; }
    uint32_t text_align() const { return state_.text_align; }
    int32_t text_character_extra() const { return state_.character_extra; }

    // Mapping from logical to device coordinates.
    MapMode set_map_mode(MapMode mode);
    Point set_window_origin(Point origin);
    Point set_viewport_origin(Point origin);
    Point offset_window_origin(Point by);
    Point offset_viewport_origin(Point by);
    // Extents count only in the isotropic and anisotropic modes; a zero extent is refused.
    std::optional<Size> set_window_extent(Size extent);
    std::optional<Size> set_viewport_extent(Size extent);
    MapMode map_mode() const { return state_.map_mode; }
    Point window_origin() const { return state_.window_origin; }
    Point viewport_origin() const { return state_.viewport_origin; }
    Size window_extent() const { return state_.window_extent; }
    Size viewport_extent() const { return state_.viewport_extent; }
    Point to_device(Point logical) const;
    Point to_logical(Point device) const;
    // The device rectangle of a logical one, normalised so that left <= right and top <= bottom.
    Rect to_device(const Rect& logical) const;
    Rect to_logical(const Rect& device) const;
    // A logical length along x or y in device pixels (for pen widths and corner sizes), never negative.
    int32_t to_device_width(int32_t logical) const;
    int32_t to_device_height(int32_t logical) const;

    // Clipping. Regions are given and answered in device coordinates, rectangles in logical ones.
    RegionKind select_clip_region(const Region* region);
    RegionKind combine_clip_region(const Region* region, RegionOp op);
    RegionKind intersect_clip_rect(const Rect& logical);
    RegionKind exclude_clip_rect(const Rect& logical);
    RegionKind offset_clip_region(Point logical_by);
    std::optional<Region> clip_region() const { return state_.clip; }
    // The logical bounds of what can be drawn (GetClipBox).
    RegionKind clip_box(Rect& logical) const;
    bool point_visible(Point logical) const;
    bool rect_visible(const Rect& logical) const;

    // Save and restore of the whole state, as a stack. save() answers the new depth (1 for the first); restore()
    // takes a depth, or a negative count back from the top.
    int32_t save();
    bool restore(int32_t level);

    // Pixels.
    std::optional<ColorRef> pixel(Point logical) const;
    // Answers the colour actually set, none when the point is clipped.
    std::optional<ColorRef> set_pixel(Point logical, ColorRef color);

    // Blits. Sizes may be negative in stretch_blt, which then mirrors. A source is needed exactly when the
    // operation uses one; a monochrome source becomes the text colour (0 bits) and the background colour (1 bits)
    // of this context, and a colour source drawn on a monochrome bitmap is white where it has the source's
    // background colour and black elsewhere.
    bool bit_blt(Point destination, Size size, const DeviceContext* source, Point source_origin, RasterOp op);
    bool stretch_blt(Point destination, Size destination_size, const DeviceContext* source, Point source_origin,
                     Size source_size, RasterOp op);
    bool pat_blt(Point destination, Size size, RasterOp op);
    bool fill_rect(const Rect& logical, const Brush& brush);
    bool invert_rect(const Rect& logical);
    bool fill_region(const Region& device, const Brush& brush);
    // ScrollDC: moves the pixels of `scroll` (all of the context without one) by `delta` inside `clip`, and
    // answers in `update` (device coordinates) what was uncovered.
    bool scroll(Point delta, const Rect* scroll, const Rect* clip, Region* update);

    // DIBs. `info` describes the bits; palette indices are read through the selected palette. Each answers the
    // rows drawn, or an error for bits that cannot be read.
    [[nodiscard]] Result<int32_t> set_dib_bits_to_device(Point destination, Size size, Point source, int32_t first_row,
                                                         int32_t row_count, ByteSpan bits, const DibInfo& info,
                                                         ColorUsage usage);
    [[nodiscard]] Result<int32_t> stretch_dib_bits(Point destination, Size destination_size, Point source,
                                                   Size source_size, ByteSpan bits, const DibInfo& info,
                                                   ColorUsage usage, RasterOp op);
    // A bitmap as CreateCompatibleBitmap makes it: like the selected bitmap for a memory context, colour for a
    // window.
    std::shared_ptr<Bitmap> create_compatible_bitmap(Size size) const;

    // Shapes, with the selected pen and brush (defined with the shape rasteriser).
    Point move_to(Point logical);
    Point current_position() const { return state_.position; }
    bool line_to(Point logical);
    bool polyline(std::span<const Point> points);
    bool polygon(std::span<const Point> points);
    bool poly_polygon(std::span<const Point> points, std::span<const int32_t> counts);
    bool rectangle(const Rect& logical);
    bool round_rect(const Rect& logical, Size corner);
    bool ellipse(const Rect& logical);
    bool arc(const Rect& logical, Point start, Point end);
    bool pie(const Rect& logical, Point start, Point end);
    bool chord(const Rect& logical, Point start, Point end);
    bool frame_rect(const Rect& logical, const Brush& brush);

    // Text, in the selected font (defined with the fonts). Text is Windows-1252 bytes.
    bool text_out(Point logical, std::string_view text);
    bool ext_text_out(Point logical, uint32_t options, const Rect* rect, std::string_view text,
                      std::span<const int32_t> advances = {});
    Size text_extent(std::string_view text) const;
    TextMetrics text_metrics() const;
    // GetCharWidth for one character, GetTextFace, and GetOutlineTextMetrics (none for a face without outlines).
    int32_t char_width(uint8_t code) const;
    std::optional<OutlineMetrics> outline_text_metrics() const;

    // For the rasterisers: drawing in surface coordinates (device coordinates plus the device origin), always
    // inside the clip.
    Point to_surface(Point logical) const { return to_device(logical) + device_origin_; }
    const Region& surface_clip() const { return clip_; }
    // The selected pen and brush made ready to paint with, under the binary raster mode.
    Paint pen_paint() const;
    Paint brush_paint() const { return paint_of(state_.brush); }
    Paint paint_of(const Brush& brush) const;
    // The pixel that `color` is drawn as here.
    Pixel pixel_of(ColorRef color) const;
    // Paints pixels [x_begin, x_end) of row y.
    void fill_span(int32_t y, int32_t x_begin, int32_t x_end, const Paint& paint);
    // Paints runs of row y, given left to right; where two overlap, their shared pixels are painted once by each.
    void fill_spans(int32_t y, std::span<const Run> runs, const Paint& paint);
    void fill_surface_rect(const Rect& surface_rect, const Paint& paint);
    void plot(Point surface_point, const Paint& paint);
    // Gives `color` to the pixels of `area` in `mask` (a monochrome bitmap) that are 1, with `area`'s top-left
    // corner placed at `at`.
    void fill_mask(Point at, const Bitmap& mask, const Rect& area, Pixel color);

private:
    struct State {
        Pen pen;
        Brush brush;
        FontId font = FontId::none;
        std::shared_ptr<Palette> palette;
        bool palette_background = false;
        ColorRef text_color = colors::black;
        ColorRef background_color = colors::white;
        BackgroundMode background_mode = BackgroundMode::opaque;
        Rop2 rop2 = Rop2::copy_pen;
        StretchMode stretch_mode = StretchMode::black_on_white;
        FillMode fill_mode = FillMode::alternate;
        Point brush_origin;
        uint32_t text_align = 0;
        int32_t character_extra = 0;
        Point position;
        MapMode map_mode = MapMode::text;
        Point window_origin;
        Point viewport_origin;
        Size window_extent{1, 1};
        Size viewport_extent{1, 1};
        std::optional<Region> clip;      // device coordinates
        std::shared_ptr<Bitmap> bitmap;  // a memory context's selected bitmap
    };

    void update_clip();
    void adjust_isotropic();
    const Palette& active_palette() const;
    bool blit(const Rect& destination, const DeviceContext* source, const Rect& source_area, RasterOp op);

    const Display* display_ = nullptr;
    bool memory_ = true;
    std::shared_ptr<Bitmap> surface_;
    Point device_origin_;
    Region visible_;  // surface coordinates; all of the surface for a memory context
    Region clip_;     // the surface pixels that may be drawn: visible, clip region and surface together
    State state_;
    std::vector<State> saved_;
    std::vector<uint8_t> realized_;  // logical palette index to system palette index, after realising
};

// Restores a context's state when a scope ends.
class [[nodiscard]] SavedDc {
public:
    explicit SavedDc(DeviceContext& dc) : dc_(dc), level_(dc.save()) {}
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
    ~SavedDc() { (void)dc_.restore(level_); }

private:
    DeviceContext& dc_;
    int32_t level_;
};

// SetDIBits and GetDIBits: between DIB bits and a bitmap, with `dc`'s palette for palette indices. Rows are
// counted from the bottom of the image.
[[nodiscard]] Result<int32_t> set_dib_bits(const DeviceContext& dc, Bitmap& bitmap, int32_t first_row,
                                           int32_t row_count, ByteSpan bits, const DibInfo& info, ColorUsage usage);
// Fills in `info`'s header (size and image size) and, with `bits`, the bits in `info`'s depth and compression,
// with its colour table made from the bitmap's colours (mono: black and white; 8 bits and less: the selected
// palette's entries).
// CreateDIBitmap with its bits: a bitmap compatible with `dc` of the image's size, holding the image.
[[nodiscard]] Result<std::shared_ptr<Bitmap>> create_dib_bitmap(const DeviceContext& dc, const DibInfo& info,
                                                                ByteSpan bits, ColorUsage usage);
[[nodiscard]] Result<int32_t> get_dib_bits(const DeviceContext& dc, const Bitmap& bitmap, int32_t first_row,
                                           int32_t row_count, DibInfo& info, Bytes* bits);

// The ids that pieces and modules hold for device contexts and palettes.
using DcTable = HandleTable<DcId, DeviceContext>;
using PaletteTable = HandleTable<PaletteId, Palette>;

}  // namespace qs::gfx
