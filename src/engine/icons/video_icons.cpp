/*
 * Runs Video icons on an external player and overlay, reached through VDO commands. Entering an
 * icon adds a poll task, starts the segment in vdo_play_icon and, unless the icon has no_wait,
 * puts the kernel into the waiting state. Nothing here is told when playback ends: vdo_poll_task
 * asks the player, settles the last picture and ends the wait. Triggers, clicks and the control
 * functions act on the player and mostly leave the rest to that poll. They share the device
 * record, whose current_icon decides which triggers and overlay count.
 */
#include "engine/icons/video_icons.h"

#include <algorithm>
#include <cstring>

#include "engine/display/engine_objects.h"
#include "engine/icons/video_window.h"
#include "engine/session/engine_tasks.h"
#include "engine/session/idle.h"
#include "engine/session/session_timing.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/alerts.h"
#include "media/video/video_devices.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/stage_window.h"

namespace qs {

namespace {

// The end of a segment is noticed at the next poll, so the flowline can go on about this much
// later than the video stops.
constexpr uint32_t poll_period_ms = 300;
constexpr int32_t highest_frame = highest_video_frame;
// Playing at this speed sets the `normal` flag of the play command; other speeds rely on the
// VDO_SPEED sent before.
constexpr int32_t normal_speed = 3;
constexpr int32_t fastest_speed = 5;
constexpr uint32_t hold_end_frame = 2;
// The stored object the overlay lies over: its icon number at 2 and its object kind at 6, of 8 bytes.
constexpr size_t overlay_object_at = 2;
// The object kind, two bytes at offset 6, ends the record; place_overlay reads nothing from a
// shorter one.
constexpr size_t overlay_area_size = 8;
constexpr size_t reply_size = 256;
constexpr uint32_t program_instance = 1;

bool option(IconId icon, PropertySelector selector) { return nd_get_property(icon, selector) != 0; }

using Segment = VideoSegment;

// Falls back to the highest frame when the player cannot tell its length, so that segment_of then
// limits by the icon's end frame alone.
int32_t player_length() {
    int32_t length = highest_frame;
    if (vdo_player_call_with(VDO_GET_LENGTH, length) != 0) return highest_frame;
    return length;
}

// Evaluates the frame properties afresh on each call, so they may differ between the start and the
// poll. With a length of 5000, start 100 and end 9000 give limit 5000, end 5000 and forward play.
// The limit is at least 1, but an end below 1 is kept as it is, which is why play and the seeks
// raise their frame to 1.
Segment segment_of(IconId icon) {
    Segment segment;
    segment.start = std::max(0, ex_eval_int_property(icon, tag::expression::start_frame, 0));
    const int32_t end = ex_eval_int_property(icon, tag::expression::end_frame, highest_frame);
    segment.limit = std::max(1, std::min(player_length(), end));
    segment.end = end < segment.limit ? end : segment.limit;
    segment.start = std::min(segment.start, segment.limit);
    segment.reverse = segment.start > segment.end;
    return segment;
}

// Sends a place whose rectangle is left empty; the window and program instance are still filled
// in.
void hide_overlay() {
    VdoPlace place{};
    place.window = static_cast<uint32_t>(ex_presentation_window());
    place.program_instance = program_instance;
    (void)vdo_overlay_call_with(VDO_PLACE, place);
}

// Works out the rectangle anew from the object the current icon names, so current_icon must be set
// before the call. The overlay takes screen coordinates, so this has to run again whenever the
// stage window or the object moves.
void place_overlay() {
    VideoDeviceRecord& record = vdo_record();
    if (!record.overlay_entry) return;
    Rect area;
    const IconId icon = record.current_icon;
    const PropertyAccess item = icon != 0 ? nd_lock_prop(icon, tag::icon::overlay_area) : PropertyAccess{};
    if (item && item.length() >= overlay_area_size) {
        ByteReader in{item.data(), overlay_object_at};
        const uint16_t number = in.u16();
        in.skip(2);
        const auto kind = static_cast<ObjectKind>(in.i16());
        // The stored number means an icon in the same world as the Video icon. When the object has
        // no rectangle, the area is emptied and the overlay gets an empty place.
        if (number > 0 && !ex_obj_get_rect(icon_id(world_of(icon), number), kind, area)) area = {};
        if (number > 0 && !area.empty()) wnd_stage_to_screen_rect(area, true, true);
    }
    VdoPlace place{area.left,       area.top, area.right, area.bottom, static_cast<uint32_t>(ex_presentation_window()),
                   program_instance};
    (void)vdo_overlay_call_with(VDO_PLACE, place);
}

void set_chroma_key(ColorRef color) {
    VideoDeviceRecord& record = vdo_record();
    // Without a presentation window, or on an overlay marked as having no chroma key, nothing is
    // sent and no alert is shown.
    if (ex_presentation_window() == WindowId::none || record.no_chroma_key) return;
    VdoChromaKey key{static_cast<int16_t>(clr_nearest_system_index(color)), static_cast<uint32_t>(color)};
    if (vdo_overlay_call_with(VDO_CHROMA_KEY, key) != 0) {
        (void)msg_alert(video_setup_alert, video_setup_problem::no_chroma_key, record.overlay_name.c_str());
    }
}

// The target is brought into the range from 1 to highest_frame here, so callers may pass a
// segment's end of 0 or less.
void play(int32_t target, bool normal, bool reverse) {
    VdoPlay block{std::clamp(target, 1, highest_frame), normal ? 1 : 0, reverse ? 1 : 0};
    (void)vdo_player_call_with(VDO_PLAY, block);
}

bool devices_ready() { return vdo_open_devices() == video_result::ready; }

void remove_conditions(IconId icon) {
    ex_trig_remove(icon, tag::expression::still_frame_end);
    ex_trig_remove(icon, tag::expression::video_stop);
}

// Ends the icon's wait when the devices have closed under it. A no_wait icon never set the kernel
// waiting for itself, so it has no wait to end.
void end_segment(IconId icon) {
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::video, icon);
    if (!option(icon, selector::video::no_wait)) (void)ex_kernel_end_wait(icon);
}

void vdo_on_condition(IconId icon, PropertyTag property, bool value) {
    VideoDeviceRecord& record = vdo_record();
    // Triggers of an icon that is no longer current must not touch the player, which may be
    // showing another icon's video.
    if (!value || icon != static_cast<IconId>(record.current_icon)) return;
    if (property == tag::expression::still_frame_end) {
        // While the video plays or its control window is open, the condition is ignored and its
        // trigger stays. vdo_poll_task evaluates the same condition itself when the segment is
        // over.
        if (vdo_player_call(VDO_IS_PLAYING) != 0 || vdo_window_open()) return;
        (void)vdo_player_call(VDO_DISPLAY, 0);
        ex_trig_remove(icon, tag::expression::still_frame_end);
        vdo_destroy_window();
    } else if (property == tag::expression::video_stop) {
        (void)vdo_player_call(VDO_STOP);
        // The wait is not ended here: once the player has stopped and the window is gone, the next
        // poll finds both and ends it.
        vdo_destroy_window();
        if (nd_get_property(icon, selector::video::still_frame_mode) != 0 &&
            ex_eval_bool_property(icon, tag::expression::still_frame_end, false)) {
            (void)vdo_player_call(VDO_DISPLAY, 0);
        }
    }
}

void apply_trigger(IconId icon, PropertyTag property, const Value& value) {
    Value copy;
    // A value that cannot be made an integer is dropped, not taken as false.
    if (!ev_value_copy(copy, value) || !ev_convert(copy, ValueType::integer)) return;
    vdo_on_condition(icon, property, copy.integer() != 0);
}

bool is_video(IconId icon) { return icon != 0 && nd_get_kind(icon) == IconKind::video; }

// A waiting Video icon that asks for the control window gets it again.
void open_window_if_asked(IconId icon) {
    if (!option(icon, selector::video::no_wait) && option(icon, selector::video::control_window)) {
        (void)vdo_create_window(icon);
    }
}

}  // namespace

