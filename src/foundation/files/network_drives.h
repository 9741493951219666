// Drive letters connected to network shares, and the rewriting of a path between its drive-letter form
// ("N:\Course Files\intro.q3w") and its network form ("\\server\share\Course Files\intro.q3w").
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// One connected drive. Either text is empty when the system gave none.
struct NetworkPair {
    std::string local;   // "N:"
    std::string remote;  // "\\server\share"
};

// The connections that the system reports. A host of this platform connects none; tests connect drives here as a
// user maps them while the player runs, and the player sees them after its next activation.
std::vector<NetworkPair>& fsp_system_network_drives();

// The network form of a drive path through the first pair whose local name has the path's drive letter (either
// case); nothing when no pair has it.
std::optional<std::string> fsp_drive_to_unc(std::string_view path, std::span<const NetworkPair> pairs);

// The drive form of a folder on a share that a drive maps: the first pair whose remote name begins the folder,
// ignoring case, and is followed there by a separator ("\\srv\share2\" is not on "\\srv\share"). Nothing when no
// pair with a local name matches.
std::optional<std::string> fsp_unc_to_drive(std::string_view folder, std::span<const NetworkPair> pairs);

}  // namespace qs
