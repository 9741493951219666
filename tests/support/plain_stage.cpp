/*
 * Gives display objects a plain window to draw into. Colours start before the window is attached,
 * and the destructor clears the stage and the screen update before it ends the colours.
 */
#include "support/plain_stage.h"

#include "platform/ui/windows.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/screen_update.h"

namespace qs::test {

PlainStage::PlainStage(Size size) : size_(size) {
    clr_init();
    window = session.plain_window(Rect::at({}, size));
    (void)ui::validate_rect(window, nullptr);
    scr_attach_window(window);
}

// The session is a member, so the window outlasts this body.
PlainStage::~PlainStage() {
    dsp_reset_stage();
    scr_reset();
    clr_term();
}

DisplayObject& PlainStage::add(std::unique_ptr<DisplayObject> object) {
    DisplayObject& added = dsp_main_list().insert(std::move(object), nullptr);
    (void)added.send(OBJ_INVALIDATE);
    return added;
}

}  // namespace qs::test
