/*
 * Searches icons one at a time for a pattern and reports a single hit per call, keeping its place
 * so that the next call goes on from there. srch_begin must succeed before srch_continue does any
 * work; srch_continue then alternates between searching the current icon and stepping to the next.
 * Within an icon cursor_ remembers the step, text and position, while current_ and pending_ hold
 * the place in the walk. A boolean search evaluates the whole expression for an icon and, when
 * collecting, then locates the collected terms through the same text and keyword search.
 */
#include "presentation/search/find_engine.h"

#include <algorithm>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/time/stopwatch.h"
#include "foundation/utilities/queue_polls.h"
#include "language/wildcard_match.h"
#include "platform/os/codepage.h"
#include "presentation/search/boolean_compiler.h"
#include "presentation/search/boolean_evaluator.h"
#include "presentation/search/icon_index.h"

namespace qs {

namespace {

// The request as the caller gave it, before the pattern is cut, and kept even when srch_begin
// refuses it.
SearchRequest last_request;

struct TextMatch {
    size_t start;
    size_t end;  // exclusive
};

bool is_word_break(char c) { return os::is_space(c) || os::is_punct(c); }

// An escaped character is passed over with its backslash, so "\*" is no wildcard while "a*" is.
bool has_wildcard(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            ++i;
        } else if (pattern[i] == '*' || pattern[i] == '?') {
            return true;
        }
    }
    return false;
}

struct MatchRule {
    bool whole_words;
    bool case_sensitive;
    bool widen;  // a wildcard pattern with whole words: the match covers the whole word it starts
};

// The match at one position, or none.
std::optional<TextMatch> match_at(std::string_view text, WildcardMatcher& matcher, size_t position,
                                  const MatchRule& rule) {
    if (rule.whole_words && position > 0 && !is_word_break(text[position - 1])) return std::nullopt;
    const std::optional<size_t> end = matcher.match_at(position);
    // An empty match counts as none, so a match has at least one character and end - 1 is its
    // last.
    if (!end || *end == position) return std::nullopt;
    if (!rule.whole_words) return TextMatch{position, *end};
    if (rule.widen) {
        // How far the matcher got does not matter here: for "ca*" in "big cats, dogs" the match at
        // 4 becomes 4 to 8, the word up to the comma.
        size_t start = position;
        while (start < text.size() && os::is_space(text[start])) ++start;
        size_t stop = start;
        while (stop < text.size() && stop - start < matched_word_limit && !is_word_break(text[stop])) ++stop;
        if (stop == start) return std::nullopt;
        return TextMatch{start, stop};
    }
    // The match must also stop at a word's end: "cat" is refused in "cats" and taken in "cat.".
    if (*end < text.size() && !is_word_break(text[*end])) return std::nullopt;
    return TextMatch{position, *end};
}

// Forwards from `from`, or backwards from before `from` (the text's end when from is npos).
std::optional<TextMatch> match_in(std::string_view text, std::string_view pattern, size_t from, bool backwards,
                                  const MatchRule& rule) {
    WildcardMatcher matcher{text, pattern, {.ignore_case = !rule.case_sensitive}};
    if (!backwards) {
        for (size_t position = from; position < text.size(); ++position) {
            if (auto found = match_at(text, matcher, position, rule)) return found;
        }
        return std::nullopt;
    }
    // The starts tried run from one before the given position down to 0, so after a hit at 12 the
    // next try is 11. The match itself may still reach past that position.
    for (size_t position = std::min(from, text.size()); position-- > 0;) {
        if (auto found = match_at(text, matcher, position, rule)) return found;
    }
    return std::nullopt;
}

IconId page_of(IconId icon) {
    for (IconId a = icon; a != 0; a = nd_get_parent(a)) {
        if (nd_is_page(a)) return a;
    }
    return 0;
}

// The start icon and every icon below it, in every child list.
int32_t count_subtree(IconId top) {
    int32_t count = 0;
    std::vector<IconId> waiting{top};
    while (!waiting.empty()) {
        const IconId icon = waiting.back();
        waiting.pop_back();
        ++count;
        for (const ChildList list : {ChildList::ordinary, ChildList::entry, ChildList::exit}) {
            // Entry and exit lists are read from framework icons alone, as in walk_forwards.
            if (list != ChildList::ordinary && nd_get_kind(icon) != IconKind::framework) break;
            for (IconId child = nd_first_child_in(icon, list); child != 0; child = nd_next_sibling(child)) {
                waiting.push_back(child);
            }
        }
    }
    return count;
}

