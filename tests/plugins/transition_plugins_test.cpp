#include "plugins/transition_plugins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/display/presentation_window.h"
#include "platform/gfx/bitmap.h"
#include "platform/os/modules.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/windows.h"
#include "plugins/player_classes.h"
#include "plugins/plugin_host.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/stage_window.h"
#include "support/drawing_contexts.h"
#include "support/flowline_session.h"
#include "support/piece_calculations.h"
#include "support/player.h"
#include "support/scratch_drives.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

constexpr ColorRef old_colour = colors::black;
constexpr ColorRef new_colour = rgb(0, 200, 0);

int32_t new_pixels(const gfx::DeviceContext& dc, const Rect& area) {
    int32_t count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) count += dc.pixel({x, y}) == new_colour;
    return count;
}

// The wipe plug-in's counters, read through a hold of its own on the module the player loads.
class WipePlugin {
public:
    explicit WipePlugin(const std::string& path) : module_(*os::load_module(path)) {}
    ~WipePlugin() { (void)os::free_module(module_); }
    int counter(const char* name) const { return reinterpret_cast<int (*)()>(os::module_symbol(module_, name))(); }
    std::string settings() const {
        return reinterpret_cast<const char* (*)()>(os::module_symbol(module_, "wipe_plugin_settings"))();
    }

private:
    os::ModuleId module_;
};

class TransitionPlugins : public ::testing::Test {
protected:
    TransitionPlugins() {
        boa_create_symbol_dict();
        trn_init();
        trn_set_plugin_host(boa_transition_plugin_host());
    }
    ~TransitionPlugins() override {
        trn_set_plugin_host({});
        trn_term();
        boa_term();
        boa_set_hooks({});
    }

    // Puts the wipe plug-in into the ADDONS folder of a piece in LESSON, opens the piece and registers the folder.
    std::string open_piece_with_plugin() {
        drives.make_folder("LESSON/ADDONS");
        std::filesystem::copy_file(WIPE_PLUGIN, drives.host("LESSON/ADDONS/WIPE.X32"));
        boa_set_hooks({.piece_path = [] { return std::string("C:\\LESSON\\INTRO.QPP"); }, .presentation_window = {}});
        EXPECT_EQ(boa_init(), PLG_OK);
        bool registered = false;
        EXPECT_EQ(boa_register_piece_folder(registered), PLG_OK);
        EXPECT_TRUE(registered);
        return "C:\\LESSON\\ADDONS\\WIPE.X32";
    }

    UiSession session;
    ScratchDrives drives;
};

TEST_F(TransitionPlugins, APieceFolderTransitionGetsItsSettingsWipesBetweenBothContextsAndGoesWithThePiece) {
    const WipePlugin plugin{open_piece_with_plugin()};
    EXPECT_EQ(trn_find_plugin("WIPE"), 1u);
    EXPECT_EQ(trn_find_plugin("Ripple"), 0u);

    gfx::DeviceContext screen = filled({80, 60}, old_colour);
    const gfx::DeviceContext image = filled({80, 60}, new_colour);
    const Rect stage{0, 0, 80, 60};
    const Rect changed{10, 10, 50, 40};
    const std::string text = "from the left";
    trn_current() = {.pending = true,
                     .settings = Bytes(text.begin(), text.end()),
                     .smoothness = 40,
                     .duration_ms = 200,
                     .identifier = "wipe"};
    EXPECT_EQ(trn_run(screen, image, changed, stage, transition_code::first_plugin, 0, TransitionUse::showing), 1);
    EXPECT_EQ(plugin.settings(), text);
    EXPECT_EQ(plugin.counter("wipe_plugin_smoothness"), 40);
    EXPECT_EQ(plugin.counter("wipe_plugin_duration"), 200);
    EXPECT_EQ(plugin.counter("wipe_plugin_begins"), 1);
    EXPECT_EQ(plugin.counter("wipe_plugin_ends"), 1);
    // Paced over the duration in several steps, and the instance is released after its run.
    EXPECT_GT(plugin.counter("wipe_plugin_steps"), 5);
    EXPECT_EQ(plugin.counter("wipe_plugin_live"), 0);
    EXPECT_EQ(new_pixels(screen, changed), changed.width() * changed.height());
    EXPECT_EQ(new_pixels(screen, stage), changed.width() * changed.height());

    ASSERT_EQ(boa_release_piece_folder(), PLG_OK);
    EXPECT_EQ(trn_find_plugin("Wipe"), 0u);
}

