#include "foundation/keys/key_names.h"

#include "foundation/messages/string_table.h"
#include "foundation/strings/formatted_output.h"
#include "platform/os/codepage.h"

namespace qs {
namespace {

// The key names are strings of the string table from this one on, in the order of KeyName.
constexpr uint16_t first_key_name = 1408;

enum KeyName : size_t {
    name_shift = 0,
    name_opt = 1,
    name_alt = 2,
    name_function = 3,
    name_backspace = 4,
    name_tab = 5,
    name_clear = 6,
    name_enter = 7,
    name_pause = 8,
    name_sysreq = 9,
    name_esc = 10,
    name_page_up = 11,
    name_page_down = 12,
    name_end = 13,
    name_home = 14,
    name_left = 15,
    name_right = 16,
    name_up = 17,
    name_down = 18,
    name_print = 19,
    name_insert = 20,
    name_delete = 21,
    name_help = 22,
    name_break = 23,
    name_cmd = 24,
    name_return = 25,
    name_ctrl = 26,
    name_control = 27,
};

struct NamedKey {
    KeyCode code;
    KeyName name;
};

constexpr KeyCode vk(os::VirtualKey key) { return key_bit::virtual_key | key; }

// In search order: the first entry for a code names it, so 13 is "Enter" while "Return" still parses.
// Pause and Print include Shift: they are Shift+Break and Shift+SysReq.
constexpr NamedKey named_keys[] = {
    {os::VK_BACK, name_backspace},
    {os::VK_TAB, name_tab},
    {os::VK_CLEAR, name_clear},
    {vk(os::VK_ESCAPE), name_esc},
    {vk(os::VK_PRIOR), name_page_up},
    {vk(os::VK_NEXT), name_page_down},
    {vk(os::VK_END), name_end},
    {vk(os::VK_HOME), name_home},
    {vk(os::VK_LEFT), name_left},
    {vk(os::VK_RIGHT), name_right},
    {vk(os::VK_UP), name_up},
    {vk(os::VK_DOWN), name_down},
    {vk(os::VK_INSERT), name_insert},
    {vk(os::VK_DELETE), name_delete},
    {0x101, name_help},  // as the table has always held it, though no key gives this code
    {os::VK_RETURN, name_enter},
    {os::VK_RETURN, name_return},
    {vk(os::VK_PAUSE) | key_bit::shift, name_pause},
    {vk(os::VK_PAUSE), name_break},
    {vk(os::VK_PRINT) | key_bit::shift, name_print},
    {vk(os::VK_PRINT), name_sysreq},
};

struct ModifierWord {
    KeyName name;
    KeyCode bit;
};

constexpr ModifierWord modifier_words[] = {
    {name_ctrl, key_bit::ctrl}, {name_alt, key_bit::alt}, {name_shift, key_bit::shift},
    {name_cmd, key_bit::ctrl},  {name_opt, key_bit::alt}, {name_control, key_bit::ctrl},
};

constexpr int function_key_count = 16;

std::string_view text_of(KeyName name) { return res_string(StringId(first_key_name + name)); }

}  // namespace

std::string_view key_load_name(size_t n) {
    return n < key_name_count ? text_of(static_cast<KeyName>(n)) : std::string_view{};
}

KeyBaseName key_base_name(unsigned flags, KeyCode code) {
    const KeyCode key = code & key_bit::key_mask;
    for (const NamedKey& entry : named_keys) {
        if ((code & key_bit::shift) && (key | key_bit::shift) == entry.code) {
            return {KeyNameKind::character, std::string{text_of(entry.name)}};
        }
        if (key == entry.code) return {KeyNameKind::named, std::string{text_of(entry.name)}};
    }
    if (key >= key_f1 && key <= key_f16) {
        return {KeyNameKind::named, aprintf_string("%s%d", text_of(name_function), int32_t(key - key_f1 + 1))};
    }
    const auto low_byte = static_cast<uint8_t>(code);
    if ((flags & key_name_flag::high_chars) && low_byte >= 0x80) {
        return {KeyNameKind::high_character, std::string(1, static_cast<char>(low_byte))};
    }
    if (key < 0x80 && !os::is_control(static_cast<uint8_t>(key))) {
        const auto c = static_cast<char>(key);
        return {KeyNameKind::character, std::string(1, (flags & key_name_flag::separate) ? os::upper_of(c) : c)};
    }
    return {};
}

std::string key_to_text(unsigned flags, KeyCode code) {
    const KeyBaseName base = key_base_name(flags, code);
    if (base.kind == KeyNameKind::none) return {};
    std::string text;
    const auto word = [&](KeyName name) {
        text += text_of(name);
        if (flags & key_name_flag::separate) text += '+';
    };
    if (code & key_bit::ctrl) word(name_ctrl);
    if (code & key_bit::alt) word(name_alt);
    if ((code & key_bit::shift) && base.kind == KeyNameKind::named) word(name_shift);
    return text + base.name;
}

bool key_has_prefix(std::string_view prefix, std::string_view text) { return text.starts_with(prefix); }

KeyCode key_find_name(std::string_view upper_name) {
    if (upper_name.size() > 1 && upper_name[0] == 'F') {
        int number = 0;
        size_t i = 1;
        while (i < upper_name.size() && os::is_digit(upper_name[i]) && number <= function_key_count) {
            number = number * 10 + (upper_name[i++] - '0');
        }
        if (i == upper_name.size() && number >= 1 && number <= function_key_count) {
            return key_f1 + static_cast<KeyCode>(number - 1);
        }
    }
    for (const NamedKey& entry : named_keys) {
        if (os::to_upper(text_of(entry.name)) == upper_name) return entry.code;
    }
    return 0;
}

KeyCode key_from_text(std::string_view typed) {
    if (typed.empty()) return 0;
    const char last = typed.back();
    const std::string upper = os::to_upper(typed);
    std::string_view rest = upper;
    KeyCode bits = 0;
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const ModifierWord& modifier : modifier_words) {
            const std::string word = os::to_upper(text_of(modifier.name));
            if (key_has_prefix(word, rest)) {
                rest.remove_prefix(word.size());
                bits |= modifier.bit;
                stripped = true;
            }
        }
    }
    if (rest.size() > 1) {
        const KeyCode code = key_find_name(rest);
        return code ? code | bits : 0;
    }
    if (rest.empty()) return 0;
    const char c = (bits & (key_bit::ctrl | key_bit::alt)) ? os::upper_of(last) : last;
    return static_cast<uint8_t>(c) | bits;
}

}  // namespace qs
