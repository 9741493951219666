// The entry field as a learner types into it: where it stands, what ends the entry, what it refuses, capitals, and
// a half-typed answer that outlives the session, and a judged one that comes back to be replaced.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/engine_objects.h"
#include "engine/icons/branch_data.h"
#include "engine/interaction/entry_field.h"
#include "engine/interaction/response_areas.h"
#include "engine/kernel/kernel.h"
#include "engine/session/session.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "foundation/keys/key_codes.h"
#include "platform/gfx/color.h"
#include "platform/os/virtual_keys.h"
#include "presentation/stage/display_objects.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_editing.h"
#include "presentation/text/text_input.h"
#include "presentation/text/text_object.h"
#include "support/hex.h"
#include "support/player.h"
#include "support/styled_text.h"

namespace qs::test {
namespace {

// The id packs 1 into the upper half and the number into the lower, so number 7 is stored as the
// bytes 07 00 01 00, as the last test checks.
IconId icon(IconNumber number) { return icon_id(1, number); }

// These numbers rest on build order: each piece adds its interaction first and the matching answer
// straight after it. An icon added ahead of the interaction would shift both.
constexpr IconNumber quiz_number = 7;
constexpr IconNumber answer_number = 8;

// Looked up afresh on each call, because judging, erasing or reopening the piece can remove or
// replace the object. Null means that no entry field is on display.
EntryFieldObject* field() {
    return dynamic_cast<EntryFieldObject*>(ex_obj_find(icon(quiz_number), object_kind::text_entry));
}

// The text is the first child in the field's own display list. The "<no field>" result keeps a
// missing field distinct from an empty one, which reads as "".
std::string field_text() {
    EntryFieldObject* entry = field();
    auto* text = entry ? dynamic_cast<TextObject*>(entry->list.first()) : nullptr;
    return text && text->text ? text->text->chars : "<no field>";
}

// A key as the keyboard hands it to the object with the highlight: the key-down, then its character.
void press_key(KeyCode code, int32_t character) {
    // Messages go straight to the field object and bypass the player's keyboard path. A character
    // of 0 stands for a key that types nothing and sends the key-down alone.
    const KeyEvent down{.kind = KeyEventKind::down, .code = code};
    DisplayMessage key_down{.key = &down};
    if (EntryFieldObject* entry = field()) (void)entry->send(OBJ_KEY_DOWN, &key_down);
    if (character == 0) return;
    const KeyEvent typed{
        .kind = KeyEventKind::character, .code = static_cast<KeyCode>(character), .character = character};
    DisplayMessage key_char{.key = &typed};
    // The field is looked up again because the key-down may have ended the entry and taken the
    // field away; the pointer used above could then be stale.
    if (EntryFieldObject* entry = field()) (void)entry->send(OBJ_CHAR, &key_char);
}

// Each byte serves as both key code and character, so "\r" arrives as key 13. The casts through
// uint8_t keep bytes above 127 from turning negative. The player runs once, after the last key,
// not between keys.
void type_keys(Player& player, std::string_view text) {
    for (const char c : text) press_key(static_cast<uint8_t>(c), static_cast<uint8_t>(c));
    player.run();
}

// Whether anything but white shows in the stage's rectangle.
bool ink_in(Player& player, const Rect& area) {
    // Every second row is enough to find letters and halves the pixel reads, but a mark one pixel
    // high on a skipped row goes unseen.
    for (int32_t y = area.top; y < area.bottom; y += 2) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (player.ui.shown(dsp_window(), {x, y}) != pixel_of(colors::white)) return true;
        }
    }
    return false;
}

// Branching 1 leaves the interaction once the entry matches, while the wildcard responses with
// branching 0 keep the learner in it. The tests tell a right answer from a wrong one by this
// difference.
IconSpec answer(std::string anticipated) {
    return response(ResponseType::text_entry, std::move(anticipated)).branching(1);
}

// Works because nothing follows the interaction in these pieces: leaving it brings the kernel to
// the end of the flowline.
bool answered() { return ex_kernel_at_end(); }

