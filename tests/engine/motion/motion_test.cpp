/*
 * Moves a display object by Motion icon or by dragging and reads back where its centre stands. The
 * helpers build the stored properties, a PieceBuilder collects the icons, and a Player runs the
 * piece, with the tests stepping the clock through advance() and the pointer through press(),
 * move() and release(). What is checked comes from the engine's object record, the kernel's state,
 * or expressions evaluated in the player. A change takes effect in the run() that follows it, so
 * advance() is paired with run() before the centre is read. The last tests look at encoded records
 * and at the arithmetic alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/display/engine_objects.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/motion.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/paths.h"
#include "engine/triggers/triggers.h"
#include "presentation/pictures/picture_stream.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs {
namespace {

using test::IconSpec;
using test::PieceBuilder;
using test::Player;

// Icon numbers follow the order of adding: a piece's first icon gets 7 and the next 8. The box
// must therefore be added before the Motion, and an icon put ahead of them would shift both
// numbers.
constexpr IconNumber box_icon = 7;
constexpr IconNumber motion_icon = 8;

IconId icon(IconNumber number) { return icon_id(1, number); }

// An expression property as the authoring tool stores it.
Bytes expression(const std::string& source) {
    // The compiling player has an empty piece, with no variables declared, so this suits
    // constants. An expression that names a variable is compiled against the piece that declares
    // it, as the perpetual motion test does.
    Player compiler{PieceBuilder{}};
    return compiler.compiled(source);
}

// A 20 x 20 box at the stage's top left corner, centred on (10, 10), and the Motion icon after it.
PieceBuilder::Icon add_box(PieceBuilder& piece) {
    const Rect box{0, 0, 20, 20};
    const RecordNumber picture = piece.add_record(PigWriter(box).rectangle(box).finish());
    return piece.root().add(test::display("Box").with_graphics(picture));
}

// The property holds four 16-bit values: the number of the icon to move, the object's kind, then
// dx and dy. For a motion to a point the last two are an offset from where the object stands: dx
// 144 takes the centre from x 10 to x 154.
IconSpec motion(MotionType type, int16_t dx = 0, int16_t dy = 0) {
    ByteWriter object;
    object.i16(box_icon).i16(object_kind::display).i16(dx).i16(dy);
    return test::icon_of(IconKind::motion, "Move")
        .with(selector::motion::motion_type, static_cast<uint32_t>(type))
        .with_property(tag::icon::motion_object, object.take());
}

// Gives the path in its stored form, which serves both as an icon's path property and as input to
// crv_set_points.
Bytes straight_path(Point from, Point to) {
    Path path;
    crv_insert_point(path, 0, static_cast<int16_t>(from.x), static_cast<int16_t>(from.y), false);
    crv_insert_point(path, 1, static_cast<int16_t>(to.x), static_cast<int16_t>(to.y), false);
    return crv_copy_points(path);
}

// A display the learner may drag, as its positioning lets it: along its path, or inside its area.
constexpr uint32_t movable_by_positioning = 2;
constexpr uint32_t positioning_on_path = 2;
constexpr uint32_t positioning_in_area = 4;

// The picture is drawn at the box's own place on the stage, so the centre of the rectangle decides
// where on the path or in the area a drag begins.
IconSpec movable_box(PieceBuilder& piece, const Rect& box, uint32_t positioning) {
    const RecordNumber picture = piece.add_record(PigWriter(box).rectangle(box).finish());
    return test::display("Box")
        .with_graphics(picture)
        .with(selector::display::movable, movable_by_positioning)
        .with(selector::display::positioning, positioning);
}

// A path from (100, 100) down to (100, 300), then right to (300, 300).
Bytes corner_path() {
    Path corner;
    for (const Point at : {Point{100, 100}, Point{100, 300}, Point{300, 300}}) {
        // Inserting at the current size appends, which keeps the points in the order listed.
        crv_insert_point(corner, corner.points.size(), static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), false);
    }
    return crv_copy_points(corner);
}

// A missing object is recorded as a test failure, but the helper still returns a point, so a
// comparison after it may fail as well.
Point centre() {
    Point at;
    EXPECT_TRUE(ex_obj_get_center(icon(box_icon), object_kind::display, at));
    return at;
}

// Both halves matter: the kernel must stand on the Motion icon and must be waiting there, not
// merely passing through.
bool waiting_in_motion() {
    return ex_kernel_current_icon() == icon(motion_icon) && ex_kernel_state() == KernelState::waiting;
}

// At this speed a second covers 72 pixels: after 1000 ms the centre is at 10 + 72 = 82. The checks
// at 1990 and 2010 ms then enclose the end at 2000 ms.
TEST(Motion, ASpeedOfOneTakesTwoSecondsOver144PixelsAndTheMotionWaits) {
    PieceBuilder piece;
    add_box(piece);
    piece.root().add(motion(MotionType::to_point, 144)
                         .with(selector::motion::rate_is_speed, 1)
                         .with_property(tag::expression::motion_rate, expression("1")));
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in_motion());
    // While it moves, the object carries the middle flag; the end of the motion has to take it off
    // again.
    EXPECT_EQ(ex_obj_find(icon(box_icon), object_kind::display)->flags & object_flag::middle, object_flag::middle);
    player.advance(1000).run();
    EXPECT_EQ(centre(), (Point{82, 10}));
    EXPECT_EQ(player.eval("Animating@\"Box\""), "1");
    EXPECT_EQ(player.eval("Animating@\"Move\""), "1") << "the Motion icon describes the object it moves";
    player.advance(990).run();
    EXPECT_TRUE(waiting_in_motion());
    player.advance(20).run();
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(centre(), (Point{154, 10}));
    const EngineObject* box = ex_obj_find(icon(box_icon), object_kind::display);
    EXPECT_EQ(box->tail.motion, MotionKind::still);
    EXPECT_EQ(box->flags & object_flag::middle, 0) << "back in the plane it was made in";
}

// The path is 400 pixels long and its scale runs from 0 to 1, so 1.25 lies a quarter beyond the
// end. Looping keeps .25 and puts the centre at 10 + 100 = 110; stopping keeps 1 and puts it at
// 410.
TEST(Motion, APositionBeyondThePathLoopsOrStopsAtTheEnd) {
    struct Case {
        BeyondRange mode;
        int32_t x;
        Fixed16 kept;
        const char* on_scale;
    };
    for (const Case& c :
         {Case{BeyondRange::loop, 110, fx16_one / 4, ".25"}, Case{BeyondRange::stop, 410, fx16_one, "1"}}) {
        PieceBuilder piece;
        add_box(piece);
        piece.root().add(motion(MotionType::to_path_position)
                             .with(selector::motion::beyond_range, static_cast<uint32_t>(c.mode))
                             .with_property(tag::icon::path, straight_path({10, 10}, {410, 10}))
                             .with_property(tag::expression::position_x, expression("1.25"))
                             .with_property(tag::expression::end_x, expression("1")));
        Player player{piece};
        player.run();
        EXPECT_TRUE(ex_kernel_at_end()) << "rate 0 jumps at once";
        EXPECT_EQ(centre(), (Point{c.x, 10}));
        EXPECT_EQ(ex_motion_get_movable(*ex_obj_find(icon(box_icon), object_kind::display)).position, c.kept);
        EXPECT_EQ(player.eval("PathPosition@\"Box\""), c.on_scale) << "on the scale of the Motion that moved it";
        EXPECT_EQ(player.eval("PathPosition@\"Move\""), c.on_scale);
    }
}

// The flow runs to its end while the motion stays in force, so later assignments to the variable
// still move the box. The scale runs from 0 to 100 over x 0 to 200: 50 gives 100 and 25 gives 50.
TEST(Motion, APerpetualMotionFollowsItsVariable) {
    PieceBuilder piece;
    piece.variable("Where");
    add_box(piece);
    const Bytes depends_on_where = test::stored_dependencies(0, {{TriggerEvent::variable_changed, 1}});
    ByteWriter line;
    line.i16(0).i16(10).i16(200).i16(10);
    Bytes where;
    {
        // This compiler is built from the piece itself, because the piece declares the variable
        // that the expression names.
        Player compiler{piece};
        where = compiler.compiled("Where");
    }
    piece.root().add(motion(MotionType::on_line)
                         .with(selector::motion::concurrency, 2)
                         .with_property(tag::icon::line_or_area, line.take())
                         .with_property(tag::expression::position_x, where)
                         .with_property(dependency_tag(tag::expression::position_x), depends_on_where)
                         .with_property(tag::expression::end_x, expression("100")));
    Player player{piece};
    // Set before the first run, so that the motion already finds 50 when its icon is reached.
    player.eval("Where := 50");
    player.run();
    ASSERT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(centre(), (Point{100, 10}));
    player.eval("Where := 25");
    player.run();
    EXPECT_EQ(centre(), (Point{50, 10}));
    player.eval("Where := 250");
    player.run();
    EXPECT_EQ(centre(), (Point{200, 10})) << "stopped at the end of the line";
}

// A rate of 2 without the speed setting is a duration of two seconds, whatever the distance: 200
// pixels at 100 a second. One second before the save and half a second after it give 10 + 150 =
// 160.
TEST(Motion, ASessionSavedMidMotionResumesAndFinishesIt) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    add_box(piece);
    piece.root().add(motion(MotionType::to_point, 200).with_property(tag::expression::motion_rate, expression("2")));
    Player player{piece};
    player.run();
    player.advance(1000).run();
    ASSERT_EQ(centre(), (Point{110, 10}));
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_TRUE(waiting_in_motion());
    EXPECT_EQ(centre(), (Point{110, 10}));
    player.advance(500).run();
    EXPECT_EQ(centre(), (Point{160, 10})) << "the time away does not count";
    player.advance(600).run();
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(centre(), (Point{210, 10}));
}

TEST(Motion, AWaitingMotionWhoseObjectIsErasedEndsItsWait) {
    PieceBuilder piece;
    add_box(piece);
    piece.root().add(motion(MotionType::to_point, 200).with_property(tag::expression::motion_rate, expression("2")));
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in_motion());
    // The object goes while the kernel waits for its motion to finish. The wait has to end with
    // it, since no arrival can come any more.
    ex_obj_erase(icon(box_icon), object_kind::display);
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
}

TEST(Motion, DraggingAlongAPathOrInsideAnAreaKeepsTheCentreThere) {
    PieceBuilder piece;
    add_box(piece);
    Player player{piece};
    player.run();
    EngineObject* box = ex_obj_find(icon(box_icon), object_kind::display);
    ASSERT_NE(box, nullptr);
    // The drag is set up directly on the object, without a movable display or a pointer press, so
    // ex_motion_drag_all gets the pointer's place straight from the test.
    PathMotion drag;
    drag.mode = DragMode::along_path;
    drag.segment = 1;
    crv_set_points(drag.path, straight_path({10, 10}, {10, 300}));
    ex_motion_set_path_motion(*box, drag);
    ex_motion_drag_all({40, 150});
    EXPECT_EQ(centre(), (Point{10, 150}));
    // The pointer is 100 pixels past the path's last point: the centre stops at that point and the
    // record notes that the end was reached.
    ex_motion_drag_all({40, 400});
    EXPECT_EQ(centre(), (Point{10, 300}));
    EXPECT_EQ(box->tail.path_motion.end_reached, 1);
    ex_motion_stop_all();
    EXPECT_EQ(box->tail.motion, MotionKind::still);
    // Stopping the drag stores the place along the path as a fraction, here the full 1.0 for the
    // end.
    EXPECT_EQ(box->tail.movable.position, fx16_one);

    PathMotion area;
    area.mode = DragMode::inside_area;
    area.area = {50, 50, 100, 100};
    ex_motion_set_path_motion(*box, area);
    // Each axis is held on its own: x 0 is brought up to the left edge at 50, while y 75 is
    // already inside and stays.
    ex_motion_drag_all({0, 75});
    EXPECT_EQ(centre(), (Point{50, 75}));
    ex_motion_stop_all();
}

// Both legs are 200 pixels long and the scale runs from 100 to 500, so a pixel of path is one
// unit. At (100, 150) the box is 50 along, which reads 150; at (200, 300) it is 300 along, three
// quarters of 400, which reads 400.
TEST(Motion, ADisplayDraggedAlongItsPathStaysOnItRoundASharpCornerAndKeepsItsPosition) {
    PieceBuilder piece;
    piece.root().add(movable_box(piece, {90, 90, 110, 110}, positioning_on_path)
                         .with_property(tag::icon::path, corner_path())
                         .with_property(tag::expression::begin_x, expression("100"))
                         .with_property(tag::expression::end_x, expression("500")));
    piece.root().add(test::interaction("Waiting"));
    Player player{piece};
    player.run();
    EXPECT_EQ(player.eval("Moving@\"Box\""), "0");
    // The press lands exactly on the box's centre, so the grip has no offset and the centre
    // follows the pointer's own coordinates.
    player.press({100, 100}).move({60, 150});
    EXPECT_EQ(centre(), (Point{100, 150}));
    // A drag moves the display without animating it; its place on the scale follows the pointer.
    EXPECT_EQ(player.eval("Moving@\"Box\""), "1");
    EXPECT_EQ(player.eval("Dragging@\"Box\""), "1");
    EXPECT_EQ(player.eval("Animating@\"Box\""), "0");
    EXPECT_EQ(player.eval("PathPosition@\"Box\""), "150");
    player.move({60, 340});
    EXPECT_EQ(centre(), (Point{100, 300})) << "outside the corner it waits at the vertex";
    player.move({200, 320});
    EXPECT_EQ(centre(), (Point{200, 300}));
    player.release({200, 320});
    const EngineObject* moved = ex_obj_find(icon(box_icon), object_kind::display);
    EXPECT_EQ(moved->tail.motion, MotionKind::still);
    EXPECT_EQ(moved->tail.movable.position, fx16_one * 3 / 4);
    // No Motion icon is involved, so the position is kept under the display's own icon, whose
    // begin and end values give the scale.
    EXPECT_EQ(moved->tail.movable.icon, icon(box_icon));
    EXPECT_EQ(player.eval("Dragging@\"Box\""), "0");
    EXPECT_EQ(player.eval("PathPosition@\"Box\" = PositionX@\"Box\""), "1");
    EXPECT_EQ(player.eval("PathPosition@\"Box\""), "400");
}

// The centre starts on the second leg, 200 + 100 of 400 pixels along. Press and release are at the
// same point, so the three quarters can't come from pointer movement, but from the segment found
// for the object.
TEST(Motion, ADragStartsFromThePathSegmentNearestTheObject) {
    PieceBuilder piece;
    piece.root().add(
        movable_box(piece, {190, 290, 210, 310}, positioning_on_path).with_property(tag::icon::path, corner_path()));
    piece.root().add(test::interaction("Waiting"));
    Player player{piece};
    player.run();
    player.press({200, 300}).release({200, 300});
    EXPECT_EQ(ex_obj_find(icon(box_icon), object_kind::display)->tail.movable.position, fx16_one * 3 / 4);
}

// The press is 5 pixels right of and below the centre, and this grip is taken off each pointer
// place: (120, 130) becomes (115, 125). On the scales that is 65 of 100 pixels on 0 to 10, or 6.5,
// and 75 of 100 on 100 to 200, or 175. Both count from the left and top edges although the
// opposite corner is stored first.
TEST(Motion, ADisplayDraggedInsideItsAreaKeepsItsCentreThere) {
    PieceBuilder piece;
    ByteWriter area;
    area.i16(150).i16(150).i16(50).i16(50);  // corners in either order
    piece.root().add(movable_box(piece, {90, 90, 110, 110}, positioning_in_area)
                         .with_property(tag::icon::line_or_area, area.take())
                         .with_property(tag::expression::end_x, expression("10"))
                         .with_property(tag::expression::begin_y, expression("100"))
                         .with_property(tag::expression::end_y, expression("200")));
    piece.root().add(test::interaction("Waiting"));
    Player player{piece};
    player.run();
    player.press({105, 105}).move({400, 20});
    EXPECT_EQ(centre(), (Point{150, 50}));
    player.move({120, 130}).release({120, 130});
    EXPECT_EQ(centre(), (Point{115, 125})) << "the grip on the object is kept";
    EXPECT_EQ(player.eval("PositionX@\"Box\""), "6.5");
    EXPECT_EQ(player.eval("PositionY@\"Box\""), "175");
}

// Does nothing; it merely gives the record a callback that isn't null, so that the zero in the
// encoded bytes proves something.
void keep_callback(PathMotion&) {}

TEST(Motion, ADragRecordIsStoredAtItsSizeWithItsCallbackAndPathHandleAsZero) {
    PathMotion drag;
    drag.mode = DragMode::along_path;
    drag.offset_x = 3;
    drag.offset_y = -4;
    drag.area = {1, 2, 3, 4};
    drag.segment = 2;
    drag.end_reached = 1;
    drag.callback = keep_callback;
    crv_set_points(drag.path, straight_path({0, 0}, {30, 40}));
    ByteWriter out;
    drag.encode(out);
    // Numbers are little-endian, with negative ones in two's complement, so -4 is FCFFFFFF. The
    // segment takes two bytes where the fields around it take four. The path's length comes from
    // its points, as 30 across and 40 down make 50.
    EXPECT_EQ(out.take(), test::hex("01000000 03000000 FCFFFFFF 01000000 02000000 03000000 04000000 0200 01000000"
                                    "00000000"                                  // the callback
                                    "0200 32000000 0000 0000 00000000 0000"));  // the path: 2 points, 50 long
    // The size constants have to agree with what encode() writes, even for default values; a field
    // added to one and not the other shows up here.
    ByteWriter point_motion;
    PointMotion{}.encode(point_motion);
    EXPECT_EQ(point_motion.size(), PointMotion::size);
    ByteWriter spec;
    MovableSpec{}.encode(spec);
    EXPECT_EQ(spec.size(), MovableSpec::size);
}

TEST(Motion, ClampingAndDurations) {
    // Looping brings a value back into the range by whole turns: -1/4 becomes 3/4.
    EXPECT_EQ(ex_anim_clamp(-fx16_one / 4, BeyondRange::loop), fx16_one * 3 / 4);
    EXPECT_EQ(ex_anim_clamp(fx16_one, BeyondRange::loop), fx16_one) << "1.0 itself stays";
    EXPECT_EQ(ex_anim_clamp(-5, BeyondRange::stop), 0);
    EXPECT_EQ(ex_anim_clamp(fx16_one * 2, BeyondRange::go_past), fx16_one * 2);
    // Half of the distance 11 is 5.5 and is rounded to 6 in either direction, so the results are
    // 10 + 6 = 16 and 21 - 6 = 15.
    EXPECT_EQ(ex_anim_lerp(fx16_one / 2, 10, 21), 16);
    EXPECT_EQ(ex_anim_lerp(fx16_one / 2, 21, 10), 15);
    EXPECT_EQ(ex_anim_duration(0, -1, 0, fx16_one, 100), 0u) << "a negative rate";
    // The rate is in seconds and the result in milliseconds.
    EXPECT_EQ(ex_anim_duration(0, 1.5, 0, fx16_one, 100), 1500u);
}

}  // namespace
}  // namespace qs
