#include "platform/ui/menus.h"
#include "platform/os/virtual_keys.h"
#include "ui_fixture.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;

enum : uint32_t { open_id = 100, exit_id, cut_id, copy_id, grey_id, small_id, large_id };

// A window with a bar of two pull-downs, File and Edit; Edit holds a grey item and a cascade.
class Menus : public UiTest {
protected:
    Menus() {
        file = create_popup_menu();
        EXPECT_TRUE(append_menu(file, MF_STRING, open_id, "&Open...\tCtrl+O"));
        EXPECT_TRUE(append_menu(file, MF_SEPARATOR, 0, {}));
        EXPECT_TRUE(append_menu(file, MF_STRING, exit_id, "E&xit"));
        size = create_popup_menu();
        EXPECT_TRUE(append_menu(size, MF_STRING, small_id, "&Small"));
        EXPECT_TRUE(append_menu(size, MF_STRING, large_id, "&Large"));
        edit = create_popup_menu();
        EXPECT_TRUE(append_menu(edit, MF_GRAYED, grey_id, "&Undo"));
        EXPECT_TRUE(append_menu(edit, MF_STRING, cut_id, "Cu&t"));
        EXPECT_TRUE(append_menu(edit, MF_POPUP, static_cast<uintptr_t>(raw(size)), "&Size"));
        bar = create_menu();
        EXPECT_TRUE(append_menu(bar, MF_POPUP, static_cast<uintptr_t>(raw(file)), "&File"));
        EXPECT_TRUE(append_menu(bar, MF_POPUP, static_cast<uintptr_t>(raw(edit)), "&Edit"));
        window = top({100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        EXPECT_TRUE(set_menu(window, bar));
        drain();
        log.clear();
    }

    // Where a bar title is, in the host window's content.
    Point title(int32_t position) {
        const Rect r = *menu_item_rect(window, bar, position);
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2} - content_origin();
    }
    Point content_origin() { return client_to_screen(window, {}) - Point{0, menu_bar_rect(window).height()}; }
    // The pull-down windows that are open, the last opened first.
    std::vector<WindowId> popups() {
        std::vector<WindowId> found;
        for (const WindowId w : top_level_windows())
            if (window_class_name(w) == "#32768" && is_visible(w)) found.push_back(w);
        return found;
    }
    // A point on the first item of a pull-down, below its 3-pixel frame.
    static Point first_item() { return {20, 10}; }

    std::vector<uint32_t> commands() const {
        std::vector<uint32_t> ids;
        for (const Received& r : log)
            if (r.message == WM_COMMAND) ids.push_back(static_cast<uint32_t>(r.wparam & 0xFFFF));
        return ids;
    }

    MenuId file{}, edit{}, size{}, bar{};
    WindowId window{};
};

TEST_F(Menus, ItemsAnswerTheirStateAndChangeIt) {
    EXPECT_EQ(menu_item_count(bar), 2);
    EXPECT_EQ(menu_item_id(file, 2), exit_id);
    EXPECT_EQ(menu_item_id(bar, 0), menu_item_absent);
    EXPECT_EQ(sub_menu(bar, 1), edit);
    EXPECT_EQ(menu_state(bar, grey_id, MF_BYCOMMAND), MF_GRAYED);  // found in a pull-down
    EXPECT_EQ(menu_state(bar, 1, MF_BYPOSITION) >> 8, 3u);         // a pull-down counts its items
    EXPECT_EQ(enable_menu_item(bar, grey_id, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(check_menu_item(edit, cut_id, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu_state(edit, cut_id, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(menu_string(file, 0, MF_BYPOSITION), "&Open...\tCtrl+O");
    EXPECT_EQ(menu_state(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(menu_state(file, 999, MF_BYCOMMAND), menu_item_absent);
    EXPECT_TRUE(delete_menu(bar, 1, MF_BYPOSITION));
    EXPECT_FALSE(is_menu(edit));
    EXPECT_FALSE(is_menu(size));
    EXPECT_FALSE(append_menu(bar, MF_POPUP, 0xDEAD, "&Nothing"));
}

TEST_F(Menus, PressDragReleaseChoosesAnItemAndTellsTheWindowOnTheWay) {
    const host::HostWindow shown = host_of(window);
    host.press(shown, title(0));
    // The pull-down opens while the button is down; the loop runs until the release.
    host.on_starved = [&](host::ScriptedHost&) {
        const auto open = popups();
        ASSERT_EQ(open.size(), 1u);
        const Point at = client_to_screen(open[0], first_item()) - window_rect(open[0]).top_left();
        host.move_mouse(host_of(open[0]), at);
        host.release(host_of(open[0]), at);
        host.on_starved = nullptr;
    };
    drain();
    drain();
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(commands(), std::vector<uint32_t>{open_id});
    const auto sequence = only({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND});
    ASSERT_EQ(sequence.size(), 5u);
    EXPECT_EQ(sequence[1].wparam, static_cast<WParam>(raw(bar)));
    EXPECT_EQ(sequence[2].wparam, static_cast<WParam>(raw(file)));
    EXPECT_EQ(sequence[3].message, WM_EXITMENULOOP);
    const auto selects = only({WM_MENUSELECT});
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(selects.back().wparam, static_cast<WParam>(make_dword(0, menu_closed)));
}

TEST_F(Menus, ClickClickKeepsThePullDownOpenAndAClickOutsideDismissesIt) {
    const host::HostWindow shown = host_of(window);
    host.click(shown, title(1));
    int round = 0;
    host.on_starved = [&](host::ScriptedHost&) {
        ++round;
        const auto open = popups();
        if (round == 1) {
            ASSERT_EQ(open.size(), 1u);  // still open after the release
            // A release over the grey item does nothing; then a click far away dismisses.
            host.click(shown, {380, 280});
        }
    };
    drain();
    EXPECT_TRUE(popups().empty());
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(round, 1);
}

TEST_F(Menus, TheKeyboardWalksTheBarAndItsPullDowns) {
    const host::HostWindow shown = host_of(window);
    // Alt alone selects the bar; Right moves to Edit, Down opens it on its first item, which is grey.
    host.set_modifiers(host::modifier::alt);
    host.key_down(shown, VK_MENU);
    host.set_modifiers(0);
    host.key_up(shown, VK_MENU);
    // The keys come once the menu waits for them: a key between Alt's press and release would cancel it.
    host.on_starved = [&](host::ScriptedHost&) {
        host.on_starved = nullptr;
        host.key_down(shown, VK_RIGHT);
        host.key_down(shown, VK_DOWN);
        host.key_down(shown, VK_RETURN);  // the grey Undo: nothing
        host.key_down(shown, VK_DOWN);    // Cut
        host.key_down(shown, VK_DOWN);    // Size
        host.key_down(shown, VK_RIGHT);   // opens the cascade on Small
        host.key_down(shown, VK_DOWN);    // Large
        host.key_down(shown, VK_RETURN);
    };
    drain();
    drain();
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(commands(), std::vector<uint32_t>{large_id});
}

TEST_F(Menus, AltAndAMnemonicOpenAPullDownWhoseMnemonicsChoose) {
    const host::HostWindow shown = host_of(window);
    const auto alt_f = [&] {
        host.set_modifiers(host::modifier::alt);
        host.key_down(shown, VK_MENU);
        host.key_down(shown, 'F', 'f');
        host.set_modifiers(0);
        host.key_up(shown, 'F');
        host.key_up(shown, VK_MENU);
    };
    alt_f();
    host.key_down(shown, 'X', 'x');
    drain();
    drain();
    EXPECT_EQ(commands(), std::vector<uint32_t>{exit_id});
    // Opened from the keyboard, the pull-down starts on its first item, so Enter chooses it.
    alt_f();
    host.key_down(shown, VK_RETURN);
    drain();
    drain();
    EXPECT_EQ(commands(), (std::vector<uint32_t>{exit_id, open_id}));
}

TEST_F(Menus, EscapeClosesOneLevelAtATime) {
    const host::HostWindow shown = host_of(window);
    host.key_down(shown, VK_F10);
    host.key_up(shown, VK_F10);
    host.key_down(shown, VK_DOWN);
    int round = 0;
    host.on_starved = [&](host::ScriptedHost&) {
        ++round;
        if (round == 1) {
            EXPECT_EQ(popups().size(), 1u);
            host.key_down(shown, VK_ESCAPE);
        } else if (round == 2) {
            EXPECT_TRUE(popups().empty());
            EXPECT_TRUE(menu_tracking());  // the bar is still selected
            host.key_down(shown, VK_ESCAPE);
        }
    };
    drain();
    EXPECT_FALSE(menu_tracking());
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(round, 2);
}

TEST_F(Menus, AltSpaceOpensTheSystemMenuWhoseItemsComeAsSystemCommands) {
    const MenuId system = system_menu(window, false);
    EXPECT_EQ(system_menu(window, false), system);
    ASSERT_TRUE(append_menu(system, MF_STRING, 0x0010, "&About..."));
    const host::HostWindow shown = host_of(window);
    host.set_modifiers(host::modifier::alt);
    host.key_down(shown, VK_MENU);
    host.key_down(shown, VK_SPACE, ' ');
    host.set_modifiers(0);
    host.key_up(shown, VK_SPACE);
    host.key_up(shown, VK_MENU);
    host.key_down(shown, 'A', 'a');
    drain();
    drain();
    const auto system_commands = only({WM_SYSCOMMAND});
    ASSERT_FALSE(system_commands.empty());
    EXPECT_EQ(system_commands.back().wparam, 0x0010u);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(system_menu(window, true), MenuId::none);
    EXPECT_FALSE(is_menu(system));
}

TEST_F(Menus, AWindowsBarGoesWithIt) {
    destroy_window(window);
    EXPECT_FALSE(is_menu(bar));
    EXPECT_FALSE(is_menu(file));
}

}  // namespace
}  // namespace qs::ui::test
