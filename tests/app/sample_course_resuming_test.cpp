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

// A file that the build writes beside the course: its movie with sound and the plug-in of its transition.
std::string beside_course(const char* name) {
    std::ifstream in(std::filesystem::path(SAMPLE_COURSE).parent_path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the learner does at one place where the course waits.
struct Move {
    const char* place;
    std::function<void(Player&)> act;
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

// The movie with sound keeps the time of the movie driver, which is the host's own clock, not the scripted one.
void sit_through_chimes(Player& player) {
    using namespace std::chrono_literals;
    const auto giving_up = std::chrono::steady_clock::now() + 30s;
    while (player.eval("IconTitle(" + std::to_string(ex_kernel_current_icon()) + ")").starts_with("Chimes") &&
           std::chrono::steady_clock::now() < giving_up) {
        std::this_thread::sleep_for(20ms);
        player.advance(20).run();
    }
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
        {"movie",
         [](Player& player) {
             player.key(os::VK_SPACE);
             sit_through_chimes(player);
         }},
        {"movie with sound", key(os::VK_SPACE)},
        {"plug-in transition", key(os::VK_SPACE)},
        {"hot words", click(153, 155)},
        {"hot words, source", key(os::VK_SPACE)},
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

// The course opened afresh in the player.
void open_course(Player& player) {
    player.close();
    player.drives.put("Lessons/Piece.qpp", sample_course());
    player.drives.put("Lessons/CHIMES.AVI", beside_course("CHIMES.AVI"));
    player.drives.put("Lessons/ADDONS/WIPE.x32", beside_course("ADDONS/WIPE.x32"));
    player.drives.put("Learners/Piece.rec", "");
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    settle(player);
}

size_t differing_pixels(const std::vector<ColorRef>& a, const std::vector<ColorRef>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t count = 0;
    for (size_t n = 0; n < a.size(); ++n) count += a[n] != b[n] ? 1 : 0;
    return count;
}

// The course's movie is played by the driver that ships with the player.
class SampleCourse : public ::testing::Test {
protected:
    void SetUp() override { xmo_set_driver_folder(MOVIE_DRIVERS); }
    void TearDown() override { xmo_set_driver_folder({}); }
};

TEST_F(SampleCourse, ClosedAndOpenedAtEachWaitItShowsAndHoldsWhatItDidPlayedStraightThrough) {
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
        EXPECT_EQ(differing_pixels(resumed.stage, straight[place].stage), 0u);
        moves()[place].act(player);
        settle(player);
    }
    EXPECT_EQ(player.eval("TotalCorrect"), "7");
    EXPECT_EQ(player.eval("TotalWrong"), "4");
    EXPECT_TRUE(player.alerts.empty());
}

}  // namespace
}  // namespace qs::test
