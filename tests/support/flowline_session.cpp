/*
 * Sets up the world table and the library list for the object's lifetime; open() hands over a
 * world's records before it opens that world.
 */
#include "support/flowline_session.h"

namespace qs::test {

FlowlineSession::FlowlineSession() {
    (void)nd_world_init();
    (void)lib_init();
    (void)lib_list_init();
}

FlowlineSession::~FlowlineSession() {
    lib_close_all();
    nd_world_term();
    lib_term();
}

Error FlowlineSession::open(WorldNumber world, const PieceBuilder& piece) { return open(world, piece.records()); }

Error FlowlineSession::open(WorldNumber world, std::map<RecordNumber, Bytes> stored) {
    records.add(world, std::move(stored));
    return nd_world_open(world);
}

}  // namespace qs::test
