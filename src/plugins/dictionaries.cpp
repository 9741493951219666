/*
 * Keeps typed values under interned names, in reference-counted dictionaries and lists that
 * plug-ins can also reach through function tables. A SymbolTable holds one symbol per name, so
 * dictionaries compare keys by pointer, while their entries stay sorted by name for binary search.
 * The interface functions mostly forward to the Dictionary methods, which copy plain values and
 * hold a reference on stored objects. The symbols must outlive the entries that point to them. The
 * helpers at the end count references for dictionaries directly and for other objects through
 * their own tables.
 */
#include "plugins/dictionaries.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace qs {

bool plg_guid_equal(const BoaGuid& a, const BoaGuid& b) { return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0; }

// --- symbols

size_t SymbolTable::bucket_of(std::string_view name) {
    // The hash is multiplied by 33 before each byte is added and wraps at 32 bits. For "A" it is
    // 65, then 65 * 33 = 2145 after the terminator's step, and the remainder picks the bucket. The
    // cast keeps bytes from 0x80 up from counting as negative where char is signed.
    uint32_t hash = 0;
    for (const char c : name) hash = hash * 33 + static_cast<uint8_t>(c);
    hash *= 33;  // the terminator counts as a byte of the name
    return hash % bucket_count;
}

SymbolTable::Symbol* SymbolTable::find_name(std::string_view name) const {
    for (const auto& symbol : buckets_[bucket_of(name)])
        if (symbol->name == name) return symbol.get();
    return nullptr;
}

// Looks up without adding anything. A key that is the very pointer a symbol's name lives at, as
// dict_symbol and dict_get_entry hand out, is matched by address; other keys are compared by text.
SymbolTable::Symbol* SymbolTable::find(const char* key) const {
    if (key == nullptr) return nullptr;
    if (names_.count(key) != 0) {
        for (const auto& symbol : buckets_[bucket_of(key)])
            if (symbol->name.c_str() == key) return symbol.get();
    }
    return find_name(key);
}

// Gives the one symbol of this name, making it with tag 0 if needed. Null means the name can't be
// a key: too long with its terminator, or with a NUL inside, which would cut it short as a C
// string.
SymbolTable::Symbol* SymbolTable::intern(std::string_view name) {
    if (Symbol* known = find_name(name)) return known;
    if (name.size() + 1 > symbol_name_limit || name.find('\0') != std::string_view::npos) return nullptr;
    auto& bucket = buckets_[bucket_of(name)];
    // Buckets own their symbols through pointers, so inserting in front moves only the pointers
    // and the addresses that entries keep stay good.
    bucket.insert(bucket.begin(), std::make_unique<Symbol>(Symbol{0, std::string(name)}));
    // The address has to come from the symbol in the bucket, as a short string's characters can
    // move with the string object.
    names_.insert(bucket.front()->name.c_str());
    return bucket.front().get();
}

// Finds or makes the symbol; null for a null key or a name that intern refuses.
SymbolTable::Symbol* SymbolTable::of(const char* key) {
    if (key == nullptr) return nullptr;
    if (Symbol* known = find(key)) return known;
    return intern(key);
}

// No entry may still use the symbol, since entries hold a bare pointer to it.
bool SymbolTable::remove(std::string_view name) {
    auto& bucket = buckets_[bucket_of(name)];
    const auto at =
        std::find_if(bucket.begin(), bucket.end(), [&](const auto& symbol) { return symbol->name == name; });
    if (at == bucket.end()) return false;
    // Must precede the erase below, which frees the name this pointer refers to.
    names_.erase((*at)->name.c_str());
    bucket.erase(at);
    return true;
}

void SymbolTable::clear() {
    for (auto& bucket : buckets_) bucket.clear();
    names_.clear();
}

