/*
 * Answers questions about the icons of open worlds: their links, kinds, properties, titles and
 * places in the tree. Nearly everything goes through nd_load_node_block, which loads a group of
 * icons on first use and gives a zero node for whatever is absent, so look-ups need no error path.
 * On top of the raw links stand the list walks, then nd_walk with its modes, then the searches by
 * name. Stored links may be damaged, so walks that follow them carry a step budget taken from the
 * world's node count. Name and link-name tables are loaded on demand before a string is read from
 * them.
 */
#include "foundation/flowline/nodes.h"

#include <algorithm>
#include <vector>

#include "foundation/flowline/worlds.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {

// Null until nd_set_navigate_title_hook fills it; until then a Navigate icon without a stored
// title has an empty one.
NavigateTitleHook navigate_title_hook = nullptr;

// Stored links may form a cycle; no honest walk takes more steps than the world has nodes.
size_t step_limit(WorldNumber world) {
    const WorldSlot* slot = nd_world(world);
    // A world without a slot gives 0, which stops a walk before its first step.
    return slot != nullptr ? std::max<size_t>(slot->header.node_count(), 1) : 0;
}

// Stored links are bare 16-bit numbers, so they take the world of the icon they were read from and
// cannot leave it. A stored 0 must stay 0: with world 3 put in front it would become 0x30000 and
// pass for an icon.
IconId in_world(IconId of, IconNumber number) { return number != 0 ? icon_id(world_of(of), number) : 0; }

bool is_kind(IconId icon, IconKind kind) { return icon != 0 && nd_get_kind(icon) == kind; }

// The ordinary list must stay first: list_count answers 1 for most icons, and the loops then use
// only the first element.
constexpr ChildList child_lists[] = {ChildList::ordinary, ChildList::entry, ChildList::exit};

// The lists an icon has: only a Framework has more than the ordinary one.
size_t list_count(IconId icon) { return is_kind(icon, IconKind::framework) ? 3 : 1; }

// Calls visit(child) along one list while it returns true, within the step limit.
template <typename Visit>
void for_each_in_list(IconId parent, ChildList list, Visit visit) {
    size_t steps = step_limit(world_of(parent));
    for (IconId child = nd_first_child_in(parent, list); child != 0 && steps > 0; child = nd_next_sibling(child)) {
        --steps;
        if (!visit(child)) return;
    }
}

// Pre-order or post-order over the descendants, lists 2, 3 and 4 in turn, without recursion so that a deep or
// cyclic tree costs no stack.
IconId walk_descendants(IconId start, bool post_order, bool include_start, const IconVisitor& visit) {
    // One level of the walk: the icon whose lists are being walked, the index of the current list
    // in child_lists, and the child to take next, 0 at the list's end.
    struct Frame {
        IconId icon;
        size_t list;
        IconId next;
    };
    // One budget for the whole walk, not one for each list, so a cycle that leads down through
    // children ends as surely as one among siblings.
    size_t steps = step_limit(world_of(start));
    std::vector<Frame> stack{{start, 0, nd_first_child_in(start, ChildList::ordinary)}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == 0) {
            if (++frame.list < list_count(frame.icon)) {
                frame.next = nd_first_child_in(frame.icon, child_lists[frame.list]);
                continue;
            }
            // Copied before the pop, which destroys the frame that the reference names. An icon is
            // done here only after all its lists, which is what makes this the post-order visit;
            // the start was never taken as a child, so include_start decides about it.
            const IconId done = frame.icon;
            stack.pop_back();
            if (post_order && (done != start || include_start) && !visit(done)) return done;
            continue;
        }
        const IconId icon = frame.next;
        // The frame moves on before the push below, which may reallocate the stack and leave the
        // reference dangling.
        frame.next = nd_next_sibling(icon);
        // An exhausted budget ends the walk with 0, just like a completed one; in post-order the
        // icons still on the stack are then not visited.
        if (steps == 0) return 0;
        --steps;
        if (!post_order && !visit(icon)) return icon;
        // The first child is read after the pre-order visit, the next sibling before it.
        stack.push_back({icon, 0, nd_first_child_in(icon, ChildList::ordinary)});
    }
    return 0;
}

