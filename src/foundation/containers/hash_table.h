// Hash tables of u16 item numbers keyed by strings that their owner holds: the variable names of a piece, the names
// of system functions and variables. A piece stores its table of variable names ready-made, so the hash, the table
// size and the probing (open addressing with double hashing) are part of the piece format.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

inline constexpr uint16_t ht_empty_slot = 0;
// Fewer slots leave the probe step without meaning: such a stored table is rebuilt by its owner.
inline constexpr uint32_t ht_min_slots = 3;

struct HashTable {
    std::vector<uint16_t> slots;
};

// Bytes are taken as signed and sign-extended, as stored tables were built.
uint32_t ht_hash(std::string_view text);
// The same with a to z upper-cased.
uint32_t ht_hash_nocase(std::string_view text);

// The largest prime in 3, 5, 7 ... up to 2 x (n / 2) + 1; 0 for n of 0x20000 or more.
uint32_t ht_prime_below(uint32_t n);
// 11 for up to 9 items, else the largest prime not above 4n / 3.
uint32_t ht_table_size(uint32_t expected);

[[nodiscard]] bool ht_create(HashTable& table, uint32_t expected);
// A table as a piece stores it: its slots as u16s. One of fewer than three slots is refused as damaged.
[[nodiscard]] Error ht_init_copy(HashTable& table, ByteSpan stored);
Bytes ht_stored_bytes(const HashTable& table);
void ht_free(HashTable& table);

// Puts the item in the first empty slot of the key's probe sequence; false when the table has none free there.
[[nodiscard]] bool ht_insert(HashTable& table, std::string_view key, uint16_t item);

// The item of the first slot along the key's probe sequence that `matches(item)` accepts; 0 at the first empty slot,
// and after as many probes as the table has slots.
using HashMatch = std::function<bool(uint16_t item)>;
uint16_t ht_lookup(const HashTable& table, std::string_view key, const HashMatch& matches);

}  // namespace qs
