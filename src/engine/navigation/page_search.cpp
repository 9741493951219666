/*
 * Searches a piece for text and gathers the hits as found pages, either while the caller waits or
 * in slices run by the scheduler. ex_hylk_search_pages builds the request, runs the first slice
 * itself and, for a background search with work left, schedules run_background. Hits go through a
 * callback, by default one that appends them to the list in the navigation state, from which the
 * later functions read records and surrounding text. module.background tracks the one background
 * search that may exist at a time.
 */
#include "engine/navigation/page_search.h"

#include <algorithm>

#include "engine/display/engine_objects.h"
#include "engine/navigation/navigation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/wait_cursor.h"
#include "foundation/time/tasks.h"
#include "language/language_ids.h"
#include "language/values.h"
#include "language/variable_store.h"
#include "platform/os/codepage.h"
#include "presentation/search/picture_texts.h"
#include "presentation/stage/display_objects.h"

namespace qs {

namespace {

// The system variables the search keeps up to date.
constexpr VariableId match_count_variable = variable_id::first_system + 166;
constexpr VariableId search_percent_variable = variable_id::first_system + 184;
constexpr VariableId last_search_string_variable = variable_id::first_system + 185;

// The scheduler's event mask of the background search.
constexpr uint16_t page_search_task_events = 2;
constexpr ColorRef default_highlight_colour{0x00FF00};

struct BackgroundSearch final : Task {
    SearchState state;
    PageSearchCallback callback;
    bool display_texts = false;
};

struct PageSearchModule {
    BackgroundSearch* background = nullptr;  // owned by the scheduler
    int32_t percent = 0;
    int32_t match_count = 0;
};
PageSearchModule module;

bool list_holds_page(IconId page) {
    const FoundPages& pages = ex_hylk_found_pages();
    ByteReader in{pages.list};
    for (int32_t n = 0; n < pages.count && in.remaining() >= FoundPage::size; ++n) {
        if (FoundPage::decode(in).page == page) return true;
    }
    return false;
}

void set_last_search_string(std::string_view text) {
    Value value;
    if (ev_value_set_text(value, text)) (void)var_set_runtime_value(last_search_string_variable, value);
    ex_trig_notify(TriggerEvent::variable_changed, last_search_string_variable);
}

bool highlights_found_words() { return nd_piece_setting(selector::piece::highlight_found_words); }

// Each page once unless pages may repeat; hits outside pages are left out when pages are asked for.
PageSearchCallback default_callback(bool pages, bool repeat, bool in_slices) {
    // Answers 1 in each case, so the default callback does not end a search early. The repeat test
    // reads the found-pages list itself, which is why that list has to be cleared before the first
    // slice.
    return [pages, repeat, in_slices](SearchNotice notice, const SearchHit* hit) -> int32_t {
        if (notice != SearchNotice::hit || hit == nullptr) return 1;
        if (pages && hit->page == 0) return 1;
        if (!repeat && list_holds_page(hit->page)) return 1;
        if (ex_hylk_add_found_page(*hit)) ex_hylk_set_match_count(ex_hylk_match_count() + 1);
        if (in_slices) wc_tick();
        return 1;
    };
}

SearchRequest request_for(std::string_view text, const PageSearch& search) {
    SearchRequest request;
    request.pattern = std::string(text.substr(0, search_pattern_limit));
    const IconId scope = search.scope == nd_running_root() ? 0 : search.scope;
    if (scope != 0) {
        request.scope_kind = search_scope::subtree;
        request.start_icon = scope;
        request.end_icon = nd_next_sibling(scope);
    } else {
        request.scope_kind = search_scope::whole_piece_from_root;
    }
    // The keywords mode turns off display texts and the display_texts mode turns off keyword
    // lists; another mode searches both.
    request.display_texts = search.word_mode != PageWordMode::keywords;
    request.keyword_lists = search.word_mode != PageWordMode::display_texts;
    request.whole_words = !search.exact;
    request.confirm_index_hits = search.context;
    request.repeat_pages = search.context;
    request.collect_boolean_hits = search.context;
    request.report_page = search.page;
    request.time_slices = search.background;
    request.skip_unsearchable = true;
    request.boolean_mode = true;
    request.report_boolean_errors = search.report_errors;
    return request;
}

// 50 of 200 gives 25, rounded down, and an empty scope counts as done. The product is taken in 64
// bits because it passes the 32-bit limit beyond about 21 million visited.
int32_t percent_of(const SearchState& state) {
    if (state.scope_count() <= 0) return 100;
    return static_cast<int32_t>(int64_t{state.visited()} * 100 / state.scope_count());
}

// Hits of one slice passed on until the callback answers 0 or the engine finds no more; the hits counted.
int32_t run_slice(SearchState& state, const PageSearchCallback& callback) {
    // Hits the callback skips are counted too, as long as it answers 1, so the result can exceed
    // the number of found pages.
    int32_t count = 0;
    while (srch_continue(state)) {
        if (callback(SearchNotice::hit, &state.hit()) == 0) break;
        ++count;
    }
    ex_hylk_set_search_percent(percent_of(state));
    (void)callback(SearchNotice::slice_end, nullptr);
    return count;
}

// The callback hears of the end while the search state is still open. The scheduler owns the
// object, so nothing may touch it after task_remove.
void finish_background(BackgroundSearch& search, bool highlight) {
    if (highlight && search.display_texts && highlights_found_words()) ex_hylk_set_highlight(true);
    // After a user break the percentage stays where the last slice left it.
    if (search.state.status() != SliceStatus::user_break) ex_hylk_set_search_percent(100);
    (void)search.callback(SearchNotice::search_end, nullptr);
    srch_end(search.state);
    task_remove(search.id);
    module.background = nullptr;
}

TaskResult run_background(Task& task) {
    auto& search = static_cast<BackgroundSearch&>(task);
    // A task that is no longer the current search asks to be removed.
    if (module.background != &search) return TaskResult::remove;
    if (!search.state.exhausted()) {
        srch_new_slice(search.state);
        (void)run_slice(search.state, search.callback);
        // The slice is used up with work left, so the task waits for its next turn; another status
        // ends the search.
        if (search.state.status() == SliceStatus::slice_used) return TaskResult::keep;
    }
    finish_background(search, true);
    return TaskResult::keep;  // finish_background has removed it
}

}  // namespace

FoundPage FoundPage::of(const SearchHit& hit) {
    return {hit.page, hit.icon, hit.text_index, hit.start, hit.end, hit.place};
}

// Mirrors encode: 4 + 4 + 2 + 2 + 2 + 4 + 4 = 22 bytes, the last four being zero filler.
// FoundPage::size has to match, since records are located by multiplying with it.
FoundPage FoundPage::decode(ByteReader& in) {
    FoundPage page;
    page.page = in.i32();
    page.icon = in.i32();
    page.text_index = in.i16();
    page.start = in.i16();
    page.end = in.i16();
    page.place = static_cast<HitPlace>(in.i32());
    in.skip(4);
    return page;
}

void FoundPage::encode(ByteWriter& out) const {
    out.i32(page).i32(icon).i16(text_index).i16(start).i16(end).i32(static_cast<int32_t>(place)).u32(0);
}

// Returns the hits of the first slice; those of later background slices reach the callback alone.
// Blank text still stops a running search, then returns 0 with the earlier found pages kept.
int32_t ex_hylk_search_pages(std::string_view text, const PageSearch& search) {
    ex_hylk_stop_search();
    while (!text.empty() && os::is_space(text.front())) text.remove_prefix(1);
    if (text.empty()) return 0;
    ex_hylk_set_search_percent(0);
    ex_hylk_set_match_count(0);
    set_last_search_string(text);

    auto background = std::make_unique<BackgroundSearch>();
    const SearchRequest request = request_for(text, search);
    if (!srch_begin(background->state, request)) return 0;
    background->display_texts = request.display_texts;
    background->callback =
        search.callback ? search.callback : default_callback(search.page, search.context, search.background);
    const bool busy = !search.background;
    if (busy) wc_begin();

    // Cleared after srch_begin has succeeded, so a refused request keeps the previous pages,
    // although the percentage and match count are already 0.
    ex_hylk_clear_found_pages();
    SearchState& state = background->state;
    const int32_t count = run_slice(state, background->callback);
    // Taken from the list, since a caller's own callback may add pages without counting them.
    ex_hylk_set_match_count(ex_hylk_found_page_count());

    if (search.background && state.status() == SliceStatus::slice_used) {
        // The pointer is taken before the move gives the object to the scheduler, and published
        // before scheduling, so run_background recognises its task from the first run.
        BackgroundSearch* record = background.get();
        module.background = record;
        record->id = task_schedule(TaskId::none, std::move(background), run_background, 0, page_search_task_events);
        return count;
    }
    srch_end(state);
    if (busy) wc_end();
    if (request.display_texts && highlights_found_words()) ex_hylk_set_highlight(true);
    return count;
}

// The navigation state hands out a read-only reference, so each added hit copies the whole list,
// extends it and puts it back.
bool ex_hylk_add_found_page(const SearchHit& hit) {
    FoundPages pages = ex_hylk_found_pages();
    ByteWriter out;
    FoundPage::of(hit).encode(out);
    pages.list.insert(pages.list.end(), out.view().begin(), out.view().end());
    ++pages.count;
    ex_hylk_set_found_pages(std::move(pages));
    return true;
}

// Numbers start at 1, so entry 3 begins at byte 44. The list's length is tested besides the count
// because restoring a session does not compare the two.
bool ex_hylk_get_found_page(FoundPage& out, int32_t n) {
    out = FoundPage{};
    const FoundPages& pages = ex_hylk_found_pages();
    if (n < 1 || n > pages.count || pages.list.size() < static_cast<size_t>(n) * FoundPage::size) return false;
    ByteReader in{ByteSpan{pages.list}.subspan(static_cast<size_t>(n - 1) * FoundPage::size, FoundPage::size)};
    out = FoundPage::decode(in);
    return true;
}

int32_t ex_hylk_found_page_count() { return ex_hylk_found_pages().count; }

void ex_hylk_clear_found_pages() {
    FoundPages pages = ex_hylk_found_pages();
    pages.list.clear();
    pages.count = 0;
    ex_hylk_set_found_pages(std::move(pages));
}

int32_t ex_hylk_toggle_search() {
    if (module.background == nullptr) return 0;
    module.background->suspended = !module.background->suspended;
    return module.background->suspended ? -1 : 1;
}

bool ex_hylk_search_running() { return module.background != nullptr; }

// Ends the search early; the percentage and the highlight are left as they are here, unlike in
// finish_background.
void ex_hylk_stop_search() {
    BackgroundSearch* search = module.background;
    if (search == nullptr) return;
    (void)search->callback(SearchNotice::search_end, nullptr);
    srch_end(search->state);
    task_remove(search->id);
    module.background = nullptr;
}

int32_t ex_hylk_search_percent() { return module.percent; }

int32_t ex_hylk_match_count() { return module.match_count; }

void ex_hylk_set_search_percent(int32_t percent) {
    module.percent = std::min(percent, 100);
    ex_trig_notify(TriggerEvent::variable_changed, search_percent_variable);
}

void ex_hylk_set_match_count(int32_t count) {
    module.match_count = count;
    ex_trig_notify(TriggerEvent::variable_changed, match_count_variable);
}

ColorRef ex_hylk_highlight_colour() {
    const PropertyAccess item = nd_lock_prop(nd_running_root(), tag::piece::highlight_colour);
    if (!item || item.length() < sizeof(uint32_t)) return default_highlight_colour;
    ByteReader in{item.data()};
    return ColorRef{in.u32()};
}

// Switching off twice does nothing, so ex_hylk_navigate can call this on each move. Switching on
// is sent every time, so a new search reaches the objects while an older highlight is on.
void ex_hylk_set_highlight(bool on) {
    if (!on && !ex_hylk_highlight_on()) return;
    DisplayMessage message;
    message.code = on ? 1 : 0;
    message.result = static_cast<int32_t>(ex_hylk_highlight_colour());
    ex_hylk_set_highlight_flag(on);
    (void)ex_obj_for_each([&message](EngineObject& object) {
        // Each object gets its own copy, so what one writes into the message does not reach the
        // next.
        DisplayMessage copy = message;
        (void)object.send(OBJ_SEARCH_HIGHLIGHT, &copy);
        return true;
    });
}

void ex_hylk_clear_highlight() { ex_hylk_set_highlight(false); }

namespace {

// The line around a match: widened evenly on both sides to word boundaries within the share, or the match cut to
// the share when it is longer.
std::string line_around(std::string chars, size_t start, size_t end, size_t share) {
    // Line breaks become spaces because ex_hylk_found_pages_text separates its entries with a
    // carriage return.
    std::replace_if(
        chars.begin(), chars.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    end = std::min(end, chars.size());
    start = std::min(start, end);
    const size_t length = end - start;
    if (length >= share) return chars.substr(start, share);
    const size_t spare = share - length;
    // Half the spare goes to the left, and what the left cannot use goes to the right. In "one two
    // three four five" with the match at 8 to 13 and a share of 13, the window is 4 to 17; the
    // partial "fou" is then cut, leaving "two three".
    size_t from = start - std::min(start, spare / 2);
    size_t to = std::min(chars.size(), end + (spare - (start - from)));
    // The text ended early on the right, so the left side gets the unused part.
    if (to - end < spare / 2) from = start - std::min(start, spare - (to - end));
    const auto blank = [&chars](size_t at) { return os::is_space(chars[at]) || os::is_punct(chars[at]); };
    // Cut back to whole words at the edges that did not reach the text's ends.
    if (from > 0 && !blank(from - 1)) {
        while (from < start && !blank(from)) ++from;
    }
    if (to < chars.size() && !blank(to)) {
        while (to > end && !blank(to - 1)) --to;
    }
    while (from < start && blank(from)) ++from;
    while (to > end && os::is_space(chars[to - 1])) --to;
    // The front lost spaces and punctuation but the back just spaces, so a closing full stop
    // stays.
    return chars.substr(from, to - from);
}

}  // namespace

std::string ex_hylk_text_around(const FoundPage& found, size_t characters) {
    if (found.place != HitPlace::display_text || found.text_index < 0 || found.start < 0) return {};
    const std::vector<PictureText> texts = srch_picture_texts(found.icon);
    const auto text = std::find_if(texts.begin(), texts.end(),
                                   [&found](const PictureText& t) { return t.index == found.text_index; });
    if (text == texts.end()) return {};
    // The stored end is the match's last character, while line_around takes the position after it.
    return line_around(text->chars, static_cast<size_t>(found.start), static_cast<size_t>(found.end) + 1, characters);
}

std::string ex_hylk_found_pages_text(int32_t first, int32_t last, int32_t characters) {
    const int32_t count = ex_hylk_found_page_count();
    if (first < 1 || first > last || last > count || ex_hylk_found_pages().list.empty()) return {};
    // 100 characters over entries 1 to 3 give 33 each, with the separators on top. A negative
    // limit counts as 0.
    const auto share = static_cast<size_t>(std::max(characters, 0) / (last - first + 1));
    std::string out;
    for (int32_t n = first; n <= last; ++n) {
        FoundPage found;
        // Added even when an entry yields no text, so the lines stay in step with the entry
        // numbers.
        if (n > first) out.push_back('\r');
        if (ex_hylk_get_found_page(found, n)) out += ex_hylk_text_around(found, share);
    }
    return out;
}

}  // namespace qs
