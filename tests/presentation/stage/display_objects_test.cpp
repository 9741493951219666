/*
 * Exercises the display objects of the stage: how they are hidden, purged, moved, restacked, sent
 * messages and saved. An object is a header with a handler, and every message goes through that
 * handler; Probe records them so that tests can check what was sent. Changes do not draw at once
 * but add to the object's erase and redraw lists and mark an update as pending. The main list is
 * shared state, which the fixture empties after each test. The last part checks the saved list
 * format byte by byte and then damages it.
 */
#include "presentation/stage/display_objects.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/stage/display_codec.h"
#include "support/hex.h"

namespace qs {
namespace {

using test::hex;

// An object that notes every message it gets and otherwise behaves as the default procedure.
struct Probe : DisplayObject {
    std::vector<DisplayMessageCode> heard;
    bool opaque = false;

    // The copy takes over the header and the opaque answer but starts with an empty message
    // record.
    std::unique_ptr<DisplayObject> relocate() override {
        auto copy = std::make_unique<Probe>();
        copy_header_to(*copy);
        copy->opaque = opaque;
        return copy;
    }
};

int32_t probe_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto& probe = static_cast<Probe&>(object);
    // Noted before it is handled, so a message that the default handler sends in turn comes later
    // in the record. The cast above requires that this handler is set only on a Probe.
    probe.heard.push_back(code);
    if (code == OBJ_IS_OPAQUE) return probe.opaque ? 1 : 0;
    return dsp_default_handler(object, code, message);
}

class DisplayObjects : public ::testing::Test {
protected:
    void SetUp() override { dsp_set_stage_rect({0, 0, 640, 480}); }
    void TearDown() override { dsp_reset_stage(); }

