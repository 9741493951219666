// The sample course played straight through, and again with the player closed and opened at each place where it
// waits for the learner: the resumed course shows the same stage, holds the same values and takes the learner's
// answers as the one played on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/kernel/kernel.h"
#include "foundation/flowline/nodes.h"
#include "media/movies/movie_drivers.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/caret.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "support/player.h"

namespace qs::test {
namespace {

std::string sample_course() {
    std::ifstream in(SAMPLE_COURSE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the learner does at one place where the course waits.
struct Move {
    const char* place;
    std::function<void(Player&)> act;
    // Where the resumed stage may differ: a movie file comes back in its place, but its driver opens it afresh, not
    // on the frame where it ended.
    Rect reopened_movie{};
};

void drag(Player& player, Point from, Point to) {
    player.press(from);
    for (int n = 1; n <= 8; ++n) {
        player.move({static_cast<int16_t>(from.x + (to.x - from.x) * n / 8),
                     static_cast<int16_t>(from.y + (to.y - from.y) * n / 8)});
    }
    player.release(to);
}

// An item of a menu of the menu bar, chosen as the menu chooses it.
void choose(Player& player, std::string_view item) {
    const ui::MenuId bar = ui::window_menu(dsp_window());
    for (int32_t title = 0; title < ui::menu_item_count(bar); ++title) {
        const ui::MenuId menu = ui::sub_menu(bar, title);
        for (int32_t at = 0; at < ui::menu_item_count(menu); ++at) {
            std::string text = ui::menu_string(menu, static_cast<uint32_t>(at), ui::MF_BYPOSITION).value_or("");
            std::erase(text, '&');
            if (text != item) continue;
            (void)ui::send_message(dsp_window(), ui::WM_COMMAND, ui::menu_item_id(menu, at), 0);
            player.run();
            return;
        }
    }
    ADD_FAILURE() << "no menu item " << item;
}

const std::vector<Move>& moves() {
    const auto key = [](uint8_t virtual_key) { return [virtual_key](Player& player) { player.key(virtual_key); }; };
    const auto click = [](int16_t x, int16_t y) { return [x, y](Player& player) { player.click({x, y}); }; };
    static const std::vector<Move> all = {
        {"welcome", key(os::VK_SPACE)},
        {"shapes", click(320, 300)},
        {"buttons and marks",
         [](Player& player) {
             player.click({52, 232}).click({330, 290});
             player.key(os::VK_RETURN);
         }},
        {"motion", key(os::VK_SPACE)},
        // The movie with sound plays twice before the course waits again; the movie driver plays by the clock of
        // the machine, so the learner waits for it.
        {"movie",
         [](Player& player) {
             player.key(os::VK_SPACE);
             const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             while (nd_get_kind(ex_kernel_current_icon()) == IconKind::movie &&
                    std::chrono::steady_clock::now() < until) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                 player.advance(20).run(200);
             }
         }},
        {"chimes", key(os::VK_SPACE), {200, 240, 440, 360}},
        {"wiped", key(os::VK_SPACE)},
        {"river words", click(153, 155)},
        {"river mouth", key(os::VK_SPACE)},
        {"colours", [](Player& player) { player.type("blue\r"); }},
        {"colours, wrong", [](Player& player) { player.type("green\r"); }},
        {"colours, right", key(os::VK_SPACE)},
        {"stars", key('Y')},
        {"stars, right", key(os::VK_SPACE)},
        {"shapes asked", click(320, 280)},
        {"shapes, wrong", click(140, 280)},
        {"shapes, right", click(320, 200)},
        {"drag",
         [](Player& player) {
             drag(player, {220, 320}, {490, 305});
         }},
        {"drag, right", key(os::VK_SPACE)},
        {"planets", [](Player& player) { choose(player, "Earth"); }},
        {"planets, wrong", [](Player& player) { choose(player, "Mercury"); }},
        {"planets, right", key(os::VK_SPACE)},
        {"fruit",
         [](Player& player) {
             player.click({90, 232}).click({90, 312});
         }},
        {"fruit, right", key(os::VK_SPACE)},
        {"sum", [](Player& player) { player.type("54\r"); }},
        {"sum, wrong", [](Player& player) { player.type("56\r"); }},
        {"sum, right", key(os::VK_SPACE)},
        {"results", [](Player&) {}},
    };
    return all;
}

// Motions and frames run on the clock: each place is looked at once they have had time to end.
void settle(Player& player) {
    for (int n = 0; n < 10; ++n) player.advance(200).run();
}

struct Seen {
    std::vector<ColorRef> stage;
    IconId icon = 0;
    // The caret's place, where it shows: where the learner's typing goes.
    std::optional<Point> caret;
    std::vector<std::string> values;
};

Seen look(Player& player) {
    Seen seen;
    const Rect client = ui::client_rect(dsp_window());
    // The caret blinks on a clock of its own; the stage is looked at without it, and its place kept apart.
    const WindowId caret_owner = ui::caret_window();
    const bool caret_hidden = caret_owner != WindowId::none && ui::hide_caret(caret_owner);
    seen.stage = player.ui.pixels(dsp_window(), {client.width(), client.height()});
    if (caret_hidden) {
        seen.caret = ui::caret_position();
        (void)ui::show_caret(caret_owner);
    }
    seen.icon = ex_kernel_current_icon();
    for (const char* name : {"TotalCorrect", "TotalWrong", "JudgedInteractions", "JudgedResponses", "FirstTryCorrect",
                             "FirstTryWrong", "Checked@\"Remember my place\""}) {
        seen.values.push_back(player.eval(name));
    }
    return seen;
}

// The course opened afresh in the player, with the movie file and the plug-in that the build puts beside it.
void open_course(Player& player) {
    player.close();
    xmo_set_driver_folder(SAMPLE_MOVIE_DRIVERS);
    player.drives.make_folder("Lessons/ADDONS");
    std::filesystem::copy_file(SAMPLE_FOLDER "/ADDONS/WIPE.x32", player.drives.host("Lessons/ADDONS/WIPE.X32"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(SAMPLE_FOLDER "/CHIMES.AVI", player.drives.host("Lessons/CHIMES.AVI"),
                               std::filesystem::copy_options::overwrite_existing);
    player.ui.host.set_audio_format({22050, 1});
    player.drives.put("Lessons/Piece.qpp", sample_course());
    player.drives.put("Learners/Piece.rec", "");
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    settle(player);
}

size_t differing_pixels(const std::vector<ColorRef>& a, const std::vector<ColorRef>& b, const Rect& passed_over) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    const auto width = static_cast<size_t>(ui::client_rect(dsp_window()).width());
    size_t count = 0;
    for (size_t n = 0; n < a.size(); ++n) {
        const Point at{static_cast<int32_t>(n % width), static_cast<int32_t>(n / width)};
        if (!passed_over.contains(at)) count += a[n] != b[n] ? 1 : 0;
    }
    return count;
}

TEST(SampleCourse, ClosedAndOpenedAtEachWaitItShowsAndHoldsWhatItDidPlayedStraightThrough) {
    std::vector<Seen> straight;
    {
        Player player{PieceBuilder{}};
        open_course(player);
        for (const Move& move : moves()) {
            straight.push_back(look(player));
            move.act(player);
            settle(player);
        }
        EXPECT_EQ(player.eval("TotalCorrect"), "7");
        EXPECT_EQ(player.eval("TotalWrong"), "4");
        EXPECT_TRUE(player.alerts.empty());
    }
    // Played again, closed and opened at every place, so that each is reached by a course resumed many times.
    Player player{PieceBuilder{}};
    open_course(player);
    for (size_t place = 0; place < moves().size(); ++place) {
        SCOPED_TRACE(moves()[place].place);
        player.close();
        ASSERT_EQ(player.reopen(), Error::none);
        player.run();
        const Seen resumed = look(player);
        EXPECT_EQ(resumed.icon, straight[place].icon);
        EXPECT_EQ(resumed.caret, straight[place].caret);
        EXPECT_EQ(resumed.values, straight[place].values);
        EXPECT_EQ(differing_pixels(resumed.stage, straight[place].stage, moves()[place].reopened_movie), 0u);
        moves()[place].act(player);
        settle(player);
    }
    EXPECT_EQ(player.eval("TotalCorrect"), "7");
    EXPECT_EQ(player.eval("TotalWrong"), "4");
    EXPECT_TRUE(player.alerts.empty());
}

}  // namespace
}  // namespace qs::test
