#include "app/start_up.h"

#include <optional>

#include "app/about_box.h"
#include "app/keyboard_filter.h"
#include "app/library_files.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/movie_files.h"
#include "app/piece_files.h"
#include "app/piece_folders.h"
#include "app/piece_opening.h"
#include "app/shutdown.h"
#include "app/system_menu.h"
#include "builtins/external_code_objects.h"
#include "builtins/file_functions.h"
#include "builtins/function_handlers.h"
#include "builtins/sync_functions.h"
#include "builtins/system_variables.h"
#include "builtins/user_code.h"
#include "engine/display/display_text.h"
#include "engine/display/presentation_window.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/motion_icon.h"
#include "engine/navigation/piece_jumps.h"
#include "engine/session/idle.h"
#include "engine/session/picture_memory.h"
#include "engine/session/quitting.h"
#include "engine/session/session.h"
#include "engine/session/user_records.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/files/file_ref_functions.h"
#include "foundation/files/open_files.h"
#include "foundation/files/settings.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/worlds.h"
#include "foundation/memory/memory.h"
#include "foundation/messages/alert_template.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/fatal_error.h"
#include "foundation/messages/wait_cursor.h"
#include "foundation/messages/window_table.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_cache.h"
#include "foundation/strings/intl_settings.h"
#include "foundation/time/tasks.h"
#include "foundation/utilities/beep.h"
#include "foundation/utilities/os_version.h"
#include "language/language_seams.h"
#include "language/system_functions.h"
#include "language/token_text.h"
#include "language/variable_names.h"
#include "language/variable_store.h"
#include "media/video/video_devices.h"
#include "ole/ole_container.h"
#include "platform/os/integers.h"
#include "platform/os/module_host.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/message_box.h"
#include "platform/ui/windows.h"
#include "plugins/player_classes.h"
#include "plugins/plugin_host.h"
#include "plugins/transition_plugins.h"
#include "presentation/buttons/button_table.h"
#include "presentation/buttons/button_windows.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/pictures/picture_bitmap_drawing.h"
#include "presentation/search/irregular_words.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/stage_window.h"
#include "presentation/text/hypertext.h"
#include "presentation/text/piece_styles.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/text/style_lists.h"
#include "presentation/transitions/transitions.h"
#include "presentation/windows/floating_dialogs.h"
#include "presentation/windows/presentation_menus.h"

