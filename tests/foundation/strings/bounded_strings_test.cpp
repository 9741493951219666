/*
 * Checks string helpers that write into fixed buffers or into strings held to a size. The size
 * counts the terminating NUL, so a size of 6 leaves five characters, and text that does not fit is
 * cut. The number helpers also depend on the international settings, which are shared state: a
 * test that loads its own settings puts the defaults back before it ends.
 */
#include "foundation/strings/bounded_strings.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation/strings/intl_settings.h"
#include "support/scratch_folder.h"

namespace qs {
namespace {

TEST(BoundedStrings, CopiesAndAppendsStayInsideTheBuffer) {
    std::array<char, 1> one{'x'};
    // A buffer of one has room for the NUL alone, so nothing is copied and the count is 0.
    EXPECT_EQ(str_copy(one, "abc"), 0u);
    EXPECT_EQ(one[0], '\0');

    std::array<char, 6> buffer{};
    EXPECT_EQ(str_copy(buffer, "abc"), 3u);
    str_append(buffer, "defgh");
    EXPECT_EQ(str_view(buffer), "abcde");
    str_append(buffer, "z");  // full: nothing changes
    EXPECT_EQ(str_view(buffer), "abcde");

    std::array<char, 6> unterminated;
    unterminated.fill('q');
    // No NUL is found within the six characters, so there is no end to append at and the buffer
    // stays as it was.
    str_append(unterminated, "z");
    EXPECT_EQ(std::string_view(unterminated.data(), 6), "qqqqqq");

    // The size 3 bounds the copy even though the buffer holds six: two characters and the NUL.
    str_copy_n(buffer, "wxyz", 3);
    EXPECT_EQ(str_view(buffer), "wx");

    std::array<char, 5> target;
    target.fill('q');
    str_copy_to("abcdef", target);
    EXPECT_EQ(std::string_view(target.data(), 5), std::string_view("abc\0\0", 5));
}

TEST(BoundedStrings, ComparisonsAndNumbers) {
    EXPECT_EQ(str_ncmp("abcX", "abcY", 3), 0);
    EXPECT_LT(str_ncmp("abcX", "abcY", 4), 0);
    // Characters compare as unsigned: 0xE9 is greater than the NUL that ends "ab", where a signed
    // char would be less. The count of 9 does not carry the comparison past that NUL.
    EXPECT_GT(str_ncmp("ab\xE9", "ab", 9), 0);
    EXPECT_TRUE(str_first_char_equal("apple", "axe"));
    EXPECT_FALSE(str_first_char_equal("", ""));
    EXPECT_TRUE(str_char_in_list('b', "abc"));
    // The list's own terminator does not count as a member.
    EXPECT_FALSE(str_char_in_list('\0', "abc"));
    EXPECT_EQ(str_to_int("  -42abc"), -42);
    EXPECT_EQ(str_to_int("+7"), 7);
    EXPECT_EQ(str_to_int("x1"), 0);
    EXPECT_EQ(str_to_int("4294967297"), 1);  // wraps at 32 bits
}

TEST(BoundedStrings, NumberCharactersKeepTheDigitsAndTheDecimal) {
    EXPECT_EQ(str_keep_number_chars("1,234.5", 80), "1234.5");
    EXPECT_EQ(str_keep_number_chars("1 2", 80), "12");
    EXPECT_EQ(str_keep_number_chars("-12345", 4), "-12");  // only size - 1 characters are looked at

    test::ScratchFolder folder;
    intl_init(folder.write("WIN.INI", "[intl]\nsDecimal=,\n"));
    // The comma is the decimal sign under these settings and comes out as a point; a point in the
    // input is kept too.
    EXPECT_EQ(str_keep_number_chars("3,5", 80), "3.5");
    EXPECT_EQ(str_keep_number_chars("3.5", 80), "3.5");
    intl_init({});
}

TEST(BoundedStrings, QuotingEscapesAndCutsWhole) {
    EXPECT_EQ(str_quote("say \"hi\"", 80), R"("say \"hi\"")");
    EXPECT_EQ(str_quote(R"(a\b)", 80), R"("a\\b")");
    // Size 6 leaves five characters; the two quotes take two, so three of the text remain.
    EXPECT_EQ(str_quote("abcdef", 6), "\"abc\"");
    EXPECT_EQ(str_quote("ab\"c", 6), "\"ab\"");  // the escape is not split
    // Two quotes and a NUL need three places, so with 2 the result is empty instead of half
    // quoted.
    EXPECT_EQ(str_quote("abc", 2), "");
}

TEST(BoundedStrings, LineEnds) {
    std::string text = "a\rb\r\nc\r";
    // Only a CR without an LF gains one; the CRLF after "b" is not doubled.
    str_cr_to_crlf(text, 80);
    EXPECT_EQ(text, "a\r\nb\r\nc\r\n");
    str_crlf_to_cr(text);
    EXPECT_EQ(text, "a\rb\rc\r");
    EXPECT_EQ(str_count_cr(text), 3u);

    std::string tight = "a\rb\r";
    str_cr_to_crlf(tight, 6);  // room for one LF and the NUL
    EXPECT_EQ(tight, "a\r\nb\r");

    std::string path = "a/b/c";
    str_replace_char(path, '/', '\\');
    EXPECT_EQ(path, "a\\b\\c");
    // Putting in a NUL ends the string at the first place replaced, so "b" and "c" go with it.
    str_replace_char(path, '\\', '\0');
    EXPECT_EQ(path, "a");
}

}  // namespace
}  // namespace qs
