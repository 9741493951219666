// Response cursors (module slot 17): the pointer takes the cursor of the object under it or of the response area
// under it, and hot spots and hot objects in pointer-over mode match as soon as the pointer enters them. The list
// of cursor areas lives from each response's activation to its deactivation and is kept with the session.
#pragma once

#include <cstdint>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "platform/gfx/geometry.h"

namespace qs {

namespace cursor_area_flag {
inline constexpr uint16_t has_cursor = 0x01;
inline constexpr uint16_t pointer_over = 0x02;
inline constexpr uint16_t active = 0x04;   // its Interaction offers it now
inline constexpr uint16_t enabled = 0x08;  // its active-if holds
}  // namespace cursor_area_flag

// An object's answer to the cursor test that hides the pointer, and one that gives no cursor of its own.
inline constexpr int32_t cursor_answer_hidden = -2;

inline constexpr int16_t cursor_block_size = 24;

Error ex_curs_state_handler(ModuleMessage& message);

// Entered after the areas of the response's Interaction already there, before those of Interactions entered earlier.
void ex_curs_add_area(IconId response, uint16_t flags);
bool ex_curs_has_area(IconId response);
void ex_curs_set_active(IconId response, bool on);
void ex_curs_set_enabled(IconId response, bool on);
void ex_curs_remove_area(IconId response);

// With no point, at the pointer. The cursor, then pointer-over matching; `go` lets a pointer-over response run.
void ex_curs_update(const Point* point, bool leave_check, bool go);
void ex_curs_reset();
bool ex_curs_is_hidden();
void ex_curs_arm_feedback_erase();

}  // namespace qs
