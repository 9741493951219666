/*
 * Keeps a list of triggers, each tying an icon's expression property to the events it depends on,
 * and hands a changed value to the apply procedure of the trigger's kind. ex_trig_notify marks
 * what an event touches and ex_trig_update later evaluates it, while ex_trig_fire_now evaluates at
 * once. All of this works on one shared TriggerState, in which deleted records keep their places
 * until no walk is under way. The module handler saves the list as a block of bytes in a chunk of
 * the user-record store and rebuilds it from there on restore.
 */
#include "engine/triggers/triggers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/icons/icon_flags.h"
#include "engine/session/engine_tasks.h"
#include "engine/session/user_records.h"
#include "engine/triggers/property_evaluation.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "language/language_seams.h"
#include "language/value_record.h"
#include "language/variable_store.h"

namespace qs {
namespace {

// The stored block starts this large and keeps this much free room, growing by the start size.
constexpr size_t block_start_size = 480;
constexpr size_t block_free_room = 240;
constexpr size_t list_header_size = 12;  // i32 not used here, i32 polling period, u32 mask of kinds
// For keys, an event value 65553 also matches an entry value 65631.
constexpr int32_t key_event_alias = 65553;
constexpr int32_t key_entry_alias = 65631;
constexpr int16_t highest_event_kind = 31;

struct Dependency {
    int16_t kind = 0;
    int32_t value = 0;
};

struct TriggerRecord {
    TriggerKind kind = TriggerKind::deleted;
    // The icon whose property is evaluated. It differs from target when lib_resolve_for_prop finds
    // the property at another icon; the value is still applied to target.
    IconId owner = 0;
    PropertyTag property = 0;
    uint16_t flags = 0;
    // The value last applied, or given by ex_trig_set_cached. It counts only while the flags hold
    // cached_valid.
    Value cached;
    IconId target = 0;
    uint32_t period = 0;
    // Taken from the stored list, not worked out from the entries. The mask is tested first, so an
    // entry whose kind has no bit here never matches.
    uint32_t mask = 0;
    std::vector<Dependency> entries;