// The size in memory of a fixed-size type. 0 stands for strings, blobs and unknown types, so
// callers have to settle those sizes themselves.
uint32_t value_type_size(uint32_t type) {
    switch (type) {
        case BOA_TYPE_DICT:
        case BOA_TYPE_OBJECT: return sizeof(void*);
        case BOA_TYPE_INT32:
        case BOA_TYPE_UINT32: return 4;
        case BOA_TYPE_UINT64: return 8;
        case BOA_TYPE_BYTE: return 1;
        case BOA_TYPE_GUID: return 16;
        case BOA_TYPE_EIGHT_A:
        case BOA_TYPE_EIGHT_B: return 8;
        case BOA_TYPE_SIXTEEN: return 16;
        default: return 0;
    }
}

// --- dictionaries

namespace {

// The pointer is cleared before the release, so releasing the same entry again does nothing.
// Entries of plain types hold a null object, which plg_release ignores.
void release_value(DictEntry& entry) {
    plg_release(std::exchange(entry.object, nullptr));
    entry.value.clear();
}

Dictionary* self_of(IBoaDict* self) { return Dictionary::of(self); }

// Declared ahead because as_dictionary needs its address, while the table itself needs the
// functions below.
extern const IBoaDictVtbl dict_operations;

// Knows a dictionary by the address of its function table, and gives null for other objects. The
// object must not be null and must begin with its table pointer.
Dictionary* as_dictionary(void* object) {
    auto* dict = static_cast<IBoaDict*>(object);
    return dict->vtbl == &dict_operations ? Dictionary::of(dict) : nullptr;
}

BoaResult dict_query(IBoaDict* self, const BoaGuid* iid, void** out) {
    return plg_query_self(self, iid, out, IID_IBoaDict, self_of(self));
}
uint32_t dict_add_ref(IBoaDict* self) { return self_of(self)->add_ref(); }
uint32_t dict_release(IBoaDict* self) { return self_of(self)->release(); }
// Only ever raises the capacity; a smaller request still succeeds.
BoaResult dict_reserve(IBoaDict* self, int32_t capacity) {
    if (capacity > self_of(self)->capacity()) self_of(self)->set_capacity(capacity);
    return PLG_OK;
}
// Makes an empty dictionary under key, replacing any value already there. The pointer given out
// carries no reference of its own: the caller must add one to keep the child beyond its entry's
// life.
BoaResult dict_add_child(IBoaDict* self, IBoaDict** out, const char* key) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = nullptr;
    Dictionary* child = Dictionary::create(self_of(self)->symbols(), 4);
    if (child == nullptr) return PLG_E_OUT_OF_MEMORY;
    const BoaResult result = self_of(self)->put_object(BOA_TYPE_DICT, key, unknown_of(child));
    // The entry holds its own reference by now; if the put failed, this frees the child.
    child->release();
    if (result == PLG_OK) *out = child;
    return result;
}
BoaResult dict_get(IBoaDict* self, uint32_t type, void* buffer, uint32_t size, const char* key) {
    return self_of(self)->get(type, buffer, size, key);
}
BoaResult dict_put(IBoaDict* self, uint32_t type, const void* data, uint32_t size, const char* key) {
    return self_of(self)->put(type, data, size, key);
}
BoaResult dict_remove(IBoaDict* self, const char* key) { return self_of(self)->remove(key); }
BoaResult dict_count(IBoaDict* self, int32_t* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = static_cast<int32_t>(self_of(self)->entries().size());
    return PLG_OK;
}
// Indexes follow the order of key names, so a put of a new key or a remove shifts those after it.
BoaResult dict_get_entry(IBoaDict* self, int32_t index, uint32_t* type, uint32_t* size, const char** key) {
    const auto& entries = self_of(self)->entries();
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return PLG_E_NO_KEY;
    const DictEntry& entry = entries[static_cast<size_t>(index)];
    if (type != nullptr) *type = entry.type;
    if (size != nullptr) *size = entry.size;
    // The symbol's own text, valid as long as the symbol is.
    if (key != nullptr) *key = entry.key->name.c_str();
    return PLG_OK;
}
BoaResult dict_get_info(IBoaDict* self, uint32_t* type, uint32_t* size, const char* key) {
    const DictEntry* entry = self_of(self)->find(key);
    if (entry == nullptr) return PLG_E_NO_KEY;
    if (type != nullptr) *type = entry->type;
    if (size != nullptr) *size = entry->size;
    return PLG_OK;
}
// Adds the name if it is new. The pointer stays the same for the symbol's life.
const char* dict_symbol(IBoaDict* self, const char* name) {
    SymbolTable::Symbol* symbol = self_of(self)->symbols().of(name);
    return symbol == nullptr ? nullptr : symbol->name.c_str();
}

