#include "media/video/video_devices.h"

#include <cstring>
#include <optional>

#include "foundation/files/settings.h"
#include "foundation/messages/alerts.h"
#include "media/movies/movie_drivers.h"
#include "media/video/video_setup.h"
#include "platform/os/case_blind.h"
#include "platform/os/windows_paths.h"

namespace qs {

namespace {

// The chosen device's number lies here in a driver's instance data.
constexpr size_t device_index_at = 4;
constexpr int16_t failed_open = -3;
constexpr int32_t no_video_length = 65535;

inline constexpr AlertNumber cannot_communicate_alert{18};
inline constexpr AlertNumber no_devices_alert{208};
constexpr int setup_button = 1;
constexpr int32_t player_subtext = 1;
constexpr int32_t overlay_subtext = 2;

VideoDeviceRecord record;

void answer_int(uint64_t parameter, int32_t value) {
    if (parameter == 0) return;
    auto* out = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(parameter));
    *out = value;
}

// The entry of a device named "None", or of video switched off: every call succeeds without effect.
int16_t silent_stub(void*, int32_t message, uint64_t parameter) {
    if (message == VDO_GET_FRAME) answer_int(parameter, 0);
    if (message == VDO_GET_LENGTH) answer_int(parameter, no_video_length);
    if (message == VDO_STATUS) answer_int(parameter, 1);
    return 0;
}

// The entry of a device whose driver would not load or that would not open.
int16_t failing_stub(void* instance, int32_t message, uint64_t parameter) {
    if (message == VDO_OPEN) {
        const uint16_t index = 1;
        if (instance) vdo_set_device_index(static_cast<uint8_t*>(instance), index);
        return failed_open;
    }
    return silent_stub(instance, message, parameter);
}

bool is_stub(VdoEntry entry) { return entry == silent_stub || entry == failing_stub; }

bool is_none(const std::string& name) { return os::equal_case_blind(name, no_video_device); }

// A driver module's entry, with the module that holds it; none when it would not load or lacks the entry.
VdoEntry load_entry(const std::string& path, os::ModuleId& module) {
    auto loaded = os::load_module(path);
    if (!loaded) return nullptr;
    auto* entry = reinterpret_cast<VdoEntry>(os::module_symbol(*loaded, VDO_ENTRY_SYMBOL));
    if (!entry) {
        (void)os::free_module(*loaded);
        return nullptr;
    }
    module = *loaded;
    return entry;
}

// Finds the chosen device among the driver's and keeps its index in the instance data.
bool find_device(VdoEntry entry, std::array<uint8_t, VDO_INSTANCE_SIZE>& data, uint16_t kind, const std::string& name) {
    if (entry == silent_stub) return true;
    if (!entry) return false;
    VdoDriverInfo info{};
    if (entry(nullptr, VDO_DRIVER_INFO, reinterpret_cast<uintptr_t>(&info)) != 0) return false;
    if (info.version != VDO_DRIVER_VERSION) return false;
    for (uint16_t index = kind == VDO_KIND_PLAYER ? info.players : info.overlays; index >= 1; --index) {
        VdoDeviceName device{};
        device.index = index;
        device.kind = kind;
        if (entry(data.data(), VDO_DEVICE_NAME, reinterpret_cast<uintptr_t>(&device)) != 0) continue;
        if (os::equal_case_blind(std::string(device.name, strnlen(device.name, sizeof device.name)), name)) {
            vdo_set_device_index(data.data(), index);
            return true;
        }
    }
    return false;
}

int32_t give_up() {
    vdo_close_devices();
    vdo_unload_drivers();
    vdo_install_failing_stubs();
    return video_result::given_up;
}

// Cancelling the setup answers the dialog's result; choosing devices opens them.
int32_t run_setup() {
    vdo_close_devices();
    const int32_t chosen = vdo_run_setup_dialog();
    return chosen != 0 ? chosen : vdo_open_devices();
}

}  // namespace

VideoDeviceRecord& vdo_record() { return record; }

void vdo_set_device_index(uint8_t* instance, uint16_t index) {
    std::memcpy(instance + device_index_at, &index, sizeof index);
}

void vdo_init() { record = VideoDeviceRecord{}; }

void vdo_read_settings() {
    vdo_unload_drivers();
    record = VideoDeviceRecord{};
    record.port = ini_get_string(setting::video_port);
    record.player_name = ini_get_string(setting::video_player);
    record.overlay_name = ini_get_string(setting::video_overlay);
    const std::optional<std::string> folder = vdo_driver_folder();
    const auto driver_path = [&](const TextSetting& setting) {
        const std::string file = ini_get_string(setting);
        return file.empty() || !folder ? std::string{} : *folder + file;
    };
    record.player_driver = driver_path(setting::video_player_driver);
    record.overlay_driver = driver_path(setting::video_overlay_driver);
}

void vdo_write_settings() {
    (void)ini_put_string(setting::video_port, record.port);
    (void)ini_put_string(setting::video_player, record.player_name);
    const auto exists = [](const std::string& path) { return !path.empty() && !failed(os::check_module_image(path)); };
    (void)ini_put_string(setting::video_player_driver,
                         exists(record.player_driver) ? std::string(os::name_of(record.player_driver)) : std::string{});
    (void)ini_put_string(setting::video_overlay, record.overlay_name);
    (void)ini_put_string(setting::video_overlay_driver, exists(record.overlay_driver)
                                                            ? std::string(os::name_of(record.overlay_driver))
                                                            : std::string{});
}

