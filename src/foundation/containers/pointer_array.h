// A growable array of owned objects, counted from 0 or from 1 as its owner chose, that grows by a fixed step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/error.h"

namespace qs {

// The answer for a slot that holds nothing.
inline constexpr Error ptr_array_empty_slot = static_cast<Error>(8004);

template <typename T>
class PtrArray {
public:
    explicit PtrArray(int32_t initial = 10, int32_t step = 10, bool zero_based = true)
        : initial_(initial > 0 ? initial : 1), step_(step > 0 ? step : 1), base_(zero_based ? 0 : 1) {}

    // Slots up to the highest one set.
    int32_t used() const { return used_; }
    int32_t allocated() const { return static_cast<int32_t>(slots_.size()); }

    // Null when the index lies outside the used slots.
    T* get(int32_t index) const {
        const int64_t slot = int64_t{index} - base_;
        return slot >= 0 && slot < used_ ? slots_[slot].get() : nullptr;
    }

    // Stores the object, deleting one the slot held, and grows by steps until the slot exists.
    Error set(int32_t index, std::unique_ptr<T> object) {
        const int64_t slot = int64_t{index} - base_;
        if (slot < 0) return Error::invalid_parameter;
        if (slots_.empty()) slots_.resize(initial_);
        if (slot >= allocated()) {
            const int64_t steps = (slot - allocated()) / step_ + 1;
            slots_.resize(static_cast<size_t>(allocated() + steps * step_));
        }
        slots_[slot] = std::move(object);
        if (slot >= used_) used_ = static_cast<int32_t>(slot + 1);
        return Error::none;
    }

    // Deletes the object of a slot and clears it; the used slots end earlier when it was the last.
    Error remove(int32_t index) {
        const int64_t slot = int64_t{index} - base_;
        if (slot < 0 || slot >= used_ || !slots_[slot]) return ptr_array_empty_slot;
        slots_[slot].reset();
        if (slot == used_ - 1) --used_;
        return Error::none;
    }

private:
    int32_t initial_;
    int32_t step_;
    int32_t base_;
    int32_t used_ = 0;
    std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace qs
