#include "presentation/search/word_set.h"

#include <bit>
#include <cmath>

#include "presentation/search/word_hash.h"

namespace qs {
namespace {

struct Header {
    WordSetKind kind;
    uint32_t count;
};

Header header_of(uint32_t word) {
    return {word & word_set_bitmap_flag ? WordSetKind::bitmap : WordSetKind::golomb, word & word_set_count_mask};
}

bool agrees(const Header& header, uint16_t length) {
    return header.count != 0 && srch_word_set_length(header.kind, header.count) == length;
}

uint64_t bytes_for(uint64_t bits) { return (bits + 7) / 8; }

}  // namespace

GolombShape srch_golomb_shape(uint32_t count) {
    // In this order, in double precision, as the stored sets were made.
    const double divisor = std::ceil(std::log(2.0) / count * static_cast<double>(word_hash_range));
    GolombShape shape;
    shape.divisor = static_cast<uint32_t>(divisor);
    shape.buckets = (word_hash_range + shape.divisor - 1) / shape.divisor;
    shape.bits = uint64_t{count} * (word_set_remainder_bits + 1) + shape.buckets;
    return shape;
}

WordSetKind srch_word_set_kind(uint32_t count) {
    return srch_golomb_shape(count).bits >= word_hash_range ? WordSetKind::bitmap : WordSetKind::golomb;
}

uint64_t srch_word_set_length(WordSetKind kind, uint32_t count) {
    if (kind == WordSetKind::bitmap) return word_set_header_size + word_set_bitmap_bytes + 1;
    return bytes_for(srch_golomb_shape(count).bits) + word_set_header_size + 1;  // and a spare zero byte
}

std::optional<WordSet> WordSet::decode(ByteSpan element) {
    ByteReader in{element};
    const uint16_t length = in.u16();
    const ByteSpan three = in.bytes(3);
    if (!in.ok()) return std::nullopt;
    WordSet set;
    if (length == 0) return set;

    // The byte order of the three bytes is not fixed: sets were written both ways. The count decides, since it
    // fixes the length; little-endian unless only big-endian agrees with it.
    const Header little = header_of(uint32_t{three[0]} | uint32_t{three[1]} << 8 | uint32_t{three[2]} << 16);
    const Header big = header_of(uint32_t{three[0]} << 16 | uint32_t{three[1]} << 8 | uint32_t{three[2]});
    const Header header = !agrees(little, length) && agrees(big, length) ? big : little;
    set.kind_ = header.kind;
    set.count_ = header.count;
    if (set.count_ == 0) return set;

    uint64_t needed = word_set_bitmap_bytes;
    if (set.kind_ == WordSetKind::golomb) {
        set.shape_ = srch_golomb_shape(set.count_);
        needed = bytes_for(set.shape_.bits);
    }
    if (in.remaining() < needed) return std::nullopt;
    set.bits_ = copy_of(in.bytes(static_cast<size_t>(needed)));
    return set;
}

uint64_t WordSet::read_bits(uint64_t position, uint32_t width) const {
    uint64_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value = value << 1 | bit(position + i);
    return value;
}

bool WordSet::may_contain(uint32_t hash) const {
    if (count_ == 0 || hash >= word_hash_range) return false;
    if (kind_ == WordSetKind::bitmap) return bit(hash);
    return golomb_may_contain(hash);
}

bool WordSet::golomb_may_contain(uint32_t hash) const {
    const uint32_t quotient = hash / shape_.divisor;
    const uint32_t remainder = hash - quotient * shape_.divisor;
    if (quotient >= shape_.buckets || !bit(quotient)) return false;

    // The buckets before this one, a byte at a time where they fill one.
    uint32_t earlier_buckets = 0;
    uint32_t position = 0;
    for (; position + 8 <= quotient; position += 8) earlier_buckets += std::popcount(bits_[position >> 3]);
    for (; position < quotient; ++position) earlier_buckets += bit(position);

    // Each non-empty bucket's count is c - 1 one-bits and a zero-bit: passing the zeros of the earlier buckets
    // passes as many bits as they hold hashes. A count that runs off its area is damage, which answers present
    // so that the text itself is searched.
    const uint64_t counts = shape_.buckets;
    const uint64_t counts_end = counts + count_;
    uint64_t at = counts;
    for (uint32_t zeros = 0; zeros < earlier_buckets; ++at) {
        if (at >= counts_end) return true;
        if (!bit(at)) ++zeros;
    }
    if (at >= counts_end) return true;
    const uint64_t before = at - counts;
    uint64_t in_bucket = 1;
    while (bit(at)) {
        ++in_bucket;
        if (++at >= counts_end) return true;
    }

    const uint64_t remainders = counts_end;
    for (uint64_t index = before; index < before + in_bucket && index < count_; ++index) {
        const uint64_t stored = read_bits(remainders + index * word_set_remainder_bits, word_set_remainder_bits);
        if (stored >= remainder) return stored == remainder;
    }
    return false;
}

}  // namespace qs
