// Icon property groups: the tagged group of each icon's stored properties, kept in its group's property block, and
// the record fields (whole records that are tagged groups). Items are read in place or as copies; a change made in
// place is written back when its access ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/world_records.h"
#include "foundation/memory/memory.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// The property block of the icon's group, loaded on first use and kept for the life of the world; empty when the
// group has none.
ByteSpan nd_load_prop_block(IconId icon);
// The icon's group, loading its block on first use; a shared empty group when there is none.
ByteSpan nd_get_prop_group(IconId icon);
// A new block with a copy of the item; none when the icon has no such item, out_of_memory when no copy can be had.
Result<MemHandle> nd_get_prop_handle(IconId icon, PropertyTag tag);

// An item's data in place, for as long as the access lives. Marked changed, the icon's property block is written
// back when it ends (a piece opened read-only keeps the change in memory).
class [[nodiscard]] PropertyAccess {
public:
    PropertyAccess() = default;
    PropertyAccess(IconId icon, MutableByteSpan data) : icon_(icon), data_(data) {}
    PropertyAccess(PropertyAccess&& other) noexcept;
    PropertyAccess& operator=(PropertyAccess&&) = delete;
    ~PropertyAccess();

    explicit operator bool() const { return icon_ != 0; }
    MutableByteSpan data() const { return data_; }
    uint16_t length() const { return static_cast<uint16_t>(data_.size()); }
    void mark_changed() { changed_ = true; }

private:
    IconId icon_ = 0;
    MutableByteSpan data_;
    bool changed_ = false;
};

PropertyAccess nd_lock_prop(IconId icon, PropertyTag tag);
// Writes the icon's property block back as it stands.
[[nodiscard]] Error nd_write_prop_block(IconId icon);

// Record fields. Getters of a missing record or item give empty results.
size_t fg_get_block(RecordRef id, uint16_t tag, MutableByteSpan destination);
uint16_t fg_get_length(RecordRef id, uint16_t tag);
std::string fg_get_str(RecordRef id, uint16_t tag, size_t capacity);
Result<MemHandle> fg_get_hand_g(RecordRef id, uint16_t tag);
// Clears the record layer's last error after a getter met a missing record.
void fg_report_error(std::string_view operation, RecordRef id);
// Sets the item and writes the record, creating it when needed; no data deletes the item.
[[nodiscard]] Error fg_set(RecordRef id, uint16_t tag, ByteSpan data);
// Removes the item; a record left empty is removed from the file.
[[nodiscard]] Error fg_delete(RecordRef id, uint16_t tag);

// An item of a field record in place, the record held while the access lives. Marked changed, the record is
// written back when it ends.
class [[nodiscard]] FieldAccess {
public:
    FieldAccess() = default;
    FieldAccess(RecordRef id, HeldRecord record, MutableByteSpan data)
        : id_(id), record_(std::move(record)), data_(data) {}
    FieldAccess(FieldAccess&& other) noexcept
        : id_(other.id_),
          record_(std::move(other.record_)),
          data_(other.data_),
          changed_(std::exchange(other.changed_, false)) {}
    FieldAccess& operator=(FieldAccess&&) = delete;
    ~FieldAccess();

    explicit operator bool() const { return static_cast<bool>(record_); }
    MutableByteSpan data() const { return data_; }
    uint16_t length() const { return static_cast<uint16_t>(data_.size()); }
    void mark_changed() { changed_ = true; }

private:
    RecordRef id_;
    HeldRecord record_;
    MutableByteSpan data_;
    bool changed_ = false;
};

FieldAccess fg_lock_item(RecordRef id, uint16_t tag);

// Visits the items of the record; a visitor that reports a change has the record written back. The tag at which a
// visitor stopped, else 0.
using FieldVisitor = std::function<bool(uint16_t tag, MutableByteSpan data, bool& changed)>;
uint16_t fg_enum(RecordRef id, const FieldVisitor& visit);
// The same over items that begin with a 2-byte header, which the visitor does not see.
uint16_t fg_walk_group(RecordRef id, const FieldVisitor& visit);

}  // namespace qs