namespace qs {

namespace {

// Calculations know a conditional response by its condition, as the author wrote it, and the root by the file.
std::string condition_title(IconId response, size_t) {
    const PropertyAccess condition = nd_lock_prop(response, tag::expression::condition);
    return condition ? ev_tokens_to_text(response, condition.data()) : std::string{};
}

std::string running_piece_name() { return opn_get_file_name(FileSpec::max_path + 1); }

// Where a start-up chain that failed is reported: the module and line that the fatal error names.
constexpr std::string_view start_up_module = "main2_w";
constexpr int32_t subsystems_failed_line = 202;
constexpr int32_t main_failed_line = 217;

// What a running calculation watches: when a function pauses the engine or closes the presentation window, the
// calculation stops.
class RunningPiece final : public PieceContext {
public:
    bool kernel_paused() override { return ex_kernel_paused(); }
    WindowId presentation_window() override { return ex_presentation_window(); }
};
RunningPiece running_piece;
constexpr std::string_view win_ini_name = "WIN.INI";

std::string command_line;

// WIN.INI of the Windows folder, as a host path; none when the folder cannot be had.
std::string win_ini_host_path() {
    auto file = os::resolve(os::windows_folder() + "\\" + std::string(win_ini_name));
    return file ? file->host : std::string{};
}

std::optional<int> present_alert(const AlertBox& box) {
    if (!ui::ui_started()) return std::nullopt;
    // With nobody to answer, the box would wait for ever.
    if (!ui::ui_host().interactive()) return box.default_button();
    ui::ButtonBox shown;
    shown.caption = std::string(box.caption());
    shown.text = std::string(box.text());
    shown.icon = msg_icon_look(box.icon()).system_icon;
    for (const AlertButton& button : box.buttons()) shown.buttons.push_back({button.label, button.id});
    shown.default_button = 0;
    // Escape is the command of button 2, and does nothing in a box without one.
    shown.escape_id = box.has_button(2) ? 2 : 0;
    return ui::button_box(app_main_window(), shown);
}

std::string path_or_empty(const std::unique_ptr<FileSpec>& spec) { return spec ? spec->GetText() : std::string{}; }

std::optional<FileSpec> running_records_file() {
    const std::unique_ptr<FileSpec>& records = app_current_file().records;
    if (!records) return std::nullopt;
    FileSpec copy;
    copy.CopyFrom(*records);
    return copy;
}

// Jumps between pieces close the running piece and open another as the shell does.
PieceShell piece_shell() {
    return {
        .piece = []() -> const FileSpec* { return app_current_file().piece.get(); },
        .records = []() -> const FileSpec* { return app_current_file().records.get(); },
        .file_closing =
            [](bool force) {
                // A save that fails has told the learner so; the jump goes on, as closing the player would.
                (void)ex_session_save(force);
                return true;
            },
        .close_piece = app_close_piece,
        .open_piece = [](const FileSpec& piece, const FileSpec* records,
                         uint32_t flags) { return opn_open_piece(piece, records, flags); },
        .save_records_copy = [](const FileSpec& destination) { return app_save_file_copy(records_slot, destination); },
    };
}

// What the floors below call up through: the alert box, the log's context, and the sound to stop before a beep.
void connect_floors() {
    msg_set_alert_presenter(present_alert);
    err_set_log_context({
        .version_text = [] { return ut_version_text(); },
        .piece_path = [] { return path_or_empty(app_current_file().piece); },
        .records_path = [] { return path_or_empty(app_current_file().records); },
    });
    ut_set_sound_stop([] { (void)snd_stop(true); });
    sf_set_records_file_query(running_records_file);
    sf_set_message_pump([] {
        switch (app_pump_message()) {
            case pump_result::empty: return PumpOutcome::empty;
            case pump_result::closing: return PumpOutcome::closing;
            default: return PumpOutcome::handled;
        }
    });
    app_install_library_hooks();
    ex_set_shell({.close_player = app_post_close, .show_about = app_show_about});
    pig_set_memory_hook(ex_picture_memory_hook);
    wnd_set_pause_query(ex_kernel_paused);
    ex_w_set_dead_key_query(app_dead_key_pending);
    trn_set_hooks({
        .evaluate = [](IconId icon, PropertyTag property) { return ex_eval_real_property(icon, property, 0); },
        .window = dsp_window,
        .keep_sound_fed = snd_service,
    });
    rm_set_memory_partner({
        .held_bytes = [] { return saturate<int32_t>(bc_total_bytes()); },
        .free_bytes = [](int32_t wanted) { (void)bc_free_bytes(wanted); },
    });
}

}  // namespace

bool app_init_early() {
    mem_init_budget();
    intl_init(win_ini_host_path());
    return fsp_create_provider() && fs_init();
}

bool app_init_subsystems() {
    // Every player, however it is started, has its floors joined before the first of them runs.
    connect_floors();
    opn_remember_working_folder();
    wnd_init_table();
    task_init();
    ini_open();
    vdo_init();
    // What the system variables read of the running piece.
    sv_set_piece_facts({
        .title = opn_get_piece_title,
        .file_name = opn_get_file_name,
        .file_location = opn_file_location,
        .records_location = opn_records_location,
        .orig_working_folder = opn_orig_working_folder,
        .net_location = opn_net_location,
        .piece_file = []() -> const FileSpec* { return app_current_file().piece.get(); },
    });
    jmp_set_shell(piece_shell());
    if (!sfn_init_table() || !sf_install_handlers()) return false;
    ex_disp_install();
    uc_install_objects();
    ex_anim_install();
    if (!nd_world_init()) return false;
    // The calculation language's view of the running piece; the function and system-variable tables join here.
    ev_install({
        .variables = &var_access(),
        .functions = &uc_function_table(),
        .context = &running_piece,
        .system_variables = &sv_table(),
    });
    uc_reset_error_stop();
    os::set_module_message_handler([](uint32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
        ui::LResult result = 0;
        (void)uc_dispatch_api_message(WindowId{window}, message, wparam, lparam, result);
        return result;
    });
    uc_set_library_finder([](const FileSpec& library) -> std::optional<FileSpec> {
        FileSpec file;
        file.CopyFrom(library);
        std::optional<FileSpec> found;
        if (!opn_find_file(file, found)) return std::nullopt;
        if (found) return found;
        return file;
    });
    var_set_events({
        .variable_changed = [](VariableId id) { ex_trig_notify(TriggerEvent::variable_changed, id); },
        .entry_text_changed = [](IconId icon) { ex_trig_notify(TriggerEvent::entry_text_changed, icon); },
        .update_due = ex_trig_set_pending,
    });
    txt_styles_startup();
    nd_set_navigate_title_hook(hl_describe_target);
    nd_set_title_hooks({.condition_text = condition_title, .piece_file_name = running_piece_name});
    nd_set_world_hooks({
        .load_styles = txt_load_styles,
        .free_styles = [](WorldNumber world) { txt_free_styles(world); },
        .load_cursors = cur_load_file_cursors,
        .init_standard_buttons = btn_init_standard,
        .build_variable_names = [](WorldNumber world) { (void)var_build_name_table(world); },
        .drop_variable_names = var_drop_name_table,
    });
    return srch_stemmer_startup();
}

bool app_init_main(ui::ShowCommand show) {
    clr_init();
    fnt_startup();
    if (!app_register_main_class() || !app_create_main_window(show, false)) return false;
    if (!app_sysmenu_init(app_main_window())) return false;
    menu_reset();
    menu_set_sysmenu_bitmap(app_sysmenu_bitmap());
    if (!bc_init(bc_default_capacity)) return false;
    if (!snd_init()) return false;
    if (!xmo_init()) return false;
    if (!vdo_icons_init()) return false;
    xmo_set_file_finder(app_find_movie_file);
    if (!cur_init()) return false;
    if (!btn_startup()) return false;
    if (!btn_register_bmpbutt_class()) return false;
    // After the wait cursor, the cursor that the piece or a response chose comes back.
    wc_set_hooks({.show_frame = [](uint16_t frame) { (void)cur_set_system(frame); }, .show_arrow = cur_apply_base});
    // Its tables are plain vectors here, which cannot fail to be made.
    (void)rm_init();
    if (!lib_init() || !lib_list_init()) return false;
    if (!dlg_register_classes()) return false;
    boa_set_hooks({
        .piece_path = [] { return path_or_empty(app_current_file().piece); },
        .presentation_window = ex_presentation_window,
    });
    // Embedded objects' servers draw into the contexts plug-ins know by id.
    ole_set_dc_hooks({.lend = plg_lend_dc, .find = plg_find_dc, .release = plg_release_dc});
    // Without a plug-in session the player runs on, without plug-ins.
    (void)boa_init();
    boa_create_symbol_dict();
    trn_set_plugin_host(boa_transition_plugin_host());
    trn_init();
    return true;
}

const std::string& app_command_line() { return command_line; }

int app_run(std::string_view piece) {
    command_line = std::string(piece);
    app_reset_shutdown();
    app_reset_key_filter();
    app_reset_piece_has_run();
    if (!app_init_early()) return exit_failure;
    try {
        if (!app_init_subsystems()) err_fatal("%s, %d", start_up_module, subsystems_failed_line);
        if (!app_init_main(ui::SW_SHOWNORMAL)) err_fatal("%s, %d", start_up_module, main_failed_line);
        ex_start();
        app_open_start_piece(command_line);
        const int32_t code = app_run_message_loop();
        app_shutdown();
        return app_piece_has_run() ? code : exit_failure;
    } catch (const FatalError&) {
        app_shutdown();
        return exit_failure;
    }
}

}  // namespace qs
