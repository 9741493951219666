// The page search: the words a learner types into the Find window, or a calculation gives FindText, looked for in
// the pages of the piece or of one Framework by the find engine. The pages found go into the session's
// found-pages list; MatchCount, SearchPercentComplete and LastSearchString follow the search; a long search goes
// on in a scheduled task; the found words can be highlighted on the stage, and the text around them copied out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/flowline/node_record.h"
#include "platform/gfx/color.h"
#include "platform/os/bytes.h"
#include "presentation/search/find_engine.h"

namespace qs {

// One entry of the found-pages list as the session keeps it: 22 bytes.
struct FoundPage {
    static constexpr size_t size = 22;

    IconId page = 0;
    IconId icon = 0;
    int16_t text_index = -1;
    int16_t start = -1;
    int16_t end = -1;  // inclusive
    HitPlace place = HitPlace::none;

    static FoundPage of(const SearchHit& hit);
    static FoundPage decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const FoundPage&, const FoundPage&) = default;
};

enum class PageWordMode : int32_t { display_texts = 0, keywords = 1, both = 2 };

enum class SearchNotice : uint8_t { hit, slice_end, search_end };
// Told of each hit (answering 0 stops the slice), of the end of each slice, and of the end of the search.
using PageSearchCallback = std::function<int32_t(SearchNotice notice, const SearchHit* hit)>;

struct PageSearch {
    IconId scope = 0;  // a Map, Interaction, Decision or Framework; 0 the whole piece
    PageWordMode word_mode = PageWordMode::display_texts;
    bool exact = false;    // not only whole words
    bool context = false;  // each hit with where it lies; a page may come more than once
    bool page = false;     // hits name their pages
    bool background = false;
    PageSearchCallback callback;  // none: the found-pages list collects each page once
    bool report_errors = false;
};

// The number of hits of the first slice. An empty text only ends a search that runs in the background.
int32_t ex_hylk_search_pages(std::string_view text, const PageSearch& search);

bool ex_hylk_add_found_page(const SearchHit& hit);
// n from 1; false (and an empty entry) beyond the list.
bool ex_hylk_get_found_page(FoundPage& out, int32_t n);
int32_t ex_hylk_found_page_count();
void ex_hylk_clear_found_pages();

// 1 when the background search now runs, -1 when it is now paused, 0 when none runs.
int32_t ex_hylk_toggle_search();
bool ex_hylk_search_running();
// Ends a background search, as starting a new one would.
void ex_hylk_stop_search();

int32_t ex_hylk_search_percent();
int32_t ex_hylk_match_count();
void ex_hylk_set_search_percent(int32_t percent);  // capped at 100
void ex_hylk_set_match_count(int32_t count);

// Found words on the stage, marked in the piece's highlight colour.
void ex_hylk_set_highlight(bool on);
void ex_hylk_clear_highlight();
ColorRef ex_hylk_highlight_colour();

// The text around the found words of found pages first..last, the characters shared out among them, one line for
// each, joined by carriage returns; empty unless 1 <= first <= last <= the count.
std::string ex_hylk_found_pages_text(int32_t first, int32_t last, int32_t characters);
// The line around one found word, at most `characters` long; empty for keyword and whole-icon hits.
std::string ex_hylk_text_around(const FoundPage& found, size_t characters);

}  // namespace qs
