/*
 * Chooses an icon's title by what the icon is, asking the hooks for the two titles that are not
 * stored with it. Without a hook, such a title is empty.
 */
#include "foundation/flowline/icon_titles.h"

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/worlds.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {
TitleHooks title_hooks;

// The capacity counts a closing NUL, so 10 leaves 9 characters; 0 leaves no room at all.
std::string cut(std::string text, size_t capacity) {
    if (capacity == 0) return {};
    if (text.size() > capacity - 1) text.resize(capacity - 1);
    return text;
}
}  // namespace

void nd_set_title_hooks(const TitleHooks& hooks) { title_hooks = hooks; }

std::string nd_icon_title(IconId icon, size_t capacity) {
    if (nd_is_response(icon) && nd_get_response_type(icon) == ResponseType::conditional) {
        return title_hooks.condition_text != nullptr ? cut(title_hooks.condition_text(icon, capacity), capacity)
                                                     : std::string{};
    }
    const WorldNumber world = world_of(icon);
    const IconNumber root = nd_world_is_library(world) ? icon_number::library_root : icon_number::root;
    // The root number depends on whether the world is a library. The root of a closed world falls
    // through to its stored title.
    if (number_of(icon) == root && nd_is_world_open(world)) {
        const std::string name = title_hooks.piece_file_name != nullptr ? title_hooks.piece_file_name() : std::string{};
        return cut(name.substr(0, std::min(name.size(), root_title_length)), capacity);
    }
    return nd_get_title(icon, capacity);
}

bool nd_is_reserved_title(std::string_view text) {
    for (StringId id : reserved_title_strings) {
        if (os::compare_text_ignoring_case(text, res_string(id)) == 0) return true;
    }
    return false;
}

std::string_view nd_kind_name(IconKind kind) {
    const auto number = static_cast<unsigned>(kind);
    // Kinds count from 1, so kind 3 has string 6972 + 3 - 1 = 6974. Numbers outside the range have
    // no name.
    if (number == 0 || number > icon_kind_count) return {};
    return res_string(StringId{static_cast<uint16_t>(static_cast<uint16_t>(first_kind_name_string) + number - 1)});
}

}  // namespace qs
