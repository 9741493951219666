/*
 * Runs the life of on-stage buttons: creation from an icon's properties, the look for each
 * situation, and the step from a click to the chosen response or the end of a wait. Display
 * messages enter through the handler, which sends mouse input to a tracking step that changes the
 * look and, on a release over the button, presses it. The enabled, active and hidden bits together
 * decide whether a button can be pressed. The default button and the deferred refresh flag are
 * shared by all buttons, while the checked state is also stored in the icon's run entry. A press
 * comes last in each path, since it may destroy the button.
 */
#include "engine/interaction/response_buttons.h"

#include <algorithm>

#include "engine/display/display_icons.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/icon_types.h"
#include "engine/interaction/button_places.h"
#include "engine/interaction/button_sounds.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/response_areas.h"
#include "engine/interaction/responses.h"
#include "engine/interaction/text_matching.h"
#include "engine/kernel/kernel.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/time/stopwatch.h"
#include "language/language_ids.h"
#include "platform/ui/windows.h"
#include "presentation/buttons/button_drawing.h"
#include "presentation/stage/screen_update.h"
#include "presentation/stage/stage_waiting.h"
#include "presentation/text/standard_fonts.h"

namespace qs {

namespace {

// The Checked system variable, reported as changed when a press toggles a check box.
constexpr VariableId checked_variable = variable_id::first_system + 186;

// Draw flags: each part resolved, and the default ring for the default button.
constexpr uint8_t plain_draw = button_draw::resolve;
constexpr uint8_t default_draw = button_draw::resolve | button_draw::default_ring;

constexpr ColorRef dotted_grey = rgb(127, 127, 127);

// Asked of an object to learn whether it is a button; only buttons answer 1.
constexpr DisplayMessageCode button_query = 50;

// There is at most one default button at a time. It is held by icon and kind rather than by
// pointer, so a button that has left the stage is found missing on lookup instead of leaving a
// dangling pointer. Icon 0 means there is none.
struct ButtonGlobals {
    // The object that Enter presses.
    IconId default_icon = 0;
    ObjectKind default_kind = 0;
    bool refresh_pending = false;
};

ButtonGlobals& globals() {
    static ButtonGlobals buttons;
    return buttons;
}

bool option(IconId icon, PropertySelector selector) { return nd_get_property(icon, selector) != 0; }

// Null for an object of another class, so walks over all engine objects can use this to pick out
// the buttons.
ButtonObject* button_of(DisplayObject& object) { return dynamic_cast<ButtonObject*>(&object); }

bool checked_bit(IconId icon) {
    const IconRunEntry* entry = ex_data_entry(icon);
    return entry != nullptr && (entry->watch & icon_watch::button_checked) != 0;
}

// Without a run entry nothing is stored, and checked_bit then answers false for the icon.
void set_checked_bit(IconId icon, bool on) {
    if (IconRunEntry* entry = ex_data_entry(icon)) {
        entry->watch = static_cast<uint8_t>(on ? entry->watch | icon_watch::button_checked
                                               : entry->watch & ~icon_watch::button_checked);
    }
}

bool is_default(const ButtonObject& button) {
    return globals().default_icon != 0 && globals().default_icon == button.tail.icon &&
           globals().default_kind == button.tail.kind;
}

void make_default(ButtonObject& button) {
    button.set_bit(button_bit::default_button, true);
    globals().default_icon = button.tail.icon;
    globals().default_kind = button.tail.kind;
}

// The bounds without the Macintosh default ring, which is neither hit nor laid out.
Rect face_of(const ButtonObject& button) {
    // With the ring, bounds from 96 to 184 give a face from 100 to 180.
    if (!button.has_bit(button_bit::mac_ring)) return button.bounds;
    return button.bounds.inflated(-mac_ring_width, -mac_ring_width);
}

// The looks lie in two halves of four in the same order, unchecked first. The remainder gives the
// place within a half, so index 6 becomes 2 when unchecked, and index 2 becomes 6 when checked.
DrawingState with_checked(DrawingState base, bool checked) {
    const int index = state_index(base) % 4 + (checked ? 4 : 0);
    return static_cast<DrawingState>(index);
}

DrawingState pressed_look(const ButtonObject& button) {
    return button.has_bit(button_bit::checked) ? DrawingState::checked_pressed : DrawingState::pressed;
}

// The look at rest, or the pointer-over look when the pointer is on the button and its record has one.
DrawingState resting_look(const ButtonObject& button, bool pointer_over) {
    if (button.has_bit(button_bit::checked)) {
        return pointer_over && button.has_bit(button_bit::checked_over_look) ? DrawingState::checked_pointer_over
                                                                             : DrawingState::checked;
    }
    return pointer_over && button.has_bit(button_bit::over_look) ? DrawingState::pointer_over : DrawingState::normal;
}

bool hits(const ButtonObject& button, Point point) {
    if (button.has_bit(button_bit::hidden)) return false;
    return btn_hit_test(ButtonHit{.id = button.button, .state = button.state, .rect = face_of(button), .point = point});
}

// A button that is never opaque is sent an erase instead of an invalidate. With now set the screen
// is refreshed before returning, which a look must have if a wait follows it; otherwise the change
// shows at a later refresh.
void ex_button_redraw(ButtonObject& button, bool now) {
    (void)button.send(button.has_bit(button_bit::never_opaque) ? OBJ_ERASE : OBJ_INVALIDATE);
    if (now) scr_refresh();
}

// Changes the look; whether it changed.
bool set_look(ButtonObject& button, DrawingState look, bool now) {
    // An unchanged look costs no redraw, so this can be called on each mouse move.
    if (button.state == look) return false;
    button.state = look;
    ex_button_redraw(button, now);
    return true;
}

// Over looks and opacity from the record: a state "has a look" when it has a picture, a label or a sound of its own.
void take_record_bits(ButtonObject& button) {
    const std::optional<ButtonRecord> record = btn_record(button.button);
    // Bits are only ever switched on here, so a button without a record keeps the ones it had.
    if (!record) return;
    if (record->has_check_box_behaviour()) button.set_bit(button_bit::check_box, true);
    if (record->is_native_mac()) button.set_bit(button_bit::mac_ring, true);
    if (record->is_custom()) button.set_bit(button_bit::custom, true);
    const auto own_look = [&](DrawingState state) {
        const ButtonState& parts = record->state(state);
        return parts.has(ButtonPart::picture) || parts.has(ButtonPart::label) || parts.has(ButtonPart::sound);
    };
    if (own_look(DrawingState::pointer_over)) button.set_bit(button_bit::over_look, true);
    if (own_look(DrawingState::checked_pointer_over)) button.set_bit(button_bit::checked_over_look, true);
    if ((record->is_native() && record->is_toggle_kind()) || record->is_custom()) {
        button.set_bit(button_bit::never_opaque, true);
    }
}

// The layer comes from the icon's parent, so all the buttons under one parent share it.
int32_t parent_layer(IconId icon) { return ex_disp_icon_layer(nd_get_parent(icon), tag::expression::layer); }

// Layer 1 goes to the middle plane, layers 0 and -1 to the back.
uint16_t plane_for_layer(int32_t layer) { return layer > 0 ? object_flag::middle : object_flag::back; }

// A press toggles a check box; the new resting look; whether anything changed.
bool toggle_checked(ButtonObject& button, bool toggle, bool pointer_over) {
    if (button.has_bit(button_bit::check_box) && toggle) {
        const bool checked = !button.has_bit(button_bit::checked);
        // Both copies are set before the trigger notice, so whatever reads the checked state
        // because of it finds the new value. The run entry is the copy that a button created later
        // for this icon starts from.
        button.set_bit(button_bit::checked, checked);
        set_checked_bit(button.tail.icon, checked);
        ex_trig_notify(TriggerEvent::variable_changed, checked_variable);
    }
    const DrawingState look = resting_look(button, pointer_over);
    // The result tells only whether the look changed. A check box under the pointer can change its
    // checked bit and still answer false if the look is the one already shown, and then no sound
    // plays.
    if (look == button.state) return false;
    button.state = look;
    if (button.has_bit(button_bit::check_box)) {
        (void)btn_play_state_sound(button.button,
                                   button.has_bit(button_bit::checked) ? DrawingState::checked : DrawingState::normal);
    }
    return true;
}

// Holds the re-entrancy count of a button for the length of a mouse message.
class [[nodiscard]] InsideButton {
public:
    // While the count is above zero, mouse and cursor messages for this button are ignored, so a
    // redraw or sound that lets messages run cannot start a second tracking step. The guard holds
    // a reference, so the button must outlive it.
    explicit InsideButton(ButtonObject& button) : button_(button) { ++button_.reentry; }
    InsideButton(const InsideButton&) = delete;
    InsideButton& operator=(const InsideButton&) = delete;
    ~InsideButton() { --button_.reentry; }

private:
    ButtonObject& button_;
};

// The looks of a press, a move while pressed and a release; whether a release on the button presses it.
int32_t track_mouse(ButtonObject& button, DisplayMessageCode code, const DisplayMessage& message, bool& pressed) {
    switch (code) {
        case OBJ_MOUSE_DOWN: {
            const DrawingState look = pressed_look(button);
            // A repeated mouse down on a button already shown pressed neither plays the sound nor
            // redraws again.
            if (button.state == look) return 0;
            button.state = look;
            (void)btn_play_state_sound(button.button, look);
            ex_button_redraw(button, true);
            return 1;
        }
        // Dragging off the button restores the look at rest and dragging back presses it again, so
        // the user sees whether a release would count.
        case OBJ_MOUSE_MOVE:
            (void)set_look(button, hits(button, message.point) ? pressed_look(button) : resting_look(button, false),
                           true);
            return 0;
        case OBJ_MOUSE_UP:
            // A release counts only over the face. It is reported through the flag instead of
            // being acted on here, because the caller's guard still refers to the button.
            pressed = hits(button, message.point);
            if (pressed) {
                (void)toggle_checked(button, true, true);
                ex_button_redraw(button, true);
            } else {
                (void)set_look(button, resting_look(button, false), true);
            }
            return 0;
        default: return 0;
    }
}

int32_t mouse_message(ButtonObject& button, DisplayMessageCode code, DisplayMessage& message) {
    // A disabled or hidden button is refused here, as is a response button that is not active,
    // before any look changes.
    if (button.reentry > 0 || !ex_button_can_press(button)) return 0;
    bool pressed = false;
    int32_t answer = 0;
    {
        // The inner block ends the guard before the press below; its destructor would otherwise
        // write to a button that the press may have destroyed.
        const InsideButton inside(button);
        answer = track_mouse(button, code, message, pressed);
    }
    // Pressing may end the Interaction and take the button with it: nothing of it is used afterwards.
    if (pressed) ex_button_press(button);
    return answer;
}

int32_t cursor_hit(ButtonObject& button, DisplayMessage& message) {
    if (message.code != 0 || button.reentry > 0) return 0;
    const bool hit = hits(button, message.point);
    const bool over_looks = button.has_bit(button_bit::over_look) || button.has_bit(button_bit::checked_over_look);
    const bool pressable = ex_button_can_press(button);
    // A cursor needs only the enabled bit, so an enabled response button that is not active still
    // shows its cursor although it cannot be pressed.
    const bool has_cursor = button.cursor.id != 0 && button.has_bit(button_bit::enabled);
    // With no look to change and no cursor to give, the answer is just whether the point is on the
    // face.
    if (!((over_looks && pressable) || has_cursor)) return hit ? 1 : 0;
    if (hit) {
        // The look is changed without an immediate refresh, as the pointer only passes over the
        // button.
        if (pressable) (void)set_look(button, resting_look(button, true), false);
        if (button.cursor.id != 0) message.result = cur_ref_to_number(button.cursor);
    } else if (pressable) {
        (void)set_look(button, resting_look(button, false), false);
    }
    return hit ? 1 : 0;
}

void draw(ButtonObject& button, gfx::DeviceContext& dc) {
    if (button.has_bit(button_bit::hidden)) return;
    btn_draw(dc, button.button, button.label, button.state, face_of(button),
             button.has_bit(button_bit::default_button) ? default_draw : plain_draw);
}

// The difference is taken as signed so that the wait survives the wrap of the millisecond clock:
// with due at 5 and the clock at 4294967291, the difference is 10 and the wait goes on.
void busy_wait_until(uint32_t due) {
    while (static_cast<int32_t>(due - clk_now_ms()) > 0) stage_wait_until(due);
}

}  // namespace

// The block has a fixed size: 2 bytes of bits, 4 of state, 4 of button id, 410 of label, 8 of
// cursor and 2 for the count, 430 in all. decode_class reads the same fields in the same order, so
// the two and class_size must change together.
void ButtonObject::encode_class(ByteWriter& out) const {
    out.u16(bits).i32(state_index(state)).u32(button);
    // A longer label is cut to 409 characters, which leaves at least one zero byte to end it.
    const size_t length = std::min(label.size(), label_capacity - 1);
    out.bytes(bytes_of(std::string_view{label}.substr(0, length)));
    for (size_t n = length; n < label_capacity; ++n) out.u8(0);
    out.i32(cursor.custom).i32(cursor.id).i16(0);  // the count of a running message is never kept
}

std::unique_ptr<ButtonObject> ButtonObject::decode_class(ByteReader& in) {
    auto button = std::make_unique<ButtonObject>();
    button->bits = in.u16();
    const int32_t state = in.i32();
    // A saved index outside the known looks becomes the normal look instead of an invalid
    // enumerator.
    button->state = state >= 0 && state < drawing_state_count ? static_cast<DrawingState>(state) : DrawingState::normal;
    button->button = in.u32();
    const ByteSpan label = in.bytes(label_capacity);
    for (const uint8_t c : label) {
        if (c == 0) break;
        button->label.push_back(static_cast<char>(c));
    }
    button->cursor.custom = in.i32();
    button->cursor.id = in.i32();
    (void)in.i16();
    // Checked once after the last field, so a block that could not be read yields null and not a
    // half-filled button.
    if (!in.ok()) return nullptr;
    return button;
}

std::unique_ptr<EngineObject> ButtonObject::clone_class() const {
    auto copy = std::make_unique<ButtonObject>();
    copy->bits = bits;
    copy->state = state;
    copy->button = button;
    copy->label = label;
    copy->cursor = cursor;
    copy->reentry = reentry;
    return copy;
}

// Also null when the object under this icon and kind is not a button.
ButtonObject* ex_button_find(IconId icon, ObjectKind kind) {
    EngineObject* object = ex_obj_find(icon, kind);
    return object ? button_of(*object) : nullptr;
}

void ex_button_create(IconId icon, ObjectKind kind, bool enabled) {
    // A second call for the same icon and kind leaves the existing button as it is.
    if (icon == 0 || ex_obj_exists(icon, kind)) return;
    // A default button that left the stage with its display list is no longer one.
    if (globals().default_icon != 0 && !ex_button_default()) ex_button_clear_default();
    auto button = std::make_unique<ButtonObject>();
    button->set_bit(button_bit::active, true);
    button->set_bit(button_bit::enabled, enabled);
    // Restores the state left by an earlier button of this icon, if its run entry holds one.
    button->set_bit(button_bit::checked, checked_bit(icon));
    const WorldNumber world = world_of(icon);
    Rect rect;
    if (kind == object_kind::response) {
        button->set_bit(button_bit::response_button, true);
        button->set_bit(button_bit::stays_visible, option(icon, selector::response::button_stays_visible));
        button->label = mt_strip_escapes(nd_get_title(icon, ButtonObject::label_capacity));
        button->button = btn_make_id(world, static_cast<uint16_t>(nd_get_property(icon, selector::response::button)));
        // The first response button that asks to be the default gets the place; later ones are
        // made without the bit.
        if (globals().default_icon == 0 && option(icon, selector::response::default_button)) {
            button->set_bit(button_bit::default_button, true);
        }
        // The label, id and record bits are set before the layout, which is given the button
        // itself.
        take_record_bits(*button);
        rect = ex_btn_response_rect(icon, *button);
        button->cursor = cur_of_icon(icon);
    } else {
        button->label = ex_btn_continue_label().substr(0, ButtonObject::label_capacity - 1);
        button->button = btn_get_default_id(world);
        const bool key_ends = option(icon, selector::wait::ends_on_key);
        // A continue button is the default except on a Wait icon that does not end on a key, where
        // Enter must not press it.
        if (!(nd_get_kind(icon) == IconKind::wait && !key_ends)) button->set_bit(button_bit::default_button, true);
        take_record_bits(*button);
        rect = ex_btn_continue_rect(icon, button->label, button->has_bit(button_bit::default_button));
    }
    const bool checked = button->has_bit(button_bit::checked);
    button->state = with_checked(enabled ? DrawingState::normal : DrawingState::disabled, checked);
    // A button created disabled is either drawn disabled or hidden, depending on the stays-visible
    // option.
    if (!enabled && !button->has_bit(button_bit::stays_visible)) button->set_bit(button_bit::hidden, true);
    button->bounds = rect;
    button->saved_bounds = rect;
    // Read now, because ownership of the button moves into the object list below and the local
    // pointer is empty afterwards.
    const bool wants_default = button->has_bit(button_bit::default_button);
    const int32_t layer = parent_layer(icon);
    if (ex_obj_create(std::move(button), ex_button_handler, icon, kind, plane_for_layer(layer), layer) ==
        ObjectId::none) {
        return;
    }
    ButtonObject* made = ex_button_find(icon, kind);
    // The shared default is claimed only once the object exists, so a failed creation cannot leave
    // it naming a missing button.
    if (made && wants_default && globals().default_icon == 0) make_default(*made);
    if (made && made->has_bit(button_bit::hidden)) made->set(object_flag::shown, false);
}

int32_t ex_button_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    ButtonObject* button = button_of(object);
    if (!button) return dsp_default_handler(object, code, message);
    switch (code) {
        case OBJ_DRAW:
            if (message && message->dc) draw(*button, *message->dc);
            return 0;
        case OBJ_HIT_TEST:
            if (!message || !hits(*button, message->point)) return 0;
            // The hit object is passed back in the message; callers such as ex_judge_hot_object_at
            // need only a non-zero answer.
            message->hit = button;
            return -1;
        case OBJ_MOUSE_MOVE:
        case OBJ_MOUSE_UP:
        case OBJ_MOUSE_DOWN: return message ? mouse_message(*button, code, *message) : 0;
        case OBJ_CURSOR_HIT: return message ? cursor_hit(*button, *message) : 0;
        case OBJ_INVALIDATE:
            // A hidden button draws nothing, so there is nothing to repaint.
            if (button->has_bit(button_bit::hidden)) return 0;
            return dsp_default_handler(object, code, message);
        // The rectangle given is the face. A ring adds 4 pixels on each side, so 100 to 180
        // becomes bounds of 96 to 184, which face_of takes off again.
        case OBJ_SET_RECT:
            if (!message) return 0;
            button->bounds = button->has_bit(button_bit::mac_ring)
                                 ? message->rect.inflated(mac_ring_width, mac_ring_width)
                                 : message->rect;
            return 0;
        case OBJ_HIDE:
            // A response button that leaves the stage gives up the default place and its response
            // triggers first, so neither Enter nor a trigger can reach it afterwards.
            if (button->has_bit(button_bit::response_button)) {
                if (is_default(*button)) ex_button_clear_default();
                ex_trig_remove_icon(button->tail.icon, TriggerKind::response);
            }
            return dsp_default_handler(object, code, message);
        case OBJ_IS_OPAQUE:
            return button->has_bit(button_bit::hidden) || button->has_bit(button_bit::never_opaque) ? 0 : 1;
        case button_query: return 1;
        case OBJ_RESTORE_STATE:
            // The default bit is part of the saved block but the shared default is not, so it is
            // rebuilt here unless another button already holds it.
            if (button->has_bit(button_bit::default_button) && globals().default_icon == 0) make_default(*button);
            return dsp_default_handler(object, code, message);
        default: return dsp_default_handler(object, code, message);
    }
}

