// Evaluates a compiled search expression against one text. The caller tests each term in the text; the evaluator
// combines the answers, either for the plain yes or no, or while collecting the terms that made the expression true,
// which the find engine then locates one by one.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "presentation/search/boolean_code.h"

namespace qs {

// Whether the term occurs in the text; a quoted term is a phrase. `collecting` tells the collecting evaluation.
using BooleanTermTest = std::function<bool(const BooleanTerm& term, bool collecting)>;

struct BooleanHit {
    int16_t start;
    int16_t length;
};

// Evaluates left to right, skipping the right operand of "&" after false and of "|" after true. An empty code is
// false; an empty operand changes nothing, so "a &" answers as "a".
bool srch_eval_boolean_match(std::span<const int16_t> code, const BooleanTermTest& test);

// Evaluates every operand, so that each collects its terms, and appends to `hits` the terms found that can make
// the expression true; terms under an odd number of "!" are never collected. An empty operand is false here, so "a &"
// is never true.
bool srch_eval_boolean(std::span<const int16_t> code, const BooleanTermTest& test, std::vector<BooleanHit>& hits);

}  // namespace qs
