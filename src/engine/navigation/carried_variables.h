// The variables a jump between pieces carries: every user variable of the running piece whose whole name matches
// one of the author's patterns ("score*, name": wildcards, letter case ignored), and always the user's names and the
// folder the player started in. They are copied out before the piece closes, and assigned by name in the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/values.h"

namespace qs {

struct CarriedVariable {
    std::string name;
    Value value;  // owns its text
};
using CarriedVariables = std::vector<CarriedVariable>;

// The author's list split at commas, leading blanks skipped.
std::vector<std::string> jmp_split_names(std::string_view names);
// None when a value cannot be copied for want of memory.
std::optional<CarriedVariables> jmp_collect_carried(const std::optional<std::string>& names);
// Names the running piece does not know are skipped.
void jmp_assign_carried(CarriedVariables& carried);

}  // namespace qs
