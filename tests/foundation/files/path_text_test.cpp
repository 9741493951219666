/*
 * Checks functions that work on the text of a path alone, so no drive or fixture is needed. Tables
 * pair a path with its expected result, and each failure message names the path. Positions
 * returned by the search functions lie just after the separator they found, or are npos when there
 * is none.
 */
#include "foundation/files/path_text.h"

#include <gtest/gtest.h>

namespace qs::test {
namespace {

// The shortener edits its argument in place, so the text is taken by value and the table stays
// unchanged.
std::string shortened(std::string text, size_t size) {
    fsp_shorten_for_display(text, size);
    return text;
}

TEST(PathText, ShortensAPathFromBothEndsForAMenu) {
    const std::string lesson = "C:\\Program\\Courses\\Biology\\Cells\\lesson1.q3w";
    const struct {
        std::string_view path;
        size_t size;
        std::string_view shown;
    } cases[] = {
        {lesson, 24, "C:\\...\\lesson1.q3w"},
        {lesson, 32, "C:\\...\\Cells\\lesson1.q3w"},
        {lesson, 40, "C:\\Program\\...\\Cells\\lesson1.q3w"},
        {lesson, lesson.size() + 1, lesson},
        // Only the name fits: it stands alone, cut when it must be.
        {lesson, 14, "lesson1.q3w"},
        {lesson, 8, "lesson1"},
        {"\\\\server\\share\\Courses\\Biology\\intro.q3w", 30, "\\\\server\\share\\...\\intro.q3w"},
        {"Courses/Biology/Cells/intro.q3w", 26, "Courses\\...\\intro.q3w"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(shortened(std::string{test.path}, test.size), test.shown) << test.path << " in " << test.size;
    }
}

TEST(PathText, FindsSeparatorsAndRoots) {
    EXPECT_EQ(fsp_next_separator("C:\\a/b"), 3u);
    EXPECT_EQ(fsp_last_separator("C:\\a/b"), 5u);
    EXPECT_EQ(fsp_next_separator("name"), std::string_view::npos);
    // A colon is not a separator, so a path relative to a drive's current folder has none.
    EXPECT_FALSE(fsp_has_separator("C:name"));

    const struct {
        std::string_view path;
        size_t after_root;
    } roots[] = {
        {"C:\\Courses\\a.q3w", 3},
        {"c:/", 3},
        {"\\\\server\\share\\a.q3w", 15},
        {"//server/share/", 15},
        {"C:a.q3w", std::string_view::npos},
        {"\\\\server\\share", std::string_view::npos},
        {"\\\\server", std::string_view::npos},
        {"\\Courses\\a.q3w", std::string_view::npos},
        {"Courses\\a.q3w", std::string_view::npos},
    };
    for (const auto& test : roots) EXPECT_EQ(fsp_skip_root(test.path), test.after_root) << test.path;
}

TEST(PathText, DoublesEveryAmpersand) {
    std::string text = "C:\\R&D\\&&a&";
    fsp_double_ampersands(text);
    // Ampersands that already stand in pairs are doubled as well, so "&&" becomes four.
    EXPECT_EQ(text, "C:\\R&&D\\&&&&a&&");
}

}  // namespace
}  // namespace qs::test
