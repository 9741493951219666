/*
 * Answers a calculation's questions about icons and acts on them: walking the flowline's tree,
 * reading titles and the icon log, showing, erasing and layering displays, putting decision paths
 * back, and loading icons ahead. Handlers that take an icon ID pass it through icon_argument,
 * which turns a bad one into 0, and then give 0, an empty text or no action. Displaying goes
 * through display_icon, which guards against nested calls. Preloading is a recursive walk in which
 * each loaded block, picture or record draws on one memory budget, and the first refusal ends it.
 */
#include "builtins/icon_functions.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/display/display_icons.h"
#include "engine/display/engine_objects.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/movie_icons.h"
#include "engine/interaction/text_matching.h"
#include "engine/kernel/kernel.h"
#include "foundation/flowline/chunk_list.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "foundation/memory/memory.h"
#include "foundation/store/record_cache.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/pictures/cached_pictures.h"

namespace qs {

namespace {

constexpr size_t title_room = 411;  // 410 characters

// A missing argument, 0 and an ID that names no icon all come back as 0, so callers have a single
// case to test before they use the node functions.
IconId icon_argument(std::span<Value> arguments, size_t position = 0) {
    const IconId icon = sf_int_or(arguments, position, 0);
    return icon != 0 && nd_is_valid(icon) ? icon : 0;
}

// An ID carries a world and a number within it; numbers below first_author are not the author's,
// and their titles and displays are kept from calculations.
bool authors_icon(IconId icon) { return icon != 0 && number_of(icon) >= icon_number::first_author; }

// The child list a list argument names: absent or 0 the ordinary children, 1 and 2 a Framework's entry and exit
// lists; nothing for any other value.
std::optional<ChildList> list_argument(std::span<Value> arguments, size_t position) {
    // An unknown list number is kept apart from list 0, so IconNumChildren(icon, 3) answers 0 and
    // not the count of the ordinary children.
    switch (sf_int_or(arguments, position, 0)) {
        case 0: return ChildList::ordinary;
        case 1: return ChildList::entry;
        case 2: return ChildList::exit;
        default: return std::nullopt;
    }
}

void sf_IconParent(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    result.set_int(icon != 0 ? nd_get_parent(icon) : 0);
}

void sf_IconNext(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    result.set_int(icon != 0 ? nd_next_sibling(icon) : 0);
}

void sf_IconPrev(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    result.set_int(icon != 0 ? nd_prev_sibling(icon) : 0);
}

void sf_IconNumChildren(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    const std::optional<ChildList> list = list_argument(arguments, 1);
    result.set_int(icon != 0 && list ? static_cast<int32_t>(nd_count_children_in(icon, *list)) : 0);
}

void sf_IconFirstChild(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    const std::optional<ChildList> list = list_argument(arguments, 1);
    result.set_int(icon != 0 && list ? nd_first_child_in(icon, *list) : 0);
}

void sf_IconLastChild(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    const std::optional<ChildList> list = list_argument(arguments, 1);
    IconId last = 0;
    if (icon != 0 && list) {
        // Follows the sibling chain to its end; an empty list leaves the answer at 0.
        for (IconId child = nd_first_child_in(icon, *list); child != 0; child = nd_next_sibling(child)) last = child;
    }
    result.set_int(last);
}

void sf_ChildNumToID(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    const int32_t n = sf_int_or(arguments, 1, 0);
    const std::optional<ChildList> list = list_argument(arguments, 2);
    // Children count from 1. The test for n >= 1 has to precede the cast, which would turn -1 into
    // a huge unsigned position.
    result.set_int(icon != 0 && list && n >= 1 ? nd_nth_child(static_cast<unsigned>(n), icon, *list) : 0);
}

void sf_ChildIDToNum(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const IconId parent = icon_argument(arguments);
    const IconId icon = icon_argument(arguments, 1);
    const std::optional<ChildList> list = list_argument(arguments, 2);
    if (parent == 0 || icon == 0 || !list) return;
    // The icon may lie deeper than a direct child: the climb stops at the ancestor whose parent is
    // the given one, and that ancestor's place is the answer. If B is the second child, an icon
    // anywhere inside B gives 2. Reaching 0 means the icon is not below the parent at all.
    IconId child = icon;
    while (child != 0 && nd_get_parent(child) != parent) child = nd_get_parent(child);
    // The ancestor may hang in another of the parent's lists, such as a Framework's entry list.
    // Then the answer is 0, since counting through the wrong list would run to its end.
    if (child == 0 || !nd_in_child_list(parent, child, *list)) return;
    int32_t position = 1;
    for (IconId sibling = nd_first_child_in(parent, *list); sibling != 0 && sibling != child;
         sibling = nd_next_sibling(sibling)) {
        ++position;
    }
    result.set_int(position);
}

void sf_IconType(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    result.set_int(icon != 0 ? static_cast<int32_t>(nd_get_kind(icon)) : 0);
}

void sf_IconTypeName(std::span<Value> arguments, Value& result) {
    const int32_t kind = sf_int_or(arguments, 0, 0);
    // Kinds run from 1 to icon_kind_count, the numbers IconType answers; the range is tested
    // before the cast, and others give an empty text.
    sf_set_text(result, kind >= 1 && kind <= static_cast<int32_t>(icon_kind_count)
                            ? nd_kind_name(static_cast<IconKind>(kind))
                            : std::string_view{});
}

// Icons that are not the author's, and the 0 of a bad argument, have an empty title here without a
// lookup.
std::string title_of(IconId icon) { return authors_icon(icon) ? nd_icon_title(icon, title_room) : std::string{}; }

void sf_IconTitle(std::span<Value> arguments, Value& result) {
    sf_set_text(result, title_of(icon_argument(arguments)));
}

void sf_IconTitleShort(std::span<Value> arguments, Value& result) {
    sf_set_text(result, mt_strip_escapes(title_of(icon_argument(arguments))));
}

void sf_IconLogID(std::span<Value> arguments, Value& result) {
    result.set_int(ex_kernel_icon_log_get(sf_int_or(arguments, 0, 0)));
}

void sf_IconLogTitle(std::span<Value> arguments, Value& result) {
    const int32_t length = ex_kernel_icon_log_size();
    int32_t from = sf_int_or(arguments, 0, 0);
    // With one argument the range is that single entry.
    int32_t to = sf_int_or(arguments, 1, from);
    std::string titles;
    // A range lying wholly before or wholly past the log gives an empty text. Without this test,
    // clamping would move it onto the nearest end and answer with an entry nobody asked for.
    if (!((from < 0 && to < 0) || (from > length && to > length))) {
        from = std::clamp(from, 0, length);
        to = std::clamp(to, 0, length);
        // The order of the arguments sets the order of the titles. With a log size of 5, (3, 9)
        // reads 3, 4, 5 and (4, 2) reads 4, 3, 2.
        const int32_t step = from <= to ? 1 : -1;
        // The end is tested after the body, so both ends are included and the loop works in either
        // direction. Entries without an icon are skipped, and a return character separates titles
        // without trailing the last.
        for (int32_t n = from;; n += step) {
            if (const IconId icon = ex_kernel_icon_log_get(n); icon != 0) {
                if (!titles.empty()) titles.push_back('\r');
                titles += nd_icon_title(icon, title_room);
            }
            if (n == to) break;
        }
    }
    sf_set_text(result, titles);
}

bool shows_display(IconId icon) {
    const IconKind kind = nd_get_kind(icon);
    return kind == IconKind::display || kind == IconKind::interaction;
}

// A display shown from a calculation shows nothing more while it is being shown.
bool displaying = false;

bool is_movie(IconId icon) { return nd_get_kind(icon) == IconKind::movie; }

// Whether the call made the icon's display object: a display shown again, or a movie started.
bool display_icon(IconId icon) {
    // The flag refuses a call that arrives while another icon is being shown from here, which
    // could otherwise nest without end.
    if (displaying || !authors_icon(icon) || !(shows_display(icon) || is_movie(icon))) return false;
    displaying = true;
    // This has to be read before the icon is shown, as afterwards a new object could not be told
    // from one that was already there.
    const bool existed = ex_obj_exists(icon, object_kind::display);
    if (is_movie(icon)) {
        (void)xmo_start_icon(icon);
    } else {
        ex_disp_redisplay(icon);
    }
    // Each path that sets the flag must come through here, or no later call could show anything.
    displaying = false;
    return !existed && ex_obj_exists(icon, object_kind::display);
}

void sf_DisplayIcon(std::span<Value> arguments, Value& result) {
    (void)display_icon(icon_argument(arguments));
    result.set_int(0);
}

void sf_DisplayIconNoErase(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    // Only a display this call made stays when automatic erasing comes.
    if (display_icon(icon)) {
        // The object is looked up again because display_icon reports only that it was made. An
        // icon that was on the stage already keeps the mark it had.
        if (EngineObject* object = ex_obj_find(icon, object_kind::display)) object->tail.erasable = 0;
    }
    result.set_int(0);
}

void sf_EraseAll(std::span<Value>, Value& result) {
    ex_wind_erase_all();
    result.set_int(0);
}

void sf_EraseIcon(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    // -1 stands for everything and must be tested first, because icon_argument accepts only IDs of
    // existing icons.
    if (sf_int_or(arguments, 0, 0) == -1) {
        ex_wind_erase_all();
        return;
    }
    const IconId icon = icon_argument(arguments);
    // The icon whose calculation is running cannot erase itself this way.
    if (!authors_icon(icon) || icon == sfn_current_icon()) return;
    // What a calculation icon has on the stage is the picture its functions drew, so that object
    // goes; for other kinds it is the display.
    ex_obj_erase(icon, nd_get_kind(icon) == IconKind::calc ? object_kind::function_picture : object_kind::display);
}

void sf_LayerDisplay(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    const IconId current = sfn_current_icon();
    // Leaving the icon out means the running one, but a bad ID that is given becomes 0 and is
    // refused, not replaced by the running icon.
    const IconId icon = arguments.size() > 1 ? icon_argument(arguments, 1) : current;
    if (!authors_icon(icon) || !(shows_display(icon) || is_movie(icon))) return;
    // The layer is limited for this particular icon before any use, so both the pending and the
    // immediate path get the same adjusted value.
    const int32_t layer = ex_disp_clamp_layer(icon, sf_int_or(arguments, 0, 0));
    // The running icon's display takes the layer when it is next shown; a movie, its next movie object.
    if (icon == current) {
        if (is_movie(icon)) {
            xmo_set_layer_override(icon, layer);
        } else {
            ex_disp_set_pending_layer(icon, layer);
        }
        return;
    }
    EngineObject* object = ex_obj_find(icon, object_kind::display);
    // An icon that is not on the stage now is left alone; no layer is remembered for it.
    if (object == nullptr) return;
    if (!is_movie(icon)) {
        // Layer 1 and above draws in the middle plane, 0 and below in the back plane. The plane is
        // also noted as the one the object was created with, so the two agree. Movies skip this
        // and change only their layer.
        const uint16_t plane = layer >= 1 ? object_flag::middle : object_flag::back;
        ex_obj_set_draw_plane(*object, plane);
        object->tail.created_planes = plane;
    }
    (void)ex_obj_set_layer(icon, object_kind::display, layer, LayerTie::above);
    ex_wind_update_screen();
}

// Collects the paths in sibling order, so callers can go over them more than once without walking
// the chain again.
std::vector<IconId> paths_of(IconId decision) {
    std::vector<IconId> paths;
    for (IconId path = nd_first_child(decision); path != 0; path = nd_next_sibling(path)) paths.push_back(path);
    return paths;
}

void make_available(IconId path) { ex_data_set_flags(path, icon_flag::available, true); }

void sf_ReplaceSelection(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    // A call with an argument names what to put back: a decision restores all its paths, a path
    // directly under a decision restores itself, and any other icon changes nothing.
    if (!arguments.empty()) {
        const IconId icon = icon_argument(arguments);
        if (icon == 0) return;
        if (nd_get_kind(icon) == IconKind::decision) {
            for (const IconId path : paths_of(icon)) make_available(path);
        } else if (nd_get_parent(icon) != 0 && nd_get_kind(nd_get_parent(icon)) == IconKind::decision) {
            make_available(icon);
        }
        return;
    }
    // Without an argument the call concerns the decision now running and the path it selected
    // last; if either is absent there is nothing to put back.
    const IconId decision = ex_kernel_current_decision();
    if (decision == 0) return;
    const IconId selected = ex_brdata_get_selected_path(decision);
    if (selected == 0) return;
    const std::vector<IconId> paths = paths_of(decision);
    const bool none_left = std::none_of(paths.begin(), paths.end(),
                                        [](IconId path) { return (ex_data_flags(path) & icon_flag::available) != 0; });
    const auto branching = static_cast<DecisionBranching>(nd_get_property(decision, selector::decision::branching));
    // When random choice without repeats has used up its paths, the whole set comes back. With
    // three paths all taken, all three become available; with one still untaken, only the selected
    // path returns.
    if (none_left && branching == DecisionBranching::random_untaken) {
        for (const IconId path : paths) make_available(path);
    } else {
        make_available(selected);
    }
}

// Loading an icon subtree ahead of time, within what memory allows: the budget less the records and bitmaps held,
// plus what the record cache could give back, less a reserve.
constexpr int64_t preload_reserve = 65536;

// Walks a subtree by mutual recursion between icon and children. A false result from any step
// passes straight up through both, so nothing more is loaded once the budget refuses.
class Preloader {
public:
    explicit Preloader(bool pictures)
        : pictures_(pictures),
          budget_(int64_t{mem_budget()} - rm_get_cache_bytes() - bc_total_bytes() + rm_lru_bytes() - preload_reserve) {}