bool ex_button_set_enabled(IconId response, bool enabled) {
    ButtonObject* button = ex_button_find(response, object_kind::response);
    if (!button) return false;
    button->set_bit(button_bit::enabled, enabled);
    // If a deactivation is still waiting for the idle step, only the bit is recorded; that step
    // works out the look from both bits at once.
    if (!button->has_bit(button_bit::refresh_pending)) ex_button_update_state(*button);
    return true;
}

bool ex_button_set_active(IconId response, bool active) {
    ButtonObject* button = ex_button_find(response, object_kind::response);
    if (!button) return false;
    button->set_bit(button_bit::active, active);
    if (active) {
        // The update also clears a pending refresh, so a button deactivated and activated again
        // before the idle step never appears disabled.
        ex_button_update_state(*button);
    } else {
        // Deactivated buttons change at the next idle step, so that a response that runs at once does not flicker.
        button->set_bit(button_bit::refresh_pending, true);
        globals().refresh_pending = true;
    }
    return true;
}

void ex_button_set_continue(IconId icon, bool enabled) {
    ButtonObject* button = ex_button_find(icon, object_kind::continue_button);
    if (!button) return;
    // Only the look changes, within the half that matches the checked bit.
    const bool checked = button->has_bit(button_bit::checked);
    (void)set_look(*button, with_checked(enabled ? DrawingState::normal : DrawingState::disabled, checked), false);
}

