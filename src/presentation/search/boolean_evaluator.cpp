/*
 * Runs the word code with two loops that read it by the same rules: a term sets a running result,
 * the end of a not flips it and an operator combines it with its right operand. The plain match
 * stays in one loop and jumps over operands that cannot matter. The Collector calls itself for
 * each right operand, because it must visit them all and keep their results apart.
 */
#include "presentation/search/boolean_evaluator.h"

#include <algorithm>
#include <optional>

namespace qs {
namespace {

// A term's words after its opcode, and an operator's.
constexpr size_t term_words = 4;
constexpr size_t operator_words = 2;

BooleanTerm term_at(std::span<const int16_t> code, size_t at) {
    return {code[at + 1], code[at + 2], code[at + 3] != 0};
}

// The words of the right operand of the operator at `at`, which the compiler made to fit inside the code.
std::span<const int16_t> right_operand(std::span<const int16_t> code, size_t at) {
    // With the operator at word 4 and a count of 5, the end is word 10 and the operand is the four
    // words from word 6. A count of 1 gives an empty span.
    const auto skip = static_cast<size_t>(std::max<int16_t>(code[at + 1], 1));
    const size_t end = std::min(at + 1 + skip, code.size());
    return code.subspan(at + operator_words, end - std::min(at + operator_words, end));
}

bool fits(std::span<const int16_t> code, size_t at, int16_t op) {
    // Callers read the words behind an opcode without further tests, so code cut short inside an
    // instruction must stop the walk first.
    const size_t words = op == boolean_op::term                                    ? term_words
                         : op == boolean_op::and_then || op == boolean_op::or_else ? operator_words
                                                                                   : 1;
    return at + words <= code.size();
}

class Collector {
public:
    Collector(const BooleanTermTest& test, std::vector<BooleanHit>& hits) : test_(test), hits_(hits) {}

    // nots counts the nots around the current word. It is passed by value, so a right operand
    // starts from the count at its operator.
    bool evaluate(std::span<const int16_t> code, unsigned nots) {
        bool result = !code.empty() && code[0] != boolean_op::end;
        std::optional<BooleanHit> pending;
        for (size_t at = 0; at < code.size() && code[at] != boolean_op::end;) {
            const int16_t op = code[at];
            if (!fits(code, at, op)) break;
            const bool negated = nots % 2 == 1;
            switch (op) {
                case boolean_op::term: {
                    const BooleanTerm term = term_at(code, at);
                    result = test_(term, true);
                    if (result && !negated) pending = BooleanHit{term.start, term.length};
                    at += term_words;
                    break;
                }
                case boolean_op::and_then:
                case boolean_op::or_else: {
                    // A found term is held while the result is false, because an outer not may
                    // still turn it true. In "!(!a & b)" with a present, the result is false at
                    // the "&", a stays pending, and it is collected at the end, when the last not
                    // has made the result true.
                    if (pending && result) hits_.push_back(*pending);
                    if (result) pending.reset();
                    const std::span<const int16_t> right = right_operand(code, at);
                    // Called on its own, since "&&" or "||" would skip the call, and the terms it
                    // collects, once result decides.
                    const bool right_result = evaluate(right, nots);
                    result = op == boolean_op::and_then ? result && right_result : result || right_result;
                    at += operator_words + right.size();
                    break;
                }
                case boolean_op::begin_not:
                    ++nots;
                    ++at;
                    break;
                case boolean_op::end_not:
                    if (nots > 0) --nots;
                    result = !result;
                    ++at;
                    break;
                default: ++at; break;
            }
        }
        if (pending && nots % 2 == 0) hits_.push_back(*pending);
        return result;
    }

private:
    const BooleanTermTest& test_;
    std::vector<BooleanHit>& hits_;
};

}  // namespace

bool srch_eval_boolean_match(std::span<const int16_t> code, const BooleanTermTest& test) {
    bool result = !code.empty() && code[0] != boolean_op::end;
    for (size_t at = 0; at < code.size() && code[at] != boolean_op::end;) {
        const int16_t op = code[at];
        if (!fits(code, at, op)) break;
        switch (op) {
            case boolean_op::term:
                result = test(term_at(code, at), false);
                at += term_words;
                break;
            case boolean_op::and_then:
            case boolean_op::or_else: {
                // Into the right operand when it can change the answer, past it otherwise.
                const bool decided = op == boolean_op::and_then ? !result : result;
                // When the left side does not decide, true & x and false | x are both just x, so
                // the operand may simply overwrite result. With a true in "a | b & c", b is jumped
                // over and the walk goes on at the "&".
                at += decided ? operator_words + right_operand(code, at).size() : operator_words;
                break;
            }
            case boolean_op::end_not:
                result = !result;
                ++at;
                break;
            default: ++at; break;
        }
    }
    return result;
}

bool srch_eval_boolean(std::span<const int16_t> code, const BooleanTermTest& test, std::vector<BooleanHit>& hits) {
    return Collector{test, hits}.evaluate(code, 0);
}

}  // namespace qs
