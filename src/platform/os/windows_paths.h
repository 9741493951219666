// Windows paths as pieces give them, made full against the current folders, and the host files they name. Lookup
// ignores case on the case-sensitive host: each component is found as the host spells it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/os/drives.h"
#include "platform/os/error.h"

namespace qs::os {

inline constexpr size_t max_path = 260;

// The absolute form of a path: "C:\LESSONS\one.txt", upper-case drive letter, back-slashes, no "." or ".." and no
// separator at the end except at the root; each component loses trailing dots and spaces. Relative paths, paths
// without a letter ("\LESSONS") and paths on a drive's own current folder ("C:one.txt") are completed from the current
// folders. Network paths are refused (bad_network_path).
Result<std::string> full_path(std::string_view path);

// The folder part of a full path ("C:\" for a file at the root) and its last component (empty for a root).
std::string_view folder_of(std::string_view full);
std::string_view name_of(std::string_view full);
bool is_root(std::string_view full);

// A name that a folder can hold: no control characters and none of < > : " | ? * / \ .
bool is_valid_name(std::string_view name);

// The current folder of the current drive, or of another drive (0 the current one, 1 A:, 2 B: ...).
std::string current_folder();
Result<std::string> current_folder(int drive_number);
Error set_current_folder(std::string_view path);

struct HostFile {
    std::string windows;  // the full path, spelt as the host holds each component that exists
    std::string host;     // UTF-8
    const Drive* drive = nullptr;
    bool exists = false;
};

// The host file of a path. Its last component need not exist (it is then taken as given); every folder before it
// must (path_not_found). The Windows folder is made when a path reaches into it and it is not there.
Result<HostFile> resolve(std::string_view path);

// The Windows path of a host path, relative ones taken from the working folder: on C: when it lies in C:'s host
// folder, else on Z:.
Result<std::string> windows_path_of_host(std::string_view host);

// "C:\WINDOWS" and its system folder, made on demand.
std::string windows_folder();
std::string system_folder();

// The folder for temporary files, with a back-slash at its end, made on demand.
std::string temp_folder();

// The player's own program file.
Result<std::string> program_path();

}  // namespace qs::os
