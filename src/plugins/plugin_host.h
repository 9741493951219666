// The player as host of the plug-in library: the one session, the player's own classes served as its built-in
// module, the three folders that plug-ins are found in (the player's, the machine's shared one and the open
// piece's), and the start and stop notices that plug-in classes ask for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/handles.h"
#include "plugins/plugin_session.h"
#include "quillscape/plugins.h"

namespace qs {

// What the host learns from above: the open piece's Windows path (empty without one) and the presentation window.
struct PluginHostHooks {
    std::function<std::string()> piece_path;
    std::function<WindowId()> presentation_window;
};
void boa_set_hooks(PluginHostHooks hooks);
const PluginHostHooks& boa_hooks();

enum class AddonFolder : int32_t { program = 1, shared = 2, piece = 3, cache_file = 4 };
namespace addon_mask {
inline constexpr uint32_t program = 1;
inline constexpr uint32_t shared = 2;
inline constexpr uint32_t piece = 4;
inline constexpr uint32_t player = program | shared;
}  // namespace addon_mask

// Paths handed to the library are at most this long, with their terminator.
inline constexpr size_t addon_path_size = 260;

// Start-up: the session, the first registration pass over the program and shared folders, their start-up
// notices and the duplicates alert. A failure leaves the player without plug-ins.
[[nodiscard]] BoaResult boa_init();
// Shutdown notices to the program and shared folders' classes, then the session closes and writes its cache.
void boa_term();
PluginSession* boa_get_session();

// -1 for a missing piece, Windows folder or an unknown kind.
[[nodiscard]] BoaResult boa_folder_path(std::string& out, int32_t kind);
// Walks the cached registrations of each folder of the mask: the piece's, the shared one, then the program's.
[[nodiscard]] BoaResult boa_enum_classes(BoaScanCallback callback, void* user, uint32_t mask);
[[nodiscard]] BoaResult boa_notify_classes(uint32_t mask, bool starting);
// Whether the piece's Addon folder is neither the program's nor the shared one; its path into `path`.
bool boa_piece_folder_is_new(std::string* path = nullptr);
// When a piece has opened and before it closes: a folder of its own is registered and its classes told.
[[nodiscard]] BoaResult boa_register_piece_folder(bool& registered);
[[nodiscard]] BoaResult boa_release_piece_folder();
// Alert 23 when the last registration pass met two equal copies of a class.
void boa_report_duplicates();

// The built-in module's five entry points.
EntryPoints boa_builtin_entries();

}  // namespace qs
