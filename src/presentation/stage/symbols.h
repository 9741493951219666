// Bitmap symbols: the program's small bitmaps (check marks, clock faces, scroll-bar and button pictures), chosen
// by the depth of the screen and drawn opaquely or, through their masks, transparently.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"

namespace qs {

// How a symbol combines with what is under it.
enum class SymbolMode : int32_t { and_screen = 0, merge_paint = 1, exclusive_nor = 2, copy = 3 };

// Symbol n is bitmap 500 + n.
inline constexpr int32_t symbol_bitmap_base = 500;

namespace symbol {
inline constexpr int32_t old_scroll_bar = 1;
inline constexpr int32_t new_shell_scroll_bar = 6;
inline constexpr int32_t scroll_bar = 7;
inline constexpr int32_t clock_face = 51;
inline constexpr int32_t matched_mark = 52;
inline constexpr int32_t unmatched_mark = 53;
inline constexpr int32_t entry_marker = 54;
}  // namespace symbol

// The bitmap for the screen's depth: on 8 bits or more id + 2000 is tried first, above 3 bits id + 1000, then id.
std::shared_ptr<gfx::Bitmap> sym_load_bitmap(const gfx::DeviceContext& dc, int32_t id);
// 0 x 0 when there is no such bitmap.
Size sym_get_size(const gfx::DeviceContext& dc, int32_t id);

bool sym_blit(gfx::DeviceContext& dc, int32_t id, Point at, SymbolMode mode);
bool sym_stretch(gfx::DeviceContext& dc, int32_t id, const Rect& destination, const Rect& source, SymbolMode mode);
// Through the mask (id + 3000) where there is one: what is clear shows the screen. Without a mask these are plain.
bool sym_blit_masked(gfx::DeviceContext& dc, int32_t id, Point at, SymbolMode mode);
bool sym_stretch_masked(gfx::DeviceContext& dc, int32_t id, const Rect& destination, const Rect& source,
                        SymbolMode mode);

// Where a symbol is held, from its top-left corner; (0, 0) for one without a hot spot.
Point sym_hot_spot(int32_t n);
// Symbol n masked, its hot spot at `at`; the second in `ink` on white, whatever the context's colours.
void sym_draw_at_hotspot(gfx::DeviceContext& dc, int32_t n, Point at);
void sym_draw_colored(gfx::DeviceContext& dc, int32_t n, ColorRef ink, Point at);

}  // namespace qs
