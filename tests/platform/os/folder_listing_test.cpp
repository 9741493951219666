/*
 * Tests wildcard matching by itself and then the folder listing built on such patterns. A listing
 * starts on its first match, steps with find_next and ends with no_more_files; a search without
 * any match is an error from the start.
 */
#include "platform/os/folder_listing.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/windows_paths.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// Collects every match. find_first already stands on an entry, so the loop takes it before
// stepping on; a failed search gives an empty list, which hides the reason.
std::vector<std::string> names(std::string_view pattern) {
    std::vector<std::string> found;
    auto listing = os::FolderListing::find_first(pattern);
    if (!listing) return found;
    do {
        found.push_back(listing->current().name);
    } while (listing->find_next() == Error::none);
    return found;
}

TEST(NameMatches, FollowsThePlatformsWildcards) {
    // "*.*" and "notes.*" also match names without a dot. A question mark may stand for nothing at
    // the end of a name, so "note?" takes "note", but not in the middle: "a?b" refuses "ab". An
    // empty pattern matches nothing.
    const struct {
        std::string name;
        std::string_view pattern;
        bool matches;
    } cases[] = {
        {"README", "*.*", true},
        {"notes.txt", "*.TXT", true},
        {"notes.txt", "*.tx", false},
        {"notes", "notes.*", true},
        {"notes.txt", "n?tes.*", true},
        {"note", "note?", true},
        {"notes.txt", "note?", false},
        {"a.b.c", "*.c", true},
        {"abc", "a*c*", true},
        {"abc", "a?", false},
        {"x", "", false},
        {"a.b", "a?b", true},
        {"ab", "a?b", false},
        {std::string(200, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*b", false},  // no time lost going back
    };
    for (const auto& test : cases) {
        EXPECT_EQ(os::name_matches(test.name, test.pattern), test.matches) << test.name << " " << test.pattern;
    }
}

TEST(FolderListing, GivesEntriesInOrderWithDotsBelowTheRoot) {
    ScratchDrives drives;
    drives.put("Course/b.txt", "12345");
    drives.put("Course/A.TXT");
    drives.put("Course/.profile");
    drives.make_folder("Course/Media");

    // Entries are ordered without regard to case, after the two dot entries; a byte order would
    // put Media before b.txt. The root has no dot entries.
    EXPECT_EQ(names("C:\\course\\*.*"), (std::vector<std::string>{".", "..", ".profile", "A.TXT", "b.txt", "Media"}));
    EXPECT_EQ(names("c:\\COURSE\\*.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
    EXPECT_EQ(names("C:\\*"), (std::vector<std::string>{"Course"}));

    // A plain name works as a pattern with a single match and still ignores case.
    auto listing = os::FolderListing::find_first("C:\\Course\\B.TXT");
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->current().info.size, 5u);
    EXPECT_EQ(listing->current().info.attributes, os::file_attribute::archive);
    EXPECT_EQ(listing->find_next(), Error::no_more_files);
    auto media = os::FolderListing::find_first("C:\\Course\\m*");
    ASSERT_TRUE(media);
    EXPECT_EQ(media->current().info.attributes, os::file_attribute::folder);
    // A leading dot in the host name makes the entry hidden, yet it is still listed.
    EXPECT_EQ(os::FolderListing::find_first("C:\\Course\\.pro*")->current().info.attributes,
              os::file_attribute::hidden | os::file_attribute::archive);

    // No match and a missing folder are told apart; a path ending in a backslash has no pattern
    // and counts as no match.
    EXPECT_EQ(os::FolderListing::find_first("C:\\Course\\*.wav").error(), Error::file_not_found);
    EXPECT_EQ(os::FolderListing::find_first("C:\\Nowhere\\*.*").error(), Error::path_not_found);
    EXPECT_EQ(os::FolderListing::find_first("C:\\Course\\").error(), Error::file_not_found);
}

TEST(FolderListing, APatternWithoutAFolderListsTheCurrentOne) {
    ScratchDrives drives;
    drives.put("Course/one.q3w");
    ASSERT_EQ(os::set_current_folder("C:\\Course"), Error::none);
    EXPECT_EQ(names("*.q3w"), (std::vector<std::string>{"one.q3w"}));
    // Without a backslash after the colon, the pattern is relative to the current folder of drive
    // C.
    EXPECT_EQ(names("C:*.q3w"), (std::vector<std::string>{"one.q3w"}));
}

}  // namespace
}  // namespace qs::test