bool vdo_icons_init() {
    ex_trig_set_apply(TriggerKind::video, apply_trigger);
    return true;
}

// With `resume` the player goes on from where it stands: the seek is left out, and so is arming
// the triggers, which the first play did.
void vdo_play_icon(IconId icon, bool resume) {
    VideoDeviceRecord& record = vdo_record();
    hide_overlay();
    set_chroma_key(clr_get_key_color());
    // Set before place_overlay and before the triggers are armed, as both the overlay and
    // vdo_on_condition go by it.
    record.current_icon = static_cast<int32_t>(icon);
    const auto speed = static_cast<int16_t>(nd_get_property(icon, selector::video::speed));
    (void)vdo_player_call(VDO_SPEED, static_cast<uint64_t>(speed));
    record.speed = speed;
    const Segment segment = segment_of(icon);
    if (!resume) (void)vdo_player_call(VDO_SEEK, static_cast<uint64_t>(std::max(1, segment.start)));
    // The audio setting goes out in two steps, first with channel 1 alone and then with both bits.
    // With both channels on, the player gets 1 and then 3; with channel 2 alone, 0 and then 2.
    record.audio = (option(icon, selector::video::audio_channel_1) ? 1 : 0);
    (void)vdo_player_call(VDO_AUDIO, static_cast<uint64_t>(record.audio));
    record.audio |= (option(icon, selector::video::audio_channel_2) ? 2 : 0);
    (void)vdo_player_call(VDO_AUDIO, static_cast<uint64_t>(record.audio));
    (void)vdo_player_call(VDO_OPTION, option(icon, selector::video::player_text_flag) ? 1 : 0);
    (void)vdo_player_call(VDO_DISPLAY, option(icon, selector::video::video_display) ? 1 : 0);
    place_overlay();
    if (ex_perm_get_state().sync_mode == sync_mode::started) {
        (void)ex_perm_sync_reached(sync_mode::started, IconKind::video, icon);
    }
    // At speed 0 no play command is sent, so the player stays at the start frame and the poll can
    // treat the segment as over at once.
    if (speed != 0) play(segment.end, speed == normal_speed, segment.reverse);
    if (!resume) {
        if (nd_get_property(icon, selector::video::still_frame_mode) != 0) {
            (void)ex_trig_add(TriggerKind::video, icon, tag::expression::still_frame_end, trigger_flag::logical);
        }
        if (option(icon, selector::video::has_stop_condition)) {
            (void)ex_trig_add(TriggerKind::video, icon, tag::expression::video_stop, trigger_flag::logical);
        }
    }
}

