// Video devices: the one record of the videodisc player and the overlay card that Video icons drive, the "Video"
// section of the settings, loading their drivers and calling them, opening the devices and asking the learner what
// to do when they cannot be used. A device without a working driver gets a stub entry that answers every call
// without effect, so that a piece never stops for want of video.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/messages/alert_template.h"
#include "platform/os/modules.h"
#include "quillscape/video_driver.h"

namespace qs {

struct VideoDeviceRecord {
    std::string player_driver;  // Windows paths of the driver modules
    std::string overlay_driver;
    std::string player_name;  // "None" for no player
    std::string overlay_name;
    std::string port;  // at most 4 characters
    std::array<uint8_t, VDO_INSTANCE_SIZE> player_data{};
    std::array<uint8_t, VDO_INSTANCE_SIZE> overlay_data{};
    int32_t current_icon = 0;  // the Video icon that owns the devices now
    VdoEntry player_entry = nullptr;
    VdoEntry overlay_entry = nullptr;
    os::ModuleId player_module = os::ModuleId::none;
    os::ModuleId overlay_module = os::ModuleId::none;
    int32_t audio = 0;  // bit 0 channel 1, bit 1 channel 2
    int16_t speed = 0;  // the last speed sent to the player
    bool no_chroma_key = false;
};

// What vdo_load_drivers, vdo_open_devices and vdo_ensure_devices answer.
namespace video_result {
inline constexpr int32_t ready = 0;
inline constexpr int32_t player_failed = 1;
inline constexpr int32_t overlay_failed = 2;
inline constexpr int32_t not_usable = 1;
inline constexpr int32_t given_up = 2;
}  // namespace video_result

// The device a setting names when there is none, and the room of a device's name, terminator included.
inline constexpr std::string_view no_video_device = "None";
inline constexpr size_t video_device_name_size = 22;

// Puts the driver's number of the chosen device into the driver's instance data, where the driver looks for it.
void vdo_set_device_index(uint8_t* instance, uint16_t index);

// The alert that tells what went wrong with the video devices, and its subtexts.
inline constexpr AlertNumber video_setup_alert{19};
namespace video_setup_problem {
inline constexpr int32_t nothing_selected = 1;
inline constexpr int32_t no_answer = 2;
inline constexpr int32_t driver_not_loaded = 3;
inline constexpr int32_t no_chroma_key = 5;
}  // namespace video_setup_problem

VideoDeviceRecord& vdo_record();

void vdo_init();
void vdo_read_settings();
void vdo_write_settings();
int32_t vdo_load_drivers();
void vdo_unload_drivers();
// The driver's answer; 1 (player) or 2 (overlay) without an entry.
int16_t vdo_player_call(int32_t message, uint64_t parameter = 0);
int16_t vdo_overlay_call(int32_t message, uint64_t parameter = 0);
template <typename Block>
int16_t vdo_player_call_with(int32_t message, Block& block) {
    return vdo_player_call(message, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&block)));
}
template <typename Block>
int16_t vdo_overlay_call_with(int32_t message, Block& block) {
    return vdo_overlay_call(message, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&block)));
}

// Stub entries in place of both drivers: the silent one of video switched off, or the failing one of devices that
// would not load or open.
void vdo_install_silent_stubs();
void vdo_install_failing_stubs();
// Messages 2 and 26.
void vdo_close_devices();

bool vdo_devices_open();
// Neither entry a stub and the player ready.
bool vdo_devices_usable();
int32_t vdo_open_devices();
// With `ask`, alerts 18 and 208 let the learner go on without video; ready, not usable, or given up.
int32_t vdo_ensure_devices(bool ask);
void vdo_term();

}  // namespace qs
