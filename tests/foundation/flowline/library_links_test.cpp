// Icons that take their content from icons of a library.
#include <gtest/gtest.h>

#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/alerts.h"
#include "support/flowline_session.h"

namespace qs {
namespace {

using test::PieceBuilder;

// What the file layer would find: the library files by their stored references.
std::map<std::string, std::map<RecordNumber, Bytes>> library_files;
// The open hook receives only a slot and a reference, so it reaches the session through this
// pointer. It must be set before a library is opened.
test::FlowlineSession* current_session = nullptr;
int dialogs = 0;

// Plays the part of the file system: a known reference puts the stored records into the slot, and
// an unknown one is reported as file_not_found.
Error open_library_file(WorldNumber slot, ByteSpan reference) {
    const auto file = library_files.find(std::string{text_of(reference)});
    if (file == library_files.end()) return Error::file_not_found;
    current_session->records.add(slot, file->second);
    return Error::none;
}

// Returning false stands for a user who cancels the search. The count shows how often the question
// was asked.
bool cancel_find_library(WorldNumber, LibraryEntry&) {
    ++dialogs;
    return false;
}

// A library whose own icons are Other (7) and Logo (9), each with a link name.
std::map<RecordNumber, Bytes> library() {
    PieceBuilder library;
    library.library_root().add(test::display("Other").with_link_name("other"));
    // The explicit number leaves a gap, so number 7 belongs to Other and Logo is reached only by 9
    // or by its name.
    library.library_root().add(test::display("Logo").with_link_name("Logo").with_number(9));
    return library.records();
}

// A piece whose Title icon (7) links to "logo", which it last saw as icon 7 of the library.
PieceBuilder piece(bool names_checked = false, const std::string& file = "shapes.a3l") {
    PieceBuilder piece;
    piece.setting(selector::piece::links_checked_by_name, names_checked);
    piece.root().add(test::display("Title").linked(1));
    piece.root().add(test::display("Plain"));
    // Number and name disagree on purpose: 7 is now Other, while "logo" names icon 9, apart from
    // case. The icon a link resolves to therefore shows which of the two was used.
    piece.link({first_library_number, 7, IconKind::display, "logo"});
    piece.library(Bytes(file.begin(), file.end()));
    return piece;
}

// Each test starts with one library file and no question asked. The session member is built before
// SetUp, so its address can be stored there.
struct Libraries : ::testing::Test {
    void SetUp() override {
        current_session = &session;
        dialogs = 0;
        library_files = {{"shapes.a3l", library()}};
        set_hooks();
    }
    // Only two of the five hooks are filled, the one that opens a library and the one that asks
    // where it is. It is static and separate so that a test using another session can set them
    // again.
    static void set_hooks() { lib_set_hooks({open_library_file, nullptr, cancel_find_library, nullptr, nullptr}); }
    void TearDown() override { current_session = nullptr; }

