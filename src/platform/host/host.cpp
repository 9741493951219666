// The installed host, whose clock becomes the millisecond clock of the whole player.
#include "platform/host/host.h"

#include "platform/os/clock.h"

namespace qs::host {

namespace {
Host* installed = nullptr;
}  // namespace

Host* current() { return installed; }

void install(Host* host) {
    installed = host;
    os::set_clock_source(host ? os::ClockSource{[host] { return host->now_ms(); }} : os::ClockSource{});
}

}  // namespace qs::host
