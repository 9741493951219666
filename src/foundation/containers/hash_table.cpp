/*
 * Hashes strings and probes slots that hold item numbers but no keys, so a lookup relies on the
 * caller's match test to tell colliding items apart. Insert and lookup walk the same probe
 * sequence, which depends on the slot count as well as the hash, so a filled table cannot change
 * size without being built again.
 */
#include "foundation/containers/hash_table.h"

namespace qs {
namespace {

template <typename Fold>
uint32_t hash_with(std::string_view text, Fold fold) {
    uint32_t hash = 0;
    for (const char c : text) {
        const auto byte = static_cast<int8_t>(fold(static_cast<uint8_t>(c)));
        // Rotates right by 8, then mixes in the byte: "ab" gives 0x61, then 0x61000062. A byte
        // from 0x80 up flips the high 24 bits too.
        hash = (hash << 24 | hash >> 8) ^ static_cast<uint32_t>(int32_t{byte});
    }
    return hash;
}

// Visits the key's probe sequence, at most once per slot, while `visit(slot index)` returns true.
template <typename Visit>
void probe(const HashTable& table, std::string_view key, Visit visit) {
    const auto size = static_cast<uint32_t>(table.slots.size());
    if (size < ht_min_slots) return;
    const uint32_t hash = ht_hash(key);
    uint32_t slot = hash % size;
    // Between 1 and size - 2, never 0, so a prime size reaches every slot. With size 11 and hash
    // 97 the slot is 9 and the step 2: 9, 0, 2 and on.
    const uint32_t step = size - 2 - hash % (size - 2);
    for (uint32_t probes = 0; probes < size && visit(slot); ++probes)
        slot = static_cast<uint32_t>((uint64_t{slot} + step) % size);
}

}  // namespace

uint32_t ht_hash(std::string_view text) {
    return hash_with(text, [](uint8_t c) { return c; });
}

uint32_t ht_hash_nocase(std::string_view text) {
    return hash_with(text, [](uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; });
}

uint32_t ht_prime_below(uint32_t n) {
    if (n >= 0x20000) return 0;
    // An even n lets n + 1 in: 16 gives a top of 17, which is returned.
    const uint32_t top = 2 * (n / 2) + 1;
    // composite[i] stands for the odd number 2i + 3.
    std::vector<bool> composite((top - 1) / 2, false);
    uint32_t largest = 0;
    for (uint32_t i = 0; i < composite.size(); ++i) {
        if (composite[i]) continue;
        const uint32_t prime = 2 * i + 3;
        largest = prime;
        // Smaller multiples were struck out by smaller primes; 64 bits keep the square of a large
        // prime from wrapping.
        for (uint64_t multiple = uint64_t{prime} * prime; multiple <= top; multiple += 2 * prime) {
            composite[(multiple - 3) / 2] = true;
        }
    }
    return largest;
}

uint32_t ht_table_size(uint32_t expected) { return expected <= 9 ? 11 : ht_prime_below(expected * 4 / 3); }

bool ht_create(HashTable& table, uint32_t expected) {
    // The bound keeps expected * 4 / 3 below the 0x20000 at which ht_prime_below gives 0.
    const uint32_t size = expected < 0x18000 ? ht_table_size(expected) : 0;
    if (size == 0) return false;
    table.slots.assign(size, ht_empty_slot);
    return true;
}

Error ht_init_copy(HashTable& table, ByteSpan stored) {
    if (stored.size() / 2 < ht_min_slots) return Error::invalid_data;
    ByteReader in{stored};
    std::vector<uint16_t> slots(stored.size() / 2);
    for (uint16_t& slot : slots) slot = in.u16();
    table.slots = std::move(slots);
    return Error::none;
}

Bytes ht_stored_bytes(const HashTable& table) {
    ByteWriter out;
    for (const uint16_t slot : table.slots) out.u16(slot);
    return out.take();
}

void ht_free(HashTable& table) { table = {}; }

bool ht_insert(HashTable& table, std::string_view key, uint16_t item) {
    if (item == ht_empty_slot) return false;
    bool stored = false;
    probe(table, key, [&](uint32_t slot) {
        // Equal keys are not noticed: a second one lands further along, and a lookup meets the
        // earlier first.
        if (table.slots[slot] != ht_empty_slot) return true;
        table.slots[slot] = item;
        stored = true;
        return false;
    });
    return stored;
}

uint16_t ht_lookup(const HashTable& table, std::string_view key, const HashMatch& matches) {
    uint16_t found = 0;
    probe(table, key, [&](uint32_t slot) {
        const uint16_t item = table.slots[slot];
        if (item == ht_empty_slot) return false;
        if (!matches(item)) return true;
        found = item;
        return false;
    });
    return found;
}

}  // namespace qs
