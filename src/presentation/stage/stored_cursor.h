// A custom cursor as a piece stores it, one item of the file's cursor record (a field group whose tags are the
// cursor indexes): hot spot, size and a reserved word, then the AND plane and the XOR plane, rows top down in
// whole bytes, the leftmost pixel in the highest bit.
#pragma once

#include <optional>

#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

struct StoredCursor {
    Point hot_spot;
    Size size;
    Bytes and_plane;
    Bytes xor_plane;

    // Larger cursors than this are damaged records, not cursors.
    static constexpr int32_t largest_side = 256;

    size_t row_bytes() const { return static_cast<size_t>(size.width + 7) / 8; }
    // None for a size that is not positive or too large, or planes that the item does not hold.
    static std::optional<StoredCursor> decode(ByteSpan item);
    void encode(ByteWriter& out) const;

    friend bool operator==(const StoredCursor&, const StoredCursor&) = default;
};

}  // namespace qs
