/*
 * Checks how word sets and keyword lists of icons are stored and found again, from the bytes of an
 * index table up to the answers a search gets. The fixture adds text and keyword tables to a
 * piece's records before the session takes them over. srch_load_icon_index then fetches an icon's
 * element, and WordIndexContext answers maybe, absent or unknown for a query. The last test adds a
 * library, where a linked icon takes its word set from the library icon but keeps its own
 * keywords.
 */
#include "presentation/search/icon_index.h"

#include <gtest/gtest.h>

#include "presentation/search/word_index.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/word_sets.h"

namespace qs::test {
namespace {

TEST(IndexTable, StoredFormByHand) {
    // Three slots: 5 bytes, none, 2 bytes; offsets count from the record's start.
    const std::vector<std::optional<Bytes>> elements = {hex("0102030405"), std::nullopt, hex("0607")};
    // Three slots need four little-endian offsets, 16 bytes, so the data starts at 0x10. A slot
    // ends where the next begins: 0x10 to 0x15 is 5 bytes, 0x15 to 0x15 is the absent element, and
    // 0x15 to 0x17 is 2 bytes.
    EXPECT_EQ(write_index_table(elements), hex("10000000 15000000 15000000 17000000  0102030405 0607"));
    EXPECT_EQ(write_keywords({"red", "blue"}), hex("'red' 00 'blue' 00"));
    EXPECT_EQ(srch_keywords(hex("'red' 00 'blue' 00")), (std::vector<std::string_view>{"red", "blue"}));
    // A last keyword without its closing NUL is still returned.
    EXPECT_EQ(srch_keywords(hex("'red' 00 'bl'")), (std::vector<std::string_view>{"red", "bl"}));
}

// A piece whose icons 7 and 8 have texts, 8 keywords too, and icon 300 (group 1) a text of its own.
class IconIndexes : public ::testing::Test {
protected:
    void SetUp() override {
        PieceBuilder piece;
        piece.root().add(display("Intro"));
        piece.root().add(display("Dogs"));
        piece.root().add(display("Empty"));
        piece.root().add(display("Far").with_number(300));
        piece.root().add(display("Unindexed").with_number(600));
        std::map<RecordNumber, Bytes> records = piece.records();
        // Icon 9 gets no text although its neighbours' table exists, and icon 600 gets no table at
        // all, which sets up the two different load errors.
        add_word_indexes(records, {{7, "Welcome to the course"}, {8, "Running dogs"}, {300, "far away"}},
                         {{8, {"dogs", "pets"}}});
        ASSERT_EQ(session.open(1, std::move(records)), Error::none);
    }

