/*
 * Reads and edits groups in place as packed runs of items. Each walk steps from item to item
 * through item_at, which checks the lengths, so finding, measuring and visiting stop at the same
 * damage. Changes by mg_set, mg_set_from_handle and mg_delete all pass through mg_set_ex, which
 * locks the group, measures it and then removes, adds or changes one item. The end tag is moved or
 * rewritten along with the items after the edit, so the group stays whole after each successful
 * change.
 */
#include "foundation/containers/tagged_group.h"

#include <algorithm>
#include <cstring>

namespace qs {
namespace {

// The item or end tag at `offset`; nothing where the group is damaged.
std::optional<GroupItem> item_at(ByteSpan group, size_t offset) {
    // The padded length must fit, not just the data: an item of length 3 needs 4 more bytes after
    // its header. This keeps next_offset within the group, so a walk can go on from there without
    // a check of its own.
    ByteReader in{group, offset};
    GroupItem item{.tag = in.u16(), .offset = offset};
    if (!in.ok()) return std::nullopt;
    // An end tag has no length word, so it is returned before one is read; the group may stop
    // right after it.
    if (item.tag == mg_end_tag) return item;
    item.length = in.u16();
    if (!in.ok() || mg_padded(item.length) > in.remaining()) return std::nullopt;
    return item;
}

size_t next_offset(const GroupItem& item) { return item.data_offset() + mg_padded(item.length); }

// Writes the low byte first, one byte at a time, so the address needs no alignment.
void put_u16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Puts a new item where the end tag is, and the end tag after it. The block already has the room.
void write_new_item(uint8_t* bytes, size_t end, uint16_t tag, const uint8_t* data, size_t length) {
    put_u16(bytes + end, tag);
    put_u16(bytes + end + 2, static_cast<uint16_t>(length));
    uint8_t* item = bytes + end + mg_item_header;
    // Clears the pad byte of an odd length, and gives zeroed data when the caller passed none.
    std::fill_n(item, mg_padded(length), 0);
    if (data) std::memcpy(item, data, length);
    put_u16(item + mg_padded(length), mg_end_tag);
}

bool remove_item(MemHandle group, const GroupItem& item, size_t size) {
    uint8_t* bytes = os::global_address(group);
    const size_t removed = next_offset(item) - item.offset;
    // Closes the gap with everything after the item, end tag included. In a group of 18 bytes, an
    // item at 0 with length 3 takes 4 + 4 = 8 bytes, so the 10 bytes from 8 move to 0.
    std::memmove(bytes + item.offset, bytes + item.offset + removed, size - item.offset - removed);
    // A block that will not shrink still holds the whole group before its end.
    (void)os::global_resize(group, static_cast<uint32_t>(size - removed), 0);
    return true;
}

// Resizes an item where it lies, shifting what follows by the difference of the padded lengths.
// Going from length 3 to 4 shifts nothing, as both take 4 bytes; from 3 to 6 the tail moves up by
// 2.
bool change_item(MemHandle group, const GroupItem& item, size_t size, const uint8_t* data, size_t length,
                 GroupLimit limit) {
    const size_t old_end = next_offset(item);
    const auto difference = static_cast<ptrdiff_t>(mg_padded(length)) - static_cast<ptrdiff_t>(mg_padded(item.length));
    const size_t new_size = size + difference;
    if (difference > 0) {
        // Only growth is held to the limit, so a group already past it can still have items shrunk
        // or overwritten. Both refusals come before the first write, which leaves the group as it
        // was.
        if (limit == GroupLimit::within_64k && new_size >= mg_size_limit) return false;
        if (!os::global_resize(group, static_cast<uint32_t>(new_size), 0)) return false;
    }
    uint8_t* bytes = os::global_address(group);
    // Growing has made room before this move, while shrinking cuts the block only after it; in the
    // other order the tail would be lost.
    if (difference != 0) std::memmove(bytes + old_end + difference, bytes + old_end, size - old_end);
    if (difference < 0) (void)os::global_resize(group, static_cast<uint32_t>(new_size), 0);
    // The resize may have moved the block, so the address is taken again.
    bytes = os::global_address(group);
    uint8_t* item_data = bytes + item.data_offset();
    put_u16(bytes + item.offset + 2, static_cast<uint16_t>(length));
    if (data) {
        std::memcpy(item_data, data, length);
    } else if (length > item.length) {
        // Without data the old bytes stay and only the added ones are cleared, the former pad byte
        // among them.
        std::fill(item_data + item.length, item_data + length, 0);
    }
    if (mg_padded(length) > length) item_data[length] = 0;
    return true;
}

bool add_item(MemHandle group, size_t size, uint16_t tag, const uint8_t* data, size_t length, GroupLimit limit) {
    // The size already counts the end tag, which the new item pushes back. An empty group of 2
    // bytes given 3 bytes of data becomes 2 + 4 + 4 = 10, with the item at 0 and the end tag at 8.
    const size_t new_size = size + mg_item_header + mg_padded(length);
    if (limit == GroupLimit::within_64k && new_size >= mg_size_limit) return false;
    // Tested before the narrowing to 32 bits, which could otherwise turn a huge size into a small
    // one.
    if (new_size > os::no_allocation_limit || !os::global_resize(group, static_cast<uint32_t>(new_size), 0)) {
        return false;
    }
    write_new_item(os::global_address(group), size - mg_end_tag_size, tag, data, length);
    return true;
}

}  // namespace

MemHandle mg_new() { return os::global_alloc(mg_empty_size(), mem_flag::movable | mem_flag::zero_init); }

void mg_free(MemHandle group) { mem_free(group); }

Result<MemHandle> mg_from_bytes(ByteSpan stored) {
    const uint32_t size = mg_size(stored);
    if (size == 0) return Error::invalid_data;
    const MemHandle group = mem_alloc_copy(stored.first(size));
    if (group == MemHandle::none) return Error::out_of_memory;
    return group;
}

std::optional<size_t> mg_end(ByteSpan group) {
    for (size_t offset = 0;;) {
        const std::optional<GroupItem> item = item_at(group, offset);
        if (!item) return std::nullopt;
        if (item->tag == mg_end_tag) return offset;
        offset = next_offset(*item);
    }
}

uint32_t mg_size(ByteSpan group) {
    const std::optional<size_t> end = mg_end(group);
    return end ? static_cast<uint32_t>(*end + mg_end_tag_size) : 0;
}

std::optional<GroupItem> mg_find(ByteSpan group, uint16_t tag) {
    // The end tag is no item, so a search for it finds nothing.
    if (tag == mg_end_tag) return std::nullopt;
    for (size_t offset = 0;;) {
        const std::optional<GroupItem> item = item_at(group, offset);
        if (!item || item->tag == mg_end_tag) return std::nullopt;
        if (item->tag == tag) return item;
        offset = next_offset(*item);
    }
}

uint16_t mg_item_length(ByteSpan group, uint16_t tag) {
    const std::optional<GroupItem> item = mg_find(group, tag);
    return item ? item->length : 0;
}

MutableByteSpan mg_item_data(MutableByteSpan group, uint16_t tag) {
    const std::optional<GroupItem> item = mg_find(group, tag);
    return item ? group.subspan(item->data_offset(), item->length) : MutableByteSpan{};
}

size_t mg_get(ByteSpan group, uint16_t tag, MutableByteSpan destination) {
    // With no group the destination is left untouched, not zero-filled.
    if (group.empty()) return 0;
    std::fill(destination.begin(), destination.end(), 0);
    const std::optional<GroupItem> item = mg_find(group, tag);
    if (!item || item->length > destination.size()) return 0;
    std::memcpy(destination.data(), group.data() + item->data_offset(), item->length);
    return item->length;
}

// The stored text is expected to carry its own NUL, since the last byte copied is overwritten: 5
// bytes into a buffer of 10 give 4 characters and the result 4.
size_t mg_get_string(ByteSpan group, uint16_t tag, MutableByteSpan destination) {
    if (destination.empty()) return 0;
    const std::optional<GroupItem> item = mg_find(group, tag);
    const size_t copied = item ? std::min<size_t>(item->length, destination.size()) : 0;
    if (copied == 0) {
        destination[0] = 0;
        return 0;
    }
    std::memcpy(destination.data(), group.data() + item->data_offset(), copied);
    destination[copied - 1] = 0;
    return copied - 1;
}

Result<MemHandle> mg_get_handle_p(ByteSpan group, uint16_t tag) {
    const std::optional<GroupItem> item = mg_find(group, tag);
    // An absent item is a success holding no block; an error here means only that memory ran out.
    if (!item) return MemHandle::none;
    const MemHandle copy = mem_alloc_copy(group.subspan(item->data_offset(), item->length));
    if (copy == MemHandle::none) return Error::out_of_memory;
    return copy;
}

bool mg_is_empty(MemHandle group) {
    const MemLock lock{group};
    // An empty group measures 2, its end tag alone; a damaged one measures 0 and so counts as
    // empty too.
    return mg_size(lock.bytes()) < 3;
}

Result<MemHandle> mg_get_handle(MemHandle group, uint16_t tag) {
    const MemLock lock{group};
    return mg_get_handle_p(lock.bytes(), tag);
}

bool mg_set(MemHandle group, uint16_t tag, ByteSpan data) {
    return mg_set_ex(group, tag, data.empty() ? nullptr : data.data(), data.size(), GroupLimit::within_64k);
}

bool mg_set_ex(MemHandle group, uint16_t tag, const uint8_t* data, size_t length, GroupLimit limit) {
    if (tag == mg_end_tag || length > mg_max_item) return false;
    const MemLock lock{group};
    const ByteSpan bytes = lock.bytes();
    // The measure runs to the end tag, not to the block's end, so spare bytes behind the group
    // take no part in the edit.
    const uint32_t size = mg_size(bytes);
    if (size == 0) return false;
    // Data from inside the group would move with it.
    Bytes own_copy;
    // Catches partial overlap with the block as well; from here on the data pointer refers to the
    // copy.
    if (data && data < bytes.data() + bytes.size() && data + length > bytes.data()) {
        own_copy.assign(data, data + length);
        data = own_copy.data();
    }
    const std::optional<GroupItem> item = mg_find(bytes, tag);
    // Deleting an item that is not there succeeds.
    if (length == 0) return !item || remove_item(group, *item, size);
    if (!item) return add_item(group, size, tag, data, length, limit);
    return change_item(group, *item, size, data, length, limit);
}

bool mg_set_from_handle(MemHandle group, uint16_t tag, MemHandle source, size_t length) {
    if (source == MemHandle::none) {
        mg_delete(group, tag);
        return true;
    }
    const MemLock lock{source};
    if (!lock || length > lock.size()) return false;
    return mg_set_ex(group, tag, length ? lock.data() : nullptr, length, GroupLimit::within_64k);
}

void mg_delete(MemHandle group, uint16_t tag) { (void)mg_set_ex(group, tag, nullptr, 0, GroupLimit::none); }

LockedGroupItem mg_lock_item(MemHandle group, uint16_t tag) {
    MemLock lock{group};
    const std::optional<GroupItem> item = mg_find(lock.bytes(), tag);
    if (!item) return {};
    // The lock moves into the result, which keeps the item's offset usable; when the item is
    // absent, the lock ends with this function.
    return {std::move(lock), *item};
}

GroupWalk mg_for_each(MemHandle group, const GroupVisitor& visit) {
    GroupWalk walk;
    const MemLock lock{group};
    for (size_t offset = 0;;) {
        // The bytes are taken afresh at each item: a visitor may have resized the group.
        const MutableByteSpan bytes = lock.bytes();
        const std::optional<GroupItem> item = item_at(bytes, offset);
        if (!item || item->tag == mg_end_tag) return walk;
        bool modified = false;
        const bool go_on = visit(item->tag, bytes.subspan(item->data_offset(), item->length), modified);
        // Merged before the stop is tested, so an edit made by the visit that ends the walk still
        // counts.
        walk.changed |= modified;
        if (!go_on) {
            walk.stopped_at = item->tag;
            return walk;
        }
        offset = next_offset(*item);
    }
}

void mg_write_item(ByteWriter& out, uint16_t tag, ByteSpan data) {
    // Skipped items write nothing at all, which keeps the output a well-formed group.
    if (tag == mg_end_tag || data.empty() || data.size() > mg_max_item) return;
    out.u16(tag).u16(static_cast<uint16_t>(data.size())).bytes(data).zeros(mg_padded(data.size()) - data.size());
}

void mg_write_end(ByteWriter& out) { out.u16(mg_end_tag); }

}  // namespace qs
