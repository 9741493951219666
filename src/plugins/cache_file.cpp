/*
 * Turns the folder tree into file bytes and back. Writing numbers the key symbols first and stores
 * their names, then walks folders, files, Addons and registrations depth first, each as a flat
 * dictionary followed by the list of its children. Reading goes the same way: the names fill a
 * number-to-symbol table, and each stored entry finds its key through that table. Both directions
 * share the order of file_levels and the use of an end marker to close a list, so a change to one
 * side's layout needs the same change on the other.
 */
#include "plugins/cache_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "plugins/cache_entries.h"
#include "plugins/cache_keys.h"

namespace qs {
namespace {

constexpr uint32_t end_marker = 0xFFFFFFFF;
constexpr uint32_t stored_pointer_size = 4;  // what a child dictionary's entry says it holds
constexpr uint8_t entry_in_use = 1;
// A number, a length and at least the terminating NUL: the least a symbol can take, used to bound
// the stated count.
constexpr size_t smallest_symbol_record = 4 + 2 + 1;
constexpr size_t stored_entry_size = 12;
constexpr uint32_t inline_value_size = 4;  // values this small are held in the entry itself
constexpr int32_t unstated_capacity = 4;   // what a dictionary stored with a capacity of 0 is made with
constexpr int deepest_child = 64;          // dictionaries within dictionaries; the cache itself nests none

// Live objects mean nothing in a later run. The child lists are such objects, under run-time keys,
// so they are left out here and write_level stores them in its own form.
bool written(const DictEntry& entry) {
    return entry.type != BOA_TYPE_OBJECT && !std::string_view(entry.key->name).starts_with(cache_key::run_time_prefix);
}

// Writes count and capacity, then a table of 12-byte entries, then the larger values and child
// dictionaries in the order of the table. The reader relies on that order, since the entries hold
// no offsets.
void write_dictionary(ByteWriter& out, const Dictionary& dict) {
    uint32_t count = 0;
    for (const auto& entry : dict.entries()) count += written(entry) ? 1 : 0;
    // The capacity must not be below the count, or read_dictionary refuses the file. With 6
    // entries, 2 of them run-time, and a capacity of 8, this writes 4 and 8.
    out.u32(count).u32(std::max<uint32_t>(count, static_cast<uint32_t>(dict.capacity())));
    for (const auto& entry : dict.entries()) {
        if (!written(entry)) continue;
        uint32_t inline_value = 0;
        // A child dictionary has no value bytes to copy, so its inline value stays 0.
        if (entry.type != BOA_TYPE_DICT && entry.size <= inline_value_size)
            std::memcpy(&inline_value, entry.value.data(), entry.size);
        // In memory a child's size is that of a pointer, which depends on the build; the file
        // holds 4 in either case.
        const uint32_t size = entry.type == BOA_TYPE_DICT ? stored_pointer_size : entry.size;
        out.u32(entry.key->tag).u32(inline_value).u16(static_cast<uint16_t>(size));
        out.u8(static_cast<uint8_t>(entry.type)).u8(entry_in_use);
    }
    for (const auto& entry : dict.entries()) {
        if (!written(entry)) continue;
        if (entry.type == BOA_TYPE_DICT) {
            write_dictionary(out, *Dictionary::of(reinterpret_cast<IBoaDict*>(entry.object)));
        } else if (entry.size > inline_value_size) {
            out.bytes(entry.value);
        }
    }
}

// Writes one dictionary, then the next level's list under the key *lists. The marker closes that
// list even when there are no children, whereas a registration, for which *lists is null, gets no
// marker because the reader expects no list after it.
void write_level(ByteWriter& out, const Dictionary& dict, const char* const* lists) {
    write_dictionary(out, dict);
    if (*lists == nullptr) return;
    if (DictList* children = list_of(dict, *lists)) {
        for (Dictionary* child : children->items()) write_level(out, *child, lists + 1);
    }
    out.u32(end_marker);
}

// The key of the child list at each depth: a folder's files, a file's Addons, an Addon's
// registrations. The null ends the descent.
constexpr const char* file_levels[] = {cache_key::file_list, cache_key::addon_list, cache_key::registration_list,
                                       nullptr};

// --- reading

class TreeReader {
public:
    TreeReader(ByteSpan file, SymbolTable& keys) : in_(file), keys_(keys) {}

