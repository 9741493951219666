// The millisecond clock that all timing rests on. It starts far from 0 and from its wrap, as a machine's uptime
// clock would, and the host may put a clock of its own in its place (the tests' virtual clock).
#pragma once

#include <cstdint>
#include <functional>

namespace qs::os {

using ClockSource = std::function<uint32_t()>;

// Where the steady clock stands when the process starts: a little under three hours.
inline constexpr uint32_t clock_origin_ms = 10'000'000;

// Milliseconds from the installed source, wrapping like any 32-bit tick count.
uint32_t now_ms();

// Milliseconds since the process started, plus clock_origin_ms.
uint32_t steady_now_ms();

// Installs the source that now_ms() reads; an empty one brings back the steady clock. The previous source.
ClockSource set_clock_source(ClockSource source);

}  // namespace qs::os
