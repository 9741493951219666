// The letters of a user-code signature, and what a library says of its functions in its "DLL_HEADER" resources.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "language/values.h"
#include "platform/os/modules.h"

namespace qs {

namespace signature_letter {
inline constexpr char info_record = 'A';  // before the argument letters: a hidden first argument
inline constexpr char none = 'V';         // the argument letters of a function without arguments; no result
inline constexpr char text = 'S';
}  // namespace signature_letter

// A signature as the call reads it: the result letter ('\0' when there is none) and one letter per argument of
// the call.
struct UserCodeSignature {
    char result = '\0';
    bool info_record = false;
    std::string arguments;

    static UserCodeSignature parse(std::string_view text);
};

// The kind the parser gives an argument of the letter; none for a letter that passes nothing.
std::optional<ValueType> uc_argument_kind(char letter);

// A function's own resource: the library that holds it (empty for the one that carries the resource), its result
// letters and its argument letters.
struct FunctionHeader {
    std::string library;
    std::string result;
    std::string arguments;
};
std::optional<FunctionHeader> uc_function_header(os::ModuleId module, std::string_view function_name);

// The export that the library's function list gives for the function: its own name, or the one after "=".
std::optional<std::string> uc_listed_export(os::ModuleId module, std::string_view function_name);

// The address of an export, by name or, for "@" and a number, by ordinal.
void* uc_resolve_export(os::ModuleId module, std::string_view export_name);

}  // namespace qs
