// The engine's alerts while a session runs: a system problem is told once a session, and after it no session is
// saved any more; a display that failed is told once too. The first button of each asks to quit the piece.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/flowline/node_record.h"
#include "foundation/messages/alert_template.h"
#include "foundation/strings/formatted_output.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace engine_alert {
inline constexpr AlertNumber display_memory{45};
inline constexpr AlertNumber records_problem = system_problem_alert;
inline constexpr AlertNumber display_failed{56};
inline constexpr AlertNumber save_failed{57};
}  // namespace engine_alert

// The button of the engine's alerts that quits.
inline constexpr int alert_quit_button = 1;

// Why a display could not be shown.
namespace display_cause {
inline constexpr int no_memory = 4;
inline constexpr int too_large = 8;
inline constexpr int bad_record = 15;
}  // namespace display_cause

// Shows the alert unless one was shown this session or a save is under way, and from then on saves no session.
void ex_report_error_once_v(AlertNumber alert, std::span<const FormatArgument> arguments);
template <typename... Arguments>
void ex_report_error_once(AlertNumber alert, const Arguments&... arguments) {
    const FormatArgument list[] = {FormatArgument{arguments}..., FormatArgument{}};
    ex_report_error_once_v(alert, std::span<const FormatArgument>{list, sizeof...(Arguments)});
}
void ex_report_display_error(IconId icon, int cause);
void ex_report_display_memory(IconId icon);

// Whether the system-problem alert was shown in this session, which stops its saves.
bool ex_error_alert_shown();
// A new session, or a restart, may tell of problems again.
void ex_reset_engine_alerts();

}  // namespace qs
