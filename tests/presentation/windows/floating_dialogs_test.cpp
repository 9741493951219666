/*
 * Opens floating dialogs over a main window and checks where they are placed, which events their
 * handlers get and in what order, and how they disable other windows. The fixture's handler notes
 * each event in a shared list, then gives a canned answer if the test has set one, or else passes
 * the event to the default handler. Keys typed into a dialog take effect when the message pump
 * runs, which offers messages to the active dialog before dispatching them. Tests then compare the
 * noted events with the expected sequence, and look at the windows and alerts left behind.
 */
#include "presentation/windows/floating_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/messages/alerts.h"
#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/windows/dialog_controls.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

constexpr int16_t find_layout = 100;
constexpr int16_t recent_layout = 102;
constexpr int32_t words_field = 3;
constexpr int32_t pages_list = 4;

// One event as the handler got it. The comparison covers all three fields, so whole sequences can
// be checked with a single EXPECT_EQ.
struct Heard {
    int32_t code;
    int32_t item;
    int32_t reason;
    bool operator==(const Heard&) const = default;
};

// The main window, both handlers and the notes that the tests read. The answer maps start empty,
// so without changes a dialog behaves as its default handler decides.
class FloatingDialogs : public ::testing::Test {
protected:
    FloatingDialogs() {
        wnd_init_table();
        // The window is 640 by 480 and doesn't start at the screen's corner, so mixing up screen
        // and main-window coordinates would give wrong numbers in the placement test.
        main = ui.plain_window({100, 50, 740, 530});
        wnd_set_main_window(main);
        fnt_startup();
        EXPECT_TRUE(dlg_register_classes());
        msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
            alerts.emplace_back(box.text());
            return box.default_button();
        });
        // The handler keeps a reference to the map, so a test can add answers later, up to the
        // moment the event arrives.
        listen(find_layout, find_answers);
        listen(recent_layout, recent_answers);
    }
    // The handlers and the presenter capture this fixture, so they are taken out before its
    // members are destroyed.
    ~FloatingDialogs() override {
        dlg_set_woid_handler(find_layout, {});
        dlg_set_woid_handler(recent_layout, {});
        msg_set_alert_presenter(nullptr);
        fnt_shutdown();
        ut_set_version_report(std::nullopt);
    }
    // A handler that notes every event and answers from `answers` before the default handler.
    void listen(int16_t layout, std::map<int32_t, int32_t>& answers) {
        // The event is noted before it is answered, so a canned answer still leaves its trace.
        // Such an answer replaces the default handler completely: a 0 for set_up means nothing
        // else is done for that event.
        dlg_set_woid_handler(layout, [this, &answers](int32_t code, WoidEvent& event) {
            heard.push_back({code, event.item, event.reason});
            if (const auto answer = answers.find(code); answer != answers.end()) return answer->second;
            return dlg_woid_default_handler(code, event);
        });
    }
    // The player's loop: the active floating dialog takes its keyboard first.
    void pump() {
        ui::Message message;
        // Peeking instead of waiting lets the loop end as soon as the queue is empty.
        while (ui::peek_message(message, {}, 0, 0, ui::PM_REMOVE)) {
            if (const WindowId dialog = dlg_active_woid();
                dialog != WindowId::none && ui::is_dialog_message(dialog, message))
                continue;
            ui::translate_message(message);
            ui::dispatch_message(message);
        }
    }
    // Typing only queues the input, so the pump has to run before a test can look at the result.
    void keys(WindowId window, std::string_view text) {
        ui.host.type(ui::host_window_of(window), text);
        pump();
    }
    // Returns everything from the first event with this code onwards, not just the events with
    // that code. Modality and activation are left out, since they depend on the windows round the
    // dialog and would clutter the sequences. The result is empty if the code was never heard.
    std::vector<Heard> heard_from(int32_t code) const {
        std::vector<Heard> tail;
        bool on = false;
        for (const Heard& one : heard) {
            on = on || one.code == code;
            if (on && one.code != woid_event::modality && one.code != woid_event::activation) tail.push_back(one);
        }
        return tail;
    }

    UiSession ui;
    WindowId main{};
    std::map<int32_t, int32_t> find_answers;
    std::map<int32_t, int32_t> recent_answers;
    std::vector<Heard> heard;
    std::vector<std::string> alerts;
};

