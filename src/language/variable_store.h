// The variable store of the running session: the piece's user variables, the run-time variables that stand for
// variables of other files, the stored values of system variables, the entry text of each Interaction and the
// session array of ArrayGet and ArraySet, with one changed bit per variable for the triggers. Values live here in
// memory, each owning its text unless it lies in a record of the running piece; the session's saved form in the
// user-record file is variable_chunks.h's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/flowline/node_record.h"
#include "language/language_ids.h"
#include "language/language_seams.h"
#include "language/values.h"
#include "platform/os/error.h"

namespace qs {

namespace variable_error {
inline constexpr Error out_of_memory{8};
inline constexpr Error no_chunk{5003};
}  // namespace variable_error

inline constexpr int32_t var_first_array_index = 0;
inline constexpr int32_t var_last_array_index = 2500;
// System variables 8193 to 8390 have changed bits.
inline constexpr size_t var_system_bits = 198;

namespace system_variable {
inline constexpr VariableId judged_interactions = 8219;
inline constexpr VariableId judged_responses = 8220;
inline constexpr VariableId total_correct = 8221;
inline constexpr VariableId total_wrong = 8222;
inline constexpr VariableId first_try_correct = 8223;
inline constexpr VariableId first_try_wrong = 8224;
inline constexpr VariableId executing_icon_id = 8260;
inline constexpr VariableId executing_icon_title = 8291;
inline constexpr VariableId object_moved = 8327;
inline constexpr VariableId word_clicked = 8344;
inline constexpr VariableId line_clicked = 8345;
inline constexpr VariableId layer = 8347;
inline constexpr VariableId object_clicked = 8350;
inline constexpr VariableId search_path = 8353;
inline constexpr VariableId icon_id = 8380;
inline constexpr VariableId icon_title = 8381;
}  // namespace system_variable

enum class VariableClass : uint8_t { none = 0, user = 1, system = 2, runtime = 3 };
VariableClass var_classify_id(VariableId id);

// What the store tells the engine's triggers; app/ installs them at start-up, and any left out is skipped.
struct VariableEvents {
    void (*variable_changed)(VariableId id) = nullptr;
    void (*entry_text_changed)(IconId icon) = nullptr;
    // A changed bit was set, so a trigger update is due.
    void (*update_due)() = nullptr;
};
void var_set_events(const VariableEvents& events);

// A user variable's slot: a slot never assigned reads as integer 0.
struct VariableSlot {
    Value value;
    bool assigned = false;
};

// Everything a session keeps, as the saved form holds it.
struct VariableContents {
    std::vector<VariableSlot> values;  // user id n at index n - 1
    // Run-time variables and the assigned system variables that keep a stored value.
    std::map<VariableId, Value> runtime_values;
    std::map<VariableId, std::string> runtime_names;
    std::map<IconNumber, std::string> entry_texts;  // by the Interaction's number
    std::map<uint16_t, Value> array;                // by index + 1
    VariableId next_runtime = variable_id::first_runtime;
};

// The session: opened on the piece's initial values (user variables as the piece stores them, storage-2 texts
// pointed at the running piece's world), or on restored contents; between sessions reads give empty values.
[[nodiscard]] Error var_open_session(WorldNumber piece_world);
void var_open_restored(VariableContents contents, WorldNumber piece_world);
void var_close_session();
bool var_session_open();
WorldNumber var_piece_world();
const VariableContents& var_contents();

// Reads and writes of compiled code, the variable resolved first. True when the value is not the empty string.
bool var_get(IconId icon, VariableId id, IconId reference_icon, Value& out);
void var_set(IconId icon, VariableId id, IconId reference_icon, const Value& value);
void var_set_text(IconId icon, VariableId id, IconId reference_icon, std::string_view text);
// The store takes over the block of NUL-terminated text.
void var_set_handle(IconId icon, VariableId id, IconId reference_icon, MemHandle block);
void var_set_int(IconId icon, VariableId id, IconId reference_icon, int32_t number);

void var_get_runtime_value(VariableId id, Value& out);
[[nodiscard]] Error var_set_runtime_value(VariableId id, const Value& value);
// None when every run-time id is taken, or outside a session.
VariableId var_new_runtime_var(std::string_view name);
void var_delete_runtime_var(VariableId id);
VariableId var_find_runtime_var(std::string_view name);

// The variable of the running piece that an icon's variable stands for: a user variable of another file is mapped
// by name to the piece's variable, else a system variable, else a run-time variable (made on first use with the
// other file's initial value). A deleted variable of another file maps to none.
VariableId var_resolve(IconId icon, VariableId id);
// Forgets the mappings of a file that closes: of one variable, or all of them for none.
void var_drop_file_refs(IconId file_icon, VariableId id);

// None when the Interaction has no entry text; the view lasts until the text changes.
std::optional<std::string_view> var_entry_text(IconId icon);
void var_set_entry_text(IconId icon, std::string_view text);

void var_mark_changed(VariableId id);
// Run-time variables have no bit: they count as changed whenever any variable did.
bool var_is_changed(VariableId id);
void var_clear_changed();
bool var_any_changed();

// User variables in id order (never-assigned ones as integer 0), then the run-time values; stops when the visitor
// returns false. The id at which it stopped, else none.
using VariableVisitor = std::function<bool(VariableId id, const Value& value)>;
VariableId var_for_each(const VariableVisitor& visit);

// Initialize(): every variable back to its initial value, run-time variables and the array emptied, the response
// counters and the clicked and moved values reset.
void var_reset_all();
void var_notify_layer_changed();

// A value as the store keeps it: a text behind a pointer, in another file's record or in a chunk becomes the
// value's own (inline up to 7 characters); a text in a record of the running piece stays a reference. 8 when
// memory runs out, and the value is then the empty string.
[[nodiscard]] Error var_value_make_storable(Value& value);

// The system functions ArrayGet(index), ArraySet(index, value) and Initialize([variables...]): without arguments
// Initialize resets the whole store; given variables, each gets its initial value by a plain assignment.
void sf_Initialize(std::span<Value> arguments, Value& result);
void sf_ArrayGet(std::span<Value> arguments, Value& result);
void sf_ArraySet(std::span<Value> arguments, Value& result);

// The store as the language sees it, for app/ to install.
VariableAccess& var_access();

}  // namespace qs
