// The English stemmer of the word index: "running", "runs" and "ran" all become "run". Lower-casing, a few suffix
// rules with their repairs, and the table of irregular forms. The stems of stored indexes were made by exactly these
// rules, so they are kept as they stand, odd stems included ("love" gives "lofe", "fall" gives "fal").
#pragma once

#include <string>
#include <string_view>

namespace qs {

// The stem of one word: at most one character longer than the word.
std::string srch_stem(std::string_view word);

}  // namespace qs
