#include "presentation/search/word_stemmer.h"

#include "platform/os/codepage.h"
#include "presentation/search/irregular_words.h"

namespace qs {
namespace {

bool in(char letter, std::string_view set) { return set.find(letter) != std::string_view::npos; }

constexpr std::string_view vowels = "aeiou";
constexpr std::string_view vowels_with_y = "aeiouy";
constexpr std::string_view no_cvc_end = "aeiouwxy";  // a consonant-vowel-consonant ending never ends in these
constexpr std::string_view kept_doubles = "fsz";
constexpr std::string_view ying_to_ie = "dhltv";  // "dying" gives "die", "lying" "lie"

// The word being stemmed. Its working length `n` is normally the length of its text; only a word that keeps its
// "ing" for want of a vowel (see the "ing" rule) keeps text beyond it, which a later repair may still cut.
struct Stem {
    std::string text;
    size_t n;

    char at(size_t position) const { return text[position]; }
    char last() const { return text[n - 1]; }
    void cut(size_t length) {
        n = length;
        text.resize(length);
    }
};

// A consonant, a vowel and a consonant other than w, x or y end the first p letters.
bool cvc(const Stem& word, size_t p) {
    return p > 2 && !in(word.at(p - 3), vowels) && in(word.at(p - 2), vowels) && !in(word.at(p - 1), no_cvc_end);
}

// How many times a vowel is followed by a consonant, counting to 2.
int measure(const Stem& word) {
    bool vowel = in(word.at(0), vowels);
    int changes = 0;
    for (size_t i = 1; i < word.n && changes < 2; ++i) {
        const char letter = word.at(i);
        if (vowel) {
            if (!in(letter, vowels)) {
                ++changes;
                vowel = false;
            }
        } else if (in(letter, vowels_with_y)) {
            vowel = true;
        }
    }
    return changes;
}

// Whether the stem ends in a doubled consonant; one other than f, s or z loses its second letter in a stem longer
// than 3 ("hopp" gives "hop", "add" and "miss" stay).
bool doubled(Stem& word) {
    const size_t n = word.n;
    if (n <= 2 || word.at(n - 1) != word.at(n - 2) || in(word.at(n - 1), vowels_with_y)) return false;
    if (n > 3 && !in(word.at(n - 1), kept_doubles)) word.cut(n - 1);
    return true;
}

// "hop" gives "hope".
void add_e(Stem& word) {
    if (!cvc(word, word.n)) return;
    word.cut(word.n);
    word.text.push_back('e');
    word.n += 1;
}

bool ends_with(const Stem& word, std::string_view suffix) {
    return word.n >= suffix.size() && std::string_view{word.text}.substr(0, word.n).ends_with(suffix);
}

void past_tense(Stem& word) {
    if (word.at(word.n - 3) == 'e') return;  // "agreed" stays as it is
    word.cut(word.n - 2);
    if (doubled(word)) return;
    if (word.last() == 'i' && word.n > 1) {
        word.text[word.n - 1] = 'y';
    } else {
        if (word.last() == 'v') word.text[word.n - 1] = 'f';
        add_e(word);
    }
}

void present_participle(Stem& word) {
    const size_t whole = word.n;
    word.n -= 3;
    bool has_vowel = in(word.at(0), vowels);
    for (size_t i = 1; i < word.n && !has_vowel; ++i) has_vowel = in(word.at(i), vowels_with_y);
    if (!has_vowel) return;  // "string" stays whole, though its working length is now that of "str"
    word.cut(word.n);
    if (doubled(word)) return;
    if (word.last() == 'v') {
        word.text[word.n - 1] = 'f';
    } else if (word.last() == 'y' && whole == 5 && word.n >= 2 && in(word.at(word.n - 2), ying_to_ie)) {
        word.text[word.n - 1] = 'i';
        word.text.push_back('e');
        word.n += 1;
    } else {
        add_e(word);
    }
}

void plural(Stem& word) {
    const bool es = word.at(word.n - 2) == 'e';
    if (es &&
        (ends_with(word, "ches") || ends_with(word, "shes") || ends_with(word, "sses") || ends_with(word, "zzes"))) {
        word.cut(word.n - 2);
    } else if (es && ends_with(word, "ies") && word.n > 3) {
        word.cut(word.n - 2);
        word.text[word.n - 1] = 'y';
    } else {
        word.cut(word.n - 1);  // a plain -s, and any other -es, loses the s alone
    }
}

void final_repairs(Stem& word) {
    const size_t n = word.n;
    if (n <= 2) return;
    if (word.at(n - 1) == 'l' && word.at(n - 2) == 'l') {
        word.cut(n - 1);
    } else if (word.at(n - 1) == 'e') {
        const int m = measure(word);
        if (m == 2 || (m == 1 && !cvc(word, n - 1))) word.cut(n - 1);
        if (word.text[n - 2] == 'v') word.text[n - 2] = 'f';
    }
}

}  // namespace

std::string srch_stem(std::string_view word) {
    Stem stem{os::to_lower(word), word.size()};
    if (stem.n <= 2) return stem.text;
    if (ends_with(stem, "'s")) stem.cut(stem.n - 2);
    if (stem.n <= 3) return stem.text;

    const char c = stem.last();
    const char b = stem.at(stem.n - 2);
    if (c == 'd' && b == 'e') {
        past_tense(stem);
    } else if (c == 'g' && stem.n >= 5 && ends_with(stem, "ing")) {
        present_participle(stem);
    } else if (c == 's' && b != 's') {
        plural(stem);
    } else if (const auto base = srch_irregular_words().base_of(stem.text)) {
        return std::string{*base};
    }
    final_repairs(stem);
    return stem.text;
}

}  // namespace qs
