// The token codes of the stored source form, the text each one is rebuilt with, and the keyword table.
#pragma once

#include <cstdint>
#include <string_view>

namespace qs {

enum class TokenCode : uint8_t {
    end = 0,
    open_parenthesis = 1,
    close_parenthesis = 2,
    times = 3,
    divide = 4,
    plus = 5,
    minus = 6,
    equal = 7,
    greater = 8,
    less = 9,
    less_or_equal = 10,
    greater_or_equal = 11,
    not_equal = 12,
    logical_and = 13,
    logical_or = 14,
    logical_not = 15,
    assign = 16,
    integer = 17,
    string = 18,
    real = 19,
    false_word = 20,
    true_word = 21,
    identifier = 22,
    line_end = 23,
    skipped = 25,
    blank = 32,
    function_call = 33,
    nothing = 34,
    concatenate = 35,
    test_word = 36,
    power = 37,
    separator = 38,
    on_word = 40,
    off_word = 41,
    if_word = 42,
    then_word = 43,
    else_word = 44,
    end_word = 45,
    repeat_word = 46,
    while_word = 47,
    exit_word = 48,
    next_word = 49,
    with_word = 50,
    to_word = 51,
    down_word = 52,
};

inline constexpr int token_code_count = 53;

// The text that rebuilds a token without a body; "!" for codes never produced. Codes from 53 up print as the byte.
std::string_view token_text(TokenCode code);

// Codes whose body follows the code byte and is closed by the same byte again.
constexpr bool token_has_body(TokenCode code) {
    switch (code) {
        case TokenCode::integer:
        case TokenCode::string:
        case TokenCode::real:
        case TokenCode::identifier:
        case TokenCode::skipped:
        case TokenCode::function_call: return true;
        default: return false;
    }
}

// The bodies of identifiers (a variable reference) and function calls (an id) have a fixed size, since their bytes
// may equal the closing code; 0 for the bodies that run to their closing byte.
inline constexpr size_t identifier_body_size = 4;
inline constexpr size_t function_call_body_size = 2;
constexpr size_t token_fixed_body_size(TokenCode code) {
    return code == TokenCode::identifier      ? identifier_body_size
           : code == TokenCode::function_call ? function_call_body_size
                                              : 0;
}

// The keyword code of a word, ignoring case; TokenCode::end when it is none.
TokenCode ev_scan_keyword(std::string_view word);
inline bool ev_is_keyword(std::string_view word) { return ev_scan_keyword(word) != TokenCode::end; }

// Words of this length or more are never keywords.
inline constexpr size_t keyword_length_limit = 7;

}  // namespace qs
