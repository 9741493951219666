/*
 * Pins the exact integer results of 16.16 fixed-point arithmetic, where 65536 stands for one,
 * along with its limits. Conversion, products and quotients are checked where they saturate, so an
 * overflow has to end at a limit and not wrap. Angles are radians in the same format, and the sine
 * is compared both with exact table values and with the C library. Many expected values differ
 * slightly from the true result on purpose, so a more precise routine would fail here.
 */
#include "foundation/geometry/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qs {
namespace {

TEST(FixedPoint, ConversionAndProductsSaturate) {
    EXPECT_EQ(fx16_from_double(1.5), 98304);
    EXPECT_EQ(fx16_from_double(-1.5), -98304);
    EXPECT_EQ(fx16_from_double(40000.0), 0x7FFFFFFF);
    // The negative limit for conversion is -0x7FFFFFFF, one above the lowest 32-bit value.
    EXPECT_EQ(fx16_from_double(-40000.0), -0x7FFFFFFF);
    EXPECT_EQ(fx16_from_double(std::nan("")), 0);
    EXPECT_EQ(fx16_mul(3 * fx16_one, -fx16_one / 2), -98304);
    EXPECT_EQ(fx16_mul(-30000 * fx16_one, -30000 * fx16_one), 0x7FFFFFFF);
    EXPECT_EQ(fx16_mul(int32_t{-2147483647 - 1}, fx16_one), 0x7FFFFFFF);
}

// With a divisor of zero the dividend's sign picks the limit, and 0 / 0 counts as positive. From
// 32768 upwards the quotient is coarse: 40000 / 40000 gives 65641, not 65536.
TEST(FixedPoint, DivisionKeepsItsCoarsePathAndItsLimits) {
    struct Case {
        Fixed16 a, b, quotient;
    };
    const Case cases[] = {
        {65536, 0, 0x7FFFFFFF},
        {0, 0, 0x7FFFFFFF},
        {-1, 0, static_cast<Fixed16>(0x80000000)},
        {1, 2, 32768},
        {-32768, -1, 0x7FFFFFFF},  // would trap in 32 bits
        {40000, 40000, 65641},     // the coarse path for dividends of half a unit or more
        {-40000, 40000, -65641},
        {0x1000000, 0x20000, 0x800000},
        {0x1000000, 0xFFFF, 0x7FFFFFFF},  // a divisor that the coarse path shifts to nothing
        {100000, 200, 0x7FFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(fx16_div(c.a, c.b), c.quotient) << c.a << " / " << c.b;
}

TEST(FixedPoint, SineFromTheTable) {
    EXPECT_EQ(fx16_sin(0), 0);
    EXPECT_EQ(fx16_sin(fx16_quarter_turn), 65536);
    EXPECT_EQ(fx16_sin(-fx16_quarter_turn), -65536);
    EXPECT_EQ(fx16_sin(fx16_half_turn), 0);
    EXPECT_EQ(fx16_sin(4096), 4093);
    EXPECT_EQ(fx16_sin(24 * 4096), 65370);  // the table's own values, one below the formula's
    EXPECT_EQ(fx16_sin(25 * 4096), 65532);
    EXPECT_EQ(fx16_sin(fx16_full_turn + 4096), 4093);
    EXPECT_EQ(fx16_sin(fx16_half_turn + 4096), -4093);
    // A step of 997 doesn't divide the table spacing of 4096, so most samples fall between entries
    // and test the values there as well.
    for (Fixed16 angle = -fx16_full_turn; angle <= fx16_full_turn; angle += 997) {
        EXPECT_NEAR(fx16_sin(angle), 65536 * std::sin(angle / 65536.0), 48) << angle;
    }
}

TEST(FixedPoint, AnglesAndRoots) {
    // Whole turns are added or taken away until the angle is closest to the second argument.
    // Exactly half a turn away is a tie, and the angle stays as it is.
    EXPECT_EQ(fx16_angle_near(fx16_full_turn + 10, 0), 10);
    EXPECT_EQ(fx16_angle_near(-fx16_full_turn - 10, 0), -10);
    EXPECT_EQ(fx16_angle_near(10, 3 * fx16_full_turn), 3 * fx16_full_turn + 10);
    EXPECT_EQ(fx16_angle_near(fx16_half_turn, 0), fx16_half_turn);
    // The angle runs from the first point to the second: (5, 5) to (0, 5) is dx -5 and dy 0, half
    // a turn.
    EXPECT_EQ(fx16_angle_of(0, 0, 0, 10), fx16_from_double(std::atan2(10.0, 0.0)));
    EXPECT_EQ(fx16_angle_of(5, 5, 0, 5), fx16_from_double(std::atan2(0.0, -5.0)));
    EXPECT_EQ(fx16_int_sqrt(2), 1);
    // The root is rounded down: 46340 squared still fits below 0x7FFFFFFF, and 46341 squared does
    // not.
    EXPECT_EQ(fx16_int_sqrt(0x7FFFFFFF), 46340);
    EXPECT_EQ(fx16_int_sqrt(-4), 0);
}

}  // namespace
}  // namespace qs