TEST(EntryField, StandsAtItsDefaultPlaceAndEnterJudgesWithoutBeingTyped) {
    PieceBuilder piece;
    piece.root().add(interaction("Capital?")).add(answer("Paris"));
    Player player{piece};
    player.run();
    ASSERT_NE(field(), nullptr);
    // Left, top, right, bottom: a field 170 pixels wide and 18 high. Other tests take their pixel
    // and click positions from these numbers.
    EXPECT_EQ(field()->bounds, (Rect{150, 150, 320, 168}));
    Rect area;
    EXPECT_TRUE(ex_answer_response_rect(icon(answer_number), area));
    EXPECT_EQ(area, field()->bounds) << "a text response's area is its field";

    type_keys(player, "Pari");
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "Pari") << "each character is kept as it is typed";
    // The carriage return ends the entry but must not become part of it, so the variable holds
    // five characters afterwards, not six.
    type_keys(player, "s\r");
    EXPECT_TRUE(answered());
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "Paris");
}

TEST(EntryField, WhatIsTypedShowsOnTheStageAtOnce) {
    PieceBuilder piece;
    piece.root().add(interaction("Capital?")).add(answer("Paris"));
    Player player{piece};
    player.run();
    // The pixels of the field that differ from the stage's background, past the marker and the caret.
    const auto inked = [&] {
        // The pixels come row by row for the whole stage, so the one at (x, y) has index y * width
        // + x. The corner pixel, well outside the field, supplies the background colour.
        const Rect stage = dsp_stage_rect();
        const std::vector<ColorRef> pixels = player.ui.pixels(dsp_window(), stage.size());
        const ColorRef paper = pixels[0];
        int count = 0;
        for (int32_t y = 150; y < 168; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(stage.width());
            for (int32_t x = 170; x < 320; ++x) count += pixels[row + static_cast<size_t>(x)] != paper;
        }
        return count;
    };
    type_keys(player, "P");
    // The baseline is taken after one letter, so whatever that letter and the caret add to the
    // counted strip is already in it. Only the four further letters can raise the count.
    const int caret_only = inked();
    type_keys(player, "PPPP");
    EXPECT_GT(inked(), caret_only + 40) << "each character is drawn as it is typed";
}

TEST(EntryField, AfterAWrongAnswerTheOldEntryStaysSelected) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Capital?"));
    quiz.add(answer("Paris"));
    // The wildcard also matches "Paris", so it has to come after the exact answer. It catches
    // everything else and stays in the interaction.
    quiz.add(response(ResponseType::text_entry, "*").branching(0));
    Player player{piece};
    player.run();
    type_keys(player, "Rome\r");
    ASSERT_EQ(ex_kernel_current_icon(), icon(quiz_number));
    EXPECT_EQ(field_text(), "Rome");
    const auto* text = dynamic_cast<TextObject*>(field()->list.first());
    // The selection runs from 0 up to but not including 4, which covers all of "Rome".
    EXPECT_EQ(text->text->selection_start, 0);
    EXPECT_EQ(text->text->selection_end, 4);
    // Without the selection the entry would become "RomeParis", match only the wildcard, and leave
    // the interaction unanswered.
    type_keys(player, "Paris\r");
    EXPECT_TRUE(answered()) << "typing replaces the selected entry";
}

