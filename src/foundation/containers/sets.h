// Sets and 1-based lists of 16-bit or 32-bit values: response lists, erase entries, key sets, chunk lists. Stored,
// a set is its u16 count and then its items; a 32-bit set keeps two spare bytes after the count so that its items
// start at byte 4.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/containers/sorting.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

template <typename V>
struct BasicSet {
    std::vector<V> items;
};
using Set16 = BasicSet<uint16_t>;
using Set32 = BasicSet<int32_t>;

template <typename V>
inline constexpr size_t set_header_size = sizeof(V) == 2 ? 2 : 4;

// A 16-bit set lives in a block below 64 KB; a 32-bit one is held only by its u16 count.
template <typename V>
inline constexpr size_t set_max_count = sizeof(V) == 2 ? (0x10000 - 129) / 2 : 0xFFFF;

template <typename V>
uint16_t set_count(const BasicSet<V>& set) {
    return static_cast<uint16_t>(set.items.size());
}

inline uint32_t set_byte_size(const Set16& set) { return 2 + 2 * uint32_t{set_count(set)}; }
inline uint32_t set_byte_size32(const Set32& set) { return 4 + 4 * uint32_t{set_count(set)}; }

template <typename V>
void set_clear(BasicSet<V>& set) {
    set.items.clear();
}

template <typename V>
bool set_reserve(BasicSet<V>& set, size_t count) {
    if (count > set_max_count<V>) return false;
    set.items.reserve(count);
    return true;
}

template <typename V>
bool set_contains(const BasicSet<V>& set, V value) {
    return std::find(set.items.begin(), set.items.end(), value) != set.items.end();
}

// Appends the value unless it is there; false only when the set cannot grow.
template <typename V>
bool set_add(BasicSet<V>& set, V value) {
    if (set_contains(set, value)) return true;
    if (set.items.size() >= set_max_count<V>) return false;
    set.items.push_back(value);
    return true;
}

// Inserts at a 1-based index held to count + 1, whether or not the value is there already.
template <typename V>
bool set_insert_at(BasicSet<V>& set, uint16_t index, V value) {
    if (index == 0 || set.items.size() >= set_max_count<V>) return false;
    const size_t at = std::min<size_t>(index - 1u, set.items.size());
    set.items.insert(set.items.begin() + static_cast<ptrdiff_t>(at), value);
    return true;
}

// Removes the first occurrence.
template <typename V>
bool set_remove(BasicSet<V>& set, V value) {
    const auto found = std::find(set.items.begin(), set.items.end(), value);
    if (found == set.items.end()) return false;
    set.items.erase(found);
    return true;
}

// 0 for index 0 and beyond the count.
template <typename V>
V set_get_at(const BasicSet<V>& set, uint16_t index) {
    return index >= 1 && index <= set.items.size() ? set.items[index - 1u] : V{};
}

// Stores at a 1-based index; an index beyond the count grows the set to it, the new items 0.
template <typename V>
bool set_put(BasicSet<V>& set, uint16_t index, V value) {
    if (index == 0 || index > set_max_count<V>) return false;
    if (index > set.items.size()) set.items.resize(index);
    set.items[index - 1u] = value;
    return true;
}

template <typename V>
void set_subtract(BasicSet<V>& set, const BasicSet<V>& removed) {
    std::erase_if(set.items, [&](V value) { return set_contains(removed, value); });
}

enum class SetDirection { forward = 1, backward = 0 };

// Visits the items while the visitor returns true; the 1-based index where it returned false, else 0.
template <typename V, typename Visit>
uint16_t set_for_each(const BasicSet<V>& set, SetDirection direction, Visit visit) {
    const size_t count = set.items.size();
    for (size_t i = 0; i < count; ++i) {
        const size_t at = direction == SetDirection::forward ? i : count - 1 - i;
        if (!visit(set.items[at])) return static_cast<uint16_t>(at + 1);
    }
    return 0;
}

template <typename V, typename Compare>
void set_sort(BasicSet<V>& set, Compare compare) {
    ut_sort(std::span<V>(set.items), compare);
}

// The names that 32-bit sets go by where they differ from those of 16-bit ones.
inline bool set_contains32(const Set32& set, int32_t value) { return set_contains(set, value); }
inline bool set_add32(Set32& set, int32_t value) { return set_add(set, value); }
inline int32_t set_get32(const Set32& set, uint16_t index) { return set_get_at(set, index); }
inline bool set_put32(Set32& set, uint16_t index, int32_t value) { return set_put(set, index, value); }
inline bool set_reserve32(Set32& set, size_t count) { return set_reserve(set, count); }
template <typename Visit>
uint16_t set_for_each32(const Set32& set, SetDirection direction, Visit visit) {
    return set_for_each(set, direction, visit);
}

// The stored form; bytes after the last item are left unread.
template <typename V>
Result<BasicSet<V>> set_decode(ByteReader& in) {
    const uint16_t count = in.u16();
    in.skip(set_header_size<V> - 2);
    if (!in.ok() || count > set_max_count<V> || in.remaining() / sizeof(V) < count) return Error::invalid_data;
    BasicSet<V> set;
    set.items.resize(count);
    for (V& item : set.items) item = sizeof(V) == 2 ? static_cast<V>(in.u16()) : static_cast<V>(in.i32());
    return set;
}

template <typename V>
void set_encode(ByteWriter& out, const BasicSet<V>& set) {
    out.u16(set_count(set)).zeros(set_header_size<V> - 2);
    for (V item : set.items) {
        if constexpr (sizeof(V) == 2) {
            out.u16(item);
        } else {
            out.i32(item);
        }
    }
}

}  // namespace qs