std::string_view cut_title(std::string_view name) {
    return name.substr(0, std::min(name.size(), title_compare_length));
}

// Only the first title_compare_length characters count, so two longer titles that differ after
// them match.
bool titles_match(std::string_view a, std::string_view b) {
    return os::compare_text_ignoring_case(cut_title(a), cut_title(b)) == 0;
}

// Takes a bit field out of one byte: with mask 0x30 and shift 4, the byte 0x25 gives 0x20 and then
// 2. The shift is held below 8 to stay within the byte.
uint32_t field(uint8_t byte, PropertySelector selector) {
    return static_cast<uint32_t>(byte & selector.mask()) >> (selector.shift() & 7);
}

// Reads little-endian, with 0 for bytes past the part: 0x34 0x12 gives 0x1234. Counts other than 1
// and 2 give 0; longer values are fetched with nd_get_property_bytes.
uint32_t raw_value(ByteSpan part, size_t offset, uint8_t count) {
    auto at = [&](size_t n) -> uint32_t { return n < part.size() ? part[n] : 0; };
    if (count == 1) return at(offset);
    if (count == 2) return at(offset) | at(offset + 1) << 8;
    return 0;
}

// Answers selectors that have no single place in the record: from the header, or by asking
// nd_get_property again with the selector that fits the icon's kind or its parent's.
int32_t computed_property(IconId icon, const Node& node, uint8_t code) {
    const IconKind kind = node.kind();
    switch (code) {
        case selector::computed::common_part_type.code: return node.common_type();
        case selector::computed::has_calculation.code: return (node.header & node_header::has_calculation) != 0;
        // The engine keeps no per-icon state table in the world: these read as a world without one.
        case selector::computed::run_state_bit0.code: return 1;
        case selector::computed::run_state_bit1.code: return 0;
        case selector::computed::leaves_as_response.code:
            // An Interaction is asked first, so one that is itself a path of a Decision answers
            // with its own setting and not with the path's.
            if (kind == IconKind::interaction) return nd_get_property(icon, selector::interaction::leaves_as_response);
            if (nd_is_decision_path(icon)) return nd_get_property(icon, selector::path::leaves_as_response);
            return 0;
        case selector::computed::positioning.code:
            switch (kind) {
                case IconKind::display: return nd_get_property(icon, selector::display::positioning);
                case IconKind::motion: return nd_get_property(icon, selector::motion::motion_type);
                case IconKind::interaction: return nd_get_property(icon, selector::interaction::positioning);
                case IconKind::movie: return nd_get_property(icon, selector::movie::positioning);
                default: return 0;
            }
        case selector::computed::world_flag.code: return nd_icon_flag_word(icon) & 1;
        case selector::computed::erase_option.code:
            // Kind goes before common part here too: an Interaction hanging on another Interaction
            // gives its own erase option, not that of its response.
            if (kind == IconKind::interaction) return nd_get_property(icon, selector::interaction::erase_option);
            if (node.common_type() != 0) return nd_get_property(icon, selector::response::erase_option);
            return 0;
        case selector::computed::no_automatic_erase.code:
            // These three kinds keep the setting in their kind data; for the others the header bit
            // decides.
            if (kind == IconKind::display || kind == IconKind::interaction || kind == IconKind::movie) {
                return nd_get_property(icon, selector::display::no_automatic_erase);
            }
            return (node.header & node_header::no_automatic_erase) != 0;
        default: return 0;
    }
}

}  // namespace

