/*
 * Follows keyboard, mouse and activation events from the simulated host to the messages a window
 * receives. Host calls only queue events; they turn into messages when the test peeks, so a test
 * queues a sequence, takes it and compares what came. Messages that go straight to a window
 * procedure do not pass through that loop and are read from the fixture's log instead. Creating a
 * window causes traffic of its own, which is why nearly every test drains the queue before its
 * first event. Time stands under the test's control, so double clicks need no real waiting.
 */
#include "platform/os/virtual_keys.h"
#include "ui_fixture.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;

class Input : public UiTest {
protected:
    // Takes every message, translating key-downs as the main loop does, and answers what came.
    std::vector<Message> take_all() {
        std::vector<Message> taken;
        Message message;
        while (peek_message(message, {}, 0, 0, PM_REMOVE)) {
            // Paints and mouse moves may turn up alongside the input and would upset the counts.
            // They are left out of the record but still dispatched below.
            if (message.message != WM_PAINT && message.message != WM_MOUSEMOVE) taken.push_back(message);
            // Translating a key-down makes its character message, which the next turn of the loop
            // picks up ahead of the key-up.
            translate_message(message);
            dispatch_message(message);
        }
        return taken;
    }
};

TEST_F(Input, AKeyDownAndItsCharacterComeTogetherEvenForEnterTabAndBackspace) {
    const WindowId window = top();
    take_all();
    ASSERT_EQ(focus_window(), window);
    host.type(host_of(window), "a\r\t\b");
    const auto taken = take_all();
    // Four characters at three messages each: key-down, character, key-up. The loop below steps
    // through them in threes.
    ASSERT_EQ(taken.size(), 12u);
    const char typed[] = {'a', '\r', '\t', '\b'};
    const VirtualKey keys[] = {'A', VK_RETURN, VK_TAB, VK_BACK};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i * 3].message, WM_KEYDOWN);
        EXPECT_EQ(taken[i * 3].wparam, keys[i]);
        EXPECT_EQ(taken[i * 3 + 1].message, WM_CHAR);
        // The cast keeps a character from being sign-extended when compared with the wider
        // parameter.
        EXPECT_EQ(taken[i * 3 + 1].wparam, static_cast<uint8_t>(typed[i]));
        EXPECT_EQ(taken[i * 3 + 2].message, WM_KEYUP);
    }
}

TEST_F(Input, KeyMessagesCarryRepeatStateAndTransitionBits) {
    const WindowId window = top();
    take_all();
    host.key_down(host_of(window), 'Q', 'q');
    // The last argument marks this as an automatic repeat, with no release in between.
    host.key_down(host_of(window), 'Q', 'q', true);
    host.key_up(host_of(window), 'Q');
    const auto taken = take_all();
    // Both presses bring a character, so the key messages stand at 0, 2 and 4.
    ASSERT_EQ(taken.size(), 5u);
    // Keeps the repeat count in the low 16 bits, the previous state in bit 30 and the transition
    // in bit 31. The scan code and the other bits between are masked out, as this test does not
    // settle them.
    auto bits = [](const Message& m) { return static_cast<uint32_t>(m.lparam) & 0xC000FFFF; };
    EXPECT_EQ(bits(taken[0]), 0x00000001u);  // first press: count 1, was up
    EXPECT_EQ(bits(taken[2]), 0x40000001u);  // auto-repeat: was down
    EXPECT_EQ(taken[4].message, WM_KEYUP);
    EXPECT_EQ(bits(taken[4]), 0xC0000001u);       // release: was down, going up
    EXPECT_EQ(taken[1].lparam, taken[0].lparam);  // a character keeps its key-down's lParam
}