TEST(EntryField, TheLearnersKeysReachTheFieldThroughTheKeyboard) {
    PieceBuilder piece;
    auto quiz =
        piece.root().add(interaction("Capital?").with_property(tag::icon::optional_keys, stored_text("Tab|Enter")));
    quiz.add(answer("Paris"));
    quiz.add(response(ResponseType::text_entry, "*").branching(0));
    Player player{piece};
    player.run();
    // Checked before any typing, so that ink found later must come from the letters. The rectangle
    // lies just inside the field, clear of its edges.
    EXPECT_FALSE(ink_in(player, {152, 151, 190, 167}));
    // Unlike type_keys, this goes through the player's keyboard, so it also proves that the field
    // receives the keys without being addressed directly.
    player.type("Rome");
    EXPECT_EQ(field_text(), "Rome");
    EXPECT_TRUE(ink_in(player, {152, 151, 190, 167})) << "what is typed shows at once";
    player.key(os::VK_TAB);
    // The try count shows that the entry was really judged; unchanged text alone would look the
    // same if Tab had been ignored.
    EXPECT_EQ(ex_brdata_get_tries(icon(quiz_number)), 1) << "Tab ended the entry";
    EXPECT_EQ(field_text(), "Rome") << "and was not typed";
    player.type("Paris\r");
    EXPECT_TRUE(answered());
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "Paris");
}

TEST(EntryField, AClickInTheFieldPutsTheCaretThere) {
    PieceBuilder piece;
    piece.root().add(interaction("Capital?")).add(answer("Paris"));
    Player player{piece};
    player.run();
    type_keys(player, "aris");
    // One pixel inside the left edge and halfway down the line, so the caret lands before the "a".
    // Had it stayed at the end, the result would be "arisP".
    player.click({151, 159});
    type_keys(player, "P");
    EXPECT_EQ(field_text(), "Paris");
}

TEST(EntryField, AFullFieldJudgesOnlyWhenTheInteractionSaysSo) {
    for (const bool ends_when_full : {true, false}) {
        PieceBuilder piece;
        auto quiz = piece.root().add(interaction("Code?")
                                         .with(selector::interaction::entry_ends_when_full, ends_when_full ? 1 : 0)
                                         .with_property(tag::expression::entry_max_characters, constant(5)));
        // The wildcard accepts any text, so whether the piece is answered depends only on whether
        // the entry was ended. No Enter is sent: the fifth letter alone must end it in the first
        // pass and must not in the second.
        quiz.add(answer("*"));
        Player player{piece};
        player.run();
        type_keys(player, "abcdefg");
        EXPECT_EQ(answered(), ends_when_full);
        EXPECT_EQ(player.eval("EntryText@\"Code?\""), "abcde") << "the sixth and later characters are refused";
    }
}

TEST(EntryField, ForcedCapitalsStoreUpperCase) {
    PieceBuilder piece;
    piece.root().add(interaction("Initials?")).add(answer("ABC"));
    Player player{piece};
    player.run();
    // Set after the field is already on display, so the setting has to act on an existing field
    // and not just on one created later.
    ex_brdata_set_force_caps(icon(quiz_number), true);
    type_keys(player, "abc");
    EXPECT_EQ(field_text(), "ABC");
    type_keys(player, "\r");
    EXPECT_TRUE(answered());
}

TEST(EntryField, EitherOfItsOwnTerminatingKeysJudgesAndTabIsNeverTyped) {
    // Key codes 9 and 13 are Tab and Enter, the two keys named in the property below.
    for (const KeyCode ending : {KeyCode{9}, KeyCode{13}}) {
        PieceBuilder piece;
        piece.root()
            .add(interaction("Capital?").with_property(tag::icon::optional_keys, stored_text("Tab|Enter")))
            .add(answer("Paris"));
        Player player{piece};
        player.run();
        type_keys(player, "Paris");
        // The character is sent along with the key-down, as a keyboard would do, so a field that
        // failed to swallow it would end up with a sixth character.
        press_key(ending, static_cast<int32_t>(ending));
        player.run();
        EXPECT_TRUE(answered()) << ending;
        EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "Paris");
    }
}