    bool live() const { return kind >= TriggerKind::response; }
    size_t stored_size() const { return trig_record_header + trig_dependency_size * entries.size(); }
};

struct TriggerState {
    std::vector<TriggerRecord> records;
    size_t used = trig_record_header;  // with the end record
    size_t allocated = block_start_size;
    uint32_t mask = 0;
    bool pending = false;
    bool compaction_due = false;
    int walks = 0;
    ChunkNumber chunk = ChunkNumber::none;  // of the user-record store, while a session runs
};

TriggerState& state() {
    static TriggerState triggers;
    return triggers;
}

// Kept apart from TriggerState, so the procedures stay registered when a session begins, ends or
// is restored. A kind with a null procedure is never evaluated.
std::array<TriggerApply, static_cast<size_t>(TriggerKind::video) + 1>& apply_procedures() {
    static std::array<TriggerApply, static_cast<size_t>(TriggerKind::video) + 1> procedures{};
    return procedures;
}

// The masks have 32 bits: kind 3 gives 8 and kind 31 the top bit. Kind 0, negative kinds and kinds
// above 31 give 0, which matches no mask and keeps the shift in range.
constexpr uint32_t kind_bit(int32_t kind) { return kind > 0 && kind <= highest_event_kind ? 1u << kind : 0; }

// The kinds whose entry value is an icon id, which rebind must carry over into the target's file.
constexpr bool is_icon_entry(int16_t kind) {
    switch (static_cast<TriggerEvent>(kind)) {
        case TriggerEvent::icon_left:
        case TriggerEvent::motion_ended:
        case TriggerEvent::display_shown:
        case TriggerEvent::entry_text_changed:
        case TriggerEvent::watched_icon:
        case TriggerEvent::movie_state:
        case TriggerEvent::media_state: return true;
        default: return false;
    }
}

// Counts a walk over the block for as long as it lives, so that nothing squeezes records out from under it.
class [[nodiscard]] Walk {
public:
    // A counter and not a flag, since walks nest: an evaluation within ex_trig_update opens its
    // own, and an apply procedure may start more. Records may be squeezed out again only when the
    // outermost has gone.
    Walk() { ++state().walks; }
    ~Walk() { --state().walks; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
};

bool matches(const TriggerRecord& record, TriggerEvent kind, int32_t value) {
    const auto k = static_cast<int16_t>(kind);
    if ((record.mask & kind_bit(k)) == 0) return false;
    const bool keys = kind == TriggerEvent::key_pressed || kind == TriggerEvent::key_released;
    return std::any_of(record.entries.begin(), record.entries.end(), [&](const Dependency& entry) {
        if (entry.kind != k) return false;
        // Zero is a wildcard on either side: an entry of 0 takes any value of its kind, and an
        // event of 0 reaches every entry of its kind.
        if (entry.value == value || entry.value == 0 || value == 0) return true;
        return keys && value == key_event_alias && entry.value == key_entry_alias;
    });
}

void rebuild_mask() {
    TriggerState& triggers = state();
    triggers.mask = 0;
    for (const TriggerRecord& record : triggers.records) {
        if (record.live()) triggers.mask |= record.mask;
    }
}

// Moves records and so changes their indices; call it only when no walk is under way. The used
// size is counted afresh here, because delete_record leaves it as it was.
void compact() {
    TriggerState& triggers = state();
    std::erase_if(triggers.records, [](const TriggerRecord& record) { return !record.live(); });
    triggers.used = trig_record_header;
    for (const TriggerRecord& record : triggers.records) triggers.used += record.stored_size();
    triggers.compaction_due = false;
}

constexpr int16_t watched_kind = static_cast<int16_t>(TriggerEvent::watched_icon);

// Touches the by_trigger bit alone, so other reasons for watching the icon stay. An icon that is
// not valid or has no run entry is passed over.
void set_watched(IconId icon, bool watched) {
    if (!nd_is_valid(icon)) return;
    IconRunEntry* entry = ex_data_entry(icon);
    if (entry == nullptr) return;
    entry->watch = watched ? static_cast<uint8_t>(entry->watch | icon_watch::by_trigger)
                           : static_cast<uint8_t>(entry->watch & ~icon_watch::by_trigger);
}

// Several records may watch one icon while the icon has a single bit for them all. With two
// watchers, deleting the first leaves the bit set and deleting the second clears it.
bool watched_by_another(const TriggerRecord& deleted, int32_t icon) {
    return std::any_of(state().records.begin(), state().records.end(), [&](const TriggerRecord& record) {
        return &record != &deleted && record.live() &&
               std::any_of(record.entries.begin(), record.entries.end(),
                           [&](const Dependency& entry) { return entry.kind == watched_kind && entry.value == icon; });
    });
}

// The record is only marked, not erased, so that indices held by a running walk stay good. Its
// entries are kept as well, since compact drops them with the record. Callers that go on using the
// list rebuild the global mask afterwards.
void delete_record(TriggerRecord& record) {
    state().compaction_due = true;
    record.cached.clear();
    record.kind = TriggerKind::deleted;
    record.flags &= static_cast<uint16_t>(~trigger_flag::dirty);
    if ((record.mask & kind_bit(watched_kind)) == 0) return;
    for (const Dependency& entry : record.entries) {
        if (entry.kind == watched_kind && !watched_by_another(record, entry.value)) set_watched(entry.value, false);
    }
}

std::optional<size_t> find_live(IconId icon, PropertyTag property) {
    const auto& records = state().records;
    for (size_t n = 0; n < records.size(); ++n) {
        if (records[n].live() && records[n].target == icon && records[n].property == property) return n;
    }
    return std::nullopt;
}

// Takes an index and looks the record up again after each call that may run foreign code, because
// a trigger added there can move the whole vector. The walk keeps the index itself valid, as
// nothing is squeezed out meanwhile.
void evaluate(size_t index) {
    TriggerState& triggers = state();
    const Walk walk;
    {
        const TriggerRecord& record = triggers.records[index];
        // The applying flag stops a record from being entered again when its own apply procedure
        // sets off an evaluation.
        if (!record.live() || (record.flags & (trigger_flag::applying | trigger_flag::never_evaluate)) != 0) return;
    }
    const TriggerApply apply = apply_procedures()[static_cast<size_t>(triggers.records[index].kind)];
    if (apply == nullptr) return;
    const IconId target = triggers.records[index].target;
    const IconId owner = triggers.records[index].owner;
    const PropertyTag property = triggers.records[index].property;

    Value value;
    SystemVariableTable& system = ev_system_variables();
    (void)system.sv_set_context_icon(target);
    (void)ex_eval_property(owner, property, value);
    (void)system.sv_set_context_icon(0);
    // A logical trigger compares, applies and caches only the truth value, as an integer.
    if ((triggers.records[index].flags & trigger_flag::logical) != 0) value.set_int(ev_value_to_bool(value));

    {
        const TriggerRecord& record = triggers.records[index];
        // An unchanged value is not applied again. The type must agree too: an integer 1 after a
        // real 1.0 is applied even if ev_values_equal takes them as equal.
        if ((record.flags & trigger_flag::cached_valid) != 0 && ev_values_equal(record.cached, value) &&
            record.cached.type() == value.type()) {
            return;
        }
    }
    triggers.records[index].flags |= trigger_flag::applying;
    apply(target, property, value);
    // The procedure may have added triggers, which moves the records, or deleted this one.
    TriggerRecord& record = triggers.records[index];
    record.flags &= static_cast<uint16_t>(~trigger_flag::applying);
    if (!record.live()) return;
    record.cached = std::move(value);
    record.flags |= trigger_flag::cached_valid;
}

bool has_changed_variable(const TriggerRecord& record) {
    const auto variable = static_cast<int16_t>(TriggerEvent::variable_changed);
    if ((record.mask & kind_bit(variable)) == 0) return false;
    return std::any_of(record.entries.begin(), record.entries.end(), [&](const Dependency& entry) {
        if (entry.kind != variable) return false;
        // An entry of 0 depends on every variable, so one change anywhere is enough.
        return entry.value == 0 ? var_any_changed() : var_is_changed(static_cast<VariableId>(entry.value));
    });
}

// Grows in steps of 480 until 240 bytes are free. With 480 allocated, 240 used still fits, while
// 241 used needs 481 and brings the size to 960.
void grow_to_fit() {
    TriggerState& triggers = state();
    while (triggers.allocated < triggers.used + block_free_room) triggers.allocated += block_start_size;
}

// The dependency list stored under the property's tag + 2000; none when the property has none.
struct DependencyList {
    uint32_t period = 0;
    uint32_t mask = 0;
    std::vector<Dependency> entries;
};

std::optional<DependencyList> read_dependencies(IconId owner, PropertyTag property) {
    const PropertyAccess item = nd_lock_prop(owner, dependency_tag(property));
    // A list shorter than its header counts as none, but a header without entries is a valid list.
    if (!item || item.length() < list_header_size) return std::nullopt;
    ByteReader in{item.data()};
    DependencyList list;
    in.skip(4);
    list.period = in.u32();
    list.mask = in.u32();
    // Bytes left at the end that are too few for a whole entry are ignored.
    while (in.remaining() >= trig_dependency_size) {
        Dependency entry;
        entry.kind = in.i16();
        entry.value = in.i32();
        list.entries.push_back(entry);
    }
    return list;
}

void rebind(TriggerRecord& record) {
    const WorldNumber target_world = world_of(record.target);
    for (Dependency& entry : record.entries) {
        if (entry.kind == static_cast<int16_t>(TriggerEvent::variable_changed)) {
            // The list holds the owner file's own id.
            if (world_of(record.owner) != target_world && entry.value > 0 && entry.value <= 0xFFFF) {
                entry.value = var_resolve(record.owner, static_cast<VariableId>(entry.value));
            }
        } else if (is_icon_entry(entry.kind) && entry.value != 0) {
            // Stored for world 1: the icon is the one of that number in the target's file.
            entry.value = icon_id(target_world, number_of(entry.value));
        }
        // Done after the translation, so that the mark lands on the icon in the target's file.
        if (entry.kind == watched_kind) set_watched(entry.value, true);
    }
}

}  // namespace

void ex_trig_set_apply(TriggerKind kind, TriggerApply apply) {
    const auto index = static_cast<size_t>(kind);
    if (index < apply_procedures().size()) apply_procedures()[index] = apply;
}

bool ex_trig_add(TriggerKind kind, IconId icon, PropertyTag property, uint16_t flags) {
    if (kind < TriggerKind::response || kind > TriggerKind::video) return false;
    const IconId owner = lib_resolve_for_prop(icon, property);
    std::optional<DependencyList> list = read_dependencies(owner, property);
    if (!list) return false;
    // A trigger that is already there counts as success and keeps its old kind, flags and cached
    // value.
    if (find_live(icon, property)) return true;

    TriggerState& triggers = state();
    // Dropping deleted records first gives their bytes back before the size limit is tested below.
    // Within a walk this has to wait.
    if (triggers.walks == 0 && triggers.compaction_due) compact();
    TriggerRecord record;
    record.kind = kind;
    record.owner = owner;
    record.property = property;
    // The low four bits are cleared, so a new record does not start with state passed in by the
    // caller.
    record.flags = flags & static_cast<uint16_t>(~0x000Fu);
    record.target = icon;
    record.period = list->period;
    record.mask = list->mask;
    record.entries = std::move(list->entries);
    // Tested before rebind, which sets watch marks on icons: a refused trigger must not leave any
    // behind.
    if (triggers.used + record.stored_size() > trig_block_limit) return false;
    if (icon != owner || (record.mask & kind_bit(static_cast<int16_t>(TriggerEvent::watched_icon))) != 0) {
        rebind(record);
    }
    triggers.used += record.stored_size();
    grow_to_fit();
    triggers.mask |= record.mask;
    // Read out before the move, after which the record is no longer to be relied on.
    const uint32_t period = record.period;
    triggers.records.push_back(std::move(record));
    if (period != 0) ex_task_add(EngineTaskKind::trigger_poll, icon, property, period);
    return true;
}

void ex_trig_remove(IconId icon, PropertyTag property) {
    for (TriggerRecord& record : state().records) {
        if (record.live() && record.target == icon && record.property == property) delete_record(record);
    }
    // The bits of several records are merged in the mask, so a deleted record's bits cannot simply
    // be taken out.
    rebuild_mask();
}

// TriggerKind::deleted as the kind stands for all kinds; any other value limits the removal to
// triggers of that kind.
void ex_trig_remove_icon(IconId icon, TriggerKind kind) {
    for (TriggerRecord& record : state().records) {
        if (record.live() && record.target == icon && (kind == TriggerKind::deleted || record.kind == kind)) {
            delete_record(record);
        }
    }
    rebuild_mask();
}

void ex_trig_notify(TriggerEvent kind, int32_t value) {
    TriggerState& triggers = state();
    // The global mask spares the walk for events on which no live trigger depends.
    if ((triggers.mask & kind_bit(static_cast<int16_t>(kind))) == 0) return;
    // A variable's change is noted in the variable store and not on the records; ex_trig_update
    // turns the notes into dirty marks. This path returns without setting pending itself.
    if (kind == TriggerEvent::variable_changed) {
        var_mark_changed(static_cast<VariableId>(value));
        return;
    }
    for (TriggerRecord& record : triggers.records) {
        if (record.live() && matches(record, kind, value)) record.flags |= trigger_flag::dirty;
    }
    triggers.pending = true;
}

void ex_trig_fire_now(TriggerEvent kind, int32_t value) {
    TriggerState& triggers = state();
    if ((triggers.mask & kind_bit(static_cast<int16_t>(kind))) == 0) return;
    const Walk walk;
    // The size is read afresh each round, so a trigger added by an evaluation is reached in the
    // same pass if it matches.
    for (size_t n = 0; n < triggers.records.size(); ++n) {
        if (triggers.records[n].live() && matches(triggers.records[n], kind, value)) evaluate(n);
    }
}

void ex_trig_update() {
    TriggerState& triggers = state();
    if (!triggers.pending) return;
    // Cleared before the evaluations, so that a notification raised by one of them asks for
    // another update instead of being lost.
    triggers.pending = false;
    const Walk walk;
    if (var_any_changed()) {
        for (TriggerRecord& record : triggers.records) {
            if (record.live() && (record.flags & trigger_flag::dirty) == 0 && has_changed_variable(record)) {
                record.flags |= trigger_flag::dirty;
            }
        }
        // The notes are cleared after all records have been marked but before any is evaluated.
        // Variables assigned by the evaluations below therefore stay noted for a later update.
        var_clear_changed();
    }
    for (size_t n = 0; n < triggers.records.size(); ++n) {
        if (!triggers.records[n].live() || (triggers.records[n].flags & trigger_flag::dirty) == 0) continue;
        // Cleared before evaluating, so that a mark set during the evaluation survives. A later
        // record marked now is still reached in this pass; an earlier one waits for the next
        // update.
        triggers.records[n].flags &= static_cast<uint16_t>(~trigger_flag::dirty);
        evaluate(n);
    }
}

void ex_trig_set_pending() { state().pending = true; }

bool ex_trig_evaluate_property(IconId icon, PropertyTag property) {
    const std::optional<size_t> index = find_live(icon, property);
    if (!index) return false;
    evaluate(*index);
    return true;
}

// Empty when there is no live trigger, when no value is cached yet, or when the copy fails. The
// caller gets its own copy, which outlasts changes to the record.
std::optional<Value> ex_trig_get_cached(IconId icon, PropertyTag property) {
    const std::optional<size_t> index = find_live(icon, property);
    if (!index) return std::nullopt;
    const TriggerRecord& record = state().records[*index];
    if ((record.flags & trigger_flag::cached_valid) == 0) return std::nullopt;
    Value copy;
    if (!ev_value_copy(copy, record.cached)) return std::nullopt;
    return copy;
}

// Stores the value without applying it. The next evaluation that gives an equal value of the same
// type then skips the apply procedure.
void ex_trig_set_cached(IconId icon, PropertyTag property, const Value& value) {
    const std::optional<size_t> index = find_live(icon, property);
    if (!index) return;
    TriggerRecord& record = state().records[*index];
    if (!ev_value_copy(record.cached, value)) {
        // After a failed copy the cache must not count, or evaluate could compare with it and skip
        // a needed apply.
        record.flags &= static_cast<uint16_t>(~trigger_flag::cached_valid);
        return;
    }
    record.flags |= trigger_flag::cached_valid;
}

uint16_t ex_trig_get_flags(IconId icon, PropertyTag property) {
    const std::optional<size_t> index = find_live(icon, property);
    return index ? state().records[*index].flags : 0;
}

void ex_trig_set_flags(IconId icon, PropertyTag property, uint16_t bits, bool set) {
    const std::optional<size_t> index = find_live(icon, property);
    if (!index) return;
    uint16_t& flags = state().records[*index].flags;
    // Bits outside module_bits are dropped, so the trigger code's remaining flags cannot be
    // changed from here.
    bits &= trigger_flag::module_bits;
    flags = set ? static_cast<uint16_t>(flags | bits) : static_cast<uint16_t>(flags & ~bits);
}

void ex_trig_mark_dirty(IconId icon, PropertyTag property) {
    const std::optional<size_t> index = find_live(icon, property);
    if (!index) return;
    state().records[*index].flags |= trigger_flag::dirty;
    state().pending = true;
}

void ex_trig_begin() { state() = {}; }

// The records are deleted one by one before the reset, because delete_record takes the watch marks
// off the icons. Resetting alone would leave those marks set.
void ex_trig_end() {
    for (TriggerRecord& record : state().records) {
        if (record.live()) delete_record(record);
    }
    state() = {};
}

Bytes ex_trig_encode_block() {
    TriggerState& triggers = state();
    // During a walk the deleted records must stay in memory; the loop below leaves them out of the
    // bytes.
    if (triggers.walks == 0) compact();
    ByteWriter out;
    for (const TriggerRecord& record : triggers.records) {
        if (!record.live()) continue;
        // Each record begins with its whole size, header and entries included, from which
        // ex_trig_decode_block works out the number of entries.
        out.i16(static_cast<int16_t>(record.stored_size())).i32(static_cast<int32_t>(record.kind));
        out.i32(record.owner).u16(record.property).u16(record.flags);
        // The cached value held memory of this session only: it is never read back.
        out.zeros(value_record_size);
        out.i32(record.target).u32(record.period).u32(record.mask);
        for (const Dependency& entry : record.entries) out.i16(entry.kind).i32(entry.value);
    }
    // The end record is a bare header: size and kind take 6 bytes, and zeros fill the rest. It is
    // what stops the decoder.
    out.i16(static_cast<int16_t>(trig_record_header)).i32(static_cast<int32_t>(TriggerKind::end));
    out.zeros(trig_record_header - 6);
    return out.take();
}

// Call it after ex_trig_encode_block, which may compact the list and so change the used size
// written here. The fields take 14 bytes, with the chunk number at offset 4. Restore reads only
// that number; the sizes and the mask are worked out again from the records.
void ex_trig_write_saved_block(MutableByteSpan block, RecordNumber chunk) {
    const TriggerState& triggers = state();
    ByteWriter out;
    out.u32(0).u16(chunk).i16(static_cast<int16_t>(triggers.used));
    out.i16(static_cast<int16_t>(std::min(triggers.allocated, trig_block_limit))).u32(triggers.mask);
    const ByteSpan bytes = out.view();
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
}

Error ex_trig_decode_block(ByteSpan stored) {
    // Built apart and moved into place at the end, so a damaged block leaves the present state as
    // it was.
    TriggerState restored;
    ByteReader in{stored};
    for (;;) {
        const size_t start = in.position();
        const int16_t size = in.i16();
        const int32_t kind = in.i32();
        // The size must cover the header and a whole number of entries and must end within the
        // block. The lower bound also makes sure that each round moves forward.
        if (!in.ok() || size < static_cast<int16_t>(trig_record_header) ||
            (size - trig_record_header) % trig_dependency_size != 0 ||
            start + static_cast<size_t>(size) > stored.size() || kind < 0 ||
            kind > static_cast<int32_t>(TriggerKind::video)) {
            return session_error::size_mismatch;
        }
        if (kind == static_cast<int32_t>(TriggerKind::end)) break;
        TriggerRecord record;
        record.kind = static_cast<TriggerKind>(kind);
        record.owner = in.i32();
        record.property = in.u16();
        // The cached values held memory of the session that saved them.
        record.flags = in.u16() & static_cast<uint16_t>(~(trigger_flag::cached_valid | trigger_flag::applying));
        in.skip(value_record_size);
        record.target = in.i32();
        record.period = in.u32();
        record.mask = in.u32();
        record.entries.resize((size - trig_record_header) / trig_dependency_size);
        for (Dependency& entry : record.entries) {
            entry.kind = in.i16();
            entry.value = in.i32();
        }
        if (!in.ok()) return session_error::size_mismatch;
        restored.used += record.stored_size();
        if (restored.used > trig_block_limit) return session_error::size_mismatch;
        if (record.live()) restored.records.push_back(std::move(record));
    }
    for (const TriggerRecord& record : restored.records) restored.mask |= record.mask;
    // Dirty marks survive in the saved flags, so the next update evaluates the triggers that were
    // still waiting.
    restored.pending = true;
    state() = std::move(restored);
    compact();
    grow_to_fit();
    return Error::none;
}

Error ex_trig_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: {
            ex_trig_begin();
            message.size = static_cast<int16_t>(trig_saved_block_size);
            const ChunkNumber chunk = ex_rec_new_chunk();
            if (chunk == ChunkNumber::none) return Error::out_of_memory;
            // Set after ex_trig_begin, which clears the state, and before the write, so that a
            // discard can still delete the chunk if the write fails.
            state().chunk = chunk;
            if (const Error error = ex_rec_write_chunk(chunk, ex_trig_encode_block()); failed(error)) return error;
            ex_trig_write_saved_block(message.block, static_cast<RecordNumber>(chunk));
            return Error::none;
        }
        case ModuleCode::restore: {
            ex_trig_end();
            if (message.size != static_cast<int16_t>(trig_saved_block_size) ||
                message.block.size() < trig_saved_block_size) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            in.skip(4);
            const ChunkNumber chunk{in.u16()};
            const Result<Bytes> stored = ex_rec_read_saved_chunk(chunk);
            if (!stored) return stored.error();
            if (const Error error = ex_trig_decode_block(*stored); failed(error)) return error;
            // The decoded state replaced the old one without a chunk number; without this line the
            // next save would not know its chunk.
            state().chunk = chunk;
            return Error::none;
        }
        case ModuleCode::save: {
            if (message.block.size() < trig_saved_block_size) return session_error::size_mismatch;
            const ChunkNumber chunk = state().chunk;
            if (const Error error = ex_rec_write_chunk(chunk, ex_trig_encode_block()); failed(error)) return error;
            ex_trig_write_saved_block(message.block, static_cast<RecordNumber>(chunk));
            return Error::none;
        }
        // The chunk stays in the store, so the saved block can still be restored from it.
        case ModuleCode::end_session: ex_trig_end(); return Error::none;
        case ModuleCode::discard: {
            // Read before ex_trig_end, which resets the number to none.
            const ChunkNumber chunk = state().chunk;
            ex_trig_end();
            if (chunk != ChunkNumber::none) ex_rec_delete_chunk(chunk);
            return Error::none;
        }
        default: return Error::none;
    }
}

uint32_t ex_trig_global_mask() { return state().mask; }
// Counts the end record, and deleted records too until the next compaction, so it can exceed what
// the live triggers need.
size_t ex_trig_used_length() { return state().used; }

size_t ex_trig_count() {
    const auto& records = state().records;
    return static_cast<size_t>(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.live(); }));
}

}  // namespace qs
