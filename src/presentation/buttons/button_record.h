// A button as its record describes it: how it looks in each of its eight drawing states, where its label and
// picture go, which sound each state plays; the stored form of 154 bytes, and which state supplies a part that a
// state takes from another.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

// Drawing states: 0 to 3, and the same four looks checked.
enum class DrawingState : uint8_t {
    normal = 0,
    pointer_over = 1,
    pressed = 2,
    disabled = 3,
    checked = 4,
    checked_pointer_over = 5,
    checked_pressed = 6,
    checked_disabled = 7,
};
inline constexpr int drawing_state_count = 8;

constexpr int state_index(DrawingState state) { return static_cast<int>(state); }
constexpr bool btn_state_pressed(DrawingState s) {
    return s == DrawingState::pressed || s == DrawingState::checked_pressed;
}
constexpr bool btn_state_disabled(DrawingState s) {
    return s == DrawingState::disabled || s == DrawingState::checked_disabled;
}
constexpr bool btn_state_checked(DrawingState s) { return state_index(s) >= state_index(DrawingState::checked); }

// The looks of native buttons.
enum class ButtonKind : uint16_t {
    none = 0,
    win_classic_push = 1,
    mac_push = 2,
    win95_push = 3,
    win95_check = 4,
    win95_radio = 5,
};

namespace button_flag {
inline constexpr uint8_t custom = 0x01;          // drawn from a picture strip
inline constexpr uint8_t native = 0x02;          // drawn in the look of its kind
inline constexpr uint8_t bitmap_strip = 0x04;    // drawn from a monochrome bitmap of the program
inline constexpr uint8_t label_moves = 0x08;     // the label moves 1 right and 1 down when pressed
inline constexpr uint8_t check_box = 0x10;       // a release toggles its checked state
inline constexpr uint8_t picture_beside = 0x20;  // the picture at the left, the label to its right
inline constexpr uint8_t shaped = 0x40;          // custom: hit only on its picture; strip: drawn through its mask
inline constexpr uint8_t checkable = 0x80;       // a custom button that has checked looks
}  // namespace button_flag

// The three parts of a state.
enum class ButtonPart : uint8_t { picture = 0, label = 1, sound = 2 };

namespace part_bit {
inline constexpr uint8_t picture_taken = 0x01;
inline constexpr uint8_t has_picture = 0x02;
inline constexpr uint8_t sound_taken = 0x04;
inline constexpr uint8_t has_sound = 0x08;
inline constexpr uint8_t label_taken = 0x10;
inline constexpr uint8_t has_label = 0x20;
}  // namespace part_bit

enum class LabelAlignment : uint8_t { centred = 0, left = 1, right = 2 };

struct ButtonState {
    uint8_t parts = 0;
    uint8_t picture_index = 0;  // the band of the picture strip
    uint8_t alignment = 0;      // a LabelAlignment
    uint8_t reserved = 0;
    Rect label;  // from the button's origin; left = right fits the box to the label
    Point picture_offset;
    uint16_t label_style = 0;  // 0: the world's default style

    bool taken(ButtonPart part) const;
    bool has(ButtonPart part) const;
};

struct ButtonRecord {
    uint8_t flags = 0;
    uint8_t reserved = 0;
    int16_t width = 0;
    int16_t height = 0;
    // The native kind, the bitmap resource of a strip, or the picture record of a custom button.
    uint16_t look = 0;
    uint16_t sound_record = 0;
    std::array<ButtonState, drawing_state_count> states{};

    static constexpr size_t stored_size = 154;
    static std::optional<ButtonRecord> decode(ByteSpan bytes);
    void encode(ByteWriter& out) const;

    bool is_custom() const { return (flags & button_flag::custom) != 0; }
    bool is_native() const { return (flags & button_flag::native) != 0; }
    bool is_bitmap_strip() const { return (flags & button_flag::bitmap_strip) != 0; }
    bool is_checkable() const { return (flags & button_flag::checkable) != 0; }
    bool has_check_box_behaviour() const { return (flags & button_flag::check_box) != 0; }
    ButtonKind kind() const { return static_cast<ButtonKind>(look); }
    bool is_native_mac() const { return is_native() && kind() == ButtonKind::mac_push; }
    bool is_toggle_kind() const { return kind() == ButtonKind::win95_check || kind() == ButtonKind::win95_radio; }

    const ButtonState& state(DrawingState s) const { return states[static_cast<size_t>(state_index(s))]; }
    ButtonState& state(DrawingState s) { return states[static_cast<size_t>(state_index(s))]; }
};

// The state whose part a state shows: itself when it has its own; states 1 to 4 take state 0's; a checked state
// takes the same look unchecked when that has its own, else state 4's when that has its own, else state 0's.
DrawingState btn_resolve_state(const ButtonRecord& record, DrawingState state, ButtonPart part);

}  // namespace qs
