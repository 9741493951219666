// User-code functions: the functions a piece declares and a loadable library exports. Their declarations in the
// piece, the libraries loaded for the session, the call that converts the arguments by the signature's letters,
// and the one alert that reports what went wrong, which the learner can silence for the rest of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/files/file_spec.h"
#include "foundation/messages/alert_template.h"
#include "foundation/strings/formatted_output.h"
#include "language/language_errors.h"
#include "language/language_ids.h"
#include "language/language_seams.h"
#include "language/values.h"
#include "platform/os/handles.h"
#include "platform/os/modules.h"
#include "platform/ui/messages.h"

namespace qs {

inline constexpr AlertNumber user_code_alert{115};

// The sub-texts of the user-code alert.
namespace uc_subtext {
inline constexpr int32_t no_memory = 1;        // file
inline constexpr int32_t library_missing = 2;  // file
inline constexpr int32_t library_refused = 3;  // file, loader error
inline constexpr int32_t damaged = 4;
inline constexpr int32_t failed = 5;              // error code
inline constexpr int32_t wrong_count = 6;         // calling icon's title
inline constexpr int32_t no_entry_point = 7;      // export name
inline constexpr int32_t bad_handle = 8;          // function name
inline constexpr int32_t text_too_long = 9;       // function name, the length kept
inline constexpr int32_t text_unterminated = 10;  // function name
inline constexpr int32_t not_native = 11;         // the bits of a native library, file
}  // namespace uc_subtext

// The texts a function returns are read up to here; a longer one is cut.
inline constexpr uint32_t uc_text_result_limit = 30000;

enum class FunctionKind : int { other = 0, user_code = 1, system = 2 };
FunctionKind uc_classify_function_id(FunctionId id);

// Declarations: `file_icon` is any icon of the file whose declarations count.
// none, or unknown_function when the file declares no function of the name (letter case aside).
EvError uc_lookup(IconId file_icon, std::string_view name, FunctionId& id);
FunctionId uc_find_function(IconId file_icon, std::string_view name);
// Empty for a deleted function, and for an export name that is the function's own.
std::string uc_get_function_name(IconId file_icon, FunctionId id);
std::string uc_get_export_name(IconId file_icon, FunctionId id);
// The result letter and the argument letters: as the piece stores them, else as the library describes the function.
std::optional<std::string> uc_get_signature(IconId file_icon, FunctionId id);
// The kind of an argument for the parser, counted after a leading "A"; none for a letter that passes nothing and
// past the end.
std::optional<ValueType> uc_arg_type(IconId file_icon, FunctionId id, size_t position);
// no_signature when the function has none.
EvError uc_required_args(IconId file_icon, FunctionId id, size_t& count);
// The library the function names, when it names one that can be read.
std::optional<FileSpec> uc_library_file(IconId file_icon, FunctionId id);

// Calls the function for the running icon; every failure leaves the empty string and is reported.
void uc_call(IconId icon, FunctionId id, std::span<Value> arguments, Value& result);

// The function's library, loaded on first use and kept until the piece closes; none, reported when asked.
os::ModuleId uc_get_module(IconId file_icon, FunctionId id, bool report);
// Looks for the library where the piece's files are looked for, falling back from a ".ucd" to a ".u32" name.
os::ModuleId uc_load_library(const FileSpec& library, IconId file_icon);
// A library loaded this session, or loaded now and kept; none (reported when asked) when it cannot be had.
os::ModuleId uc_library_module(const FileSpec& file, IconId file_icon, bool report);
void uc_free_libraries();

// A text a function returned, checked: the block (fixed now, and ending with a NUL) or none.
MemHandle uc_take_text_result(MemHandle block, std::string_view function_name);

// Shows the user-code alert with the sub-text and its values unless reports were silenced; the button pressed.
// The sub-text's number comes first.
int uc_vreport_error(std::span<const FormatArgument> arguments);
template <typename... Arguments>
int uc_report_error(int32_t subtext, const Arguments&... arguments) {
    const FormatArgument list[] = {FormatArgument{subtext}, FormatArgument{arguments}...};
    return uc_vreport_error(std::span<const FormatArgument>{list, 1 + sizeof...(Arguments)});
}
// A function whose declaration could not be read: out of memory, another error that is known, or damage.
void uc_report_missing(IconId icon, int32_t error);
void uc_reset_error_stop();

// Where the piece's files are: the file as found, or none. Installed by whoever knows the piece's search path;
// until then a library is taken as named.
using LibraryFinder = std::function<std::optional<FileSpec>(const FileSpec& file)>;
void uc_set_library_finder(LibraryFinder finder);

// The messages 0x6000 to 0x600D that a loaded module sends the presentation window through its host table; false
// for any other message or window. Records are read in the sender's memory, so nothing outside the process may
// send them.
bool uc_dispatch_api_message(WindowId window, uint32_t message, ui::WParam wparam, ui::LParam lparam,
                             ui::LResult& result);

// The system functions and, for any other name, the file's user-code functions, behind the language's seam.
FunctionTable& uc_function_table();

}  // namespace qs
