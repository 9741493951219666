// The find engine over pieces whose Display icons hold texts: the walk of a scope, whole words and wildcards, the
// word index deciding alone, keyword lists and boolean expressions.
#include "presentation/search/find_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/flowline/nodes.h"
#include "support/flowline_session.h"
#include "support/ui_session.h"
#include "support/word_sets.h"

namespace qs::test {
namespace {

// Every hit of a search, as "icon:text:start-end word".
std::vector<std::string> hits_of(const SearchRequest& request) {
    SearchState state;
    std::vector<std::string> hits;
    if (!srch_begin(state, request)) return {"refused"};
    while (srch_continue(state)) {
        const SearchHit& hit = state.hit();
        hits.push_back(std::to_string(number_of(hit.icon)) + ":" + std::to_string(hit.text_index) + ":" +
                       std::to_string(hit.start) + "-" + std::to_string(hit.end) + " " + hit.word);
    }
    srch_end(state);
    return hits;
}

SearchRequest plain(std::string pattern) {
    SearchRequest request;
    request.pattern = std::move(pattern);
    request.confirm_index_hits = true;
    return request;
}

// Icons 7 "Cats" (two texts), 8 "Dogs", then Map 9 with Display 10 and Map 11 with Display 12, then Display 13.
class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        PieceBuilder piece;
        add_text_display(piece, piece.root(), "Cats", {"A catalog of cats", "The cat sat"});
        add_text_display(piece, piece.root(), "Dogs", {"Dogs chase cats"});
        auto first = piece.root().add(map("First"));
        add_text_display(piece, first, "Inside first", {"cat inside"});
        auto second = piece.root().add(map("Second"));
        add_text_display(piece, second, "Inside second", {"cat again"});
        add_text_display(piece, piece.root(), "Last", {"the last cat"});
        ASSERT_EQ(session.open(1, piece), Error::none);
    }

    UiSession ui;  // the engine looks for Ctrl+Break between icons
    FlowlineSession session;
};

TEST_F(Texts, WholeWordsAndWildcards) {
    EXPECT_EQ(hits_of(plain("cat")),
              (std::vector<std::string>{"7:1:4-6 cat", "10:0:0-2 cat", "12:0:0-2 cat", "13:0:9-11 cat"}));
    // A wildcard widens the match to the whole word, in both texts of an icon, and is never asked of the index.
    EXPECT_EQ(hits_of(plain("cat*")),
              (std::vector<std::string>{"7:0:2-8 catalog", "7:0:13-16 cats", "7:1:4-6 cat", "8:0:11-14 cats",
                                        "10:0:0-2 cat", "12:0:0-2 cat", "13:0:9-11 cat"}));
    SearchRequest inside = plain("cat");
    inside.whole_words = false;
    EXPECT_EQ(hits_of(inside).size(), 7u);
    inside.case_sensitive = true;
    inside.pattern = "Dogs";
    EXPECT_EQ(hits_of(inside), (std::vector<std::string>{"8:0:0-3 Dogs"}));
    inside.pattern = "dogs";
    EXPECT_TRUE(hits_of(inside).empty());
}

TEST_F(Texts, ScopesAndRefusals) {
    SearchRequest request = plain("cat");
    request.start_icon = refused_icon;
    EXPECT_EQ(hits_of(request), std::vector<std::string>{"refused"});
    request = plain("cat");
    request.end_icon = refused_icon;
    EXPECT_EQ(hits_of(request), std::vector<std::string>{"refused"});
    EXPECT_EQ(hits_of(plain("")), std::vector<std::string>{"refused"});

    // Map 9 and its next sibling, Map 11: 11 itself is searched; its Display only while the unsearchable word is clear.
    request = plain("cat");
    request.scope_kind = search_scope::subtree;
    request.start_icon = icon_id(1, 9);
    request.end_icon = icon_id(1, 11);
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"10:0:0-2 cat", "12:0:0-2 cat"}));
    request.skip_unsearchable = true;
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"10:0:0-2 cat"}));

    // A start icon without an end covers its following siblings too.
    request = plain("cat");
    request.start_icon = icon_id(1, 11);
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"12:0:0-2 cat", "13:0:9-11 cat"}));

    request.icon_list = std::vector<IconId>{icon_id(1, 13), icon_id(1, 7)};
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"13:0:9-11 cat", "7:1:4-6 cat"}));

    request = plain("cat");
    request.backwards = true;
    EXPECT_EQ(hits_of(request),
              (std::vector<std::string>{"13:0:9-11 cat", "12:0:0-2 cat", "10:0:0-2 cat", "7:1:4-6 cat"}));
}

