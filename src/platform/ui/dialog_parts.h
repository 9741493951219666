// Inside the dialog manager: the record of each dialog, shared by its files.
#pragma once

#include <cstdint>

#include "platform/gfx/font.h"
#include "platform/ui/dialogs.h"

namespace qs::ui::detail {

struct DialogState {
    DialogProc procedure;
    gfx::FontId font{};
    Size base_units;
    WindowId focus{};        // the control to give the focus back to when the dialog is activated again
    int32_t default_id = 0;  // set by DM_SETDEFID; 0: the button that has BS_DEFPUSHBUTTON
    bool ended = false;
    intptr_t result = 0;
    LResult message_result = 0;
};

DialogState* find_dialog(WindowId dialog);
// The dialog's own child that holds `window` (a combo box for its edit control); none outside the dialog.
WindowId control_of(WindowId dialog, WindowId window);
// The default button's id from DM_GETDEFID, 0 for none.
int32_t default_id(WindowId dialog);
// Gives the default look to the push button with the focus, or back to the dialog's default.
void show_default_for_focus(WindowId dialog, WindowId focus);

}  // namespace qs::ui::detail
