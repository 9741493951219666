/*
 * Drives a stopwatch from a hand-set millisecond clock and checks its elapsed time, fractions,
 * cycles and stored form. Commands run, stop or reset the watch, and separate pause bits let
 * several owners halt it. Time that passes while it is halted is not counted. Fractions and cycles
 * are worked out from the elapsed time, so their tests stop the watch first and set that time
 * directly.
 */
#include "foundation/time/stopwatch.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qs {
namespace {

// The clock source captures this fixture, so the destructor must take it away before the object is
// gone.
class StopwatchTest : public testing::Test {
protected:
    StopwatchTest() {
        os::set_clock_source([this] { return now; });
    }
    ~StopwatchTest() override { os::set_clock_source({}); }

    void at(uint32_t ms) { now = ms; }

    // The first step of 100 ms stays below the wrap and the next, of 1000, crosses it, so elapsed
    // time must come from unsigned differences.
    uint32_t now = 0xFFFFFF00;  // near the wrap, which a stopwatch does not notice
};

TEST_F(StopwatchTest, PausedTimeIsLeftOut) {
    Stopwatch watch;
    clk_sw_command(watch, StopwatchCommand::reset);
    at(now + 100);
    clk_sw_command(watch, StopwatchCommand::set_pause_bit0);
    at(now + 1000);
    // The clock is 1100 ms on, but only the 100 before the pause count.
    EXPECT_EQ(clk_sw_elapsed(watch), 100u);
    clk_sw_command(watch, StopwatchCommand::clear_pause_bit0);
    at(now + 50);
    EXPECT_EQ(clk_sw_elapsed(watch), 150u);

    // Two owners pause it; one letting go keeps it halted.
    clk_sw_command(watch, StopwatchCommand::set_pause_bit0);
    clk_sw_command(watch, StopwatchCommand::set_pause_bit1);
    clk_sw_command(watch, StopwatchCommand::clear_pause_bit0);
    at(now + 500);
    EXPECT_TRUE(watch.halted());
    EXPECT_EQ(clk_sw_elapsed(watch), 150u);
    clk_sw_command(watch, StopwatchCommand::clear_pause_bit1);
    clk_sw_command(watch, StopwatchCommand::stop);
    // Stops do not add up: after two of them, a single run starts the watch again.
    clk_sw_command(watch, StopwatchCommand::stop);
    at(now + 500);
    clk_sw_command(watch, StopwatchCommand::run);
    at(now + 10);
    // The 150 held through the stop plus 10 ms of running.
    EXPECT_EQ(clk_sw_elapsed(watch), 160u);

    clk_sw_set_elapsed(watch, 1000);
    EXPECT_EQ(clk_sw_elapsed(watch), 1000u);
    clk_sw_command(watch, StopwatchCommand::reset);
    EXPECT_EQ(watch, (Stopwatch{.base = now}));
    clk_sw_command(watch, StopwatchCommand::stop);
    // On a stopped watch the value set stays as it is, although the clock moves on.
    clk_sw_set_elapsed(watch, 7);
    at(now + 10);
    EXPECT_EQ(clk_sw_elapsed(watch), 7u);
}

TEST_F(StopwatchTest, FractionsAreSixteenDotSixteen) {
    Stopwatch watch;
    clk_sw_command(watch, StopwatchCommand::stop);
    struct Case {
        uint32_t elapsed, period;
        Fixed16 fraction;
    };
    // 0x10000 stands for 1.0, so 500 of 1000 is 0x8000, and 3000 of 1000 gives 3.0 without being
    // capped. A period of 0 counts as complete. With long periods the result is approximate: 40000
    // of 40000 gives 65641 where exactly 1.0 is 65536.
    const Case cases[] = {
        {5, 0, 0x10000},
        {500, 1000, 0x8000},
        {3000, 1000, 0x30000},
        {40000, 40000, 65641},
    };
    for (const Case& c : cases) {
        clk_sw_set_elapsed(watch, c.elapsed);
        EXPECT_EQ(clk_sw_fraction(watch, c.period), c.fraction) << c.elapsed << "/" << c.period;
    }
}

TEST_F(StopwatchTest, CyclesCountWholePeriodsAndScaleThePositionInTheCurrentOne) {
    Stopwatch watch;
    clk_sw_command(watch, StopwatchCommand::stop);
    struct Case {
        uint32_t elapsed, period, limit;
        bool finished;
        int16_t position;
    };
    // 2500 at a period of 1000 is two whole cycles and half of a third, so the position on a scale
    // of 100 is 50. A limit of 3 is not yet reached; a limit of 2 is, which finishes the cycle at
    // position 0. Limit 0 never finishes. With a period of 0, any limit is met at once.
    const Case cases[] = {
        {2500, 1000, 0, false, 50},    {2500, 1000, 3, false, 50},   {2500, 1000, 2, true, 0},
        {100000, 1000, 101, false, 0}, {100000, 1000, 100, true, 0}, {100250, 1000, 0, false, 25},
        {7, 0, 0, false, 0},           {7, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        clk_sw_set_elapsed(watch, c.elapsed);
        const StopwatchCycle cycle = clk_sw_cycle(watch, c.period, 100, c.limit);
        EXPECT_EQ(cycle.finished, c.finished) << c.elapsed << "/" << c.period;
        EXPECT_EQ(cycle.position, c.position) << c.elapsed << "/" << c.period;
    }
}

TEST(Stopwatch, IsStoredInSixBytes) {
    // The first four bytes are the base, lowest byte first; then come one byte of pause bits and
    // one for the stopped flag.
    const Bytes stored = test::hex("78563412 03 01");
    ByteReader in{stored};
    const Stopwatch watch = stopwatch_decode(in);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(watch, (Stopwatch{0x12345678, 3, true}));
    ByteWriter out;
    stopwatch_encode(out, watch);
    EXPECT_EQ(out.take(), stored);
}

}  // namespace
}  // namespace qs
