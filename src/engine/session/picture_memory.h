// What the picture routines do when memory runs out while drawing: the engine frees what it can spare.
#pragma once

namespace qs {

// Frees record-cache memory, or else empties the bitmap cache; whether anything was freed.
bool ex_picture_memory_hook();

}  // namespace qs
