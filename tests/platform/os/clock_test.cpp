/*
 * Checks the millisecond clock and the hook that lets a test supply its own time.
 */
#include "platform/os/clock.h"

#include <gtest/gtest.h>

namespace qs::os {
namespace {

TEST(Clock, StartsFarFromZeroAndFromItsWrap) {
    const uint32_t now = now_ms();
    EXPECT_GE(now, clock_origin_ms);
    EXPECT_LT(now, 0x80000000u);
}

TEST(Clock, AnInstalledSourceStandsInUntilItIsRemoved) {
    uint32_t virtual_time = 5;
    const ClockSource previous = set_clock_source([&] { return virtual_time; });
    EXPECT_FALSE(previous);
    EXPECT_EQ(now_ms(), 5u);
    virtual_time = 0xFFFFFFFF;
    EXPECT_EQ(now_ms(), 0xFFFFFFFFu);
    // An empty source brings the real clock back; a source left installed would keep a reference
    // to the dead local variable.
    set_clock_source({});
    EXPECT_GE(now_ms(), clock_origin_ms);
}

}  // namespace
}  // namespace qs::os
