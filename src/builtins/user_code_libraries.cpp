// The libraries of user-code functions loaded this session, and the alert that reports what went wrong with them.
#include <algorithm>
#include <vector>

#include "builtins/user_code.h"
#include "foundation/files/module_loading.h"
#include "foundation/messages/alerts.h"
#include "platform/os/case_blind.h"
#include "platform/os/module_host.h"

namespace qs {
namespace {

// The bits of the libraries that pieces were made with, which is what the alert speaks of.
constexpr int32_t native_library_bits = 32;
constexpr std::string_view old_library_extension = "UCD";
constexpr std::string_view library_extension = "U32";
constexpr size_t display_name_size = FileSpec::max_path + 1;
constexpr int continue_button = 1;
constexpr int silence_button = 2;

struct LoadedLibrary {
    FileSpec file;
    os::ModuleId module;
};

struct LibraryState {
    std::vector<LoadedLibrary> loaded;
    LibraryFinder finder;
    bool silenced = false;
};

LibraryState& state() {
    static LibraryState libraries;
    return libraries;
}

std::string display_name(const FileSpec& file) {
    return file.GetDisplayName(display_name_size, display_mode::name).value_or(file.GetText());
}

bool is_old_library(const FileSpec& file) {
    const Result<std::string> extension = file.GetExtension();
    return extension && os::equal_case_blind(*extension, old_library_extension);
}

std::string name_of(const FileSpec& file) { return file.GetName().value_or(std::string{}); }

// The same library is the same file name, also once ".ucd" became ".u32".
bool names_library(const LoadedLibrary& library, const FileSpec& file) {
    const std::string loaded = name_of(library.file);
    if (os::equal_case_blind(loaded, name_of(file))) return true;
    if (!is_old_library(file)) return false;
    FileSpec renamed;
    renamed.CopyFrom(file);
    return !failed(renamed.SetExtension(library_extension)) && os::equal_case_blind(loaded, name_of(renamed));
}

os::ModuleId load_found(const FileSpec& file) {
    LibraryState& libraries = state();
    const std::optional<FileSpec> found = libraries.finder ? libraries.finder(file) : std::nullopt;
    const os::ModuleId module = dll_load(found ? *found : file);
    if (module != os::ModuleId::none) (void)os::bind_module_host(module);
    return module;
}

void report_load_failure(const FileSpec& file) {
    const std::string name = display_name(file);
    switch (const int32_t error = dll_last_error()) {
        case dll_error::none:
        case dll_error::file_missing: uc_report_error(uc_subtext::library_missing, name); break;
        case dll_error::not_loadable: uc_report_error(uc_subtext::not_native, native_library_bits, name); break;
        default: uc_report_error(uc_subtext::library_refused, name, error); break;
    }
}

}  // namespace

void uc_set_library_finder(LibraryFinder finder) { state().finder = std::move(finder); }

os::ModuleId uc_load_library(const FileSpec& library, IconId) {
    FileSpec file;
    file.CopyFrom(library);
    const os::ModuleId module = load_found(file);
    if (module != os::ModuleId::none || !is_old_library(file)) return module;
    if (failed(file.SetExtension(library_extension))) return os::ModuleId::none;
    return load_found(file);
}

os::ModuleId uc_library_module(const FileSpec& file, IconId file_icon, bool report) {
    LibraryState& libraries = state();
    const auto loaded = std::find_if(libraries.loaded.begin(), libraries.loaded.end(),
                                     [&](const LoadedLibrary& library) { return names_library(library, file); });
    if (loaded != libraries.loaded.end()) return loaded->module;
    const os::ModuleId module = uc_load_library(file, file_icon);
    if (module == os::ModuleId::none) {
        if (report) report_load_failure(file);
        return module;
    }
    LoadedLibrary entry{{}, module};
    entry.file.CopyFrom(file);
    libraries.loaded.push_back(std::move(entry));
    return module;
}

os::ModuleId uc_get_module(IconId file_icon, FunctionId id, bool report) {
    const std::optional<FileSpec> file = uc_library_file(file_icon, id);
    if (!file) {
        if (report) uc_report_missing(file_icon, 0);
        return os::ModuleId::none;
    }
    return uc_library_module(*file, file_icon, report);
}

void uc_free_libraries() {
    std::vector<LoadedLibrary>& loaded = state().loaded;
    while (!loaded.empty()) {
        dll_free(loaded.back().module);
        loaded.pop_back();
    }
}

int uc_vreport_error(std::span<const FormatArgument> arguments) {
    LibraryState& libraries = state();
    if (libraries.silenced) return continue_button;
    const int button = msg_valert(user_code_alert, arguments);
    if (button == silence_button) libraries.silenced = true;
    return button;
}

void uc_report_missing(IconId, int32_t error) {
    if (error == static_cast<int32_t>(Error::out_of_memory)) {
        uc_report_error(uc_subtext::no_memory, std::string_view{});
    } else if (error != 0) {
        uc_report_error(uc_subtext::failed, error);
    } else {
        uc_report_error(uc_subtext::damaged);
    }
}

void uc_reset_error_stop() { state().silenced = false; }

}  // namespace qs
