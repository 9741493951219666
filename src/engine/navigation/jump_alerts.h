// The alerts of jumps between pieces and out of the player.
#pragma once

#include <cstdint>

#include "foundation/messages/alert_template.h"

namespace qs {

namespace jump_alert {
inline constexpr AlertNumber cancelled{28};
inline constexpr AlertNumber shell_error{226};
}  // namespace jump_alert

// Why a jump was cancelled: the sub-texts of jump_alert::cancelled.
enum class JumpCancel : int32_t {
    no_file_name = 1,
    records_folder_offline = 2,
    records_folder_not_made = 3,
    no_memory_for_variables = 4,
    stack_full = 5,
    no_memory_to_jump = 6,
};

void jmp_alert(JumpCancel cause);

}  // namespace qs
