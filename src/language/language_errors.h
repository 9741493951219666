// The calculation language's error codes, shared by the scanner, the parser and the evaluator, and their texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

enum class [[nodiscard]] EvError : int16_t{
    none = 0,
    expression_too_long = 1,
    part_too_long = 2,
    missing_quote = 3,
    unknown_operator = 4,
    syntax = 5,
    misused_operator = 6,
    test_arguments = 7,
    missing_close_parenthesis = 8,
    missing_open_parenthesis = 9,
    too_complex = 10,
    out_of_memory = 11,
    improper_assignment = 12,
    expected_assignment = 13,
    operand_missing = 14,
    too_many_arguments = 15,
    argument_not_variable = 16,
    expected_statement = 17,
    internal_error = 18,
    expected_expression = 19,
    callback_parameter = 20,
    unknown_function = 21,
    unknown_variable = 22,
    unknown_icon = 23,
    no_icon_reference = 24,
    user_variable_reference = 25,
    ambiguous_title = 26,
    name_too_long = 27,
    reserved_title = 28,
    not_enough_arguments = 29,
    calculation_only = 30,
    reserved_word = 31,
    reference_in_library = 32,
    // Script errors.
    bad_statement_start = 33,
    expected_if = 34,
    expected_then = 35,
    expected_end = 36,
    expected_line_end = 37,
    expected_while_or_with = 38,
    expected_repeat = 39,
    malformed_repeat_with = 40,
    outside_loop = 41,
    no_signature = 42,
    // Internal codes.
    bad_code = -1,
    bad_push = -2,
    bad_operator = -3,
    stack_underflow = -4,
    stopped = -6,
};

inline constexpr int ev_error_last_code = 42;

// The message of the code with "%s" filled by `length` characters of the source from `position` (at most 409);
// codes outside 0 to 42 get the internal-error message with the code in decimal. Code 0 gives an empty text.
std::string ev_error_text(EvError code, std::string_view source, size_t position, size_t length);

}  // namespace qs