TEST(EntryField, ACharacterTheFieldCannotHoldChangesNothing) {
    PieceBuilder piece;
    // One line high and narrow: a word that wraps to a second line would pass the height limit.
    ByteWriter rect;
    // Left, top, right, bottom: 30 pixels wide and 18 high.
    rect.i16(10).i16(10).i16(40).i16(28);
    const Bytes narrow(rect.view().begin(), rect.view().end());
    piece.root().add(interaction("Short?").with_property(tag::icon::entry_field_rect, narrow)).add(answer("*"));
    Player player{piece};
    player.run();
    // The blank gives the line a place to break, so the word typed next can wrap as a whole.
    type_keys(player, "ab ");
    std::string held;
    // Types one letter at a time until one leaves the text unchanged. The limit of 40 stops the
    // loop if nothing is ever refused; the text then still differs from held and the assertion
    // below fails.
    for (int letters = 0; letters < 40 && field_text() != held; ++letters) {
        held = field_text();
        type_keys(player, "a");
    }
    ASSERT_EQ(field_text(), held) << "a letter that would take the word to a second line is refused";
    // "ab " is three characters, so a longer text proves that at least one letter of the second
    // word was accepted before the refusal.
    ASSERT_GT(held.size(), 3u);

    // A blank after the word hangs at the line's end; a letter typed over it would lengthen the word again.
    type_keys(player, " ");
    auto* text = dynamic_cast<TextObject*>(field()->list.first());
    // With "ab aaa" held, for example, the text with its blank has 7 characters, and the selection
    // from 6 to 7 covers just that blank.
    const auto end = static_cast<int32_t>(held.size()) + 1;
    ed_set_selection(*text->text, nullptr, end - 1, end);
    type_keys(player, "a");
    // Typing over a selection deletes before it inserts, so a refusal has to bring back the
    // deleted blank and the selection too, not merely drop the new letter.
    EXPECT_EQ(field_text(), held + " ");
    EXPECT_EQ(text->text->selection_start, end - 1);
    EXPECT_EQ(text->text->selection_end, end);
    EXPECT_EQ(player.eval("EntryText@\"Short?\""), held + " ");
}

TEST(EntryField, AHalfTypedEntrySurvivesTheSession) {
    PieceBuilder piece;
    // Needed for the entry to outlive close and reopen; the resumed session restores it from what
    // was kept.
    piece.setting(selector::piece::resumes, 1);
    piece.root().add(interaction("Capital?")).add(answer("Paris"));
    Player player{piece};
    player.run();
    type_keys(player, "Par");
    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field_text(), "Par");
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "Par");
    // An entry that was never judged comes back with the caret at its end, so these letters
    // complete "Par". If it came back selected, "is" would replace it and fail to match.
    type_keys(player, "is\r");
    EXPECT_TRUE(answered());
}

TEST(EntryField, AJudgedEntryComesBackChosenWholeSoThatTheNextAnswerReplacesIt) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    auto quiz = piece.root().add(interaction("Capital?"));
    quiz.add(answer("Paris"));
    quiz.add(response(ResponseType::text_entry, "*"));  // try again
    Player player{piece};
    player.run();
    type_keys(player, "Rome\r");
    ASSERT_FALSE(answered());
    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(field_text(), "Rome");
    // The judged entry must return selected: otherwise this would make "RomeParis", which only the
    // wildcard matches.
    type_keys(player, "Paris\r");
    EXPECT_EQ(field_text(), "Paris");
    EXPECT_TRUE(answered());
}

TEST(EntryField, CutAndPasteWorkOnTheSelectionAndKeepTheEntry) {
    PieceBuilder piece;
    piece.root().add(interaction("Capital?")).add(answer("Paris"));
    Player player{piece};
    player.run();
    type_keys(player, "Paris");
    ASSERT_TRUE(ex_textq_activate(icon(quiz_number), false)) << "activating selects the whole entry";
    (void)player.eval("TextCut()");
    EXPECT_EQ(field_text(), "");
    // The variable follows an edit made by cutting as well as one made by typing.
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "");
    (void)player.eval("TextPaste()");
    (void)player.eval("TextPaste()");
    // The second paste lands after the first, so pasting must leave a bare caret behind the new
    // text. If the pasted text stayed selected, the second paste would replace it and leave a
    // single "Paris".
    EXPECT_EQ(field_text(), "ParisParis");
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "ParisParis");
}

