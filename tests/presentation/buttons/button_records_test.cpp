/*
 * Checks the button table from its stored bytes up to the choice of a default button. The first
 * two tests work on a ButtonRecord alone: decoding and encoding it, then finding which drawing
 * state supplies a part that another state takes. The Buttons fixture starts the table, and its
 * tests open a piece built in memory before they ask for records, versions, defaults or sounds by
 * id. An id joins a world and a button number, and both the program's own buttons and those a
 * piece brings are covered. Alerts raised on the way are caught in a vector.
 */
#include "presentation/buttons/button_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/flowline/property_groups.h"
#include "foundation/messages/alerts.h"
#include "foundation/utilities/os_version.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/piece_builder.h"
#include "support/player.h"

namespace qs {
namespace {

using test::hex;
using enum DrawingState;

TEST(ButtonRecord, ReadsTheStoredFormAndWritesItBack) {
    // Flags 0x81, width 40, height 20, picture record 0x0102, sound record 7; state 0 has its picture (index 0)
    // and a right-aligned label in (2, 3)-(30, 15) of style 5, its picture at (-4, -2); states 1 to 7 take all.
    std::string text = "8100 2800 1400 0201 0700  2200 0200 0200 0300 1E00 0F00 FCFF FEFF 0500";
    // Each state takes nine words, 18 bytes, after a head of five words. That makes 10 + 8 * 18 =
    // 154 bytes, so the 153-byte span at the end of the test is one byte short and must be
    // refused.
    for (int s = 1; s < drawing_state_count; ++s) text += " 1500 0000 0000 0000 0000 0000 0000 0000 0000";
    const Bytes stored = hex(text);
    ASSERT_EQ(stored.size(), ButtonRecord::stored_size);
    const auto record = ButtonRecord::decode(stored);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->is_custom());
    EXPECT_TRUE(record->is_checkable());
    EXPECT_EQ(record->width, 40);
    EXPECT_EQ(record->height, 20);
    // Words are stored low byte first, so the bytes 02 01 read as 0x0102.
    EXPECT_EQ(record->look, 0x0102);
    EXPECT_EQ(record->sound_record, 7);
    const ButtonState& first = record->state(normal);
    EXPECT_TRUE(first.has(ButtonPart::picture));
    EXPECT_TRUE(first.has(ButtonPart::label));
    EXPECT_FALSE(first.has(ButtonPart::sound));
    EXPECT_EQ(first.alignment, static_cast<uint8_t>(LabelAlignment::right));
    EXPECT_EQ(first.label, (Rect{2, 3, 30, 15}));
    // The offsets are signed: FCFF and FEFF are 0xFFFC and 0xFFFE, which must come out as -4 and
    // -2, not as 65532 and 65534.
    EXPECT_EQ(first.picture_offset, (Point{-4, -2}));
    EXPECT_EQ(first.label_style, 5);
    EXPECT_TRUE(record->state(checked_disabled).taken(ButtonPart::label));
    ByteWriter out;
    record->encode(out);
    EXPECT_EQ(out.take(), stored);