    // False when the budget ran out, which stops the whole walk.
    bool icon(IconId icon, bool descendant) {
        // The node and property blocks come first, because the kind and the child lists read below
        // live in them.
        if (!blocks(icon)) return false;
        switch (nd_get_kind(icon)) {
            case IconKind::display:
                if (!picture(icon)) return false;
                break;
            case IconKind::interaction:
                // For the icon named in the call descendant is false, so an interaction or
                // decision named itself loads without its children, while one met further down
                // brings them along.
                if (!picture(icon) || (descendant && !children(icon, ChildList::ordinary))) return false;
                break;
            case IconKind::decision:
                if (descendant && !children(icon, ChildList::ordinary)) return false;
                break;
            // A map is counted before its children, so it stays in the count even if the budget
            // ends among them, and its children load even when it is the icon named.
            case IconKind::map: ++count_; return children(icon, ChildList::ordinary);
            case IconKind::movie:
                // A movie played by a driver is opened ahead; it counts only when it opens.
                if (nd_lock_prop(lib_resolve_icon(icon), tag::icon::driver_movie)) {
                    // A movie that does not open is passed over uncounted, and the walk goes on,
                    // since this is no sign of spent memory.
                    if (!xmo_preload(icon)) return true;
                    break;
                }
                // The media may belong to an icon in a library, so the link is resolved and the
                // target's records are loaded instead.
                if (!data_of(lib_resolve_icon(icon))) return false;
                break;
            case IconKind::sound:
                if (!data_of(lib_resolve_icon(icon))) return false;
                break;
            case IconKind::framework:
                // A Framework named itself leaves its pages for when they are entered.
                if (!children(icon, ChildList::entry) || !children(icon, ChildList::exit)) return false;
                if (descendant && !children(icon, ChildList::ordinary)) return false;
                break;
            default: break;
        }
        // Reached only when the icon's own parts, and the children it had to bring, fitted; an
        // icon cut short is not counted.
        ++count_;
        return true;
    }

