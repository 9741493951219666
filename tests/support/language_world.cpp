/*
 * Serves the evaluator as its variables, functions and piece context, all from one object. run()
 * compiles source and evaluates it, and the evaluator comes back through the overridden methods:
 * variables are found by name in variables_ or by id in by_id_, functions in functions_ and then,
 * if switched on, in the system table. Variables, functions and icons are added first;
 * open_piece() then opens the piece for code that needs its icons.
 */
#include "support/language_world.h"

#include <gtest/gtest.h>

#include "builtins/function_handlers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/strings/bounded_strings.h"
#include "language/system_functions.h"
#include "platform/os/codepage.h"

namespace qs::test {
namespace {

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && os::compare_text_ignoring_case(a, b) == 0;
}

}  // namespace

// The table reaches up to the last runtime id, and add() stores into it without a range check, so
// ids handed out must stay within it.
LanguageWorld::LanguageWorld() : by_id_(variable_id::last_runtime + 1, nullptr) {
    ev_install({this, this, this});
    // Has no name, so variable_named() passes over it and it can be reached only by its id.
    add(std::string_view{}, variable_id::icon_itself, false, 1);
}

// Takes the object out of the evaluator, which would otherwise keep pointers to a destroyed world.
LanguageWorld::~LanguageWorld() { ev_install({}); }

VariableId LanguageWorld::add(std::string_view name, VariableId id, bool assignable, int reference_mode) {
    // by_id_ keeps pointers to these elements. A deque leaves them valid when it grows at the end;
    // a vector would not.
    Variable& v = variables_.emplace_back();
    v.name = name;
    v.id = id;
    v.assignable = assignable;
    v.reference_mode = reference_mode;
    by_id_[id] = &v;
    return id;
}

VariableId LanguageWorld::add_variable(std::string_view name) { return add(name, next_user_++, true, 0); }

VariableId LanguageWorld::add_system_variable(std::string_view name, bool assignable, int reference_mode) {
    // Steps over the id that the constructor has already taken; reusing it would replace that
    // entry in by_id_.
    if (next_system_ == variable_id::icon_itself) ++next_system_;
    return add(name, next_system_++, assignable, reference_mode);
}

VariableId LanguageWorld::add_runtime_variable(std::string_view name) { return add(name, next_runtime_++, true, 0); }

IconId LanguageWorld::add_icon(std::string title, bool in_library) {
    const PieceBuilder::Icon parent = in_library ? piece_.library_root() : piece_.root();
    // The 1 is the world that open_piece() opens, so the id is valid for lookups once that has
    // run.
    return parent.add(display(std::move(title))).id(1);
}

void LanguageWorld::open_piece() {
    // Replaces any earlier session. The session gets the records as they are now, so icons added
    // later are not in the opened world.
    session_.emplace();
    if (session_->open(1, piece_) != Error::none) ADD_FAILURE() << "the piece does not open";
}

void LanguageWorld::add_function(std::string_view name, FunctionId id, FunctionSignature signature, Handler handler) {
    functions_.push_back({std::string{name}, id, std::move(signature), std::move(handler)});
}

void LanguageWorld::use_system_functions() {
    // Records a test failure but does not stop the test; the system table is consulted from here
    // on either way.
    if (!sfn_init_table() || !sf_install_handlers()) ADD_FAILURE() << "the system functions are not all there";
    system_functions_ = true;
}

// Null both for an id beyond the table and for one that no variable has taken; callers must test
// for it.
LanguageWorld::Variable* LanguageWorld::variable(VariableId id) { return id < by_id_.size() ? by_id_[id] : nullptr; }

LanguageWorld::Variable* LanguageWorld::variable_named(std::string_view name) {
    // Goes in the order of adding, so of two variables with the same name the first is found,
    // whatever their kinds.
    for (Variable& v : variables_) {
        if (!v.name.empty() && same_name(v.name, name)) return &v;
    }
    return nullptr;
}

std::string LanguageWorld::text_of(std::string_view name) { return ev_value_text(value_of(name)); }

const Value& LanguageWorld::value_of(std::string_view name) {
    // Static, so that the reference returned for an unknown name outlives the call.
    static const Value none{};
    const Variable* v = variable_named(name);
    return v ? v->value : none;
}

void LanguageWorld::set_value(std::string_view name, Value value) {
    // An unknown name is ignored. Unlike var_set(), this also writes to variables that code may
    // not assign.
    if (Variable* v = variable_named(name)) {
        v->value = std::move(value);
        v->assigned = true;
    }
}

void LanguageWorld::forget_values() {
    for (Variable& v : variables_) {
        v.value.clear();
        v.assigned = false;
    }
}

