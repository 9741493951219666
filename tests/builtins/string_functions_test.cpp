// The character functions, called as a piece calls them: through compiled source and the function table.
#include <gtest/gtest.h>

#include <string>

#include "language/values.h"
#include "platform/os/memory.h"
#include "support/language_world.h"

namespace qs {
namespace {

// The text travels in the variable t and not inside the source, so bytes such as a return or 0xE9
// need no escaping in the language.
struct Case {
    const char* text;  // the value of t
    const char* source;
    const char* result;
};

class StringFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        world.add_variable("t");
        world.use_system_functions();
    }

    // Gives t its new value first, then evaluates the source. An error comes back as its code in
    // angle brackets, such as "<11>", so it can be compared like a result.
    std::string eval_with(std::string_view text, const char* source) {
        Value value;
        // A fatal assertion cannot stand in a function that returns a value, so a failure here is
        // noted and the evaluation still goes on.
        EXPECT_TRUE(ev_value_set_text(value, text));
        world.set_value("t", std::move(value));
        return world.eval(source);
    }

    // Each case sets t afresh, so the order of the cases does not matter. The message names source
    // and text, because all cases fail on this same line.
    void check(std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(eval_with(c.text, c.source), c.result) << c.source << " of " << c.text;
    }

    test::LanguageWorld world;
};

// SubStr takes the first and last position, both counted from 1 and both included: 2 to 4 of
// "abcdef" is "bcd". Ends outside the text are clipped. Char reads a number as a code, so 321
// gives 321 - 256 = 65, "A"; it also takes key names such as Tab. ReplaceString takes a start and
// a count: a count of 0 inserts, and a start of 0 or past the end appends.
TEST_F(StringFunctions, TakeTextsApartCharacterByCharacter) {
    // Some literals are split after a hex escape, because C++ would otherwise read a following
    // letter such as e or B as one more hex digit.
    check({
        {"abcdef", "SubStr(t, 2, 4)", "bcd"},
        {"abc", "SubStr(t, 2, 10)", "bc"},
        {"abc", "SubStr(t, 0, 1)", "a"},
        {"abc", "SubStr(t, 3, 2)", ""},
        {"abc", "SubStr(t, 4, 9)", ""},
        {"Gr\xF6\xDF"
         "e \xE9",
         "UpperCase(t)",
         "GR\xD6\xDF"
         "E \xC9"},
        {"\xC0"
         "B c",
         "LowerCase(t)",
         "\xE0"
         "b c"},
        {"12-34-56", "Strip(\"-\", t)", "123456"},
        {"a  b   c--d", "Reduce(\" \", t)", "a b c--d"},
        {"aab", "Reduce(\"b\", t)", "aab"},
        {"ab", "RepeatString(t, 3)", "ababab"},
        {"ab", "RepeatString(t, 0)", ""},
        {"", "Code(t)", "0"},
        {"A", "Code(t)", "65"},
        {"\xE9", "Code(t)", "233"},
        {"65", "Char(t)", "A"},
        {"321", "Char(t)", "A"},  // the code modulo 256
        {"5", "Code(Char(t))", "5"},
        {"\t", "Code(Char(t))", "9"},
        {"Tab", "Code(Char(t))", "9"},
        {"x", "Char(t)", "x"},
        {"F5", "Char(t)", ""},
        {"abcdef", "ReplaceString(t, 2, 3, \"XY\")", "aXYef"},
        {"abcdef", "ReplaceString(t, 5, 9, \"XY\")", "abcdXY"},
        {"abc", "ReplaceString(t, 9, 1, \"XY\")", "abcXY"},
        {"abc", "ReplaceString(t, 0, 1, \"XY\")", "abcXY"},
        {"abc", "ReplaceString(t, 2, 0, \"XY\")", "aXYbc"},
    });
}

// 70000 is above 65535, so a count kept in sixteen bits would come out as 4464.
TEST_F(StringFunctions, CharCountCountsBeyondSixteenBits) {
    EXPECT_EQ(eval_with(std::string(70000, 'x'), "CharCount(t)"), "70000");
    EXPECT_EQ(eval_with("", "CharCount(t)"), "0");
}

// Authors can ask for texts of any size; what memory cannot hold is the language's error 11.
TEST_F(StringFunctions, ResultsTooLargeForMemoryAreErrorEleven) {
    // The limit is 1,048,576 bytes, while the first case asks for 1000 * 2000 = 2,000,000
    // characters. The old limit is kept so that it can be put back before the last case.
    const uint32_t limit = os::set_allocation_limit(1 << 20);
    EXPECT_EQ(eval_with(std::string(1000, 'x'), "RepeatString(t, 2000)"), "<11>");
    EXPECT_EQ(eval_with("a", "InsertLine(t, 5000000, \"x\")"), "<11>");
    // The largest signed 32-bit number: a size worked out in 32 bits by adding to it would wrap,
    // and the request must still end as error 11.
    EXPECT_EQ(eval_with("a", "InsertLine(t, 2147483647, \"x\")"), "<11>");
    (void)os::set_allocation_limit(limit);
    // All 99999 copies would be 199998 characters. The result stops at 65534, which is 32767 whole
    // copies of "xy".
    EXPECT_EQ(eval_with("xy", "CharCount(RepeatString(t, 99999))"), "65534");
}