    int32_t count() const { return count_; }

private:
    bool spend(int64_t bytes) {
        // A refused amount is not subtracted. The budget can start below zero when memory is
        // already tight, and then the first charge fails.
        if (bytes > budget_) return false;
        budget_ -= bytes;
        return true;
    }

    // The icon's node and property blocks, each counted against the budget when this loads it.
    bool blocks(IconId icon) {
        WorldSlot* slot = nd_world(world_of(icon));
        // An icon whose world or block group does not exist has nothing to load, which must not
        // stop the walk.
        if (slot == nullptr) return true;
        const unsigned group = group_of(number_of(icon));
        if (group >= slot->node_blocks.size()) return true;
        // Blocks already in memory cost nothing. A block's size is known only after loading, so
        // the one that breaks the budget is loaded all the same, and the walk stops after it.
        if (slot->node_blocks[group].state == BlockState::not_loaded) {
            (void)nd_load_node_block(icon);
            if (!spend(static_cast<int64_t>(slot->node_blocks[group].record.bytes().size()))) return false;
        }
        if (slot->property_blocks[group].state == BlockState::not_loaded) {
            if (!spend(static_cast<int64_t>(nd_load_prop_block(icon).size()))) return false;
        }
        return true;
    }

    // The picture drawn into the cache only, with its bitmaps when they are asked for.
    bool picture(IconId icon) {
        const RecordRef record = lib_get_graphic_record(icon);
        if (!record) return true;
        PigCacheRequest request;
        request.picture = record_id(record.world, record.number);
        // The request points at the walk's own budget, so pictures and records are held to the
        // same limit.
        request.budget = &budget_;
        request.flags = pig_cache_flag::keep_within_budget | (pictures_ ? pig_cache_flag::fill_cache : 0);
        // Only running over the budget ends the walk; a picture that fails in another way is
        // treated as done.
        return pig_draw_cached(request) != PigResult::over_budget;
    }