// Returns true while there is something left to wait for and false when the icon is finished with.
bool vdo_poll_task(int32_t icon_number, int32_t) {
    const auto icon = static_cast<IconId>(icon_number);
    if (!vdo_devices_open()) {
        end_segment(icon);
        return false;
    }
    // An open control window keeps the icon going even when the player stands still, so the user
    // can start it again from there.
    if (vdo_player_call(VDO_IS_PLAYING) != 0 || vdo_window_open()) return true;
    (void)ex_perm_sync_reached(sync_mode::finished, IconKind::video, icon);
    // While the kernel is at another icon, a waiting icon's last picture and wait are left for a
    // later poll.
    if (!option(icon, selector::video::no_wait) && ex_kernel_current_icon() != icon) return true;
    const uint32_t still = nd_get_property(icon, selector::video::still_frame_mode);
    if (still != 0) {
        if (still == hold_end_frame) {
            const int32_t end = segment_of(icon).end;
            // The seek is left out when the player already shows the end frame; otherwise it goes
            // there, at frame 1 or above.
            if (vdo_get_frame() != end) (void)vdo_player_call(VDO_SEEK, static_cast<uint64_t>(std::max(1, end)));
        }
        // If the condition for taking the still frame away is already true, the picture goes off
        // now and the trigger is dropped. Otherwise it stays on until the trigger calls
        // vdo_on_condition.
        if (ex_eval_bool_property(icon, tag::expression::still_frame_end, false)) {
            (void)vdo_player_call(VDO_DISPLAY, 0);
            ex_trig_remove(icon, tag::expression::still_frame_end);
        } else {
            (void)vdo_player_call(VDO_DISPLAY, 1);
        }
    } else {
        (void)vdo_player_call(VDO_DISPLAY, 0);
    }
    if (!ex_kernel_paused() && !option(icon, selector::video::no_wait)) (void)ex_kernel_end_wait(icon);
    // The segment is over, so its stop condition must not act on what the player does next.
    ex_trig_remove(icon, tag::expression::video_stop);
    return false;
}

void vdo_stop_current() {
    VideoDeviceRecord& record = vdo_record();
    if (vdo_devices_open()) vdo_destroy_window();
    if (vdo_devices_open() && vdo_ensure_devices(true) == video_result::ready) {
        hide_overlay();
        (void)vdo_player_call(VDO_STOP);
        (void)vdo_player_call(VDO_DISPLAY, 0);
    }
    // The kind is checked because the remembered number may no longer belong to a Video icon.
    if (record.current_icon != 0 && is_video(static_cast<IconId>(record.current_icon))) {
        remove_conditions(static_cast<IconId>(record.current_icon));
    }
    // Cleared last, since the removal above still needs the icon. From here on vdo_on_condition
    // ignores the old icon's triggers.
    record.current_icon = 0;
}

IconId vdo_current_icon() { return static_cast<IconId>(vdo_record().current_icon); }

