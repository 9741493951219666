// Navigation between the pages of a Framework: the description of a move that a Navigate icon or a hyperlink
// carries (to a fixed, next, previous, first, last, recent or calculated page, out of the Framework, or to the
// Recent Pages and Find windows), carrying it out through the jump planner, recording pages as they are entered,
// and the navigation module's saved state (module slot 21: the windows' remembered places, the found-pages list of
// a page search, the highlight flag).
#pragma once

#include <cstdint>

#include "engine/kernel/kernel.h"
#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

enum class NavKind : int16_t {
    fixed_page = 0,
    next_page = 1,      // after the last page, or with no current page, the first
    previous_page = 2,  // before the first page, the last; nothing without a current page
    first_page = 3,
    last_page = 4,
    exit_framework = 5,
    recent_page = 6,  // one step back in the page history
    recent_pages_window = 7,
    find_window = 8,
    calculated_page = 9,  // the integer value of the link's page expression
};

// The flags a page is entered with.
namespace nav_flag {
// The move came back through the history: the page is not added again.
inline constexpr int32_t not_recorded = 0x8;
}  // namespace nav_flag

// The jump kind of a move back through the page history; it carries nav_flag::not_recorded.
inline constexpr int16_t history_jump_kind = 11;

struct NavLink {
    IconId target = 0;  // fixed_page: the page; 0 otherwise
    IconId icon = 0;    // the icon that carries the link
    IconId expression_icon = 0;
    PropertyTag expression = 0;  // words_to_find, calculated_page, or 0
    NavKind kind = NavKind::fixed_page;
    bool calls = false;
    // Read by the Find window.
    int16_t search_option_a = 0;
    int16_t search_options_b = 0;
    uint32_t search_option_c = 0;
    uint32_t second_find_layout = 0;
};

// The Find window in its two layouts and the Recent Pages window.
enum class NavWindow : int32_t { find = 100, find_second_layout = 101, recent_pages = 102 };

inline constexpr int16_t navigation_block_size = 70;

// The Navigate icon's handler: on entering, it carries out its link.
int32_t ex_hylk_navigate_handler(IconMessage& message);
Error ex_hylk_state_handler(ModuleMessage& message);

// True when the link has a kind other than a fixed page, or a target.
bool hl_read_nav_link(IconId icon, NavLink& link);
// The fixed target in the icon's world, 0 when none.
IconId hl_link_target(IconId icon);
// The icon's nearest Framework ancestor; 0 when none.
IconId hl_enclosing_framework(IconId icon);
// The ancestor (or the icon itself) on a Framework's ordinary child list; 0 when none.
IconId hl_page_of(IconId icon);

// True when something was done.
bool ex_hylk_navigate(const NavLink& link);
bool ex_hylk_go_to_page(IconId page, bool call, bool history);
// Records a page as entered: by the jump planner's final placement and by the Framework.
void ex_hylk_page_entered(IconId page, int32_t flags);

// The remembered place of a window; false and an empty rectangle when there is none.
bool ex_hylk_get_window_rect(NavWindow window, Rect& rect);
void ex_hylk_set_window_rect(NavWindow window, const Rect& rect);

// The found-pages list of the page search, as it is kept with the session.
struct FoundPages {
    Bytes list;
    int32_t count = 0;
};
const FoundPages& ex_hylk_found_pages();
void ex_hylk_set_found_pages(FoundPages pages);
// Whether found words are highlighted; the page search sets it as it marks or clears them.
bool ex_hylk_highlight_on();
void ex_hylk_set_highlight_flag(bool on);

}  // namespace qs
