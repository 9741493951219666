#include "engine/session/picture_memory.h"

#include "foundation/store/record_cache.h"
#include "presentation/pictures/bitmap_cache.h"

namespace qs {

// The bitmap cache holds its bitmaps itself, so none are discarded behind its back for a first, free pass.
bool ex_picture_memory_hook() { return rm_compact_cache() != 0 || bc_clear(); }

}  // namespace qs
