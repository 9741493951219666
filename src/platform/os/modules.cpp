/*
 * Loads shared objects with dlopen and gives them numeric ids that lead back to the loader's
 * handles. A path is resolved and its ELF header checked before dlopen sees the file. Each
 * successful load is matched by one free_module call. Failures of loading, symbol lookup and
 * freeing are kept in one shared last error, which success does not clear; check_module_image only
 * returns its error.
 */
#include "platform/os/modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/os/bytes.h"
#include "platform/os/integers.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

// The identification and the first fields of an ELF header.
constexpr size_t elf_header_size = 20;
// The bytes 7F 45 4C 46 read as a little-endian number.
constexpr uint32_t elf_magic = 0x464C457F;  // "\x7F" "ELF"
constexpr uint8_t elf_class_64 = 2;
constexpr uint8_t elf_little_endian = 1;
constexpr uint16_t elf_shared_object = 3;
#if defined(__x86_64__)
constexpr uint16_t native_machine = 62;
#elif defined(__aarch64__)
constexpr uint16_t native_machine = 183;
#else
#error "the machine code of this processor's ELF objects is not known"
#endif

struct LoadedModule {
    void* handle = nullptr;
    uint32_t count = 0;
};

struct State {
    std::map<uint32_t, LoadedModule> modules;
    uint32_t next_id = 1;
    Error last_error = Error::none;
};

State& state() {
    static State loader;
    return loader;
}

// Stores and returns the error, so a failing path can do both in one return statement.
Error remember(Error error) {
    state().last_error = error;
    return error;
}

bool is_loadable_elf(ByteSpan header) {
    ByteReader in{header};
    const uint32_t magic = in.u32();
    const uint8_t elf_class = in.u8();
    const uint8_t data = in.u8();
    // Magic, class and data order take 6 bytes; skipping 10 more reaches the type at offset 16.
    // The machine follows at 18 and ends at 20, which is elf_header_size.
    in.skip(10);
    const uint16_t type = in.u16();
    const uint16_t machine = in.u16();
    return in.ok() && magic == elf_magic && elf_class == elf_class_64 && data == elf_little_endian &&
           type == elf_shared_object && machine == native_machine;
}

Error check_host_image(const std::string& host) {
    const int descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is read at once, before another call can change it. Failures other than a missing path
    // count as access denied.
    if (descriptor < 0) return errno == ENOENT || errno == ENOTDIR ? Error::file_not_found : Error::access_denied;
    ScopeExit close_file{[&] { ::close(descriptor); }};
    uint8_t header[elf_header_size];
    ssize_t count;
    // A signal may interrupt the read before it delivers anything; it is then simply repeated.
    do {
        count = ::pread(descriptor, header, sizeof header, 0);
    } while (count < 0 && errno == EINTR);
    // A file shorter than 20 bytes ends up here, as does a failed read.
    if (count != static_cast<ssize_t>(sizeof header)) return Error::bad_exe_format;
    return is_loadable_elf(header) ? Error::none : Error::bad_exe_format;
}

}  // namespace

Error check_module_image(std::string_view path) {
    const Result<HostFile> file = resolve(path);
    if (!file) return file.error();
    if (!file->exists) return Error::file_not_found;
    return check_host_image(file->host);
}

Result<ModuleId> load_module(std::string_view path) {
    const Result<HostFile> file = resolve(path);
    if (!file) return remember(file.error());
    if (!file->exists) return remember(Error::file_not_found);
    // The check has to come first because dlopen already runs the object's initialisers.
    if (const Error error = check_host_image(file->host); failed(error)) return remember(error);
    // The host path is absolute, so the loader never searches its own places for it.
    void* handle = ::dlopen(file->host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return remember(Error::mod_not_found);
    State& loader = state();
    // dlopen returns the same handle for an object that is already loaded, so comparing handles
    // finds the existing id even when the path was spelled differently.
    for (auto& [id, module] : loader.modules) {
        if (module.handle == handle) {
            // The loader counted it again as well; one count of ours stands for one of its.
            ++module.count;
            return static_cast<ModuleId>(id);
        }
    }
    // Ids count upwards from 1 and are not taken back when a module is unloaded.
    const uint32_t id = loader.next_id++;
    loader.modules.emplace(id, LoadedModule{handle, 1});
    return static_cast<ModuleId>(id);
}

void* module_symbol(ModuleId module, std::string_view name) {
    const auto found = state().modules.find(raw(module));
    if (found == state().modules.end()) {
        state().last_error = Error::invalid_handle;
        return nullptr;
    }
    // dlsym needs a terminating null, which a string_view does not promise, so the name is copied.
    void* address = ::dlsym(found->second.handle, std::string{name}.c_str());
    if (address == nullptr) state().last_error = Error::proc_not_found;
    return address;
}

Error free_module(ModuleId module) {
    State& loader = state();
    const auto found = loader.modules.find(raw(module));
    if (found == loader.modules.end()) return remember(Error::invalid_handle);
    ::dlclose(found->second.handle);
    // dlclose runs on each call, but the id stays valid until the last count is gone: after two
    // loads, the first free leaves the module usable.
    if (--found->second.count == 0) loader.modules.erase(found);
    return Error::none;
}

Error last_module_error() { return state().last_error; }

}  // namespace qs::os
