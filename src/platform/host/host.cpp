// The installed host, and the clock that stands in for it while there is none.
#include "platform/host/host.h"

#include <chrono>

namespace qs::host {

namespace {
Host* installed = nullptr;
}  // namespace

Host* current() { return installed; }

void install(Host* host) { installed = host; }

// The monotonic clock counts from the machine's start, as the millisecond clock of Windows does, so pieces never
// see it begin near 0; like that one it wraps every 2^32 ms.
uint32_t steady_ms() {
    const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

uint32_t now_ms() { return installed ? installed->now_ms() : steady_ms(); }

}  // namespace qs::host
