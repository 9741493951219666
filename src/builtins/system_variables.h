// The values of the system variables: each read is worked out from the state that owns it (the flowline, the
// clock, the keyboard and mouse, the presentation window, the piece's files), and an assignment carries its
// effect to that state. Many describe an icon: the one an "@" names, else the one the running context gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "builtins/system_variable_table.h"
#include "foundation/files/file_spec.h"
#include "foundation/flowline/node_record.h"
#include "foundation/time/time_value.h"
#include "language/language_seams.h"
#include "language/values.h"

namespace qs {

// What the shell knows of the running piece. Each text is cut to `size` - 1 characters; a missing member reads as
// empty.
struct PieceFacts {
    std::function<std::string(size_t size)> title;
    std::function<std::string(size_t size)> file_name;
    std::function<std::string(size_t size)> file_location;
    std::function<std::string(size_t size)> records_location;
    std::function<std::string(size_t size)> orig_working_folder;
    std::function<std::string(size_t size)> net_location;
    // The piece's file, none while no piece is open.
    std::function<const FileSpec*()> piece_file;
};
void sv_set_piece_facts(PieceFacts facts);

// The table that the language floor reads the system variables through; app/ installs it.
SystemVariableTable& sv_table();

// The icon that stands in for icons of a library's own area while display text or a trigger evaluates, so that
// the variables describe the icon of the piece; 0 for none. Answers the one set before.
IconId sv_set_context_icon(IconId icon);

// The icon a variable describes, or 0: `explicit_icon` is the icon an "@" names (0 when none), `icon` the one whose
// expression runs.
IconId sv_resolve_ref_icon(IconId icon, SysVar variable, IconId explicit_icon, RefMode mode);

void sv_get_value(IconId icon, VariableId id, IconId reference_icon, Value& out);
// The effect of an assignment; a variable that cannot be assigned keeps its value. The caller raises the
// variable-changed trigger event afterwards.
void sv_set_value(IconId icon, VariableId id, IconId reference_icon, const Value& value);
// Keeps the value that the engine or a function gives a variable whose value is stored, whether or not calculations
// may assign it (IOStatus after a file function, EvalStatus after Eval), and raises the variable-changed event.
[[nodiscard]] Error sv_store_value(SysVar variable, const Value& value);
// Puts a variable back as a new session has it (Initialize): the response counters to 0, a stored value away.
void sv_reset_value(VariableId id);
// Integer 0, except Resume, which starts as the piece's resume option.
void sv_get_initial_value(VariableId id, Value& out);

// The forms dates and times take in text: the regional short and long dates, and the time of day.
enum class TimeText : uint8_t { short_date, long_date, time, time_with_seconds };
std::string sv_format_time_value(TimeValue time, TimeText form);
// "h:mm" of a count of seconds.
std::string sv_format_hours_minutes(uint32_t seconds);
// The first name in a user's name: the text after the first comma (or all of it), leading blanks skipped, its
// first character upper-cased, up to the next blank.
std::string sv_user_first_name(std::string_view user_name);
// SearchPath as the piece and the settings give it before a calculation assigns one: the piece's own search
// path, the settings of the piece's section and of all pieces, joined with ";".
std::string sv_search_path_text(std::string_view own_path, std::string_view piece_file_name);

enum class TimePart : uint8_t { day, month, year, hour, minute, second };
// The part of the local time now; 0 when the clock cannot be read as a date.
int32_t sv_time_part(TimePart part);

}  // namespace qs