    FlowlineSession session;
};

TEST_F(IconIndexes, ElementsByGroupAndSlot) {
    const Result<Bytes> dogs = srch_load_icon_index(icon_id(1, 8), IconIndexKind::text);
    ASSERT_TRUE(dogs);
    EXPECT_EQ(*dogs, write_word_set_of_text("Running dogs"));
    const Result<Bytes> keywords = srch_load_icon_index(icon_id(1, 8), IconIndexKind::keywords);
    ASSERT_TRUE(keywords);
    EXPECT_EQ(srch_keywords(*keywords), (std::vector<std::string_view>{"dogs", "pets"}));
    EXPECT_TRUE(srch_load_icon_index(icon_id(1, 300), IconIndexKind::text));

    // No element in the table, and no table for the group.
    EXPECT_EQ(srch_load_icon_index(icon_id(1, 9), IconIndexKind::text).error(), Error::out_of_memory);
    // Icon 8 has keywords, so the table exists and only the slot of icon 7 in it is empty; hence
    // this error and not 5002.
    EXPECT_EQ(srch_load_icon_index(icon_id(1, 7), IconIndexKind::keywords).error(), Error::out_of_memory);
    EXPECT_EQ(srch_load_icon_index(icon_id(1, 600), IconIndexKind::text).error(), Error{5002});
    EXPECT_EQ(srch_load_icon_index(icon_id(1, 300), IconIndexKind::keywords).error(), Error{5002});
    // No world was opened in slot 4.
    EXPECT_EQ(srch_load_icon_index(icon_id(4, 7), IconIndexKind::text).error(), Error{5002});
    // The world keeps the node blocks it loaded; the tables are all released.
    const size_t held = session.records.held();
    // Icon 9 is among them so that a failing load is also seen to release its table.
    for (const IconNumber icon : {7, 8, 9, 300}) (void)srch_load_icon_index(icon_id(1, icon), IconIndexKind::text);
    EXPECT_EQ(session.records.held(), held);
}

TEST_F(IconIndexes, TheSearchAsksThePiecesIndex) {
    WordIndexContext index;
    // Words are compared by stem: "run" meets "Running", and "courses" meets "course".
    EXPECT_EQ(index.may_contain(icon_id(1, 8), "run"), WordIndexAnswer::maybe);
    EXPECT_EQ(index.may_contain(icon_id(1, 7), "run"), WordIndexAnswer::absent);
    EXPECT_EQ(index.may_contain(icon_id(1, 7), "courses"), WordIndexAnswer::maybe);
    // Both load errors, out_of_memory for icon 9 and 5002 for icon 600, come out as unknown. That
    // differs from absent, which needs a stored set that lacks the word.
    EXPECT_EQ(index.may_contain(icon_id(1, 9), "run"), WordIndexAnswer::unknown);
    EXPECT_EQ(index.may_contain(icon_id(1, 600), "far"), WordIndexAnswer::unknown);
}

// A library whose icon 9 has a text of its own, and a piece whose icon 7 links to it.
FlowlineSession* library_session = nullptr;
// The hook has no parameter for the session, so it works through the global pointer, which must be
// set before libraries are opened. The name it is given is ignored: the same records go into
// whichever slot is asked for.
Error open_library(WorldNumber slot, ByteSpan) {
    PieceBuilder library;
    library.library_root().add(display("Logo").with_link_name("logo").with_number(9));
    std::map<RecordNumber, Bytes> records = library.records();
    add_word_indexes(records, {{9, "shapes of the library"}});
    library_session->records.add(slot, std::move(records));
    return Error::none;
}

TEST(LinkedIcons, HaveTheWordSetOfTheirLibraryIcon) {
    FlowlineSession session;
    library_session = &session;
    lib_set_hooks({open_library, nullptr, nullptr, nullptr, nullptr});
    PieceBuilder piece;
    piece.root().add(display("Logo").linked(1));
    piece.link({first_library_number, 9, IconKind::display, "logo"});
    piece.library(hex("'shapes.a3l'"));
    std::map<RecordNumber, Bytes> records = piece.records();
    // Icon 7 gets a set of its own with different words, so the answers reveal which of the two
    // sets was read.
    add_word_indexes(records, {{7, "the piece's own words"}}, {{7, {"logo"}}});
    ASSERT_EQ(session.open(1, std::move(records)), Error::none);
    lib_open_world_libraries(1, false, true);

    WordIndexContext index;
    EXPECT_EQ(index.may_contain(icon_id(1, 7), "shape"), WordIndexAnswer::maybe);
    // "own" is in the piece's set but not in the library's, so absent proves that the library's
    // set is used in its place.
    EXPECT_EQ(index.may_contain(icon_id(1, 7), "own"), WordIndexAnswer::absent);
    // Keywords stay the icon's own.
    const Result<Bytes> keywords = srch_load_icon_index(icon_id(1, 7), IconIndexKind::keywords);
    ASSERT_TRUE(keywords);
    EXPECT_EQ(srch_keywords(*keywords), std::vector<std::string_view>{"logo"});
    // Hook and pointer are cleared while the local session they depend on still exists.
    lib_set_hooks({});
    library_session = nullptr;
}

}  // namespace
}  // namespace qs::test
