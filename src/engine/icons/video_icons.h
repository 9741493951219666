// Video icons: a segment of the external video source played through the video devices, from a start frame to an
// end frame at a speed, with its audio channels, its display and the overlay placed over an object of the stage;
// the flowline waits until the segment has played, polled every 300 ms, or goes on. Conditions stop the video or
// end a still frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/kernel/kernel.h"
#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "platform/gfx/color.h"

namespace qs {

[[nodiscard]] bool vdo_icons_init();

int32_t ex_video_handler(IconMessage& message);
Error ex_video_state_handler(ModuleMessage& message);
// The engine's video task: true while the segment is to be polled again.
bool vdo_poll_task(int32_t icon_number, int32_t);

void vdo_play_icon(IconId icon, bool resume);
void vdo_stop_current();
IconId vdo_current_icon();
void vdo_on_icon_moved(IconId moved);

inline constexpr int32_t highest_video_frame = 65535;

// The frames of the current Video icon's segment (Data model of the Video icon).
struct VideoSegment {
    int32_t start = 0;
    int32_t limit = 1;
    int32_t end = 1;
    bool reverse = false;
};
VideoSegment vdo_current_segment();

// What the system variables and the media functions read and do.
int32_t vdo_get_length();
int32_t vdo_get_frame();
int32_t vdo_refresh_frame();
bool vdo_is_stopped();
bool vdo_is_available();
void vdo_seek(int32_t frame);
void vdo_player_stop();

// The video functions, each opening the devices first.
void vdo_display(bool on);
void vdo_sound(int32_t channel, bool on);
void vdo_speed(int32_t speed);
void vdo_text(std::string_view text, int32_t length);
void vdo_play_to(int32_t frame);
void vdo_step(bool backward);
std::string vdo_send(std::string_view text, int32_t length);
void vdo_chroma_key(ColorRef color);

}  // namespace qs
