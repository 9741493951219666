#include "platform/os/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/case_blind.h"
#include "platform/os/file_faults.h"
#include "platform/os/file_names.h"
#include "platform/os/host_errors.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view line_end = "\r\n";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view without_trailing_blanks(std::string_view text) {
    const size_t last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view without_matching_quotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The new text goes to a file of its own beside the old one, which it replaces only once it is safely written.
// `windows` names the file to the fault seam.
// A read-only file stays as it is, and a writable one keeps its permissions.
Error write_over(const std::string& host, const Profile& profile, std::string_view windows) {
    mode_t mode = 0644;
    if (struct stat status; ::stat(host.c_str(), &status) == 0) {
        if ((status.st_mode & S_IWUSR) == 0) return Error::access_denied;
        mode = status.st_mode & 07777;
    }
    if (const Error fault = file_fault(FileOperation::write, windows); failed(fault)) return fault;
    std::string temporary = host + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return error_of_errno(errno, Error::path_not_found);
    ScopeExit remove_temporary{[&] { ::unlink(temporary.c_str()); }};
    const bool written = write_all(descriptor, profile.text());
    const int write_errno = errno;
    Error error = written ? file_fault(FileOperation::sync, windows) : error_of_errno(write_errno);
    if (!failed(error) && ::fsync(descriptor) != 0) error = error_of_errno(errno);
    if (::close(descriptor) != 0 && !failed(error)) error = error_of_errno(errno);
    if (failed(error)) return error;
    ::chmod(temporary.c_str(), mode);
    // Once renamed, the temporary name is gone even when the folder cannot be synced.
    const Error replaced = replace_host_file(temporary, host);
    if (::access(temporary.c_str(), F_OK) != 0) remove_temporary.dismiss();
    return replaced;
}

}  // namespace

Profile::Profile(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines_.push_back(parse_line(line));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

Profile::Line Profile::parse_line(std::string_view text) {
    Line line{.text = std::string{text}};
    const std::string_view content = trimmed(text);
    if (content.empty() || content.front() == ';') return line;
    if (content.front() == '[') {
        line.kind = LineKind::heading;
        line.name = trimmed(content.substr(1, content.find(']') - 1));
        return line;
    }
    // A line without "=" is a key without a value.
    const size_t equals = content.find('=');
    line.kind = LineKind::entry;
    line.name = trimmed(content.substr(0, equals));
    if (equals != std::string_view::npos) line.value = trimmed(content.substr(equals + 1));
    return line;
}

Profile::Line Profile::entry_line(std::string_view key, std::string_view value) {
    std::string text{key};
    text.append("=").append(value);
    return parse_line(text);
}

std::string Profile::text() const {
    std::string text;
    for (const Line& line : lines_) text.append(line.text).append(line_end);
    return text;
}

std::optional<std::pair<size_t, size_t>> Profile::find_section(std::string_view section) const {
    for (size_t heading = 0; heading < lines_.size(); ++heading) {
        if (lines_[heading].kind != LineKind::heading || !equal_case_blind(lines_[heading].name, section)) continue;
        size_t last = heading + 1;
        while (last < lines_.size() && lines_[last].kind != LineKind::heading) ++last;
        return std::pair{heading + 1, last};
    }
    return std::nullopt;
}

std::optional<std::string_view> Profile::value(std::string_view section, std::string_view key) const {
    const auto lines = find_section(section);
    if (!lines) return std::nullopt;
    for (size_t i = lines->first; i < lines->second; ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::entry && equal_case_blind(line.name, key)) return line.value;
    }
    return std::nullopt;
}

