// Search patterns come from the user and from pieces, word sets from piece files: both must take any bytes. The
// first byte chooses which; a pattern is compiled and evaluated both ways over a text of its own bytes, a set is
// read and probed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "presentation/search/boolean_compiler.h"
#include "presentation/search/boolean_evaluator.h"
#include "presentation/search/query_words.h"
#include "presentation/search/word_hash.h"
#include "presentation/search/word_set.h"
#include "presentation/search/word_stemmer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    if (size == 0) return 0;
    const ByteSpan input{data + 1, size - 1};
    const std::string_view text = text_of(input);

    if (data[0] & 1) {
        if (const std::optional<WordSet> set = WordSet::decode(input)) {
            for (uint32_t probe = 0; probe < word_hash_range; probe += 4999) (void)set->may_contain(probe);
            for (const std::string& stem : srch_query_stems(text.substr(5))) {
                (void)set->may_contain(srch_word_hash(stem));
            }
        }
        return 0;
    }

    BooleanSearchCode code;
    if (srch_compile_boolean(text, code) != BooleanError::none) return 0;
    if (code.empty() || code.back() != boolean_op::end) __builtin_trap();
    const std::string_view pattern = text.substr(0, boolean_pattern_limit);
    const BooleanTermTest test = [&](const BooleanTerm& term, bool) {
        if (term.start < 0 || term.length < 0 || size_t(term.start) + size_t(term.length) > pattern.size()) {
            __builtin_trap();
        }
        return srch_stem(term.text_in(pattern)).size() % 2 == 0;
    };
    (void)srch_eval_boolean_match(code, test);
    std::vector<BooleanHit> hits;
    (void)srch_eval_boolean(code, test, hits);
    for (const BooleanHit& hit : hits) {
        if (hit.start < 0 || hit.length < 0 || size_t(hit.start) + size_t(hit.length) > pattern.size())
            __builtin_trap();
    }
    return 0;
}
