/*
 * Reads and writes the fixed 48-byte record field by field; both methods must keep the same order
 * and the same gaps. The typed text is left out, and decode gives nothing when the bytes run
 * short.
 */
#include "engine/interaction/input_event.h"

namespace qs {

std::optional<InputEvent> InputEvent::decode(ByteReader& in) {
    InputEvent event;
    event.kind = in.i32();
    event.chosen = in.i32();
    in.skip(4);
    event.click.x = in.i32();
    event.click.y = in.i32();
    event.double_click = in.i32() != 0;
    event.key = in.u32();
    event.drop.x = in.i32();
    event.drop.y = in.i32();
    event.object = in.i32();
    event.object_kind = in.i16();
    in.skip(6);  // the text pointer of the judging, and padding
    if (!in.ok()) return std::nullopt;
    return event;
}

void InputEvent::encode(ByteWriter& out) const {
    out.i32(kind).i32(chosen).i32(0);
    out.i32(click.x).i32(click.y).i32(double_click ? 1 : 0);
    out.u32(key).i32(drop.x).i32(drop.y);
    out.i32(object).i16(object_kind);
    out.zeros(6);
}

}  // namespace qs
