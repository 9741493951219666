/*
 * Finds variables by name, gives their names and reads their initial values from the records that
 * a world's header points to. One hash table is held, for one world; a search in that world goes
 * through it, and a search in another world walks the name record instead. Both ways compare whole
 * names without regard to case and pass over deleted ones. Building a table drops the one held
 * before, and run-time names come from the open session in the store, not from a file.
 */
#include "language/variable_names.h"

#include "foundation/containers/hash_table.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/worlds.h"
#include "foundation/strings/bounded_strings.h"
#include "language/language_seams.h"
#include "language/value_record.h"
#include "language/variable_store.h"
#include "platform/os/codepage.h"

namespace qs {
namespace {

constexpr std::string_view deleted_name = "%";
constexpr std::string_view deleted_variable_text = "DeletedVariable";
constexpr size_t name_capacity = 256;
constexpr size_t title_capacity = 256;
constexpr Error table_not_taken{8};
constexpr Error table_not_built{5002};

// World 0 means that no table is held.
struct LoadedTable {
    WorldNumber world = 0;
    HashTable table;
};

LoadedTable& loaded() {
    static LoadedTable state;
    return state;
}

// A world without a slot gives an empty reference, which the callers test before they read.
RecordRef header_record(WorldNumber world, HeaderWord word) {
    const WorldSlot* slot = nd_world(world);
    return slot ? RecordRef{world, slot->header.record(word)} : RecordRef{};
}

RecordRef name_record(WorldNumber world) { return header_record(world, header_word::variable_names); }

// Insertion and lookup must both go through here. Names that agree in their first 40 characters
// get the same key, so a hit still has to be checked against the whole name.
std::string key_of(std::string_view name) { return os::to_upper(name.substr(0, var_name_key_limit)); }

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && os::to_upper(a) == os::to_upper(b);
}

std::string stored_name(WorldNumber world, VariableId id) {
    const RecordRef names = name_record(world);
    if (!names) return {};
    std::string name = fg_get_str(names, id, name_capacity);
    // A deleted variable comes back as empty, so callers need one test for deleted and nameless
    // alike.
    if (name == deleted_name) name.clear();
    return name;
}

VariableId walk_for_name(WorldNumber world, std::string_view name) {
    const RecordRef names = name_record(world);
    if (!names || name.empty()) return variable_id::none;
    // The visitor returns false at the match, which ends the walk, and the tag it ended at is the
    // result.
    return fg_enum(names, [&](uint16_t tag, MutableByteSpan data, bool&) {
        const std::string_view stored = text_before_nul(data);
        return !(is_user_variable(tag) && stored != deleted_name && same_name(stored, name));
    });
}

Error build_table(WorldNumber world) {
    // The names are gathered first because the table is created for a known number of entries.
    std::vector<std::pair<VariableId, std::string>> named;
    var_for_each_name(icon_id(world, icon_number::root), [&](VariableId id, std::string_view name) {
        named.emplace_back(id, std::string{name});
        return true;
    });
    HashTable table;
    if (!ht_create(table, static_cast<uint32_t>(named.size()))) return table_not_built;
    for (const auto& [id, name] : named) {
        if (!ht_insert(table, key_of(name), id)) return table_not_built;
    }
    loaded() = {world, std::move(table)};
    return Error::none;
}

}  // namespace

Error var_build_name_table(WorldNumber world) {
    // Passing the held table's own world makes the drop take effect whichever world that is, so a
    // failed build leaves no table and searches walk the names.
    var_drop_name_table(loaded().world);
    const RecordRef stored = header_record(world, header_word::variable_hash);
    if (!stored) return build_table(world);
    const HeldRecord record = HeldRecord::load(world, stored.number);
    if (!record) return build_table(world);
    HashTable table;
    const Error error = ht_init_copy(table, record.bytes());
    // A table too small to probe is damaged: the names themselves still say what it should hold.
    if (error == Error::none) {
        loaded() = {world, std::move(table)};
        return Error::none;
    }
    // Lack of memory is reported at once; any other refusal of the stored table leads to a build
    // from the names.
    if (error == Error::out_of_memory) return table_not_taken;
    return build_table(world);
}

void var_drop_name_table(WorldNumber world) {
    if (loaded().world == world) loaded() = {};
}

VariableId var_find_user(IconId file_icon, std::string_view name) {
    const WorldNumber world = world_of(file_icon);
    if (name.empty()) return variable_id::none;
    const LoadedTable& state = loaded();
    // The test for 0 matters: an icon whose world is 0 would otherwise match the empty state and
    // search a table that was never filled.
    if (state.world == 0 || state.world != world) return walk_for_name(world, name);
    // The visitor decides between entries with the same key by reading each name from the file. A
    // variable deleted since the table was made reads as empty there and so never matches.
    return ht_lookup(state.table, key_of(name), [&](uint16_t item) {
        return is_user_variable(item) && same_name(stored_name(world, item), name);
    });
}

