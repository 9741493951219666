// Which system the player runs on, as the system reports itself: it decides the window layouts, scroll bars,
// buttons and system-menu artwork of the newer or the older shell. Also the program's own version text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qs {

// What the system answers about its version: the packed word (major in the low byte, minor in the next, the top
// bit set for the non-NT systems) and, where the extended query succeeds, its platform and numbers.
struct VersionReport {
    enum class Platform : uint32_t { win32s = 0, windows_95 = 1, windows_nt = 2 };
    struct Extended {
        uint32_t platform = 0;
        uint32_t major = 0;
        uint32_t minor = 0;
    };
    uint32_t version_word = 0;
    std::optional<Extended> extended;
};

struct OsVersion {
    bool windows_95 = false;
    bool windows_nt = false;
    bool win32s = false;
    uint32_t major = 0;
    uint32_t minor = 0;
    std::string name;  // such as "Windows NT (4.0)", at most 255 characters
};

OsVersion ut_os_version_of(const VersionReport& report);

// The record of this run, built on first use from the system's report. A report set here stands in for the
// system's; setting one, or none, builds the record again.
const OsVersion& ut_os_version();
void ut_set_version_report(std::optional<VersionReport> report);

bool ut_is_win95();
bool ut_is_winnt();
// Windows 95, or Windows NT from version 4 on.
bool ut_new_shell();
inline bool ut_new_shell_ui() { return ut_new_shell(); }

// "version (32-bit)"; empty when a text of it is missing.
std::string ut_version_text();

}  // namespace qs
