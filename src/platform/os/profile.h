// Profile files: the sections of "key=value" lines that settings files, WIN.INI and the registry store are kept in.
// Names match without regard to case; lines the player does not change are written back exactly as they were read.
// The files hold Windows-1252 text with CR LF line ends; LF alone is read too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/error.h"

namespace qs::os {

class Profile {
public:
    Profile() = default;
    explicit Profile(std::string_view text);

    std::string text() const;

    // The value of the first line of that key in the first section of that name, blanks around it removed.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    std::vector<std::string_view> section_names() const;
    std::vector<std::string_view> key_names(std::string_view section) const;
    // The section's lines as "key=value", without comments and blank lines.
    std::vector<std::string> entries(std::string_view section) const;

    // Replaces the key's line, or adds one at the end of the section, or a new section at the end of the file.
    void set_value(std::string_view section, std::string_view key, std::string_view value);
    void erase_key(std::string_view section, std::string_view key);
    // The section's heading and every line up to the next heading.
    void erase_section(std::string_view section);

private:
    enum class LineKind : uint8_t { other, heading, entry };
    struct Line {
        std::string text;
        LineKind kind = LineKind::other;
        std::string name;  // of a section or a key
        std::string value;
    };
    static Line parse_line(std::string_view text);
    static Line entry_line(std::string_view key, std::string_view value);
    // The lines [first, last) after the heading of the first section of that name; nullopt when there is none.
    std::optional<std::pair<size_t, size_t>> find_section(std::string_view section) const;

    std::vector<Line> lines_;
};

// A profile file by Windows path: an empty profile when the file is missing, an error when it is there but cannot
// be read (so that nothing overwrites it), or when its folder cannot be found.
Result<Profile> load_profile(std::string_view path);

// The same for reading only, where a file that cannot be read counts as missing.
Profile read_profile(std::string_view path);

// Replaces the file as a whole, so that a failure leaves the old file in place. Its folder must exist.
[[nodiscard]] Error write_profile(std::string_view path, const Profile& profile);

// The same for the player's own files outside the drives, by host path.
Result<Profile> load_host_profile(const std::string& host);
[[nodiscard]] Error write_host_profile(const std::string& host, const Profile& profile);

// What a program reads for a key, as the system gives it: a value in matching single or double quotes loses them,
// the fallback loses its trailing blanks, and the answer is cut to `size` - 1 characters as a buffer of that size
// would hold it.
std::string profile_string(std::string_view path, std::string_view section, std::string_view key,
                           std::string_view fallback, size_t size);
// The same from a profile already read, for many keys of one file.
std::string profile_string(const Profile& profile, std::string_view section, std::string_view key,
                           std::string_view fallback, size_t size);

// The decimal number at the start of the value (after blanks, with an optional sign), 0 when the value has no
// digits, and the fallback when the key is missing.
int32_t profile_int(std::string_view path, std::string_view section, std::string_view key, int32_t fallback);
int32_t profile_int(const Profile& profile, std::string_view section, std::string_view key, int32_t fallback);

// Sets a key, creating the file, the section or the key as needed; no key removes the whole section, no value
// removes the key.
[[nodiscard]] Error write_profile_string(std::string_view path, std::string_view section,
                                         std::optional<std::string_view> key, std::optional<std::string_view> value);

}  // namespace qs::os
