// A small world for the calculation language: named variables of each kind, a few functions and titled icons,
// installed for the life of the object. Tests and benchmarks run source text and stored code against it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/evaluator.h"
#include "language/language_seams.h"
#include "language/parser.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"

namespace qs::test {

class LanguageWorld final : public VariableAccess, public FunctionTable, public PieceContext {
public:
    using Handler = std::function<void(std::span<Value> arguments, Value& result)>;

    LanguageWorld();
    ~LanguageWorld() override;
    LanguageWorld(const LanguageWorld&) = delete;
    LanguageWorld& operator=(const LanguageWorld&) = delete;

    // User variables are numbered from 1 in the order they are added.
    VariableId add_variable(std::string_view name);
    VariableId add_system_variable(std::string_view name, bool assignable, int reference_mode);
    VariableId add_runtime_variable(std::string_view name);
    void add_function(std::string_view name, FunctionId id, FunctionSignature signature, Handler handler);
    // The player's own system functions, after the world's: names the world lacks are looked up in the table.
    void use_system_functions();
    // An icon of the piece, in its library area or not; the piece opens as world 1 on open_piece().
    IconId add_icon(std::string title, bool in_library = false);
    void open_piece();
    void set_window(WindowId window) { window_ = window; }

    // The value that the variable holds now, as text, and as the value itself.
    std::string text_of(std::string_view name);
    const Value& value_of(std::string_view name);
    void set_value(std::string_view name, Value value);
    // Every variable back to never assigned.
    void forget_values();
    // The icon that each read or write of a variable named, in order.
    const std::vector<IconId>& reference_icons() const { return reference_icons_; }
    int reads() const { return reads_; }

    // Compiles and runs for the icon, assignments allowed; the error of whichever step failed.
    EvError run(std::string_view source, Value& result, ScanMode mode = ScanMode::expression);
    // The result as text; the error's code in angle brackets when one was raised.
    std::string eval(std::string_view source, ScanMode mode = ScanMode::expression);
    // The icon whose code runs: the piece's root, unless a test chooses another.
    IconId icon = icon_id(1, icon_number::root);

    // VariableAccess
    void var_get(IconId icon, VariableId id, IconId reference_icon, Value& out) override;
    void var_set(IconId icon, VariableId id, IconId reference_icon, const Value& value) override;
    std::string record_text(const Value& value) override;
    VariableId var_find_runtime_var(std::string_view name) override;
    VariableId var_find(IconId file_icon, std::string_view name) override;
    bool is_assignable_system(VariableId id) override;
    bool is_refused_system(VariableId id) override;
    int reference_mode(VariableId id) override;
    std::string var_format_ref(IconId file_icon, VariableRef ref) override;

    // FunctionTable
    EvError lookup(IconId file_icon, std::string_view name, FunctionId& id) override;
    std::optional<std::string> name(IconId file_icon, FunctionId id) override;
    std::optional<FunctionSignature> signature(IconId file_icon, FunctionId id) override;
    void call(IconId caller, FunctionId id, std::span<Value> arguments, Value& result) override;

    // PieceContext
    bool kernel_paused() override { return false; }
    WindowId presentation_window() override { return window_; }

private:
    struct Variable {
        std::string name;
        VariableId id = 0;
        bool assignable = true;
        int reference_mode = 0;
        bool assigned = false;
        Value value;
    };
    struct Function {
        std::string name;
        FunctionId id = 0;
        FunctionSignature signature;
        Handler handler;
    };

    Variable* variable(VariableId id);
    Variable* variable_named(std::string_view name);
    VariableId add(std::string_view name, VariableId id, bool assignable, int reference_mode);

    std::deque<Variable> variables_;
    std::vector<Variable*> by_id_;
    std::vector<Function> functions_;
    PieceBuilder piece_;
    std::optional<FlowlineSession> session_;
    std::vector<IconId> reference_icons_;
    VariableId next_user_ = variable_id::first_user;
    VariableId next_system_ = variable_id::first_system;
    VariableId next_runtime_ = variable_id::first_runtime;
    bool system_functions_ = false;
    WindowId window_ = WindowId{1};
    int reads_ = 0;
};

}  // namespace qs::test
