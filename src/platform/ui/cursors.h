// Mouse cursors: the standard ones by their Windows ids, and cursors made from a pair of 1-bit masks.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/geometry.h"
#include "platform/ui/windows.h"

namespace qs::ui {

using StandardCursor = uint32_t;

inline constexpr StandardCursor IDC_ARROW = 32512;
inline constexpr StandardCursor IDC_IBEAM = 32513;
inline constexpr StandardCursor IDC_WAIT = 32514;
inline constexpr StandardCursor IDC_CROSS = 32515;
inline constexpr StandardCursor IDC_UPARROW = 32516;
inline constexpr StandardCursor IDC_SIZE = 32640;
inline constexpr StandardCursor IDC_ICON = 32641;
inline constexpr StandardCursor IDC_SIZENWSE = 32642;
inline constexpr StandardCursor IDC_SIZENESW = 32643;
inline constexpr StandardCursor IDC_SIZEWE = 32644;
inline constexpr StandardCursor IDC_SIZENS = 32645;
inline constexpr StandardCursor IDC_SIZEALL = 32646;
inline constexpr StandardCursor IDC_NO = 32648;
inline constexpr StandardCursor IDC_HAND = 32649;
inline constexpr StandardCursor IDC_APPSTARTING = 32650;

// The same cursor for the same id every time; none for an id that is not a standard cursor.
CursorId load_cursor(StandardCursor id);
// `and_mask` and `xor_mask` hold rows of `size.width` bits padded to 16 bits, the leftmost pixel in the highest
// bit: AND 0 XOR 0 black, 0 1 white, 1 0 the screen, 1 1 the screen inverted.
CursorId create_cursor(Size size, Point hot_spot, std::span<const uint8_t> and_mask, std::span<const uint8_t> xor_mask);
bool destroy_cursor(CursorId cursor);  // standard cursors stay
// Answers the cursor shown before.
CursorId set_cursor(CursorId cursor);
CursorId current_cursor();
Point cursor_position();  // on the screen

}  // namespace qs::ui
