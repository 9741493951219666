// The table of system variables: for each its kind, the group of the author's list it belongs to, whether it may
// be assigned and which icon an "@" makes it describe; and the names, looked up without regard to case. A
// variable's id is 8193 + its index in the table, and the index is what pieces have stored: it never changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "language/language_ids.h"

namespace qs {

enum class SysVarKind : uint8_t { string = 0, integer = 1, real = 2, logical = 5 };

// The group of the author's variable list.
enum class SysVarCategory : uint8_t {
    interaction = 1,
    decision = 2,
    time = 3,
    general = 4,
    video = 5,
    graphics = 6,
    file = 7,
    framework = 8,
    icons = 9,
    refused = 98,
    unlisted = 99,
};

// Which icon a variable describes, with or without an "@".
enum class RefMode : uint8_t {
    none = 0,         // takes no "@"
    icon = 1,         // the icon itself
    interaction = 2,  // default: the current Interaction
    decision = 3,     // default: the current Decision
    response = 4,     // default: the selected response of the current Interaction
    path = 5,         // default: the selected path of the current Decision
    executing = 6,    // the kernel's context icon
    framework = 7,    // default: the current Framework
};

struct SysVarDescriptor {
    static constexpr uint8_t settable_flag = 0x40;
    static constexpr uint8_t mode_mask = 0x0F;

    SysVarKind kind = SysVarKind::integer;
    SysVarCategory category = SysVarCategory::unlisted;
    uint8_t flags = 0;

