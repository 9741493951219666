// The buttons of button responses and the continue buttons of Wait icons and matched responses, as engine objects:
// made, laid out and kept in their drawing state here, pressed by the mouse through their type handler, by Enter
// as the default button, and flashed when a key chooses them. The drawing itself is the one button drawing path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/display/engine_objects.h"
#include "platform/gfx/device_context.h"
#include "presentation/buttons/button_record.h"
#include "presentation/buttons/button_table.h"
#include "presentation/stage/cursors.h"
#include "presentation/text/standard_fonts.h"

namespace qs {

namespace button_bit {
inline constexpr uint16_t active = 0x0001;   // can be pressed now
inline constexpr uint16_t enabled = 0x0002;  // its active-if holds
inline constexpr uint16_t hidden = 0x0004;
inline constexpr uint16_t default_button = 0x0008;
inline constexpr uint16_t stays_visible = 0x0010;  // drawn disabled while it cannot be pressed
inline constexpr uint16_t checked = 0x0020;
inline constexpr uint16_t refresh_pending = 0x0040;
inline constexpr uint16_t check_box = 0x0080;
inline constexpr uint16_t over_look = 0x0100;          // the unchecked half has a pointer-over look
inline constexpr uint16_t checked_over_look = 0x0200;  // the checked half has one
inline constexpr uint16_t never_opaque = 0x0400;
inline constexpr uint16_t mac_ring = 0x0800;  // the bounds include a 4-pixel default ring
inline constexpr uint16_t response_button = 0x1000;
inline constexpr uint16_t custom = 0x2000;
}  // namespace button_bit

// The width of the default ring that native Macintosh buttons carry in their bounds.
inline constexpr int32_t mac_ring_width = 4;
// A flash shows its highlight this long; a highlighted click is not chosen sooner.
inline constexpr uint32_t flash_ms = 150;

class ButtonObject : public EngineObject {
public:
    static constexpr size_t label_capacity = 410;  // at most 409 characters
    static constexpr size_t class_size = 430;

    uint16_t bits = 0;
    DrawingState state = DrawingState::normal;
    ButtonId button = 0;
    std::string label;
    CursorRef cursor{};  // id 0: none
    int16_t reentry = 0;

    bool has_bit(uint16_t bit) const { return (bits & bit) != 0; }
    void set_bit(uint16_t bit, bool on) { bits = static_cast<uint16_t>(on ? bits | bit : bits & ~bit); }

    size_t class_data_size() const override { return class_size; }
    void encode_class(ByteWriter& out) const override;
    static std::unique_ptr<ButtonObject> decode_class(ByteReader& in);

protected:
    std::unique_ptr<EngineObject> clone_class() const override;
};

// The button object of the icon, null when it has none.
ButtonObject* ex_button_find(IconId icon, ObjectKind kind);

void ex_button_create(IconId icon, ObjectKind kind, bool enabled);
int32_t ex_button_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

bool ex_button_set_enabled(IconId response, bool enabled);
bool ex_button_set_active(IconId response, bool active);
void ex_button_set_continue(IconId icon, bool enabled);
void ex_button_sync_checked(IconId icon, ObjectKind kind);
void ex_button_update_state(ButtonObject& button);
// The deferred recomputing of buttons deactivated since the last idle step.
void ex_button_flush_refresh();

void ex_button_press(ButtonObject& button);
// The pressed look for a moment, then a release as if the pointer had moved away; the button is then pressed.
void ex_button_click_flash(IconId icon, ObjectKind kind);
void ex_button_flash_hot(IconId response);
void ex_button_invert_hot(IconId response);

ButtonObject* ex_button_default();
void ex_button_clear_default();
bool ex_button_can_press(const ButtonObject& button);
bool ex_button_enabled(IconId icon, ObjectKind kind);

void ex_button_walk_buttons(IconId icon);
void ex_button_set_planes(IconId interaction);
void ex_button_walk_planes(IconId icon, uint16_t plane);

// Small drawing helpers in the standard button font.
int32_t ex_btn_text_width(std::string_view text, StandardFont slot);
int32_t ex_btn_text_height(StandardFont slot);
// A 1-pixel grey dotted rectangle with no fill, with its diagonals when `cross` is set: the frame of an entry field
// made while the piece is paused.
void ex_btn_dotted_frame(gfx::DeviceContext& dc, const Rect& rect, bool cross);

}  // namespace qs
