// The user's action as the judging of responses sees it: a click, a drop, a key, a menu item, a button or a typed
// entry, in one 48-byte record that is also kept with the session as an Interaction's remembered event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/flowline/node_record.h"
#include "foundation/keys/key_codes.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

// What happened. While a response is tried the kind is replaced by the response type it is judged as, so the
// values are those of ResponseType where they meet.
namespace input_kind {
inline constexpr int32_t text = 2;
inline constexpr int32_t click = 3;
inline constexpr int32_t drop = 4;
inline constexpr int32_t menu = 5;
inline constexpr int32_t key = 6;
inline constexpr int32_t button = 7;
inline constexpr int32_t conditional = 8;
inline constexpr int32_t tries = 10;
inline constexpr int32_t hot_object = 11;
}  // namespace input_kind

struct InputEvent {
    static constexpr size_t size = 48;

    int32_t kind = 0;
    IconId chosen = 0;  // the response of a menu item or a button
    Point click{};
    bool double_click = false;
    KeyCode key = 0;  // 0 for typed entries
    Point drop{};     // the centre of the dropped object
    IconId object = 0;
    int16_t object_kind = 0;
    // The typed entry while the event is judged; never stored.
    std::string_view text;

    // The stored form has a pointer where the text was; it is written as 0 and never read back.
    static std::optional<InputEvent> decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

}  // namespace qs
