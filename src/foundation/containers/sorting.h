// The player's own sort. Pieces see the order it leaves equal elements in (it does not keep theirs), so it is this
// quicksort and no other: the first element of a range is the pivot, and an ordered input is left untouched after
// one look at each adjacent pair.
#pragma once

#include <cstddef>
#include <span>
#include <utility>

namespace qs {
namespace detail {

template <typename T, typename Compare>
void quicksort(std::span<T> items, size_t low, size_t high, Compare& compare) {
    using std::swap;
    while (low < high) {
        const T& pivot = items[low];
        size_t up = low + 1;
        size_t down = high;
        for (;;) {
            while (up <= down && compare(items[up], pivot) <= 0) ++up;
            while (down >= up && compare(items[down], pivot) >= 0) --down;
            if (up >= down) break;
            swap(items[up++], items[down--]);
        }
        swap(items[low], items[down]);
        // The smaller part by recursion keeps the depth logarithmic; the larger one goes round again.
        if (down - low < high - down) {
            if (down > low) quicksort(items, low, down - 1, compare);
            low = down + 1;
        } else {
            if (down < high) quicksort(items, down + 1, high, compare);
            if (down == low) break;
            high = down - 1;
        }
    }
}

}  // namespace detail

// `compare(a, b)` is negative, zero or positive.
template <typename T, typename Compare>
void ut_sort(std::span<T> items, Compare compare) {
    bool ordered = true;
    for (size_t i = 1; i < items.size() && ordered; ++i) ordered = compare(items[i - 1], items[i]) <= 0;
    if (!ordered) detail::quicksort(items, 0, items.size() - 1, compare);
}

}  // namespace qs