    // The list owns the object, and the reference stays good until a purge frees it. Inserting
    // with nullptr appends, so objects added later lie on top.
    Probe& add(const Rect& bounds, uint16_t flags = object_flag::back | object_flag::shown) {
        auto probe = std::make_unique<Probe>();
        probe->handler = probe_handler;
        probe->flags = flags;
        probe->bounds = bounds;
        return static_cast<Probe&>(dsp_main_list().insert(std::move(probe), nullptr));
    }
};

TEST_F(DisplayObjects, HiddenObjectStaysUntilThePurgeButIsNeitherDrawnNorHit) {
    Probe& probe = add({10, 10, 50, 50});
    dsp_hide_object(probe);
    EXPECT_FALSE(probe.has(object_flag::shown));
    // The place where it was still has to be repainted, so hiding turns the bounds into an erase
    // area.
    EXPECT_EQ(probe.erase.rects, (std::vector<Rect>{{10, 10, 50, 50}}));
    EXPECT_TRUE(dsp_update_pending());

    DisplayMessage cursor;
    cursor.point = {20, 20};
    EXPECT_EQ(probe.send(OBJ_CURSOR_HIT, &cursor), 0);

    gfx::DeviceContext dc;
    // Hiding and the hit test have already left messages in the record; only those from drawing
    // should count.
    probe.heard.clear();
    (void)dsp_draw_objects(dsp_main_list(), object_flag::all_planes, {}, &dc);
    EXPECT_EQ(probe.heard, std::vector<DisplayMessageCode>{});

    {
        const ListLock walking(dsp_main_list());
        // While a ListLock is held nothing may be freed, or a walk over the list would stand on a
        // dead object. The purge returns false and the object waits for the next one.
        EXPECT_FALSE(dsp_purge_list(dsp_main_list(), true));
        EXPECT_EQ(dsp_main_list().size(), 1u);
    }
    EXPECT_TRUE(dsp_purge_list(dsp_main_list(), true));
    // The probe reference is dangling from here on.
    EXPECT_TRUE(dsp_main_list().empty());
}

TEST_F(DisplayObjects, PurgeTellsEveryObjectAndFreesOnlyTheRemoved) {
    Probe& kept = add({0, 0, 10, 10});
    add({0, 0, 10, 10}, object_flag::back | object_flag::removed);
    EXPECT_TRUE(dsp_purge_list(dsp_main_list(), false));
    // The exact match also shows that inserting an object sends it no message.
    EXPECT_EQ(kept.heard, std::vector<DisplayMessageCode>{OBJ_BEFORE_PURGE});
    EXPECT_EQ(dsp_main_list().size(), 1u);
    // The removed object went in the first purge, so there is nothing left to free.
    EXPECT_FALSE(dsp_purge_list(dsp_main_list(), true));
}

TEST_F(DisplayObjects, AreasOffTheStageMarkNothing) {
    Probe& probe = add({0, 0, 10, 10});
    dsp_add_redraw_rect(probe, {700, 10, 720, 20});
    EXPECT_TRUE(probe.redraw.empty());
    EXPECT_FALSE(dsp_update_pending());
    // Reaches over the right edge at 640, so only the part from 630 to 640 is kept.
    dsp_add_redraw_rect(probe, {630, 10, 720, 20});
    EXPECT_EQ(probe.redraw.rects, (std::vector<Rect>{{630, 10, 640, 20}}));
    EXPECT_TRUE(dsp_update_pending());
}

TEST_F(DisplayObjects, MessagesForwardedByIdReachOnlyThatObject) {
    add({0, 0, 10, 10});
    Probe& target = add({5, 5, 25, 30});
    DisplayMessage query;
    EXPECT_EQ(dsp_send_to_id(target.id(), OBJ_PEN_WIDTH, &query), 1);
    // An unknown id is answered with 0, which differs here from the default pen width of 1.
    EXPECT_EQ(dsp_send_to_id(ObjectId{999999}, OBJ_PEN_WIDTH, &query), 0);
    // For this message 0 does not mean failure: the answer comes back in query.rect.
    EXPECT_EQ(dsp_send_to_id(target.id(), OBJ_GET_RECT, &query), 0);
    EXPECT_EQ(query.rect, (Rect{5, 5, 25, 30}));

    // A non-zero result picks the object: widths are 10 and 20, so the second one is found.
    const ObjectCallback wide = [](DisplayObject& object) { return object.bounds.width() > 15 ? 1 : 0; };
    EXPECT_EQ(dsp_find_by_callback(nullptr, wide), target.id());
    const ObjectCallback none = [](DisplayObject&) { return 0; };
    EXPECT_EQ(dsp_find_by_callback(nullptr, none), ObjectId::none);
}

TEST_F(DisplayObjects, MovingErasesTheOldAndNewPlaceAndSavesBoundsThroughTheWriter) {
    Probe& probe = add({10, 10, 20, 20});
    DisplayMessage move;
    move.rect = {100, 10, 110, 20};
    (void)probe.send(OBJ_MOVE, &move);
    EXPECT_EQ(probe.bounds, move.rect);
    // The two places are 80 pixels apart, too far for the dirty list to merge them into one.
    EXPECT_EQ(probe.erase.rects, (std::vector<Rect>{{10, 10, 20, 20}, {100, 10, 110, 20}}));
    // The default handler reports the completed move back to the object, after the OBJ_MOVE that
    // started it.
    EXPECT_EQ(probe.heard.back(), OBJ_MOVED);

    Bytes written;
    // The span does not own its bytes, so the record is copied for the check after the call.
    const BoundsWriter writer = [&](uint16_t kind, ByteSpan record) {
        EXPECT_EQ(kind, saved_bounds_record_kind);
        written = copy_of(record);
    };
    DisplayMessage save;
    save.bounds_writer = &writer;
    (void)probe.send(OBJ_SAVE_BOUNDS, &save);
    ByteWriter expected;
    expected.i32(static_cast<int32_t>(probe.id())).i32(100).i32(10).i32(110).i32(20);
    // Five 32-bit values: the id, then left, top, right and bottom. Saving also updates
    // saved_bounds in the object itself.
    EXPECT_EQ(written, expected.take());
    EXPECT_EQ(probe.saved_bounds, move.rect);
}

TEST_F(DisplayObjects, RestackingPastObjectsThatDoNotOverlapRedrawsNothing) {
    Probe& moved = add({10, 10, 30, 30});
    add({200, 200, 220, 220});
    add({300, 10, 320, 30});
    const ObjectId old_id = moved.id();

    // Restacking does not shift the object but puts a new one with a new id in the list, so
    // callers must go on with the returned id. ObjectId::none as the target means the top.
    const ObjectId new_id = dsp_restack_object(dsp_main_list(), old_id, ObjectId::none);
    ASSERT_NE(new_id, ObjectId::none);
    EXPECT_NE(new_id, old_id);
    EXPECT_EQ(dsp_main_list().last()->id(), new_id);
    // The old object stays in the list as a removed shell until a purge, which is why this
    // reference is still good.
    EXPECT_TRUE(moved.has(object_flag::removed));
    EXPECT_FALSE(moved.has(object_flag::shown));
    EXPECT_EQ(moved.handler, &dsp_default_handler);
    for (const DisplayObject& object : dsp_main_list()) {
        EXPECT_TRUE(object.redraw.empty() && object.erase.empty());
    }
    EXPECT_FALSE(dsp_update_pending());
}

TEST_F(DisplayObjects, RestackingUnderAnOverlappingObjectErasesUnlessOpaque) {
    for (const bool opaque : {false, true}) {
        // Empties the list between the two rounds, so that first() below refers to this round's
        // objects.
        dsp_reset_stage();
        dsp_set_stage_rect({0, 0, 640, 480});
        Probe& cover = add({0, 0, 40, 40});
        Probe& moved = add({10, 10, 30, 30});
        moved.opaque = opaque;
        const ObjectId new_id = dsp_restack_object(dsp_main_list(), moved.id(), cover.id());
        ASSERT_EQ(dsp_main_list().first()->id(), new_id);
        // An object that is not opaque needs its background erased before it is drawn again; an
        // opaque one covers its whole area itself. The new object is redrawn either way.
        EXPECT_EQ(moved.erase.empty(), opaque);
        EXPECT_EQ(dsp_main_list().first()->redraw.rects, (std::vector<Rect>{{10, 10, 30, 30}}));
    }
}

// A rectangle-sized class: the header and four bytes of its own.
struct Tagged : DisplayObject {
    uint32_t tag = 0;
    // Has to equal the number of bytes that encode_data writes, because the element's size word
    // counts them: 50 for the header and 4 here give 54, or 0x36.
    size_t stored_data_size() const override { return 4; }
    void encode_data(ByteWriter& out) const override { out.u32(tag); }
};

// Reads only the class's own bytes. The header fields are filled in by dsp_decode_list.
std::unique_ptr<DisplayObject> decode_tagged(ByteReader& data) {
    auto tagged = std::make_unique<Tagged>();
    tagged->tag = data.u32();
    return tagged;
}

// Does nothing beyond the default, but its own address is what ties an object to class number 7
// when it is saved.
int32_t tagged_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    return dsp_default_handler(object, code, message);
}

