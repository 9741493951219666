// The fixed table of the execution modules' handlers, one per slot. Each module adds its handler here.
#include "engine/session/module_protocol.h"

#include <array>

#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/interaction/hot_keys.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/perpetual_responses.h"
#include "engine/interaction/response_cursors.h"
#include "engine/interaction/run_time_menus.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/page_history.h"
#include "engine/session/drawing_state.h"
#include "engine/session/engine_tasks.h"
#include "engine/session/response_statistics.h"
#include "engine/session/session_timing.h"
#include "engine/session/variable_module.h"
#include "engine/triggers/triggers.h"

namespace qs {

namespace {

// Indexed by slot; entry 0 is never used.
constexpr std::array<ModuleHandler, last_module_slot + 1> module_handlers = {
    nullptr,                  // 0
    ex_kernel_state_handler,  // 1 kernel
    ex_perm_state_handler,    // 2 timing
    ex_task_state_handler,    // 3 tasks
    ex_trig_state_handler,    // 4 triggers
    ex_answer_state_handler,  // 5 answers
    ex_judge_state_handler,   // 6 judging
    ex_data_state_handler,    // 7 icon flags
    ex_brdata_state_handler,  // 8 branch data
    var_state_handler,        // 9 variables
    ex_seq_state_handler,     // 10 sequence
    ex_hotkey_state_handler,  // 11 hot keys
    ex_wind_state_handler,    // 12 window
    ex_menu_state_handler,    // 13 menus
    ex_video_state_handler,   // 14 videos
    ex_sound_state_handler,   // 15 sound
    ex_score_state_handler,   // 16 scores
    ex_curs_state_handler,    // 17 cursors
    ex_clock_state_handler,   // 18 clock
    ex_queue_state_handler,   // 19 jump queue
    ex_hist_state_handler,    // 20 history
    ex_hylk_state_handler,    // 21 navigation
    ex_misc_state_handler,    // 22 misc
};

}  // namespace

ModuleHandler ex_module_handler(int slot) {
    if (slot < first_module_slot || slot > last_module_slot) return nullptr;
    return module_handlers[static_cast<size_t>(slot)];
}

}  // namespace qs
