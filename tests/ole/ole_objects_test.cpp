/*
 * Checks the stored OLE object on its own and in pieces that run without a support library.
 * Records are packed again and compared byte for byte after passing through the decoder, a display
 * object, saved state or the OLE functions. Display objects are driven by messages, where the
 * answer lies in the return value and in fields of the message. The piece tests look for the
 * stored red picture, since there is no server to draw the object.
 */
#include "ole/ole_objects.h"

#include <gtest/gtest.h>

#include "engine/display/display_icons.h"
#include "ole/ole_support.h"
#include "platform/gfx/dib.h"
#include "presentation/pictures/picture_stream.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A 2 x 2 packed DIB of one colour, 24 bits a pixel.
Bytes solid_dib(uint8_t red, uint8_t green, uint8_t blue) {
    ByteWriter out;
    gfx::DibInfo::make(2, 2, 24).encode(out);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) out.u8(blue).u8(green).u8(red);
        // Two pixels take 6 bytes, and a DIB row is filled up to a multiple of 4, here 8.
        out.zeros(2);
    }
    return out.take();
}

Bytes stored_object(const Rect& rect, OleTriggerKind trigger, Bytes picture) {
    StoredOleObject stored;
    stored.rect = rect;
    stored.trigger_kind = trigger;
    stored.trigger_verb = 1;
    stored.data = hex("'object data'");
    stored.picture = std::move(picture);
    return stored.encode();
}

// The header takes 42 bytes, little-endian. Its last four numbers are the place and size of the
// picture, then of the data, though the data is stored first: the data is at 0x2A, or 42, with
// size 4, so the picture starts at 0x2E, or 46, and its 3 bytes end at 49, the total that opens
// the record as 0x31.
TEST(StoredOleObject, TheHeaderNamesTheDataThenThePicture) {
    // Written out from the record's table: 49 bytes in all, the rectangle (10, 20)-(110, 70), a double-click
    // trigger with verb 1, the data "DATA" at 42 and the picture "PIC" after it.
    const Bytes record =
        hex("31000000 0000 00000000 0A00 1400 6E00 4600 0200 0100 0000 0000"
            "2E000000 03000000 2A000000 04000000 'DATA' 'PIC'");
    const std::optional<StoredOleObject> stored = StoredOleObject::decode(record);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rect, (Rect{10, 20, 110, 70}));
    EXPECT_EQ(stored->trigger_kind, OleTriggerKind::double_click);
    EXPECT_EQ(stored->trigger_verb, 1);
    EXPECT_FALSE(stored->iconic);
    EXPECT_EQ(stored->data, hex("'DATA'"));
    EXPECT_EQ(stored->picture, hex("'PIC'"));
    EXPECT_EQ(stored->encode(), record);

    // A total beyond the record, or a part reaching past the total, is refused.
    for (const size_t cut : {size_t{48}, size_t{41}}) {
        // 48 is one byte short of the total; 41 does not even hold the header.
        EXPECT_FALSE(StoredOleObject::decode(ByteSpan(record).first(cut))) << cut;
    }
    // The data's size becomes 9, and 42 + 9 = 51 reaches past 49.
    Bytes long_data = record;
    long_data[38] = 9;
    EXPECT_FALSE(StoredOleObject::decode(long_data));
    // Sets the top bit of the picture's place, which then reads as a negative number.
    Bytes negative = record;
    negative[29] = 0x80;
    EXPECT_FALSE(StoredOleObject::decode(negative));
}

TEST(OleObjects, TheTriggerAnswersOnlyItsOwnClickAndTheStateKeepsTheRecordWhole) {
    const Bytes record = stored_object({10, 10, 50, 30}, OleTriggerKind::double_click, solid_dib(255, 0, 0));
    std::unique_ptr<OleDisplayObject> object = ole_new_display_object(record);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->bounds, (Rect{10, 10, 50, 30}));

    // A hit answers -1 and leaves the object in the message; a miss answers 0.
    DisplayMessage hit;
    hit.point = {20, 20};
    EXPECT_EQ(object->send(OBJ_HIT_TEST, &hit), -1);
    EXPECT_EQ(hit.hit, object.get());
    hit.point = {60, 20};
    EXPECT_EQ(object->send(OBJ_HIT_TEST, &hit), 0);

    // With a double-click trigger the first click, with code 0, is not taken and answers 0; the
    // second sets the trigger off and answers 1.
    DisplayMessage click;
    click.point = {20, 20};
    EXPECT_EQ(object->send(OBJ_MOUSE_DOWN, &click), 0);
    click.code = 1;  // the second click of a double click
    EXPECT_EQ(object->send(OBJ_MOUSE_DOWN, &click), 1);

    // Both callbacks share this one block: save fills it and load hands it to another object. Save
    // copies the bytes because a span only views memory that belongs to the caller.
    std::optional<Bytes> saved;
    const StateCallbacks callbacks{
        .save =
            [&](ObjectId, int32_t, ByteSpan block) {
                saved = Bytes(block.begin(), block.end());
                return true;
            },
        .load = [&](ObjectId, int32_t) { return saved; },
    };
    DisplayMessage save;
    save.callbacks = &callbacks;
    EXPECT_EQ(object->send(OBJ_SAVE_STATE, &save), 0);
    EXPECT_EQ(save.code, 0);
    EXPECT_EQ(saved, record);

    // Given only its handler, so the record it packs afterwards comes from the restored state.
    auto restored = std::make_unique<OleDisplayObject>();
    restored->handler = ole_object_handler;
    DisplayMessage restore;
    restore.callbacks = &callbacks;
    EXPECT_EQ(restored->send(OBJ_RESTORE_STATE, &restore), 0);
    EXPECT_EQ(ole_pack_object(*restored), record);

    // An object whose record could not be read has nothing to save.
    (void)restored->send(OBJ_FREE);
    DisplayMessage empty;
    empty.callbacks = &callbacks;
    // The send itself still answers 0; that nothing was saved shows in code.
    EXPECT_EQ(restored->send(OBJ_SAVE_STATE, &empty), 0);
    EXPECT_EQ(empty.code, 1223);
}

