// A picture's silhouette: every shape and embedded object filled black and every bitmap's mask, exclusive-or'ed
// onto the context. Erasing and zooming draw it, and hot objects take their shape from it.
#pragma once

#include "platform/gfx/device_context.h"
#include "platform/os/handles.h"
#include "presentation/pictures/picture_format.h"

namespace qs {

// The silhouette of the picture moved by (x, y).
PigResult pig_draw_mask(gfx::DeviceContext& dc, MemHandle picture, int file_slot, Point by);

}  // namespace qs
