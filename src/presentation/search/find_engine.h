// The find engine: searches the texts of a piece (the text objects in the pictures of Display and Interaction
// icons, and the icons' keyword lists) for a plain pattern with wildcards or a boolean expression, one hit at a
// time. It walks a scope of icons, asks the word index first so that icons that cannot hold the words are never
// loaded, and runs in time slices between window messages: the first call may take 2000 ms, every later one 50 ms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/flowline/node_record.h"
#include "platform/gfx/geometry.h"
#include "presentation/search/boolean_code.h"
#include "presentation/search/picture_texts.h"
#include "presentation/search/word_index.h"

namespace qs {

namespace search_scope {
inline constexpr int32_t whole_piece_from_root = 1;
inline constexpr int32_t subtree = 3;
inline constexpr int32_t whole_piece = 6;
inline constexpr int32_t end_icon_only = 9;  // the walk ends at the end icon
}  // namespace search_scope

inline constexpr IconId refused_icon = -1;
inline constexpr size_t search_pattern_limit = 409;
inline constexpr size_t matched_word_limit = 511;
inline constexpr uint32_t first_slice_ms = 2000;
inline constexpr uint32_t later_slice_ms = 50;

// Where a hit lies.
enum class HitPlace : int32_t { none = 0, display_text = 2, keywords = 4 };

struct SearchRequest {
    std::string pattern;      // up to 409 characters
    std::string second_text;  // carried for the caller
    int32_t scope_kind = search_scope::whole_piece;
    IconId start_icon = 0;  // 0: the root; refused_icon refuses the request
    IconId end_icon = 0;    // 0: none
    int16_t start_offset = 0;
    int16_t length_limit = 0;  // 0: none
    bool display_texts = true;
    bool keyword_lists = false;
    bool backwards = false;
    bool whole_words = true;
    bool case_sensitive = false;
    // Searched in order instead of walking the tree.
    std::optional<std::vector<IconId>> icon_list;
    bool time_slices = false;
    bool confirm_index_hits = false;
    bool report_page = false;  // a hit names its page (the icon on a Framework's page list) as well
    bool repeat_pages = false;
    bool skip_unsearchable = false;
    bool boolean_mode = false;
    bool report_boolean_errors = false;
    bool collect_boolean_hits = false;
};

struct SearchHit {
    IconId page = 0;  // with report_page: the page that holds the icon, 0 outside pages; else the icon
    IconId icon = 0;
    int16_t text_index = -1;  // the text object of the picture, -1 for keywords and whole-icon hits
    int16_t start = -1;       // the match, end inclusive; -1 when no position is known
    int16_t end = -1;
    HitPlace place = HitPlace::none;
    Rect rect;  // the text object's
    std::string word;
    bool special_characters = false;
};

enum class SliceStatus : int8_t { running = 0, slice_used = 1, user_break = -1 };

class SearchState {
public:
    const SearchHit& hit() const { return hit_; }
    SliceStatus status() const { return status_; }
    int32_t scope_count() const { return scope_count_; }
    int32_t visited() const { return visited_; }
    bool active() const { return active_; }
    bool exhausted() const { return active_ && current_ == 0; }

private:
    friend bool srch_begin(SearchState& state, const SearchRequest& request);
    friend bool srch_continue(SearchState& state);
    friend void srch_new_slice(SearchState& state);
    friend void srch_end(SearchState& state);

    // Where the search of the current icon stands.
    struct Cursor {
        enum class Step : uint8_t { texts, keywords, done } step = Step::texts;
        bool index_asked = false;
        size_t text = 0;
        int32_t position = -1;  // after (or, backwards, before) the last match; -1 before the first
        size_t keyword = 0;
    };

    bool step_to_next_icon();
    bool walk_forwards();
    bool search_current();
    bool evaluate_boolean();
    bool term_present(std::string_view term, bool quoted);
    bool find_in_icon(IconId icon, std::string_view pattern, Cursor& cursor, SearchHit& hit);
    bool find_in_texts(IconId icon, std::string_view pattern, Cursor& cursor, SearchHit& hit);
    bool find_in_keywords(IconId icon, std::string_view pattern, Cursor& cursor, SearchHit& hit);
    const std::vector<PictureText>& texts_of(IconId icon);

    SearchRequest request_;
    bool active_ = false;
    IconId start_ = 0;
    IconId current_ = 0;
    IconId end_ = 0;
    bool end_reached_ = false;
    std::vector<IconId> pending_;
    size_t list_index_ = 0;
    WordIndexContext index_;
    SearchHit hit_;
    SliceStatus status_ = SliceStatus::running;
    uint32_t slice_start_ = 0;
    uint32_t slice_length_ = first_slice_ms;
    int32_t scope_count_ = 0;
    int32_t visited_ = 0;
    bool result_ = false;

    Cursor cursor_;
    IconId texts_icon_ = 0;
    std::vector<PictureText> texts_;

    BooleanSearchCode code_;
    bool compile_failed_ = false;
    IconId last_evaluated_ = 0;
    std::vector<std::string> collected_terms_;
    size_t term_index_ = 0;
};

// False when the request is refused (a start or end icon of -1, an invalid start icon, an empty pattern).
bool srch_begin(SearchState& state, const SearchRequest& request);
// True when a hit was found (the state names it); false when the scope is exhausted, the slice is used up or the
// user broke off (the status tells which).
bool srch_continue(SearchState& state);
// The next call to srch_continue has a slice of its own from now.
void srch_new_slice(SearchState& state);
void srch_end(SearchState& state);
// The last request begun, or the defaults before any.
const SearchRequest& srch_get_last_request();

// The hit's matched word has one of ! ( ) * / < > ? [ ] { } ` anywhere, or begins or ends with " ' , - . : ;
bool srch_has_special_characters(std::string_view word);

// The terms of a search as found words are highlighted: a boolean pattern's terms, else the pattern.
std::vector<std::string> srch_pattern_words(const SearchRequest& request);

}  // namespace qs
