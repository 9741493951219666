/*
 * Loads records through a replaceable source and keeps each one locked while a HeldRecord owns it.
 * Loading asks the source for a block and then locks it; reset undoes the two in reverse order,
 * and both assignment and destruction go through reset. A release goes to whichever source is set
 * at that moment, so the source must not be swapped while records are held.
 */
#include "foundation/flowline/world_records.h"

#include "foundation/flowline/store_records.h"

namespace qs {

namespace {
StoreRecords store_records;
WorldRecords* current_records = &store_records;
}  // namespace

void nd_set_records(WorldRecords* records) { current_records = records != nullptr ? records : &store_records; }
WorldRecords* nd_records() { return current_records; }

HeldRecord HeldRecord::load(WorldNumber world, RecordNumber number) {
    HeldRecord held;
    if (number == 0 || current_records == nullptr) return held;
    const MemHandle block = current_records->load(world, number);
    if (block == MemHandle::none) return held;
    held.world_ = world;
    held.number_ = number;
    held.lock_ = MemLock{block};
    // A holder without a lock releases nothing in reset, so a block that loaded but would not lock
    // has to be given back here.
    if (!held.lock_) {
        current_records->release(world, number);
        return HeldRecord{};
    }
    held.view_ = held.lock_.bytes();
    return held;
}

HeldRecord& HeldRecord::operator=(HeldRecord&& other) noexcept {
    if (this != &other) {
        reset();
        world_ = std::exchange(other.world_, 0);
        number_ = std::exchange(other.number_, 0);
        lock_ = std::move(other.lock_);
        view_ = std::exchange(other.view_, {});
    }
    return *this;
}

void HeldRecord::reset() {
    if (!lock_) return;
    lock_.release();
    view_ = {};
    if (current_records != nullptr) current_records->release(world_, number_);
    number_ = 0;
}

}  // namespace qs
