// Pictures drawn with the objects embedded in them: the text objects of a Display icon's graphics, unpacked in the
// styles of the icon's file, laid out and painted where they were placed.
#pragma once

#include <optional>

#include "foundation/flowline/node_record.h"
#include "presentation/pictures/picture_drawing.h"

namespace qs {

// Draws a packed text object (pig_op::text_object) of a picture of `icon`, its embedded values shown for the icon;
// damaged when the text cannot be read.
PigResult pig_draw_embedded_text(gfx::DeviceContext& dc, const PigEmbeddedObject& object, IconId icon);

// The picture drawn as pig_draw draws it, with its text objects.
PigResult pig_draw_with_objects(gfx::DeviceContext& dc, MemHandle picture, int file_slot, std::optional<Point> origin,
                                IconId icon, PigClip clip = {});

}  // namespace qs
