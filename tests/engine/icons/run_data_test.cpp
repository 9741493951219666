// The per-icon run data of a session: the flag array, the branch data of containers and the display sequence
// numbers, as a piece starts and as it is saved and resumed.
#include <gtest/gtest.h>

#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/session/session.h"
#include "foundation/flowline/selectors.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

// Number 1 is the root. The icons a test adds follow from 7, in the order of adding.
IconId icon(IconNumber number) { return icon_id(1, number); }

// The root and the added icons share two starting flags, and an icon's own options are added to
// them. A branch option is a small number and not a single bit, so it is shifted into its field: 3
// goes in as 3 << branch_shift.
TEST(IconFlags, EveryIconStartsAvailableWithItsOptions) {
    PieceBuilder piece;
    piece.root().add(display("Draggable").with(selector::display::movable, 1));
    auto quiz = piece.root().add(interaction("Quiz"));
    quiz.add(response(ResponseType::button, "Help").with(selector::response::branch, 3));
    Player player{piece};
    EXPECT_EQ(ex_data_flags(icon(1)), icon_flag::started | icon_flag::available);
    EXPECT_EQ(ex_data_flags(icon(7)), icon_flag::started | icon_flag::available | icon_flag::movable);
    EXPECT_EQ(ex_data_flags(icon(9)), icon_flag::started | icon_flag::available | 3 << icon_flag::branch_shift);
    // The lookup of an icon in file 2 answers null, as the piece opened here is file 1.
    EXPECT_EQ(ex_data_entry(icon_id(2, 7)), nullptr);
}

// An array comes with four leading bytes and then four bytes for each icon number. The second case
// is one entry short, at 16 bytes instead of 20, and the third has 2 instead of 1 in its leading
// bytes. Both are dropped whole, and the root gets the usual starting flags.
TEST(IconFlags, APreparedArrayIsUsedOnlyWhenItCoversEveryIcon) {
    // Four icon numbers (0, the root and two more) need 4 + 16 bytes.
    struct Case {
        const char* prepared;
        uint16_t root_flags;
    };
    const Case cases[] = {
        {"01000000  00000000 3412 0000 00000000 00000000", 0x1234},
        {"01000000  00000000 3412 0000 00000000", icon_flag::started | icon_flag::available},
        {"02000000  00000000 3412 0000 00000000 00000000", icon_flag::started | icon_flag::available},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.prepared);
        PieceBuilder piece;
        // Fixes the count at 4 so that the needed length is known.
        piece.node_count(4);
        piece.record(header_word::run_data, hex(test.prepared));
        Player player{piece};
        // The root's is the second entry, and its bytes 34 12 are read low byte first as 0x1234.
        EXPECT_EQ(ex_data_flags(icon(1)), test.root_flags);
    }
}

// The getters answer with defaults while a decision has no record, and reading does not make one.
// The setters do, and the record then has to survive saving and resuming.
TEST(BranchData, ARecordIsMadeBySettersAndResumedWithItsEraseEntries) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    auto choice = piece.root().add(decision("Choice"));
    choice.add(map("One"));
    choice.add(map("Two"));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    const IconId decision_icon = choice.id();
    EXPECT_EQ(ex_brdata_get_tries(decision_icon), 0);
    // The find comes after a getter on purpose: null shows that asking for the tries left nothing
    // behind.
    EXPECT_EQ(ex_brdata_find(decision_icon, false), nullptr);
    EXPECT_TRUE(ex_brdata_get_continue(decision_icon));
    // The two paths are counted even though no record exists yet.
    EXPECT_EQ(ex_brdata_get_path_count(decision_icon), 2);
    // 40000 is above what a signed 16-bit number holds, so it comes back from the saved session as
    // 32767, held at the limit and not wrapped to a negative number.
    ex_brdata_set_tries(decision_icon, 40000);
    ex_brdata_set_selected_path(decision_icon, icon(9));
    ex_brdata_set_status(decision_icon, 2);
    ex_brdata_set_erase_bits(decision_icon, 0xA5);
    // An entry keeps a number in its upper bits and a kind in the lowest two: 9 << 2 | 1 is 37 and
    // 12 << 2 | 2 is 50.
    ex_brdata_set_list(decision_icon, Set16{{9 << 2 | 1, 12 << 2 | 2}});
    EXPECT_FALSE(ex_brdata_set_continue(decision_icon, false));
    // Status and erase bits are both read back after both were set, so neither setter may disturb
    // the other's value.
    EXPECT_EQ(ex_brdata_get_status(decision_icon), 2);
    EXPECT_EQ(ex_brdata_get_erase_bits(decision_icon), 0xA5);

    ASSERT_EQ(player.reopen(), Error::none);
    // The record is looked up anew, since this one belongs to the reopened session.
    const BranchDataRecord* record = ex_brdata_find(decision_icon, false);
    ASSERT_NE(record, nullptr);
    // Tries are stored in 16 bits.
    EXPECT_EQ(record->tries, 32767);
    EXPECT_EQ(record->selected_path, icon(9));
    EXPECT_EQ(record->path_count, 2);
    EXPECT_EQ(ex_brdata_get_status(decision_icon), 2);
    ASSERT_NE(ex_brdata_get_list(decision_icon), nullptr);
    EXPECT_EQ(ex_brdata_get_list(decision_icon)->items, (std::vector<uint16_t>{9 << 2 | 1, 12 << 2 | 2}));
}