bool shows_texts(IconId icon) {
    const IconKind kind = nd_get_kind(icon);
    return kind == IconKind::display || kind == IconKind::interaction;
}

// Hits store 16-bit positions. 40000 becomes 32767 rather than a negative number, which
// srch_continue would take for a hit without a position.
int16_t pos16(size_t position) { return static_cast<int16_t>(std::min<size_t>(position, INT16_MAX)); }

}  // namespace

bool srch_has_special_characters(std::string_view word) {
    if (word.empty()) return false;
    if (word.find_first_of("!()*/<>?[]{}`") != std::string_view::npos) return true;
    // These count only at either end of the word: "don't" is plain, "'tis" is not.
    constexpr std::string_view edges = "\"',-.:;";
    return edges.find(word.front()) != std::string_view::npos || edges.find(word.back()) != std::string_view::npos;
}

std::vector<std::string> srch_pattern_words(const SearchRequest& request) {
    std::vector<std::string> words;
    BooleanSearchCode code;
    if (request.boolean_mode && srch_compile_boolean(request.pattern, code) == BooleanError::none) {
        // The walk jumps over a term's operands but looks at an operator's skip count as if it
        // were an opcode. The count cannot pass for a term, which is 6: an operand takes an even
        // number of words, and that makes the count odd.
        for (size_t i = 0; i + 3 < code.size(); ++i) {
            if (code[i] != boolean_op::term) continue;
            const BooleanTerm term{code[i + 1], code[i + 2], code[i + 3] != 0};
            words.emplace_back(term.text_in(request.pattern));
            i += 3;
        }
        return words;
    }
    if (!request.pattern.empty()) words.push_back(request.pattern);
    return words;
}

const std::vector<PictureText>& SearchState::texts_of(IconId icon) {
    // Several terms and repeated hits ask for the same icon, so its texts are fetched once. The
    // reference holds only until another icon's texts are asked for.
    if (texts_icon_ != icon) {
        texts_icon_ = icon;
        texts_ = srch_picture_texts(icon);
    }
    return texts_;
}

bool SearchState::find_in_texts(IconId icon, std::string_view pattern, Cursor& cursor, SearchHit& hit) {
    const std::vector<PictureText>& texts = texts_of(icon);
    const MatchRule rule{request_.whole_words, request_.case_sensitive, request_.whole_words && has_wildcard(pattern)};
    // cursor.text counts the texts finished in the direction of the search, so backwards 0 is the
    // last text. Going to the next text resets the position, or the search would begin where the
    // previous text left off.
    for (; cursor.text < texts.size(); ++cursor.text, cursor.position = -1) {
        const PictureText& text = texts[request_.backwards ? texts.size() - 1 - cursor.text : cursor.text];
        std::string_view chars = text.chars;
        // The limit counts from the text's beginning, not from the offset: with offset 20 and
        // limit 30 a forward search tries the starts 20 to 29.
        if (request_.length_limit > 0) chars = chars.substr(0, static_cast<size_t>(request_.length_limit));
        size_t from = request_.backwards ? std::string_view::npos : 0;
        if (cursor.position >= 0) {
            from = static_cast<size_t>(cursor.position);
        } else if (icon == start_ && cursor.text == 0 && request_.start_offset > 0) {
            // The offset applies to the first text searched in the start icon; a resumed search
            // goes by the cursor instead.
            from = static_cast<size_t>(request_.start_offset);
        }
        const std::optional<TextMatch> found = match_in(chars, pattern, from, request_.backwards, rule);
        if (!found) continue;
        // The next search goes on behind this match, or before its start when going backwards, so
        // hits found forwards do not overlap.
        cursor.position = static_cast<int32_t>(request_.backwards ? found->start : found->end);
        hit.place = HitPlace::display_text;
        hit.text_index = text.index;
        hit.rect = text.rect;
        hit.start = pos16(found->start);
        hit.end = pos16(found->end - 1);
        hit.word = std::string(chars.substr(found->start, std::min(found->end - found->start, matched_word_limit)));
        return true;
    }
    return false;
}

