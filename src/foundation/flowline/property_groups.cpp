/*
 * Reads and changes tagged items in two kinds of stored record: the property blocks of icons and
 * separate field records. Property blocks load on first use and stay cached in their world's slot,
 * so the icon functions share one copy in memory and edit it in place. Field functions load the
 * record at each call; setting, deleting and enumerating work on a group copied from it, which is
 * written back and freed. The two access objects write their record back when destroyed, if it was
 * marked changed.
 */
#include "foundation/flowline/property_groups.h"

#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/property_block.h"
#include "foundation/flowline/worlds.h"
#include "foundation/store/record_files.h"

namespace qs {

namespace {

constexpr uint8_t empty_group[mg_end_tag_size] = {0, 0};

// Loads the block once per icon group and remembers the outcome. A failed load leaves the state at
// missing, so later calls return null without trying again. Icon number 0, a world without a slot
// and a group number past the table also give null.
GroupProperties* property_block_of(IconId icon) {
    WorldSlot* slot = nd_world(world_of(icon));
    const IconNumber number = number_of(icon);
    if (slot == nullptr || number == 0 || group_of(number) >= icon_group_count) return nullptr;
    GroupProperties& group = slot->property_blocks[group_of(number)];
    if (group.state == BlockState::not_loaded) {
        group.record =
            HeldRecord::load(world_of(icon), slot->header.record(header_word::property_block(group_of(number))));
        group.state = group.record ? BlockState::loaded : BlockState::missing;
    }
    return group.record ? &group : nullptr;
}

MutableByteSpan mutable_group(IconId icon) {
    const GroupProperties* group = property_block_of(icon);
    if (group == nullptr) return {};
    // The slot's span runs on to the end of the block, so it is cut to the group's own size;
    // otherwise callers would also see the groups of later slots.
    const MutableByteSpan bytes = pb_slot_group(group->record.mutable_bytes(), slot_of(number_of(icon)));
    // A damaged group shows no items.
    return mg_size(bytes) != 0 ? bytes.first(mg_size(bytes)) : MutableByteSpan{};
}

}  // namespace

ByteSpan nd_load_prop_block(IconId icon) {
    const GroupProperties* group = property_block_of(icon);
    return group != nullptr ? group->record.bytes() : ByteSpan{};
}

// Without a usable group the result is a static two-byte end tag, so a caller can walk it like a
// stored group that has no items.
ByteSpan nd_get_prop_group(IconId icon) {
    const MutableByteSpan group = mutable_group(icon);
    return group.empty() ? ByteSpan{empty_group} : ByteSpan{group};
}

Result<MemHandle> nd_get_prop_handle(IconId icon, PropertyTag tag) {
    return mg_get_handle_p(nd_get_prop_group(icon), tag);
}

// Clearing the source's icon and changed flag leaves one object responsible for the write;
// otherwise both destructors would write the block.
PropertyAccess::PropertyAccess(PropertyAccess&& other) noexcept
    : icon_(std::exchange(other.icon_, 0)), data_(other.data_), changed_(std::exchange(other.changed_, false)) {}

PropertyAccess::~PropertyAccess() {
    // A write that fails leaves the change in memory for the rest of the run, as on a read-only piece.
    if (icon_ != 0 && changed_) (void)nd_write_prop_block(icon_);
}

PropertyAccess nd_lock_prop(IconId icon, PropertyTag tag) {
    const MutableByteSpan data = mg_item_data(mutable_group(icon), tag);
    // An item of length zero gives the same empty access as an absent item.
    if (data.empty()) return {};
    return PropertyAccess{icon, data};
}

Error nd_write_prop_block(IconId icon) {
    const GroupProperties* group = property_block_of(icon);
    if (group == nullptr || nd_records() == nullptr) return flowline_error::missing_record;
    const ByteSpan block = group->record.bytes();
    // Writes the whole block of the icon's group, so changes still pending for other icons in that
    // group are stored too. Bytes past the block's stated length are left out.
    return nd_records()->write(world_of(icon), group->record.number(), block.first(pb_stored_length(block)));
}

namespace {

HeldRecord field_record(RecordRef id) { return id ? HeldRecord::load(id.world, id.number) : HeldRecord{}; }

// The getters report nothing: a record that is missing leaves no error behind for a later caller to find.
HeldRecord quiet_field_record(RecordRef id) {
    HeldRecord record = field_record(id);
    if (!record) fg_report_error("field", id);
    return record;
}

// A field record as a group of its own, which may pass the 64 KB limit; a new empty one for a missing record.
Result<MemHandle> editable_group(RecordRef id) {
    const HeldRecord record = field_record(id);
    if (!record) {
        const MemHandle group = mg_new();
        if (group == MemHandle::none) return flowline_error::out_of_memory;
        return group;
    }
    return mg_from_bytes(record.bytes());
}

// Callers check nd_records() first, as it is used here without a test. A group with no items left
// removes its record instead of storing an empty one.
Error write_group(RecordRef id, MemHandle group) {
    const MemLock lock{group};
    if (!lock) return flowline_error::out_of_memory;
    const uint32_t size = mg_size(lock.bytes());
    if (size <= mg_empty_size()) return nd_records()->remove(id.world, id.number);
    return nd_records()->write(id.world, id.number, lock.bytes().first(size));
}

}  // namespace

size_t fg_get_block(RecordRef id, uint16_t tag, MutableByteSpan destination) {
    const HeldRecord record = quiet_field_record(id);
    if (!record) {
        // A missing record clears the destination, so the caller never reads stale bytes from it.
        std::fill(destination.begin(), destination.end(), uint8_t{0});
        return 0;
    }
    return mg_get(record.bytes(), tag, destination);
}

uint16_t fg_get_length(RecordRef id, uint16_t tag) {
    const HeldRecord record = quiet_field_record(id);
    return record ? mg_item_length(record.bytes(), tag) : 0;
}

std::string fg_get_str(RecordRef id, uint16_t tag, size_t capacity) {
    const HeldRecord record = quiet_field_record(id);
    if (!record || capacity == 0) return {};
    const auto item = mg_find(record.bytes(), tag);
    if (!item) return {};
    const std::string_view text = text_before_nul(record.bytes().subspan(item->data_offset(), item->length));
    // The capacity counts a terminating NUL, as in a C buffer: with capacity 5, a stored "Hello"
    // comes back as "Hell".
    return std::string{text.substr(0, std::min(text.size(), capacity - 1))};
}

Result<MemHandle> fg_get_hand_g(RecordRef id, uint16_t tag) {
    const HeldRecord record = quiet_field_record(id);
    if (!record) return flowline_error::missing_record;
    Result<MemHandle> copy = mg_get_handle_p(record.bytes(), tag);
    if (!copy) (void)rm_set_last_error(Error::out_of_memory);
    return copy;
}

void fg_report_error(std::string_view, RecordRef) { (void)rm_set_last_error(Error::none); }

// Empty data deletes the item, and a zero record number or tag does nothing and reports success.
// The item is set in a copy and written only if that worked, so a failed set leaves the stored
// record as it was. The error starts as out_of_memory to cover that failure.
Error fg_set(RecordRef id, uint16_t tag, ByteSpan data) {
    if (data.empty()) return fg_delete(id, tag);
    if (id.number == 0 || tag == 0) return Error::none;
    if (nd_records() == nullptr) return flowline_error::missing_record;
    auto group = editable_group(id);
    if (!group) return group.error();
    Error error = flowline_error::out_of_memory;
    if (mg_set_ex(*group, tag, data.data(), data.size(), GroupLimit::none)) error = write_group(id, *group);
    mg_free(*group);
    return error;
}

Error fg_delete(RecordRef id, uint16_t tag) {
    if (id.number == 0 || nd_records() == nullptr) return Error::none;
    // Stops here for a missing record, because editable_group would make a new empty group for it.
    if (!field_record(id)) return Error::none;
    auto group = editable_group(id);
    if (!group) return group.error();
    bool present = false;
    {
        // The lock lasts only for the lookup and is released before mg_delete changes the group.
        // When the tag is absent nothing is written.
        const MemLock lock{*group};
        present = lock && mg_find(lock.bytes(), tag).has_value();
    }
    Error error = Error::none;
    if (present) {
        mg_delete(*group, tag);
        error = write_group(id, *group);
    }
    mg_free(*group);
    return error;
}

FieldAccess::~FieldAccess() {
    // A write that fails leaves the change in memory, as on a read-only piece.
    if (record_ && changed_ && nd_records() != nullptr) {
        (void)nd_records()->write(id_.world, id_.number, record_.bytes().first(mg_size(record_.bytes())));
    }
}

FieldAccess fg_lock_item(RecordRef id, uint16_t tag) {
    HeldRecord record = field_record(id);
    const MutableByteSpan data = mg_item_data(record.mutable_bytes(), tag);
    if (data.empty()) return {};
    // The data span points into the record's bytes, so the record moves into the access object and
    // stays held as long as the span is in use.
    return FieldAccess{id, std::move(record), data};
}

// The visitor works on a copy, and its changes are stored in one write after the walk, even when
// it stopped early. A missing record gives 0, and the result of the write is not reported.
uint16_t fg_enum(RecordRef id, const FieldVisitor& visit) {
    auto group = field_record(id) ? editable_group(id) : Result<MemHandle>{flowline_error::missing_record};
    if (!group) return 0;
    const GroupWalk walk = mg_for_each(*group, visit);
    if (walk.changed && nd_records() != nullptr) (void)write_group(id, *group);
    mg_free(*group);
    return walk.stopped_at;
}

uint16_t fg_walk_group(RecordRef id, const FieldVisitor& visit) {
    return fg_enum(id, [&](uint16_t tag, MutableByteSpan data, bool& changed) {
        // Hides the first two bytes of each item: a 10-byte item reaches the visitor as 8 bytes, a
        // 2-byte item as an empty span. Shorter items are passed over without a call, since
        // subspan(2) needs two bytes to skip.
        return data.size() < 2 || visit(tag, data.subspan(2), changed);
    });
}

}  // namespace qs
