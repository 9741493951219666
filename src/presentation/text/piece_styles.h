// A world's styles, loaded from the style table record its header names. A link of a style must lead to a
// Navigate icon of the same file that stands directly under the file's icon 3.
#pragma once

#include "foundation/flowline/node_record.h"
#include "platform/os/error.h"

namespace qs {

// 0; the record's error (5000 damaged, 5001 not a style table); the record store's error when the record cannot
// be read, or 5002 when the store reports none.
[[nodiscard]] Error txt_load_styles(WorldNumber world);

// Whether icon `number` of the world may be the target of a style's link.
bool txt_link_target_allowed(WorldNumber world, int16_t number);

}  // namespace qs
