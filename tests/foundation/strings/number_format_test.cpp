/*
 * Checks how reals and integers become text under format flags and the international settings.
 * Flags choose grouping, the number of decimals and the separator characters; where they name no
 * character, the loaded settings decide. Those settings are shared, so the test that loads a file
 * restores the defaults at its end.
 */
#include "foundation/strings/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/strings/intl_settings.h"
#include "support/scratch_folder.h"

namespace qs {
namespace {

using namespace number_format;

TEST(NumberFormat, RealsAndIntegersInTheLanguagesFormats) {
    struct Case {
        double value;
        uint32_t flags;
        const char* expected;
    };
    // A zero before the decimal sign is dropped, as are trailing zeros unless a flag keeps them:
    // 0.5 at three decimals gives ".500" with the flag, while 0.999 at two rounds to 1.00 and
    // shows as "1". A value that rounds to zero loses its minus, so -1e-13 is "0". A number too
    // long to show, such as 1e100, becomes "#", though 1e20 is still written out in full.
    const Case cases[] = {
        {0.25, default_real, ".25"},
        {1.0 / 3, default_real, ".33333333333"},
        {2.0 / 3, default_real, ".66666666667"},
        {123456.789, default_real, "123456.789"},
        {0.0, default_real, "0"},
        {-0.0, default_real, "0"},
        {-1e-13, default_real, "0"},
        {-2.5, default_real, "-2.5"},
        {0.0025, default_real, ".0025"},
        {1e100, default_real, "#"},
        {1e20, default_real, "100000000000000000000"},
        {1234567, group_thousands, "1,234,567"},
        {-123456, group_thousands | thousands_point, "-123.456"},
        {5, 0x220000, "005"},
        {0.25, fixed_decimals | 2 | 0x220000, "000.25"},
        {0.5, fixed_decimals | 3 | keep_trailing_zeros, ".500"},
        {0.5, fixed_decimals | 0, "1"},  // ties round away from zero
        {-0.5, fixed_decimals | 0, "-1"},
        {2.5, fixed_decimals | 0, "3"},
        {0.125, fixed_decimals | 2, ".13"},
        {1.005, fixed_decimals | 2, "1"},  // just below the tie, as the double holds it
        {0.999, fixed_decimals | 2, "1"},
        {3.25, fixed_decimals | 1 | decimal_comma, "3,3"},
        {7, fixed_decimals | 31 | keep_trailing_zeros, "7.00000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(intl_format_real(c.value, c.flags), c.expected) << c.value;
    EXPECT_EQ(intl_format_int(-42, default_integer), "-42");
    EXPECT_EQ(intl_format_int(0, default_integer), "0");
}

TEST(NumberFormat, InfinitiesAndNotANumberShowAsHash) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(intl_format_real(infinity, default_real), "#");
    // The sign survives for an infinity but not for a NaN, whose sign bit is ignored.
    EXPECT_EQ(intl_format_real(-infinity, default_real), "-#");
    EXPECT_EQ(intl_format_real(std::nan(""), default_real), "#");
    EXPECT_EQ(intl_format_real(-std::nan(""), default_real), "#");
}

TEST(NumberFormat, TheSettingsChooseTheCharacters) {
    test::ScratchFolder folder;
    intl_init(folder.write("WIN.INI", "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n"));
    EXPECT_EQ(intl_format_real(0.25, default_real), ",25");
    // The settings swap both characters: the point groups the thousands and the comma marks the
    // decimals.
    EXPECT_EQ(intl_format_real(1234.5, default_real | group_thousands), "1.234,5");
    // Flags that name the characters win over the loaded settings.
    EXPECT_EQ(intl_format_real(1234.5, default_real | decimal_point | thousands_comma | group_thousands), "1,234.5");
    EXPECT_EQ(intl_decimal_set(), ",.");
    EXPECT_EQ(intl_settings().list_set, ",,");
    // Without this reset, later tests in the same process would format with the comma.
    intl_init({});
    EXPECT_EQ(intl_format_real(0.25, default_real), ".25");
}

}  // namespace
}  // namespace qs
