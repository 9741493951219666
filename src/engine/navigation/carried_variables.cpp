/*
 * Copies variables out of the running piece into a list of names and values and writes such a list
 * back by name. Collecting takes the author's matches first and the fixed names after them, and
 * each value is made independent of the store it came from. Ids are looked up afresh on
 * assignment, so the list does not depend on the ids of the piece it was collected in.
 */
#include "engine/navigation/carried_variables.h"

#include <array>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/worlds.h"
#include "language/variable_names.h"
#include "language/variable_store.h"
#include "language/wildcard_match.h"

namespace qs {

namespace {

// Carried by every jump, after the author's.
constexpr std::array<std::string_view, 3> always_carried = {"UserName", "FirstName", "OrigWorkingDirectory"};

IconId root() { return icon_id(running_piece_world, icon_number::root); }

bool matches(std::string_view name, const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        const std::optional<size_t> consumed = mt_match_wildcard(name, pattern, {.ignore_case = true});
        // The pattern must use up the whole name: "score" does not match "score2", but "score*"
        // does.
        if (consumed && *consumed == name.size()) return true;
    }
    return false;
}

// False means only that the copy failed; a variable whose value cannot be read is skipped and
// counts as success.
bool add(CarriedVariables& carried, std::string_view name, VariableId id) {
    Value value;
    if (!var_get(root(), id, 0, value)) return true;
    CarriedVariable variable{.name = std::string(name), .value = Value{}};
    if (!ev_value_copy(variable.value, value) || !ev_value_make_own(variable.value)) {
        ev_value_free(variable.value);
        return false;
    }
    carried.push_back(std::move(variable));
    return true;
}

}  // namespace

// Empty parts are dropped and blanks after a name are kept: "a*, b,,c" gives "a*", "b" and "c".
std::vector<std::string> jmp_split_names(std::string_view names) {
    std::vector<std::string> patterns;
    while (!names.empty()) {
        const size_t comma = names.find(',');
        std::string_view part = names.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        if (!part.empty()) patterns.emplace_back(part);
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return patterns;
}

std::optional<CarriedVariables> jmp_collect_carried(const std::optional<std::string>& names) {
    CarriedVariables carried;
    if (names) {
        const std::vector<std::string> patterns = jmp_split_names(*names);
        bool ok = true;
        var_for_each_name(root(), [&](VariableId id, std::string_view name) {
            if (matches(name, patterns)) ok = add(carried, name, id);
            return ok;
        });
        if (!ok) return std::nullopt;
    }
    // A name that also matched a pattern is listed twice, with the same value both times.
    for (const std::string_view name : always_carried) {
        const VariableId id = var_find(root(), name);
        if (id != 0 && !add(carried, name, id)) return std::nullopt;
    }
    return carried;
}

void jmp_assign_carried(CarriedVariables& carried) {
    for (CarriedVariable& variable : carried) {
        const VariableId id = var_find(root(), variable.name);
        if (id != 0) var_set(root(), id, 0, variable.value);
        // Freed whether or not the name was found; the list is empty afterwards.
        ev_value_free(variable.value);
    }
    carried.clear();
}

}  // namespace qs
