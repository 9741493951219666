#include "presentation/search/word_index.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

#include "presentation/search/word_hash.h"
#include "support/hex.h"
#include "support/word_sets.h"

namespace qs::test {
namespace {

TEST(WordHash, PearsonPermutationAndStoredHashes) {
    std::array<uint8_t, 256> sorted = word_hash_permutation;
    std::sort(sorted.begin(), sorted.end());
    std::array<uint8_t, 256> identity;
    std::iota(identity.begin(), identity.end(), uint8_t{0});
    EXPECT_EQ(sorted, identity);
    EXPECT_EQ(word_hash_permutation[0], 53);
    EXPECT_EQ(word_hash_permutation[255], 122);

    // All four bytes count before the remainder is taken.
    EXPECT_EQ(srch_word_hash("run"), 18760u);
    EXPECT_EQ(srch_word_hash("cat"), 156337u);
    EXPECT_EQ(srch_pearson_hash("a", 2), ('a' + 2) ^ 0x35);
}

TEST(WordSet, SizesFollowFromTheCount) {
    const GolombShape two = srch_golomb_shape(2);
    EXPECT_EQ(two.divisor, 173290u);
    EXPECT_EQ(two.buckets, 3u);
    EXPECT_EQ(srch_word_set_length(WordSetKind::golomb, 2), 15u);
    EXPECT_EQ(srch_word_set_length(WordSetKind::golomb, 81), 365u);
    EXPECT_EQ(srch_word_set_length(WordSetKind::bitmap, 20000), 62509u);

    std::vector<uint32_t> hashes(81);
    std::iota(hashes.begin(), hashes.end(), 1000u);
    EXPECT_EQ(write_word_set(hashes).size(), 365u);
    // The bitmap takes over where the coded bits would reach 500009.
    EXPECT_EQ(srch_word_set_kind(14117), WordSetKind::golomb);
    EXPECT_EQ(srch_word_set_kind(14118), WordSetKind::bitmap);
}

// Hashes 5 (bucket 0) and 400000 (bucket 2, remainder 53420), by hand: buckets 101, counts 0 0, two 33-bit
// remainders, the spare byte.
const Bytes two_hashes = hex("0f00 020000  a0 00 00 00 14 00 01 a1 58  00");

TEST(WordSet, TwoHashesAsStored) {
    const std::array<uint32_t, 2> hashes{400000, 5};
    EXPECT_EQ(write_word_set(hashes), two_hashes);

    const std::optional<WordSet> set = WordSet::decode(two_hashes);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->kind(), WordSetKind::golomb);
    EXPECT_EQ(set->count(), 2u);
    for (const uint32_t hash : {5u, 400000u}) EXPECT_TRUE(set->may_contain(hash)) << hash;
    for (const uint32_t hash : {0u, 4u, 6u, 173295u, 399999u, 500008u, 500009u}) {
        EXPECT_FALSE(set->may_contain(hash)) << hash;
    }
}

TEST(WordSet, HeaderOrderIsTheOneThatAgreesWithTheLength) {
    std::vector<uint32_t> hashes(5);
    std::iota(hashes.begin(), hashes.end(), 77u);
    const Bytes big = write_word_set(hashes, HeaderOrder::big_endian);
    EXPECT_EQ(ByteSpan{big}.subspan(2, 3).front(), 0);
    const std::optional<WordSet> set = WordSet::decode(big);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->count(), 5u);
    EXPECT_TRUE(set->may_contain(81));
    EXPECT_FALSE(set->may_contain(82));

    // Neither order agrees: little-endian, and too short for the count it gives.
    EXPECT_EQ(WordSet::decode(hex("0f00 030000  a0 00 00 00 14 00 01 a1 58  00")), std::nullopt);
}

