/*
 * Runs transitions from a black screen to a green image, both in memory, and checks the frames on
 * the way, the time taken and the final pixels. The fixture installs hooks through which the
 * running transition asks for property values, finds its window and calls a probe that a test can
 * set. The probe is called from inside trn_run, so it can look at a half-finished screen or press
 * a key. Hooks and the carried transition from trn_current are shared state, set before a run and
 * read during it.
 */
#include "presentation/transitions/transitions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/messages/alerts.h"
#include "platform/os/clock.h"
#include "platform/os/virtual_keys.h"
#include "support/drawing_contexts.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"
#include "support/ui_session.h"

namespace qs {
namespace {

using test::filled;

// The screens start black, so a pixel of this colour can only have come from the new image.
constexpr ColorRef new_colour = rgb(0, 200, 0);

bool is_new(const gfx::DeviceContext& dc, Point at) { return dc.pixel(at) == new_colour; }

// The right and bottom edges are excluded: {0, 0, 10, 10} counts at most 100 pixels.
int32_t new_pixels(const gfx::DeviceContext& dc, const Rect& area) {
    int32_t count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) count += is_new(dc, {x, y});
    return count;
}

class Transitions : public ::testing::Test {
protected:
    void SetUp() override {
        window = session.plain_window({0, 0, 64, 48});
        (void)ui::set_focus(window);
        trn_init();
        trn_set_hooks({.evaluate =
                           [this](IconId icon, PropertyTag tag) {
                               // Throws when a test asks for a property that has no entry in
                               // values, so icon() records one for each property it adds.
                               return values.at({icon, tag});
                           },
                       .window = [this] { return window; },
                       .keep_sound_fed =
                           [this] {
                               // Empty until a test sets it; runs without a probe go on
                               // undisturbed.
                               if (probe) probe();
                           }});
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are cleared before it goes away.
        trn_set_hooks({});
        trn_term();
    }

    // A Display icon with the transition `code`, and with smoothness and duration when they are given.
    IconId icon(TransitionCode code, std::optional<double> smoothness = {}, std::optional<double> seconds = {},
                bool whole_stage = false) {
        auto spec = test::display("Shown").with(selector::display::transition, code);
        if (whole_stage) spec.with(selector::display::whole_stage_transition, 1);
        // The byte just makes the property present. The number comes from the evaluate hook, which
        // looks in values by icon and tag.
        if (smoothness) spec.with_property(tag::expression::transition_smoothness, Bytes{1});
        if (seconds) spec.with_property(tag::expression::transition_duration, Bytes{1});
        test::PieceBuilder piece;
        // The world number grows with each call, so a test can make several icons and each piece
        // opens under a number of its own.
        const IconId id = piece.root().add(spec).id(++world);
        EXPECT_EQ(flowline.open(world, piece), Error::none);
        if (smoothness) values[{id, tag::expression::transition_smoothness}] = *smoothness;
        if (seconds) values[{id, tag::expression::transition_duration}] = *seconds;
        return id;
    }