void vdo_on_icon_moved(IconId moved) {
    VideoDeviceRecord& record = vdo_record();
    if (!record.overlay_entry || record.current_icon == 0) return;
    const PropertyAccess item = nd_lock_prop(static_cast<IconId>(record.current_icon), tag::icon::overlay_area);
    // Four bytes are enough to compare the number; place_overlay makes its own check for the full
    // record.
    if (!item || item.length() < overlay_object_at + sizeof(uint16_t)) return;
    ByteReader in{item.data(), overlay_object_at};
    const uint16_t number = in.u16();
    if (number > 0 && icon_id(world_of(moved), number) == moved) place_overlay();
}

int32_t ex_video_handler(IconMessage& message) {
    const IconId icon = message.icon;
    switch (message.code) {
        case IconMessageCode::enter: {
            // Without devices the icon does not wait. Its start is still reported, so a
            // synchronisation on it is not left hanging.
            if (vdo_ensure_devices(true) != video_result::ready) {
                (void)ex_perm_sync_reached(sync_mode::started, IconKind::video, icon);
                return 0;
            }
            ex_task_add(EngineTaskKind::video_poll, static_cast<int32_t>(icon), 0, poll_period_ms);
            vdo_play_icon(icon, false);
            if (option(icon, selector::video::has_stop_condition)) {
                Value value;
                // Evaluated once right after the start, so that a condition already true stops the
                // video just begun. A waiting icon still enters the wait below, and the poll ends
                // it.
                if (ex_eval_property(icon, tag::expression::video_stop, value) == EvError::none) {
                    apply_trigger(icon, tag::expression::video_stop, value);
                }
            }
            if (!option(icon, selector::video::no_wait)) {
                ex_kernel_set_state(KernelState::waiting);
                if (option(icon, selector::video::control_window)) (void)vdo_create_window(icon);
            }
            return 0;
        }
        case IconMessageCode::mouse:
        case IconMessageCode::key:
            // A click or a key stops the video of an icon that asks for it.
            if (!option(icon, selector::video::stop_on_leaving)) return 0;
            // The player stops and the window closes, and the next poll then ends the wait. The 1
            // returned differs from the 0 of an event left alone.
            vdo_player_stop();
            vdo_destroy_window();
            return 1;
        default: return 0;
    }
}

Error ex_video_state_handler(ModuleMessage& message) {
    VideoDeviceRecord& record = vdo_record();
    // Worked out before the switch and without opening devices, so that stopping or discarding a
    // session does not start up a player that was never used.
    const bool ready = vdo_devices_open() && vdo_player_call(VDO_STATUS) == 0;
    switch (message.code) {
        case ModuleCode::program_start: vdo_read_settings(); break;
        case ModuleCode::new_session: message.size = 0; break;
        case ModuleCode::restore:
            // Opens the devices if need be and plays the segment from its start, unlike resume,
            // which goes on from the player's position.
            if (const IconId icon = ex_kernel_current_icon(); is_video(icon) && devices_ready()) {
                vdo_play_icon(icon, false);
                open_window_if_asked(icon);
            }
            break;
        case ModuleCode::end_session:
            vdo_term();
            vdo_destroy_window();
            break;
        case ModuleCode::discard:
            if (ready) {
                (void)vdo_player_call(VDO_RESTART);
                (void)vdo_player_call(VDO_STOP);
                // With no current icon, triggers that are still armed can no longer reach the
                // player.
                record.current_icon = 0;
                vdo_destroy_window();
            }
            break;
        case ModuleCode::pause:
            if (ready) (void)vdo_player_call(VDO_STOP);
            vdo_destroy_window();
            break;
        case ModuleCode::resume:
            if (const IconId icon = ex_kernel_current_icon();
                ex_kernel_state() == KernelState::waiting && is_video(icon)) {
                vdo_play_icon(icon, true);
                open_window_if_asked(icon);
            }
            break;
        case ModuleCode::window_first_shown:
        case ModuleCode::window_moved:
            // The overlay lies in screen coordinates, so it has to follow the window.
            if (record.overlay_entry && record.current_icon != 0 && ex_presentation_window() != WindowId::none) {
                place_overlay();
            }
            break;
        case ModuleCode::window_closing:
            if (ready) {
                (void)vdo_player_call(VDO_STOP);
                hide_overlay();
            }
            vdo_destroy_window();
            break;
        default: break;
    }
    return Error::none;
}

int32_t vdo_get_length() { return is_video(vdo_current_icon()) ? player_length() : highest_frame; }

