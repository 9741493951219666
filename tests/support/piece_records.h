// The records of pieces held in memory, standing in for their files: each world's records by number, loaded into
// blocks that are counted out and back, written and removed as the player asks.
#pragma once

#include <map>

#include "foundation/flowline/world_records.h"

namespace qs::test {

class PieceRecords final : public WorldRecords {
public:
    PieceRecords();
    ~PieceRecords() override;
    PieceRecords(const PieceRecords&) = delete;
    PieceRecords& operator=(const PieceRecords&) = delete;

    void add(WorldNumber world, std::map<RecordNumber, Bytes> records) { files_[world] = std::move(records); }
    std::map<RecordNumber, Bytes>& file(WorldNumber world) { return files_[world]; }
    bool has_file(WorldNumber world) const { return files_.count(world) != 0; }
    // Blocks loaded and not yet released, over all worlds.
    size_t held() const;
    size_t writes() const { return writes_; }
    // Loads asked for, over all worlds.
    size_t loads() const { return loads_; }
    void set_read_only(bool read_only) { read_only_ = read_only; }

    MemHandle load(WorldNumber world, RecordNumber number) override;
    void release(WorldNumber world, RecordNumber number) override;
    Error write(WorldNumber world, RecordNumber number, ByteSpan contents) override;
    Error remove(WorldNumber world, RecordNumber number) override;
    uint32_t size(WorldNumber world, RecordNumber number) override;
    void close_file(WorldNumber world) override;

private:
    struct Loaded {
        MemHandle block = MemHandle::none;
        int count = 0;
    };
    std::map<WorldNumber, std::map<RecordNumber, Bytes>> files_;
    std::map<std::pair<WorldNumber, RecordNumber>, Loaded> loaded_;
    size_t writes_ = 0;
    size_t loads_ = 0;
    bool read_only_ = false;
};

}  // namespace qs::test
