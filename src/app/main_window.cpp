#include "app/main_window.h"

#include <string>

#include "app/piece_files.h"
#include "app/shutdown.h"
#include "app/system_menu.h"
#include "engine/display/presentation_window.h"
#include "engine/interaction/key_queue.h"
#include "engine/interaction/run_time_menus.h"
#include "engine/navigation/piece_jumps.h"
#include "foundation/files/file_ref_functions.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "foundation/store/record_files.h"
#include "ole/ole_container.h"
#include "platform/os/atoms.h"
#include "platform/os/integers.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/menus.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/windows.h"
#include "presentation/printing/screen_printing.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/stage_window.h"
#include "presentation/windows/floating_windows.h"

namespace qs {

namespace {

constexpr size_t caption_room = 128;
constexpr size_t query_path_room = 261;
constexpr uint32_t main_icon = 2;
constexpr ui::WindowStyle main_style = ui::WS_CLIPCHILDREN | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX;
// Commands above this are the desktop's own.
constexpr uint32_t last_menu_command = 0x7FF0;

struct MainWindow {
    WindowId window = WindowId::none;
    // The WM_NCACTIVATE state last passed on to the active floating window.
    std::optional<ui::WParam> last_activation_sent;
};
MainWindow main_window;

ui::LResult def(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    return ui::def_window_proc(window, message, wparam, lparam);
}

// Floating windows keep their captions lit together with the main window's.
void pass_activation(ui::WParam active, ui::LParam lparam) {
    const WindowId floating = wnd_active_floating();
    if (floating == WindowId::none || main_window.last_activation_sent == active) return;
    main_window.last_activation_sent = active;
    (void)ui::send_message(floating, activation_notice, active ? 1 : 0, 0);
    (void)ui::send_message(floating, ui::WM_NCACTIVATE, active, lparam);
}

// A double click on the system-menu box at the left end of a menu bar closes the player, as it closes a window.
bool on_menu_box(WindowId window, ui::WParam hit, ui::LParam lparam) {
    if (hit != ui::HTMENU || !app_sysmenu_bitmap()) return false;
    const int32_t box_right =
        ui::window_rect(window).left + ui::system_metric(ui::SM_CXBORDER) + app_sysmenu_bitmap()->width();
    return ui::lparam_point(lparam).x <= box_right;
}

ui::LResult command(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    const uint32_t id = message == ui::WM_COMMAND ? low_word(static_cast<uint32_t>(wparam)) : wparam;
    if (app_is_sys_command(id)) {
        switch (id & ui::sys_command_mask) {
            case ui::SC_KEYMENU:
                // Alt went up into the menu bar: the engine sees it released.
                ex_key_post_event({KeyEventKind::up, key_bit::virtual_key | os::VK_MENU, false, 0});
                return def(window, ui::WM_SYSCOMMAND, wparam, lparam);
            case ui::SC_MAXIMIZE:
            case ui::SC_RESTORE:
                // The window keeps the size of its stage; a minimized one only comes back.
                if (ui::is_minimized(window)) {
                    (void)def(window, ui::WM_SYSCOMMAND, ui::SC_RESTORE, lparam);
                    wnd_fit_to_stage(window);
                }
                return 1;
            default: return def(window, ui::WM_SYSCOMMAND, wparam, lparam);
        }
    }
    // The system menu's own items (About among them) come as WM_SYSCOMMAND, whose lParam is where the mouse was.
    const bool from_control = message == ui::WM_COMMAND && low_word(static_cast<uint32_t>(lparam)) != 0;
    if (id > last_menu_command || from_control) return def(window, message, wparam, lparam);
    return ex_menu_command(id) ? 0 : def(window, message, wparam, lparam);
}

ui::LResult file_query(ui::WParam wparam) {
    const auto name = os::atom_name(static_cast<os::Atom>(wparam));
    return app_answer_file_query(name ? name->substr(0, query_path_room - 1) : std::string{});
}

}  // namespace

int app_answer_file_query(std::string_view path) {
    // A path that names no file is answered as if it were open here read-only, which keeps a writer away.
    FileSpec spec;
    if (path.empty() || failed(spec.SetPath(path))) return open_here::read_only;
    const int piece = rm_is_open_here(app_current_file().world_slot, spec);
    if (piece != open_here::not_here) return piece;
    const int records = rm_is_open_here(user_records_world, spec);
    if (records != open_here::not_here) return records;
    return static_cast<int>(lib_is_file_open(spec));
}

bool app_register_main_class() {
    if (ui::find_class(main_window_class)) return true;
    ui::WindowClass main_class;
    main_class.name = std::string(main_window_class);
    main_class.style = ui::CS_DBLCLKS;
    main_class.procedure = app_main_wnd_proc;
    main_class.background = ui::ClassBackground::of_system(ui::COLOR_APPWORKSPACE);
    main_class.icon = main_icon;
    return ui::register_class(std::move(main_class));
}

bool app_create_main_window(ui::ShowCommand show, bool maximize_box) {
    if (main_window.window != WindowId::none) (void)ui::destroy_window(main_window.window);
    const std::string caption{res_string(product_name_string).substr(0, caption_room - 1)};
    const WindowId window = ui::create_window({
        .class_name = main_window_class,
        .text = caption,
        .style = main_style | (maximize_box ? ui::WS_MAXIMIZEBOX : 0),
    });
    if (window == WindowId::none) return false;
    main_window.window = window;
    wnd_set_main_window(window);
    (void)ui::show_window(window, show);
    (void)ui::update_window(window);
    return true;
}

WindowId app_main_window() { return main_window.window; }

void app_post_close() { (void)ui::post_message(main_window.window, ui::WM_CLOSE); }

ui::LResult app_main_wnd_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    if (ui::LResult answer = 0; ex_w_window_message(window, message, wparam, lparam, answer)) return answer;
    switch (message) {
        case ui::WM_DESTROY:
            ui::post_quit_message(0);
            if (main_window.window == window) {
                main_window = MainWindow{};
                wnd_set_main_window(WindowId::none);
            }
            return 0;
        case ui::WM_ACTIVATE:
            // Drives mapped while the player was in the background are seen at the next conversion.
            if (low_word(static_cast<uint32_t>(wparam)) != 0) fsp_mark_network_stale();
            return def(window, message, wparam, lparam);
        case ui::WM_SETFOCUS:
            if (ole_focus_active()) return 0;
            if (const WindowId floating = wnd_active_floating(); floating != WindowId::none) {
                (void)ui::set_focus(floating);
            }
            return 0;
        case ui::WM_QUERYENDSESSION: return 1;
        case ui::WM_ENDSESSION:
            if (wparam != 0) {
                // The desktop goes down with the player: a chain of jumps is kept for the next run, as quitting keeps
                // it.
                jmp_crs_save_resume();
                app_shutdown();
            }
            return 0;
        case ui::WM_ACTIVATEAPP:
            if (wparam == 0) clr_on_deactivate(window);
            dsp_update_back_brush();
            return 0;
        case ui::WM_NCACTIVATE:
            // Losing the activation to one of its floating windows leaves the main window's caption lit.
            if (ui::LResult kept = 0; wdd_keep_active_for_windoid(wparam, lparam, kept)) return kept;
            pass_activation(wparam, lparam);
            return def(window, message, wparam, lparam);
        case ui::WM_NCLBUTTONDBLCLK:
            if (on_menu_box(window, wparam, lparam)) {
                (void)ui::post_message(window, ui::WM_SYSCOMMAND, ui::SC_CLOSE);
                return 1;
            }
            [[fallthrough]];
        case ui::WM_NCLBUTTONDOWN:
            // A stage that fills the screen under the caption is not dragged about by it.
            if (static_cast<ui::HitTest>(wparam) == ui::HTCAPTION && wnd_stage_under_menu() &&
                !ui::is_minimized(window)) {
                return 1;
            }
            return def(window, message, wparam, lparam);
        case ui::WM_SYSKEYDOWN:
            // F10 would open the menu bar as Alt does; pieces use it as a key of their own.
            if (wparam == os::VK_F(10)) return 0;
            return def(window, message, wparam, lparam);
        case ui::WM_COMMAND:
        case ui::WM_SYSCOMMAND: return command(window, message, wparam, lparam);
        case ui::WM_INITMENUPOPUP:
            if (high_word(static_cast<uint32_t>(lparam)) != 0) {
                app_sysmenu_update(window, static_cast<ui::MenuId>(wparam));
            }
            return 0;
        // The stage paints itself, through its planes, over whatever the window shows.
        case ui::WM_ERASEBKGND:
            if (dsp_window() == window) return 1;
            return def(window, message, wparam, lparam);
        case ui::WM_QUERYNEWPALETTE: clr_on_activate(window); return 1;
        case ui::WM_PALETTECHANGED: {
            bool forwarded = false;
            ole_forward_palette_changed(window, message, wparam, lparam, forwarded);
            clr_on_palette_changed(window, static_cast<WindowId>(wparam));
            return 0;
        }
        case inter_instance_query: return file_query(wparam);
        // The window waits off the screen until the piece gives it the size of its stage.
        case ui::WM_CREATE: wnd_cascade_place(window); return 0;
        case ui::WM_GETMINMAXINFO:
            if (main_window.window != WindowId::none && lparam != 0) {
                wnd_get_minmax(*reinterpret_cast<ui::MinMaxInfo*>(lparam));
            }
            return 0;
        case ui::WM_DISPLAYCHANGE: wnd_center_if_set(window); return 0;
        // The window's own geometry follows its stage, and it keeps nothing that memory notices could free.
        case ui::WM_WININICHANGE:
            // A new default printer takes new options.
            prn_on_settings_change(lparam != 0 ? std::optional<std::string_view>(reinterpret_cast<const char*>(lparam))
                                               : std::nullopt);
            return 0;
        case ui::WM_SIZE:
            // An object active in place follows the window.
            ole_update_active_position();
            return 0;
        case ui::WM_MOVE:
        case ui::WM_COMPACTING:
        case memory_notice: return 0;
        default: return def(window, message, wparam, lparam);
    }
}

}  // namespace qs
