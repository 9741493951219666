#include "platform/host/x11_errors.h"

#include <dlfcn.h>

// Only the declarations: Xlib's macros (None, Bool, Status) stay in this file.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace qs::host {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previous_handler = nullptr;

// SDL wakes its own wait by sending an event to a window over a second connection to the server. When the window
// has been destroyed on the first connection in the meantime, the server refuses the event; Xlib's default
// answer to any error is to end the process, which would close the player in the middle of a course.
int on_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void x11_tolerate_stale_wakeups() {
    // Loaded here, the library stays for SDL's driver to find. Without it there is no X connection to guard.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
    if (!xlib) return;
    if (auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
        previous_handler = set_handler(on_error);
    }
}

}  // namespace qs::host
