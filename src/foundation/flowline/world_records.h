// How the flowline reaches the records of a world's file. A world's number is its record-file slot; the record
// store answers for the files it has open, a test for records it made. A loaded block stays the source's until it
// is released, and a world holds each of its records locked for as long as it uses it.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/flowline/node_record.h"
#include "foundation/memory/memory.h"
#include "platform/os/error.h"

namespace qs {

namespace flowline_error {
inline constexpr Error bad_record{5001};
inline constexpr Error missing_record{5002};
inline constexpr Error out_of_memory{8};
}  // namespace flowline_error

class WorldRecords {
public:
    virtual ~WorldRecords() = default;
    // The record's block, or none when the file has no such record.
    virtual MemHandle load(WorldNumber world, RecordNumber number) = 0;
    virtual void release(WorldNumber world, RecordNumber number) = 0;
    // Replaces the record's contents with the first `size` bytes of a block; a file opened read-only keeps the
    // new contents in memory for the rest of the run.
    [[nodiscard]] virtual Error write(WorldNumber world, RecordNumber number, ByteSpan contents) = 0;
    // Removes the record from the file.
    [[nodiscard]] virtual Error remove(WorldNumber world, RecordNumber number) = 0;
    // The record's size in bytes, 0 when it is missing.
    virtual uint32_t size(WorldNumber world, RecordNumber number) = 0;
    // Closes the world's record file, whose records have all been released.
    virtual void close_file(WorldNumber world) = 0;
};

// A record of any open world.
struct RecordRef {
    WorldNumber world = 0;
    RecordNumber number = 0;

    explicit operator bool() const { return world != 0 && number != 0; }
    friend bool operator==(const RecordRef&, const RecordRef&) = default;
};

// The source every world reads from: the record store, or what a test puts in its place until it gives none.
void nd_set_records(WorldRecords* records);
WorldRecords* nd_records();

// A record loaded and locked for as long as the holder lives. Its view is taken once: a locked block does not move,
// and lookups through a world's tables stay plain index arithmetic.
class [[nodiscard]] HeldRecord {
public:
    HeldRecord() = default;
    static HeldRecord load(WorldNumber world, RecordNumber number);
    HeldRecord(HeldRecord&& other) noexcept { *this = std::move(other); }
    HeldRecord& operator=(HeldRecord&& other) noexcept;
    ~HeldRecord() { reset(); }

    explicit operator bool() const { return static_cast<bool>(lock_); }
    RecordNumber number() const { return number_; }
    MemHandle handle() const { return lock_.handle(); }
    ByteSpan bytes() const { return view_; }
    MutableByteSpan mutable_bytes() const { return view_; }
    void reset();

private:
    WorldNumber world_ = 0;
    RecordNumber number_ = 0;
    MemLock lock_;
    MutableByteSpan view_;
};

}  // namespace qs
