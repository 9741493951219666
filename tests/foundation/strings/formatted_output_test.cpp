/*
 * Runs the formatter over its conversions, its argument positions and its output bounds. One form
 * returns a string, the other fills a caller's span and returns the characters written without the
 * NUL. Arguments carry their own type, so a missing or mismatched one gives 0 or empty text.
 */
#include "foundation/strings/formatted_output.h"

#include <gtest/gtest.h>

#include <array>

namespace qs {
namespace {

TEST(FormattedOutput, ConversionsAndWidths) {
    struct Case {
        const char* format;
        FormatArgument argument;
        const char* expected;
    };
    // The width covers the digits and not the sign: -42 at width 5 is a minus followed by five
    // places. The k conversions round up to whole units of 1024, so 1025 gives 2. Strings ignore a
    // width, and a conversion that is unknown or cut off is copied as it stands.
    const Case cases[] = {
        {"%5d", -42, "-   42"},
        {"%05d", -42, "-00042"},
        {"%d", int32_t{-2147483647 - 1}, "-2147483648"},
        {"%u", -1, "4294967295"},
        {"%ld|%Lu", 7, "7|0"},
        {"%#x", 255, "0xFF"},
        {"%04X", 10, "000A"},
        {"%#k", 1025, "2K"},
        {"%k", 0, "0"},
        {"%K", uint32_t{0xFFFFFFFF}, "4194304"},
        {"%c!", 'Q', "Q!"},
        {"[%8s]", "text", "[text]"},
        {"100%%", 1, "100%"},
        {"%q and %5w", 1, "%q and %5w"},
        {"cut %#0", 1, "cut %#0"},
        {"%d of %s", "text", "0 of "},
    };
    for (const Case& c : cases) EXPECT_EQ(aprintf_string(c.format, c.argument), c.expected) << c.format;
    // One %p uses up two arguments and prints the second before the colon.
    EXPECT_EQ(aprintf_string("%p", 0x1234, 0xAB), "000000AB:00001234");
}

TEST(FormattedOutput, PositionsReorderArguments) {
    EXPECT_EQ(aprintf_string("%2$s, %1$s", "first", "second"), "second, first");
    // A position also moves the place from which later plain conversions go on: after argument 2
    // come 3 and 4.
    EXPECT_EQ(aprintf_string("%2$d %d %d", 1, 2, 3, 4), "2 3 4");
    EXPECT_EQ(aprintf_string("%0$d|%2$ls", 5, "six"), "5|six");
    // Positional mode: a conversion without a position takes the second argument, every time.
    EXPECT_EQ(aprintf_string("%$%1$s %s %s", "one", "two"), "one two two");
    // A position beyond the arguments reads as 0.
    EXPECT_EQ(aprintf_string("%9$d", 1), "0");
}

TEST(FormattedOutput, NeverPassesTheBuffer) {
    std::array<char, 4> buffer;
    buffer.fill('x');
    EXPECT_EQ(aprintf(buffer, "%s", "abcdef"), 3u);
    EXPECT_EQ(std::string_view(buffer.data(), 4), std::string_view("abc\0", 4));

    std::array<char, 1> one{'x'};
    EXPECT_EQ(aprintf(one, "abc"), 0u);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(aprintf(std::span<char>{}, "abc"), 0u);

    std::array<char, 8> wide;
    // The huge width is held to the buffer: seven characters and the NUL.
    EXPECT_EQ(aprintf(wide, "%999999999d", 1), 7u);
}

}  // namespace
}  // namespace qs
