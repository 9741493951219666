// Where the buttons of responses and the continue buttons stand: a response button fills its area, fitted to its
// picture when the area is calculated, or is centred on a default place; a continue button takes its stored place,
// or steps down-right from near the stage's corner until it covers no other response object.
#pragma once

#include <string>
#include <string_view>

#include "engine/interaction/response_buttons.h"
#include "foundation/flowline/node_record.h"
#include "platform/gfx/geometry.h"

namespace qs {

Rect ex_btn_response_rect(IconId response, const ButtonObject& button);
// The piece's label for continue buttons; empty when it has none.
std::string ex_btn_continue_label();
Rect ex_btn_continue_rect(IconId icon, std::string_view label, bool is_default_button);

}  // namespace qs