void ex_button_sync_checked(IconId icon, ObjectKind kind) {
    ButtonObject* button = ex_button_find(icon, kind);
    if (!button) return;
    // The run entry is the source here: the object's bit follows it, for a checked state changed
    // elsewhere than by a click.
    button->set_bit(button_bit::checked, checked_bit(icon));
    ex_button_update_state(*button);
    ex_button_redraw(*button, false);
}

void ex_button_update_state(ButtonObject& button) {
    button.set_bit(button_bit::refresh_pending, false);
    const bool checked = button.has_bit(button_bit::checked);
    // Starts from the current look moved to the half for the checked bit, so a pressed or
    // pointer-over look survives an update that leaves the button usable.
    DrawingState look = with_checked(button.state, checked);
    bool hidden = button.has_bit(button_bit::hidden);
    // A perpetual response counts as active for its look even when its active bit is off.
    const bool perpetual = button.has_bit(button_bit::response_button) && ex_answer_is_perpetual(button.tail.icon);
    if (button.has_bit(button_bit::enabled) && (button.has_bit(button_bit::active) || perpetual)) {
        // Only a disabled look is replaced, so a usable button is not reset to normal under the
        // pointer.
        if (btn_state_disabled(look)) look = with_checked(DrawingState::normal, checked);
        hidden = false;
    } else {
        look = with_checked(DrawingState::disabled, checked);
        if (!button.has_bit(button_bit::stays_visible)) hidden = true;
    }
    // Nothing is drawn when neither the look nor the visibility changes, which makes it cheap to
    // update every button at idle.
    if (look == button.state && hidden == button.has_bit(button_bit::hidden)) return;
    if (hidden && !button.has_bit(button_bit::hidden)) {
        button.state = look;
        (void)button.send(OBJ_ERASE);
        button.set_bit(button_bit::hidden, true);
        button.set(object_flag::shown, false);
        return;
    }
    button.set_bit(button_bit::hidden, hidden);
    button.set(object_flag::shown, !hidden);
    button.state = look;
    if (!hidden) ex_button_redraw(button, false);
}