VariableId var_find(IconId file_icon, std::string_view name) {
    const VariableId user = var_find_user(file_icon, name);
    // A user variable hides a system variable of the same name.
    return user != variable_id::none ? user : ev_system_variables().sv_find_id(name);
}

std::string var_get_name(IconId file_icon, VariableId id) {
    switch (var_classify_id(id)) {
        case VariableClass::user: return stored_name(world_of(file_icon), id);
        case VariableClass::system: return ev_system_variables().sv_get_name(id);
        case VariableClass::runtime: {
            const auto& names = var_contents().runtime_names;
            const auto it = names.find(id);
            return it != names.end() ? it->second : std::string{};
        }
        default: return {};
    }
}

std::string var_format_ref(IconId file_icon, VariableRef ref) {
    const IconId icon = icon_in_world_of(file_icon, ref.icon);
    // An icon that is no longer valid is left out, and the reference then shows as the bare name.
    const bool has_icon = ref.icon != 0 && nd_is_valid(icon);
    VariableId id = ref.id;
    // Of another icon, the executing icon's values are that icon's own.
    if (has_icon && id == system_variable::executing_icon_id) id = system_variable::icon_id;
    if (has_icon && id == system_variable::executing_icon_title) id = system_variable::icon_title;
    std::string text = var_get_name(file_icon, id);
    // The id that stands for the icon itself may have no name, so it is not taken for deleted;
    // with a valid icon its text is just "@" and the title.
    if (text.empty() && id != variable_id::icon_itself) return std::string{deleted_variable_text};
    if (has_icon) text += "@" + str_quote(nd_get_title(icon, title_capacity), title_capacity);
    return text;
}

void var_get_initial_value(IconId file_icon, VariableId id, Value& out) {
    if (is_system_variable(id)) {
        ev_system_variables().sv_get_initial_value(id, out);
        return;
    }
    // Set before anything is looked up, so every early return below leaves integer 0.
    out.set_int(0);
    if (!is_user_variable(id)) return;
    const WorldNumber world = world_of(file_icon);
    std::optional<Value> value;
    // The running piece keeps its values in one flat record, found by position; other files keep
    // them in a group, found by id.
    if (world == var_piece_world()) {
        const RecordRef flat = header_record(world, header_word::initial_values);
        if (!flat) return;
        const HeldRecord record = HeldRecord::load(world, flat.number);
        const size_t offset = size_t{id - 1u} * value_record_size;
        // Id 3 with 22-byte records needs bytes 44 to 65; a record that ends before that has no
        // value for the variable.
        if (!record || offset + value_record_size > record.bytes().size()) return;
        const ByteSpan stored = record.bytes().subspan(offset, value_record_size);
        if (ValueRecord::never_assigned(stored)) return;
        ByteReader in{stored};
        value = ValueRecord::decode(in);
    } else {
        const RecordRef by_id = header_record(world, header_word::initial_values_by_id);
        if (!by_id) return;
        uint8_t stored[value_record_size] = {};
        // A block of any other length than one record counts as no value.
        if (fg_get_block(by_id, id, stored) != value_record_size || ValueRecord::never_assigned(stored)) return;
        ByteReader in{stored};
        value = ValueRecord::decode(in);
    }
    if (!value) return;
    // A text in a record is pointed at the world it was read from, because
    // StoreAccess::record_text later loads the record from the world in that field.
    if (value->is_string() && value->storage() == StringStorage::piece_record) {
        *value = Value::of_record(StringStorage::piece_record, value->record(), static_cast<int16_t>(world),
                                  value->length());
    }
    out = std::move(*value);
}

void var_for_each_name(IconId file_icon, const NameVisitor& visit) {
    const RecordRef names = name_record(world_of(file_icon));
    if (!names) return;
    fg_enum(names, [&](uint16_t tag, MutableByteSpan data, bool&) {
        const std::string_view name = text_before_nul(data);
        // Returning true passes over the entry and keeps the walk going; false would end it.
        if (!is_user_variable(tag) || name.empty() || name == deleted_name) return true;
        return visit(tag, name);
    });
}

size_t var_count_names(IconId file_icon) {
    size_t count = 0;
    var_for_each_name(file_icon, [&](VariableId, std::string_view) {
        ++count;
        return true;
    });
    return count;
}

}  // namespace qs