// Positions count from 1, and 0 means not found. Matching heeds case, "?" takes one character, "*"
// takes a run, and a backslash makes "*" literal. An empty pattern changes nothing. ReplaceWord
// must match a whole word: "cat" leaves "catalog" alone, but "cat*" covers it.
TEST_F(StringFunctions, PatternsFindAndReplace) {
    check({
        {"abcd", "Find(\"b?d\", t)", "2"},
        {"abc", "Find(\"x\", t)", "0"},
        {"abc", "Find(\"B\", t)", "0"},
        {"a*c", "Find(\"\\\\*\", t)", "2"},
        {"banana", "RFind(\"a\", t)", "6"},
        {"banana", "RFind(\"b\", t)", "1"},
        {"banana", "RFind(\"x\", t)", "0"},
        {"a", "RFind(\"a\", t)", "1"},
        {"cat catalog", "Replace(\"cat\", \"dog\", t)", "dog dogalog"},
        {"cat catalog", "ReplaceWord(\"cat\", \"dog\", t)", "dog catalog"},
        {"cat catalog", "ReplaceWord(\"cat*\", \"dog\", t)", "dog dog"},
        {"a-b a-c", "Replace(\"a*b\", \"x\", t)", "x a-c"},
        // The run takes all it can, and a replacement is never searched again.
        {"abab", "Replace(\"a*b\", \"x\", t)", "x"},
        {"aa", "Replace(\"a\", \"aa\", t)", "aaaa"},
        {"same", "Replace(\"\", \"x\", t)", "same"},
        {"  one  two ", "ReplaceWord(\"two\", \"2\", t)", "  one  2 "},
    });
}

// The first pattern ends in a "b" that the text lacks, so a matcher that tried each way to share
// 20000 letters among the runs would practically never finish. No time is measured; a slow matcher
// shows as a test that hangs. In the second, one match takes the whole text, which leaves a single
// "x".
TEST_F(StringFunctions, ManyRunsInAPatternStayQuick) {
    EXPECT_EQ(eval_with(std::string(20000, 'a'), "Find(\"*a*a*a*a*a*b\", t)"), "0");
    EXPECT_EQ(eval_with(std::string(20000, 'a'), "CharCount(Replace(\"a*a*a\", \"x\", t))"), "1");
}

// A second point starts a new number, so "1.2.3" holds 1.2 and .3. A minus counts only when the
// number follows it directly: "a - b + .5 -.25" holds .5 and -.25. Numbers keep their spelling
// until calculated with. A missing word gives empty text, a missing number 0.
TEST_F(StringFunctions, WordsAndNumbers) {
    check({
        {"  one\ttwo\rthree ", "WordCount(t)", "3"},
        {"", "WordCount(t)", "0"},
        {"one two three", "GetWord(2, t)", "two"},
        {"one two three", "GetWord(4, t)", ""},
        {"one two three", "GetWord(0, t)", ""},
        {"hello big world", "Capitalize(t, 1)", "Hello big world"},
        {"hello big  world", "Capitalize(t)", "Hello Big  World"},
        {"hello big world", "Capitalize(t, 2)", "Hello Big World"},
        {"1.2.3", "NumCount(t)", "2"},
        {"1.2.3", "GetNumber(2, t)", ".3"},
        {"x1.5 y-2z", "GetNumber(2, t)", "-2"},
        {"x1.5 y-2z", "GetNumber(1, t) * 2", "3"},
        {"a - b + .5 -.25", "NumCount(t)", "2"},
        {"a - b + .5 -.25", "GetNumber(2, t)", "-.25"},
        {"no numbers", "GetNumber(1, t)", "0"},
        {"7", "GetNumber(0, t)", "0"},
    });
}

TEST_F(StringFunctions, LinesByTheirDelimiter) {
    check({
        {"", "LineCount(t)", "0"},
        {"a", "LineCount(t)", "1"},
        {"a\r", "LineCount(t)", "1"},
        {"\r", "LineCount(t)", "1"},
        {"a\rb", "LineCount(t)", "2"},
        {"\r\r", "LineCount(t)", "2"},
        {"a;b;c", "LineCount(t, \";\")", "3"},
        {"a\rb\rc", "GetLine(t, 3, 2)", "b\rc"},
        {"a\rb\rc", "GetLine(t, 4)", ""},
        {"a\rb\rc", "GetLine(t, 0, 1)", "a"},
        {"a\rb\rc", "GetLine(t, 0)", ""},
        {"a\rb\rc\r", "GetLine(t, 2, 9)", "b\rc"},
        {"a;b;c", "GetLine(t, 2, 2, \";\")", "b"},
        {"a\rb\rc", "DeleteLine(t, 2)", "a\rc"},
        {"a\rb\rc", "DeleteLine(t, 1, 2)", "c"},
        {"a\rb\rc", "DeleteLine(t, 5)", "a\rb\rc"},
        {"a\rb\rc", "DeleteLine(t, 0)", ""},
        {"a", "InsertLine(t, 1, \"x\")", "a\rx\r"},
        {"", "InsertLine(t, 1, \"x\")", "x\r"},
        {"a\rb", "InsertLine(t, 0, \"x\")", "x\ra\rb"},
        {"a\rb", "InsertLine(t, 1, \"x\")", "a\rx\rb"},
        {"a", "InsertLine(t, 3, \"x\")", "a\r\r\rx\r"},
        {"a\r", "InsertLine(t, 3, \"x\")", "a\r\rx\r"},
        {"a\rb\rc", "ReplaceLine(t, 2, \"x\")", "a\rx\rc"},
        {"a\rb\rc", "ReplaceLine(t, 0, \"x\")", "x\rb\rc"},
        {"a", "ReplaceLine(t, 3, \"x\")", "a\r\rx\r"},
    });
}

}  // namespace
}  // namespace qs
