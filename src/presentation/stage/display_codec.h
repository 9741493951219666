// The saved form of a display list, as the run state keeps the stage: a leading u16 0, then each element as its
// u16 size, i32 id, the class's number in place of its procedure, u16 flags, bounds, three u16 0 where the dirty
// lists were, saved bounds, the class data padded to the even size, and the size again; then a u16 0. Numbers
// name classes through a table that the saver and the reader share; pointers are never written and never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/os/bytes.h"
#include "presentation/stage/display_objects.h"

namespace qs {

namespace display_record {
inline constexpr size_t header_size = 50;
inline constexpr size_t group_size = 66;
inline constexpr size_t text_member_size = 140;
}  // namespace display_record

// Rebuilds an object from its class data (the bytes after the header, as many as the element holds). Null refuses
// the bytes, and with them the list.
using ObjectDecoder = std::unique_ptr<DisplayObject> (*)(ByteReader& data);

// A class as saved lists know it.
struct StoredClass {
    uint32_t number = 0;
    DisplayHandler handler = nullptr;
    ObjectDecoder decode = nullptr;  // null: the class keeps nothing after the header
};

// Objects whose procedure is not in the table are stored with `unknown`.
Bytes dsp_encode_list(const ObjectList& list, std::span<const StoredClass> classes, uint32_t unknown);
// Appends the saved objects to `out`, each with the id it was saved with, and moves the id counter past them.
// False, with `out` as it was, for bytes that are not such a list or name a class the table lacks.
[[nodiscard]] bool dsp_decode_list(ByteSpan bytes, std::span<const StoredClass> classes, ObjectList& out);

}  // namespace qs
