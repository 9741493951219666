// The tags of icon property groups, by meaning, in one place. Tags below 1000 hold data; 1000 to 1999 the compiled
// expressions of properties; the same tag plus 2000 that expression's dependency list. A tag means what it means
// on the icons it is read on, so the tables are by icon.
#pragma once

#include <cstdint>

namespace qs {

using PropertyTag = uint16_t;

inline constexpr PropertyTag first_expression_tag = 1000;
inline constexpr PropertyTag last_expression_tag = 1999;
// An expression property's dependency list is kept under its tag plus this.
inline constexpr PropertyTag dependency_tag_offset = 2000;
// Properties in this range are read from the library icon that an icon links to.
inline constexpr PropertyTag first_library_tag = 2000;
inline constexpr PropertyTag last_library_tag = 2998;

constexpr bool is_expression_tag(PropertyTag tag) { return tag >= first_expression_tag && tag <= last_expression_tag; }
constexpr PropertyTag dependency_tag(PropertyTag expression) {
    return static_cast<PropertyTag>(expression + dependency_tag_offset);
}

// Data items of the root icon: the piece's own settings.
namespace tag::piece {
inline constexpr PropertyTag title = 20;
inline constexpr PropertyTag stage_rect = 21;            // 4 x i16: the window's place, and its size for a sized stage
inline constexpr PropertyTag continue_label = 22;        // the text of continue buttons
inline constexpr PropertyTag background_colour = 26;     // COLORREF
inline constexpr PropertyTag key_colour = 31;            // COLORREF of video overlays
inline constexpr PropertyTag palette = 36;               // a LOGPALETTE
inline constexpr PropertyTag search_path = 38;           // the piece's own SearchPath
inline constexpr PropertyTag default_button = 59;        // ButtonId of continue buttons
inline constexpr PropertyTag highlight_colour = 60;      // 4 bytes: found words in page search
inline constexpr PropertyTag exit_transition_name = 63;  // a plug-in transition: its name, then id and settings
inline constexpr PropertyTag exit_transition_id = 64;
inline constexpr PropertyTag exit_transition_settings = 65;
}  // namespace tag::piece

// Data items of other icons.
namespace tag::icon {
inline constexpr PropertyTag offset = 5;                   // two i16: a display's place from its item position
inline constexpr PropertyTag button_rect = 6;              // four i16, or two for a position only
inline constexpr PropertyTag clock_position = 7;           // two i16: the time-limit clock's centre
inline constexpr PropertyTag control_window_position = 8;  // two i16: a Video icon's control window
inline constexpr PropertyTag optional_keys = 10;           // text: a response's keys; an Interaction's terminating keys
inline constexpr PropertyTag erase_list = 11;              // {u16 icon number, u16 ObjectKind} entries
inline constexpr PropertyTag motion_object = 12;           // i16 icon, i16 ObjectKind, i16 dx, i16 dy
inline constexpr PropertyTag entry_field_rect = 13;        // four i16
inline constexpr PropertyTag path = 15;                    // 32-byte path points
inline constexpr PropertyTag line_or_area = 16;            // four i16: the ends of a line or the corners of an area
inline constexpr PropertyTag entry_text_style = 17;        // packed text whose style the entry field takes
inline constexpr PropertyTag frame_movie = 28;             // internal frame-movie data
inline constexpr PropertyTag hot_objects = 30;             // {i16 icon number, i16 ObjectKind} entries
inline constexpr PropertyTag overlay_area = 32;            // a Video icon's overlay
inline constexpr PropertyTag driver_movie = 33;            // movie data of a movie played by a driver
inline constexpr PropertyTag chunk_list = 35;              // the icon's data records
inline constexpr PropertyTag target_objects = 39;          // {i16 icon number, i16 ObjectKind} entries
inline constexpr PropertyTag movie_file = 54;              // the file reference of a driver movie
// A plug-in transition is named by an item, its identifier by the next and its settings by the one after.
inline constexpr PropertyTag transition_name = 63;
inline constexpr PropertyTag erase_transition_name = 67;  // an Interaction's, on leaving
}  // namespace tag::icon

// Expression properties.
namespace tag::expression {
inline constexpr PropertyTag calculation = 1001;  // the attached calculation
inline constexpr PropertyTag repetitions = 1002;  // Decision
inline constexpr PropertyTag repeat_until = 1003;
inline constexpr PropertyTag calculated_path = 1004;
inline constexpr PropertyTag decision_time_limit = 1005;
inline constexpr PropertyTag entry_max_characters = 1006;  // Interaction's text-entry field
inline constexpr PropertyTag wait_time_limit = 1007;
inline constexpr PropertyTag active_if = 1008;  // responses
inline constexpr PropertyTag time_limit = 1009;
inline constexpr PropertyTag tries_limit = 1010;
inline constexpr PropertyTag condition = 1011;
inline constexpr PropertyTag motion_rate = 1012;
inline constexpr PropertyTag motion_layer = 1013;
inline constexpr PropertyTag first_frame = 1014;  // Movie
inline constexpr PropertyTag last_frame = 1015;
inline constexpr PropertyTag frame_rate = 1016;
inline constexpr PropertyTag repeat_count = 1017;
inline constexpr PropertyTag stop_condition = 1018;
inline constexpr PropertyTag repeat_count_until = 1019;
inline constexpr PropertyTag playback_rate = 1020;  // Sound, percent
inline constexpr PropertyTag begin_condition = 1021;
inline constexpr PropertyTag play_times = 1022;
inline constexpr PropertyTag play_until = 1023;
inline constexpr PropertyTag move_when = 1024;  // Motion, and a display's position variables
inline constexpr PropertyTag position_x = 1025;
inline constexpr PropertyTag position_y = 1026;
inline constexpr PropertyTag begin_x = 1027;
inline constexpr PropertyTag begin_y = 1028;
inline constexpr PropertyTag end_x = 1029;
inline constexpr PropertyTag end_y = 1030;
inline constexpr PropertyTag still_frame_end = 1031;  // Video
inline constexpr PropertyTag video_stop = 1032;
inline constexpr PropertyTag start_frame = 1033;
inline constexpr PropertyTag end_frame = 1034;
inline constexpr PropertyTag minimum_words = 1035;  // text-entry responses
inline constexpr PropertyTag entry_x = 1036;
inline constexpr PropertyTag entry_y = 1037;
inline constexpr PropertyTag entry_width = 1038;
inline constexpr PropertyTag entry_height = 1039;
inline constexpr PropertyTag area_left = 1040;  // calculated response areas
inline constexpr PropertyTag area_top = 1041;
inline constexpr PropertyTag area_width = 1042;
inline constexpr PropertyTag area_height = 1043;
inline constexpr PropertyTag layer = 1044;
inline constexpr PropertyTag calculated_page = 1045;  // Navigate
inline constexpr PropertyTag words_to_find = 1046;
inline constexpr PropertyTag transition_duration = 1047;
inline constexpr PropertyTag transition_smoothness = 1048;
inline constexpr PropertyTag erase_transition_duration = 1049;  // an Interaction's, on leaving
inline constexpr PropertyTag erase_transition_smoothness = 1050;
}  // namespace tag::expression

}  // namespace qs
