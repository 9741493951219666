// An embedded object as a piece stores it inside a picture and the run state keeps it: a 42-byte header with the
// object's rectangle and trigger, then the object's data, then a packed DIB of the object as last drawn.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

// What a click on the object does.
enum class OleTriggerKind : int16_t { none = 0, single_click = 1, double_click = 2 };

struct StoredOleObject {
    static constexpr size_t header_size = 42;

    Rect rect;
    OleTriggerKind trigger_kind = OleTriggerKind::none;
    int16_t trigger_verb = 0;
    int16_t trigger_option = 0;  // kept as it was stored; nothing in the player reads it
    bool iconic = false;
    Bytes data;
    Bytes picture;  // empty when none was stored

    // None when the header or a part it names lies outside the record.
    static std::optional<StoredOleObject> decode(ByteSpan record);
    Bytes encode() const;
};

}  // namespace qs