bool SearchState::find_in_keywords(IconId icon, std::string_view pattern, Cursor& cursor, SearchHit& hit) {
    const Result<Bytes> element = srch_load_icon_index(icon, IconIndexKind::keywords);
    if (!element) return false;
    const std::vector<std::string_view> keywords = srch_keywords(*element);
    const MatchRule rule{request_.whole_words, request_.case_sensitive, request_.whole_words && has_wildcard(pattern)};
    for (; cursor.keyword < keywords.size(); ++cursor.keyword) {
        const std::string_view keyword =
            keywords[request_.backwards ? keywords.size() - 1 - cursor.keyword : cursor.keyword];
        const std::optional<TextMatch> found =
            match_in(keyword, pattern, request_.backwards ? std::string_view::npos : 0, request_.backwards, rule);
        if (!found) continue;
        // Counted as done before returning, so a keyword gives one hit at most, however often the
        // pattern occurs in it.
        ++cursor.keyword;
        hit.place = HitPlace::keywords;
        hit.start = pos16(found->start);
        hit.end = pos16(found->end - 1);
        hit.word = std::string(keyword.substr(found->start, found->end - found->start));
        return true;
    }
    return false;
}

bool SearchState::find_in_icon(IconId icon, std::string_view pattern, Cursor& cursor, SearchHit& hit) {
    using Step = Cursor::Step;
    const Step first = request_.backwards ? Step::keywords : Step::texts;
    const Step second = request_.backwards ? Step::texts : Step::keywords;
    const bool texts_allowed =
        request_.display_texts && shows_texts(icon) &&
        !(request_.skip_unsearchable && nd_get_property(icon, selector::display::not_searchable) != 0);
    // An unused cursor standing on the texts is moved to the keywords, which come first backwards.
    // index_asked tells it from a cursor that has already reached the texts and must not be sent
    // back.
    if (cursor.step == Step::texts && cursor.keyword == 0 && cursor.text == 0 && cursor.position < 0 &&
        !cursor.index_asked && first == Step::keywords) {
        cursor.step = first;
    }
    while (cursor.step != Step::done) {
        if (cursor.step == Step::texts && texts_allowed) {
            if (!cursor.index_asked) {
                // Asked once per cursor, so that going on after a hit leads straight back to the
                // texts.
                cursor.index_asked = true;
                // A wildcard or a pattern without a word the index knows cannot be answered by it: the texts decide.
                if (request_.whole_words && !has_wildcard(pattern)) {
                    const WordIndexAnswer answer = index_.may_contain(icon, pattern);
                    if (answer == WordIndexAnswer::absent) {
                        cursor.step = cursor.step == first ? second : Step::done;
                        continue;
                    }
                    if (answer != WordIndexAnswer::no_words && !request_.confirm_index_hits) {
                        // The index decides alone: maybe is a hit, an icon without a set is none.
                        if (answer == WordIndexAnswer::maybe) {
                            // The icon is finished with this one hit, its keywords included, and
                            // the hit gets no text position.
                            cursor.step = Step::done;
                            hit.place = HitPlace::display_text;
                            return true;
                        }
                        cursor.step = cursor.step == first ? second : Step::done;
                        continue;
                    }
                }
            }
            if (find_in_texts(icon, pattern, cursor, hit)) return true;
        } else if (cursor.step == Step::keywords && request_.keyword_lists) {
            if (find_in_keywords(icon, pattern, cursor, hit)) return true;
        }
        cursor.step = cursor.step == first ? second : Step::done;
    }
    return false;
}

bool SearchState::term_present(std::string_view term, bool quoted) {
    // A cursor and hit of its own keep the test of a term from disturbing cursor_ and hit_, which
    // serve the reported hits.
    Cursor cursor;
    SearchHit found;
    if (!find_in_icon(current_, term, cursor, found)) return false;
    // A phrase found in a keyword is accepted as it is. One from the texts may rest on the index's
    // maybe, so the texts themselves are checked.
    if (!quoted || found.place != HitPlace::display_text) return true;
    // A phrase is there only when the wildcard matcher takes it at some place of some text.
    for (const PictureText& text : texts_of(current_)) {
        WildcardMatcher matcher{text.chars, term, {.ignore_case = !request_.case_sensitive}};
        for (size_t position = 0; position < text.chars.size(); ++position) {
            if (matcher.match_at(position)) return true;
        }
    }
    return false;
}