// The number's high byte picks the group and its low byte the slot: 0x0123 is slot 0x23 of group
// 1. The result is always a usable reference, either into the loaded block or to the shared zero
// node, whose kind is none and whose links are 0.
const Node& nd_load_node_block(IconId icon) {
    const IconNumber number = number_of(icon);
    WorldSlot* slot = nd_world(world_of(icon));
    // Stored numbers are untrusted: one of 32768 or more names no group.
    if (slot == nullptr || number == 0 || group_of(number) >= icon_group_count) return nd_zero_node();
    GroupNodes& group = slot->node_blocks[group_of(number)];
    if (group.state == BlockState::not_loaded) {
        // The record is kept in the group next to the decoded nodes because their spans view its
        // bytes; releasing it alone would leave them dangling.
        group.record = HeldRecord::load(world_of(icon), slot->header.record(header_word::node_block(group_of(number))));
        if (group.record) group.nodes = std::make_unique<NodeBlock>(group.record.bytes());
        // A failed load is remembered as missing, so later look-ups in this group do not try it
        // again.
        group.state = group.nodes ? BlockState::loaded : BlockState::missing;
    }
    return group.nodes ? group.nodes->node(slot_of(number)) : nd_zero_node();
}

IconKind nd_get_kind(IconId icon) { return nd_load_node_block(icon).kind(); }
ResponseType nd_get_response_type(IconId icon) {
    return static_cast<ResponseType>(nd_load_node_block(icon).common_type());
}
// The three links are given as stored, without a check that the target exists; nd_is_valid tells
// that. Icon 0 gives 0.
IconId nd_get_parent(IconId icon) { return in_world(icon, nd_load_node_block(icon).parent); }
IconId nd_next_sibling(IconId icon) { return in_world(icon, nd_load_node_block(icon).next); }
IconId nd_first_child(IconId icon) { return in_world(icon, nd_load_node_block(icon).first_child); }

IconId nd_first_child_in(IconId icon, ChildList list) {
    const Node& node = nd_load_node_block(icon);
    switch (list) {
        case ChildList::ordinary: return in_world(icon, node.first_child);
        case ChildList::entry:
            // Only a Framework has list heads at these offsets. In other kinds the same bytes hold
            // something else, such as the library link that nd_get_lib_link reads at offset 0.
            return node.kind() == IconKind::framework ? in_world(icon, node.kind_u16(framework_entry_offset)) : 0;
        case ChildList::exit:
            return node.kind() == IconKind::framework ? in_world(icon, node.kind_u16(framework_exit_offset)) : 0;
    }
    return 0;
}

IconId nd_last_child(IconId icon) {
    IconId last = 0;
    for_each_in_list(icon, ChildList::ordinary, [&](IconId child) {
        last = child;
        return true;
    });
    return last;
}

// Nodes store no backward link, so this scans the parent's lists from the front and remembers the
// child before the icon. The first icon of a list gives 0, as does an icon that its parent does
// not list.
IconId nd_prev_sibling(IconId icon) {
    const IconId parent = nd_get_parent(icon);
    if (icon == 0 || parent == 0) return 0;
    for (size_t list = 0; list < list_count(parent); ++list) {
        // Starts afresh for each list, so the first entry icon of a Framework does not get the
        // last ordinary child as its predecessor.
        IconId previous = 0;
        bool found = false;
        for_each_in_list(parent, child_lists[list], [&](IconId child) {
            if (child == icon) {
                found = true;
                return false;
            }
            previous = child;
            return true;
        });
        if (found) return previous;
    }
    return 0;
}

bool nd_in_child_list(IconId parent, IconId icon, ChildList list) {
    bool found = false;
    if (icon == 0) return false;
    for_each_in_list(parent, list, [&](IconId child) {
        found = child == icon;
        return !found;
    });
    return found;
}

std::optional<ChildList> nd_child_list_of(IconId framework, IconId icon) {
    // Under any other parent the answer is the ordinary list without a check that the icon is in
    // it. Under a Framework, no value means that none of its lists holds the icon.
    if (!is_kind(framework, IconKind::framework)) return ChildList::ordinary;
    for (ChildList list : child_lists) {
        if (nd_in_child_list(framework, icon, list)) return list;
    }
    return std::nullopt;
}

// Positions count from 1: for children A, B and C, n = 2 passes A and stops at B. Zero and
// positions past the end give 0.
IconId nd_nth_child(unsigned n, IconId icon, ChildList list) {
    IconId found = 0;
    unsigned position = 0;
    if (n == 0) return 0;
    for_each_in_list(icon, list, [&](IconId child) {
        if (++position < n) return true;
        found = child;
        return false;
    });
    return found;
}

