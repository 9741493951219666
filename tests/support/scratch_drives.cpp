/*
 * Gives a test its own drive C: inside a temporary folder and reaches its files by host path. The
 * folder is made before the home is named and the current folder set. The destructor lifts file
 * faults and restores the owner's rights before the home_ member removes the tree.
 */
#include "support/scratch_drives.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/os/drives.h"
#include "platform/os/file_faults.h"
#include "platform/os/windows_paths.h"

namespace qs::test {

// c_folder_ is built from home_, which is declared before it and so exists already.
ScratchDrives::ScratchDrives() : c_folder_((home_ / "c").string()) {
    std::filesystem::create_directories(c_folder_);
    os::use_home(home_.path().string());
    if (failed(os::set_current_folder("C:\\"))) throw std::runtime_error("no drive C:");
}

// A test may have taken the right to write from the home; the folder can go only once it is given back.
ScratchDrives::~ScratchDrives() {
    os::set_file_fault({});
    std::error_code ignored;
    std::filesystem::permissions(home_.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
}

// Joined as given: separators and letter case are the host's, with no translation from drive
// paths.
std::string ScratchDrives::host(std::string_view relative) const { return c_folder_ + "/" + std::string{relative}; }

void ScratchDrives::put(std::string_view relative, std::string_view content) const {
    (void)home_.write("c/" + std::string{relative}, content);
}

void ScratchDrives::make_folder(std::string_view relative) const {
    std::filesystem::create_directories(host(relative));
}

std::string ScratchDrives::extra_folder(std::string_view name) const {
    std::string folder = (home_ / name).string();
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ScratchDrives::read(std::string_view relative) const {
    std::ifstream in{host(relative), std::ios::binary};
    // Keeps a missing file apart from an empty one, which reads as "".
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>{in}, {}};
}

bool ScratchDrives::exists(std::string_view relative) const { return std::filesystem::exists(host(relative)); }

}  // namespace qs::test