TEST_F(TransitionPlugins, EscapeEndsTheRunAndThePlayerCopiesTheRest) {
    const WipePlugin plugin{open_piece_with_plugin()};
    gfx::DeviceContext screen = filled({80, 60}, old_colour);
    const gfx::DeviceContext image = filled({80, 60}, new_colour);
    const Rect stage{0, 0, 80, 60};
    const WindowId window = session.plain_window({0, 0, 80, 60});
    (void)ui::set_focus(window);
    // Escape comes while the third step is on the screen.
    int32_t fed = 0;
    trn_set_hooks({.evaluate = {},
                   .window = [window] { return window; },
                   .keep_sound_fed =
                       [&] {
                           if (++fed == 3) session.host.key_down(session.host_of(window), os::VK_ESCAPE, 0x1B);
                       }});
    trn_current() = {.pending = true, .smoothness = 40, .duration_ms = 30000, .identifier = "Wipe"};
    EXPECT_EQ(trn_run(screen, image, stage, stage, transition_code::first_plugin, 0, TransitionUse::showing), 0);
    EXPECT_EQ(plugin.counter("wipe_plugin_begins"), 1);
    EXPECT_EQ(plugin.counter("wipe_plugin_steps"), 4);
    EXPECT_EQ(plugin.counter("wipe_plugin_ends"), 1);
    EXPECT_EQ(new_pixels(screen, stage), 80 * 60);
    trn_set_hooks({});
}

// Display icons, each with a black box and the plug-in transition of that name.
PieceBuilder boxes_shown_by(std::string_view name, int count) {
    PieceBuilder piece;
    for (int i = 0; i < count; ++i) {
        const Rect box{10 + 50 * i, 10, 50 + 50 * i, 50};
        piece.root().add(display("Box")
                             .with_graphics(piece.add_record(PigWriter(box).rectangle(box).finish()))
                             .with(selector::display::transition, transition_code::first_plugin)
                             .with_property(tag::icon::transition_name, stored_text(name))
                             .with_property(tag::icon::transition_name + 1, stored_text(name))
                             .with_property(tag::icon::transition_name + 2, Bytes{'s', 'l', 'o', 'w'}));
    }
    return piece;
}

// In the running player: a Display icon whose transition is a plug-in beside the piece shows through it.
TEST(TransitionPluginsPlayer, ADisplayIconShowsThroughAPluginTransitionBesideThePiece) {
    Player player{boxes_shown_by("Wipe", 1)};
    player.drives.make_folder("Lessons/ADDONS");
    std::filesystem::copy_file(WIPE_PLUGIN, player.drives.host("Lessons/ADDONS/WIPE.X32"));
    const WipePlugin plugin{"C:\\Lessons\\ADDONS\\WIPE.X32"};
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(plugin.counter("wipe_plugin_begins"), 1);
    EXPECT_EQ(plugin.counter("wipe_plugin_ends"), 1);
    EXPECT_EQ(plugin.settings(), "slow");
    EXPECT_TRUE(player.alerts.empty());
    EXPECT_EQ(player.ui.shown(dsp_window(), {15, 15}) & 0xFFFFFF, 0u);
    EXPECT_EQ(player.ui.shown(dsp_window(), {45, 45}) & 0xFFFFFF, 0u);
    EXPECT_EQ(player.ui.shown(dsp_window(), {60, 15}) & 0xFFFFFF, 0xFFFFFFu);
    player.close();
    EXPECT_EQ(plugin.counter("wipe_plugin_live"), 0);
    EXPECT_EQ(trn_find_plugin("Wipe"), 0u);
}

TEST(TransitionPluginsPlayer, AMissingPluginTransitionNamedByTwoIconsAlertsOnce) {
    Player player{boxes_shown_by("Ripple", 2)};
    player.run();
    EXPECT_EQ(player.alerts,
              std::vector<std::string>{"The transition Addon (\"Ripple\") specified by this icon is not available."});
    EXPECT_EQ(player.ui.shown(dsp_window(), {15, 15}) & 0xFFFFFF, 0u);
    EXPECT_EQ(player.ui.shown(dsp_window(), {65, 15}) & 0xFFFFFF, 0u);

    // Once the piece has closed, opening it again tells of the missing plug-in again.
    player.alerts.clear();
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(player.alerts.size(), 1u);
}

