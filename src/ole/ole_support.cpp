#include "ole/ole_support.h"

#include <array>
#include <type_traits>

#include "foundation/messages/alerts.h"
#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "platform/os/modules.h"
#include "platform/os/windows_paths.h"
#include "presentation/windows/file_dialogs.h"

namespace qs {
namespace {

inline constexpr StringId support_library_string{7408};
inline constexpr AlertNumber support_missing_alert{203};
inline constexpr int browse_button = 1;
inline constexpr size_t function_count = std::size(ole_support_functions);

struct SupportLibrary {
    os::ModuleId module = os::ModuleId::none;
    std::array<void*, function_count> functions{};
    OleSupportFunctions called;
};
SupportLibrary support;

std::string folder_of(std::string_view path) {
    const size_t slash = path.find_last_of('\\');
    return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
}

// A bare name is looked for beside the player, then in the system folder.
std::vector<std::string> places_of(const std::string& name) {
    if (name.find('\\') != std::string::npos) return {name};
    std::vector<std::string> places;
    if (const Result<std::string> program = os::program_path()) places.push_back(folder_of(*program) + name);
    places.push_back(os::system_folder() + "\\" + name);
    return places;
}

bool bind(os::ModuleId module) {
    std::array<void*, function_count> functions{};
    for (size_t i = 0; i < function_count; ++i) {
        functions[i] = os::module_symbol(module, ole_support_functions[i]);
        if (functions[i] == nullptr) return false;
    }
    support = {module, functions, {}};
    // The library's exports are plain C functions; the header gives each called one its type.
    const auto function = [&](std::string_view name, auto& slot) {
        for (size_t i = 0; i < function_count; ++i)
            if (name == ole_support_functions[i])
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(functions[i]);
    };
    OleSupportFunctions& called = support.called;
    function("XformSizeInHimetricToPixels", called.himetric_to_pixels);
    function("OleStdQueryInterface", called.query_interface);
    function("OleStdCreateStorageOnHGlobal", called.create_storage);
    function("OleStdSwitchDisplayAspect", called.switch_display_aspect);
    function("OleStdFreeString", called.free_string);
    function("OleUIDrawShading", called.draw_shading);
    return true;
}

bool load(const std::string& name) {
    for (const std::string& place : places_of(name)) {
        const Result<os::ModuleId> module = os::load_module(place);
        if (!module) continue;
        if (bind(*module)) return true;
        (void)os::free_module(*module);
    }
    return false;
}

// The user's own copy of the library; none when the dialog was cancelled.
std::optional<std::string> browse(const std::string& name) {
    FileDialogRequest request;
    request.filter_number = file_types::libraries_of_code;
    request.folder_kind = FolderKind::ole;
    request.initial_name = name;
    std::optional<FileSpec> chosen = dlg_open_file(request);
    if (!chosen) return std::nullopt;
    return chosen->GetText();
}

}  // namespace

std::string ole_support_library_name() { return std::string(res_string(support_library_string)); }

bool ole_load_support_library() {
    if (ole_support_loaded()) return true;
    std::string name = ole_support_library_name();
    while (!load(name)) {
        if (msg_alert(support_missing_alert, name) != browse_button) return false;
        std::optional<std::string> chosen = browse(name);
        if (!chosen) return false;
        name = std::move(*chosen);
    }
    return true;
}

void ole_free_support_library() {
    if (support.module != os::ModuleId::none) (void)os::free_module(support.module);
    support = {};
}

bool ole_support_loaded() { return support.module != os::ModuleId::none; }

const OleSupportFunctions* ole_support() { return ole_support_loaded() ? &support.called : nullptr; }

}  // namespace qs