void ex_button_flush_refresh() {
    // The flag is cleared before the walk, so a deactivation that happens during it is kept for
    // the next idle step.
    if (!std::exchange(globals().refresh_pending, false)) return;
    (void)ex_obj_for_each([](EngineObject& object) {
        if (ButtonObject* button = button_of(object)) ex_button_update_state(*button);
        return true;
    });
}

void ex_button_press(ButtonObject& button) {
    // The icon is copied first, and the button is not used once the choice has been made.
    const IconId icon = button.tail.icon;
    if (button.tail.kind == object_kind::continue_button) {
        // A continue button acts only while its icon is the current one, so a late click on a
        // leftover button does nothing.
        if (icon != ex_kernel_current_icon()) return;
        if (nd_get_kind(icon) == IconKind::wait) {
            (void)ex_wait_end(icon);
        } else {
            (void)ex_kernel_response_done(true);
        }
        return;
    }
    ex_ques_choose_response(icon);
}

void ex_button_click_flash(IconId icon, ObjectKind kind) {
    ButtonObject* button = ex_button_find(icon, kind);
    // A button that cannot be pressed gives no flash and chooses nothing.
    if (!button || !ex_button_can_press(*button)) return;
    (void)set_look(*button, pressed_look(*button), true);
    busy_wait_until(clk_now_ms() + flash_ms);
    // The flash may have let the stage run: the button is looked up again.
    button = ex_button_find(icon, kind);
    if (!button) return;
    (void)toggle_checked(*button, true, false);
    // The released look is drawn at once, because the press that follows may remove the button.
    ex_button_redraw(*button, true);
    ex_button_press(*button);
}

