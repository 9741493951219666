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
#include "platform/gfx/bitmap.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/caret.h"
#include "platform/ui/menus.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"
#include "support/player.h"

namespace qs::test {
namespace {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the learner does at one place where the course waits, and how long the course then runs on its own before
// the next place is looked at.
struct Move {
    const char* place;
    std::function<void(Player&)> act;
    uint32_t then_ms = 2000;
    // What the course, opened again here, does on its own before it is looked at.
    std::function<void(Player&)> resumed = [](Player&) {};
};

// The movie file's driver keeps time by the host's own clock, so the course is let run in real time until it is done.
void run_in_real_time(Player& player, const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the chimes never ended";
        std::this_thread::sleep_for(20ms);
        player.advance(20).run();
    }
}

// Both Movie icons of the page play to their end, and the course goes on to wait.
void await_chimes(Player& player) {
    run_in_real_time(player, [] { return !nd_get_title(ex_kernel_current_icon(), 64).starts_with("Chimes"); });
}

// Opening the course again works out each shown movie's play state afresh, and one that had played to its end starts
// again from the first frame of its range: the page's two movies play once more, together, and end on the frame they
// ended on before.
void await_chimes_again(Player& player) {
    EXPECT_EQ(player.eval("MediaPlaying@\"Chimes\""), "1");
    run_in_real_time(player, [&] {
        return player.eval("MediaPlaying@\"Chimes\"") == "0" &&
               player.eval("MediaPlaying@\"Chimes, twice as fast\"") == "0";
    });
}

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
        {"movie",
         [](Player& player) {
             player.key(os::VK_SPACE);
             await_chimes(player);
         }},
        {"chimes", key(os::VK_SPACE), 2000, await_chimes_again},
        {"wiped", key(os::VK_SPACE)},
        {"words", key(os::VK_SPACE)},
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
void settle(Player& player, uint32_t ms = 2000) {
    constexpr uint32_t step_ms = 200;
    for (uint32_t passed = 0; passed < ms; passed += step_ms) player.advance(step_ms).run();
}

// The stage's pixels row by row, read from the window's surface at once.
std::vector<Pixel> stage_pixels(Size size) {
    ui::WindowDc dc = ui::get_dc(dsp_window());
    const gfx::Bitmap* surface = dc ? dc->surface() : nullptr;
    if (surface == nullptr || surface->is_mono()) return {};
    const Point origin = dc->device_origin();
    const Rect area = Rect::at(origin, size).intersection(surface->bounds());
    std::vector<Pixel> pixels;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const Pixel* row = surface->row32(y);
        pixels.insert(pixels.end(), row + area.left, row + area.right);
    }
    return pixels;
}

struct Seen {
    std::vector<Pixel> stage;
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
    seen.stage = stage_pixels(client.size());
    EXPECT_EQ(seen.stage.size(), static_cast<size_t>(client.width()) * static_cast<size_t>(client.height()));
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
    // The course with its movie file and the folder of its transition plug-in beside it.
    const std::filesystem::path course = SAMPLE_COURSE;
    player.drives.put("Lessons/Piece.qpp", file_text(course));
    player.drives.put("Lessons/CHIMES.AVI", file_text(course.parent_path() / "CHIMES.AVI"));
    player.drives.put("Lessons/ADDONS/WIPE.x32", file_text(course.parent_path() / "ADDONS" / "WIPE.x32"));
    player.drives.put("Learners/Piece.rec", "");
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    settle(player);
}

size_t differing_pixels(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t count = 0;
    for (size_t n = 0; n < a.size(); ++n) count += a[n] != b[n] ? 1 : 0;
    return count;
}

// The course's movie file is played by the driver that ships with the player.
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
            settle(player, move.then_ms);
        }
        EXPECT_EQ(player.eval("TotalCorrect"), "7");
        EXPECT_EQ(player.eval("TotalWrong"), "4");
        EXPECT_EQ(player.alerts, std::vector<std::string>{});
    }
    // Played again, closed and opened at every place, so that each is reached by a course resumed many times.
    Player player{PieceBuilder{}};
    open_course(player);
    for (size_t place = 0; place < moves().size(); ++place) {
        SCOPED_TRACE(moves()[place].place);
        player.close();
        ASSERT_EQ(player.reopen(), Error::none);
        player.run();
        moves()[place].resumed(player);
        const Seen resumed = look(player);
        EXPECT_EQ(resumed.icon, straight[place].icon);
        EXPECT_EQ(resumed.caret, straight[place].caret);
        EXPECT_EQ(resumed.values, straight[place].values);
        EXPECT_EQ(differing_pixels(resumed.stage, straight[place].stage), 0u);
        moves()[place].act(player);
        settle(player, moves()[place].then_ms);
    }
    EXPECT_EQ(player.eval("TotalCorrect"), "7");
    EXPECT_EQ(player.eval("TotalWrong"), "4");
    EXPECT_EQ(player.alerts, std::vector<std::string>{});
}

}  // namespace
}  // namespace qs::test
