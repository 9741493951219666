#include "foundation/utilities/os_version.h"

#include "foundation/messages/string_table.h"
#include "foundation/strings/formatted_output.h"
#include "platform/ui/system_metrics.h"

namespace qs {
namespace {

constexpr StringId version_picture{2};  // "%s (%s)"
constexpr StringId version_number{1};
constexpr StringId word_size{7810};
// The name pictures of the systems, "Windows 95 (%ld.%ld)" and so on, by the numbers below.
constexpr uint16_t system_names = 7816;
enum SystemName : uint16_t { other_system = 0, windows_95_name = 1, windows_nt_name = 2, win32s_name = 3 };

constexpr uint32_t non_nt_bit = 0x80000000;
constexpr size_t longest_name = 255;

// The older shell ran on Windows NT before version 4.
constexpr uint32_t older_shell_major = 3;
constexpr uint32_t older_shell_minor = 51;

// What the window layer reports. Its extended query always succeeds; when a test chooses the older shell, the
// system reports itself as the NT that had it.
VersionReport this_system() {
    const uint32_t word = ui::system_version();
    VersionReport::Extended extended{ui::windows_nt_platform, word & 0xFF, word >> 8 & 0xFF};
    if (ui::system_look().shell == ui::Shell::old) {
        extended.major = older_shell_major;
        extended.minor = older_shell_minor;
    }
    return {word, extended};
}

std::optional<VersionReport> report_override;
std::optional<OsVersion> record;

}  // namespace

OsVersion ut_os_version_of(const VersionReport& report) {
    OsVersion v;
    v.major = report.version_word & 0xFF;
    v.minor = report.version_word >> 8 & 0xFF;
    if (report.extended) {
        v.win32s = report.extended->platform == static_cast<uint32_t>(VersionReport::Platform::win32s);
        v.windows_95 = report.extended->platform == static_cast<uint32_t>(VersionReport::Platform::windows_95);
        v.windows_nt = report.extended->platform == static_cast<uint32_t>(VersionReport::Platform::windows_nt);
        v.major = report.extended->major;
        v.minor = report.extended->minor;
    } else if (!(report.version_word & non_nt_bit)) {
        v.windows_nt = true;
    } else if (v.major > 3 || v.minor > 11) {
        v.windows_95 = true;
    } else {
        v.win32s = true;
    }
    const SystemName which = v.windows_95   ? windows_95_name
                             : v.windows_nt ? windows_nt_name
                             : v.win32s     ? win32s_name
                                            : other_system;
    // A minor version of 10 is shown as 1 (3.10 is 3.1), 0 as 0.
    const uint32_t shown_minor = v.minor % 10 == 0 ? v.minor / 10 : v.minor;
    v.name = aprintf_string(res_string(StringId(system_names + which)), v.major, shown_minor);
    if (v.name.size() > longest_name) v.name.resize(longest_name);
    return v;
}

void ut_set_version_report(std::optional<VersionReport> report) {
    report_override = report;
    record.reset();
}

const OsVersion& ut_os_version() {
    if (!record) record = ut_os_version_of(report_override ? *report_override : this_system());
    return *record;
}

bool ut_is_win95() { return ut_os_version().windows_95; }
bool ut_is_winnt() { return ut_os_version().windows_nt; }
bool ut_new_shell() { return ut_is_win95() || (ut_is_winnt() && ut_os_version().major > 3); }

std::string ut_version_text() {
    const std::optional<std::string_view> picture = res_find_string(version_picture);
    const std::optional<std::string_view> number = res_find_string(version_number);
    const std::optional<std::string_view> size = res_find_string(word_size);
    if (!picture || !number || !size) return {};
    return aprintf_string(*picture, *number, *size);
}

}  // namespace qs
