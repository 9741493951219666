// Check marks: a hot spot with the mark option shows a small box left of its area, ticked once the response has
// matched. All marks of one Interaction are one engine object, never hit and never moved.
#pragma once

#include "engine/display/engine_objects.h"

namespace qs {

// The mark lies this far right of the area's left edge, and reaches this far around its point.
inline constexpr int32_t mark_inset = 14;
inline constexpr int32_t mark_reach = 12;

// After the Interaction's display is shown; nothing unless a hot spot of it has the mark option.
void ex_mark_show(IconId interaction);
void ex_mark_erase(IconId interaction);
// The response matched, or its area moved from `old_area`.
void ex_mark_update(IconId response, const Rect* old_area);
int32_t ex_mark_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

}  // namespace qs
