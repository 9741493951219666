/*
 * Does 16.16 arithmetic, angles and sines with integers, using doubles only for conversion, square
 * roots and arctangents. Multiplication and the wide path of division work on unsigned magnitudes
 * and put the sign back at the end, so they round toward zero. Angles are radians times 65536, and
 * the turn constants are rounded to even values so that halves and quarters of a turn are exact
 * integers.
 */
#include "foundation/geometry/fixed_point.h"

#include <cmath>

#include "platform/os/integers.h"

namespace qs {
namespace {

// 0x7FFFFFFF / 65536, the largest magnitude that converts without saturating.
constexpr double fx16_limit = 32767.99998474121;
// One above the lowest 32-bit value, which keeps conversion symmetric around zero and lets its
// result be negated without overflow.
constexpr Fixed16 fx16_min_saturated = -0x7FFFFFFF;
constexpr Fixed16 fx16_divide_by_zero_negative = static_cast<Fixed16>(0x80000000);

constexpr int sine_step_shift = 12;
constexpr int sine_step_mask = 0xFFF;

// Entry i is the integer part of 65536 x sin(i x 4096 / 65536), except the last two, which have always been one
// less (65370 and 65532); the word after them is 0.
constexpr int32_t sine_table[27] = {
    0,     4093,  8170,  12216, 16213, 20148, 24004, 27766, 31419, 34950, 38344, 41589, 44671, 47579,
    50301, 52827, 55146, 57250, 59131, 60780, 62192, 63361, 64283, 64954, 65370, 65532, 0,
};

// Negates in unsigned arithmetic, so the lowest 32-bit value gives 0x80000000 instead of
// overflowing.
constexpr uint32_t magnitude(int32_t value) { return value < 0 ? 0u - static_cast<uint32_t>(value) : value; }

}  // namespace

Fixed16 fx16_from_double(double x) {
    if (std::isnan(x)) return 0;
    if (x >= fx16_limit) return fx16_max;
    if (x <= -fx16_limit) return fx16_min_saturated;
    return static_cast<Fixed16>(x * fx16_one);
}

Fixed16 fx16_mul(Fixed16 a, Fixed16 b) {
    // The full product needs 64 bits before the shift. For 1.5 x -2.0, 98304 x 131072 >> 16 is
    // 196608, which is then negated to -3.0.
    const uint64_t product = (uint64_t{magnitude(a)} * magnitude(b)) >> 16;
    if (product > static_cast<uint64_t>(fx16_max)) return fx16_max;
    const auto result = static_cast<Fixed16>(product);
    return (a < 0) != (b < 0) ? -result : result;
}

Fixed16 fx16_div(Fixed16 a, Fixed16 b) {
    if (b == 0) return a >= 0 ? fx16_max : fx16_divide_by_zero_negative;
    // In this range a x 65536 fits in 32 bits, so the quotient is exact apart from truncation.
    if (a >= -32768 && a <= 32767) {
        // -32768 / -1 would not fit in 32 bits; the quotient saturates instead of trapping.
        if (a == -32768 && b == -1) return fx16_max;
        return (a * fx16_one) / b;
    }
    const uint32_t dividend = magnitude(a);
    const uint32_t divisor = magnitude(b);
    uint32_t quotient = 0;
    // Larger dividends trade precision for staying within 32 bits, by shortening the divisor.
    // Above 0xFFFFFF the divisor loses its whole fraction: 512.0 / 2.5 divides by 2 and gives
    // 256.0. Below that it loses 8 bits, and the dividend still has room to shift up by 8. A
    // divisor that shortens to 0 saturates the result.
    if (dividend > 0xFFFFFF) {
        if ((divisor >> 16) == 0) return fx16_max;
        quotient = dividend / (divisor >> 16);
    } else {
        if ((divisor >> 8) == 0) return fx16_max;
        quotient = (dividend << 8) / (divisor >> 8);
    }
    return wrap32((a < 0) != (b < 0) ? -int64_t{quotient} : int64_t{quotient});
}

int32_t fx16_int_sqrt(int32_t n) {
    if (n <= 0) return 0;
    // The floating-point root is only a first guess; the loops settle it on the exact integer, in
    // 64 bits so that the squares cannot overflow.
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return static_cast<int32_t>(root);
}

// Only the ratio and the signs of the arguments matter, so they may be in any common unit.
// Straight left gives 205887, one short of fx16_half_turn, because the conversion truncates.
Fixed16 fx16_atan2(int32_t dy, int32_t dx) {
    return fx16_from_double(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

Fixed16 fx16_angle_of(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return fx16_atan2(wrapping_sub(y2, y1), wrapping_sub(x2, x1));
}

Fixed16 fx16_angle_near(Fixed16 angle, Fixed16 reference) {
    // Rounds up to the fewest whole turns that bring the distance within half a turn. From angle 0
    // to reference 500000, (500000 + 205887) / 411776 is 1, and the new angle 411776 is 88224
    // away. A distance of exactly half a turn is left alone.
    auto turns = [](int64_t distance) {
        return static_cast<uint32_t>(distance + fx16_half_turn - 1) / static_cast<uint32_t>(fx16_full_turn);
    };
    if (int64_t{reference} - angle > fx16_half_turn) {
        angle = wrap32(angle + int64_t{turns(int64_t{reference} - angle)} * fx16_full_turn);
    }
    if (int64_t{angle} - reference > fx16_half_turn) {
        angle = wrap32(angle - int64_t{turns(int64_t{angle} - reference)} * fx16_full_turn);
    }
    return angle;
}

Fixed16 fx16_sin(Fixed16 angle) {
    // The remainder keeps the sign of the angle, and sine is odd, so the sign is set aside and the
    // rest folded into the first quarter turn. An angle of 300000 becomes 94112 with the sign
    // reversed.
    int32_t r = angle % fx16_full_turn;
    int sign = 1;
    if (r < 0) {
        sign = -1;
        r = -r;
    }
    if (r > fx16_half_turn) {
        sign = -sign;
        r -= fx16_half_turn;
    }
    // The peak is answered exactly, since the table stops short of 65536. It also keeps i at 25 or
    // less below.
    if (r == fx16_quarter_turn) return sign * fx16_one;
    if (r > fx16_quarter_turn) r = fx16_half_turn - r;

    const int32_t i = r >> sine_step_shift;
    const int64_t f = r & sine_step_mask;
    // Step 0 needs its own slope, because entry 26 is 0. For angle 6144, i is 1 and f is 2048:
    // 4093 + 2047 gives 6140, and the correction takes off 8, leaving 6132.
    const int64_t slope = i == 0 ? fx16_one : sine_table[26 - i];
    int64_t d = sine_table[i] + ((f * slope) >> 16);
    d -= (((((f * f) >> 10) * d) >> 16) * 192) >> 13;
    return static_cast<Fixed16>(sign < 0 ? -d : d);
}

}  // namespace qs
