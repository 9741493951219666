/*
 * Checks the two directions between key codes and their names: parsing text into a code, and
 * writing a code as text. The directions are not fully symmetric. The parser wants modifier words
 * joined straight to the key, while the separate flag writes a plus sign that the parser rejects.
 */
#include "foundation/keys/key_names.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

using namespace key_bit;

TEST(KeyNames, TextParsesIntoCodes) {
    struct Case {
        const char* text;
        KeyCode code;
    };
    // Text that does not parse as a whole gives 0, including a modifier with no key after it and a
    // function key outside F1 to F16. A letter is upper-cased after Alt but kept as typed when
    // alone.
    const Case cases[] = {
        {"CtrlF5", ctrl | (key_f1 + 4)},
        {"Ctrl+F5", 0},
        {"Alta", alt | 'A'},
        {"a", 'a'},
        {"ShiftCtrl;", shift | ctrl | ';'},
        {"controlopt x", 0},
        {"ControlOptx", ctrl | alt | 'X'},
        {"Return", 13},
        {"enter", 13},
        {"esc", virtual_key | os::VK_ESCAPE},
        {"Pause", shift | virtual_key | os::VK_PAUSE},
        {"F16", key_f16},
        {"F17", 0},
        {"F0", 0},
        {"Shift", 0},
        {"", 0},
        {"Nonsense", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(key_from_text(c.text), c.code) << c.text;
}

TEST(KeyNames, CodesAreNamedWithTheirModifierWords) {
    struct Case {
        unsigned flags;
        KeyCode code;
        const char* text;
    };
    // Pause already includes Shift, so Ctrl with Shift and that key reads Ctrl+Pause, with no
    // Shift word. Shift on a letter is left out too. Codes above ASCII have a name only when
    // high_chars is passed.
    const Case cases[] = {
        {0, 13, "Enter"},
        {0, virtual_key | os::VK_F6, "F6"},
        {0, shift | virtual_key | os::VK_PAUSE, "Pause"},
        {0, virtual_key | os::VK_PAUSE, "Break"},
        {0, shift | virtual_key | os::VK_PRINT, "Print"},
        {key_name_flag::separate, ctrl | shift | virtual_key | os::VK_PAUSE, "Ctrl+Pause"},
        {key_name_flag::separate, ctrl | alt | shift | virtual_key | os::VK_HOME, "Ctrl+Alt+Shift+Home"},
        {0, ctrl | 13, "CtrlEnter"},
        {key_name_flag::separate, ctrl | 'q', "Ctrl+Q"},
        {0, shift | 'A', "A"},
        {key_name_flag::high_chars, 0xE9, "\xE9"},
        {0, 0xE9, ""},
        {0, 0x1F, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(key_to_text(c.flags, c.code), c.text) << std::hex << c.code;
    EXPECT_EQ(key_base_name(0, shift | virtual_key | os::VK_PAUSE).kind, KeyNameKind::character);
    EXPECT_EQ(key_base_name(0, virtual_key | os::VK_END).kind, KeyNameKind::named);
    EXPECT_EQ(key_base_name(2, 0xE9).kind, KeyNameKind::high_character);
}

TEST(KeyNames, TheTableOfNames) {
    EXPECT_EQ(key_load_name(0), "Shift");
    EXPECT_EQ(key_load_name(27), "Control");
    // The names have indexes 0 to 27, and the index just past them gives an empty string.
    EXPECT_EQ(key_load_name(28), "");
    // Every named key reads back as itself.
    for (const char* name : {"Backspace", "PageDown", "DownArrow", "Delete", "SysReq", "Help", "Clear"}) {
        EXPECT_EQ(key_to_text(0, key_from_text(name)), name);
    }
}

}  // namespace
}  // namespace qs
