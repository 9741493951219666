// The stored form of a button object's class part, as a saved presentation keeps it.
#include "engine/interaction/response_buttons.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qs::test {
namespace {

// Bits, state, button id, label, cursor and re-entry count are written in that order, and a part
// too short to hold them is read back as null.
TEST(ResponseButtons, TheClassPartIsStoredFieldByFieldAndReadBack) {
    ButtonObject button;
    button.bits = button_bit::active | button_bit::default_button | button_bit::response_button;
    button.state = DrawingState::pressed;
    button.button = btn_make_id(1, 40);
    button.label = "Go";
    button.cursor = CursorRef{0, 2};
    // The count is set to one so that the zeros at the end of the stored bytes, and the zero read
    // back, show that a running message is not carried over.
    button.reentry = 1;
    ByteWriter out;
    button.encode_class(out);
    const Bytes stored = out.take();
    ASSERT_EQ(stored.size(), ButtonObject::class_size);

    // Numbers are stored low byte first: btn_make_id(1, 40) is 0x00010028, with 40 (0x28) in the
    // low half, and becomes 28 00 01 00. The label is padded with zeros to its full capacity.
    Bytes expected = hex("0910 02000000 28000100 476F");
    expected.resize(2 + 4 + 4 + ButtonObject::label_capacity, 0);
    const Bytes tail = hex("00000000 02000000 0000");  // the cursor, and no count of a message under way
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(stored, expected);

    ByteReader in{stored};
    const std::unique_ptr<ButtonObject> back = ButtonObject::decode_class(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bits, button.bits);
    EXPECT_EQ(back->state, DrawingState::pressed);
    EXPECT_EQ(back->button, button.button);
    EXPECT_EQ(back->label, "Go");
    EXPECT_EQ(back->cursor, button.cursor);
    EXPECT_EQ(back->reentry, 0);

    Bytes bad_state = stored;
    // Byte 2 comes right after the two bytes of bits and is the low byte of the four-byte state.
    bad_state[2] = 9;
    ByteReader odd{bad_state};
    EXPECT_EQ(ButtonObject::decode_class(odd)->state, DrawingState::normal) << "a state outside 0-7 is read as 0";
    ByteReader short_part{ByteSpan{stored}.first(100)};
    EXPECT_EQ(ButtonObject::decode_class(short_part), nullptr);
}

}  // namespace
}  // namespace qs::test
