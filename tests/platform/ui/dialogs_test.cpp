/*
 * Checks dialogs from template text to finished window: parsing, layout in dialog units, keyboard
 * navigation, item access and modal running. The parser tests need no window, whereas the others
 * open one form and drive it with host input. Its order of controls and its group and tab-stop
 * styles decide where the focus goes, so a change to the form shifts the expectations of several
 * tests at once.
 */
#include "controls_fixture.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/control_look.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;

// Columns are separated by tabs, and the dash fills the style column of the label so that its text
// stays in the last one. WS_GROUP on 20 and again on 30 bounds the radio group to 20 and 21.
constexpr std::string_view form = R"(# A small form.
dialog	10 10 200 120
caption	Form
control	static	-1	8 8 40 9	-	&Name:
control	edit	10	50 6 100 12	WS_BORDER WS_TABSTOP
control	button	20	8 30 60 10	WS_TABSTOP WS_GROUP BS_AUTORADIOBUTTON	&Slow
control	button	21	8 42 60 10	BS_AUTORADIOBUTTON	&Fast
control	button	30	80 30 60 10	WS_TABSTOP WS_GROUP BS_AUTOCHECKBOX	&Sound
control	button	IDOK	140 90 50 14	WS_TABSTOP WS_GROUP BS_DEFPUSHBUTTON	OK
control	button	IDCANCEL	80 90 50 14	WS_TABSTOP	Cancel
control	button	40	20 90 50 14	WS_TABSTOP	&Help
)";

class Dialogs : public Controls {};

