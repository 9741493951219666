// The X errors that the SDL host survives.
#pragma once

namespace qs::host {

// Under the X11 video driver, keeps a failed wakeup of a window that was just destroyed from ending the process;
// every other error goes on to the handler that was there before. Call once, before the video driver starts, so
// that the driver passes errors on to this handler and puts it back when it stops.
void x11_tolerate_stale_wakeups();

}  // namespace qs::host