void ex_button_invert_hot(IconId response) {
    const WindowId stage = dsp_window();
    if (stage == WindowId::none) return;
    ui::WindowDc dc = scr_get_dc(stage);
    if (!dc) return;
    if (nd_get_response_type(response) == ResponseType::hot_object) {
        (void)ex_obj_for_each([&](EngineObject& object) {
            // Each engine object is checked against the response's list by icon number alone, so
            // all the listed objects on the stage are highlighted, not just the first.
            if (ex_answer_lists_object(response, tag::icon::hot_objects, object.tail.icon)) {
                DisplayMessage message;
                message.dc = dc.get();
                (void)object.send(OBJ_DRAW_HIGHLIGHT, &message);
            }
            return true;
        });
    } else {
        Rect area;
        // The area is drawn in by one pixel on each side: 10 to 50 inverts 11 to 49.
        if (ex_answer_response_rect(response, area)) (void)dc->invert_rect(area.inflated(-1, -1));
    }
    // Shown at once, since ex_button_flash_hot waits straight after this call.
    ui::present();
}

void ex_button_flash_hot(IconId response) {
    ex_button_invert_hot(response);
    busy_wait_until(clk_now_ms() + flash_ms);
    // Inverting the same rectangle a second time brings its pixels back.
    ex_button_invert_hot(response);
}