    test::FlowlineSession session;
};

constexpr IconId title = icon_id(1, 7);
constexpr IconId plain = icon_id(1, 8);

TEST_F(Libraries, ALinkedIconReadsItsLibraryIcon) {
    ASSERT_EQ(session.open(1, piece(true)), Error::none);
    lib_open_world_libraries(1, false, true);
    const WorldNumber library_world = lib_get_entry(first_library_number)->world;
    ASSERT_NE(library_world, 0);
    EXPECT_TRUE(nd_world_is_library(library_world));
    // The piece asks for names to be checked, so the link leads to 9 and not to the stored 7.
    EXPECT_EQ(lib_get_linked_icon(title), icon_id(library_world, 9));
    // An icon without a link resolves to itself.
    EXPECT_EQ(lib_resolve_icon(plain), plain);
    // The property decides the source: 2005 is read from the library icon, but the active-if
    // expression stays with the linking icon.
    EXPECT_EQ(lib_resolve_for_prop(title, 2005), icon_id(library_world, 9));
    EXPECT_EQ(lib_resolve_for_prop(title, tag::expression::active_if), title);
}

TEST_F(Libraries, ARenumberedIconIsRefoundByNameOnlyWhenNamesAreChecked) {
    // With names checked, the link moves to icon 9, links_valid is cleared and the entry is marked
    // links_moved. Without the check, the stored number 7 stands and links_valid stays set.
    for (bool checked : {true, false}) {
        test::FlowlineSession fresh;
        current_session = &fresh;
        set_hooks();
        ASSERT_EQ(fresh.open(1, piece(checked)), Error::none);
        lib_open_world_libraries(1, false, true);
        const WorldNumber library_world = lib_get_entry(first_library_number)->world;
        EXPECT_EQ(lib_get_linked_icon(title), icon_id(library_world, checked ? 9 : 7)) << checked;
        EXPECT_EQ(nd_world(1)->flags & world_flag::links_valid, checked ? 0 : world_flag::links_valid) << checked;
        EXPECT_EQ((lib_get_entry(first_library_number)->flags & library_flag::links_moved) != 0, checked);
    }
}

TEST_F(Libraries, AMissingLibraryAsksWhereItIsAndStaysUnresolved) {
    library_files.clear();
    ASSERT_EQ(session.open(1, piece()), Error::none);
    lib_open_world_libraries(1, false, true);
    // The user is asked once and cancels. The entry stays, but with world 0.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lib_get_entry(first_library_number)->world, 0);
    EXPECT_EQ(lib_get_linked_icon(title), 0);
    // lib_get_linked_icon reports the missing target as 0, while lib_resolve_icon falls back to
    // the icon itself, so its caller always has an icon to work with.
    EXPECT_EQ(lib_resolve_icon(title), title);
}

TEST_F(Libraries, TheLibraryTheUserPointsAtTakesTheLinks) {
    library_files = {{"moved.a3l", library()}};
    lib_set_hooks({open_library_file, nullptr,
                   [](WorldNumber slot, LibraryEntry& entry) {
                       ++dialogs;
                       // The hook stores the new reference in the entry and then opens the library
                       // itself. Its result tells whether the search ended with an open library.
                       entry.file_reference = copy_of(bytes_of("moved.a3l"));
                       return !failed(open_library_file(slot, entry.file_reference));
                   },
                   nullptr, nullptr});
    ASSERT_EQ(session.open(1, piece()), Error::none);
    lib_open_world_libraries(1, false, true);
    EXPECT_EQ(dialogs, 1);
    const WorldNumber library_world = lib_get_entry(first_library_number)->world;
    ASSERT_NE(library_world, 0);
    // Names are not checked in this piece, so the link keeps number 7 in the moved library too.
    // Even so links_valid is cleared, unlike when the library is found at its stored reference.
    EXPECT_EQ(lib_get_linked_icon(title), icon_id(library_world, 7));
    EXPECT_EQ(nd_world(1)->flags & world_flag::links_valid, 0);
}

TEST_F(Libraries, ALibraryThatWillNotOpenIsReportedThenAskedFor) {
    // The file is still found, but without its header record it cannot be opened as a world. This
    // separates a damaged library from a missing one.
    library_files["shapes.a3l"].erase(world_header_record);
    std::vector<std::string> shown;
    msg_set_alert_presenter([&](const AlertBox& box) {
        shown.emplace_back(box.text());
        // The answer is given at once, so the alert does not wait for a user.
        return std::optional<int>{1};
    });
    ASSERT_EQ(session.open(1, piece()), Error::none);
    ::testing::internal::CaptureStderr();
    lib_open_world_libraries(1, false, true);
    (void)::testing::internal::GetCapturedStderr();
    // The presenter refers to the local list of texts, so it must be removed before the test ends.
    msg_set_alert_presenter(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("cannot be opened because the following error has occurred"), std::string::npos);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lib_get_linked_icon(title), 0);
}

TEST_F(Libraries, PiecesNamingOneFileShareItsEntry) {
    ASSERT_EQ(session.open(1, piece()), Error::none);
    ASSERT_EQ(session.open(5, piece()), Error::none);
    ASSERT_NE(lib_get_entry(first_library_number), nullptr);
    // Both pieces store the same reference, so they share one entry that counts its users. Closing
    // one piece lowers the count and leaves the entry to the other.
    EXPECT_EQ(lib_get_entry(first_library_number)->use_count, 2);
    EXPECT_EQ(lib_get_entry(first_library_number + 1), nullptr);
    nd_world_close(5);
    EXPECT_EQ(lib_get_entry(first_library_number)->use_count, 1);
}

TEST_F(Libraries, NoLibraryTakesTheUserRecordsSlot) {
    // Entries are taken until none is left, which lists every slot a library can get. From 3 to 25
    // there are 23 numbers, and one of them is reserved.
    std::vector<WorldNumber> slots;
    while (LibraryEntry* entry = lib_new_entry()) slots.push_back(*lib_world_slot(entry->number));
    EXPECT_EQ(slots.size(), 22u);  // slots 3 to 25 but 23
    EXPECT_EQ(std::count(slots.begin(), slots.end(), user_records_world), 0);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), running_piece_world), 0);
    EXPECT_EQ(slots.back(), highest_world);
}

TEST_F(Libraries, ClosingALibraryClosesItsWorld) {
    ASSERT_EQ(session.open(1, piece()), Error::none);
    lib_open_world_libraries(1, false, true);
    const WorldNumber library_world = lib_get_entry(first_library_number)->world;
    ASSERT_TRUE(nd_is_world_open(library_world));
    // Closing removes the entry as well as the world, so the link has nothing to lead to and gives
    // 0.
    lib_close_all();
    EXPECT_FALSE(nd_is_world_open(library_world));
    EXPECT_EQ(lib_get_entry(first_library_number), nullptr);
    EXPECT_EQ(lib_get_linked_icon(title), 0);
}

}  // namespace
}  // namespace qs