// The order must match the slots of IBoaDictVtbl, as the table is filled by position.
const IBoaDictVtbl dict_operations{dict_query, dict_add_ref, dict_release, dict_reserve,   dict_add_child, dict_get,
                                   dict_put,   dict_remove,  dict_count,   dict_get_entry, dict_get_info,  dict_symbol};

}  // namespace

Dictionary::Dictionary(SymbolTable& symbols, int32_t capacity) : symbols_(&symbols), capacity_(capacity) {
    vtbl = &dict_operations;
}

Dictionary* Dictionary::create(SymbolTable& symbols, int32_t capacity) {
    return new (std::nothrow) Dictionary(symbols, capacity);
}

// Returns the references left; at 0 the entries are released and the dictionary is gone, so the
// caller must not touch it again.
uint32_t Dictionary::release() {
    if (--references_ != 0) return references_;
    clear();
    delete this;
    return 0;
}

// Entries are ordered by their keys' names rather than by where the symbols live, so that a dictionary is written
// the same way in every run.
std::vector<DictEntry>::iterator Dictionary::lower_bound(const SymbolTable::Symbol* key) {
    // The first entry whose name is not below the key's, which is also where a new entry belongs.
    // It works only on sorted entries.
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const DictEntry& entry, const auto* wanted) { return entry.key->name < wanted->name; });
}

// An unknown name ends the search at the symbol table and adds no symbol. The cast only allows the
// call, as lower_bound changes nothing. The pointer is good until the entries next change.
const DictEntry* Dictionary::find(const char* key) const {
    const SymbolTable::Symbol* symbol = symbols_->find(key);
    if (symbol == nullptr) return nullptr;
    const auto at = const_cast<Dictionary*>(this)->lower_bound(symbol);
    return at != entries_.end() && at->key == symbol ? &*at : nullptr;
}

// Stores a copy of the value, or a new reference to an object, in place of any earlier value of
// the key, whatever its type. A key that can't be made into a symbol, null included, gives
// PLG_E_OUT_OF_MEMORY.
BoaResult Dictionary::put(uint32_t type, const void* data, uint32_t size, const char* key) {
    if (type == 0 || type > last_value_type) return PLG_E_WRONG_TYPE;
    SymbolTable::Symbol* symbol = symbols_->of(key);
    if (symbol == nullptr) return PLG_E_OUT_OF_MEMORY;
    DictEntry entry{symbol, type, 0, {}, nullptr};
    if (type == BOA_TYPE_BLOB) {
        if (size == 0) return PLG_E_BAD_SIZE;
        entry.size = size;
    } else if (type == BOA_TYPE_STRING) {
        // A string's length comes from its NUL, not from size, which may be 0 or larger than
        // needed. "abc" is stored as 4 bytes for a size of 0, 4 or 10, while 3 is refused.
        const auto length = static_cast<uint32_t>(data == nullptr ? 0 : std::strlen(static_cast<const char*>(data)));
        if (size != 0 && size < length + 1) return PLG_E_BAD_SIZE;
        entry.size = length + 1;
    } else {
        entry.size = value_type_size(type);
        // For fixed-size types 0 means the natural size, and another size has to match it.
        if (size != 0 && size != entry.size) return PLG_E_BAD_SIZE;
    }
    if (type == BOA_TYPE_DICT || type == BOA_TYPE_OBJECT) {
        IBoaUnknown* object = nullptr;
        // data points to the object pointer, not to the object; null data stores a null object.
        if (data != nullptr) std::memcpy(&object, data, sizeof(IBoaUnknown*));
        // Taken before the old value is released below, so putting the same object again can't
        // destroy it in between.
        plg_add_ref(object);
        entry.object = object;
    } else {
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (bytes == nullptr) {
            // Null data gives zero bytes: an empty string, a zero number or a blob of the size
            // asked for.
            entry.value.assign(entry.size, 0);
        } else {
            entry.value.assign(bytes, bytes + entry.size);
            if (type == BOA_TYPE_STRING) entry.value.back() = 0;
        }
    }
    const auto at = lower_bound(symbol);
    if (at != entries_.end() && at->key == symbol) {
        release_value(*at);
        *at = std::move(entry);
        return PLG_OK;
    }
    entries_.insert(at, std::move(entry));
    // Capacity is a count kept beside the entries, which write_dictionary stores. A fifth entry in
    // a dictionary of 4 raises it to 8; replacing a value leaves it alone.
    if (entries_.size() > static_cast<size_t>(capacity_)) capacity_ += 4;
    return PLG_OK;
}

