// The 22-byte stored form of a value, as pieces keep initial values and the user-record file keeps variables.
// Only texts that can be stored travel: inline ones and those in records; a string in a block or behind a pointer
// must be made storable by the variable store first.
#pragma once

#include <optional>

#include "language/values.h"
#include "platform/os/bytes.h"

namespace qs {

inline constexpr size_t value_record_size = 22;

struct ValueRecord {
    // Reads a record; none for an unknown type, an unknown or unstorable text storage, or a short read. A string
    // whose length field is 0 reads as the empty string (see never_assigned).
    static std::optional<Value> decode(ByteReader& in);
    // False (nothing written) for a string that lies in a block or behind a pointer and is too long to go inline.
    [[nodiscard]] static bool encode(const Value& value, ByteWriter& out);
    // Twenty-two zero bytes: a slot that was never assigned, which reads as integer 0 rather than "".
    static bool never_assigned(ByteSpan record);
};

}  // namespace qs
