#include "platform/os/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/os/case_blind.h"
#include "platform/os/drives.h"
#include "platform/os/integers.h"
#include "platform/os/profile.h"
#include "platform/os/scope.h"

namespace qs::os {
namespace {

constexpr std::string_view string_tag = "sz:";
constexpr std::string_view dword_tag = "dword:";
constexpr std::string_view default_value_name = "@";

struct State {
    std::map<uint32_t, std::string> open_keys;  // handle -> full path
    uint32_t next_handle = 1;
};

State& state() {
    static State registry;
    return registry;
}

std::optional<std::string_view> root_name(RegistryKey key) {
    switch (key) {
        case RegistryKey::classes_root: return "HKEY_CLASSES_ROOT";
        case RegistryKey::current_user: return "HKEY_CURRENT_USER";
        case RegistryKey::local_machine: return "HKEY_LOCAL_MACHINE";
        case RegistryKey::users: return "HKEY_USERS";
        default: return std::nullopt;
    }
}

std::optional<std::string> path_of(RegistryKey key) {
    if (const auto root = root_name(key)) return std::string{*root};
    const auto found = state().open_keys.find(raw(key));
    if (found == state().open_keys.end()) return std::nullopt;
    return found->second;
}

// A key's path is the heading of its section, so it must not hold what would end a heading or a line.
bool fits_heading(std::string_view part) {
    return std::none_of(part.begin(), part.end(),
                        [](char c) { return c == ']' || static_cast<unsigned char>(c) < 0x20; });
}

// The full path of a key below `parent`, with empty parts dropped.
Result<std::string> key_path(RegistryKey parent, std::string_view path) {
    std::optional<std::string> full = path_of(parent);
    if (!full) return Error::invalid_handle;
    while (!path.empty()) {
        const size_t end = path.find('\\');
        const std::string_view part = path.substr(0, end);
        if (!fits_heading(part)) return Error::invalid_parameter;
        if (!part.empty()) full->append("\\").append(part);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
    return *std::move(full);
}

bool key_exists(const Profile& profile, std::string_view path) {
    for (const std::string_view section : profile.section_names()) {
        if (equal_case_blind(section, path)) return true;
        if (section.size() > path.size() && section[path.size()] == '\\' &&
            equal_case_blind(section.substr(0, path.size()), path)) {
            return true;
        }
    }
    return false;
}

bool is_root_path(std::string_view path) {
    for (const RegistryKey root :
         {RegistryKey::classes_root, RegistryKey::current_user, RegistryKey::local_machine, RegistryKey::users}) {
        if (equal_case_blind(*root_name(root), path)) return true;
    }
    return false;
}

RegistryKey open_handle(std::string path) {
    State& registry = state();
    const uint32_t handle = registry.next_handle++;
    registry.open_keys.emplace(handle, std::move(path));
    return static_cast<RegistryKey>(handle);
}

// Names and texts are kept on one line each: '%', control characters and the blanks at either end (which a profile
// line drops) are written as %XX, and so are the characters that would make a name read as something else.
std::string escaped(std::string_view text, bool is_name) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool at_edge = i == 0 || i + 1 == text.size();
        const bool special = byte < 0x20 || byte == '%' || (at_edge && (byte == ' ' || byte == '\t')) ||
                             (is_name && (byte == '=' || (i == 0 && (byte == '[' || byte == ';' || byte == '@'))));
        if (special) {
            out.append({'%', digits[byte >> 4], digits[byte & 15]});
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

std::string unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
            out.push_back(static_cast<char>(value));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string stored_name(std::string_view name) {
    return name.empty() ? std::string{default_value_name} : escaped(name, true);
}

std::optional<RegistryValue> decoded(std::string_view stored) {
    if (stored.starts_with(string_tag)) return RegistryValue{unescaped(stored.substr(string_tag.size()))};
    if (stored.starts_with(dword_tag)) {
        const std::string_view digits = stored.substr(dword_tag.size());
        uint32_t number = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        if (failure == std::errc{} && end == digits.data() + digits.size()) return RegistryValue{number};
    }
    return std::nullopt;
}

std::string encoded(const RegistryValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return std::string{string_tag} + escaped(*text, false);
    char digits[9];
    const auto end = std::to_chars(digits, digits + 8, std::get<uint32_t>(value), 16).ptr;
    return std::string{dword_tag} + std::string(8 - static_cast<size_t>(end - digits), '0') + std::string{digits, end};
}

// Changes the file under a lock of its own, so that players changing it at once all keep their changes.
template <typename Change>
Error change_registry(Change change) {
    const std::string file = registry_file();
    std::error_code failure;
    std::filesystem::create_directories(home(), failure);
    if (failure) return Error::path_not_found;
    const std::string lock_name = file + ".lock";
    const int lock = ::open(lock_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return Error::access_denied;
    ScopeExit close_lock{[&] { ::close(lock); }};
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) return Error::access_denied;
    }
    Result<Profile> profile = load_host_profile(file);
    if (!profile) return profile.error();
    change(*profile);
    return write_host_profile(file, *profile);
}

}  // namespace

std::string registry_file() { return home() + "/registry"; }

Result<RegistryKey> registry_open_key(RegistryKey parent, std::string_view path) {
    Result<std::string> full = key_path(parent, path);
    if (!full) return full.error();
    if (!is_root_path(*full) && !key_exists(load_host_profile(registry_file()).value_or(Profile{}), *full))
        return Error::file_not_found;
    return open_handle(std::move(*full));
}

Result<RegistryKey> registry_create_key(RegistryKey parent, std::string_view path) {
    Result<std::string> full = key_path(parent, path);
    if (!full) return full.error();
    if (!is_root_path(*full) && !key_exists(load_host_profile(registry_file()).value_or(Profile{}), *full)) {
        // A key is a section; one with no values yet is an empty section.
        const Error error = change_registry([&](Profile& profile) {
            if (!key_exists(profile, *full)) profile.set_value(*full, default_value_name, "");
            profile.erase_key(*full, default_value_name);
        });
        if (failed(error)) return error;
    }
    return open_handle(std::move(*full));
}

Error registry_close_key(RegistryKey key) {
    if (root_name(key)) return Error::none;
    return state().open_keys.erase(raw(key)) > 0 ? Error::none : Error::invalid_handle;
}

Result<RegistryValue> registry_query_value(RegistryKey key, std::string_view name) {
    const std::optional<std::string> path = path_of(key);
    if (!path) return Error::invalid_handle;
    const Profile profile = load_host_profile(registry_file()).value_or(Profile{});
    const std::optional<std::string_view> stored = profile.value(*path, stored_name(name));
    if (!stored) return Error::file_not_found;
    if (std::optional<RegistryValue> value = decoded(*stored)) return *std::move(value);
    return Error::file_not_found;
}

Error registry_set_value(RegistryKey key, std::string_view name, const RegistryValue& value) {
    const std::optional<std::string> path = path_of(key);
    if (!path) return Error::invalid_handle;
    return change_registry([&](Profile& profile) { profile.set_value(*path, stored_name(name), encoded(value)); });
}

}  // namespace qs::os