TEST(WordSet, EmptyShortAndZeroCountSets) {
    // Length 0 and count 0 hold nothing; a set cut short is no set, and so is a header cut short.
    for (const Bytes& empty : {hex("0000 020000"), hex("0600 000000 00")}) {
        const std::optional<WordSet> set = WordSet::decode(empty);
        ASSERT_TRUE(set);
        EXPECT_FALSE(set->may_contain(5));
    }
    EXPECT_EQ(WordSet::decode(ByteSpan{two_hashes}.first(10)), std::nullopt);
    EXPECT_EQ(WordSet::decode(hex("0f00 02")), std::nullopt);
}

TEST(WordSet, NoFalseNegativesInEitherKind) {
    std::mt19937 random{7};
    for (const size_t count : {1u, 2u, 81u, 3000u, 14117u, 14118u, 40000u}) {
        std::vector<uint32_t> hashes(count);
        for (uint32_t& hash : hashes) hash = random() % word_hash_range;
        const std::optional<WordSet> set = WordSet::decode(write_word_set(hashes));
        ASSERT_TRUE(set) << count;
        size_t present = 0;
        for (const uint32_t hash : hashes) present += set->may_contain(hash);
        EXPECT_EQ(present, count);
        std::sort(hashes.begin(), hashes.end());
        size_t false_positives = 0;
        for (uint32_t probe = 0; probe < word_hash_range; probe += 97) {
            if (!std::binary_search(hashes.begin(), hashes.end(), probe)) false_positives += set->may_contain(probe);
        }
        EXPECT_EQ(false_positives, 0u) << count;  // both kinds hold the exact hashes
    }
}

// Icons and their stored sets, as a piece's text index gives them.
class WordIndex : public ::testing::Test {
protected:
    WordIndexContext context{[this](int32_t icon) -> std::optional<Bytes> {
        ++loads;
        const auto found = sets.find(icon);
        if (found == sets.end()) return std::nullopt;
        return found->second;
    }};
    std::map<int32_t, Bytes> sets = {
        {3, write_word_set_of_text("The dog runs home; don't look back at the e-mail.")},
        {4, write_word_set_of_text("Cats and knives")},
    };
    int loads = 0;
};

TEST_F(WordIndex, AnswersForEveryWordOfTheQuery) {
    using enum WordIndexAnswer;
    struct Case {
        int32_t icon;
        const char* query;
        WordIndexAnswer answer;
    };
    const Case cases[] = {
        {3, "running dog", maybe},                            // stems match: "run"
        {3, "Don't", maybe},                                  // the apostrophe keeps the word whole
        {3, "mail", maybe},                                   // "e-mail" was two words
        {3, "dog cat", absent},                               // one absent word is enough
        {4, "knife, cat", maybe},  {4, "  ...  ", no_words},  // nothing to look up: the texts decide
        {4, "", no_words},         {9, "dog", unknown},       // no stored set
    };
    for (const Case& c : cases) EXPECT_EQ(context.may_contain(c.icon, c.query), c.answer) << c.query;
}

TEST_F(WordIndex, KeepsTheLoadedSetWhileTheIconStays) {
    (void)context.may_contain(3, "dog");
    (void)context.may_contain(3, "home");
    EXPECT_EQ(loads, 1);
    (void)context.may_contain(4, "home");
    EXPECT_EQ(loads, 2);
}

TEST(QueryWords, LongWordsAndOverflowAreDropped) {
    EXPECT_EQ(srch_query_stems(std::string(64, 'x') + " ok " + std::string(63, 'y')),
              (std::vector<std::string>{"ok", std::string(63, 'y')}));
    std::string many;
    for (int i = 0; i < 200; ++i) many += "abcd ";  // 5 bytes each with the NUL: 102 fit
    const std::vector<std::string> stems = srch_query_stems(many + "a");
    EXPECT_EQ(stems.size(), 103u);
    EXPECT_EQ(stems.back(), "a");  // a shorter word still fits
}

}  // namespace
}  // namespace qs::test