    EXPECT_FALSE(ButtonRecord::decode(ByteSpan{stored}.first(153)));
}

// Builds a record in which the listed states own a picture and the others take theirs. With an
// empty list even state 0 carries the taken bit, which the last case of the next test relies on.
ButtonRecord taking(std::initializer_list<DrawingState> own_pictures) {
    ButtonRecord record;
    for (ButtonState& state : record.states) state.parts = part_bit::picture_taken;
    // Assigned, not or-ed in: the taken bit set by the loop above has to go, or the state would
    // both own and take its picture.
    for (const DrawingState s : own_pictures) record.state(s).parts = part_bit::has_picture;
    return record;
}

TEST(ButtonRecord, AStateTakesItsPartFromTheSameLookUncheckedThenCheckedThenNormal) {
    struct Case {
        std::initializer_list<DrawingState> own;
        DrawingState asked;
        DrawingState supplier;
    };
    // For checked_pointer_over the order tried is the state itself, pointer_over, checked, normal.
    // The third case fixes the middle of that order: pointer_over and checked both own a picture
    // there, and pointer_over wins.
    const Case cases[] = {
        {{normal, checked}, checked_pointer_over, checked},  // state 1 takes, so state 4 supplies
        {{normal}, checked_pointer_over, normal},            // state 4 takes too
        {{normal, pointer_over, checked}, checked_pointer_over, pointer_over},
        {{normal, checked}, checked_disabled, checked},
        {{normal, checked}, disabled, normal},  // the unchecked looks take state 0's
        {{normal, checked}, checked, checked},
        {{}, normal, normal},  // state 0 supplies its own, taken bit or not
    };
    for (const Case& c : cases) {
        // Several cases share one asked state, so the number printed on failure narrows the case
        // down but need not single it out.
        EXPECT_EQ(btn_resolve_state(taking(c.own), c.asked, ButtonPart::picture), c.supplier) << state_index(c.asked);
    }
}

// Starts the button table for each test and answers every alert with 1 after noting its text. The
// version report is reset afterwards because one test replaces it, and a leftover would change the
// default button in later tests.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(btn_startup());
        msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
            alerts.emplace_back(box.text());
            return 1;
        });
    }
    void TearDown() override {
        // The presenter captures this fixture, so it is taken out before the fixture and its
        // alerts vector are destroyed.
        msg_set_alert_presenter(nullptr);
        btn_shutdown();
        ut_set_version_report(std::nullopt);
    }

    // Opens the piece first and sets up the standard buttons second, as the set-up also has to
    // deal with the piece's own button data. If opening fails, the assertion returns before the
    // set-up.
    void open(const test::PieceBuilder& piece) {
        ASSERT_EQ(flowline.open(running_piece_world, piece), Error::none);
        btn_init_standard(running_piece_world);
    }

    test::FlowlineSession flowline;
    std::vector<std::string> alerts;
};

TEST_F(Buttons, TheStandardButtonsAreFilledWhenThePieceOpens) {
    test::PieceBuilder piece;
    piece.root().add(test::display("Title"));
    open(piece);
    EXPECT_TRUE(alerts.empty());  // no button record counts as version 6

    const auto classic = btn_record(btn_make_id(1, system_button::windows));
    ASSERT_TRUE(classic);
    EXPECT_EQ(classic->flags, 0x0A);
    EXPECT_EQ(classic->kind(), ButtonKind::win_classic_push);
    EXPECT_EQ(classic->width, 0);
    EXPECT_EQ(classic->state(normal).alignment, static_cast<uint8_t>(LabelAlignment::centred));
    EXPECT_EQ(classic->state(normal).label_style, 1);  // style 0 becomes 1

    // The strips hold normal, pressed, disabled, checked, checked pressed and checked disabled.
    const auto box = btn_record(btn_make_id(7, system_button::windows_check_box));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->look, 227);
    EXPECT_EQ(box->state(btn_resolve_state(*box, checked_pressed, ButtonPart::picture)).picture_index, 4);
    // The strip has no pointer-over pictures. Neither checked_pointer_over nor pointer_over owns
    // one, so the search ends at checked, the fourth picture, index 3.
    EXPECT_EQ(box->state(btn_resolve_state(*box, checked_pointer_over, ButtonPart::picture)).picture_index, 3);
    EXPECT_EQ(box->state(normal).alignment, static_cast<uint8_t>(LabelAlignment::left));

    const auto radio = btn_record(btn_make_id(1, system_button::windows95_radio));
    ASSERT_TRUE(radio);
    // Here the index equals the state's own number, 5, and the state owns its picture, so no
    // search is needed, unlike the check box above.
    EXPECT_EQ(radio->state(checked_pointer_over).picture_index, 5);
    EXPECT_FALSE(radio->state(checked_pointer_over).taken(ButtonPart::picture));

    // Whatever world a system number names, it is the program's; 14 is the first video control button.
    const auto video = btn_record(btn_make_id(9, system_button::first_video_control));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->flags, button_flag::bitmap_strip);
    EXPECT_EQ(video->look, 211);
    EXPECT_EQ(video->width, 27);
    EXPECT_EQ(video->height, 26);
    EXPECT_EQ(video->state(pressed).picture_index, 1);
    EXPECT_FALSE(video->state(normal).has(ButtonPart::label));
    // Entries nobody fills draw nothing, but are buttons all the same.
    EXPECT_EQ(btn_record(btn_make_id(1, 30))->flags, 0);
    // World 0 is accepted here because 38 is a system number. The next test shows the same world
    // refused for button 40, which belongs to a piece.
    EXPECT_TRUE(btn_valid(btn_make_id(0, 38)));
}

