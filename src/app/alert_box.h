// The box in which the player shows its alerts: the dialog layer's button box, installed as the alert presenter at
// start-up, owned by whichever window the player names.
#pragma once

#include <functional>

#include "platform/os/handles.h"

namespace qs {

// Installs the presenter; `owner` names the window that the box belongs to when one is shown (none: no owner).
// Until the window layer runs, alerts take their default button as before.
void app_install_alert_box(std::function<WindowId()> owner);

}  // namespace qs