    // Members are destroyed in reverse order, so the flowline goes before the user interface
    // session declared ahead of it.
    test::UiSession session;
    test::FlowlineSession flowline;
    WindowId window{};
    WorldNumber world = 0;
    std::map<std::pair<IconId, PropertyTag>, double> values;
    std::function<void()> probe;
};

TEST_F(Transitions, EachCodeShowsItsOwnHalfWayFrameAndEndsOnTheNewImage) {
    struct Case {
        TransitionCode code;
        std::vector<Point> shown;  // halfway
        std::vector<Point> not_yet;
    };
    const Point centre{40, 30};
    // Points are on an 80 by 60 screen. Both dissolves with an empty first list fill cells in a
    // scattered order, so just the corner, which comes last, can be named. For interlaced rows, 0
    // and 6 are shown while 5 and 11 are not, which fits groups of six filled from their first row
    // on.
    const std::vector<Case> cases = {
        {transition_code::spiral, {{0, 0}, {79, 0}}, {centre}},
        {transition_code::bands_upwards, {{0, 59}}, {{0, 0}}},
        {transition_code::bands_downwards, {{0, 0}}, {{0, 59}}},
        {transition_code::bands_rightwards, {{0, 0}}, {{79, 0}}},
        {transition_code::bands_leftwards, {{79, 0}}, {{0, 0}}},
        {transition_code::box_in, {{0, 0}, {79, 59}}, {centre}},
        {transition_code::box_out, {centre}, {{0, 0}, {79, 59}}},
        {transition_code::interlaced_rows, {{10, 0}, {10, 6}}, {{10, 5}, {10, 11}}},
        {transition_code::interlaced_columns, {{0, 10}, {6, 10}}, {{5, 10}, {11, 10}}},
        {transition_code::strips_inwards, {{0, 10}, {79, 10}}, {centre}},
        {transition_code::strips_outwards, {centre}, {{0, 10}, {79, 10}}},
        {transition_code::dissolve, {}, {{0, 0}}},
        {transition_code::cell_dissolve, {}, {{0, 0}}},
        {transition_code::pattern_dissolve, {{0, 0}, {1, 1}}, {{1, 0}, {0, 1}}},
    };
    const Rect area{0, 0, 80, 60};
    for (const Case& c : cases) {
        gfx::DeviceContext screen = filled({80, 60}, colors::black);
        const gfx::DeviceContext image = filled({80, 60}, new_colour);
        const IconId shown = icon(c.code);
        const uint32_t start = os::now_ms();
        // The icon has neither smoothness nor duration, so the run uses these same defaults.
        const int32_t half = trn_default_params(c.code).duration_ms / 2;
        std::optional<gfx::DeviceContext> halfway;
        // Takes one picture, at the first call at or after half time. It has to be a copy, because
        // the screen goes on changing until the run ends.
        probe = [&] {
            if (halfway || static_cast<int32_t>(os::now_ms() - start) < half) return;
            halfway = filled({80, 60}, colors::black);
            (void)halfway->bit_blt({}, {80, 60}, &screen, {}, gfx::rop::srccopy);
        };
        EXPECT_EQ(trn_run(screen, image, area, area, c.code, shown, TransitionUse::showing), 1) << c.code;
        // Stops the test here, since the lines below read through the optional.
        ASSERT_TRUE(halfway) << c.code;
        for (Point p : c.shown) EXPECT_TRUE(is_new(*halfway, p)) << c.code << " at " << p.x << "," << p.y;
        for (Point p : c.not_yet) EXPECT_FALSE(is_new(*halfway, p)) << c.code << " at " << p.x << "," << p.y;
        const int32_t part = new_pixels(*halfway, area);
        // Between 960 and 3840 of the 4800 pixels must be new, a wide band that still catches an
        // effect that has hardly begun or is nearly done.
        EXPECT_GT(part, 80 * 60 / 5) << c.code;
        EXPECT_LT(part, 80 * 60 * 4 / 5) << c.code;
        EXPECT_EQ(new_pixels(screen, area), 80 * 60) << c.code;
        // A dissolve's last cell is due one cell's share before the end.
        EXPECT_LE(os::now_ms() - start, static_cast<uint32_t>(2 * half)) << c.code;
        // With the 500 ms default of box_out, half is 250 and the run must take from 495 to 500
        // ms.
        EXPECT_GE(os::now_ms() - start, static_cast<uint32_t>(2 * half * 99 / 100)) << c.code;
    }
}

TEST_F(Transitions, ADissolveVisitsEachCellOnceAndTheCornerLast) {
    for (int32_t smoothness : {1, 4, 32, 100, 128}) {
        const Size grid = trn_dissolve_grid({640, 480}, smoothness);
        for (uint32_t seed : {0u, 7u, 12345u}) {
            const std::vector<Point> order = trn_dissolve_order(grid, smoothness, seed);
            // As many different cells as entries means that no cell comes twice.
            const std::set<std::pair<int32_t, int32_t>> cells = [&] {
                std::set<std::pair<int32_t, int32_t>> seen;
                for (Point p : order) seen.insert({p.x, p.y});
                return seen;
            }();
            EXPECT_EQ(order.size(), static_cast<size_t>(grid.width * grid.height)) << smoothness;
            EXPECT_EQ(cells.size(), order.size()) << smoothness;
            EXPECT_EQ(order.back(), (Point{0, 0})) << smoothness;
        }
    }
    // The default dissolve: 128 - 96 = 32 cells on the long side.
    EXPECT_EQ(trn_dissolve_grid({640, 480}, 128 - trn_default_params(transition_code::dissolve).smoothness),
              (Size{32, 24}));
    // A value of 1 still gives four cells on the long side, and three on the short side to keep
    // the 4 to 3 shape.
    EXPECT_EQ(trn_dissolve_grid({640, 480}, 1), (Size{4, 3}));

    gfx::DeviceContext screen = filled({80, 60}, colors::black);
    const gfx::DeviceContext image = filled({80, 60}, new_colour);
    const Rect area{0, 0, 80, 60};
    EXPECT_EQ(trn_run(screen, image, area, area, transition_code::dissolve, icon(transition_code::dissolve),
                      TransitionUse::showing),
              1);
    // A grid of 32 by 24 would make cells of 2.5 pixels here, so a full count also shows that
    // rounding leaves no strips between cells.
    EXPECT_EQ(new_pixels(screen, area), 80 * 60);
}

TEST_F(Transitions, TheSpiralGoesRoundFromTheOutside) {
    // Clockwise from the top left corner, with the centre last.
    const std::vector<Point> order = trn_spiral_order({3, 3});
    EXPECT_EQ(order, (std::vector<Point>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}}));
    // A single row or column has no way back, and its cells must not be counted twice.
    EXPECT_EQ(trn_spiral_order({4, 1}).size(), 4u);
    EXPECT_EQ(trn_spiral_order({1, 3}).size(), 3u);
}