// put reads the object pointer out of the memory it is given, hence the address of the parameter.
BoaResult Dictionary::put_object(uint32_t type, const char* key, IBoaUnknown* object) {
    return put(type, &object, sizeof(IBoaUnknown*), key);
}

// The type must match exactly; nothing is converted. size is the room in the buffer and may exceed
// the value. Objects come out without an added reference, so they are only borrowed from the
// entry.
BoaResult Dictionary::get(uint32_t type, void* buffer, uint32_t size, const char* key) const {
    const DictEntry* entry = find(key);
    if (entry == nullptr) return PLG_E_NO_KEY;
    if (entry->type != type) return PLG_E_WRONG_TYPE;
    if (size < entry->size) return PLG_E_BAD_SIZE;
    if (buffer == nullptr) return PLG_E_INVALID_ARG;
    if (type == BOA_TYPE_DICT || type == BOA_TYPE_OBJECT) {
        std::memcpy(buffer, &entry->object, sizeof(IBoaUnknown*));
    } else if (!entry->value.empty()) {
        std::memcpy(buffer, entry->value.data(), entry->value.size());
    }
    return PLG_OK;
}

BoaResult Dictionary::remove(const char* key) {
    const SymbolTable::Symbol* symbol = symbols_->find(key);
    const auto at = symbol == nullptr ? entries_.end() : lower_bound(symbol);
    if (at == entries_.end() || at->key != symbol) return PLG_E_NO_KEY;
    // Taken out of the list before its release, so code that runs when an object goes away no
    // longer finds the entry. The symbol stays in the table.
    DictEntry gone = std::move(*at);
    entries_.erase(at);
    release_value(gone);
    return PLG_OK;
}

// A missing key or a value of another type counts as not set.
bool Dictionary::byte_set(const char* key) const {
    uint8_t value = 0;
    return get(BOA_TYPE_BYTE, &value, 1, key) == PLG_OK && value != 0;
}

// The pointer is borrowed: it lasts only while the entry holds it, unless the caller adds a
// reference.
IBoaUnknown* Dictionary::object(const char* key) const {
    const DictEntry* entry = find(key);
    return entry != nullptr && (entry->type == BOA_TYPE_DICT || entry->type == BOA_TYPE_OBJECT) ? entry->object
                                                                                                : nullptr;
}

// Takes blobs as well as strings. The text ends at the first NUL or at the value's end, so a blob
// without a NUL is read no further than its size. Other types and missing keys give an empty
// string.
std::string Dictionary::string(const char* key) const {
    const DictEntry* entry = find(key);
    if (entry == nullptr || (entry->type != BOA_TYPE_BLOB && entry->type != BOA_TYPE_STRING)) return {};
    const auto* bytes = reinterpret_cast<const char*>(entry->value.data());
    return std::string(bytes, strnlen(bytes, entry->value.size()));
}