    // The symbols have to be read before the levels, because entries name their keys only by
    // number.
    BoaResult read(DictList& folders) {
        if (in_.text_field(cache_file_tag.size()) != cache_file_tag || !in_.ok()) return PLG_E_IO;
        if (const BoaResult result = read_symbols(); result != PLG_OK) return result;
        return read_level(folders, file_levels);
    }

private:
    // Tells a file that ended too soon from one whose contents are wrong.
    BoaResult damaged() const { return in_.ok() ? PLG_E_IO : PLG_E_END_OF_DATA; }

    BoaResult read_symbols() {
        // Symbols already in the table but absent from the file end up with the tag 0, which is no
        // valid number.
        keys_.for_each([](SymbolTable::Symbol& symbol) { symbol.tag = 0; });
        const uint32_t count = in_.u32();
        // Checked before the table is sized by it, so a wild count can't ask for a huge
        // allocation. With 70 bytes left, at most 10 symbols can follow.
        if (count > in_.remaining() / smallest_symbol_record) return damaged();
        // One slot more than count, as numbers start at 1; slot 0 stays null and read_entry
        // refuses it.
        by_number_.assign(count + 1, nullptr);
        for (uint32_t i = 0; i < count && in_.ok(); ++i) {
            const uint32_t number = in_.u32();
            const uint16_t length = in_.u16();
            if (length == 0 || length > symbol_name_limit) return PLG_E_IO;
            const ByteSpan name = in_.bytes(length);
            if (!in_.ok() || name.back() != 0 || number == 0) return damaged();
            SymbolTable::Symbol* symbol = keys_.intern(text_before_nul(name));
            // The length counts the NUL, so "Date" has 5. A name with an earlier NUL comes out
            // shorter than its length says and is refused.
            if (symbol == nullptr || text_before_nul(name).size() + 1 != length) return PLG_E_IO;
            if (number > count) return PLG_E_IO;  // written as 1 to N
            symbol->tag = number;
            by_number_[number] = symbol;
        }
        return in_.ok() ? PLG_OK : damaged();
    }

    // A list of dictionaries up to its end marker, each followed by its own children's list.
    BoaResult read_level(DictList& list, const char* const* lists) {
        for (;;) {
            Dictionary* dict = nullptr;
            if (const BoaResult result = read_dictionary(dict); result != PLG_OK) return result;
            if (dict == nullptr) break;
            list.push(dict);
            // The list took its own reference in push, so dict stays valid for read_children
            // below.
            dict->release();
            if (*lists == nullptr) continue;
            if (const BoaResult result = read_children(*dict, lists); result != PLG_OK) return result;
        }
        // push puts each dictionary in front, so A, B, C were gathered as C, B, A; this restores
        // the order of the file.
        list.reverse();
        return PLG_OK;
    }

    // The list of a dictionary's children is made only when it has some, as the cache makes it.
    BoaResult read_children(Dictionary& parent, const char* const* lists) {
        DictList* children = DictList::create();
        if (children == nullptr) return PLG_E_OUT_OF_MEMORY;
        BoaResult result = read_level(*children, lists + 1);
        if (result == PLG_OK && !children->items().empty())
            result = parent.put_object(BOA_TYPE_OBJECT, *lists, unknown_of(children));
        // put_object added a reference for the parent. Dropping this one leaves the parent as
        // owner, or frees the list if it was empty or failed.
        children->release();
        return result;
    }

