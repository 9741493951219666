// Loading the driver and support modules that pieces and the player name by path, with the reason of the last
// failure for the messages of their callers; the resources such a module carries; and shared ownership of a
// library for the procedures taken from it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/files/file_spec.h"
#include "platform/os/bytes.h"
#include "platform/os/modules.h"

namespace qs {

// The reasons dll_last_error gives, besides the platform's own code for a module it refused to load.
namespace dll_error {
inline constexpr int32_t none = 0;
inline constexpr int32_t file_missing = 1;
inline constexpr int32_t not_loadable = 3;  // not a module of this machine
}  // namespace dll_error

// The module, or none with the reason left for dll_last_error: the file must be there and be a module.
os::ModuleId dll_load(const FileSpec& file);
// Whether the file is a module this machine can load; not_loadable is left as the reason when it is not.
bool dll_check_image(const FileSpec& file);
void dll_free(os::ModuleId module);
int32_t dll_last_error();

// A resource of a module: its type and name are texts, or "#" and a number (see res_id).
std::optional<ByteSpan> res_load(os::ModuleId module, std::string_view name, std::string_view type);
std::string res_id(uint16_t number);

// A loaded library shared by the procedures taken from it: the last of them to go frees it.
class DllProc;

class DllLibrary : public std::enable_shared_from_this<DllLibrary> {
public:
    static std::shared_ptr<DllLibrary> create() { return std::shared_ptr<DllLibrary>(new DllLibrary); }
    ~DllLibrary();
    DllLibrary(const DllLibrary&) = delete;
    DllLibrary& operator=(const DllLibrary&) = delete;

    // 0 loaded, 1 the file is missing, 3 it would not load.
    int32_t load(const FileSpec& file);
    void free();
    bool loaded() const { return module_ != os::ModuleId::none; }
    os::ModuleId module() const { return module_; }

    // The procedure, which holds the library; nullopt when the export is missing.
    std::optional<DllProc> get_proc(std::string_view name);

private:
    DllLibrary() = default;
    os::ModuleId module_ = os::ModuleId::none;
};

class DllProc {
public:
    void* address() const { return address_; }

private:
    friend class DllLibrary;
    DllProc(void* address, std::shared_ptr<DllLibrary> library) : address_(address), library_(std::move(library)) {}
    void* address_;
    std::shared_ptr<DllLibrary> library_;
};

}  // namespace qs
