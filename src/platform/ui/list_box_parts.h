// Inside the controls: how a combo box and its drop-down list box talk.
#pragma once

#include <cstdint>

#include "platform/os/handles.h"

namespace qs::ui::detail {

// The drop-down list tells its combo box of a selection change (LBN_SELCHANGE), a choice (LBN_DBLCLK) or a
// dismissal (LBN_SELCANCEL).
void combo_list_notice(WindowId combo, uint16_t code);

}  // namespace qs::ui::detail
