/*
 * Converts a cursor item between its bytes and a StoredCursor: decode checks the size before it
 * takes the planes, and encode writes the fields in the order decode reads them.
 */
#include "presentation/stage/stored_cursor.h"

namespace qs {

std::optional<StoredCursor> StoredCursor::decode(ByteSpan item) {
    ByteReader in(item);
    StoredCursor cursor;
    cursor.hot_spot.x = in.i16();
    cursor.hot_spot.y = in.i16();
    cursor.size.width = in.i16();
    cursor.size.height = in.i16();
    in.skip(2);  // reserved
    if (!in.ok() || cursor.size.width <= 0 || cursor.size.height <= 0 || cursor.size.width > largest_side ||
        cursor.size.height > largest_side) {
        return std::nullopt;
    }
    // Both planes have this length: a cursor 33 wide and 20 high takes 5 bytes a row, so 100 bytes
    // a plane.
    const size_t plane = cursor.row_bytes() * static_cast<size_t>(cursor.size.height);
    cursor.and_plane = copy_of(in.bytes(plane));
    cursor.xor_plane = copy_of(in.bytes(plane));
    if (!in.ok()) return std::nullopt;
    return cursor;
}

void StoredCursor::encode(ByteWriter& out) const {
    out.i16(static_cast<int16_t>(hot_spot.x)).i16(static_cast<int16_t>(hot_spot.y));
    out.i16(static_cast<int16_t>(size.width)).i16(static_cast<int16_t>(size.height)).i16(0);
    out.bytes(and_plane).bytes(xor_plane);
}

}  // namespace qs