// Gives 0 when the player cannot answer, a value below the lowest frame that play and the seeks
// send.
int32_t vdo_get_frame() {
    int32_t frame = 0;
    return vdo_player_call_with(VDO_GET_FRAME, frame) == 0 ? frame : 0;
}

int32_t vdo_refresh_frame() {
    (void)vdo_open_devices();
    return vdo_get_frame();
}

// The same test as in vdo_poll_task: an open control window counts as not stopped.
bool vdo_is_stopped() { return !vdo_window_open() && vdo_player_call(VDO_IS_PLAYING) == 0; }

VideoSegment vdo_current_segment() { return segment_of(vdo_current_icon()); }

bool vdo_is_available() {
    (void)vdo_open_devices();
    return vdo_devices_usable();
}

void vdo_seek(int32_t frame) {
    if (devices_ready()) (void)vdo_player_call(VDO_SEEK, static_cast<uint64_t>(std::max(1, frame)));
}

void vdo_player_stop() {
    if (devices_ready()) (void)vdo_player_call(VDO_STOP);
}

void vdo_display(bool on) {
    if (devices_ready()) (void)vdo_player_call(VDO_DISPLAY, on ? 1 : 0);
}

// The channel is a mask: 1, 2 or 3 for both. With both on, switching channel 1 off gives 3 & ~1 =
// 2, so channel 2 stays on.
void vdo_sound(int32_t channel, bool on) {
    if (channel < 1 || channel > 3 || !devices_ready()) return;
    VideoDeviceRecord& record = vdo_record();
    record.audio = on ? (record.audio | channel) : (record.audio & ~channel);
    (void)vdo_player_call(VDO_AUDIO, static_cast<uint64_t>(record.audio));
}

// The sign gives the direction and the size the speed: -3 plays backward at normal speed to the
// segment's start. 0 stops the player and leaves the recorded speed as it was.
void vdo_speed(int32_t speed) {
    if (speed < -fastest_speed || speed > fastest_speed || !devices_ready()) return;
    if (speed == 0) {
        (void)vdo_player_call(VDO_STOP);
        return;
    }
    const Segment segment = segment_of(vdo_current_icon());
    const int32_t magnitude = std::abs(speed);
    // Kept without the sign, because vdo_play_to compares it with normal_speed and finds its
    // direction from the frames.
    vdo_record().speed = static_cast<int16_t>(magnitude);
    (void)vdo_player_call(VDO_SPEED, static_cast<uint64_t>(magnitude));
    if (speed > 0) {
        play(segment.limit, magnitude == normal_speed, false);
    } else {
        play(segment.start, magnitude == normal_speed, true);
    }
}

void vdo_text(std::string_view text, int32_t length) {
    if (!devices_ready()) return;
    // A string_view need not end in a null, so the copy supplies the terminated text that the
    // block points to; it must live until the call returns.
    const std::string copy{text};
    const IconId icon = vdo_current_icon();
    VdoText block{copy.c_str(), static_cast<uint16_t>(length),
                  is_video(icon) && option(icon, selector::video::player_text_flag) ? 1u : 0u};
    (void)vdo_player_call_with(VDO_TEXT, block);
}

void vdo_play_to(int32_t frame) {
    const bool normal = vdo_record().speed == normal_speed;
    if (!devices_ready()) return;
    // The direction follows from where the player stands: at frame 200, playing to 50 goes
    // backward and to 300 forward.
    play(frame, normal, frame < vdo_get_frame());
}

void vdo_step(bool backward) {
    if (devices_ready()) (void)vdo_player_call(backward ? VDO_STEP_BACKWARD : VDO_STEP_FORWARD);
}

// Returns an empty string when the devices are not ready, when the command fails and when the
// reply is empty, so a caller cannot tell these apart.
std::string vdo_send(std::string_view text, int32_t length) {
    if (!devices_ready()) return {};
    const std::string copy{text};
    char reply[reply_size] = {};
    VdoSend block{copy.c_str(), length, reply};
    if (vdo_player_call_with(VDO_SEND, block) != 0) return {};
    // The length is capped at 255, so a reply that fills the buffer without a final null is cut
    // there and not read past its end.
    return std::string(reply, strnlen(reply, reply_size - 1));
}

void vdo_chroma_key(ColorRef color) {
    // vdo_play_icon calls set_chroma_key directly after its callers' own device handling; this
    // entry has to check for itself.
    if (devices_ready()) set_chroma_key(color);
}

}  // namespace qs
