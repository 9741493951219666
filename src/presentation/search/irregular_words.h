// The stemmer's table of irregular English word forms (a form such as "children" and its base form "child"), kept
// as a readable source in resources/stemmer/ and compiled in. Stored word indexes were stemmed through it, so its
// forms and bases are part of their format.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// A form or base is stored in 16 bytes with its NUL.
inline constexpr size_t irregular_word_limit = 15;

struct IrregularForm {
    std::string form;
    uint16_t base;  // index into the bases
};

struct IrregularWords {
    std::vector<IrregularForm> forms;  // ascending by bytes
    std::vector<std::string> bases;    // in the order of the source
    std::vector<std::string> problems;

    // The base form of an irregular form, searched by bytes.
    std::optional<std::string_view> base_of(std::string_view form) const;
};

// The shipped table, read once.
const IrregularWords& srch_irregular_words();

// Builds a table from a source of lines "base<TAB>form form ...".
IrregularWords srch_read_irregular_words(std::string_view source);

// Whether the table was found and is well formed; the program cannot stem without it.
bool srch_stemmer_startup();

}  // namespace qs
