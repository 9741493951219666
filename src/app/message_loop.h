// The main loop: each message goes through the keyboard filter to its window; between messages the due tasks run,
// and with nothing due the player sleeps until the next message or task. Long operations that wait inside a
// calculation pump the queue themselves.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"

namespace qs {

// Filters, translates and dispatches one message.
void app_dispatch_message(const ui::Message& message);

// What one pump of the queue found.
namespace pump_result {
inline constexpr int empty = 0;
inline constexpr int handled = 1;  // a message was dispatched, or a maximize request waits
inline constexpr int closing = 2;  // a close request or the end of the program waits, left in the queue
}  // namespace pump_result

// Dispatches the next message, unless it asks to maximize or close the main window or to end the program: those
// stay queued for the main loop.
int app_pump_message();

// Runs the due tasks until a message waits, sleeping while none is due.
void app_idle_until_message();

// Runs until WM_QUIT; answers its exit code.
int32_t app_run_message_loop();

}  // namespace qs