ButtonObject* ex_button_default() {
    if (globals().default_icon == 0) return nullptr;
    return ex_button_find(globals().default_icon, globals().default_kind);
}

void ex_button_clear_default() {
    // The bit is cleared only if the button still exists, but the shared default is emptied either
    // way, which is how a stale one is dropped in ex_button_create.
    if (ButtonObject* button = ex_button_default()) button->set_bit(button_bit::default_button, false);
    globals().default_icon = 0;
    globals().default_kind = 0;
}

bool ex_button_can_press(const ButtonObject& button) {
    if (btn_state_disabled(button.state) || button.has_bit(button_bit::hidden)) return false;
    // Only response buttons depend on the active bit; a continue button needs just to be visible
    // and not disabled.
    return !button.has_bit(button_bit::response_button) || button.has_bit(button_bit::active);
}

bool ex_button_enabled(IconId icon, ObjectKind kind) {
    const ButtonObject* button = ex_button_find(icon, kind);
    return button != nullptr && ex_button_can_press(*button);
}

void ex_button_walk_buttons(IconId icon) {
    for (IconId response = nd_first_child(icon); response != 0; response = nd_next_sibling(response)) {
        // Children of other response types have no button to move and are passed over.
        if (nd_get_response_type(response) != ResponseType::button) continue;
        (void)ex_obj_set_layer(response, object_kind::response, parent_layer(response), LayerTie::above);
    }
}