// The default place keeps 4 pixels from the top and right edges of the main window. A given point
// is moved just far enough for the dialog to lie inside, with no margin.
TEST_F(FloatingDialogs, ADialogOpensInsideTheTopRightCornerOrAtAPointPulledInside) {
    const WindowId dialog = dlg_create_woid(find_layout, 7, nullptr);
    ASSERT_NE(dialog, WindowId::none);
    const Rect placed = dlg_window_rect_in_main(dialog);
    EXPECT_EQ(placed.right, 640 - 4);
    EXPECT_EQ(placed.top, 4);
    EXPECT_EQ(dlg_get_user_data(dialog), 7);
    EXPECT_EQ(wnd_get_kind(dialog), WindowKind::find);
    EXPECT_TRUE(ui::is_visible(dialog));
    // Creation asks for its data, then places, sets up and shows, in that order.
    std::vector<int32_t> order;
    // Control, moved and activation events are skipped because they are not steps of the creation
    // itself.
    for (const Heard& one : heard)
        if (one.code != woid_event::control && one.code != woid_event::moved && one.code != woid_event::activation)
            order.push_back(one.code);
    EXPECT_EQ(order, (std::vector<int32_t>{woid_event::creation_data, woid_event::class_data_size, woid_event::modality,
                                           woid_event::place_default, woid_event::place_at, woid_event::set_up,
                                           woid_event::before_show, woid_event::shown}));
    // The first dialog is closed so that the second one is placed and looked up on its own.
    dlg_close_woid(dialog, 2);

    // Far right and above the window: x is pulled back until the right edge is at 640, and y goes
    // from -50 to 0.
    const Point outside{1000, -50};
    const WindowId pulled = dlg_create_woid(find_layout, 0, &outside);
    const Rect inside = dlg_window_rect_in_main(pulled);
    EXPECT_EQ(inside.right, 640);
    EXPECT_EQ(inside.top, 0);
}

// Enter in the edit field presses button 1. The handler is asked whether OK is allowed before it
// hears of the press, and the field reports its lost focus before closing, so a handler can still
// take the typed text.
TEST_F(FloatingDialogs, EnterPressesTheDefaultButtonAndClosingTakesThePendingEditFirst) {
    const WindowId dialog = dlg_create_woid(find_layout, 0, nullptr);
    ASSERT_EQ(dlg_active_woid(), dialog);
    ui::set_dialog_focus(dialog, ui::dialog_item(dialog, words_field));
    // The focus change has to be worked off first, or the keys could arrive before the field is
    // ready for them.
    pump();
    EXPECT_EQ(dlg_focus_item_id(dialog), words_field);
    keys(dialog, "paris\r");
    EXPECT_EQ(heard_from(woid_event::ok_check),
              (std::vector<Heard>{{woid_event::ok_check, 1, woid_reason::pressed},
                                  {woid_event::control, 1, woid_reason::pressed},
                                  {woid_event::control, words_field, woid_reason::focus_lost},
                                  {woid_event::closing, 1, 0},
                                  {woid_event::destroy, 1, 0}}));
    // Closing has to destroy the window, clear the active dialog and leave the main window
    // enabled.
    EXPECT_FALSE(ui::is_window(dialog));
    EXPECT_EQ(dlg_active_woid(), WindowId::none);
    EXPECT_TRUE(ui::is_enabled(main));
}

TEST_F(FloatingDialogs, EscapeClosesWithCancelEvenWhenCancellingIsRefused) {
    // An answer of 0 refuses the cancel. The refusal costs the user one alert, but the dialog
    // closes all the same.
    find_answers[woid_event::cancel] = 0;
    const WindowId dialog = dlg_create_woid(find_layout, 0, nullptr);
    keys(dialog, "\x1b");
    EXPECT_FALSE(ui::is_window(dialog));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("cannot be cancelled"), std::string::npos);
    const std::vector<Heard> closing = heard_from(woid_event::closing);
    ASSERT_FALSE(closing.empty());
    // Closing carries the number of the button that caused it: 2 for cancel, where Enter gave 1.
    EXPECT_EQ(closing.front(), (Heard{woid_event::closing, 2, 0}));
}

