// Walking a piece's flowline and reading its icons' stored options.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "support/flowline_session.h"

namespace qs {
namespace {

using test::PieceBuilder;

// Lesson (7) holds the Framework Book (8) and End (13). Book enters with Banner (9), has the pages Page 1 (10,
// holding Text, 11) and Page 2 (300, in the second icon group) and leaves with Bye (12). Icon 2 holds Shared (14).
struct Flowline : ::testing::Test {
    // Icons are numbered from 7 in the order they are added, and the tests rely on those numbers,
    // so a new icon belongs after the others. Page 2 has its own number and can come last while
    // still following Page 1 in Book's list.
    void SetUp() override {
        auto lesson = piece.root().add(test::map("Lesson"));
        auto book = lesson.add(test::framework("Book"));
        book.add_entry(test::display("Banner"));
        book.add(test::map("Page 1")).add(test::display("Text"));
        book.add_exit(test::calc("Bye"));
        lesson.add(test::display("End"));
        piece.library_root().add(test::display("Shared"));
        book.add(test::map("Page 2").with_number(300));
    }

    // Kept out of SetUp so that a test can change the stored records before opening them.
    void open() { ASSERT_EQ(session.open(1, piece), Error::none); }

    static IconId icon(IconNumber number) { return icon_id(1, number); }

    // Collects the visited numbers in order. Its visitor never stops the walk, so nd_walk must
    // return 0, also when the walk is empty.
    std::vector<IconNumber> walk(IconNumber start, WalkMode mode) {
        std::vector<IconNumber> seen;
        EXPECT_EQ(nd_walk(icon(start), mode,
                          [&](IconId visited) {
                              seen.push_back(number_of(visited));
                              return true;
                          }),
                  0);
        return seen;
    }

