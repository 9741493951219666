/*
 * Builds a lookup from irregular forms to their bases out of a text resource, and answers from it
 * by binary search. Each parsed line adds one base and its forms, and the forms are then sorted,
 * which base_of relies on. Faults in the source do not stop the build but are gathered as
 * problems, which srch_stemmer_startup turns into a yes or no. The shared table is built on first
 * use and kept from then on.
 */
#include "presentation/search/irregular_words.h"

#include <algorithm>

#include "foundation/messages/resource_text.h"
#include "platform/os/resources.h"

namespace qs {
namespace {

constexpr std::string_view table_source = "stemmer/irregular.txt";

// The source's words, split at blanks.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        // Without a further blank, find gives npos, and min cuts it to the end of the text, so the
        // last word is whole.
        const size_t end = std::min(text.find(' '), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

}  // namespace

IrregularWords srch_read_irregular_words(std::string_view source) {
    IrregularWords table;
    const ResourceLines parsed = parse_resource_lines(source);
    const auto complain = [&](size_t line, std::string_view what) {
        table.problems.push_back(std::to_string(line) + ": " + std::string{what});
    };
    for (const ResourceProblem& problem : parsed.problems) complain(problem.line, problem.what);
    for (const ResourceLine& line : parsed.lines) {
        // A word over the limit is reported but still stored; the problem alone makes
        // srch_stemmer_startup fail.
        if (line.word.size() > irregular_word_limit) complain(line.number, "a base is longer than 15 bytes");
        // Taken before the base is appended, so it is the place the base is about to get: 0 for
        // the first line.
        const auto base = static_cast<uint16_t>(table.bases.size());
        table.bases.emplace_back(line.word);
        for (const std::string_view form : words_of(line.text)) {
            if (form.size() > irregular_word_limit) complain(line.number, "a form is longer than 15 bytes");
            table.forms.push_back({std::string{form}, base});
        }
    }
    // The order must match the comparison in base_of. It also brings equal forms side by side,
    // where adjacent_find can see them.
    std::sort(table.forms.begin(), table.forms.end(),
              [](const IrregularForm& a, const IrregularForm& b) { return a.form < b.form; });
    const auto same = [](const IrregularForm& a, const IrregularForm& b) { return a.form == b.form; };
    if (const auto twice = std::adjacent_find(table.forms.begin(), table.forms.end(), same);
        twice != table.forms.end()) {
        complain(0, "the form \"" + twice->form + "\" is given twice");
    }
    return table;
}

std::optional<std::string_view> IrregularWords::base_of(std::string_view form) const {
    const auto found =
        std::lower_bound(forms.begin(), forms.end(), form,
                         [](const IrregularForm& entry, std::string_view key) { return entry.form < key; });
    // lower_bound stops at the first form not below the key, which may be another word:
    // "childhood" can land on "children". The view returned points into bases and lasts only as
    // long as the table.
    if (found == forms.end() || found->form != form) return std::nullopt;
    return bases[found->base];
}

const IrregularWords& srch_irregular_words() {
    static const IrregularWords table = srch_read_irregular_words(os::find_resource(table_source));
    return table;
}

bool srch_stemmer_startup() {
    const IrregularWords& table = srch_irregular_words();
    return !table.forms.empty() && table.problems.empty();
}

}  // namespace qs
