// Triggers: the run-time registration of an icon's expression property that depends on variables, icons or
// events. What changes something a trigger may watch raises an event here; matching triggers are evaluated again
// at the next update (or at once), and when the value changed the owning module's apply procedure hears of it.
// Triggers are walked by index, so an apply procedure may add or delete triggers while a walk goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "language/values.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// What happened, with the value that goes with it (0 matches any value).
enum class TriggerEvent : int16_t {
    variable_changed = 1,      // the VariableId
    icon_left = 2,             // the icon
    motion_ended = 4,          // its icon
    display_shown = 5,         // shown or moved: its icon
    mouse_button = 6,          // down or up in the presentation window
    mouse_moved = 7,           //
    key_pressed = 8,           // the low 17 bits of its KeyCode
    key_released = 9,          // raised with key_pressed for each new key-down, as the key queue has always done
    interaction_changed = 12,  // 0 for the current one, or the Interaction whose state changed
    entry_text_changed = 13,   // the icon
    decision_changed = 14,     // 0 for the current one, or the Decision
    interaction_judged = 15,   //
    watched_icon = 16,         // entered, left or passed on a jump: the icon
    function_value = 17,       // the system function id
    framework_changed = 18,    // 0 for the current one, or the Framework
    call_stack_changed = 19,   //
    page_entered = 20,         //
    movie_state = 21,          // its icon
    media_state = 22,          // its icon
    navigation_changed = 23,   //
};

// The procedure that applies a trigger's new value; 0 and 1 mark deleted records and the end record.
enum class TriggerKind : int32_t {
    deleted = 0,
    end = 1,
    response = 2,  // active-if, condition and the like
    display = 3,   // a display's embedded values
    movie = 4,
    sound = 5,
    motion = 6,
    video = 7,  // stop conditions
};

namespace trigger_flag {
inline constexpr uint16_t cached_valid = 0x0001;
inline constexpr uint16_t dirty = 0x0002;
inline constexpr uint16_t applying = 0x0004;
inline constexpr uint16_t never_evaluate = 0x0040;  // a creator's choice, which a response also sets later
inline constexpr uint16_t logical = 0x0080;         // the value is made 0 or 1
// The owning module may set these after the trigger was added.
inline constexpr uint16_t module_bits = 0x000F | never_evaluate;
}  // namespace trigger_flag

// The apply procedures, by kind, which the owning modules install when the program starts; a trigger of a kind
// without one is never evaluated.
using TriggerApply = void (*)(IconId target, PropertyTag property, const Value& value);
void ex_trig_set_apply(TriggerKind kind, TriggerApply apply);

// Adds the trigger of the icon's property, with its dependency list; true when it exists or was added, false when
// the property has no list or the block would pass its limit.
bool ex_trig_add(TriggerKind kind, IconId icon, PropertyTag property, uint16_t flags);
void ex_trig_remove(IconId icon, PropertyTag property);
// Every trigger of the icon of the kind (every kind for deleted).
void ex_trig_remove_icon(IconId icon, TriggerKind kind);

void ex_trig_notify(TriggerEvent kind, int32_t value);
void ex_trig_fire_now(TriggerEvent kind, int32_t value);
void ex_trig_update();
// A changed variable bit was set: the next update has work.
void ex_trig_set_pending();
// Evaluates the icon's trigger of the property now; false when there is none.
bool ex_trig_evaluate_property(IconId icon, PropertyTag property);

// The last applied value; none when there is none yet.
std::optional<Value> ex_trig_get_cached(IconId icon, PropertyTag property);
void ex_trig_set_cached(IconId icon, PropertyTag property, const Value& value);
uint16_t ex_trig_get_flags(IconId icon, PropertyTag property);
// Sets or clears the module bits given (bits 0-3 and 6).
void ex_trig_set_flags(IconId icon, PropertyTag property, uint16_t bits, bool set);
void ex_trig_mark_dirty(IconId icon, PropertyTag property);

// The module of slot 4: the block lives in a chunk of the user-record store.
Error ex_trig_state_handler(ModuleMessage& message);

// The block as the user-record file keeps it.
inline constexpr size_t trig_saved_block_size = 14;
inline constexpr size_t trig_record_header = 48;
inline constexpr size_t trig_dependency_size = 6;
// A block holds no more than this: an add that would pass it fails.
inline constexpr size_t trig_block_limit = 32767;

// Starts an empty block; clears every trigger.
void ex_trig_begin();
void ex_trig_end();
// The used part of the block, the deleted records squeezed out, every cached value written as 0.
Bytes ex_trig_encode_block();
// The 14 bytes of the saved block, given the chunk that holds the block.
void ex_trig_write_saved_block(MutableByteSpan block, RecordNumber chunk);
// A stored block: 5001 when it cannot be walked. Every cached value is invalid, and an update is due.
[[nodiscard]] Error ex_trig_decode_block(ByteSpan stored);
uint32_t ex_trig_global_mask();
size_t ex_trig_used_length();
size_t ex_trig_count();

}  // namespace qs
