// Stored containers straight from a piece: tagged groups, sets, hash tables, dynamic arrays and string areas.
// Whatever the bytes, each decodes or refuses them, and what decodes can be searched and changed.
#include <cstddef>
#include <cstdint>

#include "foundation/containers/dynamic_array.h"
#include "foundation/containers/hash_table.h"
#include "foundation/containers/sets.h"
#include "foundation/containers/string_area.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/memory/memory.h"

namespace qs {
namespace {

// Reads come first, then changes to the same block, which is freed here. The bytes are then
// offered once more to mg_from_bytes, whose group is a separate one to free.
void tagged_group(ByteSpan bytes) {
    const MemHandle held = mem_alloc_copy(bytes);
    for (uint16_t tag = 1; tag < 8; ++tag) {
        // Released at the end of each pass, so this lock is gone before mg_set and mg_delete
        // change the block.
        const MemLock lock{held};
        uint8_t out[16];
        (void)mg_get(lock.bytes(), tag, out);
        (void)mg_get_string(lock.bytes(), tag, out);
    }
    (void)mg_set(held, 3, bytes.first(std::min<size_t>(bytes.size(), 5)));
    mg_delete(held, 1);
    (void)mg_for_each(held, [](uint16_t, MutableByteSpan data, bool&) { return !data.empty(); });
    mem_free(held);
    if (const Result<MemHandle> group = mg_from_bytes(bytes)) mg_free(*group);
}

// Both readers start at the first byte, so the same input is tried as 32-bit and as 16-bit
// elements, and a refusal of one does not keep the other from running.
void sets(ByteSpan bytes) {
    ByteReader wide{bytes};
    if (Result<Set32> set = set_decode<int32_t>(wide)) (void)set_add32(*set, 7);
    ByteReader narrow{bytes};
    if (Result<Set16> set = set_decode<uint16_t>(narrow)) set_sort(*set, three_way<uint16_t>);
}

void hash_table(ByteSpan bytes) {
    HashTable table;
    // A refused table is left at once; only one that was accepted is searched and added to.
    if (failed(ht_init_copy(table, bytes))) return;
    (void)ht_lookup(table, text_of(bytes.first(std::min<size_t>(bytes.size(), 3))), [](uint16_t) { return false; });
    (void)ht_insert(table, "name", 1);
}

void dynamic_array(ByteSpan bytes) {
    if (bytes.empty()) return;
    // Sizes run from 0 to 23. The count byte is also the first byte of the element data: an input
    // starting 28, 3 asks for three elements of size 4, with data beginning at the 3.
    const uint32_t element_size = bytes[0] % 24;
    const uint32_t count = bytes.size() > 1 ? bytes[1] : 0;
    // Reads four bytes whatever the element size says, so sizes below and above four are both
    // tried with it.
    const auto decode = [](ByteReader& in) { return std::optional<uint32_t>{in.u32()}; };
    (void)da_from_bytes<uint32_t>(bytes.subspan(1), element_size, count, decode);
}

void string_area(ByteSpan bytes) {
    const MemHandle block = mem_alloc_copy(bytes);
    StringArea area;
    sa_attach(area, block);
    // The bound lets offsets pass the end: five bytes are asked for at 0, 3 and 6, and an empty
    // block still at 0. The block is freed by its handle only after the last read.
    for (uint32_t offset = 0; offset < bytes.size() + 2; offset += 3) (void)sa_get_string(area, offset, 40);
    mem_free(block);
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The choosing byte is cut off, so each container sees its data from the first byte on; the
    // empty input has returned before this.
    const qs::ByteSpan bytes{data + 1, size - 1};
    switch (data[0] % 5) {
        case 0: qs::tagged_group(bytes); break;
        case 1: qs::sets(bytes); break;
        case 2: qs::hash_table(bytes); break;
        case 3: qs::dynamic_array(bytes); break;
        case 4: qs::string_area(bytes); break;
    }
    return 0;
}
