// Where button records come from: the program's table of 39 system buttons (the standard native buttons and those
// of the video control window) and the button record of each world, one item per button the piece defines. Also
// the piece's default button and the sound that a state plays.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/flowline/chunk_list.h"
#include "foundation/flowline/node_record.h"
#include "presentation/buttons/button_record.h"

namespace qs {

// World << 16 | button number; numbers below 39 name system buttons whatever the world part says.
using ButtonId = uint32_t;

inline constexpr uint16_t system_button_count = 39;

namespace system_button {
inline constexpr uint16_t windows = 0;
inline constexpr uint16_t macintosh = 1;
inline constexpr uint16_t windows_check_box = 2;
inline constexpr uint16_t macintosh_check_box = 3;
inline constexpr uint16_t windows_radio = 4;
inline constexpr uint16_t macintosh_radio = 5;
inline constexpr uint16_t windows95 = 6;
inline constexpr uint16_t windows95_check_box = 7;
inline constexpr uint16_t windows95_radio = 8;
inline constexpr uint16_t first_video_control = 14;
inline constexpr uint16_t video_control_count = 9;
}  // namespace system_button

// The version of button data that a world's record must have at least; older data is reported, then used.
inline constexpr uint16_t current_button_version = 4;

constexpr ButtonId btn_make_id(WorldNumber world, uint16_t number) { return uint32_t{world} << 16 | number; }
constexpr WorldNumber btn_world(ButtonId id) { return static_cast<WorldNumber>(id >> 16); }
constexpr uint16_t btn_number(ButtonId id) { return static_cast<uint16_t>(id & 0xFFFF); }
constexpr bool btn_is_system(ButtonId id) { return btn_number(id) < system_button_count; }

// The zeroed system table with the video control buttons filled in.
[[nodiscard]] bool btn_startup();
void btn_shutdown();

// Reports old button data of any world that opens; for the running piece's world, fills the standard buttons
// with its default text style.
void btn_init_standard(WorldNumber world);
uint16_t btn_table_version(WorldNumber world);

// A copy of the record: the system entry, or the item of the world's record; none when the item is missing or
// too short to be a record.
std::optional<ButtonRecord> btn_record(ButtonId id);
bool btn_valid(ButtonId id);

// The button of continue buttons. One that names no button becomes the standard push button of the shell, and
// the piece is told so.
ButtonId btn_get_default_id(WorldNumber world);

// What the state's sound plays: the data records of its item of the button's sound record, their owner the
// button's world; none when the state has no sound.
std::optional<ChunkList> btn_state_sound(ButtonId id, DrawingState state);

}  // namespace qs
