// A world's records as the record store keeps them: the source every world reads from unless a test gives its own.
#pragma once

#include "foundation/flowline/world_records.h"

namespace qs {

class StoreRecords final : public WorldRecords {
public:
    MemHandle load(WorldNumber world, RecordNumber number) override;
    void release(WorldNumber world, RecordNumber number) override;
    Error write(WorldNumber world, RecordNumber number, ByteSpan contents) override;
    Error remove(WorldNumber world, RecordNumber number) override;
    uint32_t size(WorldNumber world, RecordNumber number) override;
    void close_file(WorldNumber world) override;
};

}  // namespace qs
