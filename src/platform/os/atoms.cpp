/*
 * Keeps named atoms in one table of counted slots, shared by all the functions here. Adding and
 * finding try the "#123" form first, which is answered without the table, and then search the
 * slots in order. A freed slot may go to another name, so a number identifies its name only while
 * the count is above zero.
 */
#include "platform/os/atoms.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/os/case_blind.h"
#include "platform/os/integers.h"

namespace qs::os {
namespace {

struct Entry {
    std::string name;
    uint32_t count = 0;  // 0 marks a free slot
};

// Slot n holds atom 0xC000 + n; freed slots are used again first.
std::vector<Entry>& table() {
    static std::vector<Entry> entries;
    return entries;
}

// 0x10000 - 0xC000 gives 16384 slots, so the last atom is 0xFFFF and still fits in 16 bits.
constexpr size_t slot_limit = 0x10000 - first_string_atom;

// The number of "#123", when the name is written that way.
std::optional<uint32_t> integer_atom(std::string_view name) {
    if (!name.starts_with('#') || name.size() == 1) return std::nullopt;
    uint32_t number = 0;
    const auto [end, failure] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    // The digits must run to the end: "#12a" and numbers beyond 32 bits count as ordinary names.
    if (failure != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return number;
}

// Null for integer atoms, numbers past the table and freed slots. The pointer holds only until the
// table grows.
Entry* entry_of(Atom atom) {
    const uint32_t number = raw(atom);
    if (number < first_string_atom || number - first_string_atom >= table().size()) return nullptr;
    Entry& entry = table()[number - first_string_atom];
    return entry.count > 0 ? &entry : nullptr;
}

Atom atom_of_slot(size_t slot) { return static_cast<Atom>(first_string_atom + slot); }

std::optional<size_t> slot_of(std::string_view name) {
    for (size_t slot = 0; slot < table().size(); ++slot) {
        const Entry& entry = table()[slot];
        if (entry.count > 0 && equal_case_blind(entry.name, name)) return slot;
    }
    return std::nullopt;
}

}  // namespace

Result<Atom> add_atom(std::string_view name) {
    if (const auto number = integer_atom(name)) {
        if (*number == 0 || *number >= first_string_atom) return Error::invalid_parameter;
        return static_cast<Atom>(*number);
    }
    if (name.empty() || name.size() > max_atom_name) return Error::invalid_parameter;
    if (const auto slot = slot_of(name)) {
        ++table()[*slot].count;
        return atom_of_slot(*slot);
    }
    std::vector<Entry>& entries = table();
    size_t slot = 0;
    while (slot < entries.size() && entries[slot].count > 0) ++slot;
    // Reached only when every slot is in use, as a free one ends the search earlier.
    if (slot == slot_limit) return Error::out_of_memory;
    if (slot == entries.size()) entries.emplace_back();
    entries[slot] = {std::string{name}, 1};
    return atom_of_slot(slot);
}

Result<Atom> find_atom(std::string_view name) {
    if (const auto number = integer_atom(name)) {
        if (*number == 0 || *number >= first_string_atom) return Error::invalid_parameter;
        return static_cast<Atom>(*number);
    }
    if (const auto slot = slot_of(name)) return atom_of_slot(*slot);
    return Error::file_not_found;
}

Result<std::string> atom_name(Atom atom) {
    if (atom != Atom::none && raw(atom) < first_string_atom) return "#" + std::to_string(raw(atom));
    if (const Entry* entry = entry_of(atom)) return entry->name;
    return Error::invalid_handle;
}

Error delete_atom(Atom atom) {
    // Integer atoms have no count, so deleting one always succeeds. Atom::none goes on to
    // entry_of() and fails there.
    if (atom != Atom::none && raw(atom) < first_string_atom) return Error::none;
    Entry* entry = entry_of(atom);
    if (entry == nullptr) return Error::invalid_handle;
    // The slot itself stays, as erasing it would renumber the atoms after it.
    if (--entry->count == 0) entry->name.clear();
    return Error::none;
}

}  // namespace qs::os