// The inverse of nd_nth_child within the icon's own list: counting restarts for each list, so a
// Framework's first page and its first exit icon are both at 1. 0 means the icon was not found.
unsigned nd_child_position(IconId icon) {
    const IconId parent = nd_get_parent(icon);
    if (icon == 0 || parent == 0) return 0;
    for (size_t list = 0; list < list_count(parent); ++list) {
        unsigned position = 0;
        bool found = false;
        for_each_in_list(parent, child_lists[list], [&](IconId child) {
            ++position;
            found = child == icon;
            return !found;
        });
        if (found) return position;
    }
    return 0;
}

// The count stops at the step limit, so a cyclic list gives the world's node count instead of
// hanging.
unsigned nd_count_children_in(IconId icon, ChildList list) {
    unsigned count = 0;
    for_each_in_list(icon, list, [&](IconId) {
        ++count;
        return true;
    });
    return count;
}

unsigned nd_count_children(IconId icon) { return nd_count_children_in(icon, ChildList::ordinary); }

bool nd_is_within(IconId a, IconId b) {
    if (a == 0 || b == 0 || world_of(a) != world_of(b)) return false;
    // The icon itself takes the first step and counts as within itself; the extra one leaves the
    // full limit for its ancestors.
    size_t steps = step_limit(world_of(a)) + 1;
    for (IconId icon = a; icon != 0 && steps > 0; icon = nd_get_parent(icon), --steps) {
        if (icon == b) return true;
    }
    return false;
}

bool nd_is_branching_kind(IconKind kind) {
    return kind == IconKind::interaction || kind == IconKind::decision || kind == IconKind::framework;
}

bool nd_is_branching(IconId icon) { return nd_is_branching_kind(nd_get_kind(icon)); }

bool nd_is_response(IconId icon) { return is_kind(nd_get_parent(icon), IconKind::interaction); }
bool nd_is_decision_path(IconId icon) { return is_kind(nd_get_parent(icon), IconKind::decision); }

bool nd_is_page(IconId icon) {
    const IconId parent = nd_get_parent(icon);
    // The list check is needed because entry and exit icons have the Framework as their parent
    // too, and they are not pages.
    return is_kind(parent, IconKind::framework) && nd_in_child_list(parent, icon, ChildList::ordinary);
}

bool nd_is_branch(IconId icon) { return nd_is_response(icon) || nd_is_decision_path(icon) || nd_is_page(icon); }

IconId nd_find_branching_ancestor(IconId icon) {
    // A walk returns the icon at which its visitor says false, so the negated test yields the
    // nearest branching ancestor. The icon itself is not considered.
    return nd_walk(icon, WalkMode::ancestors, [](IconId ancestor) { return !nd_is_branching(ancestor); });
}

bool nd_is_valid(IconId icon) {
    const WorldSlot* slot = nd_world(world_of(icon));
    const IconNumber number = number_of(icon);
    if (slot == nullptr || number == 0 || number >= slot->header.node_count()) return false;
    const auto kind = static_cast<unsigned>(nd_get_kind(icon));
    // The header holds four bits of kind, so 14 and 15 can be stored although no icon kind has
    // them.
    return kind >= 1 && kind <= icon_kind_count;
}

bool nd_is_author_icon(IconId icon) { return number_of(icon) >= icon_number::first_author && nd_is_valid(icon); }

IconId nd_running_root() {
    const IconId root = icon_id(running_piece_world, icon_number::root);
    return nd_is_valid(root) ? root : 0;
}

bool nd_piece_setting(PropertySelector selector) {
    const IconId root = nd_running_root();
    // With no valid root in the running piece's world, every setting reads as off.
    return root != 0 && nd_get_property(root, selector) != 0;
}

