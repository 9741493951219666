// The variable names and initial values that each piece and library file stores, and the one loaded hash table of
// names, which belongs to the running piece's world. A name "%" marks a deleted variable, which counts as nameless.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/flowline/node_record.h"
#include "language/language_ids.h"
#include "language/values.h"
#include "platform/os/error.h"

namespace qs {

// Names are looked up upper-cased and cut to this many characters.
inline constexpr size_t var_name_key_limit = 40;

// Takes the world's ready-made table, or builds one from its names: 0, 8 when the stored table cannot be taken,
// 5002 when a name does not fit.
[[nodiscard]] Error var_build_name_table(WorldNumber world);
void var_drop_name_table(WorldNumber world);

// The file's user variable of the name, ignoring case; none when it has none.
VariableId var_find_user(IconId file_icon, std::string_view name);
// The file's user variable, else the system variable of the name; none when neither exists.
VariableId var_find(IconId file_icon, std::string_view name);
// The name of a user variable in its file, of a system variable or of a run-time variable; empty when it has none.
std::string var_get_name(IconId file_icon, VariableId id);
// The text of a reference as the source shows it: the name, and "@" with the icon's quoted title.
std::string var_format_ref(IconId file_icon, VariableRef ref);
// The value a variable starts a session with: integer 0 when the file keeps none.
void var_get_initial_value(IconId file_icon, VariableId id, Value& out);

// The file's named user variables in its name record's order; the visitor returns false to stop.
using NameVisitor = std::function<bool(VariableId id, std::string_view name)>;
void var_for_each_name(IconId file_icon, const NameVisitor& visit);
size_t var_count_names(IconId file_icon);

}  // namespace qs
