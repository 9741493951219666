// Signed 16.16 fixed-point numbers and angles in 16.16 radians, for motion along paths, clock hands and dragging.
// Their rounding and saturation are exactly what those callers have always seen, odd corners included.
#pragma once

#include <cstdint>

namespace qs {

using Fixed16 = int32_t;

inline constexpr Fixed16 fx16_one = 65536;
inline constexpr Fixed16 fx16_max = 0x7FFFFFFF;
// The rounded value of 2 pi x 65536 that every angle computation uses (411775 would be nearer).
inline constexpr Fixed16 fx16_full_turn = 411776;
inline constexpr Fixed16 fx16_half_turn = 205888;
inline constexpr Fixed16 fx16_quarter_turn = 102944;

// Saturates at +-0x7FFFFFFF; otherwise truncates toward zero. A not-a-number gives 0.
Fixed16 fx16_from_double(double x);
// The product, saturating at 0x7FFFFFFF in magnitude.
Fixed16 fx16_mul(Fixed16 a, Fixed16 b);
// The quotient; large dividends lose precision on purpose (65536 x 40000 / 40000 is 65641).
Fixed16 fx16_div(Fixed16 a, Fixed16 b);
// The square root of an integer, truncated; 0 for n <= 0.
int32_t fx16_int_sqrt(int32_t n);
Fixed16 fx16_atan2(int32_t dy, int32_t dx);
// The direction from the first point to the second.
Fixed16 fx16_angle_of(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The angle moved by whole turns to within half a turn of the reference.
Fixed16 fx16_angle_near(Fixed16 angle, Fixed16 reference);
// The sine, from a table of 26 steps of 4096 and a second-order correction.
Fixed16 fx16_sin(Fixed16 angle);

}  // namespace qs
