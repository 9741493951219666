// Fatal errors and the error log. A fatal error is reported, logged and thrown as the one exception of the program,
// which the anchor in the application catches to shut down. The log, "Q3W.LOG" in the Windows folder, is written
// only while the setting ShowErrors begins with Y, T or 1.
#pragma once

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/strings/formatted_output.h"

namespace qs {

class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Room for a fatal error's text, its NUL included.
inline constexpr size_t fatal_text_room = 256;
inline constexpr std::string_view internal_error_tag = "Internal Error";
// A log entry with this tag, in any case, is its text alone.
inline constexpr std::string_view trace_tag = "trace";

// Formats the text, logs it, shows it in a box captioned "Internal Error" and throws it.
[[noreturn]] void err_vfatal(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
[[noreturn]] void err_fatal(std::string_view format, const Arguments&... arguments) {
    const FormatArgument list[] = {FormatArgument{arguments}..., FormatArgument{}};
    err_vfatal(format, std::span<const FormatArgument>{list, sizeof...(Arguments)});
}

// What the log tells of the running program; each is empty while it is unknown.
struct ErrorLogContext {
    std::function<std::string()> version_text;  // the program's version
    std::function<std::string()> piece_path;    // the running piece, a Windows path
    std::function<std::string()> records_path;  // its user-record file
};
void err_set_log_context(ErrorLogContext context);

// Appends the tag (cut to 20 characters), the text and the context to the log; false when the log is off.
bool err_log(std::string_view tag, std::string_view text);

}  // namespace qs
