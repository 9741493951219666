// The world table and the library list for one test, with its pieces' records in memory.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/flowline/library_links.h"
#include "foundation/flowline/worlds.h"
#include "support/piece_builder.h"
#include "support/piece_records.h"

namespace qs::test {

class FlowlineSession {
public:
    FlowlineSession();
    ~FlowlineSession();
    FlowlineSession(const FlowlineSession&) = delete;
    FlowlineSession& operator=(const FlowlineSession&) = delete;

    // Puts the piece's records in the world's slot and opens the world.
    [[nodiscard]] Error open(WorldNumber world, const PieceBuilder& piece);
    [[nodiscard]] Error open(WorldNumber world, std::map<RecordNumber, Bytes> stored);

    PieceRecords records;
};

}  // namespace qs::test
