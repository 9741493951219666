// Compiles a search pattern of words and quoted phrases joined by "&", "|", "!" and parentheses into a
// BooleanSearchCode. Adjacent terms are joined by an implicit and ("apple !pear" is "apple & !pear"), though not
// before "(" nor after ")". A backslash keeps the next character in the term, and stays in it.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/messages/alert_template.h"
#include "presentation/search/boolean_code.h"

namespace qs {

// The numbers are the sub-texts of the alert that reports them.
enum class BooleanError : uint16_t {
    none = 0,
    missing_right_parenthesis = 1,
    possible_error = 2,
    syntax_error = 3,
    trailing_text = 4,  // also an unterminated quote
    missing_criteria = 5,
    missing_left_parenthesis = 6,
};

namespace alert {
inline constexpr AlertNumber search_failed{232};
}  // namespace alert

// A pattern longer than a search request holds is compiled as far as that.
inline constexpr size_t boolean_pattern_limit = 409;

// Fills `code` and answers none, or answers the first error found and leaves `code` empty.
BooleanError srch_compile_boolean(std::string_view pattern, BooleanSearchCode& code);

// Shows the error to the user: "Search Failed - " and what is wrong.
void srch_report_boolean_error(BooleanError error);

}  // namespace qs
