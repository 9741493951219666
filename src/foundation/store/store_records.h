// The record store answering for the worlds of the flowline: a world's records are those of the record file open in
// the slot of the same number. The application makes it the flowline's source at start-up.
#pragma once

#include "foundation/flowline/world_records.h"

namespace qs {

class StoreRecords final : public WorldRecords {
public:
    MemHandle load(WorldNumber world, RecordNumber number) override;
    void release(WorldNumber world, RecordNumber number) override;
    // Whoever holds the record keeps holding its block: new contents go into the cached block where there is one.
    Error write(WorldNumber world, RecordNumber number, ByteSpan contents) override;
    Error remove(WorldNumber world, RecordNumber number) override;
    uint32_t size(WorldNumber world, RecordNumber number) override;
    void close_file(WorldNumber world) override;
};

}  // namespace qs