EvError LanguageWorld::run(std::string_view source, Value& result, ScanMode mode) {
    ScanOptions options;
    options.mode = mode;
    const CompileResult compiled = ev_compile(icon, source, options);
    // A compile error leaves the caller's result untouched.
    if (compiled.error != EvError::none) return compiled.error;
    return ev_evaluate(icon, compiled.block, result, true);
}

std::string LanguageWorld::eval(std::string_view source, ScanMode mode) {
    Value result;
    const EvError error = run(source, result, mode);
    if (error != EvError::none) return "<" + std::to_string(static_cast<int>(error)) + ">";
    return ev_value_text(result);
}

void LanguageWorld::var_get(IconId, VariableId id, IconId reference_icon, Value& out) {
    // Counted before the lookup, so reads of unknown or unassigned variables count as well.
    ++reads_;
    Variable* v = variable(id);
    if (id == variable_id::icon_itself || (v && v->reference_mode != 0)) reference_icons_.push_back(reference_icon);
    if (!v || !v->assigned) {
        // A variable never assigned reads as integer 0.
        out.set_int(0);
        return;
    }
    if (v->value.is_integer()) {
        out.set_int(v->value.integer());
    } else {
        (void)ev_value_copy(out, v->value);
    }
}

void LanguageWorld::var_set(IconId, VariableId id, IconId reference_icon, const Value& value) {
    Variable* v = variable(id);
    // A refused write is silent and leaves no trace, not even in reference_icons_.
    if (!v || !v->assignable) return;
    if (v->reference_mode != 0) reference_icons_.push_back(reference_icon);
    v->assigned = true;
    if (value.is_integer()) {
        v->value.set_int(value.integer());
    } else {
        (void)ev_value_copy(v->value, value);
    }
}

std::string LanguageWorld::record_text(const Value& value) { return "record " + std::to_string(value.record()); }

VariableId LanguageWorld::var_find_runtime_var(std::string_view name) {
    const Variable* v = variable_named(name);
    // Runtime variables are found only here and the others only by var_find(), though both share
    // one search by name.
    return v && is_runtime_variable(v->id) ? v->id : variable_id::none;
}

VariableId LanguageWorld::var_find(IconId, std::string_view name) {
    const Variable* v = variable_named(name);
    return v && !is_runtime_variable(v->id) ? v->id : variable_id::none;
}

bool LanguageWorld::is_assignable_system(VariableId id) {
    const Variable* v = variable(id);
    return v && v->assignable;
}

bool LanguageWorld::is_refused_system(VariableId) { return false; }

int LanguageWorld::reference_mode(VariableId id) {
    const Variable* v = variable(id);
    return v ? v->reference_mode : 0;
}

std::string LanguageWorld::var_format_ref(IconId, VariableRef ref) {
    const Variable* v = variable(ref.id);
    // The icon's own variable has no name either but is not a deleted one; with an icon its text
    // begins at the "@".
    if (!v || (v->name.empty() && ref.id != variable_id::icon_itself)) return "DeletedVariable";
    std::string text = v->name;
    if (ref.icon == 0) return text;
    return text + "@" + str_quote(nd_get_title(icon_id(1, ref.icon), 256), 256);
}

EvError LanguageWorld::lookup(IconId, std::string_view name, FunctionId& id) {
    // Checked ahead of both tables: 40 characters pass, 41 do not.
    if (name.size() > 40) return EvError::name_too_long;
    for (const Function& f : functions_) {
        if (same_name(f.name, name)) {
            id = f.id;
            return EvError::none;
        }
    }
    // The world's own functions were tried first, so they hide system functions of the same name.
    // name(), signature() and call() keep that order for ids.
    return system_functions_ ? sfn_lookup(name, id) : EvError::unknown_function;
}

std::optional<std::string> LanguageWorld::name(IconId, FunctionId id) {
    for (const Function& f : functions_) {
        if (f.id == id) return f.name;
    }
    return system_functions_ ? sfn_function_table().name(IconId{}, id) : std::nullopt;
}

std::optional<FunctionSignature> LanguageWorld::signature(IconId, FunctionId id) {
    for (const Function& f : functions_) {
        if (f.id == id) return f.signature;
    }
    return system_functions_ ? sfn_signature(id) : std::nullopt;
}

void LanguageWorld::call(IconId caller, FunctionId id, std::span<Value> arguments, Value& result) {
    for (const Function& f : functions_) {
        if (f.id == id) {
            f.handler(arguments, result);
            return;
        }
    }
    // Without the system functions an unknown id does nothing, and result keeps what it held.
    if (system_functions_) sfn_call(caller, id, arguments, result);
}

}  // namespace qs::test
