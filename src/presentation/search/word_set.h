// The stored set of the word hashes of one icon's texts: a header {u16 length L, three bytes holding the kind in
// bit 23 and the count n in bits 0-22}, then either a bitmap of every hash value or a Golomb-coded list. An answer
// of absent is certain; present can be wrong, as for any hash set.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/bytes.h"

namespace qs {

enum class WordSetKind : uint8_t { golomb = 0, bitmap = 1 };

inline constexpr size_t word_set_header_size = 5;
inline constexpr uint32_t word_set_bitmap_bytes = 62503;  // one bit for each hash value
// Every remainder takes 33 bits, whatever the divisor: the stored sets were written so.
inline constexpr uint32_t word_set_remainder_bits = 33;
inline constexpr uint32_t word_set_count_mask = 0x7FFFFF;
inline constexpr uint32_t word_set_bitmap_flag = 0x800000;

// How n hashes are Golomb-coded: quotients by `divisor` marked in a bitmap of `buckets` bits, then n unary counts,
// then n remainders. `bits` is the whole, which decides the kind.
struct GolombShape {
    uint32_t divisor;
    uint32_t buckets;
    uint64_t bits;
};
GolombShape srch_golomb_shape(uint32_t count);  // count > 0

// The kind and stored length L of a set of `count` hashes; the length does not fit 16 bits for absurd counts.
WordSetKind srch_word_set_kind(uint32_t count);
uint64_t srch_word_set_length(WordSetKind kind, uint32_t count);

class WordSet {
public:
    // Reads an icon's element; nullopt when it holds no usable set (too short for its count).
    static std::optional<WordSet> decode(ByteSpan element);

    WordSetKind kind() const { return kind_; }
    uint32_t count() const { return count_; }
    bool may_contain(uint32_t hash) const;

private:
    bool bit(uint64_t position) const { return (bits_[position >> 3] >> (7 - (position & 7))) & 1; }
    uint64_t read_bits(uint64_t position, uint32_t width) const;
    bool golomb_may_contain(uint32_t hash) const;

    WordSetKind kind_ = WordSetKind::golomb;
    uint32_t count_ = 0;  // 0: an empty set, which holds nothing
    GolombShape shape_{};
    Bytes bits_;
};

}  // namespace qs