// A called piece that names the plug-in beside the course as its way out, with settings, duration and smoothness
// of its own, and goes back at once. Its expressions are compiled in a player of their own: build it before the
// caller's player opens.
PieceBuilder called_leaving_through_wipe() {
    PieceBuilder called;
    called.setting(selector::piece::exit_transition, transition_code::first_plugin);
    called.root().property(tag::piece::exit_transition_name, stored_text("Wipe"));
    called.root().property(tag::piece::exit_transition_id, stored_text("Wipe"));
    called.root().property(tag::piece::exit_transition_settings, Bytes{'b', 'a', 'c', 'k'});
    called.root().property(tag::expression::transition_duration, expression("0.5"));
    called.root().property(tag::expression::transition_smoothness, expression("20"));
    called.root().add(calc("Home").calculation(compiled_calculation(called, "Quit(0)")));
    return called;
}

// The caller's player, with the called piece beside it as Second and the wipe in the course's ADDONS folder.
void put_beside(Player& player, const PieceBuilder& called) {
    player.drives.make_folder("Lessons/ADDONS");
    std::filesystem::copy_file(WIPE_PLUGIN, player.drives.host("Lessons/ADDONS/WIPE.X32"));
    const Bytes second = called.file();
    player.drives.put("Lessons/Second.qpp", std::string{second.begin(), second.end()});
}

const Rect returned_box{10, 10, 50, 50};

Bytes box_picture() { return PigWriter(returned_box).rectangle(returned_box).finish(); }

// Returning, the caller's stage comes back through the exit transition of the piece left.
TEST(TransitionPluginsPlayer, ThePieceReturnedToShowsThroughTheExitTransitionOfThePieceLeft) {
    PieceBuilder caller;
    caller.root().add(calc("Go").calculation(compiled_calculation(caller, "JumpFileReturn(\"Second\")")));
    caller.root().add(display("Box").with_graphics(caller.add_record(box_picture())));
    caller.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    const PieceBuilder called = called_leaving_through_wipe();

    Player player{caller};
    put_beside(player, called);
    const WipePlugin plugin{"C:\\Lessons\\ADDONS\\WIPE.X32"};
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_TRUE(player.alerts.empty());
    EXPECT_EQ(plugin.counter("wipe_plugin_begins"), 1);
    EXPECT_EQ(plugin.settings(), "back");
    EXPECT_EQ(plugin.counter("wipe_plugin_duration"), 500);
    EXPECT_EQ(plugin.counter("wipe_plugin_smoothness"), 20);
    EXPECT_EQ(player.ui.shown(dsp_window(), {15, 15}) & 0xFFFFFF, 0u);
}

// A called piece of another stage size gives the window back its own size on the return, which leaves the window a
// repaint of its own to do. The stage shown before the jump still comes back through the exit transition, not
// through that repaint; a repaint asked for later shows it as it stands.
TEST(TransitionPluginsPlayer, TheExitTransitionShowsAlsoWhenTheWindowTakesBackItsSize) {
    PieceBuilder caller;
    caller.root().add(display("Box").with_graphics(caller.add_record(box_picture())));
    caller.root().add(wait("Before").with(selector::wait::ends_on_key, 1));
    caller.root().add(calc("Go").calculation(compiled_calculation(caller, "JumpFileReturn(\"Second\")")));
    caller.root().add(wait("After").with(selector::wait::ends_on_key, 1));
    PieceBuilder called = called_leaving_through_wipe();
    called.setting(selector::piece::window_size, static_cast<uint32_t>(StageKind::vga));

    Player player{caller};
    put_beside(player, called);
    const WipePlugin plugin{"C:\\Lessons\\ADDONS\\WIPE.X32"};
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    const Size own_size = ui::client_rect(dsp_window()).size();
    player.key(os::VK_SPACE);
    EXPECT_TRUE(player.alerts.empty());
    EXPECT_EQ(ui::client_rect(dsp_window()).size(), own_size);
    EXPECT_EQ(plugin.counter("wipe_plugin_begins"), 1);
    EXPECT_EQ(plugin.counter("wipe_plugin_ends"), 1);
    EXPECT_EQ(player.ui.shown(dsp_window(), {15, 15}) & 0xFFFFFF, 0u);

    (void)ui::invalidate_rect(dsp_window(), nullptr, true);
    player.run();
    EXPECT_EQ(plugin.counter("wipe_plugin_begins"), 1);
    EXPECT_EQ(player.ui.shown(dsp_window(), {15, 15}) & 0xFFFFFF, 0u);
    EXPECT_EQ(player.ui.shown(dsp_window(), {60, 15}) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace qs::test
