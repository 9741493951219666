// What the language asks of the floors above it: the variable store, the function tables and the running piece.
// Icons and their titles it reads from the flowline directly.
// The language calls them through these interfaces; app/ installs the implementations at start-up. Until then
// the language sees no variables, no functions and no icons.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/language_errors.h"
#include "language/language_ids.h"
#include "language/values.h"
#include "platform/os/handles.h"

namespace qs {

class VariableAccess {
public:
    virtual ~VariableAccess() = default;

    // The value of a variable for the running icon; `reference_icon` is the icon an "@" names, or none.
    virtual void var_get(IconId icon, VariableId id, IconId reference_icon, Value& out) = 0;
    virtual void var_set(IconId icon, VariableId id, IconId reference_icon, const Value& value) = 0;
    // The text of a string that lies in a record (empty when the record cannot be loaded).
    virtual std::string record_text(const Value& value) = 0;

    // Names, as the scanner resolves them: a run-time variable, then a user variable of the file, then a system
    // variable; none when there is no such variable.
    virtual VariableId var_find_runtime_var(std::string_view name) = 0;
    virtual VariableId var_find(IconId file_icon, std::string_view name) = 0;
    virtual bool is_assignable_system(VariableId id) = 0;
    virtual bool is_refused_system(VariableId id) = 0;
    // Which icon a system variable describes; 0 when it takes no "@".
    virtual int reference_mode(VariableId id) = 0;
    // The display text of a reference: the name, and "@" with the icon's quoted title; "DeletedVariable" for none.
    virtual std::string var_format_ref(IconId file_icon, VariableRef ref) = 0;
};

// The system variables, which live above the language: the variable store reads, assigns, names and resets them
// through this table.
class SystemVariableTable {
public:
    virtual ~SystemVariableTable() = default;

    virtual void sv_get_value(IconId icon, VariableId id, IconId reference_icon, Value& out) = 0;
    virtual void sv_set_value(IconId icon, VariableId id, IconId reference_icon, const Value& value) = 0;
    // The id of the name, ignoring case; none when there is no such system variable.
    virtual VariableId sv_find_id(std::string_view name) = 0;
    // Empty for an id outside the table and for the nameless entries.
    virtual std::string sv_get_name(VariableId id) = 0;
    virtual void sv_get_initial_value(VariableId id, Value& out) = 0;
    virtual void sv_reset_value(VariableId id) = 0;
    virtual bool sv_is_assignable(VariableId id) = 0;
    virtual bool sv_is_refused(VariableId id) = 0;
    // Which icon the variable describes; 0 when it takes no "@".
    virtual int sv_reference_mode(VariableId id) = 0;
    // The icon that stands in for icons of a library's area while a trigger or display text evaluates (none to
    // clear it); the one it replaces.
    virtual IconId sv_set_context_icon(IconId icon) = 0;
};

// The arguments a function takes: how many are required and the kind of each position.
struct FunctionSignature {
    size_t required = 0;
    std::vector<ValueType> kinds;
    bool last_kind_repeats = false;
    bool calculation_only = false;
    // A user-code function whose library reference can be read: missing arguments become 0 and surplus ones
    // are dropped.
    bool forgiving = false;

    std::optional<ValueType> kind_at(size_t position) const {
        if (position < kinds.size()) return kinds[position];
        if (last_kind_repeats && !kinds.empty()) return kinds.back();
        return std::nullopt;
    }
};

class FunctionTable {
public:
    virtual ~FunctionTable() = default;

    // The system function of the name, else the file's user-code function: an error or the id.
    virtual EvError lookup(IconId file_icon, std::string_view name, FunctionId& id) = 0;
    virtual std::optional<std::string> name(IconId file_icon, FunctionId id) = 0;
    // None for a user-code function whose signature cannot be read.
    virtual std::optional<FunctionSignature> signature(IconId file_icon, FunctionId id) = 0;
    // Calls with the arguments, first argument first, which the function may convert in place.
    virtual void call(IconId icon, FunctionId id, std::span<Value> arguments, Value& result) = 0;
};

// The state of the running piece that a function may change under a running expression.
class PieceContext {
public:
    virtual ~PieceContext() = default;

    virtual bool kernel_paused() = 0;
    virtual WindowId presentation_window() = 0;
};

struct LanguageSeams {
    VariableAccess* variables = nullptr;
    FunctionTable* functions = nullptr;
    PieceContext* context = nullptr;
    SystemVariableTable* system_variables = nullptr;
};

// Installs the implementations; a null member restores the one that has nothing.
void ev_install(const LanguageSeams& seams);
VariableAccess& ev_variables();
FunctionTable& ev_functions();
PieceContext& ev_context();
SystemVariableTable& ev_system_variables();

}  // namespace qs