    PieceBuilder piece;
    test::FlowlineSession session;
};

TEST_F(Flowline, WalksVisitTheListsOfAFrameworkInOrder) {
    open();
    using V = std::vector<IconNumber>;
    EXPECT_EQ(walk(1, WalkMode::children), V{7});
    // A Framework's pages come first, then its entry icons, then its exit icons, each followed at
    // once by what it holds. That puts Banner (9) after Page 2 (300).
    EXPECT_EQ(walk(1, WalkMode::descendants), (V{7, 8, 10, 11, 300, 9, 12, 13}));
    EXPECT_EQ(walk(8, WalkMode::later_siblings), V{13});
    EXPECT_EQ(walk(11, WalkMode::ancestors), (V{10, 8, 7, 1}));
    EXPECT_EQ(walk(8, WalkMode::none), V{});
    // The starting icon only picks the world here: all its icons come in order of number, the
    // roots included and the unused numbers 4 to 6 left out.
    EXPECT_EQ(walk(300, WalkMode::every_icon), (V{1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 300}));
    EXPECT_EQ(walk(8, WalkMode::library_icons), V{14});
    EXPECT_EQ(walk(8, WalkMode::self_and_descendants), (V{8, 10, 11, 300, 9, 12}));
    // Here an icon follows what it holds, so Text (11) comes before Page 1 (10). The lists keep
    // their order.
    EXPECT_EQ(walk(8, WalkMode::descendants_after), (V{11, 10, 300, 9, 12}));
    EXPECT_EQ(walk(8, WalkMode::descendants_then_self), (V{11, 10, 300, 9, 12, 8}));
    EXPECT_EQ(walk(11, WalkMode::descendants_then_self), V{11});
    EXPECT_EQ(walk(0, WalkMode::every_icon), V{});
}

TEST_F(Flowline, AWalkEndsAtTheIconThatStopsIt) {
    open();
    std::vector<IconNumber> seen;
    // The visitor returns false at 11. The walk returns that icon and visits nothing after it.
    const IconId stopped = nd_walk(icon(1), WalkMode::descendants, [&](IconId visited) {
        seen.push_back(number_of(visited));
        return number_of(visited) != 11;
    });
    EXPECT_EQ(stopped, icon(11));
    EXPECT_EQ(seen, (std::vector<IconNumber>{7, 8, 10, 11}));
}

TEST_F(Flowline, TreeQueriesKnowTheFrameworksLists) {
    open();
    EXPECT_EQ(nd_get_parent(icon(9)), icon(8));  // entry and exit icons hang on the Framework
    EXPECT_EQ(nd_get_parent(icon(2)), 0);
    EXPECT_EQ(nd_first_child_in(icon(8), ChildList::exit), icon(12));
    EXPECT_EQ(nd_first_child_in(icon(7), ChildList::entry), 0);  // only a Framework has more lists
    EXPECT_EQ(nd_last_child(icon(8)), icon(300));
    EXPECT_EQ(nd_prev_sibling(icon(13)), icon(8));
    EXPECT_EQ(nd_prev_sibling(icon(300)), icon(10));
    // Bye is alone in the exit list. The pages and entry icons are not its siblings, although they
    // have the same parent.
    EXPECT_EQ(nd_prev_sibling(icon(12)), 0);
    EXPECT_EQ(nd_child_list_of(icon(8), icon(9)), ChildList::entry);
    EXPECT_EQ(nd_child_list_of(icon(8), icon(300)), ChildList::ordinary);
    EXPECT_EQ(nd_child_list_of(icon(7), icon(13)), ChildList::ordinary);
    // End is a sibling of Book and not its child, so there is no list to name.
    EXPECT_EQ(nd_child_list_of(icon(8), icon(13)), std::nullopt);
    // Positions count from 1 within one list, so a third page gives 0, and Bye has position 1 in
    // the exit list.
    EXPECT_EQ(nd_nth_child(2, icon(8), ChildList::ordinary), icon(300));
    EXPECT_EQ(nd_nth_child(3, icon(8), ChildList::ordinary), 0);
    EXPECT_EQ(nd_child_position(icon(300)), 2u);
    EXPECT_EQ(nd_child_position(icon(12)), 1u);
    EXPECT_EQ(nd_count_children(icon(8)), 2u);
    EXPECT_EQ(nd_count_children_in(icon(8), ChildList::entry), 1u);
    EXPECT_TRUE(nd_is_page(icon(10)));
    EXPECT_FALSE(nd_is_page(icon(9)));
    EXPECT_TRUE(nd_is_branch(icon(300)));
    EXPECT_TRUE(nd_is_within(icon(11), icon(8)));
    EXPECT_FALSE(nd_is_within(icon(8), icon(11)));
    EXPECT_EQ(nd_find_branching_ancestor(icon(11)), icon(8));
    EXPECT_TRUE(nd_is_valid(icon(300)));
    EXPECT_FALSE(nd_is_valid(icon(4)));                     // never used
    EXPECT_FALSE(nd_is_valid(icon(301)));                   // past the node count
    EXPECT_EQ(nd_get_kind(icon_id(2, 7)), IconKind::none);  // a world that is not open
}

TEST_F(Flowline, StoredLinksThatLoopStillEnd) {
    // End (13) names Book (8) as its next sibling: Book, End, Book, End...
    auto records = piece.records();
    // The header holds two-byte words, so the word number is doubled to get a byte offset. The
    // byte found there is the number of the record with the first node block.
    Bytes& block = records.at(records.at(world_header_record)[2 * header_word::node_block(0)]);
    // The block starts with a table of two-byte offsets, low byte first. Icon 13 has its entry at
    // bytes 26 and 27.
    const size_t end_node = block[2 * 13] | block[2 * 13 + 1] << 8;
    // Only the low byte of the next sibling is set, which is enough to name icon 8.
    block[end_node + 6] = 8;
    ASSERT_EQ(session.open(1, std::move(records)), Error::none);
    size_t visits = 0;
    EXPECT_EQ(nd_walk(icon(1), WalkMode::descendants,
                      [&](IconId) {
                          ++visits;
                          return true;
                      }),
              0);
    // The highest icon number is 300, so the world counts 301 nodes with number 0. No honest walk
    // can visit more, and that count serves as the limit that ends a loop.
    EXPECT_LE(visits, 301u);
    EXPECT_LE(nd_count_children(icon(7)), 301u);
    (void)nd_last_child(icon(7));
    // Book and End alternate until the limit is reached. The walk still returns 0, as if it had
    // ended by itself.
    EXPECT_EQ(walk(8, WalkMode::later_siblings).size(), 301u);
}

// One row of the table: an icon to build, the selector to read from it and the value expected. The
// text identifies the row when it fails.
struct SelectorCase {
    const char* what;
    test::IconSpec spec;
    PropertySelector selector;
    int32_t expected;
};

TEST(Selectors, ReadEachClassFromTheIconsParts) {
    using test::IconSpec;
    // A response has a common part besides the part of its own kind, so these rows can set bytes
    // in either one.
    auto hot_spot = [] { return test::response(ResponseType::hot_spot, "Spot"); };
    // Rows differ in where the value is stored. The cursor joins bytes 0x34 and 0x12, low byte
    // first, into 0x1234, and the branch is taken from the bits of 0x30 as 3. A common-part
    // selector on a plain Display gives 0 although its kind byte is 0xFF, and so does a selector
    // past the known classes.
    const SelectorCase cases[] = {
        {"text-entry options", test::interaction("Q").with_kind_byte(7, 0x0C),
         selector::interaction::entry_marker_shown, 1},
        {"no common part", test::display("D").with_kind_byte(0, 0xFF), selector::response::perpetual, 0},
        {"past the classes", test::display("D").with_kind_byte(0, 0xFF), PropertySelector{0x05000000}, 0},
        {"common bits", hot_spot().with_common_byte(0, 0x30), selector::response::branch, 3},
        {"common raw", hot_spot().with_common_byte(9, 0x34).with_common_byte(10, 0x12), selector::response::cursor,
         0x1234},
        {"kind raw", test::map("M").with_kind_byte(5, 0x07), selector::piece::recent_pages_count, 7},
        {"common type", hot_spot(), selector::computed::common_part_type, 3},
        {"calculation",
         [] {
             IconSpec s = test::display("D");
             // This option comes from the flags in the node's header and not from the bytes of a
             // part. The row builds its icon in a lambda that is called on the spot.
             s.header_flags = node_header::has_calculation;
             return s;
         }(),
         selector::computed::has_calculation, 1},
        {"no run table", test::display("D"), selector::computed::run_state_bit0, 1},
        {"no run table", test::display("D"), selector::computed::run_state_bit1, 0},
        {"Display place", test::display("D").with_kind_byte(6, 0x40), selector::computed::positioning, 4},
        {"Motion place", test::icon_of(IconKind::motion, "M").with_kind_byte(0, 0x20), selector::computed::positioning,
         2},
        {"Map place", test::map("M").with_kind_byte(6, 0x40), selector::computed::positioning, 0},
        {"world flag",
         [] {
             IconSpec s = test::display("D");
             s.world_flag = true;
             return s;
         }(),
         selector::computed::world_flag, 1},
        {"Interaction erase", test::interaction("Q").with_kind_byte(8, 0x20), selector::computed::erase_option, 2},
        {"response erase", hot_spot().with_common_byte(0, 0xC0), selector::computed::erase_option, 3},
        {"Display keeps", test::display("D").with_kind_byte(3, 0x10), selector::computed::no_automatic_erase, 1},
        {"Map keeps by header",
         [] {
             IconSpec s = test::map("M");
             // A Map keeps this option in its header flags, while the Display row above has it in
             // a kind byte. The same selector must find both.
             s.header_flags = node_header::no_automatic_erase;
             return s;
         }(),
         selector::computed::no_automatic_erase, 1},
        {"Interaction leaves", test::interaction("Q").with_kind_byte(8, 0x40), selector::computed::leaves_as_response,
         1},
        {"unknown computed", test::display("D"), PropertySelector{0x8}, 0},
    };
    // Each row gets its own piece and session. Its only icon is therefore always number 7, and
    // nothing carries over from the row before.
    for (const SelectorCase& c : cases) {
        PieceBuilder piece;
        piece.root().add(c.spec);
        test::FlowlineSession session;
        ASSERT_EQ(session.open(1, piece), Error::none);
        EXPECT_EQ(nd_get_property(icon_id(1, 7), c.selector), c.expected) << c.what;
    }
}

// Both pieces store the same byte 0x20 in the path's common part. Only the common type differs, so
// it alone decides whether that byte is read.
TEST(Selectors, ADecisionPathLeavesAsAResponseByItsCommonPart) {
    PieceBuilder piece;
    piece.root().add(test::decision("Which")).add(test::map("Path").with_common_byte(0, 0x20));
    test::FlowlineSession session;
    ASSERT_EQ(session.open(1, piece), Error::none);
    EXPECT_EQ(nd_get_property(icon_id(1, 8), selector::computed::leaves_as_response), 0);  // type 0: no common part
    test::FlowlineSession second;
    PieceBuilder typed;
    test::IconSpec path = test::map("Path").with_common_byte(0, 0x20);
    path.common_type = static_cast<uint8_t>(ResponseType::one_byte);
    typed.root().add(test::decision("Which")).add(path);
    ASSERT_EQ(second.open(1, typed), Error::none);
    EXPECT_EQ(nd_get_property(icon_id(1, 8), selector::computed::leaves_as_response), 1);
}

TEST(ResponseAreas, StoredRectanglesAreHeldToTheStage) {
    PieceBuilder piece;
    auto question = piece.root().add(test::interaction("Q"));
    // (-2000, 10, 3000, 5) at common-part offset 1.
    question.add(test::response(ResponseType::hot_spot, "Spot")
                     .with_common_byte(1, 0x30)
                     .with_common_byte(2, 0xF8)
                     .with_common_byte(3, 10)
                     .with_common_byte(5, 0xB8)
                     .with_common_byte(6, 0x0B)
                     .with_common_byte(7, 5)
                     .with_common_byte(11, 0x04));
    question.add(test::response(ResponseType::keypress, "Key"));
    test::FlowlineSession session;
    ASSERT_EQ(session.open(1, piece), Error::none);
    ResponseRect rect;
    EXPECT_TRUE(nd_get_response_rect(icon_id(1, 8), rect));
    // The first value is raised to -1000 and the third lowered to 2000. The fourth, 5, is less
    // than the second, so it is raised to 10 and the rectangle is empty but not reversed.
    EXPECT_EQ(rect, (ResponseRect{-1000, 10, 2000, 10}));
    EXPECT_TRUE(nd_get_resp_area_flag(icon_id(1, 8)));
    // A keypress response has no area, so the call returns false.
    EXPECT_FALSE(nd_get_response_rect(icon_id(1, 9), rect));
    EXPECT_FALSE(nd_get_resp_area_flag(icon_id(1, 9)));
}

TEST(Titles, HashIsPartOfTheFormat) {
    // This is 4 x 97 + 98, from the codes of the small letters. Capitals must give the same value,
    // since titles are found without regard to case.
    EXPECT_EQ(nd_name_hash("ab"), 486);
    EXPECT_EQ(nd_name_hash("AB"), 486);
    EXPECT_EQ(nd_name_hash(""), 1);
    // Bytes above 127 count as negative, and the high bits carry back in.
    EXPECT_EQ(nd_name_hash("\xE9"), static_cast<uint16_t>(-23));
    // A run of 500 letters must hash like its first 408.
    EXPECT_EQ(nd_name_hash(std::string(500, 'x')), nd_name_hash(std::string(408, 'x')));
}

TEST(Titles, FindingByNameTellsWhetherTheTitleIsUnique) {
    // The lookup must give the same answers whether or not the piece stores a name index.
    for (bool indexed : {true, false}) {
        PieceBuilder piece;
        if (!indexed) piece.without_name_index();
        auto lesson = piece.root().add(test::map("Lesson"));
        lesson.add(test::display("Intro"));
        lesson.add(test::display("Quiz"));
        lesson.add(test::display("INTRO"));
        test::FlowlineSession session;
        ASSERT_EQ(session.open(1, piece), Error::none);
        bool unique = true;
        // Intro (8) is the first match. INTRO (10) differs only in case and counts as a second
        // one, so the title is not unique.
        EXPECT_EQ(nd_find_by_name(1, "intro", 0, &unique), icon_id(1, 8)) << indexed;
        EXPECT_FALSE(unique) << indexed;
        // The search goes on after icon 8 and finds 10. No match follows it, so unique is true
        // although 8 has the same title.
        EXPECT_EQ(nd_find_by_name(1, "intro", 8, &unique), icon_id(1, 10)) << indexed;
        EXPECT_TRUE(unique) << indexed;
        // A caller that does not need to know about uniqueness may pass null.
        EXPECT_EQ(nd_find_by_name(1, "Quiz", 0, nullptr), icon_id(1, 9)) << indexed;
        EXPECT_EQ(nd_find_by_name(1, "Outro", 0, &unique), 0) << indexed;
        // The size includes a place for the terminator, so 3 leaves room for two letters.
        EXPECT_EQ(nd_get_title(icon_id(1, 9), 3), "Qu");
    }
}

}  // namespace
}  // namespace qs
