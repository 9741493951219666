// PrintScreen as a piece calls it: the printer's options first, then the presentation window on a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/profile.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/windows.h"
#include "presentation/printing/screen_printing.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs::test {
namespace {

// PrintScreen runs in a Calculation, so its dialog opens and is answered while player.run() is
// still on the stack.
TEST(PrintScreen, APiecePrintsItsWindowAfterTheOptionsAreAccepted) {
    PieceBuilder piece;
    piece.root().add(calc("Print").calculation(compiled_calculation(PieceBuilder{}, "PrintScreen()")));
    piece.root().add(wait("Then").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    // WIN.INI names the default printer as name, driver and port, split by commas.
    ASSERT_EQ(os::write_profile_string(os::windows_folder() + "\\WIN.INI", "windows", "device", "Page,lp,LPT1:"),
              Error::none);
    std::vector<std::string> spooled;
    prn_set_spooler([&](const std::string& file) {
        spooled.push_back(file);
        return Error::none;
    });
    std::string asked;
    // The answer has to be queued before player.run(), since the dialog appears inside that call.
    // Return accepts it.
    UiSession::then([&](WindowId dialog) {
        asked = ui::window_text(dialog);
        player.ui.host.type(ui::host_window_of(dialog), "\r");
    });
    player.run();
    EXPECT_EQ(asked, "Print Setup");
    EXPECT_EQ(spooled.size(), 1u);
    // The spooler's lambda refers to the local vector, so it must not stay installed after this
    // test returns.
    prn_set_spooler({});
}

}  // namespace
}  // namespace qs::test
