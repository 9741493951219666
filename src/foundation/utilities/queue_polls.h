// Looks into the message queue from inside long work (drawing, transitions, waits): whether the user asked to
// break off, pressed Esc, or still holds the mouse button, and whether anything waits at all.
#pragma once

#include "platform/os/handles.h"

namespace qs {

// Ctrl and Break both held. Then every queued keyboard message and every mouse message, client or not, is thrown
// away, so that the keys and clicks of the break reach nobody.
bool ut_user_break();
// Takes the window's queued key-downs and key-ups up to the first one of Esc, which answers true.
bool ut_escape_pressed(WindowId window);
// The left button is down and no press or double click of it waits to be handled.
bool ut_mouse_held();
bool ut_message_waiting();

}  // namespace qs
