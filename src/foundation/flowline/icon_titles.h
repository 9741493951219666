// The titles of icons as calculations see them: a conditional response is known by its condition, the root of a
// file by the running piece's file name, every other icon by its stored title.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/flowline/node_record.h"
#include "foundation/messages/string_table.h"

namespace qs {

// The root's title is the file's display name cut to this.
inline constexpr size_t root_title_length = 40;

inline constexpr StringId reserved_title_strings[] = {StringId{1232}, StringId{1233}, StringId{1234}, StringId{1235},
                                                      StringId{1236}};
inline constexpr StringId internal_library_string{1514};
// The name of a kind, Display first.
inline constexpr StringId first_kind_name_string{6972};

// What the floors above know: the text of a compiled condition, and the running piece's display name.
struct TitleHooks {
    std::string (*condition_text)(IconId response, size_t capacity) = nullptr;
    std::string (*piece_file_name)() = nullptr;
};
void nd_set_title_hooks(const TitleHooks& hooks);

std::string nd_icon_title(IconId icon, size_t capacity);
// One of the five titles the system keeps for itself, whatever its case.
bool nd_is_reserved_title(std::string_view text);
std::string_view nd_kind_name(IconKind kind);

}  // namespace qs
