#include "foundation/messages/wait_cursor.h"

#include <gtest/gtest.h>

#include "platform/os/clock.h"

namespace qs::test {
namespace {

// A clock the test moves, and the cursors shown: a frame number, or 0 for the arrow.
class WaitCursor : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = os::set_clock_source([this] { return now; });
        wc_set_hooks({.show_frame = [this](uint16_t cursor) { shown.push_back(cursor); },
                      .show_arrow = [this] { shown.push_back(0); }});
    }
    void TearDown() override {
        wc_set_hooks({});
        os::set_clock_source(previous_);
    }
    void after(uint32_t ms) {
        now += ms;
        wc_tick();
    }

    uint32_t now = 0xFFFFF000;  // close to the wrap, which must not matter
    std::vector<uint16_t> shown;

private:
    os::ClockSource previous_;
};

TEST_F(WaitCursor, AnimatesAfterADelayAndCycles) {
    wc_begin();
    after(1499);
    EXPECT_TRUE(shown.empty());
    after(1);
    for (int frame = 0; frame < 4; ++frame) after(500);
    after(499);
    EXPECT_EQ(shown, (std::vector<uint16_t>{101, 102, 103, 104, 101}));
    wc_end();
    EXPECT_EQ(shown.back(), 0);
}

TEST_F(WaitCursor, NestedPeriodsEndWithTheOutermost) {
    wc_begin();
    wc_begin();
    after(2000);
    wc_end();
    after(500);
    EXPECT_EQ(shown, (std::vector<uint16_t>{101, 102}));
    wc_end();
    EXPECT_EQ(shown, (std::vector<uint16_t>{101, 102, 0}));

    // Outside a busy period nothing moves, and an unmatched end does nothing.
    after(5000);
    wc_end();
    EXPECT_EQ(shown.size(), 3u);
}

}  // namespace
}  // namespace qs::test
