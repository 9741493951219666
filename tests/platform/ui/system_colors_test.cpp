/*
 * Overrides system colours, reads them back and resets them. The index system_color_count in the
 * middle of the list must not keep the entry after it from being set, and it answers black.
 */
#include <gtest/gtest.h>

#include "platform/ui/system_metrics.h"

namespace qs::ui {
namespace {

TEST(SystemColors, ChangedColoursAreAnsweredUntilReset) {
    const ColorRef window = system_color(COLOR_WINDOW);
    const ColorIndex indices[] = {COLOR_WINDOW, system_color_count, COLOR_MENU};
    const ColorRef values[] = {colors::black, colors::black, colors::white};
    set_system_colors(indices, values);
    EXPECT_EQ(system_color(COLOR_WINDOW), colors::black);
    EXPECT_EQ(system_color(COLOR_MENU), colors::white);
    EXPECT_EQ(system_color(system_color_count), colors::black);
    reset_system_colors();
    EXPECT_EQ(system_color(COLOR_WINDOW), window);
}

}  // namespace
}  // namespace qs::ui