int32_t vdo_load_drivers() {
    bool player_failed = false;
    if (is_none(record.player_name)) {
        record.player_entry = silent_stub;
    } else if (!record.player_name.empty() && !record.port.empty() && !record.player_driver.empty()) {
        record.player_entry = load_entry(record.player_driver, record.player_module);
        if (!record.player_entry) {
            record.player_entry = failing_stub;
            player_failed = true;
        }
    } else {
        player_failed = true;
    }
    if (is_none(record.overlay_name)) {
        record.overlay_entry = silent_stub;
        return player_failed ? video_result::player_failed : video_result::ready;
    }
    bool overlay_failed = true;
    if (!record.overlay_name.empty() && !record.overlay_driver.empty()) {
        // One module may serve both devices; it is then loaded, and counted, twice.
        record.overlay_entry = load_entry(record.overlay_driver, record.overlay_module);
        overlay_failed = record.overlay_entry == nullptr;
        if (overlay_failed) record.overlay_entry = failing_stub;
    }
    if (player_failed) return video_result::player_failed;
    return overlay_failed ? video_result::overlay_failed : video_result::ready;
}

void vdo_unload_drivers() {
    if (record.player_module != os::ModuleId::none) (void)os::free_module(record.player_module);
    if (record.overlay_module != os::ModuleId::none) (void)os::free_module(record.overlay_module);
    record.player_module = os::ModuleId::none;
    record.overlay_module = os::ModuleId::none;
    record.player_entry = nullptr;
    record.overlay_entry = nullptr;
}

int16_t vdo_player_call(int32_t message, uint64_t parameter) {
    return record.player_entry ? record.player_entry(record.player_data.data(), message, parameter)
                               : int16_t{video_result::player_failed};
}

int16_t vdo_overlay_call(int32_t message, uint64_t parameter) {
    return record.overlay_entry ? record.overlay_entry(record.overlay_data.data(), message, parameter)
                                : int16_t{video_result::overlay_failed};
}

void vdo_install_silent_stubs() {
    record.player_entry = silent_stub;
    record.overlay_entry = silent_stub;
}

void vdo_install_failing_stubs() {
    record.player_entry = failing_stub;
    record.overlay_entry = failing_stub;
}

void vdo_close_devices() {
    (void)vdo_player_call(VDO_CLOSE);
    (void)vdo_overlay_call(VDO_OVERLAY_CLOSE);
}

bool vdo_devices_open() { return record.player_entry && record.overlay_entry; }

bool vdo_devices_usable() {
    return vdo_devices_open() && !is_stub(record.player_entry) && !is_stub(record.overlay_entry) &&
           vdo_player_call(VDO_STATUS) == 0;
}

namespace {

// Finds and opens the player, then the overlay; the result names the device whose step failed. A device that is
// not found is a failure, not a ready device behind the failing stub.
int32_t open_player_and_overlay() {
    if (!find_device(record.player_entry, record.player_data, VDO_KIND_PLAYER, record.player_name)) {
        return video_result::player_failed;
    }
    if (!find_device(record.overlay_entry, record.overlay_data, VDO_KIND_OVERLAY, record.overlay_name)) {
        return video_result::overlay_failed;
    }
    if (vdo_player_call(VDO_OPEN, reinterpret_cast<uintptr_t>(record.port.c_str())) != 0) {
        return video_result::player_failed;
    }
    if (vdo_overlay_call(VDO_OVERLAY_OPEN) != 0) return video_result::overlay_failed;
    return video_result::ready;
}

}  // namespace

int32_t vdo_open_devices() {
    if (vdo_devices_open()) return video_result::ready;
    vdo_read_settings();
    if (const int32_t loaded = vdo_load_drivers(); loaded != video_result::ready) return loaded;
    const int32_t failed_step = open_player_and_overlay();
    if (failed_step == video_result::ready) {
        VdoOverlayInfo info{};
        info.index = 0;
        if (vdo_overlay_call_with(VDO_OVERLAY_INFO, info) == 0) record.no_chroma_key = info.chroma_key == 0;
        return video_result::ready;
    }
    vdo_close_devices();
    vdo_unload_drivers();
    vdo_install_failing_stubs();
    return failed_step;
}

int32_t vdo_ensure_devices(bool ask) {
    const bool configured = (!record.player_name.empty() && !is_none(record.player_name)) ||
                            (!record.overlay_name.empty() && !is_none(record.overlay_name));
    const bool both_failing = record.player_entry == failing_stub && record.overlay_entry == failing_stub;
    if (configured && !both_failing) {
        const int32_t opened = vdo_open_devices();
        if (opened == video_result::ready && record.player_entry != failing_stub &&
            record.overlay_entry != failing_stub && vdo_player_call(VDO_STATUS) == 0) {
            return video_result::ready;
        }
        if (!ask) return video_result::not_usable;
        const int32_t device = opened == video_result::player_failed ? player_subtext : overlay_subtext;
        return msg_alert(cannot_communicate_alert, device) == setup_button ? run_setup() : give_up();
    }
    if (configured || both_failing || !ask) return video_result::not_usable;
    return msg_alert(no_devices_alert) == setup_button ? run_setup() : give_up();
}

void vdo_term() {
    if (vdo_devices_open()) {
        if (vdo_player_call(VDO_STATUS) == 0) {
            (void)vdo_player_call(VDO_STOP);
            (void)vdo_player_call(VDO_DISPLAY, 0);
        }
        vdo_close_devices();
    }
    vdo_unload_drivers();
    record.current_icon = 0;
}

}  // namespace qs
