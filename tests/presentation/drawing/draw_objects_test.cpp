/*
 * Checks the drawn objects (lines, rectangles, ovals and groups of them) in storage, in hit
 * testing and in resizing. Objects are mostly driven through send and dsp_broadcast with a
 * DisplayMessage that carries arguments in and results out. The longest test takes a group through
 * a full save and restore: the stage list is encoded as bytes, members go through callbacks, the
 * stage is reset, and both are read back and compared by ids and pixels. The others cover damaged
 * state, member and attribute formats, and the numbering of kinds.
 */
#include "presentation/drawing/draw_objects.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "foundation/geometry/rectangles.h"
#include "platform/ui/window_dc.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/screen_update.h"
#include "support/hex.h"
#include "support/plain_stage.h"

namespace qs {
namespace {

using test::hex;

constexpr ColorRef red = rgb(255, 0, 0);
constexpr Size stage_size{100, 60};
constexpr uint16_t shown_back = object_flag::back | object_flag::shown;
// How the run state's saver would number the group class in the main list.
const StoredClass stage_classes[] = {{1, gfx_group_handler, gfx_decode_group}};

class DrawObjects : public ::testing::Test, protected test::PlainStage {
protected:
    DrawObjects() : PlainStage(stage_size) {}

    // Puts a group with a thick arrowed line and a red oval on the stage. The attributes differ
    // from the defaults so that losing them in storage would show in the pixels.
    GroupObject& add_group() {
        auto group = gfx_new_group(shown_back);
        DrawAttributes thick;
        thick.pen_width = thick.pen_height = 3;
        thick.arrowheads = arrowheads::at_end;
        (void)group->list.insert(gfx_new_line(thick, {5, 50}, {60, 10}, shown_back), nullptr);
        DrawAttributes oval;
        oval.fill_color = red;
        (void)group->list.insert(gfx_new_oval(oval, {40, 20, 90, 55}, shown_back), nullptr);
        // Inserting members does not settle the group's bounds, so they are worked out here,
        // before the group joins the stage.
        gfx_group_update_bounds(*group);
        return static_cast<GroupObject&>(add(std::move(group)));
    }