void ex_button_walk_planes(IconId icon, uint16_t plane) {
    for (IconId response = nd_first_child(icon); response != 0; response = nd_next_sibling(response)) {
        if (nd_get_response_type(response) == ResponseType::button) {
            ex_obj_set_plane_of(response, object_kind::response, plane);
        }
    }
}

void ex_button_set_planes(IconId interaction) {
    // The plane is worked out once from the Interaction's own layer, the same layer that creation
    // takes through the parent.
    ex_button_walk_planes(interaction, plane_for_layer(ex_disp_icon_layer(interaction, tag::expression::layer)));
}

int32_t ex_btn_text_width(std::string_view text, StandardFont slot) {
    return fnt_stock_text_width(nullptr, slot, text);
}

// The height is that of one line, with no space between lines added.
int32_t ex_btn_text_height(StandardFont slot) { return fnt_stock_ascent(slot) + fnt_stock_descent(slot); }

void ex_btn_dotted_frame(gfx::DeviceContext& dc, const Rect& rect, bool cross) {
    // The earlier pen and brush are kept and selected again at the end, so the caller's device
    // context comes back unchanged.
    const gfx::Pen old_pen = dc.select_pen(gfx::Pen{gfx::PenStyle::dot, 1, dotted_grey});
    const gfx::Brush old_brush = dc.select_brush(gfx::Brush::null());
    (void)dc.rectangle(rect);
    // The right and bottom edges lie just outside the rectangle, so the diagonals use the last
    // pixel inside: for a right edge of 20 that is 19.
    if (cross) {
        (void)dc.move_to(rect.top_left());
        (void)dc.line_to({rect.right - 1, rect.bottom - 1});
        (void)dc.move_to({rect.right - 1, rect.top});
        (void)dc.line_to({rect.left, rect.bottom - 1});
    }
    (void)dc.select_pen(old_pen);
    (void)dc.select_brush(old_brush);
}

}  // namespace qs
