/*
 * Evaluates the compiled expressions stored in icon properties and converts their results for
 * callers that want a plain bool, integer or real. The typed functions all go through
 * ex_eval_property, which fetches the code and runs it for the icon. ex_eval_run_calc fetches its
 * code the same way, but runs it under an added compile option and then lets the triggers catch
 * up.
 */
#include "engine/triggers/property_evaluation.h"

#include "engine/triggers/triggers.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "language/evaluator.h"
#include "language/parser.h"

namespace qs {
namespace {

// A copy of the compiled block: the code it runs may change the icon's properties under it.
std::optional<Bytes> compiled_property(IconId icon, PropertyTag property) {
    const PropertyAccess item = nd_lock_prop(icon, property);
    if (!item) return std::nullopt;
    return copy_of(item.data());
}

// Restores the compile options when the calculation has run.
class [[nodiscard]] CompileFlags {
public:
    // Setting the options to 0 serves to learn the old ones; the second call adds to them. With 1
    // saved and 4 added, 5 holds until the destructor puts 1 back.
    explicit CompileFlags(uint8_t added) : saved_(ev_set_compile_flags(0)) {
        (void)ev_set_compile_flags(static_cast<uint8_t>(saved_ | added));
    }
    ~CompileFlags() { (void)ev_set_compile_flags(saved_); }
    CompileFlags(const CompileFlags&) = delete;
    CompileFlags& operator=(const CompileFlags&) = delete;

private:
    uint8_t saved_;
};

}  // namespace

EvError ex_eval_property(IconId icon, PropertyTag property, Value& out) {
    const std::optional<Bytes> code = compiled_property(icon, property);
    if (!code) {
        out.clear();
        return no_such_property;
    }
    return ev_evaluate(icon, *code, out, true);
}

bool ex_eval_bool_property(IconId icon, PropertyTag property, bool default_value) {
    Value value;
    // The default stands in for an absent property only; an expression that ran is judged by its
    // value.
    if (ex_eval_property(icon, property, value) == no_such_property) return default_value;
    return ev_value_to_bool(value) != 0;
}

int32_t ex_eval_int_property(IconId icon, PropertyTag property, int32_t default_value) {
    Value value;
    if (ex_eval_property(icon, property, value) == no_such_property) return default_value;
    // A value that will not convert gives 0, not the default.
    if (!ev_convert(value, ValueType::integer) || !value.is_integer()) return 0;
    return value.integer();
}

double ex_eval_real_property(IconId icon, PropertyTag property, double default_value) {
    Value value;
    if (ex_eval_property(icon, property, value) == no_such_property) return default_value;
    if (!ev_convert(value, ValueType::real) || !value.is_real()) return 0.0;
    return value.real();
}

void ex_eval_run_calc(IconId icon) {
    if (nd_get_property(icon, selector::computed::has_calculation) == 0) return;
    std::optional<Bytes> code = compiled_property(icon, attached_calculation);
    if (!code && nd_get_kind(icon) == IconKind::calc) {
        const IconId library_icon = lib_get_linked_icon(icon);
        if (library_icon != 0) code = compiled_property(library_icon, attached_calculation);
    }
    if (!code) return;
    {
        // The options must be back before ex_trig_update below, or the expressions that it
        // evaluates would run under the calculation's option too.
        const CompileFlags calculation{compile_flag::calculation_icon};
        Value result;
        (void)ev_evaluate(icon, *code, result, true);
    }
    ex_trig_update();
}

}  // namespace qs