// An Interaction that gives its field no style of its own: what the learner types is in the piece's default style
// (here plain, 20 pixels high), and the line is as high as that style's font.
TEST(EntryField, WithoutAStyleOfItsOwnItTypesInThePiecesDefaultStyle) {
    PieceBuilder piece;
    piece.styles(style_table({plain(), plain().sized(20)}));
    piece.root().add(interaction("Capital?")).add(answer("Paris"));
    Player player{piece};
    player.run();
    type_keys(player, "Par");
    ASSERT_NE(field(), nullptr);
    auto* text = dynamic_cast<TextObject*>(field()->list.first());
    ASSERT_TRUE(text && text->text);
    const SelectionStyle style = ed_get_selection_style(*text->text);
    // The expected size is asked of the style list, not written as 20, so both sides are in the
    // unit that the text engine uses.
    EXPECT_EQ(style.size, txt_style_size(txt_default_style(1), 1));
    EXPECT_EQ(style.font_flags, 0);
    EXPECT_GT(field()->line_height, 20) << "the line of a 20-pixel font and its leading";
}

TEST(EntryField, AFieldMadeWhileThePieceIsPausedIsFramedInDottedGrey) {
    PieceBuilder piece;
    piece.root().add(interaction("Capital?")).add(answer("Paris"));
    Player player{piece};
    player.run();
    ex_module_broadcast(ModuleCode::pause);
    // The first run already made a field before the pause, so it is erased and created again to
    // get one that is made while paused.
    ex_obj_erase(icon(quiz_number), object_kind::text_entry);
    ex_textq_create(icon(quiz_number));
    player.run();
    ASSERT_NE(field(), nullptr);
    ASSERT_TRUE(field()->frame_shown);
    // The frame's top edge, one pixel above the field and clear of the marker: grey dots on the paper, never ink.
    int grey = 0;
    int other = 0;
    // Row 149 lies just above the field's top at 150. Of the 150 pixels sampled, white ones count
    // in neither tally, since a dotted line has gaps; any colour besides white and this grey fails
    // the test.
    for (int32_t x = 170; x < 320; ++x) {
        const auto shown = player.ui.shown(dsp_window(), {x, 149});
        if (shown == pixel_of(rgb(127, 127, 127))) {
            ++grey;
        } else if (shown != pixel_of(colors::white)) {
            ++other;
        }
    }
    EXPECT_GT(grey, 30);
    EXPECT_EQ(other, 0);
}

TEST(EntryField, ItsStoredFieldsFollowTheTextsPlaceAndHoldNoHandles) {
    EntryFieldObject entry;
    entry.marker_shown = true;
    entry.active = true;
    entry.line_height = 18;
    entry.interaction = icon(quiz_number);
    (void)set_add32(entry.terminating_keys, 13);
    ByteWriter out;
    entry.encode_class(out);
    const Bytes stored = out.take();
    ASSERT_EQ(stored.size(), EntryFieldObject::stored_size);
    // The 52 leading bytes and the 36 compared next make up the whole record of 88 bytes.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 52), Bytes(52, 0));
    // Numbers are little-endian: the two 01000000 words are the two flags set above, 12000000 is
    // the line height of 18, and 07000100 is the interaction's id. The terminating key 13 was
    // added to a set, yet it leaves no trace, because handles are written as zero.
    EXPECT_EQ(Bytes(stored.begin() + 52, stored.end()),
              hex("00000000 00000000  01000000 00000000 01000000  00000000 00000000  12000000 07000100"));

    ByteReader in{stored};
    const std::unique_ptr<EngineObject> back = ex_textq_decode_class(in);
    const auto* restored = dynamic_cast<const EntryFieldObject*>(back.get());
    ASSERT_NE(restored, nullptr);
    // The frame flag was left unset, so checking that it is still false catches flags read back in
    // the wrong order.
    EXPECT_TRUE(restored->marker_shown && restored->active && !restored->frame_shown);
    EXPECT_EQ(restored->line_height, 18);
    EXPECT_EQ(restored->interaction, icon(quiz_number));
}

}  // namespace
}  // namespace qs::test
