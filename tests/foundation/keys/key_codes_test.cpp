/*
 * Checks how a virtual key and a set of modifier bits merge into one KeyCode, and how window
 * messages turn into key events. The table test passes the modifiers in directly, while the
 * KeyMessages tests press simulated keys that stay held from one step to the next, so their order
 * matters. The last test covers the predicates that take a finished code apart or compare two of
 * them.
 */
#include "foundation/keys/key_codes.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace qs {
namespace {

using namespace key_bit;

TEST(KeyCodes, VirtualKeysBecomeCharactersOrKeys) {
    struct Case {
        os::VirtualKey key;
        KeyCode modifiers;
        KeyCode code;
    };
    // Modifier bits stay in the result next to the character they changed: Caps Lock with Shift
    // swaps the case twice, giving 'a' with both bits still set. Keys with a character lose the
    // virtual_key bit, and a key with no code gives plain 0 even when Ctrl is held.
    const Case cases[] = {
        {os::VK_RETURN, 0, 13},
        {os::VK_BACK, ctrl, ctrl | 8},
        {os::VK_SPACE, 0, ' '},
        {os::VK_ESCAPE, shift, shift | virtual_key | os::VK_ESCAPE},
        {os::VK_NUMPAD7, 0, '7'},
        {os::VK_DIVIDE, 0, '/'},
        {os::VK_F6, alt, alt | virtual_key | os::VK_F6},
        {os::VK_NUMLOCK, 0, virtual_key | os::VK_NUMLOCK},
        {os::VK_A, 0, 'a'},
        {os::VK_A, shift, shift | 'A'},
        {os::VK_A, caps_lock, caps_lock | 'A'},  // Caps Lock swaps the case...
        {os::VK_A, caps_lock | shift, caps_lock | shift | 'a'},
        {os::VK_A, ctrl, ctrl | 'A'},  // ...and Ctrl or Alt upper-cases a letter
        {os::VirtualKey{0x31}, shift, shift | '!'},
        {os::VK_OEM_2, 0, '/'},
        {os::VK_SEPARATOR, 0, 0},
        {os::VK_LWIN, ctrl, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(key_from_vk(c.key, c.modifiers), c.code) << c.key;
}

class KeyMessages : public ui::test::UiTest {};

TEST_F(KeyMessages, BecomeEventsWithTheModifiersHeldNow) {
    ui::set_key_state(os::VK_SHIFT, true);
    ui::set_key_state(os::VK_CAPITAL, true);
    ui::set_key_state(os::VK_CAPITAL, false);  // Caps Lock stays on after its press
    KeyEvent event;
    // Bit 30 of the third argument marks a repeat, so this event repeats and the F4 one below,
    // sent with 0, does not.
    ASSERT_TRUE(key_event_from_msg(0x100, os::VK_HOME, 1 << 30, event));
    EXPECT_EQ(event.kind, KeyEventKind::down);
    EXPECT_EQ(event.code, shift | caps_lock | virtual_key | os::VK_HOME);
    EXPECT_TRUE(event.repeat);

    ASSERT_TRUE(key_event_from_msg(0x104, os::VK_F4, 0, event));  // Alt+F4 comes as a system key
    EXPECT_EQ(event.kind, KeyEventKind::down);
    EXPECT_FALSE(event.repeat);

    // Shift and Caps Lock are still on here, yet the code of a key-up event carries no modifier
    // bits.
    ASSERT_TRUE(key_event_from_msg(0x101, os::VK_HOME, 0, event));
    EXPECT_EQ(event.kind, KeyEventKind::up);
    EXPECT_EQ(event.code, virtual_key | os::VK_HOME);

    ASSERT_TRUE(key_event_from_msg(0x102, 'x', 0, event));
    EXPECT_EQ(event.kind, KeyEventKind::character);
    EXPECT_EQ(event.character, 'x');

    EXPECT_FALSE(key_event_from_msg(0x200, 0, 0, event));
    ui::set_key_state(os::VK_SHIFT, false);
    EXPECT_EQ(key_get_modifiers(), caps_lock);
}

TEST(KeyCodes, Predicates) {
    EXPECT_TRUE(key_is_modifier(virtual_key | os::VK_CONTROL));
    // Only the bare key counts as a modifier; the same key with a modifier bit added does not.
    EXPECT_FALSE(key_is_modifier(shift | virtual_key | os::VK_CONTROL));
    EXPECT_TRUE(key_is_command_vk(virtual_key | os::VK_ESCAPE));
    EXPECT_TRUE(key_is_command_vk(virtual_key | os::VK_F16));
    EXPECT_FALSE(key_is_command_vk(virtual_key | os::VK_SEPARATOR));
    EXPECT_FALSE(key_is_command_vk(virtual_key | os::VK_A));
    EXPECT_TRUE(key_is_visible_char(shift | '!'));
    EXPECT_FALSE(key_is_visible_char(' '));
    EXPECT_FALSE(key_is_visible_char(virtual_key | 'A'));
    // A virtual key has no character, so its low part is dropped and just the flag remains.
    EXPECT_EQ(key_char_of(virtual_key | 0x41), virtual_key);
    EXPECT_EQ(key_char_of(ctrl | 'a'), ctrl | 'a');
    EXPECT_TRUE(key_equal(ctrl | 'a', ctrl | 'A'));
    EXPECT_FALSE(key_equal(ctrl | 'a', alt | 'A'));
    EXPECT_FALSE(key_equal('1', '!'));
}

}  // namespace
}  // namespace qs
