/*
 * Checks the string table and the parser for its source format, where a line holds a word, a tab
 * and a text with escapes. Bad lines are collected as problems and do not stop the parsing.
 */
#include "foundation/messages/string_table.h"

#include <gtest/gtest.h>

namespace qs::test {
namespace {

TEST(StringTable, ShippedSourcesAreWellFormed) {
    EXPECT_EQ(res_string_table_problems(), std::vector<std::string>{});
    EXPECT_EQ(res_string(StringId{0}), "Quillscape");
    EXPECT_EQ(res_string(StringId{7052}), "unknown error (%d)");
    EXPECT_EQ(res_find_string(StringId{7074}), std::nullopt);
}

TEST(ResourceText, ReadsWordsTextsAndEscapes) {
    const ResourceLines parsed = parse_resource_lines(
        "# a comment\r\n"
        "\n"
        "12\tTab\\there, line\\nend, \\\\, caf\\xE9\r\n"
        "13\n"
        "14\t\n"
        "\tno word\n"
        "15\tbad \\q\n"
        "16\tcut \\xE");
    ASSERT_EQ(parsed.lines.size(), 3u);
    EXPECT_EQ(parsed.lines[0].number, 3u);
    EXPECT_EQ(parsed.lines[0].word, "12");
    EXPECT_EQ(parsed.lines[0].text, "Tab\there, line\nend, \\, caf\xE9");
    EXPECT_EQ(parsed.lines[1].text, "");
    EXPECT_EQ(parsed.lines[2].word, "14");
    ASSERT_EQ(parsed.problems.size(), 3u);
    EXPECT_EQ(parsed.problems[0].line, 6u);
    EXPECT_EQ(parsed.problems[1].line, 7u);
    EXPECT_EQ(parsed.problems[2].line, 8u);
}

}  // namespace
}  // namespace qs::test