    constexpr bool assignable() const { return (flags & settable_flag) != 0; }
    constexpr RefMode mode() const { return static_cast<RefMode>(flags & mode_mask); }
};

// Every system variable by its index. Four have no name: 70 and 72 keep an integer, 198 a text, and 181 stands
// for the icon that a bare "@" reference names.
enum class SysVar : uint16_t {
    num_entry = 0,
    rep_count = 1,
    random = 2,
    precision = 3,
    max_rand = 4,
    min_rand = 5,
    num_entry2 = 6,
    num_entry3 = 7,
    entry_text = 8,
    num_count = 9,
    time_in_interaction = 10,
    tries = 11,
    choice_number = 12,
    choice_count = 13,
    response_status = 14,
    correct = 15,
    window_left = 16,
    correct_choice = 17,
    choices_matched = 18,
    word_count = 19,
    char_count = 20,
    times_matched = 21,
    matched_ever = 22,
    branch_path = 23,
    judge_string = 24,
    preset_entry = 25,
    judged_interactions = 26,
    judged_responses = 27,
    total_correct = 28,
    total_wrong = 29,
    first_try_correct = 30,
    first_try_wrong = 31,
    percent_correct = 32,
    percent_wrong = 33,
    path_selected = 34,
    times_selected = 35,
    selected_ever = 36,
    file_title = 37,
    file_name = 38,
    user_name = 39,
    first_name = 40,
    sessions = 41,
    window_width = 42,
    window_height = 43,
    click_x = 44,
    click_y = 45,
    cursor_x = 46,
    cursor_y = 47,
    first_date = 48,
    start_time = 49,
    elapsed_days = 50,
    total_time = 51,
    total_hours = 52,
    session_time = 53,
    session_hours = 54,
    system_seconds = 55,
    click_seconds = 56,
    date = 57,
    time = 58,
    day_name = 59,
    day = 60,
    month_name = 61,
    month = 62,
    year = 63,
    full_date = 64,
    key = 65,
    key_num = 66,
    executing_icon_id = 67,
    pi = 68,
    e = 69,
    spare_integer_70 = 70,
    version = 71,
    spare_integer_72 = 72,
    full_time = 73,
    time_remaining = 74,
    response_time = 75,
    machine = 76,
    machine_name = 77,
    os_number = 78,
    os_name = 79,
    shift_down = 80,
    command_down = 81,
    alt_down = 82,
    caps_lock = 83,
    mouse_down = 84,
    display_x = 85,
    display_y = 86,
    path_position = 87,
    position_x = 88,
    position_y = 89,
    moving = 90,
    animating = 91,
    dragging = 92,
    matched_icon_title = 93,
    response_type = 94,
    eval_status = 95,
    eval_message = 96,
    movable = 97,
    executing_icon_title = 98,
    hour = 99,
    minute = 100,
    sec = 101,
    resume = 102,
    video_frame = 103,
    last_x = 104,
    last_y = 105,
    all_selected = 106,
    path_count = 107,
    disk_bytes = 108,
    memory_available = 109,
    file_size = 110,
    within = 111,
    records_location = 112,
    directory_size = 113,
    window_top = 114,
    file_location = 115,
    creator_program = 116,
    button_time = 117,
    menu_time = 118,
    video_done = 119,
    video_responding = 120,
    control_down = 121,
    double_click = 122,
    io_status = 123,
    io_message = 124,
    previous_match = 125,
    max_background = 126,
    trigger_count = 127,
    sound_playing = 128,
    screen_depth = 129,
    last_object_clicked = 130,
    tab = 131,
    return_text = 132,
    window_handle = 133,
    object_moved = 134,
    object_matched = 135,
    time_out_limit = 136,
    response_top = 137,
    response_left = 138,
    response_height = 139,
    response_width = 140,
    force_caps = 141,
    custom_banner = 142,
    correct_choices_matched = 143,
    wrong_choices_matched = 144,
    all_correct_matched = 145,
    video_uses_printer_port = 146,
    motion_trails = 147,
    case_sensitive = 148,
    paths_replaced = 149,
    total_paths_selected = 150,
    word_clicked = 151,
    line_clicked = 152,
    resume_icon = 153,
    layer = 154,
    icon_log = 155,
    movie_playing = 156,
    object_clicked = 157,
    last_word_clicked = 158,
    last_line_clicked = 159,
    search_path = 160,
    right_mouse_down = 161,
    middle_mouse_down = 162,
    page_count = 163,
    current_page_id = 164,
    current_page_num = 165,
    match_count = 166,
    navigating = 167,
    nav_to = 168,
    nav_from = 169,
    root_icon = 170,
    call_stack_text = 171,
    called_from = 172,
    hot_text_clicked = 173,
    media_position = 174,
    media_playing = 175,
    media_length = 176,
    display_top = 177,
    display_left = 178,
    display_width = 179,
    display_height = 180,
    referenced_icon = 181,
    time_expired = 182,
    orig_working_directory = 183,
    search_percent_complete = 184,
    last_search_string = 185,
    checked = 186,
    icon_id = 187,
    icon_title = 188,
    screen_width = 189,
    screen_height = 190,
    os_version = 191,
    app_type = 192,
    app_type_name = 193,
    path_type = 194,
    file_name_type = 195,
    net_connected = 196,
    net_location = 197,
    spare_text_198 = 198,
};

inline constexpr size_t sv_count = 199;

constexpr VariableId sv_id(SysVar variable) {
    return static_cast<VariableId>(variable_id::first_system + static_cast<uint16_t>(variable));
}
// The variable of an id; none beyond the table.
constexpr std::optional<SysVar> sv_of(VariableId id) {
    if (id < variable_id::first_system || id >= variable_id::first_system + sv_count) return std::nullopt;
    return static_cast<SysVar>(id - variable_id::first_system);
}

// The descriptor of an id; none beyond the table.
std::optional<SysVarDescriptor> sv_get_descriptor(VariableId id);
const SysVarDescriptor& sv_descriptor(SysVar variable);
bool sv_is_assignable(VariableId id);
bool sv_is_refused(VariableId id);

// The id of a name, compared without regard to case; 0 when no variable has it.
VariableId sv_find_id(std::string_view name);
// Room for the longest name and its NUL.
inline constexpr size_t sv_name_room = 32;
// The name, cut to `size` - 1 characters; empty for an id without one.
std::string sv_get_name(VariableId id, size_t size);

}  // namespace qs