// The handler should never see the alias: both the check and the press must arrive as item 1, so
// that it needs a single case for OK.
TEST_F(FloatingDialogs, AButtonNumbered99ActsAsOk) {
    const WindowId dialog = dlg_create_woid(find_layout, 0, nullptr);
    const WindowId button = ui::create_window({.class_name = ui::button_class,
                                               .text = "Done",
                                               .style = ui::WS_CHILD | ui::WS_VISIBLE | ui::BS_PUSHBUTTON,
                                               .rect = {0, 0, 40, 14},
                                               .parent = dialog,
                                               .id = woid_ok_alias});
    // Drops the events of the creation, so that the first two entries below belong to the click.
    heard.clear();
    (void)ui::send_message(dialog, ui::WM_COMMAND, ui::command_wparam(woid_ok_alias, ui::BN_CLICKED),
                           static_cast<ui::LParam>(raw(button)));
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], (Heard{woid_event::ok_check, 1, woid_reason::pressed}));
    EXPECT_EQ(heard[1], (Heard{woid_event::control, 1, woid_reason::pressed}));
    EXPECT_FALSE(ui::is_window(dialog));
}

// Opening a dialog that answers 0 to modality disables the other windows, and closing it enables
// again just those it had disabled itself.
TEST_F(FloatingDialogs, ADialogDisablesOnlyTheWindowsItFoundEnabledAndSparesThoseThatAsk) {
    const WindowId already_off = ui.plain_window({0, 0, 50, 50});
    (void)ui::enable_window(already_off, false);
    // This answer does two things: the recent dialog leaves the main window enabled when it opens,
    // and it is spared when the find dialog opens.
    recent_answers[woid_event::modality] = woid_stays_enabled;
    const WindowId recent = dlg_create_woid(recent_layout, 0, nullptr);
    ASSERT_NE(recent, WindowId::none);
    EXPECT_TRUE(ui::is_enabled(main));

    // From here the find dialog claims the input for itself, so the main window goes off while the
    // recent dialog stays on.
    find_answers[woid_event::modality] = 0;
    const WindowId find = dlg_create_woid(find_layout, 0, nullptr);
    EXPECT_FALSE(ui::is_enabled(main));
    EXPECT_TRUE(ui::is_enabled(recent));
    dlg_close_woid(find, 1);
    EXPECT_TRUE(ui::is_enabled(main));
    EXPECT_TRUE(ui::is_enabled(recent));
    // A window that someone else disabled stays so.
    EXPECT_FALSE(ui::is_enabled(already_off));
}

// Modality is settled before set-up, so the main window is already disabled when the set-up fails.
// The failure has to undo that, remove the window from the table and show one alert.
TEST_F(FloatingDialogs, ASetUpThatFailsLeavesNothingBehind) {
    find_answers[woid_event::modality] = 0;
    find_answers[woid_event::set_up] = 0;
    EXPECT_EQ(dlg_create_woid(find_layout, 0, nullptr), WindowId::none);
    EXPECT_EQ(wnd_find_kind(WindowKind::find), WindowId::none);
    EXPECT_TRUE(ui::is_enabled(main));
    ASSERT_EQ(alerts.size(), 1u);

    // A layout that the player has no handler for cannot be set up either.
    dlg_set_woid_handler(recent_layout, {});
    // The second failure adds its own alert to the first, which makes two.
    EXPECT_EQ(dlg_create_woid(recent_layout, 0, nullptr), WindowId::none);
    EXPECT_EQ(alerts.size(), 2u);
}