TEST_F(Input, AltMakesSystemKeysAndCharacters) {
    const WindowId window = top();
    take_all();
    host.key_down(host_of(window), VK_MENU);
    host.key_down(host_of(window), 'X', 'x');
    host.key_up(host_of(window), 'X');
    host.key_up(host_of(window), VK_MENU);
    const auto taken = take_all();
    // Alt brings no character of its own, so X accounts for three of the five.
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(taken[1].message, WM_SYSKEYDOWN);
    EXPECT_EQ(taken[2].message, WM_SYSCHAR);
    EXPECT_EQ(taken[2].wparam, 'x');
    // Bit 29 says that Alt was held when the key went down.
    EXPECT_TRUE(static_cast<uint32_t>(taken[2].lparam) & (1u << 29));
    EXPECT_EQ(taken[3].message, WM_SYSKEYUP);
    EXPECT_EQ(taken[4].message, WM_SYSKEYUP);  // letting go of Alt
    // Taking the last message has also cleared Alt in the keyboard state.
    EXPECT_EQ(key_state(VK_MENU) & 0x8000, 0);
}

TEST_F(Input, TheKeyboardStateFollowsTheMessagesAsTheyAreTakenAndTheAsyncStateTheHost) {
    const WindowId window = top();
    take_all();
    // All four events are queued before any is taken, so the host is already done with Ctrl while
    // the thread has yet to hear of it.
    host.key_down(host_of(window), VK_CONTROL);
    host.key_down(host_of(window), 'Q', 'q');
    host.key_up(host_of(window), 'Q');
    host.key_up(host_of(window), VK_CONTROL);
    Message message;
    // Looking without removing must leave the keyboard state alone.
    ASSERT_TRUE(peek_message(message, {}, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(key_state(VK_CONTROL) & 0x8000, 0) << "nothing taken yet";
    EXPECT_EQ(async_key_state(VK_CONTROL) & 0x8000, 0) << "the host let go of Ctrl already";
    std::vector<bool> control_held_at_q;
    while (peek_message(message, {}, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        // Nothing is translated here, so Q appears twice, going down and coming up. Both lie
        // between the two Ctrl messages, hence two times true.
        if (message.wparam == 'Q') control_held_at_q.push_back(key_down(VK_CONTROL));
    }
    EXPECT_EQ(control_held_at_q, (std::vector<bool>{true, true}));
    EXPECT_FALSE(key_down(VK_CONTROL));
}

TEST_F(Input, ADeadKeyGivesDeadCharThenTheComposedCharacter) {
    const WindowId window = top();
    take_all();
    host.dead_key(host_of(window), VK_OEM_7, 0xB4);
    // The host hands over the letter already composed with the accent. It is not released, so the
    // count below ends with its character.
    host.key_down(host_of(window), 'E', 0xE9);
    const auto taken = take_all();
    ASSERT_EQ(taken.size(), 5u);  // down, dead char, up of the accent; down and character of the letter
    EXPECT_EQ(taken[1].message, WM_DEADCHAR);
    EXPECT_EQ(taken[1].wparam, 0xB4u);
    EXPECT_EQ(taken[4].message, WM_CHAR);
    EXPECT_EQ(taken[4].wparam, 0xE9u);
}

TEST_F(Input, ThePeekThatLooksForADeadCharFindsItRightAfterTranslating) {
    const WindowId window = top();
    take_all();
    host.dead_key(host_of(window), VK_OEM_7, 0xB4);
    Message message;
    // The narrow range takes the key-down alone and leaves the accent's key-up waiting.
    ASSERT_TRUE(peek_message(message, {}, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    translate_message(message);
    Message dead;
    // The dead character must be in the queue as soon as translate_message returns, ahead of any
    // further turn of a loop.
    EXPECT_TRUE(peek_message(dead, window, WM_DEADCHAR, WM_DEADCHAR, PM_NOREMOVE));
}

TEST_F(Input, MouseMessagesComeInClientCoordinatesOfTheWindowUnderTheCursor) {
    const WindowId parent = top({100, 100, 400, 300});
    const WindowId button = child(parent, {50, 40, 150, 80}, 0, 12);
    take_all();
    // Shift is given both as the host's modifier state and as a key event, as it would be on a
    // real keyboard.
    host.set_modifiers(host::modifier::shift);
    host.key_down(host_of(parent), VK_SHIFT);
    host.press(host_of(parent), {60, 50});
    const auto taken = take_all();
    ASSERT_FALSE(taken.empty());
    // The Shift message comes first, so the press is the last one taken.
    const Message& down = taken.back();
    EXPECT_EQ(down.window, button);
    EXPECT_EQ(down.message, WM_LBUTTONDOWN);
    // The press at 60, 50 in the parent is 10, 10 in the button, whose corner is at 50, 40.
    EXPECT_EQ(lparam_point(down.lparam), (Point{10, 10}));
    EXPECT_EQ(down.wparam, MK_LBUTTON | MK_SHIFT);
    // On the screen the same press is 100 + 60, 100 + 50. The second point is 20, 10 in the
    // parent, clear of the button.
    EXPECT_EQ(window_from_point({160, 150}), button);
    EXPECT_EQ(window_from_point({120, 110}), parent);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTheTimeAndThePlace) {
    const WindowId window = top();
    take_all();
    struct Case {
        uint32_t gap_ms;
        Point second;
        bool double_click;
    };
    // The second click must come within 500 ms, not at it, and near the first: two pixels off in
    // both directions still counts, three do not.
    const Case cases[] = {{100, {10, 10}, true}, {499, {12, 8}, true}, {500, {10, 10}, false}, {100, {13, 10}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap_ms);
        host.click(host_of(window), {10, 10});
        host.advance(c.gap_ms);
        host.click(host_of(window), c.second);
        const auto taken = take_all();
        // Down, up, down, up; the second press is at index 2.
        ASSERT_EQ(taken.size(), 4u);
        EXPECT_EQ(taken[2].message, c.double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
        // Long enough that the next case's first click cannot pair with this one's last.
        host.advance(1000);
    }
    // This class does not ask for double clicks, so two clicks at the same time and place stay two
    // plain presses.
    WindowClass plain{.name = "Plain", .procedure = def_window_proc};
    ASSERT_TRUE(register_class(plain));
    const WindowId other =
        create_window({.class_name = "Plain", .style = WS_POPUP | WS_VISIBLE, .rect = {0, 0, 50, 50}});
    take_all();
    host.click(host_of(other), {10, 10});
    host.click(host_of(other), {10, 10});
    Message message;
    int downs = 0;
    // The range also covers the button-up between the two codes, which is removed but not counted.
    while (peek_message(message, other, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE))
        downs += message.message == WM_LBUTTONDOWN;
    EXPECT_EQ(downs, 2);
}

TEST_F(Input, MovesThatWaitTogetherBecomeTheLatestOne) {
    const WindowId window = top();
    take_all();
    // Nothing is taken between the moves, so all three are waiting at once and fold into the one
    // at x = 3.
    for (int x = 1; x <= 3; ++x) host.move_mouse(host_of(window), {x, 5});
    Message message;
    ASSERT_TRUE(peek_message(message, {}, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(lparam_point(message.lparam), (Point{3, 5}));
    EXPECT_FALSE(peek_message(message, {}, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
}

TEST_F(Input, ADisabledControlLetsClicksThroughToItsParent) {
    const WindowId parent = top({100, 100, 400, 300});
    const WindowId button = child(parent, {50, 40, 150, 80});
    // Without this the button would get the press, as in the test of client coordinates above.
    enable_window(button, false);
    take_all();
    host.press(host_of(parent), {60, 50});
    const auto taken = take_all();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().window, parent);
    // The point is in the parent's coordinates; the button would have seen 10, 10.
    EXPECT_EQ(lparam_point(taken.back().lparam), (Point{60, 50}));
}

TEST_F(Input, CaptureKeepsTheMouseOutsideTheWindow) {
    const WindowId parent = top({100, 100, 400, 300});
    const WindowId button = child(parent, {50, 40, 150, 80});
    take_all();
    set_capture(button);
    // This lies outside the button, which covers 50 to 150 by 40 to 80 in the parent.
    host.move_mouse(host_of(parent), {200, 150});
    Message message;
    ASSERT_TRUE(peek_message(message, {}, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(message.window, button);
    // Still measured from the button's corner: 200 - 50 and 150 - 40, beyond its own size of 100
    // by 40.
    EXPECT_EQ(lparam_point(message.lparam), (Point{150, 110}));
    EXPECT_TRUE(release_capture());
    // Letting go tells the window that lost the capture, once.
    EXPECT_EQ(only({WM_CAPTURECHANGED}).size(), 1u);
}

TEST_F(Input, TheNonClientAreaGetsItsOwnMessagesWithHitCodes) {
    const WindowId window = top({100, 100, 300, 250}, WS_POPUP | WS_BORDER | WS_VISIBLE);
    take_all();
    // With a border the top left pixel belongs to the frame, not to the client area.
    host.press(host_of(window), {0, 0});
    const auto taken = take_all();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().message, WM_NCLBUTTONDOWN);
    // Here the parameter holds the part that was hit, where a client message would hold key and
    // button flags.
    EXPECT_EQ(taken.back().wparam, static_cast<WParam>(HTBORDER));
    // Messages of the frame carry screen coordinates, so the window's corner reads 100, 100 and
    // not 0, 0.
    EXPECT_EQ(lparam_point(taken.back().lparam), (Point{100, 100}));
}

TEST_F(Input, TheNonClientAreaHasDoubleClicksWhateverTheClassAsksButOnlyOnTheSamePart) {
    WindowClass plain{.name = "Plain", .procedure = def_window_proc};
    ASSERT_TRUE(register_class(plain));
    // One window's class lacks the double-click style and the other's has it, which tells the rule
    // for the frame from the rule for the client area.
    const WindowId without =
        create_window({.class_name = "Plain", .style = WS_POPUP | WS_BORDER | WS_VISIBLE, .rect = {0, 0, 100, 100}});
    const WindowId with = top({200, 0, 300, 100}, WS_POPUP | WS_BORDER | WS_VISIBLE);
    take_all();
    const Point border{0, 50}, inside{1, 50};  // a pixel apart, across the edge of the client area
    struct Case {
        WindowId window;
        Point first, second;
        MessageId second_down;
    };
    const Case cases[] = {
        {without, border, border, WM_NCLBUTTONDBLCLK}, {with, border, border, WM_NCLBUTTONDBLCLK},
        {without, inside, inside, WM_LBUTTONDOWN},     {with, inside, inside, WM_LBUTTONDBLCLK},
        {with, inside, border, WM_NCLBUTTONDOWN},  // the two presses fell on different parts
        {with, border, inside, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.window == with) << " " << c.first.x << " " << c.second.x);
        host.click(host_of(c.window), c.first);
        host.click(host_of(c.window), c.second);
        std::vector<MessageId> downs;
        // Keeps just the button-downs meant for this case's window; releases and activation
        // traffic fall away.
        for (const Message& taken : take_all())
            for (const MessageId down : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK})
                if (taken.window == c.window && taken.message == down) downs.push_back(down);
        ASSERT_EQ(downs.size(), 2u);
        // The first press is always a plain one, so the second alone shows whether the pair was
        // joined.
        EXPECT_EQ(downs[1], c.second_down);
        // Separates the cases in time, since several of them click on the same spot.
        host.advance(1000);
    }
}

TEST_F(Input, AWindowTheDesktopActivatedIsNotAskedForAgainAndItsOwnedWindowsAreTheHostsToKeepInFront) {
    const WindowId owner = top({0, 0, 200, 200});
    const WindowId owned = create_window(
        {.class_name = "Recording", .style = WS_POPUP | WS_VISIBLE, .rect = {50, 50, 150, 150}, .parent = owner});
    const WindowId other = top({300, 0, 400, 100});
    take_all();
    EXPECT_EQ(active_window(), other);
    // A baseline: what counts from here on is how many requests to raise a window are added.
    const size_t asked = host.raised().size();
    // The desktop reports the owner activated, and a moment later the window it owns: neither report is answered
    // with a request of the player's, or the two would pass the focus back and forth.
    host.queue(host::WindowChanged{host_of(owner), host::WindowChange::focus_gained});
    take_all();
    EXPECT_EQ(active_window(), owner);
    host.queue(host::WindowChanged{host_of(owned), host::WindowChange::focus_gained});
    take_all();
    EXPECT_EQ(active_window(), owned);
    EXPECT_EQ(host.raised().size(), asked);
    // The player activating the owner asks for the owner alone; the owned window stays in front of it.
    set_active_window(other);
    set_active_window(owner);
    // One request for the other window and one for the owner. A third would mean the owned window
    // had been asked for as well.
    ASSERT_EQ(host.raised().size(), asked + 2);
    EXPECT_EQ(host.raised().back(), host_of(owner));
    // The point lies in both windows, and the owned one must be the one found.
    EXPECT_EQ(window_from_point({100, 100}), owned);
}

TEST_F(Input, TheDesktopActivatingADisabledOwnerActivatesItsFrontDialogOnce) {
    const WindowId owner = top({0, 0, 100, 100});
    const auto owned = [&](Rect rect) {
        return create_window(
            {.class_name = "Recording", .style = WS_POPUP | WS_VISIBLE, .rect = rect, .parent = owner});
    };
    const WindowId palette = owned({200, 0, 300, 100});
    // Created after the palette, so it is the active window when the checks begin.
    const WindowId dialog = owned({0, 200, 100, 300});
    // Puts the owner in the state it has while a modal dialog is up, so activation must pass to an
    // owned window.
    enable_window(owner, false);
    take_all();
    ASSERT_EQ(active_window(), dialog);
    // Activating the palette and then the dialog fixes their order, with the dialog in front,
    // before the requests are counted.
    set_active_window(palette);
    set_active_window(dialog);
    const size_t asked = host.raised().size();
    host.queue(host::WindowChanged{host_of(owner), host::WindowChange::focus_gained});
    take_all();
    EXPECT_EQ(active_window(), dialog);
    EXPECT_EQ(host.raised().size(), asked);  // it was active already, and the palette behind it is left alone
}

TEST_F(Input, AClickActivatesAnInactiveWindowFirst) {
    const WindowId first = top({0, 0, 100, 100});
    const WindowId second = top({200, 0, 300, 100});
    take_all();
    EXPECT_EQ(active_window(), second);
    // Creating the windows has already logged activations, which would otherwise be mixed with
    // those of the click.
    log.clear();
    host.click(host_of(first), {10, 10});
    take_all();
    EXPECT_EQ(active_window(), first);
    const auto activation = only({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN});
    // The window is first asked whether the click may activate it, then the old one is told it is
    // inactive and the new one that it is active. The press itself comes last.
    ASSERT_EQ(activation.size(), 4u);
    EXPECT_EQ(activation[0].message, WM_MOUSEACTIVATE);
    EXPECT_EQ(activation[1].window, second);  // deactivated
    EXPECT_EQ(activation[2].window, first);
    EXPECT_EQ(activation[3].message, WM_LBUTTONDOWN);
}

TEST_F(Input, ADisabledOwnerSendsTheClickToItsModalDialog) {
    const WindowId owner = top({0, 0, 100, 100});
    const WindowId dialog = create_window(
        {.class_name = "Recording", .style = WS_POPUP | WS_VISIBLE, .rect = {200, 0, 300, 100}, .parent = owner});
    // The owned window now plays the part of a modal dialog: it can be used and its owner cannot.
    enable_window(owner, false);
    set_active_window(owner);
    take_all();
    log.clear();
    host.click(host_of(owner), {10, 10});
    take_all();
    EXPECT_EQ(active_window(), dialog);
    // The click is used up by the activation; neither window sees a press.
    EXPECT_TRUE(only({WM_LBUTTONDOWN}).empty());
    // One click gives one beep, so the release must not add a second.
    EXPECT_EQ(host.beeps(), 1);
}

}  // namespace
}  // namespace qs::ui::test
