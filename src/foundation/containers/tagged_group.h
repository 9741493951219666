// Tagged groups: blocks of items {u16 tag, u16 length, data padded to even} ended by a tag of 0. Icon properties,
// field groups, saved module blocks and the call stacks keep this form in memory and in pieces alike, so the walk
// trusts no length word: a group that runs past its block is damaged, cannot be changed, and shows no item that
// would reach past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/memory/memory.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

inline constexpr uint16_t mg_end_tag = 0;
inline constexpr size_t mg_end_tag_size = 2;
inline constexpr size_t mg_item_header = 4;
inline constexpr size_t mg_max_item = 65498;
// A group reaches this size only with GroupLimit::none.
inline constexpr uint32_t mg_size_limit = 0xFFE0;

enum class GroupLimit { within_64k, none };

// An item of a locked group: where its header lies, and how long its data is.
struct GroupItem {
    uint16_t tag = 0;
    uint16_t length = 0;
    size_t offset = 0;

    size_t data_offset() const { return offset + mg_item_header; }
};

constexpr size_t mg_padded(size_t length) { return (length + 1) & ~size_t{1}; }

MemHandle mg_new();
void mg_free(MemHandle group);
constexpr uint32_t mg_empty_size() { return mg_end_tag_size; }

// A new group holding a copy of stored bytes, which must be a whole group; trailing bytes are left out.
Result<MemHandle> mg_from_bytes(ByteSpan stored);

// On a group that the caller holds locked (MemLock::bytes()); an empty span stands for none.
// The size including the end tag; 0 for none and for a damaged group.
uint32_t mg_size(ByteSpan group);
// Where the end tag lies.
std::optional<size_t> mg_end(ByteSpan group);
std::optional<GroupItem> mg_find(ByteSpan group, uint16_t tag);
uint16_t mg_item_length(ByteSpan group, uint16_t tag);
// The item's data, empty when it is absent (no item is empty).
MutableByteSpan mg_item_data(MutableByteSpan group, uint16_t tag);
// Copies the data and zero-fills the rest; an absent item, or one that does not fit, only zero-fills.
// The bytes copied.
size_t mg_get(ByteSpan group, uint16_t tag, MutableByteSpan destination);
// Copies at most the capacity and puts a NUL over the last byte copied; that byte's index.
size_t mg_get_string(ByteSpan group, uint16_t tag, MutableByteSpan destination);
// A new movable block with a copy of the data; none when the item is absent.
Result<MemHandle> mg_get_handle_p(ByteSpan group, uint16_t tag);

// A group written out whole, item after item: each item as mg_set would store it, then the end tag. Items over
// mg_max_item are left out.
void mg_write_item(ByteWriter& out, uint16_t tag, ByteSpan data);
void mg_write_end(ByteWriter& out);

// On a group handle, which each call locks for itself.
bool mg_is_empty(MemHandle group);
Result<MemHandle> mg_get_handle(MemHandle group, uint16_t tag);

// Adds or replaces the item; a length of 0 deletes it. Fails for mg_end_tag, data over mg_max_item, a group that would
// reach mg_size_limit, a damaged group or want of memory, and then leaves the group as it was.
[[nodiscard]] bool mg_set(MemHandle group, uint16_t tag, ByteSpan data);
// mg_set with a choice of limit; a null `data` gives the item `length` bytes, keeping those it had, new bytes zero.
[[nodiscard]] bool mg_set_ex(MemHandle group, uint16_t tag, const uint8_t* data, size_t length, GroupLimit limit);
// Stores the first `length` bytes of a block; a null source deletes the item. A discarded source, or one shorter
// than the length, fails.
[[nodiscard]] bool mg_set_from_handle(MemHandle group, uint16_t tag, MemHandle source, size_t length);
void mg_delete(MemHandle group, uint16_t tag);

// An item's data with its group held locked, until the guard goes.
class [[nodiscard]] LockedGroupItem {
public:
    LockedGroupItem() = default;
    LockedGroupItem(MemLock lock, GroupItem item) : lock_(std::move(lock)), item_(item) {}

    explicit operator bool() const { return static_cast<bool>(lock_); }
    uint16_t length() const { return lock_ ? item_.length : 0; }
    MutableByteSpan data() const {
        return lock_ ? lock_.bytes().subspan(item_.data_offset(), item_.length) : MutableByteSpan{};
    }

private:
    MemLock lock_;
    GroupItem item_;
};

LockedGroupItem mg_lock_item(MemHandle group, uint16_t tag);

// Visits the items in order with their data, which the callback may edit in place (setting `modified` when it
// does); it returns false to stop. The walk ends early also when the group turns out damaged.
using GroupVisitor = std::function<bool(uint16_t tag, MutableByteSpan data, bool& modified)>;
struct GroupWalk {
    uint16_t stopped_at = 0;  // the tag at which the visitor returned false, else 0
    bool changed = false;
};
GroupWalk mg_for_each(MemHandle group, const GroupVisitor& visit);

}  // namespace qs
