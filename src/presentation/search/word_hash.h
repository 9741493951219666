// The hash of a word stem in a stored word index: four Pearson hashes of the stem's bytes, one for each byte of an
// unsigned 32-bit number, reduced to the index's range of 500009 values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qs {

inline constexpr uint32_t word_hash_range = 500009;

// The permutation of the Pearson hashes.
extern const std::array<uint8_t, 256> word_hash_permutation;

// One Pearson hash of the stem, seeded by `round` (0 to 3).
uint8_t srch_pearson_hash(std::string_view stem, uint8_t round);

// Below word_hash_range.
uint32_t srch_word_hash(std::string_view stem);

}  // namespace qs
