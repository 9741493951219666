/*
 * Computes the number that stands for a stem in the word index. srch_word_hash runs
 * srch_pearson_hash four times with different rounds, packs the results into 32 bits and reduces
 * them to the index's range. Stored indexes hold such numbers, so the permutation, the seeding and
 * the byte order must not change.
 */
#include "presentation/search/word_hash.h"

namespace qs {

// clang-format off
const std::array<uint8_t, 256> word_hash_permutation = {
    53, 189, 142, 47, 149, 235, 126, 245, 174, 110, 37, 201, 109, 31, 78, 135,
    51, 75, 98, 1, 186, 231, 15, 160, 251, 18, 240, 210, 91, 250, 24, 73,
    45, 125, 182, 154, 83, 11, 212, 29, 214, 95, 216, 124, 64, 139, 136, 207,
    34, 108, 85, 187, 61, 242, 225, 132, 163, 23, 74, 167, 196, 177, 157, 224,
    62, 90, 176, 236, 194, 26, 156, 145, 158, 113, 147, 2, 141, 244, 159, 161,
    243, 87, 138, 81, 184, 140, 252, 228, 60, 123, 185, 56, 188, 66, 222, 129,
    144, 120, 198, 25, 217, 104, 69, 44, 200, 130, 94, 206, 170, 230, 9, 227,
    239, 169, 211, 164, 168, 173, 162, 70, 14, 105, 119, 146, 63, 46, 183, 150,
    50, 97, 233, 134, 40, 54, 107, 30, 180, 59, 106, 143, 49, 39, 67, 131,
    203, 229, 191, 153, 79, 86, 8, 215, 117, 192, 41, 55, 89, 101, 10, 248,
    121, 77, 103, 5, 71, 221, 181, 165, 190, 76, 22, 4, 0, 226, 193, 88,
    84, 72, 58, 223, 17, 36, 35, 92, 213, 6, 205, 148, 199, 202, 16, 237,
    82, 12, 52, 115, 171, 209, 80, 33, 241, 238, 116, 100, 57, 68, 43, 155,
    249, 65, 255, 178, 114, 38, 3, 7, 28, 19, 179, 197, 208, 93, 253, 20,
    172, 152, 111, 204, 99, 220, 32, 195, 48, 128, 218, 166, 137, 127, 96, 133,
    13, 234, 42, 175, 102, 27, 247, 21, 232, 254, 112, 151, 118, 219, 246, 122,
};
// clang-format on

uint8_t srch_pearson_hash(std::string_view stem, uint8_t round) {
    // An empty stem hashes as its terminating NUL would.
    const uint8_t first = stem.empty() ? 0 : static_cast<uint8_t>(stem.front());
    // The round shifts the first byte, wrapping at 256, so that the four hashes differ: "a" in
    // round 0 gives 0x61 ^ 0x35 = 0x54, and in round 1 it starts as "b" does in round 0.
    uint8_t hash = static_cast<uint8_t>((round + first) & 0xFF) ^ 0x35;
    // Each step depends on the hash so far, so the order of the bytes counts.
    for (size_t i = 1; i < stem.size(); ++i) hash = word_hash_permutation[hash] ^ static_cast<uint8_t>(stem[i]);
    return hash;
}

uint32_t srch_word_hash(std::string_view stem) {
    // Round 0 gives the lowest byte. Each hash is widened before its shift, which keeps the top
    // byte out of a signed int's sign bit.
    const uint32_t whole = uint32_t{srch_pearson_hash(stem, 0)} | uint32_t{srch_pearson_hash(stem, 1)} << 8 |
                           uint32_t{srch_pearson_hash(stem, 2)} << 16 | uint32_t{srch_pearson_hash(stem, 3)} << 24;
    // 500010 becomes 1, for example. Different stems can share a value, so equal hashes do not
    // prove equal words.
    return whole % word_hash_range;
}

}  // namespace qs
