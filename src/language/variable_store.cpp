/*
 * Holds the variables of the running session: the user variables by position, and run-time values
 * and names, entry texts and array elements by key. Reads and writes come in through var_get and
 * var_set, where an id from another file is first mapped by var_resolve to a variable of the piece
 * or to a run-time variable made for it. Values are copied on the way in and out, except that
 * texts in the piece's records stay references to that piece's world. Everything works on one
 * StoreState, which an open call fills and a close call empties. After a write var_set raises an
 * event, while the changed bits are set separately by var_mark_changed.
 */
#include "language/variable_store.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/flowline/worlds.h"
#include "language/evaluator.h"
#include "language/value_record.h"
#include "language/variable_names.h"
#include "platform/os/codepage.h"

namespace qs {
namespace {

// The mapping of a variable of another file to one of the running piece.
struct ForeignVariable {
    WorldNumber world = 0;
    VariableId id = variable_id::none;
    // NOLINTNEXTLINE(modernize-use-nullptr): the check reads the comparison the compiler writes for `= default`.
    friend auto operator<=>(const ForeignVariable&, const ForeignVariable&) = default;
};

struct StoreState {
    bool open = false;
    // Stays as it was when a session closes, and var_reset_all opens the next session on it.
    WorldNumber piece_world = running_piece_world;
    VariableContents contents;
    // One bit for each entry of contents.values, sized by size_bitmaps whenever the contents are
    // replaced.
    std::vector<uint8_t> user_bits;
    std::array<uint8_t, (var_system_bits + 7) / 8> system_bits{};
    bool any_changed = false;
    // Remembers what var_resolve worked out. Lookups that ended in no variable are not entered.
    std::map<ForeignVariable, VariableId> foreign;
    // Belongs to no session: closing the store leaves the callbacks in place.
    VariableEvents events;
};

// Reached on every read and write of a variable, so without the guard of a local static; never destroyed, as the
// values may hold blocks of a memory manager that is gone by then.
StoreState& store_state = *new StoreState;

StoreState& state() { return store_state; }

// Read-only values outside a session.
const VariableContents& no_contents() {
    static const VariableContents none;
    return none;
}

void notify_changed(VariableId id) {
    if (id != variable_id::none && state().events.variable_changed) state().events.variable_changed(id);
}

bool is_empty_text(const Value& value) { return value.is_string() && value.text_length() == 0; }

// A copy for the reader: texts in records stay references, others are copied into storage of the copy's own.
void copy_out(const Value& value, Value& out) {
    if (value.is_integer()) {
        out.set_int(value.integer());
        return;
    }
    if (value.is_real()) {
        out.set_real(value.real());
        return;
    }
    // The reference keeps its world in the slot field, so the reader can still load the text.
    if (value.is_string() && value.storage() == StringStorage::piece_record) {
        out = Value::of_record(StringStorage::piece_record, value.record(), value.slot(), value.length());
        return;
    }
    // A failed copy is reported to the evaluator, as this function returns nothing.
    if (!ev_value_copy(out, value)) ev_set_error(EvError::out_of_memory);
}

// The copy that the store keeps of an assigned value.
Error storable_copy(const Value& source, Value& kept) {
    // Only a text in the running piece's world may stay a reference. After a restore
    // point_at_piece points every such reference at the piece, so one that came from another file
    // would then name a wrong record.
    if (source.is_string() && source.storage() == StringStorage::piece_record && source.slot() == state().piece_world) {
        kept = Value::of_record(StringStorage::piece_record, source.record(), source.slot(), source.length());
        return Error::none;
    }
    Value copy;
    const bool ok = ev_value_copy(copy, source);
    kept = std::move(copy);
    if (ok) return Error::none;
    // After a failure the caller gets a cleared value, not half a copy.
    kept.clear();
    return variable_error::out_of_memory;
}

Error store_value(Value& slot, const Value& value) {
    // Numbers, as most assignments are, go straight into the slot.
    if (value.is_integer()) {
        slot.set_int(value.integer());
        return Error::none;
    }
    if (value.is_real()) {
        slot.set_real(value.real());
        return Error::none;
    }
    // The copy is finished before the slot changes, so the source may be the slot's own value.
    // When the copy fails, the slot ends up cleared and its old value is gone.
    Value kept;
    const Error error = storable_copy(value, kept);
    slot = std::move(kept);
    return error;
}

// Puts a stored text that lies in a record of the piece at the piece's world, where it is open now.
void point_at_piece(Value& value, WorldNumber world) {
    if (value.is_string() && value.storage() == StringStorage::piece_record) {
        value =
            Value::of_record(StringStorage::piece_record, value.record(), static_cast<int16_t>(world), value.length());
    }
}

void size_bitmaps(StoreState& store) {
    // Rounds up to whole bytes: 10 variables take 2 bytes. The contents must be in place before
    // this runs.
    store.user_bits.assign((store.contents.values.size() + 7) / 8, 0);
    store.system_bits.fill(0);
    store.any_changed = false;
}

std::vector<VariableSlot> initial_values(WorldNumber world) {
    std::vector<VariableSlot> values;
    const WorldSlot* slot = nd_world(world);
    const RecordNumber number = slot ? slot->header.record(header_word::initial_values) : 0;
    // A world without the record, or a record that cannot be loaded, gives an empty list, and the
    // session then has no user variables.
    if (number == 0) return values;
    const HeldRecord record = HeldRecord::load(world, number);
    if (!record) return values;
    const ByteSpan bytes = record.bytes();
    // Bytes after the last whole record are ignored, and records beyond the last user id are not
    // read: 50 bytes of 22-byte records give two variables.
    const size_t count = std::min<size_t>(bytes.size() / value_record_size, variable_id::last_user);
    values.resize(count);
    for (size_t n = 0; n < count; ++n) {
        const ByteSpan stored = bytes.subspan(n * value_record_size, value_record_size);
        if (ValueRecord::never_assigned(stored)) continue;
        ByteReader in{stored};
        std::optional<Value> value = ValueRecord::decode(in);
        // A record that cannot be read leaves its variable never assigned.
        if (!value) continue;
        point_at_piece(*value, world);
        // A text in a user record is taken into storage of the value's own. If that fails, the
        // variable still counts as assigned, with a cleared value.
        if (value->is_string() && value->storage() == StringStorage::runtime_record && !ev_value_make_own(*value)) {
            value->clear();
        }
        values[n] = {std::move(*value), true};
    }
    return values;
}

// Gives null for a closed store, for an id that is not a user variable and for one past the
// piece's count, so callers need no checks of their own. The pointer holds until the session is
// closed or opened again.
VariableSlot* user_slot(VariableId id) {
    StoreState& store = state();
    if (!store.open || !is_user_variable(id)) return nullptr;
    const size_t index = id - variable_id::first_user;
    return index < store.contents.values.size() ? &store.contents.values[index] : nullptr;
}

}  // namespace

VariableClass var_classify_id(VariableId id) {
    if (is_user_variable(id)) return VariableClass::user;
    if (is_system_variable(id)) return VariableClass::system;
    if (is_runtime_variable(id)) return VariableClass::runtime;
    return VariableClass::none;
}

void var_set_events(const VariableEvents& events) { state().events = events; }

// A missing or unreadable record of initial values is not an error here; it gives a session
// without user variables.
Error var_open_session(WorldNumber piece_world) {
    var_open_restored({.values = initial_values(piece_world)}, piece_world);
    return Error::none;
}

void var_open_restored(VariableContents contents, WorldNumber piece_world) {
    // Clears what belongs to the session before, above all the foreign mappings, which may name
    // run-time ids that the new contents do not have.
    var_close_session();
    StoreState& store = state();
    store.contents = std::move(contents);
    store.piece_world = piece_world;
    // The world number in a saved reference is that of the session which saved it, so texts in
    // piece records are put at the present world before anyone can read them.
    for (VariableSlot& slot : store.contents.values) point_at_piece(slot.value, piece_world);
    for (auto& [id, value] : store.contents.runtime_values) point_at_piece(value, piece_world);
    for (auto& [index, value] : store.contents.array) point_at_piece(value, piece_world);
    size_bitmaps(store);
    // Set last, once values, references and bitmaps agree with one another.
    store.open = true;
}

void var_close_session() {
    StoreState& store = state();
    store.open = false;
    store.contents = {};
    // The mappings lead to ids of the session that ends here, so they must go with its contents.
    store.foreign.clear();
    store.user_bits.clear();
    store.system_bits.fill(0);
    store.any_changed = false;
}

bool var_session_open() { return state().open; }
WorldNumber var_piece_world() { return state().piece_world; }
// A closed store reads as empty, which lets the readers below look things up without asking
// whether a session is open.
const VariableContents& var_contents() { return state().open ? state().contents : no_contents(); }

// The result is false just when the value read is an empty text; a variable never assigned gives
// integer 0 and true.
bool var_get(IconId icon, VariableId id, IconId reference_icon, Value& out) {
    // The piece's own variables, which loops read most, need no mapping.
    if (world_of(icon) == state().piece_world) {
        // With no slot, as for a system or run-time id or a closed store, the general path below
        // takes over.
        if (const VariableSlot* slot = user_slot(id)) {
            if (!slot->assigned) {
                out.set_int(0);
                return true;
            }
            copy_out(slot->value, out);
            return !is_empty_text(out);
        }
    }
    // May turn a user id of another file into a user, system or run-time id, or into none, so the
    // class is asked for only afterwards.
    id = var_resolve(icon, id);
    switch (var_classify_id(id)) {
        case VariableClass::user:
            if (const VariableSlot* slot = user_slot(id)) {
                if (slot->assigned) {
                    copy_out(slot->value, out);
                } else {
                    out.set_int(0);
                }
            } else {
                // A user id without a slot reads as a cleared value, unlike an unassigned one,
                // which reads as 0.
                out.clear();
            }
            break;
        case VariableClass::system: ev_system_variables().sv_get_value(icon, id, reference_icon, out); break;
        case VariableClass::runtime: var_get_runtime_value(id, out); break;
        default: out.clear(); break;
    }
    return !is_empty_text(out);
}

void var_set(IconId icon, VariableId id, IconId reference_icon, const Value& value) {
    if (world_of(icon) != state().piece_world) id = var_resolve(icon, id);
    switch (var_classify_id(id)) {
        case VariableClass::user:
            if (VariableSlot* slot = user_slot(id)) {
                if (store_value(slot->value, value) != Error::none) ev_set_error(EvError::out_of_memory);
                // Set even when the copy failed: the slot then counts as assigned and holds a
                // cleared value.
                slot->assigned = true;
                break;
            }
            // Nothing was stored, so the event at the end is skipped.
            return;
        case VariableClass::system: ev_system_variables().sv_set_value(icon, id, reference_icon, value); break;
        case VariableClass::runtime:
            if (var_set_runtime_value(id, value) != Error::none) ev_set_error(EvError::out_of_memory);
            break;
        default: return;
    }
    // Raised with the mapped id, after the value is in place, so a listener that reads the
    // variable gets the new value.
    notify_changed(id);
}

void var_set_text(IconId icon, VariableId id, IconId reference_icon, std::string_view text) {
    Value value;
    if (!ev_value_set_text(value, text)) ev_set_error(EvError::out_of_memory);
    var_set(icon, id, reference_icon, value);
}

void var_set_handle(IconId icon, VariableId id, IconId reference_icon, MemHandle block) {
    Value value;
    ev_value_set_handle(value, block);
    var_set(icon, id, reference_icon, value);
}

void var_set_int(IconId icon, VariableId id, IconId reference_icon, int32_t number) {
    var_set(icon, id, reference_icon, Value::of_int(number));
}

void var_get_runtime_value(VariableId id, Value& out) {
    const auto& values = var_contents().runtime_values;
    const auto it = values.find(id);
    // A missing entry gives a cleared value, not integer 0.
    if (it == values.end()) {
        out.clear();
        return;
    }
    copy_out(it->second, out);
}

Error var_set_runtime_value(VariableId id, const Value& value) {
    StoreState& store = state();
    if (!store.open || id == variable_id::none) return Error::none;
    // The id's class is not checked, so values of system variables can be kept here as well. The
    // entry is created before the copy, and a failed copy leaves it there, cleared.
    return store_value(store.contents.runtime_values[id], value);
}

VariableId var_new_runtime_var(std::string_view name) {
    StoreState& store = state();
    // The counter ends one past the last id once all are used up, and from then on every call
    // gives none.
    if (!store.open || store.contents.next_runtime > variable_id::last_runtime ||
        store.contents.next_runtime < variable_id::first_runtime) {
        return variable_id::none;
    }
    // Ids only count upwards, so deleting a variable does not free its id for reuse within the
    // session. The new variable has a name but no value until one is set.
    const VariableId id = store.contents.next_runtime++;
    store.contents.runtime_names[id] = std::string{name};
    return id;
}

void var_delete_runtime_var(VariableId id) {
    StoreState& store = state();
    store.contents.runtime_values.erase(id);
    store.contents.runtime_names.erase(id);
}

VariableId var_find_runtime_var(std::string_view name) {
    if (name.empty()) return variable_id::none;
    const std::string key = os::to_upper(name);
    for (const auto& [id, stored] : var_contents().runtime_names) {
        // Lengths are compared before a name is upper-cased. The map runs in id order, so of two
        // equal names the lower id wins.
        if (stored.size() == key.size() && os::to_upper(stored) == key) return id;
    }
    return variable_id::none;
}

// Suppose a library file in another world has variable 3 named Score. If the piece has a user
// variable "score" with id 7, the answer is 7; failing that, a system variable or an existing
// run-time variable of the name is taken; failing that, a new run-time variable is made with the
// library's initial value. Two libraries that use the same name therefore share one variable.
VariableId var_resolve(IconId icon, VariableId id) {
    StoreState& store = state();
    const WorldNumber world = world_of(icon);
    // System and run-time ids mean the same in every file, and the piece's own ids need no
    // mapping.
    if (!is_user_variable(id) || world == 0 || world == store.piece_world || !store.open) return id;
    const ForeignVariable key{world, id};
    if (const auto it = store.foreign.find(key); it != store.foreign.end()) return it->second;

    const IconId file_icon = icon_id(world, icon_number::root);
    const std::string name = var_get_name(file_icon, id);
    // A deleted variable of the other file stands for nothing, and is looked up again each time.
    if (name.empty()) return variable_id::none;
    VariableId mapped = var_find(icon_id(store.piece_world, icon_number::root), name);
    if (mapped == variable_id::none) mapped = var_find_runtime_var(name);
    if (mapped == variable_id::none) {
        mapped = var_new_runtime_var(name);
        // Out of ids: returned without being remembered, so the next use tries again.
        if (mapped == variable_id::none) return variable_id::none;
        Value initial;
        // Read with the other file's own icon and id, because the initial value lies in that file.
        // It is set only for a new variable; one found by name keeps the value it has.
        var_get_initial_value(file_icon, id, initial);
        if (var_set_runtime_value(mapped, initial) != Error::none) ev_set_error(EvError::out_of_memory);
    }
    store.foreign.emplace(key, mapped);
    return mapped;
}

// With none as the id, every mapping of the file goes. Until this is called a remembered mapping
// stays in force even if the file's names change, since var_resolve looks there before it reads a
// name.
void var_drop_file_refs(IconId file_icon, VariableId id) {
    auto& foreign = state().foreign;
    const WorldNumber world = world_of(file_icon);
    std::erase_if(foreign, [&](const auto& entry) {
        return entry.first.world == world && (id == variable_id::none || entry.first.id == id);
    });
}

// No entry and an empty text are different answers. The view points into the store and ends when
// this entry is set again or the session closes.
std::optional<std::string_view> var_entry_text(IconId icon) {
    const auto& texts = var_contents().entry_texts;
    const auto it = texts.find(number_of(icon));
    if (it == texts.end()) return std::nullopt;
    return std::string_view{it->second};
}

void var_set_entry_text(IconId icon, std::string_view text) {
    StoreState& store = state();
    if (!store.open) return;
    // The new string is built before the old one is replaced, so the text may itself be a view
    // obtained from var_entry_text.
    store.contents.entry_texts[number_of(icon)] = std::string{text};
    if (store.events.entry_text_changed) store.events.entry_text_changed(icon);
}

void var_mark_changed(VariableId id) {
    StoreState& store = state();
    if (is_user_variable(id)) {
        const size_t bit = id - variable_id::first_user;
        // Bit 10, for example, is byte 1 with mask 4. An id beyond the bitmap sets no bit, but the
        // general flag and the update call below still follow.
        if (bit / 8 < store.user_bits.size()) store.user_bits[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    } else if (is_system_variable(id)) {
        const size_t bit = id - variable_id::first_system;
        if (bit < var_system_bits) store.system_bits[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    }
    store.any_changed = true;
    if (store.events.update_due) store.events.update_due();
}

// Must find bits the same way as var_mark_changed does; an id outside its bitmap counts as
// unchanged.
bool var_is_changed(VariableId id) {
    const StoreState& store = state();
    if (is_user_variable(id)) {
        const size_t bit = id - variable_id::first_user;
        return bit / 8 < store.user_bits.size() && (store.user_bits[bit / 8] >> (bit % 8) & 1) != 0;
    }
    if (is_system_variable(id)) {
        const size_t bit = id - variable_id::first_system;
        return bit < var_system_bits && (store.system_bits[bit / 8] >> (bit % 8) & 1) != 0;
    }
    // Run-time variables keep no bit of their own; a library display that shows one must still refresh.
    return is_runtime_variable(id) && store.any_changed;
}

void var_clear_changed() {
    StoreState& store = state();
    // Cleared in place, because the bitmap has to keep its size for the session that goes on.
    std::fill(store.user_bits.begin(), store.user_bits.end(), uint8_t{0});
    store.system_bits.fill(0);
    store.any_changed = false;
}

bool var_any_changed() { return state().any_changed; }

// Returns the id at which the visitor answered false, or none when it accepted them all. User
// variables come first, then the run-time values in id order. The visitor must not close or reopen
// the session, as the values it is given lie in the store.
VariableId var_for_each(const VariableVisitor& visit) {
    const VariableContents& contents = var_contents();
    const Value never_assigned = Value::of_int(0);
    for (size_t n = 0; n < contents.values.size(); ++n) {
        const VariableSlot& slot = contents.values[n];
        const auto id = static_cast<VariableId>(n + variable_id::first_user);
        if (!visit(id, slot.assigned ? slot.value : never_assigned)) return id;
    }
    for (const auto& [id, value] : contents.runtime_values) {
        if (!visit(id, value)) return id;
    }
    return variable_id::none;
}

// Opening the session anew also drops the run-time variables, entry texts, array, foreign mappings
// and changed bits. The chunks of the last save are not touched; the next var_save replaces them.
void var_reset_all() {
    StoreState& store = state();
    if (!store.open) return;
    (void)var_open_session(store.piece_world);
    // The events come after the new session is in place, so listeners that read a variable get its
    // initial value.
    for (size_t n = 0; n < store.contents.values.size(); ++n) {
        notify_changed(static_cast<VariableId>(n + variable_id::first_user));
    }
    constexpr std::array counters = {system_variable::judged_interactions, system_variable::judged_responses,
                                     system_variable::total_correct,       system_variable::total_wrong,
                                     system_variable::first_try_correct,   system_variable::first_try_wrong};
    for (VariableId id : counters) {
        ev_system_variables().sv_reset_value(id);
        notify_changed(id);
    }
    // Their stored values went with the run-time values; what shows them must still hear of it.
    constexpr std::array stored = {system_variable::search_path, system_variable::object_moved,
                                   system_variable::object_clicked, system_variable::line_clicked,
                                   system_variable::word_clicked};
    for (VariableId id : stored) notify_changed(id);
}

void var_notify_layer_changed() { notify_changed(system_variable::layer); }

Error var_value_make_storable(Value& value) {
    if (!value.is_string() || value.storage() == StringStorage::inline_text) return Error::none;
    // A longer text in a block of its own can be kept as it is. What goes on from here is a block
    // short enough for inline storage or a text in a record, and storable_copy settles its form.
    if (value.storage() == StringStorage::block && value.text_length() > inline_text_limit) return Error::none;
    Value kept;
    const Error error = storable_copy(value, kept);
    // On failure this leaves the caller's value cleared.
    value = std::move(kept);
    return error;
}

void sf_ArrayGet(std::span<Value> arguments, Value& result) {
    // Cleared first, so a wrong argument, an index out of range and an element never set all give
    // the same empty result.
    result.clear();
    if (arguments.empty() || !arguments[0].is_integer()) return;
    const int32_t index = arguments[0].integer();
    if (index < var_first_array_index || index > var_last_array_index) return;
    const auto& array = var_contents().array;
    // Elements are stored under index plus one: index 5 is found at tag 6. sf_ArraySet and the
    // saved form use the same shift.
    const auto it = array.find(static_cast<uint16_t>(index + 1));
    if (it != array.end()) copy_out(it->second, result);
}

void sf_ArraySet(std::span<Value> arguments, Value& result) {
    result.clear();
    // Tested before the arguments, so a forbidden assignment is reported even when the call has
    // too few of them.
    if (!ev_assignment_allowed()) {
        ev_set_error(EvError::improper_assignment);
        return;
    }
    StoreState& store = state();
    if (arguments.size() < 2 || !arguments[0].is_integer() || !store.open) return;
    const int32_t index = arguments[0].integer();
    if (index < var_first_array_index || index > var_last_array_index) return;
    Value kept;
    // The copy is made before the array is touched, so when it fails the element keeps its old
    // value.
    if (storable_copy(arguments[1], kept) != Error::none) {
        ev_set_error(EvError::out_of_memory);
        return;
    }
    // The result must be taken before the next line moves the value into the array.
    copy_out(kept, result);
    store.contents.array[static_cast<uint16_t>(index + 1)] = std::move(kept);
}

void sf_Initialize(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (arguments.empty()) {
        var_reset_all();
        return;
    }
    const IconId icon = ev_current_icon();
    // Initial values come from the file of the executing icon, while var_set maps the id. A call
    // in a library thus puts the library's initial value into whichever variable its own was
    // mapped to.
    const IconId file_icon = icon_id(world_of(icon), icon_number::root);
    for (const Value& argument : arguments) {
        // Arguments that are not references to variables are passed over without an error.
        if (argument.type() != ValueType::reference) continue;
        const VariableRef ref = argument.reference();
        Value initial;
        var_get_initial_value(file_icon, ref.id, initial);
        // Goes through var_set, so the change is announced like any other assignment.
        var_set(icon, ref.id, icon_in_world_of(icon, ref.icon), initial);
    }
}

namespace {

// Passes the evaluator's calls on to the functions of this store and to the system variables. It
// holds no state, so one instance serves everyone.
class StoreAccess final : public VariableAccess {
public:
    void var_get(IconId icon, VariableId id, IconId reference_icon, Value& out) override {
        (void)qs::var_get(icon, id, reference_icon, out);
    }
    void var_set(IconId icon, VariableId id, IconId reference_icon, const Value& value) override {
        // The qs:: is needed: without it the name would mean this method, and the call would
        // repeat itself without end.
        qs::var_set(icon, id, reference_icon, value);
    }
    std::string record_text(const Value& value) override {
        // For a text in the piece's records the slot field holds the world, which is why
        // point_at_piece has to keep it current; other record texts are read from the user
        // records. A record that cannot be loaded gives an empty text.
        const WorldNumber world = value.storage() == StringStorage::piece_record
                                      ? static_cast<WorldNumber>(value.slot())
                                      : user_records_world;
        const HeldRecord record = HeldRecord::load(world, value.record());
        return record ? std::string{text_before_nul(record.bytes())} : std::string{};
    }
    VariableId var_find_runtime_var(std::string_view name) override { return qs::var_find_runtime_var(name); }
    VariableId var_find(IconId file_icon, std::string_view name) override { return qs::var_find(file_icon, name); }
    bool is_assignable_system(VariableId id) override { return ev_system_variables().sv_is_assignable(id); }
    bool is_refused_system(VariableId id) override { return ev_system_variables().sv_is_refused(id); }
    int reference_mode(VariableId id) override { return ev_system_variables().sv_reference_mode(id); }
    std::string var_format_ref(IconId file_icon, VariableRef ref) override {
        return qs::var_format_ref(file_icon, ref);
    }
};

}  // namespace

VariableAccess& var_access() {
    static StoreAccess access;
    return access;
}

}  // namespace qs