// Ranges include both ends. 5 to 9 overlaps 8 to 12, and the two become 5 to 12; 20 to 21 touches
// nothing and stays by itself.
TEST(SequenceNumbers, ErasedRangesGrowToCoverWhatOverlaps) {
    PieceBuilder piece;
    piece.root().add(display("Title"));
    Player player{piece};
    ex_seq_add_erased(8, 12);
    ex_seq_add_erased(5, 9);
    // The start lies after the end, so this range is empty and leaves no entry.
    ex_seq_add_erased(14, 13);
    ex_seq_add_erased(20, 21);
    EXPECT_EQ(ex_seq_erased_ranges(), (std::vector<ErasedRange>{{5, 12}, {20, 21}}));
    // Number 0 counts as erased though no range holds it.
    EXPECT_TRUE(ex_seq_is_erased(0));
    EXPECT_TRUE(ex_seq_is_erased(12));
    EXPECT_FALSE(ex_seq_is_erased(13));
    // 6 lies in the erased range 5 to 12, so the icon reads as having no number. 13 is just past
    // the range and is given back unchanged.
    ex_seq_set_icon_number(icon(7), 6);
    EXPECT_EQ(ex_seq_icon_number(icon(7)), 0);
    ex_seq_set_icon_number(icon(7), 13);
    EXPECT_EQ(ex_seq_icon_number(icon(7)), 13);
}

// When the counter has passed the highest number, the next request renumbers what is still shown
// from 1 up, in the same order: 3, 200, 201 and 300 become 1, 2, 3 and 4. The request itself then
// gets 5.
TEST(SequenceNumbers, RenumberingKeepsTheOrderOfWhatIsStillShown) {
    PieceBuilder piece;
    piece.root().add(display("Old"));
    piece.root().add(display("Kept"));
    piece.root().add(decision("Container"));
    Player player{piece};
    ex_seq_set_icon_number(icon(7), 2);
    ex_seq_set_icon_number(icon(8), 3);
    ex_seq_set_icon_number(icon(9), 200);
    ex_brdata_set_list(icon(9), Set16{{2 << 2 | 1, 300 << 2 | 2}});
    // Covers the first icon's number 2 and the container's entry 2, so both are dropped by the
    // renumbering.
    ex_seq_add_erased(1, 2);
    while (ex_seq_counter() <= sequence_highest) (void)ex_seq_next();
    // Kept are 3, the container's 200 (and 201 after it) and its entry 300.
    EXPECT_EQ(ex_seq_next(), 5);
    // Looks at the stored bits themselves, because ex_seq_icon_number also answers 0 for a number
    // that is merely in an erased range.
    EXPECT_EQ(ex_data_flags(icon(7)) & icon_flag::sequence_mask, 0);
    EXPECT_EQ(ex_seq_icon_number(icon(8)), 1);
    EXPECT_EQ(ex_seq_icon_number(icon(9)), 2);
    // The erased entry went; the one drawn after the container entered stays above it.
    EXPECT_EQ(ex_brdata_get_list(icon(9))->items, (std::vector<uint16_t>{4 << 2 | 2}));
    // The ranges speak of old numbers. If 1 to 2 were kept, the icons that have just been given 1
    // and 2 would read as erased.
    EXPECT_TRUE(ex_seq_erased_ranges().empty());
}

// 506 containers hold the numbers 1 to 506 and nothing is erased, so renumbering fails. Further
// requests keep getting 511, and the counter stays at 512 instead of growing.
TEST(SequenceNumbers, AFailedRenumberingNeverGivesANumberAboveWhatAnEntryHolds) {
    PieceBuilder piece;
    for (int i = 0; i < 506; ++i) piece.root().add(decision("Crowd"));
    Player player{piece};
    for (int16_t n = 1; n <= 506; ++n) ex_seq_set_icon_number(icon(static_cast<IconNumber>(6 + n)), n);
    while (ex_seq_counter() <= sequence_highest) (void)ex_seq_next();
    EXPECT_EQ(ex_seq_next(), 511);
    EXPECT_EQ(ex_seq_next(), 511);
    EXPECT_EQ(ex_seq_counter(), 512);
    // Two requests failed, but the learner is told once.
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("The maximum is about 500."), std::string::npos);
    EXPECT_EQ(ex_seq_icon_number(icon(7)), 1);
}

}  // namespace
}  // namespace qs::test
