/*
 * Turns a button record into its stored bytes and back, and works out which drawing state supplies
 * a part. Decoding and encoding walk the same fields in the same order, so a change to one needs
 * the same change in the other. The lookup goes by the taken bits alone; whether the state it
 * names has the part is for the caller to ask.
 */
#include "presentation/buttons/button_record.h"

#include "platform/gfx/geometry_codec.h"

namespace qs {

namespace {

constexpr uint8_t taken_bit(ButtonPart part) {
    switch (part) {
        case ButtonPart::picture: return part_bit::picture_taken;
        case ButtonPart::label: return part_bit::label_taken;
        default: return part_bit::sound_taken;
    }
}

}  // namespace

bool ButtonState::taken(ButtonPart part) const { return (parts & taken_bit(part)) != 0; }
// Each has-bit lies one above its taken bit.
bool ButtonState::has(ButtonPart part) const { return (parts & taken_bit(part) << 1) != 0; }

std::optional<ButtonRecord> ButtonRecord::decode(ByteSpan bytes) {
    ByteReader in{bytes};
    ButtonRecord record;
    record.flags = in.u8();
    record.reserved = in.u8();
    record.width = in.i16();
    record.height = in.i16();
    record.look = in.u16();
    record.sound_record = in.u16();
    for (ButtonState& state : record.states) {
        state.parts = in.u8();
        state.picture_index = in.u8();
        state.alignment = in.u8();
        state.reserved = in.u8();
        state.label = read_rect16(in);
        state.picture_offset = read_point16(in);
        state.label_style = in.u16();
    }
    // One check covers the reads above: 10 bytes of header and 8 states of 18 make 154. Shorter
    // input gives no record.
    if (!in.ok()) return std::nullopt;
    return record;
}

void ButtonRecord::encode(ByteWriter& out) const {
    out.u8(flags).u8(reserved).i16(width).i16(height).u16(look).u16(sound_record);
    for (const ButtonState& state : states) {
        out.u8(state.parts).u8(state.picture_index).u8(state.alignment).u8(state.reserved);
        write_rect16(out, state.label);
        write_point16(out, state.picture_offset);
        out.u16(state.label_style);
    }
}

DrawingState btn_resolve_state(const ButtonRecord& record, DrawingState state, ButtonPart part) {
    const int index = state_index(state);
    // The range test comes first because record.state indexes the array unchecked. State 0 ends
    // every chain, so its own taken bit is not looked at.
    if (index <= 0 || index >= drawing_state_count || !record.state(state).taken(part)) {
        return index >= 0 && index < drawing_state_count ? state : DrawingState::normal;
    }
    if (index <= state_index(DrawingState::checked)) return DrawingState::normal;
    // With its picture taken, state 6 tries 2, then 4, then 0.
    const auto unchecked = static_cast<DrawingState>(index - state_index(DrawingState::checked));
    if (!record.state(unchecked).taken(part)) return unchecked;
    if (!record.state(DrawingState::checked).taken(part)) return DrawingState::checked;
    return DrawingState::normal;
}

}  // namespace qs
