/*
 * Maps numeric codes to string ids through two constant tables and fetches the text from the
 * string table. Codes of the file and record layers pass through err_text, which formats the
 * string with the code as its argument. System codes are tried in their own table first and go on
 * to err_text when it has no entry, so 5 gives string 7056, 5000 gives 7066 and 9999 ends at 7052.
 */
#include "foundation/messages/error_text.h"

#include <utility>

#include "foundation/messages/string_table.h"
#include "foundation/strings/formatted_output.h"

namespace qs {
namespace {

constexpr StringId unknown_error{7052};

struct CodeText {
    int32_t code;
    uint16_t string;
};

constexpr CodeText file_texts[] = {
    {0, 7053},
    {4, 7062},
    {error_code::damaged_file, 7066},
    {error_code::format_too_old, 7067},
    {error_code::missing_record, 7070},
    {error_code::too_many_records, 7071},
    {error_code::wrong_file_type, 7069},
    {error_code::package_format_too_old, 7068},
    {error_code::package_format_unknown, 7068},
    {error_code::too_many_icons, 7077},
    {error_code::format_too_new, 7075},
    {error_code::record_too_big, 7552},
    {error_code::record_never_changed, 7553},
    {error_code::too_old_to_move, 7087},
    {error_code::unknown_import_format, 7076},
    {error_code::same_file, 7554},
    {error_code::resource_error, 7555},
};

// Windows codes, some sharing a text.
constexpr CodeText system_texts[] = {
    {2, 7054},   {3, 7055},    {4, 7062},   {5, 7056},    {6, 7057},    {30, 7057}, {8, 7058},
    {14, 7058},  {1130, 7058}, {19, 7059},  {33, 7059},   {108, 7059},  {32, 7060}, {80, 7061},
    {112, 7063}, {160, 7064},  {193, 7065}, {1117, 7072}, {1118, 7073},
};

// Taking the array by reference lets one search serve tables of different lengths. The first match
// wins, so a code listed twice would answer with its earlier string.
template <size_t count>
std::optional<StringId> string_of(const CodeText (&table)[count], int32_t code) {
    for (const CodeText& entry : table) {
        if (entry.code == code) return StringId{entry.string};
    }
    return std::nullopt;
}

}  // namespace

std::string err_text(int32_t code) {
    const StringId id = string_of(file_texts, code).value_or(unknown_error);
    // The string serves as a format here, so a literal percent sign in it has to be written as
    // one.
    return aprintf_string(res_string(id), code);
}

// The texts are whole: the longest, that of 1118, has more characters than a 100-character buffer would hold.
std::string err_os_text(int32_t code) {
    // This text is returned unformatted, unlike those of err_text, so the code is not put into it.
    if (const std::optional<StringId> id = string_of(system_texts, code)) return std::string{res_string(*id)};
    return err_text(code);
}

}  // namespace qs