TEST_F(Transitions, Bands8AtSmoothness64Are60BandsOf8FromTheBottomIn500ms) {
    gfx::DeviceContext screen = filled({640, 480}, colors::black);
    const gfx::DeviceContext image = filled({640, 480}, new_colour);
    const Rect stage{0, 0, 640, 480};
    std::vector<int32_t> shown_rows;
    // A pointer, so that the same probe can watch the second screen further down.
    gfx::DeviceContext* watched = &screen;
    probe = [&] {
        int32_t rows = 0;
        while (rows < 480 && is_new(*watched, {0, 479 - rows})) ++rows;
        // Counts the finished rows from the bottom up at x = 0 and notes a count only when it
        // differs from the last one, since the probe may be called many times between two bands.
        if (shown_rows.empty() || shown_rows.back() != rows) shown_rows.push_back(rows);
    };
    const uint32_t start = os::now_ms();
    // The changed area is just 10 by 10, but the icon asks for the whole stage, so the bands cover
    // all 480 rows.
    EXPECT_EQ(trn_run(screen, image, {0, 0, 10, 10}, stage, transition_code::bands_upwards,
                      icon(transition_code::bands_upwards, 64, 0.5, true), TransitionUse::showing),
              1);
    // An exact match, which holds only while nothing but the run's own pacing moves the clock.
    EXPECT_EQ(os::now_ms() - start, 500u);
    ASSERT_EQ(shown_rows.size(), 60u);
    // The counts go 0, 8, 16 up to 472. The full 480 is not among them, because the probe is not
    // called again after the last band.
    for (size_t i = 0; i < shown_rows.size(); ++i) EXPECT_EQ(shown_rows[i], static_cast<int32_t>(8 * i));
    EXPECT_EQ(new_pixels(screen, stage), 640 * 480);

    // Smoothness 127 is one band: drawn at once, at the end of the duration.
    shown_rows.clear();
    gfx::DeviceContext again = filled({640, 480}, colors::black);
    watched = &again;
    EXPECT_EQ(trn_run(again, image, stage, stage, transition_code::bands_upwards,
                      icon(transition_code::bands_upwards, 127, 0.5), TransitionUse::showing),
              1);
    // The probe saw no row at all before the run ended, so there was no step in between.
    EXPECT_EQ(shown_rows, (std::vector<int32_t>{0}));
}

