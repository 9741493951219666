/*
 * Pins the hash values, table sizes and slot layout of the name table, so that tables stored as
 * bytes stay readable. A table holds 16-bit item numbers and not names, so a lookup needs a
 * callback that says whether a candidate number has the wanted name. Number 0 marks a free slot
 * and is also the answer for a name that is not found.
 */
#include "foundation/containers/hash_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/hex.h"

namespace qs {
namespace {

using test::hex;

TEST(HashTable, HashesTakeBytesAsSigned) {
    const std::pair<std::string_view, uint32_t> cases[] = {
        {"", 0}, {"a", 0x61}, {"ab", 0x61000062}, {"\x80", 0xFFFFFF80}, {"a\x80", 0x9EFFFF80}, {"abcde", 0x64636204},
    };
    // The values fit a rotation right by eight bits followed by an XOR with the sign-extended
    // byte. For "a\x80", 0x61 becomes 0x61000000, and the XOR with 0xFFFFFF80 gives 0x9EFFFF80.
    for (const auto& [text, hash] : cases) EXPECT_EQ(ht_hash(text), hash) << text;
    EXPECT_EQ(ht_hash_nocase("ab"), ht_hash("AB"));
    EXPECT_EQ(ht_hash_nocase("\xE9"), ht_hash("\xE9"));
}

TEST(HashTable, SizesArePrimes) {
    const std::pair<uint32_t, uint32_t> sizes[] = {{0, 11}, {9, 11}, {10, 13}, {12, 17}, {30, 41}, {100, 131}};
    for (const auto& [expected, size] : sizes) EXPECT_EQ(ht_table_size(expected), size) << expected;
    const std::pair<uint32_t, uint32_t> primes[] = {
        {1, 0}, {2, 3}, {3, 3}, {8, 7}, {13, 13}, {14, 13}, {0x1FFFF, 131071}, {0x20000, 0}};
    for (const auto& [n, prime] : primes) EXPECT_EQ(ht_prime_below(n), prime) << n;
}

// Names whose first probes meet: "a", "n" and "G" all begin at slot 6 of 13.
TEST(HashTable, AStoredTableWithCollisionsFindsEveryName) {
    // Slots are little-endian words. "n" finds slot 6 taken and lands in slot 4, while "G" lands
    // in slot 12, so the second probe depends on the name.
    const Bytes stored = hex("0000 0000 0000 0000 0200 0000 0100 0000 0000 0000 0000 0000 0300");
    const std::string names[] = {"", "a", "n", "G"};
    HashTable built;
    ASSERT_TRUE(ht_create(built, 10));
    for (uint16_t item = 1; item <= 3; ++item) ASSERT_TRUE(ht_insert(built, names[item], item));
    EXPECT_EQ(ht_stored_bytes(built), stored);

    HashTable table;
    ASSERT_EQ(ht_init_copy(table, stored), Error::none);
    for (uint16_t item = 1; item <= 3; ++item) {
        EXPECT_EQ(ht_lookup(table, names[item], [&](uint16_t candidate) { return names[candidate] == names[item]; }),
                  item);
    }
    // The callback accepts anything, yet the answer is 0: 122 modulo 13 is 5, and slot 5 is free.
    EXPECT_EQ(ht_lookup(table, "z", [](uint16_t) { return true; }), 0);
}

TEST(HashTable, AFullOrTinyTableNeverLoops) {
    HashTable full;
    // With no free slot to end the search, probing has to stop by itself.
    ASSERT_EQ(ht_init_copy(full, hex("0100 0200 0300")), Error::none);
    EXPECT_EQ(ht_lookup(full, "missing", [](uint16_t) { return false; }), 0);
    EXPECT_FALSE(ht_insert(full, "more", 4));

    HashTable tiny;
    // Fewer than three slots, or an odd number of bytes, is no table.
    for (const Bytes& stored : {hex(""), hex("0100"), hex("0100 0000"), hex("0100 0000 00")}) {
        EXPECT_EQ(ht_init_copy(tiny, stored), Error::invalid_data) << stored.size();
    }
    EXPECT_EQ(ht_lookup(tiny, "a", [](uint16_t) { return true; }), 0);
    EXPECT_FALSE(ht_insert(tiny, "a", 1));

    HashTable table;
    ASSERT_TRUE(ht_create(table, 1));
    EXPECT_FALSE(ht_insert(table, "a", ht_empty_slot));
    EXPECT_FALSE(ht_create(table, 0x18000));
}

}  // namespace
}  // namespace qs
