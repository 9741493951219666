#include "foundation/files/network_drives.h"

#include <algorithm>

#include "foundation/files/path_text.h"
#include "platform/os/case_blind.h"
#include "platform/os/codepage.h"
#include "platform/os/windows_paths.h"

namespace qs {

std::vector<NetworkPair>& fsp_system_network_drives() {
    static std::vector<NetworkPair> connections;
    return connections;
}

std::optional<std::string> fsp_drive_to_unc(std::string_view path, std::span<const NetworkPair> pairs) {
    if (path.empty()) return std::nullopt;
    const char letter = os::upper_of(path[0]);
    for (const NetworkPair& pair : pairs) {
        if (pair.local.empty() || os::upper_of(pair.local[0]) != letter) continue;
        // A connection without a remote name has nothing to put in the drive's place.
        if (pair.remote.empty()) return std::nullopt;
        const size_t rest = fsp_next_separator(path);
        return pair.remote + '\\' + std::string{path.substr(rest == std::string_view::npos ? path.size() : rest)};
    }
    return std::nullopt;
}

std::optional<std::string> fsp_unc_to_drive(std::string_view folder, std::span<const NetworkPair> pairs) {
    for (const NetworkPair& pair : pairs) {
        if (pair.remote.empty()) continue;
        const size_t length = std::min(pair.remote.size(), os::max_path);
        if (folder.size() <= length || !is_path_separator(folder[length])) continue;
        if (!os::equal_case_blind(folder.substr(0, length), std::string_view{pair.remote}.substr(0, length))) continue;
        if (pair.local.empty()) continue;
        return std::string{pair.local.substr(0, 1)} + ":\\" + std::string{folder.substr(length + 1)};
    }
    return std::nullopt;
}

}  // namespace qs
