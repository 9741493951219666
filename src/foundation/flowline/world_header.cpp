/*
 * Reads and writes the header's words in order, then its tail.
 */
#include "foundation/flowline/world_header.h"

namespace qs {

WorldHeader WorldHeader::decode(ByteSpan stored) {
    WorldHeader header;
    ByteReader in{stored};
    // Five stored bytes give two words, then zeros.
    for (uint16_t& word : header.words) word = in.remaining() >= 2 ? in.u16() : 0;
    if (stored.size() > world_header_size) header.beyond = copy_of(stored.subspan(world_header_size));
    return header;
}

void WorldHeader::encode(ByteWriter& out) const {
    // A record decoded short grows to 1212 bytes.
    for (uint16_t word : words) out.u16(word);
    out.bytes(beyond);
}

}  // namespace qs
