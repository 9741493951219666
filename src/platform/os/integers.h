// Fixed-width arithmetic that wraps or saturates on purpose, and the halves of packed 32-bit values.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace qs {

constexpr int16_t wrap16(int64_t value) { return static_cast<int16_t>(value); }
constexpr int32_t wrap32(int64_t value) { return static_cast<int32_t>(value); }
constexpr int32_t wrapping_add(int32_t a, int32_t b) { return wrap32(int64_t{a} + b); }
constexpr int32_t wrapping_sub(int32_t a, int32_t b) { return wrap32(int64_t{a} - b); }
constexpr int32_t wrapping_mul(int32_t a, int32_t b) { return wrap32(int64_t{a} * b); }

// The value of type `Narrow` (at most 32 bits wide) that is nearest to `value`.
template <typename Narrow>
constexpr Narrow saturate(int64_t value) {
    static_assert(sizeof(Narrow) < sizeof value);
    using Limits = std::numeric_limits<Narrow>;
    return value < Limits::min() ? Limits::min() : value > Limits::max() ? Limits::max() : static_cast<Narrow>(value);
}

constexpr uint16_t low_word(uint32_t value) { return static_cast<uint16_t>(value); }
constexpr uint16_t high_word(uint32_t value) { return static_cast<uint16_t>(value >> 16); }
constexpr uint32_t make_dword(uint16_t low, uint16_t high) { return uint32_t{high} << 16 | low; }

// The number behind an enumerator or an id.
template <typename Enum>
constexpr std::underlying_type_t<Enum> raw(Enum value) {
    return static_cast<std::underlying_type_t<Enum>>(value);
}

// Sets or clears the bits of `mask` in a word of flags.
template <typename Word>
constexpr void set_bits(Word& word, std::type_identity_t<Word> mask, bool on) {
    word = static_cast<Word>(on ? word | mask : word & ~mask);
}

}  // namespace qs
