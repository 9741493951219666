/*
 * Finds driver modules in one folder, tabulates the movie formats they report, and connects movie
 * instances to them. Building the table loads each module, asks for its formats and frees it
 * again, so a new record has a path but no entry. Opening a movie matches its extension against
 * the table, loads the module for that format and counts the user; releasing the last user frees
 * it. The table and the folder choice are shared static state, and instances name a format by its
 * index in the table.
 */
#include "media/movies/movie_drivers.h"

#include <algorithm>
#include <cstring>

#include "media/movies/movie_audio.h"

#include "platform/os/case_blind.h"
#include "platform/os/folder_listing.h"
#include "platform/os/windows_paths.h"

namespace qs {

namespace {

constexpr int32_t no_file_reference = 8;
constexpr size_t formats_step = 5;
constexpr size_t described_formats_limit = 300;
// Resource strings 6769 and 6770 of the filter.
constexpr std::string_view all_available = "All available|";

struct DriverState {
    std::string host_folder;  // empty: the program folder
    bool built = false;
    std::vector<MovieDriverRecord> formats;
};
DriverState drivers;

}  // namespace

std::optional<std::string> vdo_driver_folder() {
    if (!drivers.host_folder.empty()) {
        auto folder = os::windows_path_of_host(drivers.host_folder);
        if (!folder) return std::nullopt;
        std::string path = *folder;
        if (!path.empty() && path.back() != '\\') path.push_back('\\');
        return path;
    }
    auto program = os::program_path();
    if (!program) return std::nullopt;
    // Cut after the last back-slash: C:\APP\PLAYER.EXE gives C:\APP\, and a path without a
    // back-slash gives an empty folder.
    const size_t folder = program->rfind('\\');
    return program->substr(0, folder == std::string::npos ? 0 : folder + 1);
}

namespace {

// A fixed text field of a driver's block, to its first NUL.
std::string field_text(const char* field, size_t size) { return {field, strnlen(field, size)}; }

// Answers 0 on every path, because any other answer would end the folder walk: a driver that
// refuses or has another version is just passed over.
int32_t add_formats(const std::string& path, XmoEntry entry) {
    XmoDriverInfo info{};
    if (entry(nullptr, XMO_DRIVER_INFO, reinterpret_cast<uintptr_t>(&info)) != 0) return 0;
    if (info.version != XMO_DRIVER_VERSION) return 0;
    // Formats are numbered from 1 and asked from the highest down, so a driver with three enters
    // the table as 3, 2, 1.
    for (uint16_t format = info.format_count; format >= 1; --format) {
        XmoFormatName name{};
        name.format = format;
        XmoFormatDetails details{};
        // Asking the format's name chooses the format whose details come next; the name itself is not kept.
        if (entry(nullptr, XMO_FORMAT_NAME, reinterpret_cast<uintptr_t>(&name)) != 0) continue;
        if (entry(nullptr, XMO_FORMAT_DETAILS, reinterpret_cast<uintptr_t>(&details)) != 0) continue;
        if (drivers.formats.size() == drivers.formats.capacity()) {
            drivers.formats.reserve(drivers.formats.size() + formats_step);
        }
        drivers.formats.push_back({.driver_path = path,
                                   .description = field_text(details.description, sizeof details.description),
                                   .extension = field_text(details.extension, sizeof details.extension)});
    }
    return 0;
}

std::string_view extension_of(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    // A dot before the last slash belongs to a folder: C:\a.b\clip has no extension, while
    // C:\a.b\clip.xyz has xyz.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

}  // namespace

int16_t MovieInstance::call(int32_t message, uint64_t parameter) {
    return entry ? entry(data.data(), message, parameter) : int16_t{1};
}

// Takes effect at the next folder walk; a table already built stays as it is until
// xmo_free_driver_table.
void xmo_set_driver_folder(std::string host_folder) { drivers.host_folder = std::move(host_folder); }

int32_t vdo_enum_driver_dlls(std::string_view pattern, std::string_view symbol, const DriverModuleVisitor& visit) {
    const std::optional<std::string> folder = vdo_driver_folder();
    if (!folder) return no_file_reference;
    auto listing = os::FolderListing::find_first(*folder + std::string(pattern));
    if (!listing) return 0;
    do {
        const os::FoundEntry& found = listing->current();
        // In this loop, continue goes on to the condition, so the next file is still fetched.
        if ((found.info.attributes & os::file_attribute::folder) != 0) continue;
        const std::string path = *folder + found.name;
        auto module = os::load_module(path);
        if (!module) continue;
        void* entry = os::module_symbol(*module, symbol);
        // The module is freed right after the visit, so a visitor must not keep the entry.
        const int32_t answer = entry ? visit(path, entry) : 0;
        (void)os::free_module(*module);
        if (answer != 0) return answer;
    } while (listing->find_next() == Error::none);
    return 0;
}

bool xmo_load_driver_table() {
    if (drivers.built) return true;
    drivers.formats.clear();
    drivers.formats.reserve(formats_step);
    const int32_t walked = vdo_enum_driver_dlls("*.xmo", XMO_ENTRY_SYMBOL, [](const std::string& path, void* entry) {
        return add_formats(path, reinterpret_cast<XmoEntry>(entry));
    });
    // add_formats answers only 0, so a non-zero walk means that the folder could not be named; the
    // table then stays unbuilt and the next call tries again.
    drivers.built = walked == 0;
    return drivers.built;
}

const std::vector<MovieDriverRecord>& xmo_driver_table() { return drivers.formats; }

std::string xmo_build_open_filter(size_t size) {
    if (!xmo_load_driver_table()) return {};
    std::string all{all_available};
    std::string each;
    for (const MovieDriverRecord& format : drivers.formats) {
        const std::string pattern = "*." + format.extension + ";";
        if (all.size() + pattern.size() < size) all += pattern;
        const std::string described = format.description + "|*." + format.extension + "|";
        if (each.size() + described.size() <= described_formats_limit) each += described;
    }
    if (drivers.formats.empty() || each.empty()) return {};
    // Turns the last semicolon into the bar that ends the first pair: formats a and b give All
    // available|*.a;*.b| before the descriptions follow. If no pattern fitted, the bar is already
    // there.
    all.back() = '|';
    all += each;
    if (size > 0 && all.size() > size - 1) all.resize(size - 1);
    return all;
}

bool xmo_load_driver(MovieInstance& instance, size_t format) {
    if (format >= drivers.formats.size()) return false;
    MovieDriverRecord& record = drivers.formats[format];
    // Each format has its own record, so two formats of one module load it and count their users
    // separately. A further movie of a format in use shares the entry already loaded.
    if (!record.entry || record.use_count == 0) {
        auto module = os::load_module(record.driver_path);
        if (!module) return false;
        auto* entry = reinterpret_cast<XmoEntry>(os::module_symbol(*module, XMO_ENTRY_SYMBOL));
        if (!entry) {
            (void)os::free_module(*module);
            return false;
        }
        if (record.module != os::ModuleId::none) (void)os::free_module(record.module);
        record.module = *module;
        record.entry = entry;
        // A driver that plays sound borrows the player's audio output.
        if (auto* attach = reinterpret_cast<XmoAttachAudio>(os::module_symbol(*module, XMO_ATTACH_AUDIO_SYMBOL))) {
            attach(&xmo_audio_output());
        }
    }
    instance.format = format;
    instance.entry = record.entry;
    ++record.use_count;
    return true;
}

void xmo_release_driver(MovieInstance& instance) {
    if (instance.format < drivers.formats.size()) {
        MovieDriverRecord& record = drivers.formats[instance.format];
        // Only an instance that holds this record's entry lowers the count; the instance's entry
        // is cleared below, so a second release changes nothing.
        if (instance.entry && instance.entry == record.entry && --record.use_count <= 0) {
            record.use_count = 0;
            (void)os::free_module(record.module);
            record.module = os::ModuleId::none;
            record.entry = nullptr;
        }
    }
    instance.entry = nullptr;
}

bool xmo_find_driver_for_file(MovieInstance& instance, std::string_view path) {
    if (!xmo_load_driver_table()) return false;
    const std::string_view extension = extension_of(path);
    if (extension.empty()) return false;
    for (size_t format = 0; format < drivers.formats.size(); ++format) {
        // The first match in table order decides; if its driver does not load, no later format
        // with the same extension is tried.
        if (os::equal_case_blind(drivers.formats[format].extension, extension))
            return xmo_load_driver(instance, format);
    }
    return false;
}

void xmo_free_driver_table() {
    xmo_close_audio_streams();
    for (MovieDriverRecord& record : drivers.formats) {
        if (record.module != os::ModuleId::none && record.use_count == 0) (void)os::free_module(record.module);
    }
    drivers.formats.clear();
    // Makes the next xmo_load_driver_table walk the folder again.
    drivers.built = false;
}

}  // namespace qs
