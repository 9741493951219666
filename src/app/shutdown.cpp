#include "app/shutdown.h"

#include "app/piece_files.h"
#include "app/system_menu.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/navigation/jump_stack.h"
#include "foundation/files/file_ref_functions.h"
#include "foundation/files/open_files.h"
#include "foundation/files/settings.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/worlds.h"
#include "foundation/store/record_files.h"
#include "foundation/time/tasks.h"
#include "media/video/video_devices.h"
#include "ole/ole_container.h"
#include "platform/audio/wave_out.h"
#include "platform/os/case_blind.h"
#include "plugins/plugin_host.h"
#include "presentation/buttons/button_table.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/printing/screen_printing.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/display_objects.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/text/style_lists.h"
#include "presentation/transitions/transitions.h"

namespace qs {

namespace {

// The answer of the QuickTime setting that keeps it off, in any case.
constexpr std::string_view quicktime_off = "no";

struct ShutdownState {
    bool done = false;
    QuickTimeState quicktime = QuickTimeState::not_tried;
};
ShutdownState shutdown_state;

}  // namespace

void app_start_quicktime() {
    if (shutdown_state.quicktime != QuickTimeState::not_tried) return;
    const bool off = os::equal_case_blind(ini_get_string(setting::quicktime), quicktime_off);
    shutdown_state.quicktime = off ? QuickTimeState::left_off : QuickTimeState::started;
}

void app_stop_quicktime() {
    if (shutdown_state.quicktime == QuickTimeState::started) shutdown_state.quicktime = QuickTimeState::left_off;
}

QuickTimeState app_quicktime_state() { return shutdown_state.quicktime; }

void app_term_files() { fs_term(); }

// Each floor goes in the reverse of what it depends on: the record files before the worlds that read them are
// forgotten, the file layer before the provider of the references it was given.
void app_shutdown() {
    if (shutdown_state.done) return;
    shutdown_state.done = true;
    // Before anything it stands on goes: the session is saved into the records of the piece.
    app_close_piece();
    app_stop_quicktime();
    ini_close();
    fnt_shutdown();
    snd_term();
    vdo_term();
    audio::wave_out_stop_all();
    cur_term();
    btn_shutdown();
    task_term();
    jmp_stk_free();
    rm_close_all();
    app_sysmenu_term();
    clr_term();
    bc_term();
    prn_release_printer();
    xmo_term();
    dsp_free_back_brush();
    app_term_files();
    txt_styles_shutdown();
    lib_term();
    nd_world_term();
    trn_term();
    boa_term();
    ole_stop();
    fsp_destroy_provider();
}

bool app_shutdown_done() { return shutdown_state.done; }

void app_reset_shutdown() { shutdown_state = ShutdownState{}; }

}  // namespace qs
