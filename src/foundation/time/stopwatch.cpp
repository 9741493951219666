/*
 * Times things by keeping one number, base, whose meaning flips between start tick and elapsed
 * time with halted(). Commands convert it when that state changes, and the fraction and cycle
 * queries build on the elapsed time read from it. Unsigned subtraction keeps that reading right
 * when the millisecond clock wraps once.
 */
#include "foundation/time/stopwatch.h"

#include "foundation/geometry/fixed_point.h"

namespace qs {

Stopwatch stopwatch_decode(ByteReader& in) {
    Stopwatch stopwatch;
    stopwatch.base = in.u32();
    stopwatch.pause_bits = in.u8();
    stopwatch.stopped = in.u8() != 0;
    return stopwatch;
}

void stopwatch_encode(ByteWriter& out, const Stopwatch& stopwatch) {
    out.u32(stopwatch.base).u8(stopwatch.pause_bits).u8(stopwatch.stopped ? 1 : 0);
}

void clk_sw_command(Stopwatch& stopwatch, StopwatchCommand command) {
    const uint32_t now = clk_now_ms();
    if (command == StopwatchCommand::reset) {
        stopwatch = {.base = now};
        return;
    }
    // Noted before the flags change, since only a real crossing may convert base: clearing one
    // pause bit while the other is set leaves it alone. Started at 1000 and stopped at 1500, base
    // is 500; run again at 3000, it is 2500, so at 3100 the watch reads 600.
    const bool was_halted = stopwatch.halted();
    switch (command) {
        case StopwatchCommand::run: stopwatch.stopped = false; break;
        case StopwatchCommand::stop: stopwatch.stopped = true; break;
        case StopwatchCommand::set_pause_bit0: stopwatch.pause_bits |= stopwatch_pause_bit0; break;
        case StopwatchCommand::clear_pause_bit0: stopwatch.pause_bits &= ~stopwatch_pause_bit0; break;
        case StopwatchCommand::set_pause_bit1: stopwatch.pause_bits |= stopwatch_pause_bit1; break;
        case StopwatchCommand::clear_pause_bit1: stopwatch.pause_bits &= ~stopwatch_pause_bit1; break;
        default: return;
    }
    // Crossing between running and halted turns a start tick into elapsed time, or back.
    if (stopwatch.halted() != was_halted) stopwatch.base = now - stopwatch.base;
}

uint32_t clk_sw_elapsed(const Stopwatch& stopwatch) {
    return stopwatch.halted() ? stopwatch.base : clk_now_ms() - stopwatch.base;
}

void clk_sw_set_elapsed(Stopwatch& stopwatch, uint32_t elapsed) {
    stopwatch.base = stopwatch.halted() ? elapsed : clk_now_ms() - elapsed;
}

Fixed16 clk_sw_fraction(const Stopwatch& stopwatch, uint32_t period) {
    if (period == 0) return 0x10000;
    return fx16_div(static_cast<int32_t>(clk_sw_elapsed(stopwatch)), static_cast<int32_t>(period));
}

StopwatchCycle clk_sw_cycle(const Stopwatch& stopwatch, uint32_t period, int32_t scale, uint32_t repeat_limit) {
    uint32_t elapsed = clk_sw_elapsed(stopwatch);
    // A period of 0 counts as one whole period already passed, so a limit of 1 finishes at once.
    uint32_t periods = 1;
    int32_t fraction = 0;
    if (period != 0) {
        // Whole runs of g periods are taken off first, so that what is left divides exactly.
        const auto group = static_cast<uint16_t>((period | 0x7FFF) / period);
        // For period 1000, group is 32 and span 32000. At 100500 ms, 3 runs come off and 4500 is
        // left, a ratio of 4.5: periods is 96 + 4 = 100, and with no limit the half gives position
        // 100 for scale 200.
        const uint64_t span = uint64_t{period} * group;
        const uint64_t runs = elapsed > span ? (elapsed - 1) / span : 0;
        elapsed -= static_cast<uint32_t>(runs * span);
        const Fixed16 ratio = fx16_div(static_cast<int32_t>(elapsed), static_cast<int32_t>(period));
        periods = static_cast<uint32_t>(runs * group + ratio / 0x10000);
        fraction = ratio % 0x10000;
    }
    if (repeat_limit != 0 && periods >= repeat_limit) return {.finished = true};
    return {.position = static_cast<int16_t>(int64_t{fraction} * scale / 0x10000)};
}

}  // namespace qs