// Each row links a stored class number with a handler and a decoder. A class without data of its
// own has no decoder.
const StoredClass stored_classes[] = {{7, tagged_handler, decode_tagged}, {9, dsp_default_handler, nullptr}};

TEST_F(DisplayObjects, SavedListsHaveTheStoredLayoutWithClassNumbersForProcedures) {
    // Fixes the ids to 0x21 and 0x22 so that the expected bytes can be written out.
    dl_set_next_id(ObjectId{0x21});
    auto tagged = std::make_unique<Tagged>();
    tagged->handler = tagged_handler;
    tagged->flags = object_flag::middle | object_flag::shown;
    tagged->bounds = {1, 2, 3, 4};
    tagged->saved_bounds = {5, 6, 7, 8};
    tagged->tag = 0xAABBCCDD;
    rl_add_rect(tagged->redraw, {1, 1, 2, 2});  // dirty lists are never saved
    ObjectList list;
    (void)list.insert(std::move(tagged), nullptr);
    (void)list.insert(std::make_unique<DisplayObject>(), nullptr);

    const Bytes saved = dsp_encode_list(list, stored_classes, 0);
    // Each element starts with its size, which counts the size word but not the copy of it at the
    // end. Then come id, class number, flags, bounds, three zero words, saved bounds and the
    // class's data. A zero word stands at both ends of the list.
    EXPECT_EQ(saved, hex("0000"
                         "3600 21000000 07000000 1400 01000000 02000000 03000000 04000000 0000 0000 0000"
                         "     05000000 06000000 07000000 08000000 DDCCBBAA 3600"
                         "3200 22000000 09000000 0000 00000000 00000000 00000000 00000000 0000 0000 0000"
                         "     00000000 00000000 00000000 00000000 3200"
                         "0000"));

    dl_set_next_id(ObjectId{1});
    ObjectList restored;
    ASSERT_TRUE(dsp_decode_list(saved, stored_classes, restored));
    ASSERT_EQ(restored.size(), 2u);
    // A cast to a reference throws if the decoder of another class was used.
    const auto& first = dynamic_cast<const Tagged&>(*restored.first());
    EXPECT_EQ(first.id(), ObjectId{0x21});
    EXPECT_EQ(first.handler, &tagged_handler);
    EXPECT_EQ(first.tag, 0xAABBCCDDu);
    EXPECT_EQ(first.saved_bounds, (Rect{5, 6, 7, 8}));
    EXPECT_TRUE(first.redraw.empty());
    EXPECT_EQ(restored.last()->id(), ObjectId{0x22});
    // The counter was set back to 1 before decoding and now stands past the highest restored id,
    // so new objects cannot get an id already in use.
    EXPECT_EQ(dl_peek_next_id(), ObjectId{0x23});
}

