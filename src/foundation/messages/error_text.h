// The texts of error codes: those of the file and record layers, and those of the operating system, which fall back
// on the first for codes they do not know.
#pragma once

#include <cstdint>
#include <string>

namespace qs {

// The program's own codes that have texts.
namespace error_code {
inline constexpr int32_t damaged_file = 5000;
inline constexpr int32_t format_too_old = 5001;
inline constexpr int32_t missing_record = 5002;
inline constexpr int32_t too_many_records = 5003;
inline constexpr int32_t wrong_file_type = 5004;
inline constexpr int32_t package_format_too_old = 5005;
inline constexpr int32_t package_format_unknown = 5007;
inline constexpr int32_t too_many_icons = 5008;
inline constexpr int32_t format_too_new = 5009;
inline constexpr int32_t record_too_big = 5011;
inline constexpr int32_t record_never_changed = 5012;
inline constexpr int32_t too_old_to_move = 5013;
inline constexpr int32_t unknown_import_format = 6000;
inline constexpr int32_t same_file = 7003;
inline constexpr int32_t resource_error = 7004;
}  // namespace error_code

// The text of a file or record code, "unknown error (%d)" with the code for one without a text of its own.
std::string err_text(int32_t code);

// The text of an operating-system code, else err_text's.
std::string err_os_text(int32_t code);

}  // namespace qs
