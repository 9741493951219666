// The drawing-state module (slot 22): the clear-entry flag of text-entry fields, and the drawing attributes of the
// graphics functions, kept with the session.
#pragma once

#include "engine/session/module_protocol.h"
#include "presentation/drawing/draw_attributes.h"

namespace qs {

inline constexpr int16_t drawing_state_block_size = 50;
inline constexpr size_t drawing_attributes_size = 48;

Error ex_misc_state_handler(ModuleMessage& message);

// Whether a text-entry field starts empty: set when a session begins and after each matched response, cleared when
// a calculation asks for preset entry text.
bool ex_misc_clear_entry();
void ex_misc_set_clear_entry(bool clear);

// The drawing attributes of the graphics functions: those of draw objects with the fill off at the start of a
// session, and then as SetMode, SetFill, SetFrame and SetLine leave them.
DrawAttributes ex_misc_initial_attributes();
DrawAttributes& ex_misc_graphics_attributes();

}  // namespace qs