// The visitor returns true to go on. The result is the icon at which it returned false, or 0 when
// the walk ran to its end, and also when the start is no icon or its world is not open.
IconId nd_walk(IconId start, WalkMode mode, const IconVisitor& visit) {
    if (number_of(start) == 0 || !nd_is_world_open(world_of(start))) return 0;
    IconId stopped = 0;
    // for_each_in_list returns nothing, so this wrapper notes where the visitor stopped.
    auto until_stopped = [&](IconId icon) {
        if (visit(icon)) return true;
        stopped = icon;
        return false;
    };
    switch (mode) {
        case WalkMode::children: for_each_in_list(start, ChildList::ordinary, until_stopped); return stopped;
        case WalkMode::descendants: return walk_descendants(start, false, false, visit);
        case WalkMode::later_siblings: {
            size_t steps = step_limit(world_of(start));
            for (IconId icon = nd_next_sibling(start); icon != 0 && steps > 0; icon = nd_next_sibling(icon), --steps) {
                if (!visit(icon)) return icon;
            }
            return 0;
        }
        case WalkMode::ancestors: {
            size_t steps = step_limit(world_of(start));
            for (IconId icon = nd_get_parent(start); icon != 0 && steps > 0; icon = nd_get_parent(icon), --steps) {
                if (!visit(icon)) return icon;
            }
            return 0;
        }
        case WalkMode::every_icon: {
            const uint16_t count = nd_world(world_of(start))->header.node_count();
            // Goes by number and not by links, so it also reaches icons that hang on no parent and
            // needs no step limit. Unused slots read as kind none and are passed over.
            for (IconNumber number = 1; number < count; ++number) {
                const IconId icon = icon_id(world_of(start), number);
                if (nd_get_kind(icon) != IconKind::none && !visit(icon)) return icon;
            }
            return 0;
        }
        case WalkMode::library_icons:
            // Only the world of the start matters here: the walk begins at that world's library
            // root.
            for_each_in_list(icon_id(world_of(start), icon_number::library_root), ChildList::ordinary, until_stopped);
            return stopped;
        case WalkMode::self_and_descendants:
            if (!visit(start)) return start;
            return walk_descendants(start, false, false, visit);
        case WalkMode::descendants_after: return walk_descendants(start, true, false, visit);
        case WalkMode::descendants_then_self: return walk_descendants(start, true, true, visit);
        case WalkMode::none: return 0;
    }
    return 0;
}

IconId nd_walk_named(IconId start, WalkMode mode, const NamedIconVisitor& visit) {
    return nd_walk(start, mode, [&](IconId icon) {
        const std::string title = nd_get_title(icon, title_compare_length + 1);
        // An icon without a title counts as visited, so the walk goes on and the visitor never
        // sees an empty title.
        return title.empty() || visit(icon, title);
    });
}

// Out-of-range selectors, icon number 0 and an absent part all read as 0, so a caller cannot tell
// a stored 0 from a missing value.
int32_t nd_get_property(IconId icon, PropertySelector selector) {
    if (selector.code > selector_highest_code || number_of(icon) == 0) return 0;
    const Node& node = nd_load_node_block(icon);
    switch (selector.kind()) {
        case SelectorClass::computed: return computed_property(icon, node, static_cast<uint8_t>(selector.code));
        case SelectorClass::common_bits:
            if (node.common_type() == 0) return 0;
            // Read from after_links and not from common, so an offset beyond the common part's own
            // length runs on into the kind data instead of giving 0.
            return static_cast<int32_t>(field(raw_value(node.after_links, selector.offset(), 1), selector));
        case SelectorClass::kind_bits:
            if (node.kind() == IconKind::none) return 0;
            return static_cast<int32_t>(field(node.kind_byte(selector.offset()), selector));
        case SelectorClass::common_raw:
            if (node.common_type() == 0) return 0;
            return static_cast<int32_t>(raw_value(node.after_links, selector.offset(), selector.count()));
        case SelectorClass::kind_raw:
            if (node.kind() == IconKind::none) return 0;
            return static_cast<int32_t>(raw_value(node.kind_data, selector.offset(), selector.count()));
    }
    return 0;
}

