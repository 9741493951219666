/*
 * Folds a block into one number: a count of 8 gives (8 + first word) | 8.
 */
#include "foundation/utilities/checksum.h"

namespace qs {

uint32_t ut_checksum(ByteSpan bytes, uint16_t count) {
    ByteReader in{bytes};
    uint32_t check = count;
    for (uint32_t left = count; left > 4; left -= 4) check = (check + in.u32()) | left;
    return check;
}

}  // namespace qs