std::vector<std::string_view> Profile::section_names() const {
    std::vector<std::string_view> names;
    for (const Line& line : lines_) {
        if (line.kind == LineKind::heading) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string_view> Profile::key_names(std::string_view section) const {
    std::vector<std::string_view> names;
    if (const auto lines = find_section(section)) {
        for (size_t i = lines->first; i < lines->second; ++i) {
            if (lines_[i].kind == LineKind::entry) names.push_back(lines_[i].name);
        }
    }
    return names;
}

std::vector<std::string> Profile::entries(std::string_view section) const {
    std::vector<std::string> entries;
    if (const auto lines = find_section(section)) {
        for (size_t i = lines->first; i < lines->second; ++i) {
            if (lines_[i].kind == LineKind::entry) entries.push_back(lines_[i].name + "=" + lines_[i].value);
        }
    }
    return entries;
}

void Profile::set_value(std::string_view section, std::string_view key, std::string_view value) {
    const auto lines = find_section(section);
    if (!lines) {
        if (!lines_.empty() && !trimmed(lines_.back().text).empty()) lines_.push_back({});
        lines_.push_back(parse_line("[" + std::string{section} + "]"));
        lines_.push_back(entry_line(key, value));
        return;
    }
    size_t after_last_entry = lines->first;
    for (size_t i = lines->first; i < lines->second; ++i) {
        Line& line = lines_[i];
        if (line.kind != LineKind::entry) continue;
        if (equal_case_blind(line.name, key)) {
            line = entry_line(line.name, value);
            return;
        }
        after_last_entry = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(after_last_entry), entry_line(key, value));
}

void Profile::erase_key(std::string_view section, std::string_view key) {
    const auto lines = find_section(section);
    if (!lines) return;
    for (size_t i = lines->first; i < lines->second; ++i) {
        if (lines_[i].kind == LineKind::entry && equal_case_blind(lines_[i].name, key)) {
            lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
    }
}

void Profile::erase_section(std::string_view section) {
    if (const auto lines = find_section(section)) {
        lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(lines->first - 1),
                     lines_.begin() + static_cast<ptrdiff_t>(lines->second));
    }
}

Result<Profile> load_host_profile(const std::string& host) {
    const int descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return errno == ENOENT ? Result<Profile>{Profile{}} : Result<Profile>{error_of_errno(errno)};
    ScopeExit close_file{[&] { ::close(descriptor); }};
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno == EISDIR ? Error::access_denied : Error::read_fault;
        if (count == 0) return Profile{text};
        text.append(block, static_cast<size_t>(count));
    }
}

Error write_host_profile(const std::string& host, const Profile& profile) { return write_over(host, profile, host); }

Result<Profile> load_profile(std::string_view path) {
    const Result<HostFile> file = resolve(path);
    if (!file) return file.error();
    return file->exists ? load_host_profile(file->host) : Profile{};
}

Profile read_profile(std::string_view path) { return load_profile(path).value_or(Profile{}); }

Error write_profile(std::string_view path, const Profile& profile) {
    const Result<HostFile> file = resolve(path);
    if (!file) return file.error();
    if (file->drive->write_protected) return Error::write_protected;
    return write_over(file->host, profile, file->windows);
}

std::string profile_string(std::string_view path, std::string_view section, std::string_view key,
                           std::string_view fallback, size_t size) {
    const Profile profile = read_profile(path);
    const std::optional<std::string_view> value = profile.value(section, key);
    const std::string_view text = value ? without_matching_quotes(*value) : without_trailing_blanks(fallback);
    return std::string{text.substr(0, size > 0 ? size - 1 : 0)};
}

int32_t profile_int(std::string_view path, std::string_view section, std::string_view key, int32_t fallback) {
    const Profile profile = read_profile(path);
    const std::optional<std::string_view> value = profile.value(section, key);
    if (!value) return fallback;
    std::string_view digits = *value;
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    // Digits beyond what 32 bits hold wrap, as the system's own conversion does.
    uint32_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') break;
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(negative ? 0u - number : number);
}

Error write_profile_string(std::string_view path, std::string_view section, std::optional<std::string_view> key,
                           std::optional<std::string_view> value) {
    Result<Profile> loaded = load_profile(path);
    if (!loaded) return loaded.error();
    Profile& profile = *loaded;
    if (!key) {
        profile.erase_section(section);
    } else if (!value) {
        profile.erase_key(section, *key);
    } else {
        profile.set_value(section, *key, *value);
    }
    return write_profile(path, profile);
}

}  // namespace qs::os