// For values too long for nd_get_property. Only raw selectors are served: for the others, or when
// the icon lacks the part, it returns false and leaves the destination untouched.
bool nd_get_property_bytes(IconId icon, PropertySelector selector, MutableByteSpan destination) {
    const Node& node = nd_load_node_block(icon);
    ByteSpan part;
    if (selector.kind() == SelectorClass::common_raw && node.common_type() != 0) {
        part = node.after_links;
    } else if (selector.kind() == SelectorClass::kind_raw && node.kind() != IconKind::none) {
        part = node.kind_data;
    } else {
        return false;
    }
    // A short destination gets the leading bytes; in a longer one the bytes after the selector's
    // count keep their old values.
    const size_t count = std::min<size_t>(selector.count(), destination.size());
    for (size_t n = 0; n < count; ++n) {
        const size_t at = selector.offset() + n;
        destination[n] = at < part.size() ? part[at] : 0;
    }
    return true;
}

bool nd_get_response_rect(IconId response, ResponseRect& rect) {
    rect = {};
    switch (nd_get_response_type(response)) {
        case ResponseType::hot_spot:
        case ResponseType::target_area:
        case ResponseType::button:
        case ResponseType::hot_object: break;
        default: return false;
    }
    const Node& node = nd_load_node_block(response);
    auto side = [&](size_t at) {
        // Coordinates are signed 16-bit values: the stored 0xFFF6 is -10.
        const auto stored = static_cast<int16_t>(raw_value(node.after_links, at, 2));
        return std::clamp(stored, response_rect_min, response_rect_max);
    };
    rect.left = side(1);
    rect.top = side(3);
    // Runs after the clamping and keeps the size from going negative: left 50 and right 30, both
    // within the limits, give right 50 and so a width of 0.
    rect.right = std::max(side(5), rect.left);
    rect.bottom = std::max(side(7), rect.top);
    // False for a rectangle equal to the default one, which therefore reads the same as a response
    // type without an area.
    return rect != ResponseRect{};
}

bool nd_get_resp_area_flag(IconId response) {
    switch (nd_get_response_type(response)) {
        case ResponseType::hot_spot: return nd_get_property(response, selector::response::hot_area_calculated) != 0;
        case ResponseType::target_area:
            return nd_get_property(response, selector::response::target_area_calculated) != 0;
        // Each type has its own selector for the flag. A hot object has a rectangle but no such
        // flag and falls to the default.
        case ResponseType::button: return nd_get_property(response, selector::response::button_area_calculated) != 0;
        default: return false;
    }
}

namespace {
// The u16 at an offset of the kind data, with the world in the high word.
int32_t kind_record(IconId icon, size_t offset) {
    // A stored 0 still gets the world in its high word, so world 3 gives 0x30000; the low word
    // tells whether there is a number.
    return icon_id(world_of(icon), nd_load_node_block(icon).kind_u16(offset));
}
}  // namespace

int32_t nd_get_graphic_number(IconId icon) {
    const IconKind kind = nd_get_kind(icon);
    // Display and Interaction keep this number at offset 4 of the kind data, after the library
    // link at offset 0.
    return kind == IconKind::display || kind == IconKind::interaction ? kind_record(icon, 4) : 0;
}

int32_t nd_get_lib_link(IconId icon) {
    switch (nd_get_kind(icon)) {
        case IconKind::display:
        case IconKind::interaction:
        case IconKind::calc:
        case IconKind::movie:
        case IconKind::sound: return kind_record(icon, 0);
        default: return 0;
    }
}

uint32_t nd_name_ref(uint32_t node_header) {
    // Must agree with Node::title_ref. Header bits 20 and 21 are flags, so bits 22 and 23 are
    // moved down into their place: 0x4ABCDE gives 0xABCDE plus 0x100000, which is 0x1ABCDE.
    return (node_header & node_header::title_low_bits) | (node_header & node_header::title_high_bits) >> 2;
}

void nd_set_navigate_title_hook(NavigateTitleHook hook) { navigate_title_hook = hook; }

