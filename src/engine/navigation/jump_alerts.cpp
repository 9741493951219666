/*
 * Shows the cancelled-jump alert with the cause's number as its argument.
 */
#include "engine/navigation/jump_alerts.h"

#include "foundation/messages/alerts.h"

namespace qs {

void jmp_alert(JumpCancel cause) { (void)msg_alert(jump_alert::cancelled, static_cast<int32_t>(cause)); }

}  // namespace qs