void Dictionary::clear() {
    // The entries move to a local list first, so an object's release that reaches back here meets
    // an empty dictionary.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& entry : entries) release_value(entry);
}

// Releases the objects but keeps their keys: such an entry remains with size 0, and object() then
// gives null for it. Child dictionaries are not touched.
void Dictionary::drop_objects() {
    for (auto& entry : entries_) {
        if (entry.type == BOA_TYPE_OBJECT) {
            release_value(entry);
            entry.size = 0;
        }
    }
}

// Appends without a check for order or duplicates and takes over the object reference the entry
// carries. After the last adopt, sort_entries must run before any lookup or put.
void Dictionary::adopt(DictEntry entry) { entries_.push_back(std::move(entry)); }

void Dictionary::sort_entries() {
    std::sort(entries_.begin(), entries_.end(),
              [](const DictEntry& a, const DictEntry& b) { return a.key->name < b.key->name; });
}

// --- lists

namespace {

// A list offers no interfaces. It has a function table only so that it can be stored as an object
// value and be reference counted like one.
BoaResult list_query(IBoaUnknown*, const BoaGuid*, void** out) {
    if (out != nullptr) *out = nullptr;
    return PLG_E_NO_INTERFACE;
}
uint32_t list_add_ref(IBoaUnknown* self) { return DictList::of(self)->add_ref(); }
uint32_t list_release(IBoaUnknown* self) { return DictList::of(self)->release(); }
constexpr IBoaUnknownVtbl list_operations{list_query, list_add_ref, list_release};

}  // namespace

DictList::DictList() { vtbl = &list_operations; }

DictList* DictList::create() { return new (std::nothrow) DictList; }

uint32_t DictList::release() {
    if (--references_ != 0) return references_;
    clear();
    delete this;
    return 0;
}

// Adds a reference of the list's own and puts the newest first, so the caller still has to release
// the one it holds.
void DictList::push(Dictionary* dict) {
    dict->add_ref();
    items_.insert(items_.begin(), dict);
}

void DictList::reverse() { std::reverse(items_.begin(), items_.end()); }

// Drops the first match and the list's reference to it, which may destroy the dictionary; false
// means it wasn't in the list.
bool DictList::remove(Dictionary* dict) {
    const auto at = std::find(items_.begin(), items_.end(), dict);
    if (at == items_.end()) return false;
    items_.erase(at);
    dict->release();
    return true;
}

void DictList::clear() {
    // As in Dictionary::clear, the list is already empty when the releases run.
    auto items = std::move(items_);
    items_.clear();
    for (Dictionary* dict : items) dict->release();
}

}  // namespace qs

namespace qs {

// Null is allowed, which lets put store null objects without a check. Lists take the second path,
// through list_operations.
void plg_add_ref(void* object) {
    if (object == nullptr) return;
    if (Dictionary* dict = as_dictionary(object)) {
        dict->add_ref();
    } else {
        static_cast<IBoaUnknown*>(object)->vtbl->AddRef(static_cast<IBoaUnknown*>(object));
    }
}

// Unlike the two reference helpers, this reports a null object as an error, and then leaves out
// unwritten.
BoaResult plg_query(void* object, const BoaGuid& iid, void** out) {
    if (object == nullptr) return PLG_E_INVALID_ARG;
    auto* unknown = static_cast<IBoaUnknown*>(object);
    return unknown->vtbl->QueryInterface(unknown, &iid, out);
}

void plg_release(void* object) {
    if (object == nullptr) return;
    if (Dictionary* dict = as_dictionary(object)) {
        dict->release();
    } else {
        static_cast<IBoaUnknown*>(object)->vtbl->Release(static_cast<IBoaUnknown*>(object));
    }
}

}  // namespace qs
