// Reading and assigning system variables. Reading never fails: a missing icon, window or file gives the kind's
// empty value.
#include <algorithm>
#include <array>
#include <optional>

#include "builtins/system_variable_measures.h"
#include "builtins/system_variables.h"
#include "engine/display/engine_objects.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/interaction/click_tracking.h"
#include "engine/interaction/key_queue.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/page_search.h"
#include "engine/session/drawing_state.h"
#include "engine/session/idle.h"
#include "engine/session/response_statistics.h"
#include "engine/session/session_timing.h"
#include "engine/triggers/triggers.h"
#include "foundation/files/named_files.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/worlds.h"
#include "foundation/keys/key_names.h"
#include "foundation/memory/memory.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/error_text.h"
#include "foundation/messages/string_table.h"
#include "foundation/time/date_text.h"
#include "foundation/time/stopwatch.h"
#include "foundation/utilities/os_version.h"
#include "language/evaluator.h"
#include "language/variable_store.h"
#include "platform/os/integers.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/cursors.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/windows.h"
#include "presentation/stage/screen_update.h"

namespace qs {
namespace {

// Shown when a calculation reads or assigns a variable the player refuses.
constexpr AlertNumber refused_alert{48};

// Each of these is the base of a run of strings, and the matching number below is added to it: the
// machine name is string 1353, the system name 1363 and the word size 7810. A changed machine,
// system or word size number therefore also picks another text.
constexpr uint16_t first_machine_string = 1350;
constexpr uint16_t first_system_string = 1360;
constexpr uint16_t first_word_size_string = 7808;

// What the player reports itself running on: a PC, under Windows, as a 32-bit program.
constexpr int32_t machine_pc = 3;
constexpr int32_t os_windows = 3;
constexpr int32_t app_32_bit = 2;

// Pieces see Pi as the ten-place decimal that authors typed, not pi to full precision.
constexpr double pi_as_typed = 3.1415926536;
// Unlike Pi above, e is held to the full precision of a double.
constexpr double e_value = 2.718281828459045;

constexpr size_t title_room = title_compare_length + 1;
constexpr size_t folder_room = FileSpec::max_path + 1;

// Callbacks that tell about the running piece, replaced as a set by sv_set_piece_facts. They are
// run again at each read and nothing they return is cached here. Any of them may be unset, so each
// use checks first.
PieceFacts piece_facts;

// Calling an empty std::function throws, so a fact that was not supplied becomes empty text
// instead. This keeps reads from failing before sv_set_piece_facts has run.
std::string fact(const std::function<std::string(size_t)>& source, size_t size) {
    return source ? source(size) : std::string{};
}

void put_text(Value& out, std::string_view text) {
    // Out of memory keeps what fits inline, which is the most a read can give then.
    (void)ev_value_set_text(out, text);
}

// Gives out both the type and the empty value of the kind, so that a read which stops early still
// leaves a value of the right type. Logicals share the integer form.
void put_empty(Value& out, SysVarKind kind) {
    switch (kind) {
        case SysVarKind::string: out.clear(); break;
        case SysVarKind::real: out.set_real(0.0); break;
        case SysVarKind::integer:
        case SysVarKind::logical: out.set_int(0); break;
    }
}

IconId root_icon() { return icon_id(running_piece_world, icon_number::root); }

bool key_is_down(os::VirtualKey key) { return ui::key_down(key); }

// Text up to its first "|" that no backslash escapes.
std::string_view before_alternatives(std::string_view title) {
    for (size_t n = 0; n < title.size(); ++n) {
        // A backslash takes the next character with it, so an escaped bar does not end the text:
        // "a\|b|c" gives "a\|b", with the backslash left in. A backslash at the very end just ends
        // the loop.
        if (title[n] == '\\') {
            ++n;
        } else if (title[n] == '|') {
            return title.substr(0, n);
        }
    }
    return title;
}

std::string own_search_path() {
    PropertyAccess item = nd_lock_prop(root_icon(), tag::piece::search_path);
    if (!item) return {};
    const auto data = item.data();
    // The text ends at the first zero byte, or at the end of the data when there is none, so the
    // copy never runs past the property.
    const auto end = std::find(data.begin(), data.end(), uint8_t{0});
    return std::string(data.begin(), end);
}

int32_t piece_file_size() {
    // Two things can be missing: the callback itself, or the file it points to. Both count as a
    // size of 0.
    const FileSpec* piece = piece_facts.piece_file ? piece_facts.piece_file() : nullptr;
    if (piece == nullptr) return 0;
    // A negative size is raised to 0, so calculations never see one.
    return std::max(fs_get_size_of(*piece), int32_t{0});
}

int32_t piece_disk_bytes() {
    const FileSpec* piece = piece_facts.piece_file ? piece_facts.piece_file() : nullptr;
    if (piece == nullptr) return 0;
    const Result<DiskFree> free = piece->GetDiskFree();
    if (!free) return 0;
    // The first factor is widened so that the whole product is worked out in 64 bits: 100,000,000
    // free clusters of 8 sectors of 512 bytes are 409,600,000,000 bytes, far beyond 32 bits. The
    // next line holds such a result at 2147483647 instead of letting it wrap.
    const uint64_t bytes = uint64_t{free->free_clusters} * free->sectors_per_cluster * free->bytes_per_sector;
    return saturate<int32_t>(static_cast<int64_t>(std::min<uint64_t>(bytes, INT32_MAX)));
}

// Without a presentation window the rectangle is empty, so the width and height worked out from it
// need no check of their own.
Rect presentation_client() {
    const WindowId window = ex_presentation_window();
    return window == WindowId::none ? Rect{} : ui::client_rect(window);
}

// Where the stage's origin lies on the screen: it is the client area's corner unless the stage lies under the menu
// bar.
Point stage_origin_on_screen() {
    const WindowId window = ex_presentation_window();
    if (window == WindowId::none) return {};
    Point origin{0, 0};
    // The point is changed in place, from stage to client coordinates, and only then taken to the
    // screen. The order matters because the client-to-screen step knows nothing of a stage moved
    // down under the menu bar.
    scr_stage_to_client_pt(origin);
    return ui::client_to_screen(window, origin);
}

// The client area's height, less the menu bar and the line under it when the stage lies under the bar: the stage
// moves down only for a menu bar shown in the window.
int32_t stage_height() {
    const int32_t height = presentation_client().height();
    // An origin at y 0 means the stage fills the client area from its top. Otherwise a client area
    // 480 high with a menu bar of 20 gives 459.
    if (scr_get_origin().y == 0) return height;
    return height - ui::system_metric(ui::SM_CYMENU) - 1;
}

// Runs the conversions of stage_origin_on_screen the other way: screen to client, then client to
// stage. The result is not limited to the stage, so a cursor outside it gives coordinates outside
// it too. Without a window the point is 0, 0.
Point cursor_on_stage() {
    const WindowId window = ex_presentation_window();
    if (window == WindowId::none) return {};
    Point cursor = ui::screen_to_client(window, ui::cursor_position());
    scr_client_to_stage_pt(cursor);
    return cursor;
}

// The value stored for the variable by the engine or an assignment, in the variable's kind; the empty value of
// the kind before that.
bool has_stored_value(VariableId id) { return var_contents().runtime_values.count(id) != 0; }

void read_stored(VariableId id, SysVarKind kind, Value& out) {
    var_get_runtime_value(id, out);
    // What was stored may have another type than the variable's kind, so it is converted on the
    // way out. The outcome of the conversion is dropped because a read has no way to report
    // failure.
    switch (kind) {
        case SysVarKind::string: (void)ev_convert(out, ValueType::string); break;
        case SysVarKind::real: (void)ev_convert(out, ValueType::real); break;
        case SysVarKind::integer:
        case SysVarKind::logical: (void)ev_convert(out, ValueType::integer); break;
    }
}

int32_t stored_int(VariableId id) {
    Value value;
    // Reading as an integer first means that integer() below is asked of a converted value, even
    // if text or a real was stored.
    read_stored(id, SysVarKind::integer, value);
    return value.integer();
}

// A setting of the piece that calculations may override: the assigned value, else the root icon's.
int32_t piece_setting(SysVar variable, PropertySelector selector) {
    const VariableId id = sv_id(variable);
    // The presence of a stored value decides, not what it is: an assigned 0 still overrides the
    // root icon's setting.
    return has_stored_value(id) ? stored_int(id) : nd_get_property(root_icon(), selector);
}

// Variables that only keep what was stored for them.
bool keeps_stored_value(SysVar variable) {
    switch (variable) {
        case SysVar::random:
        case SysVar::precision:
        case SysVar::max_rand:
        case SysVar::min_rand:
        case SysVar::judge_string:
        case SysVar::preset_entry:
        case SysVar::user_name:
        case SysVar::first_name:
        case SysVar::spare_integer_70:
        case SysVar::spare_integer_72:
        case SysVar::eval_status:
        case SysVar::eval_message:
        case SysVar::last_x:
        case SysVar::last_y:
        case SysVar::directory_size:
        case SysVar::button_time:
        case SysVar::menu_time:
        case SysVar::io_status:
        case SysVar::max_background:
        case SysVar::trigger_count:
        case SysVar::last_object_clicked:
        case SysVar::object_moved:
        case SysVar::custom_banner:
        case SysVar::video_uses_printer_port:
        case SysVar::motion_trails:
        case SysVar::case_sensitive:
        case SysVar::paths_replaced:
        case SysVar::total_paths_selected:
        case SysVar::word_clicked:
        case SysVar::line_clicked:
        case SysVar::object_clicked:
        case SysVar::last_word_clicked:
        case SysVar::last_line_clicked:
        case SysVar::hot_text_clicked:
        case SysVar::last_search_string:
        case SysVar::spare_text_198: return true;
        // A variable not listed above is worked out afresh at each read, even if something is
        // stored under its id. The exceptions look in the store themselves: search_path in
        // sv_get_value, and path_type and file_name_type through piece_setting. A new variable
        // that assignment merely stores has to be listed, or its value cannot be read back.
        default: return false;
    }
}

// Both divisors are doubles, so dividing whole seconds by them keeps the fraction: 5400 seconds
// make 1.5 hours.
constexpr double seconds_per_day = 86400.0;
constexpr double seconds_per_hour = 3600.0;

// Since the session began while nothing was clicked.
double seconds_since_click() {
    const LastClick last = ex_click_get_last();
    // A click time of 0 stands for no click yet, and the start of the session takes its place.
    const uint32_t since = last.time != 0 ? last.time : ex_perm_get_state().start_clock;
    return (clk_now_ms() - since) / 1000.0;
}

// The division is between integers and drops the part of a second. Session hours are built on
// this, so they move in steps of one second.
uint32_t session_seconds() { return (clk_now_ms() - ex_perm_get_state().start_clock) / 1000; }

// Measures from the start of the previous session to the start of this one, not to the present
// moment, so the value holds still during a session. Starts 43200 seconds apart give 0.5.
double elapsed_days() {
    const SessionTiming timing = ex_perm_get_state();
    // A first session has no earlier start to measure from.
    if (timing.sessions <= 1) return 0.0;
    // Both starts are widened to signed 64 bits before subtracting, so a clock set back between
    // sessions gives a small negative number of days rather than a huge positive one.
    return (static_cast<int64_t>(timing.current_start) - static_cast<int64_t>(timing.previous_start)) / seconds_per_day;
}

std::string matched_object_title(IconId interaction) {
    const auto object = static_cast<IconId>(ex_brdata_get_object_matched(interaction));
    // Object 0 means that nothing was matched, and gives empty text without a title being looked
    // up.
    return object != 0 ? nd_icon_title(object, title_room) : std::string{};
}

// What each kind of variable is worked out from; none for a variable with no computation of that kind.
std::optional<int32_t> sv_compute_int(SysVar variable, IconId icon) {
    switch (variable) {
        case SysVar::display_x:
        case SysVar::display_y:
        case SysVar::display_top:
        case SysVar::display_left:
        case SysVar::display_width:
        case SysVar::display_height: return sv_display_measure(variable, icon);
        case SysVar::layer: return sv_icon_layer(icon);
        case SysVar::choice_number: return static_cast<int32_t>(nd_child_position(icon));
        case SysVar::choice_count: return static_cast<int32_t>(nd_count_children(icon));
        case SysVar::correct_choice: return static_cast<int32_t>(sv_first_correct_response(icon).position);
        // The numbers that calculations see start one below those of the engine's response types,
        // so type 1 reads as 0.
        case SysVar::response_type: return static_cast<int32_t>(nd_get_response_type(icon)) - 1;
        case SysVar::page_count: return static_cast<int32_t>(nd_count_children(icon));
        case SysVar::icon_id:
        case SysVar::executing_icon_id:
        case SysVar::referenced_icon: return icon;
        case SysVar::root_icon: return root_icon();
        case SysVar::media_position: return sv_media_position(icon);
        case SysVar::media_length: return sv_media_length(icon);
        case SysVar::video_frame: return vdo_refresh_frame();
        case SysVar::window_left: return stage_origin_on_screen().x;
        case SysVar::window_top: return stage_origin_on_screen().y;
        case SysVar::window_width: return presentation_client().width();
        case SysVar::window_height: return stage_height();
        case SysVar::click_x: return ex_click_get_last().point.x;
        case SysVar::click_y: return ex_click_get_last().point.y;
        case SysVar::cursor_x: return cursor_on_stage().x;
        case SysVar::cursor_y: return cursor_on_stage().y;
        case SysVar::window_handle: return static_cast<int32_t>(ex_presentation_window());
        // Only the low 16 bits of the key reach calculations; the Key variable passes the whole
        // value to key_to_text instead.
        case SysVar::key_num: return static_cast<int32_t>(ex_key_last_key() & 0xFFFF);
        case SysVar::day: return sv_time_part(TimePart::day);
        case SysVar::month: return sv_time_part(TimePart::month);
        case SysVar::year: return sv_time_part(TimePart::year);
        case SysVar::hour: return sv_time_part(TimePart::hour);
        case SysVar::minute: return sv_time_part(TimePart::minute);
        case SysVar::sec: return sv_time_part(TimePart::second);
        case SysVar::machine: return machine_pc;
        case SysVar::os_number: return os_windows;
        case SysVar::app_type: return app_32_bit;
        case SysVar::net_connected: return 0;
        case SysVar::disk_bytes: return piece_disk_bytes();
        case SysVar::memory_available: return mem_avail();
        case SysVar::file_size: return piece_file_size();
        case SysVar::screen_width: return ui::system_metric(ui::SM_CXSCREEN);
        case SysVar::screen_height: return ui::system_metric(ui::SM_CYSCREEN);
        case SysVar::screen_depth: return ui::system_look().bits_per_pixel;
        case SysVar::path_type: return piece_setting(variable, selector::piece::path_type);
        case SysVar::file_name_type: return piece_setting(variable, selector::piece::file_name_type);
        case SysVar::num_count: return sv_entry_number_count(icon);
        case SysVar::word_count: return sv_entry_word_count(icon);
        case SysVar::char_count: return saturate<int32_t>(static_cast<int64_t>(sv_entry_text(icon).size()));
        case SysVar::path_count: return static_cast<int32_t>(nd_count_children(icon));
        case SysVar::rep_count:
        case SysVar::tries: return ex_brdata_get_tries(icon);
        case SysVar::response_status: return ex_brdata_get_status(icon);
        case SysVar::path_selected: return static_cast<int32_t>(nd_child_position(icon));
        case SysVar::times_selected:
        case SysVar::times_matched: return sv_times_chosen(icon);
        case SysVar::branch_path: return sv_branch_path(icon);
        // The icon here is a response, so the question goes to its parent: was this child the path
        // selected there?
        case SysVar::previous_match: return ex_brdata_get_selected_path(nd_get_parent(icon)) == icon ? 1 : 0;
        case SysVar::choices_matched: return sv_match_counts(icon).matched;
        case SysVar::correct_choices_matched: return sv_match_counts(icon).correct_matched;
        case SysVar::wrong_choices_matched: return sv_match_counts(icon).wrong_matched;
        case SysVar::current_page_id: return ex_brdata_get_selected_path(icon);
        case SysVar::match_count: return ex_hylk_match_count();
        case SysVar::search_percent_complete: return ex_hylk_search_percent();
        case SysVar::current_page_num:
            // Uses the same selected path as current_page_id, turned from an icon into its
            // position among its siblings. Both must keep the same source, or the page number and
            // the page id could disagree.
            return static_cast<int32_t>(nd_child_position(ex_brdata_get_selected_path(icon)));
        case SysVar::sessions: return ex_perm_get_state().sessions;
        case SysVar::navigating: return ex_kernel_navigating();
        case SysVar::nav_to: return ex_kernel_nav_to();
        case SysVar::nav_from: return ex_kernel_nav_from();
        case SysVar::called_from: return ex_kernel_called_from(icon);
        case SysVar::resume_icon: return ex_kernel_resume_icon();
        case SysVar::icon_log: return ex_kernel_icon_log_size();
        case SysVar::judged_interactions:
        case SysVar::judged_responses:
        case SysVar::total_correct:
        case SysVar::total_wrong:
        case SysVar::first_try_correct:
        case SysVar::first_try_wrong:
        case SysVar::percent_correct:
        // The scores are kept elsewhere and looked up by variable id; one with no value there
        // reads as 0.
        case SysVar::percent_wrong: return ex_score_get_var(sv_id(variable)).value_or(0);
        case SysVar::response_top:
        case SysVar::response_left:
        case SysVar::response_height:
        case SysVar::response_width: {
            ResponseRect area;
            // A response without an area gives 0 for all four measures. Otherwise height and width
            // come from the edges: a top of 40 and a bottom of 100 make a height of 60.
            if (!nd_get_response_rect(icon, area)) return 0;
            if (variable == SysVar::response_top) return area.top;
            if (variable == SysVar::response_left) return area.left;
            return variable == SysVar::response_height ? area.bottom - area.top : area.right - area.left;
        }
        default: return std::nullopt;
    }
}

// Logicals are integers 0 or 1.
std::optional<bool> sv_compute_int_kind(SysVar variable, IconId icon) {
    switch (variable) {
        case SysVar::within: return nd_is_within(ex_kernel_current_icon(), icon);
        case SysVar::resume: return ex_kernel_resume_enabled();
        case SysVar::sound_playing: return snd_is_playing();
        case SysVar::movie_playing: return xmo_is_playing(0);
        case SysVar::double_click: return ex_click_get_last().double_click;
        case SysVar::moving: return sv_motion_of(icon) != MotionKind::still;
        case SysVar::animating: return sv_motion_of(icon) == MotionKind::to_point;
        case SysVar::dragging: return sv_motion_of(icon) == MotionKind::along_path;
        case SysVar::video_done: return vdo_is_stopped();
        case SysVar::video_responding: return vdo_is_available();
        case SysVar::media_playing: return sv_media_playing(icon);
        case SysVar::selected_ever:
        case SysVar::matched_ever: return sv_was_left(icon);
        case SysVar::all_selected: {
            const MatchCounts counts = sv_match_counts(icon);
            // Only the two counts are compared, so 0 of 0 also reads as true. The same holds for
            // all_correct_matched when no response is marked correct.
            return counts.matched == counts.children;
        }
        case SysVar::all_correct_matched: {
            const MatchCounts counts = sv_match_counts(icon);
            return counts.correct_matched == counts.correct;
        }
        case SysVar::time_expired: return ex_brdata_get_time_expired(icon);
        case SysVar::force_caps: return ex_brdata_get_force_caps(icon);
        case SysVar::movable: return (ex_data_flags(icon) & icon_flag::movable) != 0;
        case SysVar::checked: return sv_is_checked(icon);
        case SysVar::shift_down: return key_is_down(os::VK_SHIFT);
        case SysVar::command_down:
        // Command and Control both answer to the Ctrl key, so on a PC the two variables agree.
        case SysVar::control_down: return key_is_down(os::VK_CONTROL);
        case SysVar::alt_down: return key_is_down(os::VK_MENU);
        // The low bit of the key state is the toggle, so this tells whether Caps Lock is on, not
        // whether the key is held down. The other keys here are asked whether they are down.
        case SysVar::caps_lock: return (ui::key_state(os::VK_CAPITAL) & 1) != 0;
        case SysVar::mouse_down: return key_is_down(os::VK_LBUTTON);
        case SysVar::right_mouse_down: return key_is_down(os::VK_RBUTTON);
        case SysVar::middle_mouse_down: return key_is_down(os::VK_MBUTTON);
        default: return std::nullopt;
    }
}

// Times that the engine keeps in milliseconds are divided by 1000.0 and not 1000, so that
// fractions survive: 2500 gives 2.5. None is returned for a variable with no real computation,
// which leaves the empty value set by sv_get_value.
std::optional<double> sv_compute_real(SysVar variable, IconId icon) {
    switch (variable) {
        case SysVar::time_in_interaction: return ex_brdata_get_elapsed(icon) / 1000.0;
        case SysVar::response_time: return ex_brdata_get_response_time(icon) / 1000.0;
        case SysVar::pi: return pi_as_typed;
        case SysVar::e: return e_value;
        case SysVar::system_seconds: return clk_now_ms() / 1000.0;
        case SysVar::click_seconds: return seconds_since_click();
        case SysVar::elapsed_days: return elapsed_days();
        case SysVar::total_hours: return ex_perm_total_seconds() / seconds_per_hour;
        case SysVar::session_hours: return session_seconds() / seconds_per_hour;
        case SysVar::time_remaining: return ex_clock_time_remaining(icon) / 1000.0;
        // Passed on unscaled, unlike its neighbours; assignment also hands its number over
        // unscaled, so a limit is written and read in the same unit.
        case SysVar::time_out_limit: return ex_clock_get_timeout_limit();
        case SysVar::path_position:
        case SysVar::position_x:
        case SysVar::position_y: return sv_scale_position(variable, icon);
        default: return std::nullopt;
    }
}

std::string string_at(uint16_t number) { return std::string(res_string(StringId{number})); }

// Gives none for a variable that has no text computation, which is not the same as empty text,
// though sv_get_value ends with an empty string in both cases. Facts of the piece go through fact,
// so an unset callback gives empty text.
std::optional<std::string> sv_compute_string(SysVar variable, IconId icon) {
    switch (variable) {
        case SysVar::correct: {
            const IconId response = sv_first_correct_response(icon).response;
            if (response == 0) return std::string{};
            // Only the first alternative is shown: a response titled "cat|dog" gives "cat".
            return std::string(before_alternatives(nd_icon_title(response, title_room)));
        }
        case SysVar::matched_icon_title:
        case SysVar::icon_title:
        case SysVar::executing_icon_title: return nd_icon_title(icon, title_room);
        case SysVar::file_title: return fact(piece_facts.title, title_room);
        case SysVar::file_name: return fact(piece_facts.file_name, folder_room);
        case SysVar::file_location: return fact(piece_facts.file_location, folder_room);
        case SysVar::records_location: return fact(piece_facts.records_location, folder_room);
        case SysVar::orig_working_directory: return fact(piece_facts.orig_working_folder, folder_room);
        case SysVar::net_location: return fact(piece_facts.net_location, folder_room);
        case SysVar::entry_text: return sv_entry_text(icon);
        case SysVar::num_entry: return sv_entry_number(icon, 1);
        case SysVar::num_entry2: return sv_entry_number(icon, 2);
        case SysVar::num_entry3: return sv_entry_number(icon, 3);
        // Worked out from the stored io_status at each read, so the message follows the status
        // without being stored beside it.
        case SysVar::io_message: return err_os_text(stored_int(sv_id(SysVar::io_status)));
        case SysVar::first_date: return sv_format_time_value(ex_perm_get_state().first_start, TimeText::short_date);
        case SysVar::start_time: return sv_format_time_value(ex_perm_get_state().current_start, TimeText::time);
        case SysVar::total_time:
            // A negative total must be raised to 0 before the cast: -1 would turn into 4294967295
            // seconds and show as "1193046:28".
            return sv_format_hours_minutes(static_cast<uint32_t>(std::max(ex_perm_total_seconds(), int32_t{0})));
        case SysVar::session_time: return sv_format_hours_minutes(session_seconds());
        case SysVar::call_stack_text: return ex_kernel_call_stack_text();
        case SysVar::key: return key_to_text(key_name_flag::high_chars, ex_key_last_key());
        case SysVar::object_matched: return matched_object_title(icon);
        case SysVar::date: return sv_format_time_value(intl_now(), TimeText::short_date);
        case SysVar::full_date: return sv_format_time_value(intl_now(), TimeText::long_date);
        case SysVar::time: return sv_format_time_value(intl_now(), TimeText::time);
        case SysVar::full_time: return sv_format_time_value(intl_now(), TimeText::time_with_seconds);
        case SysVar::day_name: return intl_day_month_name(intl_now(), NameOf::weekday);
        case SysVar::month_name: return intl_day_month_name(intl_now(), NameOf::month);
        case SysVar::version: return ut_version_text();
        case SysVar::machine_name: return string_at(first_machine_string + machine_pc);
        case SysVar::os_name: return string_at(first_system_string + os_windows);
        case SysVar::app_type_name: return string_at(first_word_size_string + app_32_bit);
        case SysVar::os_version: return ut_os_version().name;
        case SysVar::creator_program: return std::string(res_string(product_name_string));
        case SysVar::tab: return std::string("\t");
        case SysVar::return_text: return std::string("\r");
        default: return std::nullopt;
    }
}

}  // namespace

// Replaces the whole set at once. A callback left unset in the new facts is not filled in from the
// old ones, and its variable then reads as empty.
void sv_set_piece_facts(PieceFacts facts) { piece_facts = std::move(facts); }

// Reads one variable into out. The order is fixed: unknown and refused ids end with integer 0,
// then out gets the kind's empty value, the icon the variable refers to is found, stored values
// are given, and only what is left is computed. Each step may return early because the steps
// before it have already left a usable value.
void sv_get_value(IconId icon, VariableId id, IconId reference_icon, Value& out) {
    const std::optional<SysVar> variable = sv_of(id);
    if (!variable) {
        out.set_int(0);
        return;
    }
    const SysVarDescriptor& descriptor = sv_descriptor(*variable);
    if (descriptor.category == SysVarCategory::refused) {
        msg_alert(refused_alert);
        out.set_int(0);
        return;
    }
    put_empty(out, descriptor.kind);
    // A variable with no reference mode is computed with icon 0. One whose computation looks at
    // its icon therefore needs a mode in its descriptor.
    IconId target = 0;
    if (descriptor.mode() != RefMode::none) {
        target = sv_resolve_ref_icon(icon, *variable, reference_icon, descriptor.mode());
        // No icon could be found for the reference, so the empty value set above is the answer.
        if (target == 0) return;
    }
    // An assigned search path wins outright. Until there is one, the path is joined below from the
    // piece's own property and the settings, so search_path cannot simply be listed in
    // keeps_stored_value.
    if (keeps_stored_value(*variable) || (*variable == SysVar::search_path && has_stored_value(id))) {
        read_stored(id, descriptor.kind, out);
        return;
    }
    if (*variable == SysVar::search_path) {
        put_text(out, sv_search_path_text(own_search_path(), fact(piece_facts.file_name, folder_room)));
        return;
    }
    // The descriptor's kind alone picks the function that is asked. A variable handled in the
    // function of another kind is never found there and reads as the empty value, so a change of
    // kind means moving its case as well.
    switch (descriptor.kind) {
        case SysVarKind::integer:
            if (const std::optional<int32_t> number = sv_compute_int(*variable, target)) out.set_int(*number);
            break;
        case SysVarKind::logical:
            if (const std::optional<bool> flag = sv_compute_int_kind(*variable, target)) out.set_int(*flag ? 1 : 0);
            break;
        case SysVarKind::real:
            if (const std::optional<double> number = sv_compute_real(*variable, target)) out.set_real(*number);
            break;
        case SysVarKind::string:
            if (const std::optional<std::string> text = sv_compute_string(*variable, target)) put_text(out, *text);
            break;
    }
}

// Assigns a variable after the same checks as reading, in the same order, then converts the value
// to the variable's kind. The switch sends it to whichever part of the engine owns the setting;
// what has no owner goes into the store. Nothing is changed if the variable is unknown, refused or
// not assignable, or if its icon cannot be found.
void sv_set_value(IconId icon, VariableId id, IconId reference_icon, const Value& value) {
    const std::optional<SysVar> variable = sv_of(id);
    if (!variable) return;
    const SysVarDescriptor& descriptor = sv_descriptor(*variable);
    if (descriptor.category == SysVarCategory::refused) {
        msg_alert(refused_alert);
        return;
    }
    // Assigning to a read-only variable is ignored silently, whereas a refused one raises the
    // alert.
    if (!descriptor.assignable()) return;
    IconId target = 0;
    if (descriptor.mode() != RefMode::none) {
        target = sv_resolve_ref_icon(icon, *variable, reference_icon, descriptor.mode());
        if (target == 0) return;
    }
    Value converted;
    // Logicals fall under integer here; the cases below that need a flag test the integer against
    // 0, so 5 counts as true.
    const ValueType kind = descriptor.kind == SysVarKind::string ? ValueType::string
                           : descriptor.kind == SysVarKind::real ? ValueType::real
                                                                 : ValueType::integer;
    // The conversion works on a copy because the caller's value is const. If the copy or the
    // conversion fails, the error is set and the old setting stays as it was.
    if (!ev_value_copy(converted, value) || !ev_convert(converted, kind)) {
        ev_set_error(EvError::out_of_memory);
        return;
    }
    // Used for values that are simply kept. A failed store is reported through the evaluator's
    // error, since this function returns nothing.
    const auto store = [](VariableId stored_id, const Value& stored) {
        if (failed(var_set_runtime_value(stored_id, stored))) ev_set_error(EvError::out_of_memory);
    };
    switch (*variable) {
        case SysVar::entry_text: var_set_entry_text(target, ev_value_text(converted)); return;
        case SysVar::preset_entry:
            // The field that shows the preset text must not be emptied first.
            ex_misc_set_clear_entry(false);
            store(id, converted);
            return;
        case SysVar::user_name: {
            store(id, converted);
            Value first;
            // The first name is taken from the converted text, so it matches the user name just
            // stored: "Doe, ann" sets it to "Ann".
            if (!ev_value_set_text(first, sv_user_first_name(ev_value_text(converted)))) {
                ev_set_error(EvError::out_of_memory);
            }
            // FirstName changes with it, and whatever shows it must hear of that too.
            if (failed(sv_store_value(SysVar::first_name, first))) ev_set_error(EvError::out_of_memory);
            return;
        }
        case SysVar::resume:
            // Resuming can be switched on or off only in a piece whose root icon allows it; in
            // others the assignment has no effect.
            if (nd_get_property(root_icon(), selector::piece::resumes) != 0) {
                ex_kernel_set_resume(converted.integer() != 0);
            }
            return;
        case SysVar::resume_icon: ex_kernel_set_resume_icon(converted.integer()); return;
        case SysVar::branch_path: sv_set_branch_path(target, converted.integer()); return;
        case SysVar::force_caps: ex_brdata_set_force_caps(target, converted.integer() != 0); return;
        case SysVar::movable:
            // Both flags go in one call and change together, though reading the variable looks at
            // movable alone.
            ex_data_set_flags(target, icon_flag::movable | icon_flag::started, converted.integer() != 0);
            return;
        case SysVar::checked:
            // An icon without a run entry has no flag to change, but the button is still
            // synchronised below.
            if (IconRunEntry* entry = ex_data_entry(target)) {
                // Only the checked bit is set or removed; the other bits of watch keep their
                // state. The bit operations widen to int, hence the cast back to a byte.
                entry->watch =
                    static_cast<uint8_t>(converted.integer() != 0 ? entry->watch | icon_watch::button_checked
                                                                  : entry->watch & ~icon_watch::button_checked);
            }
            // Must follow the change to watch, so that the button is synchronised after the new
            // state is in place.
            ex_button_sync_checked(target, object_kind::response);
            return;
        case SysVar::icon_log: ex_kernel_set_icon_log_size(converted.integer()); return;
        case SysVar::time_out_limit: ex_clock_set_timeout_limit(converted.real()); return;
        case SysVar::judged_interactions:
        case SysVar::judged_responses:
        case SysVar::total_correct:
        case SysVar::total_wrong:
        case SysVar::first_try_correct:
        case SysVar::first_try_wrong: (void)ex_score_set_var(id, converted.integer()); return;
        // A variable that lands here reads back what was assigned only if the reading side looks
        // in the store for it, as keeps_stored_value and piece_setting do.
        default: store(id, converted); return;
    }
}

// Stores a value as given, with no check for refused or read-only variables and no conversion, so
// the caller must pass one that suits the variable. Triggers are notified after the store, so a
// trigger that reads the variable finds the new value. The notice goes out whatever the store
// returned, and the error is left to the caller.
Error sv_store_value(SysVar variable, const Value& value) {
    const VariableId id = sv_id(variable);
    const Error error = var_set_runtime_value(id, value);
    ex_trig_notify(TriggerEvent::variable_changed, id);
    return error;
}

void sv_reset_value(VariableId id) {
    // Scores are tried first because they are kept apart from the runtime values; when the id is
    // taken there, setting it to 0 is the whole reset.
    if (ex_score_set_var(id, 0)) return;
    // Deleting the value, rather than storing 0, lets the variable fall back: after a reset
    // path_type again follows the root icon's setting, and search_path is joined anew. Ids that
    // are not system variables are left alone.
    if (sv_of(id) && has_stored_value(id)) var_delete_runtime_var(id);
}

// Resume starts from the piece's own setting, brought to 0 or 1 whatever nonzero number the
// property holds. Every other variable gets integer 0, even one whose kind is text or real, so a
// caller that needs the variable's kind has to convert.
void sv_get_initial_value(VariableId id, Value& out) {
    if (id == sv_id(SysVar::resume)) {
        out.set_int(nd_get_property(root_icon(), selector::piece::resumes) != 0 ? 1 : 0);
        return;
    }
    out.set_int(0);
}

}  // namespace qs
