// The player's millisecond clock and the stopwatches that time animations, motions, waits, movies and time limits.
// A stopwatch keeps the tick it started at while it runs and the elapsed time while it is halted, so halting and
// running again leave the halted time out. Two pause bits, set and cleared apart, let two owners pause one watch.
#pragma once

#include <cstdint>

#include "foundation/geometry/fixed_point.h"
#include "platform/os/bytes.h"
#include "platform/os/clock.h"

namespace qs {

inline uint32_t clk_now_ms() { return os::now_ms(); }

struct Stopwatch {
    uint32_t base = 0;  // the start tick while running, the elapsed milliseconds while halted
    uint8_t pause_bits = 0;
    bool stopped = false;

    bool halted() const { return stopped || pause_bits != 0; }
    bool operator==(const Stopwatch&) const = default;
};

inline constexpr uint8_t stopwatch_pause_bit0 = 0x01;
inline constexpr uint8_t stopwatch_pause_bit1 = 0x02;

// Saved in module state as 6 bytes: u32 base, u8 pause bits, u8 stopped.
inline constexpr size_t stopwatch_stored_size = 6;
Stopwatch stopwatch_decode(ByteReader& in);
void stopwatch_encode(ByteWriter& out, const Stopwatch& stopwatch);

enum class StopwatchCommand : uint8_t {
    reset = 0,  // runs from 0, with the pause bits and the stop cleared
    run = 1,
    stop = 2,
    set_pause_bit0 = 3,
    clear_pause_bit0 = 4,
    set_pause_bit1 = 5,
    clear_pause_bit1 = 6,
};

void clk_sw_command(Stopwatch& stopwatch, StopwatchCommand command);
uint32_t clk_sw_elapsed(const Stopwatch& stopwatch);
void clk_sw_set_elapsed(Stopwatch& stopwatch, uint32_t elapsed);

// Elapsed / period as 16.16 fixed point; 1.0 for period 0.
Fixed16 clk_sw_fraction(const Stopwatch& stopwatch, uint32_t period);

// Where a repeating animation stands: `finished` once the whole periods have reached the repeat limit (0: never),
// else the position within the current period scaled to `scale`.
struct StopwatchCycle {
    bool finished = false;
    int16_t position = 0;
};
StopwatchCycle clk_sw_cycle(const Stopwatch& stopwatch, uint32_t period, int32_t scale, uint32_t repeat_limit);

}  // namespace qs
