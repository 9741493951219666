#include "platform/os/clock.h"

#include <chrono>
#include <utility>

namespace qs::os {
namespace {

using Steady = std::chrono::steady_clock;

// Taken on first use, which start-up makes early; a static of its own would race other files' statics.
Steady::time_point process_start() {
    static const Steady::time_point start = Steady::now();
    return start;
}

ClockSource& installed_source() {
    static ClockSource source;
    return source;
}

}  // namespace

uint32_t steady_now_ms() {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - process_start());
    return static_cast<uint32_t>(clock_origin_ms + static_cast<uint64_t>(elapsed.count()));
}

uint32_t now_ms() {
    const ClockSource& source = installed_source();
    return source ? source() : steady_now_ms();
}

ClockSource set_clock_source(ClockSource source) { return std::exchange(installed_source(), std::move(source)); }

}  // namespace qs::os