TEST_F(Transitions, RoundedCountsAndOddValuesStillEndOnTheWholeNewImage) {
    struct Case {
        TransitionCode code;
        double smoothness;
        double seconds;
        Size size;
    };
    // 68 bands of 5 would leave two rows of 342; smoothness 127 of a box gives no step; values out of range.
    for (const Case& c :
         {Case{transition_code::bands_downwards, 64, 0.5, {100, 342}},
          Case{transition_code::box_in, 127, 0.5, {50, 50}}, Case{transition_code::box_out, 128, 0.2, {50, 50}},
          Case{transition_code::spiral, -40, 100, {30, 20}}, Case{transition_code::strips_outwards, 1000, -3, {33, 7}},
          Case{transition_code::interlaced_columns, 0, 0, {1, 1}}}) {
        gfx::DeviceContext screen = filled(c.size, colors::black);
        const gfx::DeviceContext image = filled(c.size, new_colour);
        const Rect area = Rect::at({}, c.size);
        const uint32_t start = os::now_ms();
        (void)trn_run(screen, image, area, area, c.code, icon(c.code, c.smoothness, c.seconds), TransitionUse::showing);
        // Whatever the steps left over, such as the last two rows of 342, must be filled in by the
        // end.
        EXPECT_EQ(new_pixels(screen, area), c.size.width * c.size.height) << c.code;
        // The spiral asks for 100 seconds, so this fails if the duration is not held to its limit.
        EXPECT_LE(os::now_ms() - start, static_cast<uint32_t>(max_duration_ms)) << c.code;
    }
}

TEST_F(Transitions, EscapeEndsASpiralAtOnceAndPacingDropsTypedKeys) {
    gfx::DeviceContext screen = filled({80, 60}, colors::black);
    const gfx::DeviceContext image = filled({80, 60}, new_colour);
    const Rect area{0, 0, 80, 60};
    const host::HostWindow host_window = session.host_of(window);
    // This key is already waiting when the transition starts.
    session.host.key_down(host_window, 'A', 'a');
    session.host.key_up(host_window, 'A');
    int32_t fed = 0;
    probe = [&] {
        // Equal to 20, not at least 20, so Escape is pressed once, in the middle of the run.
        if (++fed == 20) session.host.key_down(host_window, os::VK_ESCAPE, 0x1B);
    };
    const uint32_t start = os::now_ms();
    // A run cut short answers 0 where a finished one answers 1, yet the whole new image must still
    // be on the screen.
    EXPECT_EQ(trn_run(screen, image, area, area, transition_code::spiral, icon(transition_code::spiral),
                      TransitionUse::showing),
              0);
    EXPECT_LT(os::now_ms() - start, 1000u);
    EXPECT_EQ(new_pixels(screen, area), 80 * 60);
    ui::Message message;
    // Neither the earlier key nor the Escape may be left for the window to receive after the
    // transition.
    EXPECT_FALSE(ui::peek_message(message, window, ui::WM_KEYFIRST, ui::WM_KEYLAST));
}

TEST_F(Transitions, IconParametersComeFromItsPropertiesOrItsCodesDefaults) {
    // Used again for each call, so a field that a call failed to write would keep the previous
    // icon's value.
    TransitionParams params;
    EXPECT_TRUE(trn_get_params(icon(transition_code::spiral, 20, 1.25, true), TransitionUse::showing, params));
    EXPECT_EQ(params.smoothness, 20);
    EXPECT_EQ(params.duration_ms, 1250);

    // Smoothness is held between 0 and 128 and duration between 0 and 30000 ms: 500 becomes 128
    // and 40 seconds become 30000. Values below zero become 0.
    EXPECT_TRUE(trn_get_params(icon(transition_code::spiral, 500, 40, true), TransitionUse::showing, params));
    EXPECT_EQ(params.smoothness, 128);
    EXPECT_EQ(params.duration_ms, 30000);
    EXPECT_TRUE(trn_get_params(icon(transition_code::spiral, -5, -1, true), TransitionUse::showing, params));
    EXPECT_EQ(params.smoothness, 0);
    EXPECT_EQ(params.duration_ms, 0);

    // A missing value takes the code's default, and the effect keeps to the changed area.
    EXPECT_FALSE(trn_get_params(icon(transition_code::box_out, 30, {}, true), TransitionUse::showing, params));
    EXPECT_EQ(params.smoothness, 30);
    EXPECT_EQ(params.duration_ms, 500);
    EXPECT_FALSE(trn_get_params(icon(transition_code::first_plugin, {}, 2, true), TransitionUse::showing, params));
    EXPECT_EQ(params.smoothness, 0);
    EXPECT_EQ(params.duration_ms, 2000);
}

