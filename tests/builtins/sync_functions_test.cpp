#include "builtins/sync_functions.h"

#include <gtest/gtest.h>

#include "engine/session/session_timing.h"
#include "support/language_world.h"

namespace qs {
namespace {

TEST(SyncFunctions, ThePointIsTheRunningIconsStartOrEnd) {
    test::LanguageWorld world;
    const IconId display = world.add_icon("Title");
    world.open_piece();
    world.use_system_functions();

    world.icon = display;
    EXPECT_EQ(world.eval("SyncPoint()"), "0");
    EXPECT_EQ(ex_perm_get_state().sync_mode, sync_mode::started);
    EXPECT_EQ(ex_perm_get_state().sync_icon, display);
    EXPECT_EQ(world.eval("SyncPoint(1)"), "0");
    EXPECT_EQ(ex_perm_get_state().sync_mode, sync_mode::finished);
    // Only an Interaction has a matched response to wait for.
    EXPECT_EQ(world.eval("SyncPoint(2)"), "0");
    EXPECT_EQ(ex_perm_get_state().sync_mode, sync_mode::finished);

    // The root Map has started already when its calculation runs, so the point is reached at once.
    world.icon = icon_id(1, icon_number::root);
    EXPECT_EQ(world.eval("SyncPoint(7)"), "0");
    EXPECT_EQ(ex_perm_get_state().sync_icon, 0u);
    EXPECT_EQ(ex_perm_get_state().sync_mode, 0);

    // With no shell to pump messages nothing could end a wait, so it does not begin.
    EXPECT_EQ(world.eval("SyncWait(5)"), "0");
    ex_perm_set_sync_point(0, 0);
}

}  // namespace
}  // namespace qs