    static std::vector<ObjectId> ids(const ObjectList& list) {
        std::vector<ObjectId> all;
        for (const DisplayObject& object : list) all.push_back(object.id());
        return all;
    }
};

TEST_F(DrawObjects, AGroupSurvivesSaveRestartAndResumeWithItsPixelsAndIds) {
    GroupObject& group = add_group();
    scr_update();
    const std::vector<ColorRef> shown = pixels();
    const ObjectId group_id = group.id();
    const std::vector<ObjectId> member_ids = ids(group.list);

    // Saving: the stage's list, and each object's own blocks through the callbacks.
    const Bytes stage_bytes = dsp_encode_list(dsp_main_list(), stage_classes, 0);
    EXPECT_EQ(stage_bytes.size(), 2 + display_record::group_size + 2 + 2);
    std::map<std::pair<ObjectId, int32_t>, Bytes> blocks;
    StateCallbacks callbacks;
    // Blocks are kept under the object's id and a tag. Restoring therefore depends on the stage
    // list giving the group its old id back before it asks for its members.
    callbacks.save = [&](ObjectId id, int32_t tag, ByteSpan block) {
        blocks[{id, tag}] = copy_of(block);
        return true;
    };
    callbacks.load = [&](ObjectId id, int32_t tag) -> std::optional<Bytes> {
        const auto found = blocks.find({id, tag});
        if (found == blocks.end()) return std::nullopt;
        return found->second;
    };
    DisplayMessage save;
    save.callbacks = &callbacks;
    dsp_broadcast(dsp_main_list(), 0, OBJ_SAVE_STATE, &save);
    EXPECT_EQ(save.code, 0);
    ASSERT_TRUE(blocks.count({group_id, group_members_tag}));

    // Restarting clears the stage; resuming rebuilds it from the bytes alone.
    dsp_reset_stage();
    scr_reset();
    scr_attach_window(window);
    // Brings back the group itself without its members; the broadcast that follows makes it load
    // them through the callbacks.
    ASSERT_TRUE(dsp_decode_list(stage_bytes, stage_classes, dsp_main_list()));
    DisplayMessage restore;
    restore.callbacks = &callbacks;
    dsp_broadcast(dsp_main_list(), 0, OBJ_RESTORE_STATE, &restore);
    EXPECT_EQ(restore.code, 0);
    ASSERT_EQ(dsp_main_list().size(), 1u);
    auto& resumed = dynamic_cast<GroupObject&>(*dsp_main_list().first());
    EXPECT_EQ(resumed.id(), group_id);
    EXPECT_EQ(ids(resumed.list), member_ids);
    // The whole stage is marked for redrawing, so the comparison covers every pixel and not just a
    // changed part.
    scr_invalidate_rect(dsp_stage_rect(), object_flag::back);
    scr_update();
    EXPECT_EQ(pixels(), shown);
}

// When the load callback has nothing to give, the message's code carries state_damaged back. The
// group itself stays in the list, with no members.
TEST_F(DrawObjects, AGroupWhoseMembersCannotBeHadReportsIt) {
    (void)add_group();
    const Bytes stage_bytes = dsp_encode_list(dsp_main_list(), stage_classes, 0);
    dsp_reset_stage();
    ASSERT_TRUE(dsp_decode_list(stage_bytes, stage_classes, dsp_main_list()));
    StateCallbacks nothing;
    nothing.load = [](ObjectId, int32_t) -> std::optional<Bytes> { return std::nullopt; };
    DisplayMessage restore;
    restore.callbacks = &nothing;
    dsp_broadcast(dsp_main_list(), 0, OBJ_RESTORE_STATE, &restore);
    EXPECT_EQ(restore.code, state_damaged);
    EXPECT_TRUE(dsp_main_list().first()->members()->empty());
}

TEST_F(DrawObjects, MembersAreSavedWithTheirKindNumbers) {
    ObjectList members;
    (void)members.insert(gfx_new_oval({}, {1, 2, 3, 4}, shown_back), nullptr);
    (void)members.insert(gfx_new_line({}, {1, 2}, {3, 4}, shown_back), nullptr);
    (void)members.insert(std::make_unique<DisplayObject>(), nullptr);  // a class outside the table
    const Bytes saved = gfx_encode_members(members);
    ByteReader in(saved);
    in.skip(2);
    std::vector<std::pair<uint16_t, uint32_t>> elements;
    // A size of 0 ends the list. The size counts the bytes after its own word: 4 skipped, 4 for
    // the kind, and size - 8 still to pass over, so 98 leaves 90.
    for (uint16_t size = in.u16(); size != 0 && in.ok(); size = in.u16()) {
        in.skip(4);
        elements.emplace_back(size, in.u32());
        in.skip(size - 10u + 2u);
    }
    // The plain object gets kind 0, the same number as the line, but only 50 bytes. The oval's 98
    // are 48 more, the length of the stored attributes.
    EXPECT_EQ(elements, (std::vector<std::pair<uint16_t, uint32_t>>{{98, 3}, {116, 0}, {50, 0}}));

    ObjectList restored;
    ASSERT_TRUE(gfx_decode_members(saved, restored));
    ASSERT_EQ(restored.size(), 3u);
    EXPECT_EQ(restored.first()->handler, &gfx_oval_handler);
    const auto& line = dynamic_cast<const LineObject&>(*ObjectList::next(*restored.first()));
    EXPECT_EQ(line.end, (Point{3, 4}));
    // The element that lost its class is kept, and does nothing of a line's.
    EXPECT_EQ(restored.last()->send(OBJ_PEN_WIDTH), 1);
}

TEST(DrawAttributesCodec, ObjectsKeep48Bytes) {
    DrawAttributes a;
    a.arrowheads = arrowheads::at_end;
    a.fill_color = ColorRef{0x00112233};
    a.fill_pattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    a.pen_width = 3;
    a.pen_height = 2;
    a.pen_color = rgb(255, 0, 0);
    // Numbers are stored low byte first, so 0x00112233 becomes 33 22 11 00 and red, rgb(255, 0,
    // 0), becomes FF 00 00 00. The pen's width 3 comes before its height 2.
    const Bytes object =
        hex("04 01 00 02 0100 33221100 FFFFFF00 00000000 AA55AA55AA55AA55"
            "0100 0300 0200 FF000000 FFFFFF00 0000000000000000");
    ByteWriter out;
    draw_attributes::encode_object(out, a);
    EXPECT_EQ(out.take(), object);
    ByteReader in(object);
    DrawAttributes read = draw_attributes::decode_object(in);
    // Decoding must use up the 48 bytes exactly; stopping early would throw off whatever is read
    // after them.
    EXPECT_TRUE(in.ok() && in.at_end());
    EXPECT_EQ(read, a);
}

TEST_F(DrawObjects, HitsFollowTheShapeAndItsFill) {
    DrawAttributes hollow;
    // Without a fill only the outline can be hit: the middle (30, 30) misses, while (11, 30), next
    // to the left edge, hits.
    hollow.fill_on = 0;
    auto outline = gfx_new_rect(hollow, {10, 10, 50, 50}, shown_back);
    DisplayMessage click;
    click.point = {30, 30};
    EXPECT_EQ(outline->send(OBJ_HIT_TEST, &click), 0);
    click.point = {11, 30};
    EXPECT_NE(outline->send(OBJ_HIT_TEST, &click), 0);
    EXPECT_EQ(click.hit, outline.get());

    auto oval = gfx_new_oval({}, {10, 10, 50, 50}, shown_back);
    click.point = {30, 30};
    EXPECT_NE(oval->send(OBJ_HIT_TEST, &click), 0);
    // The centre is (30, 30) and the radius 20. The point is 19 away on both axes, and 19 * 19 * 2
    // = 722 is more than 20 * 20 = 400.
    click.point = {11, 11};  // inside the bounds, outside the ellipse
    EXPECT_EQ(oval->send(OBJ_HIT_TEST, &click), 0);

    auto line = gfx_new_line({}, {0, 0}, {40, 40}, shown_back);
    // About 1.4 pixels off the diagonal, which still counts as a hit; (30, 10) below is about 14
    // pixels off and does not.
    click.point = {21, 19};
    EXPECT_NE(line->send(OBJ_HIT_TEST, &click), 0);
    click.point = {30, 10};
    EXPECT_EQ(line->send(OBJ_HIT_TEST, &click), 0);

    // Only a filled, opaque rectangle covers what is under it.
    EXPECT_EQ(outline->send(OBJ_IS_OPAQUE), 0);
    EXPECT_EQ(oval->send(OBJ_IS_OPAQUE), 0);
    EXPECT_EQ(gfx_new_rect({}, {0, 0, 5, 5}, shown_back)->send(OBJ_IS_OPAQUE), 1);
}

TEST_F(DrawObjects, ResizingAGroupMapsItsMembers) {
    auto group = gfx_new_group(shown_back);
    (void)group->list.insert(gfx_new_rect({}, {0, 0, 10, 10}, shown_back), nullptr);
    (void)group->list.insert(gfx_new_line({}, {10, 10}, {20, 20}, shown_back), nullptr);
    gfx_group_update_bounds(*group);
    // The line ends at (20, 20) and covers that pixel too, so the bounds reach 21.
    EXPECT_EQ(group->bounds, (Rect{0, 0, 21, 21}));
    (void)group->send(OBJ_SAVE_BOUNDS);

    // Dragging the corner from 21 to 42 doubles the box. The rectangle's 10 becomes 20, and the
    // line from (10, 10) to (20, 20) now runs from (20, 20) to (40, 40). The handle travels in
    // code, the new bounds in rect.
    DisplayMessage drag;
    drag.code = static_cast<int16_t>(Handle::bottom_right);
    drag.point = {42, 42};
    drag.rect = {0, 0, 42, 42};
    (void)group->send(OBJ_SET_RECT, &drag);
    EXPECT_EQ(group->list.first()->bounds, (Rect{0, 0, 20, 20}));
    const auto& line = dynamic_cast<const LineObject&>(*group->list.last());
    EXPECT_EQ(line.start, (Point{20, 20}));
    EXPECT_EQ(line.end, (Point{40, 40}));
}

TEST_F(DrawObjects, KindsAndProceduresMapBothWays) {
    EXPECT_EQ(gfx_handler_of_kind(0), &gfx_line_handler);
    EXPECT_EQ(gfx_handler_of_kind(3), &gfx_oval_handler);
    // A number with no drawing kind of its own falls back to the default handler instead of
    // failing.
    EXPECT_EQ(gfx_handler_of_kind(6), &dsp_default_handler);
    EXPECT_EQ(gfx_kind_of_handler(gfx_rect_handler), 1u);
    // A group yields 0, which is also the line's number, so a 0 from this call does not prove that
    // the object is a line.
    EXPECT_EQ(gfx_kind_of_handler(gfx_group_handler), 0u);
}

}  // namespace
}  // namespace qs