TEST_F(FloatingDialogs, OwnerDrawnItemsComeOneBasedAndALongTextComesEmpty) {
    std::vector<std::pair<int32_t, std::string>> drawn;
    // This handler takes the place of the fixture's, so nothing is added to the noted events in
    // this test. It answers the measuring and drawing of rows itself and passes on the rest.
    dlg_set_woid_handler(find_layout, [&](int32_t code, WoidEvent& event) {
        if (code == woid_event::control && event.reason == woid_reason::measure_item) return 16;
        if (code == woid_event::control && event.reason == woid_reason::draw_item) {
            const auto* block = static_cast<const WoidDrawItem*>(event.pointer);
            drawn.emplace_back(block->item, block->text);
            return 0;
        }
        return dlg_woid_default_handler(code, event);
    });
    const WindowId dialog = dlg_create_woid(find_layout, 0, nullptr);
    // Adding returns the new item's position counted from 1. The last argument is a number kept
    // with the item, read back below for position 2 as 12.
    EXPECT_EQ(dlg_list_add(dialog, pages_list, "Rivers", 11), 1);
    // At 300 characters the text is too long for the draw block, so the row is drawn with an empty
    // text, though the item and its data are there.
    EXPECT_EQ(dlg_list_add(dialog, pages_list, std::string(300, 'x'), 12), 2);
    EXPECT_EQ(dlg_list_get_data(dialog, pages_list, 2), 12u);
    dlg_list_set_selection(dialog, pages_list, 2);
    EXPECT_EQ(dlg_list_get_selection(dialog, pages_list), 2);
    // Rows may have been drawn while the list was filled. Clearing the notes and forcing a repaint
    // makes the first two entries the rows in order.
    drawn.clear();
    (void)ui::invalidate_rect(ui::dialog_item(dialog, pages_list), nullptr, false);
    (void)ui::update_window(ui::dialog_item(dialog, pages_list));
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (std::pair<int32_t, std::string>{1, "Rivers"}));
    EXPECT_EQ(drawn[1], (std::pair<int32_t, std::string>{2, ""}));
    dlg_list_clear(dialog, pages_list);
    // 0 stands for no selection, which positions counted from 1 leave free.
    EXPECT_EQ(dlg_list_get_selection(dialog, pages_list), 0);
    // Operations on a control that is not there do nothing.
    EXPECT_EQ(dlg_list_add(dialog, 77, "none", 0), 0);
    EXPECT_FALSE(dlg_item_enabled(dialog, 77));
    EXPECT_EQ(dlg_get_item_rect(dialog, 77), Rect{});
}

// Select-all goes to whatever control has the focus, so it must work on an edit field and leave a
// list without a selection.
TEST_F(FloatingDialogs, SelectAllWorksOnTheEditFieldOnly) {
    const WindowId dialog = dlg_create_woid(find_layout, 0, nullptr);
    dlg_set_item_text(dialog, words_field, "rivers and lakes");
    ui::set_dialog_focus(dialog, ui::dialog_item(dialog, words_field));
    // The event is built by hand, with the layout and window filled in, because the default
    // handler is called directly and not through the dialog.
    WoidEvent event;
    event.layout = find_layout;
    event.window = dialog;
    (void)ui::send_message(ui::dialog_item(dialog, words_field), ui::EM_SETSEL, 0, 0);
    (void)dlg_woid_default_handler(woid_event::select_all, event);
    const ui::LResult selection = ui::send_message(ui::dialog_item(dialog, words_field), ui::EM_GETSEL);
    // EM_GETSEL packs the start into the low word and the end into the high one. "rivers and
    // lakes" has 16 characters, so an end of 16 means that the selection reaches the end of the
    // text.
    EXPECT_EQ(high_word(static_cast<uint32_t>(selection)), 16);

    ui::set_dialog_focus(dialog, ui::dialog_item(dialog, pages_list));
    EXPECT_EQ(dlg_focus_item_id(dialog), pages_list);
    (void)dlg_list_add(dialog, pages_list, "Rivers", 0);
    (void)dlg_woid_default_handler(woid_event::select_all, event);
    EXPECT_EQ(dlg_list_get_selection(dialog, pages_list), 0);
}

}  // namespace
}  // namespace qs::test
