/*
 * Shows an engine error once and asks for a quit to the caller when the learner picks the quit
 * button. Two flags remember what was shown until ex_reset_engine_alerts clears them, and further
 * errors are dropped silently.
 */
#include "engine/session/engine_alerts.h"

#include <string>

#include "engine/session/quitting.h"
#include "engine/session/session.h"
#include "foundation/flowline/nodes.h"
#include "foundation/messages/alerts.h"
#include "foundation/store/record_files.h"

namespace qs {

namespace {

// An icon's title as the alerts show it.
constexpr size_t alert_title_size = 31;

namespace display_subtext {
constexpr int32_t memory_full = 1;
constexpr int32_t bad_data = 2;
constexpr int32_t unknown = 3;
}  // namespace display_subtext

struct AlertFlags {
    bool error_shown = false;
    bool display_error_shown = false;
};
AlertFlags alert_flags;

int32_t display_subtext_for(int cause) {
    switch (cause) {
        case display_cause::no_memory:
        case display_cause::too_large: return display_subtext::memory_full;
        case display_cause::bad_record:
            // The cause alone does not tell a damaged record from one that did not fit in memory,
            // so the store's last error decides.
            return rm_get_last_error() == Error::out_of_memory ? display_subtext::memory_full
                                                               : display_subtext::bad_data;
        default: return display_subtext::unknown;
    }
}

void quit_when_asked(int answer) {
    if (answer == alert_quit_button) ex_request_quit(QuitKind::to_caller, false);
}

}  // namespace

void ex_report_error_once_v(AlertNumber alert, std::span<const FormatArgument> arguments) {
    if (alert_flags.error_shown || ex_session_saving()) return;
    // Set before the alert opens, so an error raised while it is showing does not open a second
    // one.
    alert_flags.error_shown = true;
    quit_when_asked(msg_valert(alert, arguments));
}

void ex_report_display_error(IconId icon, int cause) {
    // The silence runs one way: a general error holds back display errors, but a display error
    // leaves a later general one free to show.
    if (alert_flags.display_error_shown || alert_flags.error_shown) return;
    alert_flags.display_error_shown = true;
    const std::string title = nd_get_title(icon, alert_title_size);
    quit_when_asked(msg_alert(engine_alert::display_failed, display_subtext_for(cause), title));
}

void ex_report_display_memory(IconId icon) {
    ex_report_error_once(engine_alert::display_memory, nd_get_title(icon, alert_title_size));
}

bool ex_error_alert_shown() { return alert_flags.error_shown; }

void ex_reset_engine_alerts() { alert_flags = AlertFlags{}; }

}  // namespace qs
