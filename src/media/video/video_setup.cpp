#include "media/video/video_setup.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/alerts.h"
#include "foundation/messages/wait_cursor.h"
#include "foundation/messages/window_table.h"
#include "media/movies/movie_drivers.h"
#include "media/video/video_devices.h"
#include "platform/os/case_blind.h"
#include "platform/os/integers.h"
#include "platform/os/scope.h"
#include "platform/os/serial_ports.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "presentation/windows/dialog_controls.h"
#include "presentation/windows/floating_dialogs.h"

namespace qs {

namespace {

constexpr uint16_t setup_layout = 221;
constexpr int32_t player_list = 100;
constexpr int32_t port_list = 101;
constexpr int32_t overlay_list = 104;
constexpr intptr_t chosen = 0;
constexpr intptr_t cancelled = 2;

inline constexpr AlertNumber nothing_to_set_up_alert{17};
constexpr int32_t no_ports = 1;
constexpr int32_t no_memory = 2;
constexpr int32_t no_drivers = 3;

// A device a driver offers. The first two entries are the "None" player and the "None" overlay.
struct DeviceEntry {
    uint16_t kind = VDO_KIND_PLAYER;
    std::string name;
    std::string driver_file;  // in the program folder; empty for "None"
    uint16_t index = 0;
    bool hidden = false;
};

struct SetupState {
    std::vector<DeviceEntry> devices;
};

std::string name_text(const char* field, size_t size) { return {field, strnlen(field, size)}; }

void add_driver_devices(std::vector<DeviceEntry>& devices, const std::string& path, VdoEntry entry) {
    VdoDriverInfo info{};
    if (entry(nullptr, VDO_DRIVER_INFO, reinterpret_cast<uintptr_t>(&info)) != 0) return;
    if (info.version != VDO_DRIVER_VERSION) return;
    const std::string file(os::name_of(path));
    const auto add = [&](uint16_t kind, uint16_t index, bool hidden) {
        VdoDeviceName device{};
        device.index = index;
        device.kind = kind;
        if (entry(nullptr, VDO_DEVICE_NAME, reinterpret_cast<uintptr_t>(&device)) != 0) return;
        devices.push_back({kind, name_text(device.name, sizeof device.name), file, index, hidden});
    };
    for (uint16_t index = info.players; index >= 1; --index) {
        VdoPlayerInfo player{};
        player.index = index;
        const bool answered = entry(nullptr, VDO_PLAYER_INFO, reinterpret_cast<uintptr_t>(&player)) == 0;
        add(VDO_KIND_PLAYER, index, answered && player.hidden != 0);
    }
    for (uint16_t index = info.overlays; index >= 1; --index) {
        VdoOverlayInfo overlay{};
        overlay.index = index;
        const bool answered = entry(nullptr, VDO_OVERLAY_INFO, reinterpret_cast<uintptr_t>(&overlay)) == 0;
        add(VDO_KIND_OVERLAY, index, answered && overlay.hidden != 0);
    }
}

// The port of the settings' "Com%d", 0 for any other text.
int configured_port() {
    const std::string& port = vdo_record().port;
    if (port.size() != 4 || !os::equal_case_blind(port.substr(0, 3), "Com")) return 0;
    const char digit = port[3];
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

// Fills the three lists; false (after alert 17) when there is nothing to choose.
bool fill_lists(WindowId dialog, SetupState& state) {
    state.devices = {{VDO_KIND_PLAYER, std::string(no_video_device), {}, 0, false},
                     {VDO_KIND_OVERLAY, std::string(no_video_device), {}, 0, false}};
    const int32_t walked = vdo_enum_driver_dlls("*.vdr", VDO_ENTRY_SYMBOL, [&](const std::string& path, void* entry) {
        add_driver_devices(state.devices, path, reinterpret_cast<VdoEntry>(entry));
        return 0;
    });
    int32_t problem = 0;
    if (walked != 0) {
        problem = no_memory;
    } else if (state.devices.size() == 2) {
        problem = no_drivers;
    }
    const int wanted_port = configured_port();
    std::vector<int> ports;
    if (problem == 0) {
        for (int port = os::first_serial_port; port <= os::last_serial_port; ++port) {
            const os::SerialPortState found = os::probe_serial_port(port);
            // The configured port may be held by this player's own driver.
            if (found == os::SerialPortState::free || (found == os::SerialPortState::in_use && port == wanted_port))
                ports.push_back(port);
        }
        if (ports.empty()) problem = no_ports;
    }
    if (problem != 0) {
        (void)msg_alert(nothing_to_set_up_alert, problem);
        vdo_close_devices();
        vdo_unload_drivers();
        vdo_install_silent_stubs();
        return false;
    }

    const VideoDeviceRecord& record = vdo_record();
    int32_t player_item = 1;
    int32_t overlay_item = 1;
    for (size_t at = 0; at < state.devices.size(); ++at) {
        const DeviceEntry& device = state.devices[at];
        if (device.hidden) continue;
        const bool player = device.kind == VDO_KIND_PLAYER;
        const int32_t item = dlg_list_add(dialog, player ? player_list : overlay_list, device.name, at);
        if (os::equal_case_blind(device.name, player ? record.player_name : record.overlay_name))
            (player ? player_item : overlay_item) = item;
    }
    int32_t port_item = 1;
    for (const int port : ports) {
        const int32_t item =
            dlg_list_add(dialog, port_list, "Com" + std::to_string(port), static_cast<uintptr_t>(port));
        if (port == wanted_port) port_item = item;
    }
    dlg_list_set_selection(dialog, player_list, player_item);
    dlg_list_set_selection(dialog, port_list, port_item);
    dlg_list_set_selection(dialog, overlay_list, overlay_item);
    return true;
}

// The chosen device's entry; the last of that kind and name, as a driver may list a name twice.
const DeviceEntry* chosen_device(WindowId dialog, int32_t list, const SetupState& state) {
    const int32_t item = dlg_list_get_selection(dialog, list);
    if (item < 1) return nullptr;
    const uintptr_t at = dlg_list_get_data(dialog, list, item);
    if (at >= state.devices.size()) return nullptr;
    const DeviceEntry& picked = state.devices[at];
    for (size_t back = state.devices.size(); back-- > 0;) {
        const DeviceEntry& device = state.devices[back];
        if (device.kind == picked.kind && os::equal_case_blind(device.name, picked.name)) return &device;
    }
    return &picked;
}

// Gives up on the new devices: the live choice stays, behind the failing stub, until a setup succeeds.
void keep_old(VideoDeviceRecord& record, VideoDeviceRecord old) {
    vdo_unload_drivers();
    record = std::move(old);
    vdo_install_failing_stubs();
}

// Tries the chosen devices; true when they answer, and they are then the live ones and kept in the settings.
bool try_choice(WindowId dialog, const SetupState& state) {
    const DeviceEntry* player = chosen_device(dialog, player_list, state);
    const DeviceEntry* overlay = chosen_device(dialog, overlay_list, state);
    const int32_t port_item = dlg_list_get_selection(dialog, port_list);
    if (!player || !overlay || port_item < 1) {
        (void)msg_alert(video_setup_alert, video_setup_problem::nothing_selected);
        return false;
    }
    const auto port = static_cast<int>(dlg_list_get_data(dialog, port_list, port_item));
    wc_begin();
    const ScopeExit busy{[] { wc_end(); }};

    VideoDeviceRecord& record = vdo_record();
    vdo_close_devices();
    vdo_unload_drivers();
    VideoDeviceRecord old = record;
    const std::string folder = vdo_driver_folder().value_or(std::string{});
    const auto driver_path = [&](const DeviceEntry& device) {
        return device.driver_file.empty() ? std::string{} : folder + device.driver_file;
    };
    record = VideoDeviceRecord{};
    record.player_name = player->name.substr(0, video_device_name_size - 1);
    record.overlay_name = overlay->name.substr(0, video_device_name_size - 1);
    record.port = "Com" + std::to_string(port);
    record.player_driver = driver_path(*player);
    record.overlay_driver = driver_path(*overlay);
    vdo_set_device_index(record.player_data.data(), player->index);
    vdo_set_device_index(record.overlay_data.data(), overlay->index);

    if (const int32_t loaded = vdo_load_drivers(); loaded != video_result::ready) {
        const DeviceEntry& failed = loaded == video_result::player_failed ? *player : *overlay;
        keep_old(record, std::move(old));
        (void)msg_alert(video_setup_alert, video_setup_problem::driver_not_loaded, failed.driver_file.c_str());
        return false;
    }
    if (vdo_player_call(VDO_OPEN, reinterpret_cast<uintptr_t>(record.port.c_str())) != 0 ||
        vdo_player_call(VDO_STATUS) != 0) {
        const std::string name = record.player_name;
        keep_old(record, std::move(old));
        (void)msg_alert(video_setup_alert, video_setup_problem::no_answer, name.c_str());
        return false;
    }
    VdoOverlayInfo info{};
    info.index = overlay->index;
    if (vdo_overlay_call(VDO_OVERLAY_OPEN) != 0 || vdo_overlay_call_with(VDO_OVERLAY_INFO, info) != 0) {
        (void)vdo_player_call(VDO_CLOSE);
        const std::string name = record.overlay_name;
        keep_old(record, std::move(old));
        (void)msg_alert(video_setup_alert, video_setup_problem::no_answer, name.c_str());
        return false;
    }
    record.no_chroma_key = info.chroma_key == 0;
    record.speed = 3;
    vdo_write_settings();
    return true;
}

}  // namespace

int32_t vdo_run_setup_dialog() {
    // Nobody is there to choose: as a cancel.
    if (!ui::dialogs_can_be_answered()) return cancelled;
    SetupState state;
    const intptr_t answer = dlg_run_modal(
        setup_layout, wnd_main_window(),
        [&state](WindowId dialog, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) -> ui::LResult {
            (void)dlg_modal_base_proc(dialog, message, wparam, lparam);
            if (message == ui::WM_INITDIALOG) {
                if (!fill_lists(dialog, state)) (void)ui::end_dialog(dialog, cancelled);
                return 1;
            }
            if (message != ui::WM_COMMAND) return 0;
            const auto id = static_cast<int32_t>(low_word(static_cast<uint32_t>(wparam)));
            const uint16_t notice = high_word(static_cast<uint32_t>(wparam));
            const bool double_clicked = id == player_list && notice == ui::CBN_DBLCLK;
            if (id == ui::IDOK || double_clicked) {
                if (try_choice(dialog, state)) (void)ui::end_dialog(dialog, chosen);
                return 1;
            }
            if (id == ui::IDCANCEL) {
                (void)ui::end_dialog(dialog, cancelled);
                return 1;
            }
            return 0;
        },
        0);
    return static_cast<int32_t>(answer);
}

}  // namespace qs
