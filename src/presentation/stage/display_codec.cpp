// stage/display_codec.cpp: display lists to and from their saved bytes.
#include "presentation/stage/display_codec.h"

#include <vector>

#include "platform/gfx/geometry_codec.h"

namespace qs {
namespace {

// Compares procedure addresses; the first entry that matches wins, so a procedure listed twice is
// saved under its earlier number.
const StoredClass* class_of_handler(std::span<const StoredClass> classes, DisplayHandler handler) {
    for (const StoredClass& stored : classes) {
        if (stored.handler == handler) return &stored;
    }
    return nullptr;
}

const StoredClass* class_of_number(std::span<const StoredClass> classes, uint32_t number) {
    for (const StoredClass& stored : classes) {
        if (stored.number == number) return &stored;
    }
    return nullptr;
}

void encode_element(ByteWriter& out, const DisplayObject& object, uint32_t number) {
    const size_t data_size = object.stored_data_size();
    // Rounds up to an even size: 7 bytes of class data give 57, stored as 58, and 16 give 66
    // unchanged. The 50 header bytes include the leading size field but not the trailing one.
    const size_t size = (display_record::header_size + data_size + 1) & ~size_t{1};
    const size_t start = out.size();
    out.u16(static_cast<uint16_t>(size)).i32(static_cast<int32_t>(object.id())).u32(number).u16(object.flags);
    write_rect32(out, object.bounds);
    out.u16(0).u16(0).u16(0);  // the redraw and erase lists and the reserved word are empty once drawn
    write_rect32(out, object.saved_bounds);
    object.encode_data(out);
    // Padding only fills up, so encode_data must write no more than stored_data_size announced, or
    // the closing size lands in the wrong place.
    out.pad_to(start + size);
    out.u16(static_cast<uint16_t>(size));
}

}  // namespace

// Every element has its size on both sides and the list a zero at both ends, so it can be walked
// from either end. An empty list is just the two zeros, four bytes.
Bytes dsp_encode_list(const ObjectList& list, std::span<const StoredClass> classes, uint32_t unknown) {
    ByteWriter out;
    out.u16(0);
    for (const DisplayObject& object : list) {
        const StoredClass* stored = class_of_handler(classes, object.handler);
        encode_element(out, object, stored ? stored->number : unknown);
    }
    out.u16(0);
    return out.take();
}

// Works in two stages: everything is parsed and checked into local vectors first, and only then
// inserted, which is what leaves out untouched on a refusal.
bool dsp_decode_list(ByteSpan bytes, std::span<const StoredClass> classes, ObjectList& out) {
    ByteReader in(bytes);
    if (in.u16() != 0) return false;
    std::vector<std::unique_ptr<DisplayObject>> objects;
    std::vector<ObjectId> ids;
    for (;;) {
        const uint16_t size = in.u16();
        // Tested before the zero check, so that bytes which end too early do not pass for the
        // closing zero.
        if (!in.ok()) return false;
        if (size == 0) break;
        if (size < display_record::header_size || size % 2 != 0) return false;
        // The size counts its own two bytes, already read. For size 58 this takes 56 bytes, of
        // which 48 are header and 8 class data, and the repeated size follows.
        ByteReader element(in.bytes(size - 2u));
        if (in.u16() != size || !in.ok()) return false;

        const auto id = ObjectId{element.i32()};
        const uint32_t number = element.u32();
        const uint16_t flags = element.u16();
        const Rect bounds = read_rect32(element);
        element.skip(6);
        const Rect saved_bounds = read_rect32(element);
        const StoredClass* stored = class_of_number(classes, number);
        if (!element.ok() || static_cast<int32_t>(id) <= 0 || !stored) return false;

        // The decoder also sees the padding byte, if there is one. It may leave bytes unread, but
        // reading past the end refuses the list.
        ByteReader data(element.rest());
        std::unique_ptr<DisplayObject> object =
            stored->decode ? stored->decode(data) : std::make_unique<DisplayObject>();
        if (!object || !data.ok()) return false;
        object->handler = stored->handler ? stored->handler : dsp_default_handler;
        object->flags = flags;
        object->bounds = bounds;
        object->saved_bounds = saved_bounds;
        objects.push_back(std::move(object));
        ids.push_back(id);
    }
    if (in.remaining() != 0) return false;

    ObjectId highest = ObjectId::none;
    for (size_t i = 0; i < objects.size(); ++i) {
        (void)out.insert_as(std::move(objects[i]), nullptr, ids[i]);
        if (ids[i] > highest) highest = ids[i];
    }
    // A restored id is never given out again.
    if (highest != ObjectId::none && highest >= dl_peek_next_id()) {
        // With 41 as the highest restored id and 30 next, the counter moves to 42; had it stood at
        // 50 already, it would stay.
        dl_set_next_id(ObjectId{static_cast<int32_t>(wrapping_add(static_cast<int32_t>(highest), 1))});
    }
    return true;
}

}  // namespace qs