bool SearchState::evaluate_boolean() {
    if (compile_failed_) return false;
    // An icon is evaluated on its first call; later calls for it only hand out further hits of the
    // collected terms.
    if (last_evaluated_ != current_) {
        last_evaluated_ = current_;
        collected_terms_.clear();
        term_index_ = 0;
        cursor_ = {};
        const std::string_view pattern = request_.pattern;
        const BooleanTermTest test = [this, pattern](const BooleanTerm& term, bool) {
            return term_present(term.text_in(pattern), term.quoted);
        };
        if (!request_.collect_boolean_hits) {
            if (!srch_eval_boolean_match(code_, test)) return false;
            hit_.place = shows_texts(current_) && request_.display_texts ? HitPlace::display_text : HitPlace::keywords;
            return true;
        }
        std::vector<BooleanHit> hits;
        // The hits count only with a true answer: for "a & b" without b in the icon, the evaluator
        // has already collected a.
        if (srch_eval_boolean(code_, test, hits)) {
            for (const BooleanHit& hit : hits) {
                collected_terms_.emplace_back(
                    pattern.substr(static_cast<size_t>(hit.start), static_cast<size_t>(hit.length)));
            }
        }
    }
    while (term_index_ < collected_terms_.size()) {
        if (find_in_icon(current_, collected_terms_[term_index_], cursor_, hit_)) return true;
        ++term_index_;
        cursor_ = {};
    }
    return false;
}

bool SearchState::search_current() {
    if (request_.boolean_mode) return evaluate_boolean();
    return find_in_icon(current_, request_.pattern, cursor_, hit_);
}

// Moves current_ one step in preorder: an icon, its children, a framework's entry and exit lists,
// then the next sibling. What must wait is pushed onto pending_ in reverse, so the nearest comes
// off first. With no end icon the walk also takes in the start icon's later siblings.
bool SearchState::walk_forwards() {
    const IconId icon = current_;
    const auto pop = [this] {
        if (pending_.empty()) {
            current_ = 0;
            return false;
        }
        current_ = pending_.back();
        pending_.pop_back();
        return true;
    };
    const auto finish = [this] {
        pending_.clear();
        current_ = 0;
        return false;
    };
    if (end_ != 0 && icon == end_) end_reached_ = true;
    // An offset or a length limit keeps the walk out of the ordinary child lists.
    const bool may_descend = request_.start_offset == 0 && request_.length_limit == 0;
    const IconId child = may_descend ? nd_first_child(icon) : 0;
    IconId sibling = nd_next_sibling(icon);
    if (end_reached_) {
        if (request_.scope_kind == search_scope::end_icon_only) return finish();
        if (child == 0 && sibling == 0) return pop();
        // The word that skips unsearchable icons also ends the walk at the end icon.
        if (request_.skip_unsearchable) return finish();
        // The next icon in line must lie inside the end icon: its children are still searched, its
        // siblings are not.
        if (!nd_is_within(child != 0 ? child : sibling, end_)) return finish();
    }
    const bool framework = nd_get_kind(icon) == IconKind::framework;
    const IconId entry = framework ? nd_first_child_in(icon, ChildList::entry) : 0;
    const IconId exit = framework ? nd_first_child_in(icon, ChildList::exit) : 0;
    // Siblings after the end icon are out of scope, as are the start icon's own when the end icon
    // lies inside it.
    if (end_ != 0 && (icon == end_ || (nd_is_within(end_, icon) && (icon == start_ || nd_next_sibling(start_) != 0)))) {
        sibling = 0;
    }
    if (sibling != 0) pending_.push_back(sibling);
    if (child != 0) {
        if (exit != 0) pending_.push_back(exit);
        if (entry != 0) pending_.push_back(entry);
        current_ = child;
        return true;
    }
    if (entry != 0) {
        if (exit != 0) pending_.push_back(exit);
        current_ = entry;
        return true;
    }
    if (exit != 0) {
        current_ = exit;
        return true;
    }
    return pop();
}

bool SearchState::step_to_next_icon() {
    ++visited_;
    cursor_ = {};
    // A list is walked front to back even when searching backwards; only the order within each
    // icon is then reversed.
    if (request_.icon_list) {
        ++list_index_;
        current_ = list_index_ < request_.icon_list->size() ? (*request_.icon_list)[list_index_] : 0;
        return current_ != 0;
    }
    if (request_.backwards) {
        current_ = 0;
        if (pending_.empty()) return false;
        current_ = pending_.back();
        pending_.pop_back();
        return true;
    }
    return walk_forwards();
}

