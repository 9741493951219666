// Objects on the stage that a loaded library draws and answers for itself. A library makes one through its
// messages; it lives among the shapes of the icon whose calculation made it, hears of drawing, clicks, properties
// and the run state through the library's callback, and is saved by its library's path and callback name, so that
// resuming loads the library again.
#pragma once

#include <cstdint>

#include "foundation/containers/display_list.h"
#include "language/language_ids.h"
#include "platform/os/handles.h"
#include "quillscape/function_library.h"

namespace qs {

// The new object's id, or one of the QS_CREATE_ failures.
int32_t uc_create_object(const QsObjectCreation& record, IconId file_icon);
// The object leaves the stage, as if erased.
void uc_hide_object(ObjectId id);
// The callback's answer to a code of the sender's; 0 when there is no such object.
int32_t uc_call_object(uint16_t code, const QsObjectCall& request);
// The area joins the object's erase or redraw area.
void uc_update_object(const QsObjectArea& area);
// Moves the object among the shapes of another icon; false when either cannot be had.
bool uc_move_object(ObjectId id, IconId icon);

// Gives the shapes' list the class, so that saved objects come back.
void uc_install_objects();

}  // namespace qs