PieceBuilder piece_with_object(bool asks_for_ole) {
    PieceBuilder piece;
    const Rect rect{10, 10, 50, 30};
    const Bytes stored = stored_object(rect, OleTriggerKind::none, solid_dib(255, 0, 0));
    const RecordNumber picture =
        piece.add_record(PigWriter({0, 0, 60, 40}).embedded(pig_op::ole_object, rect, stored).finish());
    piece.root().add(display("Chart").with_graphics(picture));
    if (asks_for_ole) piece.record(header_word::ole_data, hex("'container'"));
    return piece;
}

TEST(OleObjects, WithoutTheSupportLibraryAPieceShowsItsObjectsAsTheirPictures) {
    // The player starts with a piece that does not ask for OLE, so the answer to the alert can be
    // set before the asking piece is opened.
    Player player{piece_with_object(false)};
    player.alert_button = 2;  // Continue Without OLE
    player.rewrite(piece_with_object(true));
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_EQ(player.alerts[0], "Cannot load a DLL needed for OLE: \"Q3WOLE32.DLL\".");
    EXPECT_FALSE(ole_support_loaded());
    EXPECT_EQ(player.ui.shown(dsp_window(), {30, 20}) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(player.ui.shown(dsp_window(), {55, 35}) & 0xFFFFFF, 0xFFFFFFu);

    // The next piece that asks tries again.
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(player.alerts.size(), 2u);
}

// No library is put in place here either, so looking for it would have raised the alert.
TEST(OleObjects, APieceThatDoesNotAskForOleNeverLooksForTheLibrary) {
    Player player{piece_with_object(false)};
    player.run();
    EXPECT_TRUE(player.alerts.empty());
    EXPECT_EQ(player.ui.shown(dsp_window(), {30, 20}) & 0xFFFFFF, 0xFF0000u);
}

TEST(OleObjects, WithoutAServerTheFunctionsLeaveTheStoredObjectAsItIs) {
    Player player{piece_with_object(false)};
    player.run();
    const std::string chart = player.eval(R"(IconID@"Chart")");
    // The functions that act run only in calculations.
    const auto act = [&](const std::string& function, const std::string& more) {
        return player.calculate(function + "(" + chart + more + ")");
    };
    const auto ask = [&](const std::string& function) { return player.eval(function + "(" + chart + ")"); };
    OleDisplayObject* object = ex_ole_find_object(std::stoi(chart));
    ASSERT_NE(object, nullptr);
    // Kept for the comparison further down, which catches a function that changes the object
    // without a server.
    const std::optional<Bytes> stored = ole_pack_object(*object);
    ASSERT_TRUE(stored);

    EXPECT_EQ(act("OLESetTrigger", ", 2"), "");
    EXPECT_EQ(act("OLESetTriggerVerb", R"(, "")"), "");
    for (const char* acting : {"OLEDoVerb", "OLEIconize", "OLESetAutoUpdate"})
        EXPECT_EQ(act(acting, ", 1"), "") << acting;
    EXPECT_EQ(act("OLEUpdateNow", ""), "");
    // Still the stored 0, not the 2 given above.
    for (const char* query : {"OLEGetTrigger"}) EXPECT_EQ(ask(query), "0") << query;
    // Verb names come from the server, so without one the stored verb 1 has no name to give.
    for (const char* query : {"OLEGetObjectVerbs", "OLEGetTriggerVerb"}) EXPECT_EQ(ask(query), "") << query;
    EXPECT_EQ(ole_pack_object(*object), stored) << "the record is saved as it was stored";

    // Only a Display or Interaction icon has an object.
    EXPECT_EQ(player.eval("OLEGetTrigger(IconID)"), "0");
    EXPECT_TRUE(player.alerts.empty());
}

}  // namespace
}  // namespace qs::test
