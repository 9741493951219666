/*
 * Turns a response's keys text into a set of key codes and tests a key against it.
 * ex_hotkey_key_matches has ex_hotkey_parse_keys fetch the text through ex_hotkey_key_text, cut it
 * at an unescaped "--" and add one code per usable item. No set is kept between calls, so the text
 * is fetched and parsed again for each test.
 */
#include "engine/interaction/optional_keys.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/interaction/text_matching.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/keys/key_names.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {

constexpr char escape = '\\';
constexpr char separator = '|';
constexpr char any_key_item = '?';

// A menu's plain key is its Ctrl accelerator: "s" stands for Ctrl+S.
KeyCode as_menu_key(KeyCode code) {
    if ((code & (key_bit::virtual_key | key_bit::alt)) != 0) return code;
    const KeyCode key = code & key_bit::key_mask;
    // 's' (115) becomes 'S' (83) with the Ctrl bit; a digit just gains Ctrl.
    const KeyCode upper = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    return (code & ~key_bit::key_mask) | upper | key_bit::ctrl;
}

void add(Set32& keys, KeyCode code) {
    // A code of 0 means no key and does not enter the set.
    if (code != 0) (void)set_add32(keys, static_cast<int32_t>(code));
}

}  // namespace

std::string ex_hotkey_key_text(IconId response) {
    if (nd_get_response_type(response) == ResponseType::keypress && nd_get_lib_link(response) == 0) {
        return nd_get_title(response, anticipated_text_capacity);
    }
    const IconId owner = lib_resolve_for_prop(response, tag::icon::optional_keys);
    std::array<uint8_t, anticipated_text_capacity + 1> buffer{};
    const size_t end = mg_get_string(nd_get_prop_group(owner), tag::icon::optional_keys, buffer);
    return {reinterpret_cast<const char*>(buffer.data()), std::min(end, anticipated_text_capacity)};
}

void ex_hotkey_parse_keys(IconId response, Set32& keys) {
    std::string text = ex_hotkey_key_text(response);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == escape) {
            // Stepping over the escaped character keeps "\--" whole, while "a--note" is cut to
            // "a".
            ++i;
        } else if (text[i] == '-' && text[i + 1] == '-') {
            text.resize(i);
            break;
        }
    }
    const bool menu = nd_get_response_type(response) == ResponseType::pull_down;
    const std::string_view all{text};
    for (size_t at = 0; at < all.size();) {
        if (all[at] == escape) {
            // The character itself; a back-slash at the very end stands for itself.
            add(keys, static_cast<uint8_t>(at + 1 < all.size() ? all[at + 1] : escape));
            // Passes the back-slash, the character and the separator after it: in "\||a" the next
            // item starts at index 3. An escaped character does not go through as_menu_key, even
            // for a menu.
            at += 3;
            continue;
        }
        const size_t bar = all.find(separator, at);
        const std::string_view item = all.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at);
        if (item.size() == 1 && item[0] == any_key_item) {
            add(keys, any_key);
        } else if (!item.empty()) {
            const KeyCode code = key_from_text(item);
            // A code of 0 has to stay 0: as_menu_key would turn it into a bare Ctrl bit, which add
            // would then put in the set.
            add(keys, menu && code != 0 ? as_menu_key(code) : code);
        }
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
}

bool ex_hotkey_key_matches(KeyCode code, IconId response) {
    Set32 keys;
    ex_hotkey_parse_keys(response, keys);
    return set_contains32(keys, static_cast<int32_t>(code)) || set_contains32(keys, static_cast<int32_t>(any_key));
}

}  // namespace qs
