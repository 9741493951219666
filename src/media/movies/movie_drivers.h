// Movie drivers: the table of the movie formats that the driver modules of the program folder serve, loading a
// driver on first use and counting the movies that use it, the movie instances that calls go through, and the
// open-file filter of movie files. What a movie does on the stage is the Movie icon's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/modules.h"
#include "quillscape/movie_driver.h"

namespace qs {

// One movie format of a driver. The table keeps one for each format of every version-2 driver found.
struct MovieDriverRecord {
    std::string driver_path;  // Windows path of the module
    std::string description;
    int32_t use_count = 0;
    std::string extension;  // without the dot
    XmoEntry entry = nullptr;
    os::ModuleId module = os::ModuleId::none;
};

// One open movie of a driver: the format it was opened as and the driver's own instance data.
struct MovieInstance {
    size_t format = 0;
    XmoEntry entry = nullptr;
    std::array<uint8_t, XMO_INSTANCE_SIZE> data{};

    explicit operator bool() const { return entry != nullptr; }
    // The driver's answer; 1 (a failure) without a driver.
    int16_t call(int32_t message, uint64_t parameter = 0);
    template <typename Block>
    int16_t call_with(int32_t message, Block& block) {
        return call(message, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&block)));
    }
};

// The modules matching a pattern in the driver folder (the program folder unless a test names another), each loaded
// for the call and freed after: callback(path, entry) for those that export `symbol`; a non-zero answer ends the
// walk with it. 8 when the folder cannot be named.
using DriverModuleVisitor = std::function<int32_t(const std::string& path, void* entry)>;
int32_t vdo_enum_driver_dlls(std::string_view pattern, std::string_view symbol, const DriverModuleVisitor& visit);
// A host folder to look in instead of the program folder; empty for the program folder.
void xmo_set_driver_folder(std::string host_folder);
// The Windows path of the driver folder, ending in a back-slash; none when it cannot be named.
std::optional<std::string> vdo_driver_folder();

// Builds the table once; true when it exists.
bool xmo_load_driver_table();
const std::vector<MovieDriverRecord>& xmo_driver_table();
// "All available|*.a;*.b|A|*.a|B|*.b|", at most `size` - 1 characters; empty without formats.
std::string xmo_build_open_filter(size_t size);
// Loads the driver of the file's extension (case-blind) into the instance; false when none serves it or it will
// not load.
bool xmo_find_driver_for_file(MovieInstance& instance, std::string_view path);
bool xmo_load_driver(MovieInstance& instance, size_t format);
void xmo_release_driver(MovieInstance& instance);
// Forgets the table; drivers still in use stay loaded until released.
void xmo_free_driver_table();

}  // namespace qs