// Button 40 exists only where a world's record has an item for it, so the same number is valid in
// world 1 and invalid in worlds 2 and 0. Number 41 fails in world 1 itself for want of an item.
TEST_F(Buttons, FileButtonsAreItemsOfTheWorldsButtonRecord) {
    test::PieceBuilder piece;
    piece.root().add(test::display("Title"));
    ButtonRecord record;
    record.flags = button_flag::custom;
    record.width = 50;
    piece.button(40, record);
    open(piece);
    EXPECT_EQ(btn_table_version(1), 6);
    EXPECT_TRUE(btn_valid(btn_make_id(1, 40)));
    EXPECT_EQ(btn_record(btn_make_id(1, 40))->width, 50);
    EXPECT_FALSE(btn_valid(btn_make_id(1, 41)));
    EXPECT_FALSE(btn_valid(btn_make_id(2, 40)));  // no such world
    EXPECT_FALSE(btn_valid(btn_make_id(0, 40)));
}

TEST_F(Buttons, OldButtonDataIsReportedAndTheWorldIsUsedAllTheSame) {
    struct Case {
        Bytes version_item;
        uint16_t version;
        bool reported;
    };
    // The length of the version item counts as well as its value: the two-byte item holding 6
    // gives version 1, while the four-byte items give the number they hold. Version 3 is still
    // reported and version 4 is not, which fixes the limit between them.
    for (const Case& c :
         {Case{hex("0600"), 1, true}, Case{hex("0300 0000"), 3, true}, Case{hex("0400 0000"), 4, false}}) {
        // The three cases share the fixture's vector, so it is emptied to let the count below
        // speak for one case.
        alerts.clear();
        test::FlowlineSession session;
        test::PieceBuilder piece;
        piece.root().add(test::display("Title"));
        piece.button(39, ButtonRecord{}).button_version(c.version_item);
        ASSERT_EQ(session.open(running_piece_world, piece), Error::none);
        btn_init_standard(running_piece_world);
        EXPECT_EQ(btn_table_version(1), c.version);
        // A fatal check, since alerts[0] is read next and must exist.
        ASSERT_EQ(alerts.size(), c.reported ? 1u : 0u) << c.version;
        if (c.reported) {
            EXPECT_EQ(alerts[0], "This file contains an old version of the button data. Please convert and repackage.");
        }
        EXPECT_TRUE(btn_valid(btn_make_id(1, 39)));
    }
}

// Runs the two-byte version item through a whole player instead of the bare table. The alert is
// raised once, yet the piece opens and expressions are still evaluated.
TEST(ButtonPiece, APieceWithOldButtonDataStillRuns) {
    test::PieceBuilder piece;
    piece.root().add(test::display("Title"));
    piece.button(39, ButtonRecord{}).button_version(hex("0600"));
    test::Player player{piece};
    ASSERT_EQ(player.opened(), Error::none);
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("old version of the button data"), std::string::npos);
    EXPECT_EQ(player.eval("1 + 1"), "2");
}

