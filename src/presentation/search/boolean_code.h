// A search pattern compiled as a boolean expression: a flat array of 16-bit words ending with a 0 word.
//     term        6, start, length, quoted      where the term lies in the pattern; a quoted term is a phrase
//     !x          7, x, 5
//     x & y       x, 3, n, y                    n = 1 + the words of y, so that n words from the n word pass y
//     x | y       x, 4, n, y
// Parentheses leave no code. Operators bind left to right with equal precedence: "a | b & c" is "(a | b) & c".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qs {

namespace boolean_op {
inline constexpr int16_t end = 0;
inline constexpr int16_t and_then = 3;
inline constexpr int16_t or_else = 4;
inline constexpr int16_t end_not = 5;
inline constexpr int16_t term = 6;
inline constexpr int16_t begin_not = 7;
}  // namespace boolean_op

using BooleanSearchCode = std::vector<int16_t>;

struct BooleanTerm {
    int16_t start;
    int16_t length;
    bool quoted;

    std::string_view text_in(std::string_view pattern) const {
        return pattern.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    }
};

}  // namespace qs
