// Drawing a picture into a device context: placed at an origin, each shape, bitmap and embedded object offered to
// the caller's clip first, embedded text and OLE objects drawn by the caller's handlers, and the records meant for
// the caller handed to it. This file owns the drawing table that the other ways of drawing pictures build on.
#pragma once

#include <functional>
#include <optional>

#include "platform/gfx/device_context.h"
#include "platform/os/handles.h"
#include "presentation/pictures/picture_bitmap_drawing.h"
#include "presentation/pictures/picture_stream.h"

namespace qs {

// Draws an embedded object (pig_op::text_object or pig_op::ole_object) into the context; a result other than done ends
// the picture.
using PigEmbeddedHandler =
    std::function<PigResult(gfx::DeviceContext& dc, const PigEmbeddedObject& object, const PigClip& clip)>;
// Sees a record meant for the caller (pig_op::caller_record).
using PigRecordCallback = std::function<void(ByteSpan record, uint16_t tag, const PigClip& clip)>;

struct PigDrawRequest {
    gfx::DeviceContext* dc = nullptr;
    MemHandle picture = MemHandle::none;
    int file_slot = 0;  // where the bitmaps of other records are
    // Where the picture's top-left corner goes; none: where it was drawn from.
    std::optional<Point> origin;
    PigClip clip;                    // none: everything is drawn
    PigEmbeddedHandler text_object;  // none: the records are skipped
    PigEmbeddedHandler ole_object;
    PigRecordCallback caller_record;
};

// What one drawing carries from record to record.
struct PigDrawRun {
    gfx::DeviceContext& dc;
    const PigDrawRequest& request;
    PigClip clip;
    DrawAttributes attributes;
    ColorRef erase_color = colors::white;  // what drawing mode 3 paints
};

// Where every picture starts: mode 0, fill and pen on, solid black on white, a pen of 1 x 1, no arrowheads.
void pig_default_attributes(DrawAttributes& attributes);

// The run a drawing starts with: default attributes and the erase colour of the moment.
PigDrawRun pig_start_run(gfx::DeviceContext& dc, const PigDrawRequest& request);

// done, damaged when the picture cannot be opened or a record of it is damaged, or the first other result of a
// record (out_of_memory, missing_record, or an embedded object's).
PigResult pig_draw(const PigDrawRequest& request);
// The same over a stream that is open already.
PigResult pig_draw_stream(PigStream& stream, const PigDrawRequest& request);

// The drawing table, built on first use.
const PigTable<PigDrawRun>& pig_draw_table();

}  // namespace qs
