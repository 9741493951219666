// Property selectors: the 32-bit codes that name one stored option of a node, and every one the player reads, by
// meaning, in one place. A code is class << 24 | offset << 16 | shift << 8 | mask (or byte count); the same code
// means different things on icons of different kinds, so each table below belongs to the icons it is read on.
#pragma once

#include <cstdint>

namespace qs {

enum class SelectorClass : uint8_t {
    computed = 0,     // a value worked out from the node, by the code in the low byte
    common_bits = 1,  // (common part[offset] AND mask) >> shift
    kind_bits = 2,    // (kind data[offset] AND mask) >> shift
    common_raw = 3,   // the low byte counts raw bytes of the common part
    kind_raw = 4,     // the low byte counts raw bytes of the kind data
};
inline constexpr uint32_t selector_class_count = 5;
// Codes above this give 0.
inline constexpr uint32_t selector_highest_code = 0x04FFFFFF;

struct PropertySelector {
    uint32_t code = 0;

    constexpr SelectorClass kind() const { return static_cast<SelectorClass>(code >> 24); }
    constexpr uint8_t offset() const { return static_cast<uint8_t>(code >> 16); }
    constexpr uint8_t shift() const { return static_cast<uint8_t>(code >> 8); }
    constexpr uint8_t mask() const { return static_cast<uint8_t>(code); }
    constexpr uint8_t count() const { return static_cast<uint8_t>(code); }
    friend constexpr bool operator==(PropertySelector, PropertySelector) = default;
};

constexpr PropertySelector make_selector(SelectorClass kind, uint8_t offset, uint8_t shift, uint8_t mask) {
    return {static_cast<uint32_t>(kind) << 24 | uint32_t{offset} << 16 | uint32_t{shift} << 8 | mask};
}

// Class 0: values computed from the node, by code. Several of them redirect to a selector of the icon's kind.
namespace selector::computed {
inline constexpr PropertySelector common_part_type{0x0};
inline constexpr PropertySelector has_calculation{0x1};  // node header bit 20: the icon has an attached calculation
inline constexpr PropertySelector run_state_bit0{
    0x2};  // of the engine's per-icon word; 1 as the world has no such table
inline constexpr PropertySelector run_state_bit1{0x3};  // 0 as the world has no such table
inline constexpr PropertySelector leaves_as_response{
    0x4};                                             // an Interaction or Decision path handled as a matched response
inline constexpr PropertySelector positioning{0x5};   // how a Display, Motion, Interaction or Movie places its object
inline constexpr PropertySelector world_flag{0x6};    // bit 0 of the icon's word in the per-icon flag table
inline constexpr PropertySelector erase_option{0x7};  // an Interaction's or a response's erase level
inline constexpr PropertySelector no_automatic_erase{0x9};  // a Display, Interaction or Movie, else node header bit 21
}  // namespace selector::computed
inline constexpr uint32_t computed_selector_count = 9;

// The root icon (icon 1): settings of the whole piece, in its kind data.
namespace selector::piece {
inline constexpr PropertySelector title_bar{0x2000102};
inline constexpr PropertySelector menu_bar{0x2000204};
inline constexpr PropertySelector resumes{0x2000308};                // resume a saved session
inline constexpr PropertySelector window_size{0x20004F0};            // the stage kind
inline constexpr PropertySelector links_checked_by_name{0x2010410};  // library links are refound by their names
inline constexpr PropertySelector take_all_palette_entries{0x2010520};
inline constexpr PropertySelector menu_bar_hidden{0x2010640};
inline constexpr PropertySelector page_windows_close_on_go{0x2020204};  // Find and Recent Pages close after a jump
inline constexpr PropertySelector highlight_found_words{0x2080410};
inline constexpr PropertySelector centre_on_screen{0x2080780};
inline constexpr PropertySelector standard_window_metrics{0x20A0204};
inline constexpr PropertySelector task_bar{0x20A0308};              // the task bar shown at the start of a session
inline constexpr PropertySelector system_window_colour{0x20A0410};  // the stage takes the system window colour
inline constexpr PropertySelector system_colours_in_buttons{0x20A0520};
inline constexpr PropertySelector file_name_type{0x20A0640};      // FileNameType
inline constexpr PropertySelector path_type{0x20A0780};           // PathType
inline constexpr PropertySelector recent_pages_count{0x4050002};  // u16: entries of Recent Pages, 0 all
inline constexpr PropertySelector exit_transition{0x4070001};     // raw byte: the transition on quitting
}  // namespace selector::piece

// The common part of an icon attached to an Interaction: its response data.
namespace selector::response {
inline constexpr PropertySelector perpetual{0x1000102};
inline constexpr PropertySelector judged_status{0x100020C};  // 0 not judged, 1 correct, 2 wrong
inline constexpr PropertySelector branch{0x1000430};         // 0 try again, 1 exit, 2 continue, 3 return
inline constexpr PropertySelector erase_option{0x10006C0};
inline constexpr PropertySelector text_matches_any{0x1010102};
inline constexpr PropertySelector text_options{0x1010204};  // the first of the typed-text matching options
inline constexpr PropertySelector time_limit_interruption{0x1010430};
inline constexpr PropertySelector time_limit_restarts{0x1010640};   // for each try
inline constexpr PropertySelector conditional_matching{0x10106C0};  // 0 off, 1 while true, 2 when it turns true
inline constexpr PropertySelector time_limit_shown{0x1010780};
inline constexpr PropertySelector target_accepts_any{0x1090520};
inline constexpr PropertySelector target_drop_placement{0x10906C0};   // 0 stays, 1 back, 2 to the centre
inline constexpr PropertySelector target_area_calculated{0x1090410};  // the area comes from calculated properties
inline constexpr PropertySelector mark_when_matched{0x10B0308};
inline constexpr PropertySelector hot_area_calculated{0x10B0204};      // hot spot: the area comes from calculations
inline constexpr PropertySelector button_area_calculated{0x10B0520};   // button: the area comes from calculations
inline constexpr PropertySelector matched_on_pointer_over{0x10B0520};  // hot spot, hot object
inline constexpr PropertySelector highlight_when_matched{0x10B0640};
inline constexpr PropertySelector button_stays_visible{0x10B0640};
inline constexpr PropertySelector double_click{0x10B0780};    // hot spot, hot object
inline constexpr PropertySelector default_button{0x10B0780};  // button
inline constexpr PropertySelector cursor{0x3090002};          // i16 cursor number, 0 none
inline constexpr PropertySelector button{0x30C0002};          // i16 button number within the piece
}  // namespace selector::response

// The common part of a Decision's path.
namespace selector::path {
inline constexpr PropertySelector leaves_as_response{0x1000520};
}

namespace selector::display {
inline constexpr PropertySelector erase_below{0x2030001};
inline constexpr PropertySelector not_searchable{0x2030204};
inline constexpr PropertySelector opaque{0x2030308};
inline constexpr PropertySelector no_automatic_erase{0x2030410};  // Interaction and Movie too
inline constexpr PropertySelector updates_variables{0x2030520};
inline constexpr PropertySelector movable{0x20306C0};  // Interaction and Movie too
inline constexpr PropertySelector whole_stage_transition{0x2060308};
inline constexpr PropertySelector positioning{0x20604F0};
inline constexpr PropertySelector transition{0x4020001};  // raw byte; Interaction too
}  // namespace selector::display

namespace selector::interaction {
inline constexpr PropertySelector entry_ends_when_full{0x2070001};
inline constexpr PropertySelector empty_entry_never_matches{0x2070102};
inline constexpr PropertySelector entry_erased_on_leaving{0x2070204};
inline constexpr PropertySelector entry_marker_shown{0x2070308};
inline constexpr PropertySelector positioning{0x20704F0};
inline constexpr PropertySelector whole_stage_transition{0x2080204};
inline constexpr PropertySelector whole_stage_erase{0x2080308};
inline constexpr PropertySelector erase_option{0x2080430};
inline constexpr PropertySelector leaves_as_response{0x2080640};  // when every response is perpetual
inline constexpr PropertySelector continue_button{0x2080780};
inline constexpr PropertySelector erase_transition{0x4060001};  // raw byte
}  // namespace selector::interaction

namespace selector::erase {
inline constexpr PropertySelector transition{0x4000001};     // raw byte
inline constexpr PropertySelector update_around{0x2010308};  // update the screen before and after erasing
inline constexpr PropertySelector whole_stage_transition{0x2010410};
inline constexpr PropertySelector mode{0x20105E0};  // 0 the listed objects, 1 all but them, 2 everything
}  // namespace selector::erase

namespace selector::framework {
inline constexpr PropertySelector page_transition{0x4040001};  // raw byte
inline constexpr PropertySelector whole_stage_transition{0x2050780};
}  // namespace selector::framework

namespace selector::motion {
inline constexpr PropertySelector motion_type{0x20004F0};    // MotionType
inline constexpr PropertySelector concurrency{0x200020C};    // 0 wait until done, 1 concurrent, 2 and 3 perpetual
inline constexpr PropertySelector beyond_range{0x2000003};   // 0 stop at the ends, 1 loop, 2 go past
inline constexpr PropertySelector rate_is_speed{0x2010780};  // the rate is seconds per 72 pixels
}  // namespace selector::motion

namespace selector::navigate {
inline constexpr PropertySelector nav_kind{0x20204F0};  // NavKind
inline constexpr PropertySelector no_generated_title{0x2030520};
inline constexpr PropertySelector fixed_page{0x4000002};  // u16 icon number
inline constexpr PropertySelector calls{0x2020308};       // the page is called, and returns to where the move began
inline constexpr PropertySelector search_option_a{0x2020204};
inline constexpr PropertySelector search_options_b{0x2020003};
inline constexpr PropertySelector search_option_c{0x2030780};
inline constexpr PropertySelector second_find_layout{0x2030640};
}  // namespace selector::navigate

namespace selector::wait {
inline constexpr PropertySelector shows_time_left{0x2000410};
inline constexpr PropertySelector continue_button{0x2000520};
inline constexpr PropertySelector ends_on_key{0x2000640};
inline constexpr PropertySelector ends_on_click{0x2000780};
}  // namespace selector::wait

namespace selector::decision {
inline constexpr PropertySelector paths_renewed{0x2000102};  // every path available again on each entry
inline constexpr PropertySelector shows_time_left{0x2000204};
inline constexpr PropertySelector branching{0x2000318};  // DecisionBranching
inline constexpr PropertySelector repeat{0x20005E0};     // DecisionRepeat
}  // namespace selector::decision

namespace selector::sound {
inline constexpr PropertySelector waits_for_previous{0x2020308};
inline constexpr PropertySelector play_mode{0x2020430};    // 0 once, 1 a number of times, 2 until a condition
inline constexpr PropertySelector concurrency{0x20206C0};  // 0 wait, 1 concurrent, 2 perpetual
}  // namespace selector::sound

namespace selector::movie {
inline constexpr PropertySelector play_mode{0x204000F};
inline constexpr PropertySelector positioning{0x20404F0};
inline constexpr PropertySelector takes_palette{0x2050001};
inline constexpr PropertySelector plays_sound{0x2050102};
inline constexpr PropertySelector front_plane{0x2050204};
inline constexpr PropertySelector concurrency{0x2050318};  // 0 wait, 1 go on, 2 perpetual
inline constexpr PropertySelector draw_mode{0x20505E0};
inline constexpr PropertySelector driver_option{0x2060430};
inline constexpr PropertySelector every_frame{0x2060640};
inline constexpr PropertySelector black_transparent{0x2060780};
}  // namespace selector::movie

namespace selector::video {
inline constexpr PropertySelector no_wait{0x2000001};
inline constexpr PropertySelector stop_on_leaving{0x2000102};
inline constexpr PropertySelector has_stop_condition{0x2000204};
inline constexpr PropertySelector control_window{0x2000308};
inline constexpr PropertySelector player_text_flag{0x2000410};  // passed with player message 11 and in VideoText
inline constexpr PropertySelector audio_channel_2{0x2000520};
inline constexpr PropertySelector audio_channel_1{0x2000640};
inline constexpr PropertySelector video_display{0x2000780};
inline constexpr PropertySelector speed{0x2010338};             // 0 do not play, 1 slow, 3 normal, 5 fast
inline constexpr PropertySelector still_frame_mode{0x20106C0};  // 0 none, 1 last frame, 2 end frame
}  // namespace selector::video

}  // namespace qs
