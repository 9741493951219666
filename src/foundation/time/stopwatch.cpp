#include "foundation/time/stopwatch.h"

#include <cstdlib>

#include "platform/os/integers.h"

namespace qs {
namespace {

// Fixed-point division as the rest of the player does it: exact while the dividend is below 32768 in magnitude,
// coarser above it.
Fixed16 fixed_divide(int32_t a, int32_t b) {
    if (b == 0) return a >= 0 ? 0x7FFFFFFF : static_cast<Fixed16>(0x80000000);
    if (a >= -32768 && a <= 32767) return saturate<Fixed16>(int64_t{a} * 65536 / b);
    const int64_t magnitude_a = std::llabs(int64_t{a});
    const int64_t magnitude_b = std::llabs(int64_t{b});
    const int64_t divisor = magnitude_a > 0xFFFFFF ? magnitude_b >> 16 : magnitude_b >> 8;
    if (divisor == 0) return 0x7FFFFFFF;
    const int64_t quotient = magnitude_a > 0xFFFFFF ? magnitude_a / divisor : (magnitude_a << 8) / divisor;
    return wrap32((a < 0) != (b < 0) ? -quotient : quotient);
}

}  // namespace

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
    return fixed_divide(static_cast<int32_t>(clk_sw_elapsed(stopwatch)), static_cast<int32_t>(period));
}

StopwatchCycle clk_sw_cycle(const Stopwatch& stopwatch, uint32_t period, int32_t scale, uint32_t repeat_limit) {
    uint32_t elapsed = clk_sw_elapsed(stopwatch);
    uint32_t periods = 1;
    int32_t fraction = 0;
    if (period != 0) {
        // Whole runs of g periods are taken off first, so that what is left divides exactly.
        const auto group = static_cast<uint16_t>((period | 0x7FFF) / period);
        const uint64_t span = uint64_t{period} * group;
        const uint64_t runs = elapsed > span ? (elapsed - 1) / span : 0;
        elapsed -= static_cast<uint32_t>(runs * span);
        const Fixed16 ratio = fixed_divide(static_cast<int32_t>(elapsed), static_cast<int32_t>(period));
        periods = static_cast<uint32_t>(runs * group + ratio / 0x10000);
        fraction = ratio % 0x10000;
    }
    if (repeat_limit != 0 && periods >= repeat_limit) return {.finished = true};
    return {.position = static_cast<int16_t>(int64_t{fraction} * scale / 0x10000)};
}

}  // namespace qs
