/*
 * Holds the lookups between token codes and their words: token_text goes from code to text by
 * array position, ev_scan_keyword from word to code by binary search. Each has its own constant
 * table, so a new keyword needs an entry in both.
 */
#include "language/tokens.h"

#include <algorithm>
#include <array>

#include "platform/os/codepage.h"

namespace qs {
namespace {

// The position is the code, so an entry put in or left out shifts the text of all later codes:
// index 16 is ":=" and 42 is "if". Codes with a body are empty here, as their text comes from the
// body.
constexpr std::array<std::string_view, token_code_count> texts = {
    "",   "(",    ")",    "*",   "/",      "+",     "-",     "=",    ">",    "<",    "<=",   ">=", "<>", "&",
    "|",  "~",    ":=",   "",    "",       "",      "FALSE", "TRUE", "",     "\r\n", "!",    "",   "!",  "!",
    "!",  "!",    "!",    "!",   " ",      "",      "",      "^",    "Test", "**",   "",     "!",  "ON", "OFF",
    "if", "then", "else", "end", "repeat", "while", "exit",  "next", "with", "to",   "down",
};

struct Keyword {
    std::string_view name;
    TokenCode code;
};

// Sorted without regard to case, for the binary search.
constexpr std::array<Keyword, 16> keywords = {{
    {"down", TokenCode::down_word},
    {"else", TokenCode::else_word},
    {"end", TokenCode::end_word},
    {"exit", TokenCode::exit_word},
    {"FALSE", TokenCode::false_word},
    {"if", TokenCode::if_word},
    {"next", TokenCode::next_word},
    {"OFF", TokenCode::off_word},
    {"ON", TokenCode::on_word},
    {"repeat", TokenCode::repeat_word},
    {"Test", TokenCode::test_word},
    {"then", TokenCode::then_word},
    {"to", TokenCode::to_word},
    {"TRUE", TokenCode::true_word},
    {"while", TokenCode::while_word},
    {"with", TokenCode::with_word},
}};

int compare_ignoring_ascii_case(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const uint8_t x = os::lower_of(static_cast<uint8_t>(a[i]));
        const uint8_t y = os::lower_of(static_cast<uint8_t>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text begins the other, the shorter sorts first, so "the" is not taken for "then".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

std::string_view token_text(TokenCode code) {
    const auto index = static_cast<size_t>(code);
    return index < texts.size() ? texts[index] : std::string_view{};
}

TokenCode ev_scan_keyword(std::string_view word) {
    if (word.empty() || word.size() >= keyword_length_limit) return TokenCode::end;
    const auto* found = std::lower_bound(
        keywords.begin(), keywords.end(), word,
        [](const Keyword& k, std::string_view w) { return compare_ignoring_ascii_case(k.name, w) < 0; });
    // The search gives the first keyword not below the word, which need not be the word itself:
    // "tea" lands on "Test", and this second comparison turns it down.
    return found != keywords.end() && compare_ignoring_ascii_case(found->name, word) == 0 ? found->code
                                                                                          : TokenCode::end;
}

}  // namespace qs
