// Dynamic arrays of records of one type, counted from 1 as authors and stored forms count them. Searches and
// sorts take an order (what a key selector names: negative, zero or positive for two elements, the key element
// holding the key); an array made with an order of its own uses that one in its place. Stored, an array is just
// its elements at a power-of-two stride.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/containers/sorting.h"
#include "foundation/memory/memory.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

template <typename T>
using KeyOrder = int (*)(const T& a, const T& b);

template <typename T>
struct DynArray {
    std::vector<T> items;
    KeyOrder<T> compare = nullptr;
};

// The smallest power of two not below the element size; 1 for sizes 0 and 1.
constexpr uint32_t da_stride(uint32_t element_size) {
    uint32_t stride = 1;
    while (stride < element_size) stride <<= 1;
    return stride;
}

// Three-way order of plain values, for building key orders.
template <typename V>
constexpr int three_way(const V& a, const V& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

template <typename T>
void da_init(DynArray<T>& array, KeyOrder<T> compare = nullptr) {
    array.items.clear();
    array.compare = compare;
}

template <typename T>
void da_free(DynArray<T>& array) {
    array = {};
}

template <typename T>
uint32_t da_count(const DynArray<T>& array) {
    return static_cast<uint32_t>(array.items.size());
}

template <typename T>
void da_clear(DynArray<T>& array) {
    array.items.clear();
    array.items.shrink_to_fit();
}

// Hands the elements over and leaves the array empty.
template <typename T>
std::vector<T> da_detach(DynArray<T>& array) {
    return std::exchange(array.items, {});
}

// Null for index 0 and beyond the count.
template <typename T>
T* da_element(DynArray<T>& array, uint32_t index) {
    return index >= 1 && index <= array.items.size() ? &array.items[index - 1] : nullptr;
}
template <typename T>
const T* da_element(const DynArray<T>& array, uint32_t index) {
    return index >= 1 && index <= array.items.size() ? &array.items[index - 1] : nullptr;
}

// The new count.
template <typename T>
uint32_t da_append(DynArray<T>& array, T element) {
    array.items.push_back(std::move(element));
    return da_count(array);
}

// Inserts at the index, held to count + 1; the new count, or 0 for index 0.
template <typename T>
uint32_t da_insert(DynArray<T>& array, uint32_t index, T element) {
    if (index == 0) return 0;
    const size_t at = std::min<size_t>(index - 1, array.items.size());
    array.items.insert(array.items.begin() + static_cast<ptrdiff_t>(at), std::move(element));
    return da_count(array);
}

template <typename T>
bool da_get(const DynArray<T>& array, uint32_t index, T& out) {
    const T* element = da_element(array, index);
    if (element) out = *element;
    return element != nullptr;
}

template <typename T>
bool da_delete(DynArray<T>& array, uint32_t index) {
    if (index == 0 || index > array.items.size()) return false;
    array.items.erase(array.items.begin() + static_cast<ptrdiff_t>(index - 1));
    return true;
}

// Visits the elements in order while the visitor returns true; the index where it returned false, else 0.
template <typename T, typename Visit>
uint32_t da_for_each(DynArray<T>& array, Visit visit) {
    for (size_t i = 0; i < array.items.size(); ++i) {
        if (!visit(array.items[i])) return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

template <typename T, typename Order>
int da_compare_keys(const DynArray<T>& array, const T& a, const T& b, Order order) {
    return array.compare ? array.compare(a, b) : order(a, b);
}

// The first element whose key equals the key element's, or 0.
template <typename T, typename Order>
uint32_t da_find(const DynArray<T>& array, const T& key, Order order) {
    for (size_t i = 0; i < array.items.size(); ++i) {
        if (da_compare_keys(array, array.items[i], key, order) == 0) return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

// da_find, then the element is moved to `out` (when given) and removed.
template <typename T, typename Order>
uint32_t da_find_remove(DynArray<T>& array, const T& key, Order order, T* out = nullptr) {
    const uint32_t index = da_find(array, key, order);
    if (index && out) *out = std::move(array.items[index - 1]);
    if (index) da_delete(array, index);
    return index;
}

namespace detail {

// Where the key is, or where it would go: {index counted from 0, found}.
template <typename T, typename Order>
std::pair<size_t, bool> sorted_place(const DynArray<T>& array, const T& key, Order& order) {
    size_t low = 0;
    size_t high = array.items.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int side = da_compare_keys(array, key, array.items[middle], order);
        if (side == 0) return {middle, true};
        if (side < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return {low, false};
}

}  // namespace detail

template <typename T, typename Order>
uint32_t da_bsearch(const DynArray<T>& array, const T& key, Order order) {
    const auto [at, found] = detail::sorted_place(array, key, order);
    return found ? static_cast<uint32_t>(at + 1) : 0;
}

template <typename T, typename Order>
uint32_t da_bsearch_remove(DynArray<T>& array, const T& key, Order order, T* out = nullptr) {
    const uint32_t index = da_bsearch(array, key, order);
    if (index && out) *out = std::move(array.items[index - 1]);
    if (index) da_delete(array, index);
    return index;
}

// Inserts at the sorted place. When an element with an equal key is there already, `update(given, stored)` decides;
// without an update the two change places, so that the caller gets the old element back.
template <typename T, typename Order, typename Update>
uint32_t da_bsearch_insert(DynArray<T>& array, T& element, Order order, Update update) {
    const auto [at, found] = detail::sorted_place(array, element, order);
    if (!found) {
        array.items.insert(array.items.begin() + static_cast<ptrdiff_t>(at), element);
    } else if constexpr (std::is_null_pointer_v<Update>) {
        using std::swap;
        swap(element, array.items[at]);
    } else {
        update(element, array.items[at]);
    }
    return static_cast<uint32_t>(at + 1);
}

template <typename T, typename Order>
uint32_t da_bsearch_insert(DynArray<T>& array, T& element, Order order) {
    return da_bsearch_insert(array, element, order, nullptr);
}

template <typename T, typename Order>
void da_sort(DynArray<T>& array, Order order) {
    ut_sort(std::span<T>(array.items), [&](const T& a, const T& b) { return da_compare_keys(array, a, b, order); });
}

// An array over stored elements at the stride of `element_size`; `decode(ByteReader&)` reads one element from a
// reader over exactly its bytes. Fails when the bytes cannot hold `count` elements or an element will not decode.
template <typename T, typename Decode>
Result<DynArray<T>> da_from_bytes(ByteSpan stored, uint32_t element_size, uint32_t count, Decode decode) {
    const uint64_t stride = da_stride(element_size);
    if (count > 0 && (count - 1) * stride + element_size > stored.size()) return Error::invalid_data;
    DynArray<T> array;
    array.items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ByteReader in{stored.subspan(i * stride, element_size)};
        std::optional<T> element = decode(in);
        if (!element || !in.ok()) return Error::invalid_data;
        array.items.push_back(std::move(*element));
    }
    return array;
}

// The same over a block, which the array takes: the block is freed whatever the outcome.
template <typename T, typename Decode>
Result<DynArray<T>> da_init_from_handle(MemHandle block, uint32_t element_size, uint32_t count, Decode decode) {
    Result<DynArray<T>> array = Error::invalid_data;
    {
        const MemLock lock{block};
        if (lock) array = da_from_bytes<T>(lock.bytes(), element_size, count, decode);
    }
    mem_free(block);
    return array;
}

// The stored form: each element written by `encode(ByteWriter&, const T&)` and padded with zeros to the stride.
template <typename T, typename Encode>
Bytes da_to_bytes(const DynArray<T>& array, uint32_t element_size, Encode encode) {
    ByteWriter out;
    for (const T& item : array.items) {
        ByteWriter element;
        encode(element, item);
        Bytes bytes = element.take();
        bytes.resize(element_size);
        out.bytes(bytes).zeros(da_stride(element_size) - element_size);
    }
    return out.take();
}

}  // namespace qs