std::string nd_get_title(IconId icon, size_t capacity) {
    const Node& node = nd_load_node_block(icon);
    const uint32_t reference = node.title_ref();
    if (reference != 0) {
        // An icon with a title reference never falls through to the generated title, even when the
        // name table cannot be loaded or its number is below the author icons.
        if (number_of(icon) < icon_number::first_author || !nd_load_name_table(world_of(icon))) return {};
        return std::string{sa_get_string(nd_world(world_of(icon))->names, reference, capacity)};
    }
    if (node.kind() == IconKind::navigate && nd_get_property(icon, selector::navigate::no_generated_title) == 0 &&
        navigate_title_hook != nullptr) {
        return navigate_title_hook(icon, capacity);
    }
    return {};
}

uint16_t nd_name_hash(std::string_view name) {
    uint16_t hash = 0;
    for (char c : cut_title(name)) {
        // Stored name hashes add each folded character sign-extended.
        const int folded = static_cast<int8_t>(os::lower_of(c));  // NOLINT(bugprone-signed-char-misuse)
        // The top two bits of the hash, which the multiplication by 4 pushes out, come back as a
        // signed number from -2 to 1. For "ab" nothing is carried: 97, then 4 * 97 + 98 = 486. The
        // result is compared with stored hashes, so a change to any step here makes look-ups miss.
        const int carried = static_cast<int16_t>(hash) >> 14;
        hash = static_cast<uint16_t>(carried + 4 * hash + folded);
    }
    // 0 is never returned, so an index entry of 0 matches no name; an empty name hashes to 1.
    return hash == 0 ? 1 : hash;
}

// Finds the first icon with the title, leaving out the number in skip. With the name index, first
// means the lowest number; without it, the first in tree order below the root. If unique is given,
// the search goes on after a match and sets it to true only when no second one turns up.
IconId nd_find_by_name(WorldNumber world, std::string_view name, IconNumber skip, bool* unique) {
    if (unique != nullptr) *unique = false;
    if (!nd_load_name_table(world)) return 0;
    name = cut_title(name);
    IconId first = 0;
    // The first match answers; when asked whether it is unique, a second one settles that.
    auto matched = [&](IconId icon) {
        if (first == 0) {
            first = icon;
            // Without the question of uniqueness, false ends the search at once.
            if (unique == nullptr) return false;
            *unique = true;
            return true;
        }
        *unique = false;
        return false;
    };
    if (nd_load_name_index(world)) {
        const uint16_t hash = nd_name_hash(name);
        const ByteSpan index = nd_world(world)->name_index.bytes();
        // Bounded by the index as well as by the node count, so a short index record is not read
        // past its end.
        const size_t count = std::min<size_t>(nd_world(world)->header.node_count(), index.size() / 2);
        // A plain scan of the stored hashes; titles are compared only where a hash matches.
        for (size_t number = icon_number::first_author; number < count; ++number) {
            if ((index[2 * number] | index[2 * number + 1] << 8) != hash || number == skip) continue;
            const IconId icon = icon_id(world, static_cast<IconNumber>(number));
            // Different titles can share a hash, so the title itself decides.
            if (titles_match(nd_get_title(icon, title_compare_length + 1), name) && !matched(icon)) break;
        }
        return first;
    }
    nd_walk_named(icon_id(world, icon_number::root), WalkMode::descendants, [&](IconId icon, std::string_view title) {
        // True means go on: skipped icons and other titles pass, and only for a match does matched
        // decide whether to stop.
        return number_of(icon) == skip || !titles_match(title, name) || matched(icon);
    });
    return first;
}

std::string nd_get_link_name(IconId icon, size_t capacity) {
    if (number_of(icon) < icon_number::first_author || !nd_load_link_names(world_of(icon))) return {};
    const uint32_t word = nd_icon_flag_word(icon);
    // The low byte of the word holds flags and the upper 24 bits the offset of the name, so a word
    // below 256 has no name: 0x1201 means offset 0x12 with flag bit 0 set.
    if (word < 256) return {};
    return std::string{sa_get_string(nd_world(world_of(icon))->link_names, word >> 8, capacity)};
}

}  // namespace qs
