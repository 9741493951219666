/*
 * Pins down the single-byte character set: case mapping, character classes, text ordering and
 * conversion to and from UTF-8. Expected texts are written in UTF-8 and pass through the converter
 * first, so a fault in the conversion also shows up in the case, class and ordering tests.
 */
#include "platform/os/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qs::os {
namespace {

// Texts of the tests are written in UTF-8 and turned into the player's own bytes.
std::string ansi(std::string_view utf8) { return ansi_from_utf8(utf8); }
// Gives the first byte of the converted text; at() throws on an empty text instead of reading past
// it.
uint8_t byte(std::string_view utf8) { return static_cast<uint8_t>(ansi(utf8).at(0)); }

TEST(Codepage, CasePairsCoverTheWholeCharacterSet) {
    // ß, ƒ, µ, ª and º are letters without a capital in this set, so they stay as they are.
    EXPECT_EQ(to_upper(ansi("straße àéîõü šœžÿ æøþ ƒµªº 1")), ansi("STRAßE ÀÉÎÕÜ ŠŒŽŸ ÆØÞ ƒµªº 1"));
    EXPECT_EQ(to_lower(ansi("ÀÉÎÕÜ ŠŒŽŸ × ÷ ABC")), ansi("àéîõü šœžÿ × ÷ abc"));
    for (unsigned b = 0; b < 256; ++b) {
        const auto c = static_cast<uint8_t>(b);
        // Only capitals are checked for a round trip, because a small letter such as ß has no
        // capital to come back from.
        if (is_upper(c)) {
            EXPECT_EQ(upper_of(lower_of(c)), c) << b;
        }
        if (!is_alpha(c)) {
            EXPECT_EQ(upper_of(c), c) << b;
        }
    }
}

TEST(Codepage, ClassesFollowTheCharacterSet) {
    struct Case {
        const char* utf8;
        bool alpha, upper, digit, space, punct, control;
    };
    const Case cases[] = {
        {"A", true, true, false, false, false, false},  {"é", true, false, false, false, false, false},
        {"Ÿ", true, true, false, false, false, false},  {"ß", true, false, false, false, false, false},
        {"ª", true, false, false, false, false, false}, {"7", false, false, true, false, false, false},
        {"²", false, false, false, false, true, false}, {"\u00A0", false, false, false, true, false, false},
        {"\t", false, false, false, true, false, true}, {"€", false, false, false, false, true, false},
        {"×", false, false, false, false, true, false}, {"\u0081", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const uint8_t b = byte(c.utf8);
        EXPECT_EQ(is_alpha(b), c.alpha) << c.utf8;
        EXPECT_EQ(is_upper(b), c.upper) << c.utf8;
        EXPECT_EQ(is_digit(b), c.digit) << c.utf8;
        EXPECT_EQ(is_space(b), c.space) << c.utf8;
        EXPECT_EQ(is_punct(b), c.punct) << c.utf8;
        EXPECT_EQ(is_control(b), c.control) << c.utf8;
    }
}

// Punctuation comes before digits and digits before letters. Accents, case and hyphens decide only
// when the letters tie, which is why "COOP" still precedes "cooper" and "co-op" falls between
// "coop" and "COOP". Ligatures sort as their letters: æ lies between "ae" and "af", ß between "ss"
// and "st".
TEST(Codepage, WordSortPutsCaseAndMarksLast) {
    // Each text sorts before the next one.
    const std::vector<std::string> order = {
        "",  " ", "!",  "#", "+",  "0", "9",    "a",     "A",    "á",      "Á", "ä", "ae",
        "æ", "Æ", "af", "b", "b-", "B", "coop", "co-op", "COOP", "cooper", "e", "é", "f",
        "ƒ", "s", "ss", "ß", "st", "y", "ÿ",    "Ÿ",     "z",    "ž",      "þ", "µ",
    };
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const std::string a = ansi(order[i]);
        const std::string b = ansi(order[i + 1]);
        EXPECT_LT(compare_text(a, b), 0) << order[i] << " < " << order[i + 1];
        EXPECT_GT(compare_text(b, a), 0) << order[i + 1] << " > " << order[i];
    }
    EXPECT_EQ(compare_text("same", "same"), 0);
    // Comparison stops at a zero byte, so the x behind it does not count although the view is four
    // bytes long.
    EXPECT_EQ(compare_text(std::string_view{"ab\0x", 4}, "ab"), 0);
}

TEST(Codepage, CaseBlindComparisonKeepsAccents) {
    EXPECT_EQ(compare_text_ignoring_case("Hello", "hELLO"), 0);
    EXPECT_EQ(compare_text_ignoring_case(ansi("ÆON"), ansi("æon")), 0);
    EXPECT_LT(compare_text_ignoring_case("apple", "Banana"), 0);
    EXPECT_LT(compare_text_ignoring_case(ansi("e"), ansi("É")), 0);
    // Ignoring case drops only the case difference; accents and hyphens still break a tie.
    EXPECT_LT(compare_text_ignoring_case("coop", "CO-OP"), 0);
}

TEST(Codepage, Utf8RoundTripsEveryByte) {
    std::string all;
    // Starts at 1 to leave out the zero byte; each of the other 255 must survive the trip.
    for (unsigned b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(ansi_from_utf8(utf8_from_ansi(all)), all);
    EXPECT_EQ(utf8_from_ansi("\x80\x9F\xE9"), "€Ÿé");
    EXPECT_EQ(code_point_of(0x81), U'\u0081');
}

TEST(Codepage, Utf8OutsideTheCharacterSetBecomesQuestionMarks) {
    EXPECT_EQ(ansi_from_utf8("a\u4E2Db😀c"), "a?b?c");
    // A lone continuation byte, a cut sequence, an overlong slash and an encoded surrogate.
    EXPECT_EQ(ansi_from_utf8("\x80x\xE2\x82"), "?x??");
    // A complete but forbidden sequence yields one mark for all its bytes, whereas the cut
    // sequence above yields one for each byte.
    EXPECT_EQ(ansi_from_utf8("\xC0\xAF|\xED\xA0\x80"), "?|?");
}

}  // namespace
}  // namespace qs::os