TEST_F(Texts, ProgressCountsTheIconsOfTheScope) {
    SearchState state;
    ASSERT_TRUE(srch_begin(state, plain("dogs")));
    EXPECT_EQ(state.scope_count(), 8);  // the root and its seven icons
    ASSERT_TRUE(srch_continue(state));
    EXPECT_EQ(number_of(state.hit().icon), 8);
    EXPECT_EQ(state.visited(), 2);
    EXPECT_FALSE(srch_continue(state));
    EXPECT_EQ(state.visited(), 8);
    srch_end(state);
}

// With confirming off and whole words on, the index answers alone: words only in the index are found, and an
// icon without a set is never a hit however its text reads.
TEST(FindEngine, TheIndexDecidesAloneWithoutConfirming) {
    PieceBuilder piece;
    const auto listed = add_text_display(piece, piece.root(), "Listed", {"nothing here"}, false);
    piece.indexed_text(listed.number(), "running horses");
    add_text_display(piece, piece.root(), "Unlisted", {"horses running"}, false);
    add_text_display(piece, piece.root(), "Absent", {"horses"});
    UiSession ui;
    FlowlineSession session;
    ASSERT_EQ(session.open(1, piece), Error::none);

    SearchRequest request = plain("runs");
    request.confirm_index_hits = false;
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"7:-1:-1--1 "}));
    request.confirm_index_hits = true;
    EXPECT_TRUE(hits_of(request).empty());  // "runs" is not in any text
    request.pattern = "running";
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"8:0:7-13 running"}));
}

TEST(FindEngine, KeywordsAndBooleanExpressions) {
    PieceBuilder piece;
    const auto red = add_text_display(piece, piece.root(), "Red", {"a red apple"});
    piece.keywords(red.number(), {"fruit", "colour red"});
    add_text_display(piece, piece.root(), "Green", {"a green apple", "and a pear"});
    add_text_display(piece, piece.root(), "Pear", {"a pear alone"});
    UiSession ui;
    FlowlineSession session;
    ASSERT_EQ(session.open(1, piece), Error::none);

    SearchRequest request = plain("red");
    request.display_texts = false;
    request.keyword_lists = true;
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"7:-1:7-9 red"}));
    request.display_texts = true;
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"7:0:2-4 red", "7:-1:7-9 red"}));

    request = plain("apple & pear");
    request.boolean_mode = true;
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"8:-1:-1--1 "}));
    request.pattern = "pear & !apple | red";
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"7:-1:-1--1 ", "9:-1:-1--1 "}));
    // Collecting: each term that made the icon true is found in it, one hit each.
    request.pattern = "apple & pear";
    request.collect_boolean_hits = true;
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"8:0:8-12 apple", "8:1:6-9 pear"}));
    request.pattern = "\"green apple\"";
    EXPECT_EQ(hits_of(request), (std::vector<std::string>{"8:0:2-12 green apple"}));
    request.pattern = "(apple";
    EXPECT_TRUE(hits_of(request).empty());
}

TEST(FindEngine, SpecialCharactersOfAMatchedWord) {
    for (const auto& [word, special] : std::vector<std::pair<std::string, bool>>{
             {"plain", false}, {"a*b", true}, {"f(x)", true}, {"'quoted", true}, {"end.", true}, {"mid-word", false}}) {
        EXPECT_EQ(srch_has_special_characters(word), special) << word;
    }
}

}  // namespace
}  // namespace qs::test