    // PLG_OK with a null out means that an end marker was found instead of a dictionary.
    BoaResult read_dictionary(Dictionary*& out, int depth = 0) {
        if (depth > deepest_child) return PLG_E_IO;
        out = nullptr;
        const uint32_t count = in_.u32();
        if (!in_.ok()) return damaged();
        if (count == end_marker) return PLG_OK;
        const uint32_t capacity = in_.u32();
        if (!in_.ok()) return damaged();
        if (capacity < count || capacity > 0x7FFF) return PLG_E_IO;
        // Keeps the table below within what the file can hold: 100 bytes left allow at most 8
        // entries of 12.
        if (count > in_.remaining() / stored_entry_size) return PLG_E_END_OF_DATA;
        Dictionary* dict =
            Dictionary::create(keys_, capacity == 0 ? unstated_capacity : static_cast<int32_t>(capacity));
        if (dict == nullptr) return PLG_E_OUT_OF_MEMORY;
        struct Stored {
            uint32_t number, value, size, type;
        };
        // The whole table is read first, because the larger values and children come after its
        // last entry.
        std::vector<Stored> stored(count);
        for (auto& entry : stored) {
            entry.number = in_.u32();
            entry.value = in_.u32();
            entry.size = in_.u16();
            entry.type = in_.u8();
            in_.skip(1);  // use count: every stored entry holds its value
        }
        BoaResult result = in_.ok() ? PLG_OK : damaged();
        for (const auto& entry : stored) {
            if (result != PLG_OK) break;
            result = read_entry(*dict, entry, depth);
        }
        if (result != PLG_OK) {
            dict->release();
            return result;
        }
        // Adopted entries are in file order, but lookups need name order. Sorting also brings
        // equal keys together for the check below, which even catches two numbers given to one
        // name, as both lead to the same symbol.
        dict->sort_entries();
        const auto& entries = dict->entries();
        for (size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].key == entries[i - 1].key) {  // one key twice: only a damaged file says so
                dict->release();
                return PLG_E_IO;
            }
        }
        out = dict;
        return PLG_OK;
    }

    // Checks one table entry and takes its value from the inline field, from the bytes that follow
    // or from a nested dictionary, then hands it to dict.
    template <typename Stored>
    BoaResult read_entry(Dictionary& dict, const Stored& stored, int depth) {
        const auto [number, value, size, type] = stored;
        if (number >= by_number_.size() || by_number_[number] == nullptr) return PLG_E_IO;
        if (type == 0 || type == BOA_TYPE_OBJECT || type > last_value_type) return PLG_E_IO;
        DictEntry entry{by_number_[number], type, size, {}, nullptr};
        if (type == BOA_TYPE_DICT) {
            if (size != stored_pointer_size) return PLG_E_IO;
            Dictionary* child = nullptr;
            if (const BoaResult result = read_dictionary(child, depth + 1); result != PLG_OK) return result;
            if (child == nullptr) return PLG_E_IO;  // an end marker where a child belongs
            entry.size = value_type_size(BOA_TYPE_DICT);
            entry.object = unknown_of(child);
            // adopt takes over the child's reference from its creation, so there is no release
            // here.
            dict.adopt(std::move(entry));
            return PLG_OK;
        }
        const uint32_t fixed = value_type_size(type);
        // Fixed-size types must match exactly; strings and blobs, whose fixed size is 0, need at
        // least one byte.
        if (fixed != 0 ? size != fixed : size == 0) return PLG_E_IO;
        if (size <= inline_value_size) {
            // The value's bytes lie at the start of the field, as write_dictionary copied them: a
            // BYTE uses only the first of the four.
            const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
            entry.value.assign(bytes, bytes + size);
        } else {
            const ByteSpan bytes = in_.bytes(size);
            if (!in_.ok()) return damaged();
            entry.value.assign(bytes.begin(), bytes.end());
        }
        if (type == BOA_TYPE_STRING && entry.value.back() != 0) return PLG_E_IO;
        dict.adopt(std::move(entry));
        return PLG_OK;
    }

    ByteReader in_;
    SymbolTable& keys_;
    std::vector<SymbolTable::Symbol*> by_number_;
};

}  // namespace

Bytes encode_cache_tree(const DictList& folders, SymbolTable& keys) {
    ByteWriter out;
    out.text(cache_file_tag);
    uint32_t count = 0;
    // Must come before any dictionary is written, since write_dictionary stores these tags as its
    // keys.
    keys.for_each([&](SymbolTable::Symbol& symbol) { symbol.tag = ++count; });
    out.u32(count);
    keys.for_each([&](const SymbolTable::Symbol& symbol) {
        out.u32(symbol.tag).u16(static_cast<uint16_t>(symbol.name.size() + 1)).c_string(symbol.name);
    });
    for (Dictionary* folder : folders.items()) {
        // Skipping the folder here leaves out its files and everything under them too.
        if (folder->string(cache_key::folder_path).empty()) continue;  // the built-in module's place
        write_level(out, *folder, file_levels);
    }
    // Closes the folder list, which write_level does only for the lists below it.
    out.u32(end_marker);
    return out.take();
}

BoaResult decode_cache_tree(ByteSpan file, SymbolTable& keys, DictList& folders) {
    return TreeReader(file, keys).read(folders);
}

}  // namespace qs
