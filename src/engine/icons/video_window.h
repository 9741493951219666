// The video control window: a small floating window of nine player buttons (fast, normal and slow reverse, step
// back, stop, step forward, slow, normal and fast forward) over the segment of the current Video icon. Closing it
// stops the video.
#pragma once

#include "foundation/flowline/node_record.h"

namespace qs {

bool vdo_create_window(IconId icon);
void vdo_destroy_window();
bool vdo_window_open();
// The window's button command: 11 to 19, left to right.
void vdo_window_command(int32_t command);

}  // namespace qs