bool srch_begin(SearchState& state, const SearchRequest& request) {
    last_request = request;
    // Cleared before any test, so a refused request leaves the state inactive and srch_continue
    // finds nothing. The request is read again after this and must not be part of the state.
    state = SearchState{};
    if (request.start_icon == refused_icon || request.end_icon == refused_icon) return false;
    SearchRequest copy = request;
    if (copy.pattern.size() > search_pattern_limit) copy.pattern.resize(search_pattern_limit);
    const IconId start = copy.start_icon != 0 ? copy.start_icon : nd_running_root();
    if (!nd_is_valid(start) || copy.pattern.empty()) return false;
    if (copy.icon_list && copy.icon_list->empty()) return false;

    state.request_ = std::move(copy);
    state.start_ = start;
    state.end_ = state.request_.end_icon;
    state.current_ = state.request_.icon_list ? state.request_.icon_list->front() : start;
    state.scope_count_ = count_subtree(start);
    if (state.request_.boolean_mode) {
        const BooleanError error = srch_compile_boolean(state.request_.pattern, state.code_);
        if (error != BooleanError::none) {
            // The search still begins, but srch_continue then ends at once without a hit.
            state.compile_failed_ = true;
            if (state.request_.report_boolean_errors) srch_report_boolean_error(error);
        }
    }
    if (state.request_.backwards && !state.request_.icon_list) {
        // The scope in walking order; then taken from the end.
        std::vector<IconId> order;
        SearchState walker;
        walker.request_ = state.request_;
        walker.start_ = start;
        walker.end_ = state.end_;
        walker.current_ = start;
        do {
            order.push_back(walker.current_);
        } while (walker.walk_forwards());
        // With the order A, B, C the search starts at C and pending_ keeps A, B, from whose end B
        // and then A are taken.
        state.current_ = order.back();
        order.pop_back();
        state.pending_ = std::move(order);
    }
    state.active_ = true;
    state.slice_start_ = clk_now_ms();
    state.slice_length_ = first_slice_ms;
    return true;
}

bool srch_continue(SearchState& state) {
    // Cleared for each call, since the searches fill in only some of the fields and a negative
    // start is read below as a hit without a position.
    state.hit_ = SearchHit{};
    state.status_ = SliceStatus::running;
    if (!state.active_) return false;
    if (!state.request_.time_slices && ut_user_break()) {
        state.status_ = SliceStatus::user_break;
        return false;
    }
    if (state.compile_failed_) state.current_ = 0;
    bool found = false;
    while (state.current_ != 0) {
        if (state.search_current()) {
            found = true;
            break;
        }
        if (!state.step_to_next_icon()) break;
        // The time is looked at after the step, so at least one icon has been searched and the
        // next call starts with a new one. slice_used therefore means that icons remain, while
        // false with the status still running means there is nothing left to search.
        if (state.request_.time_slices && clk_now_ms() - state.slice_start_ > state.slice_length_) {
            state.status_ = SliceStatus::slice_used;
            break;
        }
    }
    if (found) {
        SearchHit& hit = state.hit_;
        hit.icon = state.current_;
        hit.page = state.request_.report_page ? page_of(state.current_) : state.current_;
        hit.special_characters = srch_has_special_characters(hit.word);
        // A hit that leaves nothing open in the icon (decided by the index, or the whole icon) moves the walk on
        // at once, so that the next call starts with the next icon; so does the last term collected.
        if (hit.start < 0) {
            const bool terms_remain = state.request_.boolean_mode && state.request_.collect_boolean_hits &&
                                      ++state.term_index_ < state.collected_terms_.size();
            if (terms_remain) {
                state.cursor_ = {};
            } else {
                (void)state.step_to_next_icon();
            }
        }
    }
    // Stays true from the first hit on, so at the end of the walk it still tells whether the
    // search found anything.
    state.result_ = state.result_ || found;
    state.slice_length_ = later_slice_ms;
    return found;
}

void srch_new_slice(SearchState& state) { state.slice_start_ = clk_now_ms(); }

// The last request outlives this and can still be asked for.
void srch_end(SearchState& state) { state = SearchState{}; }

const SearchRequest& srch_get_last_request() { return last_request; }

}  // namespace qs
