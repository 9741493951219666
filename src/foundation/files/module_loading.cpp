/*
 * Checks, loads and frees modules, and leaves the reason of a failure in one shared value that
 * dll_last_error returns. DllLibrary holds one module at a time and loads it through dll_load; the
 * procedures it hands out share its ownership. Resources are found by walking a table that the
 * module exports.
 */
#include "foundation/files/module_loading.h"

#include "platform/os/case_blind.h"
#include "quillscape/module_resources.h"

namespace qs {
namespace {

// One value for the whole program, threads included. A success does not reset it, so it tells
// something only right after a failure.
int32_t& last_error() {
    static int32_t reason = dll_error::none;
    return reason;
}

}  // namespace

bool dll_check_image(const FileSpec& file) {
    if (failed(os::check_module_image(file.GetText()))) {
        last_error() = dll_error::not_loadable;
        return false;
    }
    return true;
}

os::ModuleId dll_load(const FileSpec& file) {
    const std::string& path = file.GetText();
    switch (os::check_module_image(path)) {
        case Error::none: break;
        case Error::file_not_found:
        case Error::path_not_found: last_error() = dll_error::file_missing; return os::ModuleId::none;
        default: last_error() = dll_error::not_loadable; return os::ModuleId::none;
    }
    const Result<os::ModuleId> module = os::load_module(path);
    if (!module) {
        last_error() = static_cast<int32_t>(module.error());
        return os::ModuleId::none;
    }
    return *module;
}

void dll_free(os::ModuleId module) {
    if (module != os::ModuleId::none) (void)os::free_module(module);
}

int32_t dll_last_error() { return last_error(); }

std::string res_id(uint16_t number) { return "#" + std::to_string(number); }

std::optional<ByteSpan> res_load(os::ModuleId module, std::string_view name, std::string_view type) {
    const auto* resources = static_cast<const QsResource*>(os::module_symbol(module, QS_RESOURCES_SYMBOL));
    if (resources == nullptr) return std::nullopt;
    for (const QsResource* resource = resources; resource->type != nullptr; ++resource) {
        if (resource->name == nullptr || !os::equal_case_blind(resource->type, type) ||
            !os::equal_case_blind(resource->name, name)) {
            continue;
        }
        // The span points at the module's data without copying it, so it must not be used once the
        // module is unloaded.
        return ByteSpan{static_cast<const uint8_t*>(resource->data), resource->data ? resource->size : 0};
    }
    return std::nullopt;
}

DllLibrary::~DllLibrary() { free(); }

int32_t DllLibrary::load(const FileSpec& file) {
    // The old module goes first, so a failed load leaves the library empty.
    free();
    module_ = dll_load(file);
    if (module_ != os::ModuleId::none) return dll_error::none;
    return dll_last_error() == dll_error::file_missing ? dll_error::file_missing : dll_error::not_loadable;
}

// Unloads at once, even while procedures still share the library; addresses taken before must not
// be called afterwards.
void DllLibrary::free() {
    dll_free(module_);
    module_ = os::ModuleId::none;
}

std::optional<DllProc> DllLibrary::get_proc(std::string_view name) {
    if (!loaded()) return std::nullopt;
    void* address = os::module_symbol(module_, name);
    if (address == nullptr) return std::nullopt;
    return DllProc{address, shared_from_this()};
}

}  // namespace qs