TEST_F(Buttons, TheDefaultButtonIsTheShellsPushButtonUnlessThePieceNamesOne) {
    const auto default_item = [](uint32_t id) {
        ByteWriter out;
        out.u32(id);
        return out.take();
    };
    // Reads the property back from the piece's root icon, so the tests can tell what was saved
    // from what was merely returned. A missing property gives an empty optional.
    const auto stored = [] {
        PropertyAccess item = nd_lock_prop(icon_id(1, icon_number::root), tag::piece::default_button);
        if (!item) return std::optional<uint32_t>{};
        ByteReader in{item.data()};
        return std::optional<uint32_t>{in.u32()};
    };
    {
        test::PieceBuilder piece;
        piece.root().add(test::display("Title"));
        open(piece);
        EXPECT_EQ(btn_get_default_id(1), btn_make_id(1, system_button::windows95));
        EXPECT_FALSE(stored());  // nothing is written for a piece that names none
        // The same open piece now yields a different default, so the answer follows the current
        // version report and is not kept from the first call.
        ut_set_version_report(VersionReport{0x3303, VersionReport::Extended{2, 3, 51}});
        EXPECT_EQ(btn_get_default_id(1), btn_make_id(1, system_button::windows));
        // Put back at once: the blocks below expect the windows95 button again.
        ut_set_version_report(std::nullopt);
    }
    {
        test::FlowlineSession session;
        test::PieceBuilder piece;
        piece.root().add(test::display("Title"));
        piece.root().property(tag::piece::default_button, default_item(btn_make_id(1, 45)));
        ASSERT_EQ(session.open(running_piece_world, piece), Error::none);
        // Button 45 is no item of the piece: the shell's button is saved in its place, and found valid next.
        EXPECT_EQ(btn_get_default_id(1), btn_make_id(1, system_button::windows95));
        // An empty optional equals no id, so this also fails if the property was removed instead
        // of rewritten.
        EXPECT_EQ(stored(), btn_make_id(1, system_button::windows95));
        EXPECT_EQ(btn_get_default_id(1), btn_make_id(1, system_button::windows95));
    }
    {
        test::FlowlineSession session;
        test::PieceBuilder piece;
        piece.root().add(test::display("Title"));
        piece.button(45, ButtonRecord{});
        piece.root().property(tag::piece::default_button, default_item(btn_make_id(1, 45)));
        ASSERT_EQ(session.open(running_piece_world, piece), Error::none);
        EXPECT_EQ(btn_get_default_id(1), btn_make_id(1, 45));
        // A valid choice is returned as it stands, and the saved property keeps its value.
        EXPECT_EQ(stored(), btn_make_id(1, 45));
    }
}

// Sounds follow the same search as pictures. States 2 and 6 must both end at the sound of state 2,
// listed in item 2 + 1 = 3, while pointer_over ends at state 0, which has none.
TEST_F(Buttons, PressingPlaysTheSoundOfTheStateThatSuppliesIt) {
    test::PieceBuilder piece;
    piece.root().add(test::display("Title"));
    // The sound record, a field group whose item s + 1 lists state s's sound: item 3 (12 bytes) holds a count of
    // 2, the owner (stored as 0) and the sound's one data record; then the end tag.
    const RecordNumber press_sound = piece.add_record(hex("AA"));
    // The sound record below spells this number out by hand as the bytes 30 75, so the builder
    // must have given exactly 0x7530 to the first added record.
    ASSERT_EQ(press_sound, 0x7530);
    const RecordNumber sounds = piece.add_record(hex("0300 0C00 0200 0000 0000 0000 3075 0000 0000"));
    ButtonRecord record;
    record.flags = button_flag::custom;
    record.sound_record = sounds;
    record.state(pressed).parts = part_bit::has_sound;
    record.state(checked_pressed).parts = part_bit::sound_taken;  // takes state 2's
    record.state(pointer_over).parts = part_bit::sound_taken;     // takes state 0's: none
    piece.button(40, record);
    open(piece);

    for (const DrawingState state : {pressed, checked_pressed}) {
        const auto sound = btn_state_sound(btn_make_id(1, 40), state);
        ASSERT_TRUE(sound) << state_index(state);
        // The owner is stored as 0 but read back as an icon of world 1, the world of the button
        // asked about.
        EXPECT_EQ(chk_get_owner(*sound), icon_id(1, 0));
        EXPECT_EQ(chk_record(*sound, 1), (RecordRef{1, press_sound}));
    }
    EXPECT_FALSE(btn_state_sound(btn_make_id(1, 40), pointer_over));
    EXPECT_FALSE(btn_state_sound(btn_make_id(1, 40), normal));
}

}  // namespace
}  // namespace qs