    // A sound's or movie's records, loaded and left to the record cache.
    bool data_of(IconId target) {
        if (!blocks(target)) return false;
        const std::optional<ChunkList> chunks = nd_open_chunks(target);
        if (!chunks) return true;
        for (uint16_t chunk = 1; chunk <= chk_count(*chunks); ++chunk) {
            // A chunk's size is known beforehand, so it is charged before loading and one that
            // does not fit is never read. Chunks count from 1.
            if (!spend(chk_get_size(*chunks, chunk))) return false;
            // The hold ends with each turn of the loop, so records are not pinned while the next
            // one loads.
            const HeldRecord held = chk_load(*chunks, chunk);
        }
        return true;
    }

    bool children(IconId icon, ChildList list) {
        for (IconId child = nd_first_child_in(icon, list); child != 0; child = nd_next_sibling(child)) {
            // The qualified call is needed because the parameter hides the method of the same
            // name.
            if (!this->icon(child, true)) return false;
        }
        return true;
    }

    bool pictures_;
    int64_t budget_;
    int32_t count_ = 0;
};

void sf_Preload(std::span<Value> arguments, Value& result) {
    const IconId icon = icon_argument(arguments);
    if (icon == 0) {
        result.set_int(0);
        return;
    }
    // Bitmaps are loaded too unless the second argument is given and is not 1.
    Preloader preloader(sf_int_or(arguments, 1, 1) == 1);
    const bool whole = preloader.icon(icon, false);
    // The sign tells whether the walk finished. For a map with three displays where the third does
    // not fit, the map and two displays count and the answer is -3.
    result.set_int(whole ? preloader.count() : -preloader.count());
}

// Preload and NetPreload share one handler, so a change to it affects both names.
constexpr SysFuncBinding icon_functions[] = {
    {"IconParent", sf_IconParent},
    {"IconNext", sf_IconNext},
    {"IconPrev", sf_IconPrev},
    {"IconNumChildren", sf_IconNumChildren},
    {"IconFirstChild", sf_IconFirstChild},
    {"IconLastChild", sf_IconLastChild},
    {"ChildNumToID", sf_ChildNumToID},
    {"ChildIDToNum", sf_ChildIDToNum},
    {"IconType", sf_IconType},
    {"IconTypeName", sf_IconTypeName},
    {"IconTitle", sf_IconTitle},
    {"IconTitleShort", sf_IconTitleShort},
    {"IconLogID", sf_IconLogID},
    {"IconLogTitle", sf_IconLogTitle},
    {"DisplayIcon", sf_DisplayIcon},
    {"DisplayIconNoErase", sf_DisplayIconNoErase},
    {"EraseIcon", sf_EraseIcon},
    {"EraseAll", sf_EraseAll},
    {"LayerDisplay", sf_LayerDisplay},
    {"ReplaceSelection", sf_ReplaceSelection},
    {"Preload", sf_Preload},
    {"NetPreload", sf_Preload},
};

}  // namespace

std::span<const SysFuncBinding> sf_icon_functions() { return icon_functions; }

}  // namespace qs
