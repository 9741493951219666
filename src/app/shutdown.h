// The ordered shutdown, run once: from the end of the main loop, a fatal error, or the end of the desktop session.
#pragma once

#include <cstdint>

namespace qs {

void app_shutdown();
// Whether it has run.
bool app_shutdown_done();
// Ends the file layer.
void app_term_files();

// QuickTime is a state only: started when the first piece opens, unless the settings say "no", and stopped here.
enum class QuickTimeState : uint8_t { not_tried = 0, left_off = 1, started = 2 };
void app_start_quicktime();
void app_stop_quicktime();
QuickTimeState app_quicktime_state();

// For a new run in the same process (tests): nothing shut down yet, QuickTime not tried.
void app_reset_shutdown();

}  // namespace qs
