/*
 * Builds log entries, appends them to the log file, and ends the program's normal flow by throwing
 * FatalError. err_vfatal formats the text once, then logs it, shows it and throws it, in that
 * order, so the entry is on disk before a box waits for the user. The log's context and its
 * re-entry flag live in one function-local static that err_set_log_context fills. Until that is
 * called, entries are still written, with the version blank and the piece and records lines left
 * out.
 */
#include "foundation/messages/fatal_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "foundation/files/settings.h"
#include "foundation/messages/alerts.h"
#include "platform/os/case_blind.h"
#include "platform/os/codepage.h"
#include "platform/os/file_faults.h"
#include "platform/os/local_time.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"

namespace qs {
namespace {

constexpr std::string_view log_file_name = "Q3W.LOG";
constexpr size_t log_tag_length = 20;
constexpr std::string_view line_end = "\r\n";
// The system the player reports itself as.
constexpr int system_major_version = 4;
constexpr int system_minor_version = 0;

struct ErrorLog {
    ErrorLogContext context;
    bool writing = false;  // an alert inside the log's own work must not log again
};

ErrorLog& error_log() {
    static ErrorLog log;
    return log;
}

// Looks at the first character alone, in either case, so "yes", "True" and "1" turn the log on,
// while an empty value or "on" leaves it off.
bool log_enabled() {
    const std::string value = ini_get_string(setting::show_errors);
    const char first = value.empty() ? '\0' : os::upper_of(value.front());
    return first == 'Y' || first == 'T' || first == '1';
}

// Calling an empty std::function would throw, so an unset source counts as an unknown value.
std::string context_value(const std::function<std::string()>& source) { return source ? source() : std::string{}; }

std::string log_entry(std::string_view tag, std::string_view text) {
    const bool trace = os::equal_case_blind(tag, trace_tag);
    std::string entry;
    if (!trace) entry += aprintf_string("+++ %s: ", tag.substr(0, log_tag_length));
    entry.append(text).append(line_end);
    // A trace entry ends after its text and line end, with no heading, date or blank line, so
    // successive traces form consecutive lines.
    if (trace) return entry;

    const ErrorLogContext& context = error_log().context;
    const os::SystemTime now = os::local_time_now();
    // The date is month, day and two-digit year: 5 March 1998 becomes 03/05/98.
    const std::string date = aprintf_string("%02d/%02d/%02d", now.month, now.day, now.year % 100);
    const std::string time = aprintf_string("%02d:%02d:%02d", now.hour, now.minute, now.second);
    entry += aprintf_string("%s %s\r\n", date, time);
    entry += ini_program_path() + aprintf_string(" %s\r\n", context_value(context.version_text));
    entry += aprintf_string("%sWindows %d.%d\r\n", "", system_major_version, system_minor_version);
    if (const std::string piece = context_value(context.piece_path); !piece.empty()) {
        entry.append("Course: ").append(piece).append(line_end);
    }
    if (const std::string records = context_value(context.records_path); !records.empty()) {
        entry.append("Records: ").append(records).append(line_end);
    }
    return entry.append(line_end);
}

// A log that cannot be opened or made is skipped.
void append_to_log(std::string_view text) {
    const Result<os::HostFile> file = os::resolve(os::windows_folder() + "\\" + std::string{log_file_name});
    // The fault check takes the Windows form of the path, while the open below takes the host
    // form. Both come from the same resolve, so they name one file.
    if (!file || failed(os::file_fault(os::FileOperation::write, file->windows))) return;
    const int descriptor = ::open(file->host.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) return;
    ScopeExit close_file{[&] { ::close(descriptor); }};
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        // An interrupted write is repeated with the same remaining text. Other failures give up
        // and may leave part of the entry in the file.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace

void err_set_log_context(ErrorLogContext context) { error_log().context = std::move(context); }

bool err_log(std::string_view tag, std::string_view text) {
    ErrorLog& log = error_log();
    // A nested call answers true though it writes nothing, so true does not prove that this text
    // reached the log.
    if (log.writing) return true;
    // The flag is set before the setting is read, so an alert raised by that reading is kept out
    // of the log as well.
    const ScopedValue writing{log.writing, true};
    if (!log_enabled()) return false;
    append_to_log(log_entry(tag, text));
    return true;
}

void err_vfatal(std::string_view format, std::span<const FormatArgument> arguments) {
    std::array<char, fatal_text_room> buffer;
    const std::string text{buffer.data(), vaprintf(buffer, format, arguments)};
    err_log(internal_error_tag, text);
    // The box goes straight to msg_present and not through msg_valert, which itself ends in a
    // fatal error when it cannot show an alert and could lead back here. The answer is ignored,
    // since the throw follows whatever was pressed.
    msg_present(AlertBox{std::string{internal_error_tag}, AlertIcon::stop, {"OK", "", ""}, text});
    throw FatalError{text};
}

}  // namespace qs