TEST(DialogTemplate, ReadsTheDialogAndEachControl) {
    const auto layout = parse_dialog_template(form);
    ASSERT_TRUE(layout);
    // The source gives a position and a size, the result holds edges: 10 + 200 = 210 and 10 + 120
    // = 130.
    EXPECT_EQ(layout->rect, (Rect{10, 10, 210, 130}));
    EXPECT_EQ(layout->caption, "Form");
    ASSERT_EQ(layout->items.size(), 8u);
    const DialogItemTemplate& edit = layout->items[1];
    EXPECT_EQ(edit.class_name, "edit");
    EXPECT_EQ(edit.id, 10);
    // The parser adds WS_CHILD and WS_VISIBLE; the source names just the other two.
    EXPECT_EQ(edit.style, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    EXPECT_EQ(edit.rect, (Rect{50, 6, 150, 18}));
    EXPECT_EQ(layout->items[0].id, -1);
    EXPECT_EQ(layout->items[0].text, "&Name:");
    EXPECT_EQ(layout->items[6].id, IDCANCEL);
}

TEST(DialogTemplate, RefusesWhatItCannotRead) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"caption\tNo dialog line\n", "no dialog line"},
        {"dialog\t0 0 10\n", "line 1"},
        {"dialog\t0 0 10 10\ncontrol\tbutton\t1\t0 0 10 10\tBS_NOSUCHSTYLE\n", "line 2: unknown style"},
        {"dialog\t0 0 10 10\ncontrol\tbutton\tone\t0 0 10 10\n", "bad control id"},
        {"dialog\t0 0 10 10\nbutton\t1\n", "unknown keyword"},
        {"dialog\t0 0 -5 10\n", "line 1"},
    };
    // Only a fragment of each complaint is matched, so the rest of its wording may change. Lines
    // are counted from 1.
    for (const auto& [source, why] : cases) {
        std::string error;
        EXPECT_FALSE(parse_dialog_template(source, &error)) << source;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(DialogTemplate, TheOpenFileLayoutIsCompiledIn) {
    const auto layout = find_dialog_template("open_file");
    ASSERT_TRUE(layout);
    EXPECT_GE(layout->items.size(), 12u);
}

TEST_F(Dialogs, DialogUnitsComeFromTheAverageWidthOfTheLettersAndTheFontHeight) {
    const Size base = dialog_base_units(dialog_font());
    gfx::DeviceContext dc;
    dc.select_font(dialog_font());
    const int32_t letters = dc.text_extent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").width;
    // Adding half of 52 rounds to the nearest pixel: letters 338 wide give (338 + 26) / 52 = 7,
    // where plain division would give 6.
    EXPECT_EQ(base.width, (letters + 26) / 52);
    EXPECT_EQ(base.height, dc.text_metrics().height);
    open(form);
    // The edit control sits at 50, 6 dialog units, 100 x 12 of them.
    const Rect edit = window_rect(dialog_item(dialog, 10));
    const Point client = client_to_screen(dialog, {});
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height, both rounded to nearest. With a base width of 7, 50 units give (350 + 2) / 4 = 88.
    EXPECT_EQ(edit.left - client.x, (50 * base.width + 2) / 4);
    EXPECT_EQ(edit.top - client.y, (6 * base.height + 4) / 8);
    // The width is the distance between two edges rounded separately: with a base of 7, 263 - 88 =
    // 175.
    EXPECT_EQ(edit.width(), (150 * base.width + 2) / 4 - (50 * base.width + 2) / 4);
    EXPECT_EQ(map_dialog_rect(dialog, {4, 8, 8, 16}), (Rect{base.width, base.height, 2 * base.width, 2 * base.height}));
}

TEST_F(Dialogs, TabAndShiftTabWalkTheTabStopsInTemplateOrder) {
    open(form);
    EXPECT_EQ(focus_window(), dialog_item(dialog, 10));
    // Control 21 is passed over because it has no WS_TABSTOP; the closing 10 shows the walk
    // wrapping round to its start.
    const int32_t order[] = {20, 30, IDOK, IDCANCEL, 40, 10};
    for (const int32_t id : order) {
        key(VK_TAB, '\t');
        EXPECT_EQ(focus_window(), dialog_item(dialog, id)) << id;
    }
    // Shift goes down before Tab and is let go only after key has pumped, so it is held while Tab
    // is handled. Going back from the first stop wraps to the last, 40.
    host.set_modifiers(host::modifier::shift);
    host.key_down(host_window(), VK_SHIFT);
    key(VK_TAB, '\t');
    host.key_up(host_window(), VK_SHIFT);
    pump();
    EXPECT_EQ(focus_window(), dialog_item(dialog, 40));
}

TEST_F(Dialogs, ArrowsMoveWithinAGroupAndTakeTheRadioCheckAlong) {
    open(form);
    // Focus is placed on the first of the pair, so Down has to move to 21 and carry the check with
    // it.
    set_dialog_focus(dialog, dialog_item(dialog, 20));
    key(VK_DOWN);
    EXPECT_EQ(focus_window(), dialog_item(dialog, 21));
    EXPECT_EQ(is_dialog_button_checked(dialog, 21), BST_CHECKED);
    EXPECT_EQ(is_dialog_button_checked(dialog, 20), BST_UNCHECKED);
    key(VK_DOWN);  // the group wraps round
    EXPECT_EQ(focus_window(), dialog_item(dialog, 20));
    EXPECT_EQ(is_dialog_button_checked(dialog, 21), BST_UNCHECKED);
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonOrTheFocusedPushButtonAndEscapeIsCancel) {
    open(form);
    // The focus is in the edit field here, not on a button, so Enter falls to the default button.
    type("\r");
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), command_wparam(IDOK, BN_CLICKED));
    set_dialog_focus(dialog, dialog_item(dialog, 40));
    // A push button with the focus borrows the default look, and Enter presses it.
    EXPECT_EQ(window_style(dialog_item(dialog, 40)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // OK gives up the default look meanwhile, so that one button at a time shows what Enter will
    // do.
    EXPECT_EQ(window_style(dialog_item(dialog, IDOK)) & BS_TYPEMASK, BS_PUSHBUTTON);
    type("\r");
    EXPECT_EQ(commands.back(), command_wparam(40, BN_CLICKED));
    set_dialog_focus(dialog, dialog_item(dialog, 10));
    EXPECT_EQ(window_style(dialog_item(dialog, IDOK)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // The answer packs the button's id in the low word and DC_HASDEFID in the high word.
    EXPECT_EQ(send_message(dialog, DM_GETDEFID), static_cast<LResult>(make_dword(IDOK, DC_HASDEFID)));
    key(VK_ESCAPE, 0x1B);
    EXPECT_EQ(commands.back(), command_wparam(IDCANCEL, BN_CLICKED));
    // The field starts at -1, so 0 shows that the command came and named no control window.
    EXPECT_EQ(escape_lparam, 0);
}

TEST_F(Dialogs, MnemonicsChooseTheirControls) {
    open(form);
    set_dialog_focus(dialog, dialog_item(dialog, 30));
    // Without Alt a mnemonic works where the focus takes no characters; a label gives the focus on.
    type("n");
    EXPECT_EQ(focus_window(), dialog_item(dialog, 10));
    // In an edit field it takes Alt.
    type("s");
    EXPECT_EQ(window_text(dialog_item(dialog, 10)), "s");
    host.set_modifiers(host::modifier::alt);
    // The whole Alt+S chord is queued by hand and pumped once, because key would pump between its
    // parts.
    host.key_down(host_window(), VK_MENU);
    host.key_down(host_window(), 'S', 's');
    host.key_up(host_window(), 'S');
    host.key_up(host_window(), VK_MENU);
    host.set_modifiers(0);
    pump();
    // "&Slow" comes before "&Sound" after the edit field.
    EXPECT_EQ(focus_window(), dialog_item(dialog, 20));
    EXPECT_EQ(is_dialog_button_checked(dialog, 20), BST_CHECKED);
    // No Alt is needed now: the focus is on a radio button, which takes no characters, so H
    // presses "&Help".
    host.key_down(host_window(), 'H', 'h');
    host.key_up(host_window(), 'H');
    pump();
    EXPECT_EQ(commands.back(), command_wparam(40, BN_CLICKED));
}

TEST_F(Dialogs, ItemOperationsReadAndWriteTextsNumbersAndChecks) {
    open(form);
    set_dialog_item_text(dialog, 10, "-42");
    EXPECT_EQ(dialog_item_int(dialog, 10, true), -42);
    // Read as unsigned, a negative number gives no value rather than a wrapped one.
    EXPECT_EQ(dialog_item_int(dialog, 10, false), std::nullopt);
    set_dialog_item_text(dialog, 10, " 17 ");
    EXPECT_EQ(dialog_item_int(dialog, 10, false), 17);
    set_dialog_item_text(dialog, 10, "17a");
    // One stray letter spoils the whole text; the leading 17 is not returned. Surrounding spaces,
    // as above, do no harm.
    EXPECT_EQ(dialog_item_int(dialog, 10, true), std::nullopt);
    EXPECT_TRUE(check_radio_button(dialog, 20, 21, 21));
    EXPECT_EQ(is_dialog_button_checked(dialog, 21), BST_CHECKED);
    // There is no control 99: writing reports failure, and a message to it answers 0.
    EXPECT_FALSE(set_dialog_item_text(dialog, 99, "none"));
    EXPECT_EQ(send_dialog_item_message(dialog, 99, WM_GETTEXTLENGTH), 0);
}

TEST_F(Dialogs, AModalDialogDisablesItsOwnerUntilItEnds) {
    auto layout = parse_dialog_template(form);
    ASSERT_TRUE(layout);
    bool owner_was_disabled = false;
    std::vector<MessageId> seen;
    // The caret blinks in the dialog, so the loop never starves: a timer answers it.
    const uint32_t timer = set_timer({}, 0, 50, [&](WindowId, uint32_t id, uint32_t) {
        owner_was_disabled = !is_enabled(owner);
        // Enter goes to whatever window is active, which is the dialog by now. Its default button
        // sends IDOK, and the callback ends the dialog with 77.
        host.type(host_window_of(active_window()), "\r");
        kill_timer({}, id);
    });
    ASSERT_NE(timer, 0u);
    const intptr_t result = dialog_box(
        *layout, owner,
        [&](WindowId d, MessageId m, WParam w, LParam l) -> LResult {
            seen.push_back(m);
            if (m == WM_INITDIALOG) {
                EXPECT_EQ(l, 1234);
            }
            if (m == WM_COMMAND && (w & 0xFFFF) == IDOK) end_dialog(d, 77);
            return m == WM_COMMAND;
        },
        1234);
    EXPECT_EQ(result, 77);
    EXPECT_TRUE(owner_was_disabled);
    // Checked after the return, together with activation: the owner must be usable again and in
    // front.
    EXPECT_TRUE(is_enabled(owner));
    EXPECT_EQ(active_window(), owner);
    ASSERT_GE(seen.size(), 2u);
    // The font arrives before WM_INITDIALOG, so an initialising callback already finds it set.
    EXPECT_EQ(seen[0], WM_SETFONT);
    EXPECT_EQ(seen[1], WM_INITDIALOG);
}

TEST_F(Dialogs, AControlThatCannotBeMadeFailsTheDialog) {
    auto layout = parse_dialog_template(form);
    // The unknown class comes after eight controls that can be made, so the failure strikes a
    // dialog that is valid up to its last item.
    layout->items.push_back({.class_name = "nosuchclass", .id = 5, .rect = {0, 0, 10, 10}});
    EXPECT_EQ(create_dialog(*layout, owner, {}), WindowId::none);
    EXPECT_EQ(dialog_box(*layout, owner, {}), -1);
    // A failed modal call must not leave the owner disabled, or nothing could be clicked
    // afterwards.
    EXPECT_TRUE(is_enabled(owner));
}

}  // namespace
}  // namespace qs::ui::test