TEST_F(Transitions, ACarriedTransitionRunsOnceWithItsStoredValues) {
    gfx::DeviceContext screen = filled({80, 60}, colors::black);
    const gfx::DeviceContext image = filled({80, 60}, new_colour);
    const Rect area{0, 0, 80, 60};
    // Replaces the whole carried state. Icon 0 has no properties to ask for, so the run takes its
    // values from here, and even a negative duration must end on the new image.
    trn_current() = {.pending = true, .smoothness = 0, .duration_ms = -7};
    EXPECT_EQ(trn_run(screen, image, area, area, transition_code::bands_upwards, 0, TransitionUse::showing), 1);
    EXPECT_EQ(new_pixels(screen, area), 80 * 60);
    // The run uses up the carried transition, which is why the same call below merely copies and
    // answers 0.
    EXPECT_FALSE(trn_current().pending);
    // With nothing pending, a copy.
    gfx::DeviceContext again = filled({80, 60}, colors::black);
    EXPECT_EQ(trn_run(again, image, area, area, transition_code::bands_upwards, 0, TransitionUse::showing), 0);
    EXPECT_EQ(new_pixels(again, area), 80 * 60);
}

TEST_F(Transitions, TheScreenUpdateRunsItInsideTheChangedAreasOnly) {
    gfx::DeviceContext screen = filled({80, 60}, colors::black);
    gfx::DeviceContext image = filled({80, 60}, new_colour);
    const FrontCopyHook hook =
        trn_front_copy_hook(transition_code::box_in, icon(transition_code::box_in), TransitionUse::showing);
    const RectList areas{{{0, 0, 10, 10}, {30, 30, 40, 40}}};
    hook(areas, image, screen, {0, 0, 80, 60});
    // The two areas have 100 pixels each, so a total of 200 leaves none for the ground between
    // them.
    EXPECT_EQ(new_pixels(screen, {0, 0, 80, 60}), 200);
    EXPECT_EQ(new_pixels(screen, {30, 30, 40, 40}), 100);
    // A clip left behind would cut off whatever is drawn on this screen next.
    EXPECT_FALSE(screen.clip_region());
}

TEST_F(Transitions, AMissingPluginNamedTwiceAlertsOnce) {
    std::vector<std::string> shown;
    msg_set_alert_presenter([&](const AlertBox& box) -> std::optional<int> {
        shown.emplace_back(box.text());
        return 1;
    });
    trn_report_missing("Ripple");
    trn_report_missing("Ripple");
    trn_report_missing("Fade");
    gfx::DeviceContext screen = filled({8, 8}, colors::black);
    const gfx::DeviceContext image = filled({8, 8}, new_colour);
    // The run below meets the same missing name once more, and must not add a third alert.
    trn_current() = {.pending = true, .identifier = "qs.ripple", .display_name = "Ripple"};
    EXPECT_EQ(
        trn_run(screen, image, {0, 0, 8, 8}, {0, 0, 8, 8}, transition_code::first_plugin, 0, TransitionUse::showing),
        0);
    // Without its Addon the transition answers 0, but the new image still arrives whole.
    EXPECT_EQ(new_pixels(screen, {0, 0, 8, 8}), 64);
    // The presenter holds a reference to the local list, so it is taken out before the test
    // returns.
    msg_set_alert_presenter(nullptr);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"The transition Addon (\"Ripple\") specified by this icon is not available.",
                                        "The transition Addon (\"Fade\") specified by this icon is not available."}));
}

}  // namespace
}  // namespace qs
