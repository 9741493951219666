/*
 * Answers scripts about pages: where the reader has been, what the last search found, and which
 * page holds an icon. The history and the found pages live in the engine, so results change as
 * navigation and searches go on. FindText starts a search, and the PageFound functions and
 * GetTextContaining read the engine's found pages by position, counted from 1. Both title
 * functions share one walk, titles, and differ only in the list they hand to it.
 */
#include "builtins/page_functions.h"

#include <algorithm>
#include <string>

#include "engine/interaction/text_matching.h"
#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "presentation/search/icon_index.h"

namespace qs {

namespace {

constexpr size_t title_room = 411;  // 410 characters
constexpr int32_t default_context_characters = 50;
constexpr int32_t context_character_limit = 32767;

// The short title: escapes removed, cut at an unescaped "--".
std::string short_title(IconId icon) { return mt_strip_escapes(nd_icon_title(icon, title_room)); }

// Joins the titles at positions from to to, where icon_at turns a position counted from 1 into an
// icon. With from 0, to 5 and a count of 3 it visits 1, 2 and 3; with from above to it gives an
// empty text.
template <typename IconAt>
std::string titles(int32_t from, int32_t to, int32_t count, IconAt icon_at) {
    std::string out;
    // The walk ends with the list, however large `to` is.
    for (int32_t n = std::max(from, 1); n <= std::min(to, count); ++n) {
        const IconId icon = icon_at(n);
        // Positions without an icon or a title leave no blank line, so the line number in the
        // result need not equal the position in the list.
        if (icon == 0) continue;
        const std::string title = short_title(icon);
        if (title.empty()) continue;
        out += title;
        out.push_back('\r');
    }
    return out;
}

// A failed lookup becomes 0, which titles skips and PageFoundID hands to the script as no page.
IconId found_page(int32_t n) {
    FoundPage found;
    return ex_hylk_get_found_page(found, n) ? found.page : 0;
}

void sf_PageHistoryID(std::span<Value> arguments, Value& result) {
    result.set_int(ex_hist_page_back(arguments[0].integer()));
}

void sf_PageHistoryTitle(std::span<Value> arguments, Value& result) {
    const int32_t from = arguments[0].integer();
    // With the end defaulting to the start, a single argument asks for one title.
    const int32_t to = sf_int_or(arguments, 1, from);
    sf_set_text(result, titles(from, to, static_cast<int32_t>(ex_hist_count()), ex_hist_page_back));
}

void sf_PurgePageHistory(std::span<Value>, Value& result) {
    ex_hist_clear();
    result.set_int(0);
}

void sf_PageFoundID(std::span<Value> arguments, Value& result) { result.set_int(found_page(arguments[0].integer())); }

void sf_PageFoundTitle(std::span<Value> arguments, Value& result) {
    const int32_t from = arguments[0].integer();
    const int32_t to = sf_int_or(arguments, 1, from);
    sf_set_text(result, titles(from, to, ex_hylk_found_page_count(), found_page));
}

void sf_GetTextContaining(std::span<Value> arguments, Value& result) {
    const int32_t from = arguments[0].integer();
    // Here a missing end means up to the last found page, unlike in the title functions, where it
    // means just one.
    const int32_t to = sf_int_or(arguments, 1, ex_hylk_found_page_count());
    // Only the upper end is limited: 40000 becomes 32767, while smaller values pass unchanged.
    const int32_t characters = std::min(sf_int_or(arguments, 2, default_context_characters), context_character_limit);
    sf_set_text(result, ex_hylk_found_pages_text(from, to, characters));
}

// Accepts only the kinds listed below as the place to search in. Validity is tested before the
// kind is read.
bool searchable_scope(IconId icon) {
    if (!nd_is_valid(icon)) return false;
    switch (nd_get_kind(icon)) {
        case IconKind::map:
        case IconKind::interaction:
        case IconKind::decision:
        case IconKind::framework: return true;
        default: return false;
    }
}

void sf_FindText(std::span<Value> arguments, Value& result) {
    // Set before the scope is checked, so a scope that cannot be searched answers 0 and no search
    // starts.
    result.set_int(0);
    PageSearch search;
    search.scope = sf_int_or(arguments, 1, 0);
    // Scope 0, also the default, is not an icon and skips the check.
    if (search.scope != 0 && !searchable_scope(search.scope)) return;
    const int32_t mode = sf_int_or(arguments, 2, 0);
    // Any mode other than 1 or 2, the default 0 included, searches the display texts.
    search.word_mode = mode == 1   ? PageWordMode::keywords
                       : mode == 2 ? PageWordMode::both
                                   : PageWordMode::display_texts;
    search.exact = sf_int_or(arguments, 3, 0) != 0;
    search.context = sf_int_or(arguments, 4, 0) != 0;
    search.page = sf_int_or(arguments, 5, 0) != 0;
    search.background = sf_int_or(arguments, 6, 0) != 0;
    result.set_int(ex_hylk_search_pages(ev_value_text(arguments[0]), search));
}

void sf_Keywords(std::span<Value> arguments, Value& result) {
    const IconId icon = arguments[0].integer();
    std::string keywords;
    if (nd_is_valid(icon)) {
        if (const Result<Bytes> element = srch_load_icon_index(icon, IconIndexKind::keywords)) {
            // The keywords are views, perhaps into the loaded element, so the element has to live
            // until the loop has copied them; the enclosing condition sees to that.
            for (const std::string_view keyword : srch_keywords(*element)) {
                // The blank goes before every keyword but the first, so none trails. An invalid
                // icon or an index that does not load gives an empty text.
                if (!keywords.empty()) keywords.push_back(' ');
                keywords += keyword;
            }
        }
    }
    sf_set_text(result, keywords);
}

void sf_PageContaining(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const IconId framework = sf_int_or(arguments, 1, 0);
    if (framework != 0 && (!nd_is_valid(framework) || nd_get_kind(framework) != IconKind::framework)) return;
    const IconId icon = arguments[0].integer();
    if (!nd_is_valid(icon)) return;
    // Climbs until the parent is the framework asked for, or any framework if none was given, and
    // answers the icon just below it. For an icon in map P, which hangs on framework F, the first
    // step sees parent P and goes on; the second sees F and answers P. An icon that is itself a
    // page answers itself.
    for (IconId a = icon; a != 0; a = nd_get_parent(a)) {
        const IconId parent = nd_get_parent(a);
        // The top was reached without a fitting framework, so the 0 set at the start stands.
        if (parent == 0) return;
        if (framework != 0 ? parent == framework : nd_get_kind(parent) == IconKind::framework) {
            result.set_int(a);
            return;
        }
    }
}

constexpr SysFuncBinding page_functions[] = {
    {"PageHistoryID", sf_PageHistoryID},
    {"PageHistoryTitle", sf_PageHistoryTitle},
    {"PurgePageHistory", sf_PurgePageHistory},
    {"PageFoundID", sf_PageFoundID},
    {"PageFoundTitle", sf_PageFoundTitle},
    {"GetTextContaining", sf_GetTextContaining},
    {"FindText", sf_FindText},
    {"Keywords", sf_Keywords},
    {"PageContaining", sf_PageContaining},
};

}  // namespace

std::span<const SysFuncBinding> sf_page_functions() { return page_functions; }

}  // namespace qs
