// A piece run by the player from its command line to its end: the main loop steps the flowline between messages,
// and a piece that keeps its learners' place is resumed in the next run.
#include <gtest/gtest.h>

#include <string>

#include "app/start_up.h"
#include "engine/icons/icon_types.h"
#include "engine/kernel/kernel.h"
#include "engine/session/session_timing.h"
#include "foundation/files/settings.h"
#include "foundation/flowline/selectors.h"
#include "support/piece_builder.h"
#include "support/scratch_drives.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

TEST(RunningAPiece, TheMainLoopRunsTheFlowlineAndTheNextRunResumesIt) {
    ScratchDrives drives;
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    piece.root().add(calc("One"));
    piece.root().add(calc("Two"));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    const Bytes file = piece.file();
    drives.put("Lessons/Steps.qpp", std::string(file.begin(), file.end()));
    drives.make_folder("Learners");

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        UiSession ui;
        IconId seen = 0;
        KernelState state = KernelState::enter;
        int sessions = 0;
        ui.host.on_starved = [&](host::ScriptedHost& host) {
            // The player sleeps only once the flowline waits.
            seen = ex_kernel_current_icon();
            state = ex_kernel_state();
            sessions = ex_perm_get_state().sessions;
            host.queue(host::QuitRequested{});
        };
        (void)ini_put_string(setting::records_location, "C:\\Learners");
        EXPECT_EQ(app_run("C:\\Lessons\\Steps.qpp"), exit_success);
        EXPECT_EQ(seen, icon_id(1, 9));
        EXPECT_EQ(state, KernelState::waiting);
        EXPECT_EQ(sessions, run + 1);
        EXPECT_TRUE(drives.exists("Learners/Steps.rec"));
    }
}

}  // namespace
}  // namespace qs::test
