// The table of the language's 196 system functions, numbered 31000 to 31195: their names, groups, result kinds,
// where they may be used and the arguments they take, the lookup by name, and the call that converts the arguments
// and runs a handler. The handlers live above the language and are put into the table at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "language/language_errors.h"
#include "language/language_ids.h"
#include "language/language_seams.h"
#include "language/values.h"

namespace qs {

// The group of the author's function list that a function is shown in, and the groups of those not shown.
enum class FunctionCategory : uint8_t {
    math = 1,
    character = 2,
    general = 3,
    time = 4,
    jump = 5,
    video = 6,
    graphics = 7,
    file = 8,
    framework = 9,
    icons = 10,
    ole = 11,
    window_control = 13,
    network = 14,
    unavailable = 97,  // no such function on this platform: the scanner does not know it
    reserved = 98,
    unlisted = 99,  // found by name, but not offered to authors
};

enum class FunctionRestriction : uint8_t { calculation_only = 1, anywhere = 2 };

// The arguments arrive converted as the signature says, first argument first; a handler may change them, since the
// caller drops them afterwards. The handler leaves its value in `result` (a handler that gives a text may leave the
// empty string), and reports a language error through ev_set_error.
using SysFuncHandler = void (*)(std::span<Value> arguments, Value& result);

struct SysFuncEntry {
    std::string_view name;  // empty for a placeholder
    FunctionCategory category;
    ValueType result;
    FunctionRestriction restriction;
    // One letter per argument position: S text, L integer, R real, N number, A any value, V a variable. Upper case
    // is required, lower case optional; a "." after the last letter repeats it for any further arguments.
    std::string_view signature;
};

inline constexpr size_t system_function_count = 196;
inline constexpr size_t function_name_limit = 40;

// Builds the name index and clears every handler.
bool sfn_init_table();
// Puts a handler into the table; false for an id outside it.
bool sfn_set_handler(FunctionId id, SysFuncHandler handler);
// Whether start-up gave the function a handler; one without answers nothing in the kind it promises.
bool sfn_has_handler(FunctionId id);

const SysFuncEntry* sfn_entry(FunctionId id);
// The id of the name, whatever its letter case; 0 when no function has it.
FunctionId sfn_find_id(std::string_view name);
// name_too_long over 40 characters; unknown_function for no such function or one this platform lacks;
// reserved_word for a reserved one.
EvError sfn_lookup(std::string_view name, FunctionId& id);
// unknown_function for an id outside the table.
EvError sfn_get_name(FunctionId id, std::string& name);
size_t sfn_required_args(FunctionId id);
// The kind of the argument at a position (from 0), repeating the last letter of a signature that ends with ".";
// none past the end.
std::optional<ValueType> sfn_arg_type(FunctionId id, size_t position);
FunctionRestriction sfn_get_flag(FunctionId id);
// The signature as the parser checks it.
std::optional<FunctionSignature> sfn_signature(FunctionId id);

// Runs the function of a system id for the icon; any other id leaves the empty string.
void sfn_call(IconId icon, FunctionId id, std::span<Value> arguments, Value& result);
// The icon whose expression called the running handler; none outside a call.
IconId sfn_current_icon();

// The system functions behind the language's seam, for app/ to install. Names that are not system functions are
// unknown to it.
FunctionTable& sfn_function_table();

}  // namespace qs
