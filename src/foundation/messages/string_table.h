// The program's string table: numbered texts, kept as readable sources in resources/strings/ ("number", a TAB and
// the text) and compiled in. Every user names the numbers it uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/messages/resource_text.h"

namespace qs {

enum class StringId : uint16_t {};

// The player's own name, as title bars, alerts and printed pages show it.
inline constexpr StringId product_name_string{0};

// The text of the number, or nullopt when the table has none (which is not the same as an empty text).
std::optional<std::string_view> res_find_string(StringId id);

// The text, or an empty one.
std::string_view res_string(StringId id);

// What is wrong in the shipped sources: malformed lines, numbers out of range or given twice.
std::vector<std::string> res_string_table_problems();

}  // namespace qs
