// The typed dictionaries the plug-in library describes files, Addons and registrations with, the symbol table that
// interns their keys, and the list object that chains dictionaries under a run-time key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "quillscape/plugins.h"

namespace qs {

inline constexpr size_t symbol_name_limit = 260;  // with the terminator

// Names interned once; a symbol is known by the address of its name, so a key may be given as either.
class SymbolTable {
public:
    struct Symbol {
        uint32_t tag = 0;  // the number in the cache file, or what an index maps the name to
        std::string name;
    };

    // Null when the name is too long to be a symbol.
    Symbol* intern(std::string_view name);
    // The symbol of a key given as a name or as one of our symbols; null when unknown.
    Symbol* find(const char* key) const;
    Symbol* find_name(std::string_view name) const;
    Symbol* of(const char* key);  // find, else intern
    bool remove(std::string_view name);

    template <typename Visit>
    void for_each(Visit visit) const {
        for (const auto& bucket : buckets_)
            for (const auto& symbol : bucket) visit(*symbol);
    }
    void clear();

private:
    static constexpr size_t bucket_count = 71;
    static size_t bucket_of(std::string_view name);

    std::vector<std::unique_ptr<Symbol>> buckets_[bucket_count];
    std::unordered_set<const char*> names_;
};

// Value types and their fixed sizes (0: given by the value).
inline constexpr uint32_t last_value_type = BOA_TYPE_SIXTEEN;
uint32_t value_type_size(uint32_t type);

struct DictEntry {
    SymbolTable::Symbol* key = nullptr;
    uint32_t type = 0;
    uint32_t size = 0;
    std::vector<uint8_t> value;     // the stored bytes of a plain value
    IBoaUnknown* object = nullptr;  // of a dictionary or an object, holding one reference
};

class Dictionary : public IBoaDict {
public:
    // A new dictionary with one reference.
    static Dictionary* create(SymbolTable& symbols, int32_t capacity);
    static Dictionary* of(IBoaDict* dict) { return static_cast<Dictionary*>(dict); }

    SymbolTable& symbols() { return *symbols_; }
    int32_t capacity() const { return capacity_; }
    const std::vector<DictEntry>& entries() const { return entries_; }

    BoaResult put(uint32_t type, const void* data, uint32_t size, const char* key);
    BoaResult get(uint32_t type, void* buffer, uint32_t size, const char* key) const;
    BoaResult remove(const char* key);
    const DictEntry* find(const char* key) const;

    // Convenience for the library's own keys.
    BoaResult put_byte(const char* key, uint8_t value) { return put(BOA_TYPE_BYTE, &value, 1, key); }
    bool byte_set(const char* key) const;
    BoaResult put_object(uint32_t type, const char* key, IBoaUnknown* object);
    IBoaUnknown* object(const char* key) const;
    std::string string(const char* key) const;  // types 8 and 9 up to their terminator

    void clear();
    void drop_objects();  // releases every live object, leaving its entry empty
    // For the cache file: an entry read as it stands, then the entries sorted by key.
    void adopt(DictEntry entry);
    void sort_entries();
    void set_capacity(int32_t capacity) { capacity_ = capacity; }

    uint32_t add_ref() { return ++references_; }
    uint32_t release();

private:
    explicit Dictionary(SymbolTable& symbols, int32_t capacity);
    std::vector<DictEntry>::iterator lower_bound(const SymbolTable::Symbol* key);

    SymbolTable* symbols_;
    uint32_t references_ = 1;
    int32_t capacity_;
    std::vector<DictEntry> entries_;
};

// Dictionaries chained under a run-time key, each held once; new ones go first.
class DictList : public IBoaUnknown {
public:
    static DictList* create();
    static DictList* of(IBoaUnknown* object) { return static_cast<DictList*>(object); }

    void push(Dictionary* dict);  // counts it once more
    void reverse();
    bool remove(Dictionary* dict);
    void clear();
    const std::vector<Dictionary*>& items() const { return items_; }

    uint32_t add_ref() { return ++references_; }
    uint32_t release();

private:
    DictList();
    uint32_t references_ = 1;
    std::vector<Dictionary*> items_;
};

// Every interface begins with the three operations of IBoaUnknown, so any object can be held as one.
template <typename Interface>
IBoaUnknown* unknown_of(Interface* object) {
    return reinterpret_cast<IBoaUnknown*>(object);
}

// Counting any object of the public kind; null is ignored. Our own dictionaries are counted through their own
// type, since their operations take a dictionary.
void plg_add_ref(void* object);
// QueryInterface of any object, through IBoaUnknown.
[[nodiscard]] BoaResult plg_query(void* object, const BoaGuid& iid, void** out);
void plg_release(void* object);

bool plg_guid_equal(const BoaGuid& a, const BoaGuid& b);

// QueryInterface of an object that answers only as itself, under `own` or IID_IUnknown, counting a reference on the
// `object` behind `self` when it does.
template <typename Self, typename Object>
BoaResult plg_query_self(Self* self, const BoaGuid* iid, void** out, const BoaGuid& own, Object* object) {
    if (out == nullptr || iid == nullptr) return PLG_E_INVALID_ARG;
    if (plg_guid_equal(*iid, IID_IUnknown) || plg_guid_equal(*iid, own)) {
        object->add_ref();
        *out = self;
        return PLG_OK;
    }
    *out = nullptr;
    return PLG_E_NO_INTERFACE;
}

}  // namespace qs
