// Icons of a world as a tree: kinds, parents, siblings, the three child lists of a Framework, and walks in nine
// modes. Every query takes an IconId and gives 0 (or none) for icon number 0 and for icons of worlds not open.
// Stored links are untrusted: every loop along them stops after as many steps as the world has nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/selectors.h"

namespace qs {

// The icon's node, loading its group's block on first use; the shared zero node when there is none.
const Node& nd_load_node_block(IconId icon);

IconKind nd_get_kind(IconId icon);
ResponseType nd_get_response_type(IconId icon);
IconId nd_get_parent(IconId icon);
IconId nd_next_sibling(IconId icon);
IconId nd_first_child(IconId icon);
IconId nd_first_child_in(IconId icon, ChildList list);
IconId nd_last_child(IconId icon);
IconId nd_prev_sibling(IconId icon);
// The list of the Framework that holds the icon: ordinary when `framework` is no Framework, none when not found.
std::optional<ChildList> nd_child_list_of(IconId framework, IconId icon);
bool nd_in_child_list(IconId parent, IconId icon, ChildList list);
// The n-th child (1-based), 0 when there are fewer.
IconId nd_nth_child(unsigned n, IconId icon, ChildList list);
// The 1-based position in the parent's list that holds the icon; 0 when it is on none.
unsigned nd_child_position(IconId icon);
unsigned nd_count_children(IconId icon);
unsigned nd_count_children_in(IconId icon, ChildList list);

// Whether b is a or one of a's ancestors, in the same world.
bool nd_is_within(IconId a, IconId b);
// An Interaction, a Decision or a Framework: the kinds that choose which of their children runs.
bool nd_is_branching_kind(IconKind kind);
bool nd_is_branching(IconId icon);
bool nd_is_branch(IconId icon);
bool nd_is_response(IconId icon);
bool nd_is_decision_path(IconId icon);
bool nd_is_page(IconId icon);
IconId nd_find_branching_ancestor(IconId icon);
// The world is open, the number within its node count, the kind 1 to 13.
bool nd_is_valid(IconId icon);
// A valid icon that an author made: numbers below 7 are a file's own Maps and numbers that hold no icon.
bool nd_is_author_icon(IconId icon);
// The root icon of the running piece; 0 while none is open.
IconId nd_running_root();
// Whether a setting of the running piece (stored in its root icon) is on; false while no piece is open.
bool nd_piece_setting(PropertySelector selector);

enum class WalkMode : uint8_t {
    children = 0,
    descendants = 1,  // pre-order, start left out
    later_siblings = 2,
    ancestors = 3,  // nearest first
    none = 4,
    every_icon = 5,     // by number, kinds other than 0
    library_icons = 6,  // the ordinary children of icon 2
    self_and_descendants = 7,
    descendants_after = 8,  // post-order, start left out
    descendants_then_self = 9,
};
inline constexpr unsigned walk_mode_count = 9;

// Returns false to stop the walk.
using IconVisitor = std::function<bool(IconId icon)>;
// The icon at which the visitor stopped the walk, or 0.
IconId nd_walk(IconId start, WalkMode mode, const IconVisitor& visit);
// The same over icons with a title.
using NamedIconVisitor = std::function<bool(IconId icon, std::string_view title)>;
IconId nd_walk_named(IconId start, WalkMode mode, const NamedIconVisitor& visit);

// The value a selector names on the icon; raw classes give values of 1 or 2 bytes, other counts 0.
int32_t nd_get_property(IconId icon, PropertySelector selector);
// Copies the bytes of a raw selector (class 3 or 4); false when the icon has no such part.
bool nd_get_property_bytes(IconId icon, PropertySelector selector, MutableByteSpan destination);

struct ResponseRect {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ResponseRect&, const ResponseRect&) = default;
};
inline constexpr int16_t response_rect_min = -1000;
inline constexpr int16_t response_rect_max = 2000;
// A hot spot's, target area's, button's or hot object's stored area, each side held to -1000..2000 and the right
// and bottom raised to the left and top; false when every side is 0 or the type has no area.
bool nd_get_response_rect(IconId response, ResponseRect& rect);
// Whether the area comes from calculated properties.
bool nd_get_resp_area_flag(IconId response);
// The record of a Display's or Interaction's graphics, with the world in the high word.
int32_t nd_get_graphic_number(IconId icon);
// A Display, Interaction, Calc, Movie or Sound icon's library link number, with the world in the high word.
int32_t nd_get_lib_link(IconId icon);

uint32_t nd_name_ref(uint32_t node_header);
// Stored titles are cut to this many characters when they are compared or hashed.
inline constexpr size_t title_compare_length = 408;
std::string nd_get_title(IconId icon, size_t capacity);
uint16_t nd_name_hash(std::string_view name);
// The icon with that title, compared without regard to case. With `unique`, a second match sets it false.
IconId nd_find_by_name(WorldNumber world, std::string_view name, IconNumber skip, bool* unique);
// The icon's own link name; empty for icons below 7 and for those without one.
std::string nd_get_link_name(IconId icon, size_t capacity);

// A Navigate icon without a title may be given one from its target by the hypertext code above.
using NavigateTitleHook = std::string (*)(IconId icon, size_t capacity);
void nd_set_navigate_title_hook(NavigateTitleHook hook);

}  // namespace qs
