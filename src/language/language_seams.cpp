/*
 * Keeps one process-wide set of four interface pointers through which the language reaches
 * variables, functions, the running piece and system variables. Each pointer starts at a
 * do-nothing fallback held in the same object. Installing replaces the whole set at once, and the
 * accessors return whatever is installed at the moment of the call.
 */
#include "language/language_seams.h"

namespace qs {
namespace {

// Before start-up has installed the real ones: every lookup finds nothing and every read gives the empty value.
class NoVariables final : public VariableAccess {
public:
    void var_get(IconId, VariableId, IconId, Value& out) override { out.set_int(0); }
    void var_set(IconId, VariableId, IconId, const Value&) override {}
    std::string record_text(const Value&) override { return {}; }
    VariableId var_find_runtime_var(std::string_view) override { return variable_id::none; }
    VariableId var_find(IconId, std::string_view) override { return variable_id::none; }
    bool is_assignable_system(VariableId) override { return false; }
    bool is_refused_system(VariableId) override { return false; }
    int reference_mode(VariableId) override { return 0; }
    std::string var_format_ref(IconId, VariableRef) override { return "DeletedVariable"; }
};

class NoFunctions final : public FunctionTable {
public:
    // `id` stays as the caller passed it, so the returned error is the sole sign that nothing was
    // found.
    EvError lookup(IconId, std::string_view, FunctionId&) override { return EvError::unknown_function; }
    std::optional<std::string> name(IconId, FunctionId) override { return std::nullopt; }
    std::optional<FunctionSignature> signature(IconId, FunctionId) override { return std::nullopt; }
    // Clearing the result keeps a value left over from earlier use from passing as the result of
    // the call.
    void call(IconId, FunctionId, std::span<Value>, Value& result) override { result.clear(); }
};

class NoPiece final : public PieceContext {
public:
    bool kernel_paused() override { return false; }
    WindowId presentation_window() override { return WindowId::none; }
};

class NoSystemVariables final : public SystemVariableTable {
public:
    void sv_get_value(IconId, VariableId, IconId, Value& out) override { out.set_int(0); }
    void sv_set_value(IconId, VariableId, IconId, const Value&) override {}
    VariableId sv_find_id(std::string_view) override { return variable_id::none; }
    std::string sv_get_name(VariableId) override { return {}; }
    void sv_get_initial_value(VariableId, Value& out) override { out.set_int(0); }
    void sv_reset_value(VariableId) override {}
    bool sv_is_assignable(VariableId) override { return false; }
    bool sv_is_refused(VariableId) override { return false; }
    int sv_reference_mode(VariableId) override { return 0; }
    IconId sv_set_context_icon(IconId) override { return 0; }
};

// The pointers aim at members of the same object, so a copy would still point into the original.
// Use it through the reference from installed().
struct Installed {
    NoVariables no_variables;
    NoFunctions no_functions;
    NoPiece no_piece;
    NoSystemVariables no_system_variables;
    VariableAccess* variables = &no_variables;
    FunctionTable* functions = &no_functions;
    PieceContext* context = &no_piece;
    SystemVariableTable* system_variables = &no_system_variables;
};

// Built on the first call, so code that runs during static initialisation already finds the
// fallbacks in place.
Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

// Sets all four on each call: passing only `variables` puts the other three back to their
// fallbacks. The pointers are stored without ownership, so the implementations must outlive their
// use here.
void ev_install(const LanguageSeams& seams) {
    Installed& state = installed();
    state.variables = seams.variables ? seams.variables : &state.no_variables;
    state.functions = seams.functions ? seams.functions : &state.no_functions;
    state.context = seams.context ? seams.context : &state.no_piece;
    state.system_variables = seams.system_variables ? seams.system_variables : &state.no_system_variables;
}

// A reference kept across ev_install still names the former implementation, so fetch it again
// after installing.
VariableAccess& ev_variables() { return *installed().variables; }
FunctionTable& ev_functions() { return *installed().functions; }
PieceContext& ev_context() { return *installed().context; }
SystemVariableTable& ev_system_variables() { return *installed().system_variables; }

}  // namespace qs
