// The system variables as the language floor reaches them, through its seam.
#include "builtins/system_variables.h"
#include "language/language_seams.h"

namespace qs {
namespace {

// Passes each call of the language's table to the free function of the same name. The qs:: prefix
// is essential: inside the class the bare name finds the member, which would then call itself
// without end.
class BuiltinSystemVariables final : public SystemVariableTable {
public:
    void sv_get_value(IconId icon, VariableId id, IconId reference_icon, Value& out) override {
        qs::sv_get_value(icon, id, reference_icon, out);
    }
    void sv_set_value(IconId icon, VariableId id, IconId reference_icon, const Value& value) override {
        qs::sv_set_value(icon, id, reference_icon, value);
    }
    VariableId sv_find_id(std::string_view name) override { return qs::sv_find_id(name); }
    std::string sv_get_name(VariableId id) override { return qs::sv_get_name(id, sv_name_room); }
    void sv_get_initial_value(VariableId id, Value& out) override { qs::sv_get_initial_value(id, out); }
    void sv_reset_value(VariableId id) override { qs::sv_reset_value(id); }
    bool sv_is_assignable(VariableId id) override { return qs::sv_is_assignable(id); }
    bool sv_is_refused(VariableId id) override { return qs::sv_is_refused(id); }
    int sv_reference_mode(VariableId id) override {
        // An id without a descriptor reads as mode 0 instead of failing.
        const std::optional<SysVarDescriptor> descriptor = sv_get_descriptor(id);
        return descriptor ? static_cast<int>(descriptor->mode()) : 0;
    }
    // Hands back the icon that was set before, so a caller can restore it afterwards.
    IconId sv_set_context_icon(IconId icon) override { return qs::sv_set_context_icon(icon); }
};

}  // namespace

// The table is built on the first call and shared by all callers; the reference stays good until
// the program ends.
SystemVariableTable& sv_table() {
    static BuiltinSystemVariables table;
    return table;
}

}  // namespace qs
