// Which icon a system variable describes: the one an "@" names, checked against what the variable can describe,
// or the one the running context gives.
#include "builtins/system_variables.h"
#include "engine/icons/branch_data.h"
#include "engine/kernel/kernel.h"
#include "foundation/flowline/nodes.h"

namespace qs {
namespace {

IconId context_icon = 0;

bool is_kind(IconId icon, IconKind kind) { return nd_get_kind(icon) == kind; }

// An icon of a library's own icons, under icon 2 of its file.
bool in_library_area(IconId icon) {
    return icon != 0 && nd_is_within(icon, icon_id(world_of(icon), icon_number::library_root));
}

IconId explicit_target(IconId icon, RefMode mode) {
    if (!nd_is_valid(icon)) return 0;
    switch (mode) {
        case RefMode::icon:
        case RefMode::executing: return icon;
        case RefMode::interaction: return is_kind(icon, IconKind::interaction) ? icon : 0;
        case RefMode::decision: return is_kind(icon, IconKind::decision) ? icon : 0;
        case RefMode::framework: return is_kind(icon, IconKind::framework) ? icon : 0;
        // An Interaction or a Decision stands for its selected response or path.
        case RefMode::response:
            if (is_kind(icon, IconKind::interaction)) return ex_brdata_get_selected_path(icon);
            return nd_is_response(icon) ? icon : 0;
        case RefMode::path:
            if (is_kind(icon, IconKind::decision)) return ex_brdata_get_selected_path(icon);
            return nd_is_decision_path(icon) ? icon : 0;
        case RefMode::none: return 0;
    }
    return 0;
}

IconId default_target(IconId icon, SysVar variable, RefMode mode) {
    if (context_icon != 0 && in_library_area(icon)) icon = context_icon;
    switch (mode) {
        case RefMode::icon: return icon;
        case RefMode::response:
            // A response's own expression describes that response, except for the two that always name the
            // selected one.
            if (variable != SysVar::choice_number && variable != SysVar::matched_icon_title && nd_is_response(icon)) {
                return icon;
            }
            return ex_brdata_get_selected_path(ex_kernel_current_interaction());
        case RefMode::interaction: return ex_kernel_current_interaction();
        case RefMode::decision: return ex_kernel_current_decision();
        case RefMode::framework: return ex_kernel_current_framework();
        case RefMode::executing: return ex_kernel_context_icon();
        case RefMode::path: return ex_brdata_get_selected_path(ex_kernel_current_decision());
        case RefMode::none: return 0;
    }
    return 0;
}

}  // namespace

IconId sv_set_context_icon(IconId icon) {
    const IconId before = context_icon;
    context_icon = icon;
    return before;
}

IconId sv_resolve_ref_icon(IconId icon, SysVar variable, IconId explicit_icon, RefMode mode) {
    if (mode == RefMode::none) return 0;
    return explicit_icon != 0 ? explicit_target(explicit_icon, mode) : default_target(icon, variable, mode);
}

}  // namespace qs