// One element in hex: its size word, id, class number and flags, then zeros up to the size, then the trailer.
std::string element(uint16_t size, uint32_t id, uint32_t number, uint16_t trailer) {
    ByteWriter out;
    out.u16(size).u32(id).u32(number).u16(0);
    // These fields take 12 bytes. The check keeps a smaller size from wrapping around in the
    // unsigned subtraction.
    out.zeros(size >= 12 ? size - 12u : 0);
    out.u16(trailer);
    std::string text;
    for (const uint8_t byte : out.take()) {
        static constexpr char digits[] = "0123456789ABCDEF";
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

TEST_F(DisplayObjects, SavedListsThatDoNotHoldTogetherAreRefused) {
    const std::string good = element(50, 5, 9, 50);
    // Each text differs from the good one in one respect. In the case with class 7, size 52 leaves
    // two of the four data bytes, and the last one is cut to 100 bytes of a claimed 9000.
    for (const std::string& damaged : {
             "0100 " + good + " 0000",                            // no leading end word
             "0000 " + good,                                      // no ending word
             "0000 " + good + " 0000 00",                         // bytes after the end
             "0000 " + element(51, 5, 9, 51) + " 0000",           // odd size
             "0000 " + element(46, 5, 9, 46) + " 0000",           // smaller than the header
             "0000 " + element(50, 5, 9, 52) + " 0000",           // the trailer disagrees
             "0000 " + element(50, 0, 9, 50) + " 0000",           // id 0
             "0000 " + element(50, 5, 8, 50) + " 0000",           // a class the table lacks
             "0000 " + element(52, 5, 7, 52) + " 0000",           // the class's data cut short
             "0000 " + element(9000, 5, 9, 9000).substr(0, 200),  // past the end
         }) {
        ObjectList out;
        EXPECT_FALSE(dsp_decode_list(hex(damaged), stored_classes, out)) << damaged;
        // A refused list must not leave behind elements that were read before the fault.
        EXPECT_TRUE(out.empty());
    }
    ObjectList out;
    // The undamaged element passes, so the refusals above come from the damage and not from the
    // way element builds its text.
    EXPECT_TRUE(dsp_decode_list(hex("0000 " + good + " 0000"), stored_classes, out));
}

}  // namespace
}  // namespace qs
