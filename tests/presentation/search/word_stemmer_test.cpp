/*
 * Checks the stemmer and its table of irregular words against fixed answers. The table is tested
 * as shipped, once startup has succeeded, and as a small source text with planted mistakes. Stems
 * are compared word by word, odd ones included, because entries in a stored index stop matching as
 * soon as a stem changes.
 */
#include "presentation/search/word_stemmer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "presentation/search/irregular_words.h"

namespace qs::test {
namespace {

TEST(IrregularWords, ShippedTableIsWholeAndSortedByBytes) {
    ASSERT_TRUE(srch_stemmer_startup());
    const IrregularWords& table = srch_irregular_words();
    EXPECT_EQ(table.problems, std::vector<std::string>{});
    EXPECT_EQ(table.bases.size(), 237u);
    // 330 listed forms, "ridden" under two bases.
    EXPECT_EQ(table.forms.size(), 329u);
    EXPECT_TRUE(std::is_sorted(table.forms.begin(), table.forms.end(),
                               [](const IrregularForm& a, const IrregularForm& b) { return a.form < b.form; }));
    EXPECT_EQ(table.bases.front(), "abide");
    EXPECT_EQ(table.bases.back(), "wring");
    EXPECT_NE(std::find(table.bases.begin(), table.bases.end(), "rid"), table.bases.end());
    // The base "rid" is in the table too, but a form leads to one base only, and for this shared
    // form it is "ride".
    EXPECT_EQ(table.base_of("ridden"), "ride");
    EXPECT_EQ(table.base_of("abode"), "abide");
    EXPECT_EQ(table.base_of("wrung"), "wring");
    // The start of a listed form is not a match; "wrung" must be given whole.
    EXPECT_EQ(table.base_of("wrun"), std::nullopt);
}

TEST(IrregularWords, SourceProblemsAreReported) {
    // A reported problem does not drop its base: "wend" and the overlong one still count, so three
    // lines give three bases.
    const IrregularWords table = srch_read_irregular_words("go\tgone went\nwend\twent\nabcdefghijklmnop\tx\n");
    EXPECT_EQ(table.problems.size(), 2u);  // "went" twice, a base of 16 bytes
    EXPECT_EQ(table.bases.size(), 3u);
}

TEST(Stemming, GivesTheStemsOfStoredIndexes) {
    // A base from the table is not stemmed again: "fell" gives "fall", while "fall" itself goes
    // through the rules and gives "fal". The last case has single-byte accented letters: C9 is
    // lowered to E9 just as T is to t, and the final S is dropped.
    const std::pair<const char*, const char*> cases[] = {
        // the suffix rules and their repairs
        {"Running", "run"},
        {"hopped", "hop"},
        {"tried", "try"},
        {"dying", "die"},
        {"boxes", "box"},
        {"cats", "cat"},
        {"agreed", "agreed"},
        {"sing", "sing"},
        {"hoped", "hope"},
        {"added", "add"},
        {"missed", "miss"},
        {"classes", "class"},
        {"churches", "church"},
        {"cities", "city"},
        {"believe", "belief"},
        {"Knives", "knife"},
        {"knife", "knife"},
        {"John's", "john"},
        {"it's", "it"},
        // a stem without a vowel keeps its "ing"
        {"string", "string"},
        // the irregular table, reached only by words the rules leave alone
        {"Eaten", "eat"},
        {"children", "child"},
        {"rang", "ring"},
        {"ridden", "ride"},
        {"ate", "ate"},
        {"is", "is"},
        // odd, but what stored indexes hold
        {"love", "lofe"},
        {"loving", "lof"},
        {"fall", "fal"},
        {"fell", "fall"},
        {"fled", "fl"},
        {"\xC9T\xC9S", "\xE9t\xE9"},
    };
    for (const auto& [word, stem] : cases) EXPECT_EQ(srch_stem(word), stem) << word;
}

}  // namespace
}  // namespace qs::test
