/*
 * Turns a link into a move between Framework pages and keeps the state that goes with it.
 * hl_read_nav_link fills a NavLink from an icon's properties, ex_hylk_navigate finds the target,
 * and ex_hylk_go_to_page hands it to the kernel as a call or a planned jump. ex_hylk_page_entered
 * then updates the history and notifies the triggers. Window places, found pages and the highlight
 * flag share one state, which ex_hylk_state_handler saves and restores with the session and the
 * page search uses through the accessors at the end.
 */
#include "engine/navigation/navigation.h"

#include <algorithm>
#include <array>

#include "engine/icons/branch_data.h"
#include "engine/kernel/jumps.h"
#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "engine/navigation/page_windows.h"
#include "engine/session/user_records.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "platform/gfx/geometry_codec.h"

namespace qs {

namespace {

// The page-history functions, whose values change as pages are entered.
constexpr int32_t recent_page_function = 31140;
constexpr int32_t recent_page_count_function = 31141;
constexpr size_t window_count = 3;

struct NavigationState {
    std::array<Rect, window_count> windows{};
    FoundPages found;
    // The user-record chunk that stores the list; none until a save first finds pages to keep,
    // then reused by later saves.
    ChunkNumber found_chunk = ChunkNumber::none;
    bool highlight = false;
};
NavigationState state;

// Maps 100, 101 and 102 to 0, 1 and 2; another value, such as 103, gives none, so callers cannot
// index past the array.
std::optional<size_t> window_index(NavWindow window) {
    const auto index = static_cast<int32_t>(window) - static_cast<int32_t>(NavWindow::find);
    if (index < 0 || static_cast<size_t>(index) >= window_count) return std::nullopt;
    return static_cast<size_t>(index);
}

IconId first_page(IconId framework) { return nd_first_child_in(framework, ChildList::ordinary); }

IconId last_page(IconId framework) {
    IconId last = 0;
    for (IconId page = first_page(framework); page != 0; page = nd_next_sibling(page)) last = page;
    return last;
}

// The sibling functions answer 0 at the end of the page list, which is what triggers the wrap to
// the other end. The result is not checked here: ex_hylk_navigate rejects 0 and icons that are not
// pages.
IconId target_of(const NavLink& link, IconId framework, IconId current) {
    switch (link.kind) {
        case NavKind::fixed_page: return link.target;
        case NavKind::next_page: {
            const IconId next = current != 0 ? nd_next_sibling(current) : 0;
            return next != 0 ? next : first_page(framework);
        }
        case NavKind::previous_page: {
            if (current == 0) return 0;
            const IconId previous = nd_prev_sibling(current);
            return previous != 0 ? previous : last_page(framework);
        }
        case NavKind::first_page: return first_page(framework);
        case NavKind::last_page: return last_page(framework);
        // This moves the history cursor, so the step is spent even if ex_hylk_navigate then
        // refuses the page.
        case NavKind::recent_page: return ex_hist_go_back();
        case NavKind::calculated_page: {
            const int32_t number = ex_eval_int_property(link.expression_icon, link.expression, 0);
            return number > 0 ? icon_id(world_of(link.icon), static_cast<IconNumber>(number)) : 0;
        }
        default: return 0;
    }
}

// A call made from inside the Framework already holds the page the move starts from: the move then replaces that
// page instead of nesting a second call.
bool called_from_inside(IconId framework) {
    for (int16_t depth = 1; depth <= ex_kernel_call_depth(); ++depth) {
        const CallFrame* frame = ex_kernel_frame(depth);
        if (frame != nullptr && nd_is_within(frame->called, framework)) return true;
    }
    return false;
}

// The field order is the stored format and has to match restore. The fields after the rectangles
// take 4 + 4 + 4 + 2 + 4 + 4 = 22 bytes, which leaves 48 of the block's 70 for three rectangles of
// 16. A shorter block receives a cut-off copy instead of being overrun.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    for (const Rect& rect : state.windows) write_rect32(out, rect);
    out.u32(0).i32(static_cast<int32_t>(state.found.list.size())).i32(state.found.count);
    out.u16(static_cast<uint16_t>(state.found_chunk)).i32(state.found_chunk != ChunkNumber::none ? 1 : 0);
    out.i32(state.highlight ? 1 : 0);
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

// Reads into a local copy and replaces the shared state after the last check, so a failed restore
// leaves the old state in place.
Error restore(ByteSpan block) {
    ByteReader in{block};
    NavigationState restored;
    for (Rect& rect : restored.windows) rect = read_rect32(in);
    in.skip(4);
    const int32_t length = in.i32();
    restored.found.count = in.i32();
    restored.found_chunk = ChunkNumber{in.u16()};
    in.skip(4);
    restored.highlight = in.i32() != 0;
    if (length < 0 || restored.found.count < 0) return session_error::size_mismatch;
    if (restored.found_chunk != ChunkNumber::none) {
        Result<Bytes> list = ex_rec_read_saved_chunk(restored.found_chunk);
        if (!list) return list.error();
        if (list->size() != static_cast<size_t>(length)) return session_error::size_mismatch;
        restored.found.list = std::move(*list);
    } else if (length != 0) {
        return session_error::size_mismatch;
    }
    state = std::move(restored);
    return Error::none;
}

// The chunk number has to be settled before write_block stores it. An existing chunk is rewritten
// even for an empty list, because restore compares the chunk's size with the length in the block.
Error save(std::span<uint8_t> block) {
    Error error = Error::none;
    if (!state.found.list.empty() && state.found_chunk == ChunkNumber::none) {
        state.found_chunk = ex_rec_new_chunk();
        if (state.found_chunk == ChunkNumber::none) error = Error::out_of_memory;
    }
    if (state.found_chunk != ChunkNumber::none) error = ex_rec_write_chunk(state.found_chunk, state.found.list);
    write_block(block);
    return error;
}

}  // namespace

// end_session and discard stop a background search before the reset; a later slice would otherwise
// add pages to the emptied list.
Error ex_hylk_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::program_start: state = NavigationState{}; return Error::none;
        case ModuleCode::end_session:
            // A search of the closing piece goes no further.
            ex_hylk_stop_search();
            state = NavigationState{};
            return Error::none;
        case ModuleCode::discard:
            ex_hylk_stop_search();
            // Deleted before the reset, which forgets the number; end_session leaves the chunk in
            // place.
            ex_rec_delete_chunk(state.found_chunk);
            state = NavigationState{};
            return Error::none;
        case ModuleCode::new_session:
            state.highlight = false;
            message.size = navigation_block_size;
            write_block(message.block);
            return Error::none;
        case ModuleCode::restore:
            // restore reads the block without length checks of its own, so both sizes are tested
            // here.
            if (message.size != navigation_block_size || message.block.size() < size_t{navigation_block_size}) {
                return session_error::size_mismatch;
            }
            return restore(message.block);
        case ModuleCode::save: return save(message.block);
        case ModuleCode::pause:
            ex_hylk_stop_search();
            dlg_close_page_windows();
            return Error::none;
        default: return Error::none;
    }
}

int32_t ex_hylk_navigate_handler(IconMessage& message) {
    if (message.code != IconMessageCode::enter) return 0;
    NavLink link;
    if (hl_read_nav_link(message.icon, link)) (void)ex_hylk_navigate(link);
    return 0;
}

// Fills the link even when it returns false, starting from the defaults so that nothing survives
// from an earlier use.
bool hl_read_nav_link(IconId icon, NavLink& link) {
    link = NavLink{};
    link.icon = icon;
    link.expression_icon = icon;
    link.kind = static_cast<NavKind>(nd_get_property(icon, selector::navigate::nav_kind));
    link.target = link.kind == NavKind::fixed_page ? hl_link_target(icon) : 0;
    if (link.kind == NavKind::find_window) link.expression = tag::expression::words_to_find;
    if (link.kind == NavKind::calculated_page) link.expression = tag::expression::calculated_page;
    link.calls = nd_get_property(icon, selector::navigate::calls) != 0;
    link.search_option_a = static_cast<int16_t>(nd_get_property(icon, selector::navigate::search_option_a));
    link.search_options_b = static_cast<int16_t>(nd_get_property(icon, selector::navigate::search_options_b));
    link.search_option_c = static_cast<uint32_t>(nd_get_property(icon, selector::navigate::search_option_c));
    link.second_find_layout = static_cast<uint32_t>(nd_get_property(icon, selector::navigate::second_find_layout));
    return link.kind != NavKind::fixed_page || link.target != 0;
}

IconId hl_link_target(IconId icon) {
    const auto number = static_cast<int16_t>(nd_get_property(icon, selector::navigate::fixed_page));
    if (number <= 0) return 0;
    return icon_id(world_of(icon), static_cast<IconNumber>(number));
}

// The walk starts at the parent, so a Framework passed in is not its own answer.
IconId hl_enclosing_framework(IconId icon) {
    for (IconId a = nd_get_parent(icon); a != 0; a = nd_get_parent(a)) {
        if (nd_get_kind(a) == IconKind::framework) return a;
    }
    return 0;
}

IconId hl_page_of(IconId icon) {
    for (IconId a = icon; a != 0; a = nd_get_parent(a)) {
        if (nd_is_page(a)) return a;
    }
    return 0;
}

// Clears the search highlight first, so the marks go even when the move then fails. Leaving the
// Framework and opening a window need no target page and return early.
bool ex_hylk_navigate(const NavLink& link) {
    const IconId framework = hl_enclosing_framework(link.icon);
    const IconId current = framework != 0 ? ex_brdata_get_selected_path(framework) : 0;
    ex_hylk_set_highlight(false);
    switch (link.kind) {
        case NavKind::exit_framework:
            if (framework == 0) return false;
            ex_kernel_leave_framework(framework);
            return true;
        case NavKind::recent_pages_window: return dlg_open_recent_pages() != WindowId::none;
        case NavKind::find_window: return dlg_open_find(link) != WindowId::none;
        default: break;
    }
    const IconId target = target_of(link, framework, current);
    if (target == 0 || !nd_is_valid(target) || !nd_is_page(target)) return false;
    return ex_hylk_go_to_page(target, link.calls, link.kind == NavKind::recent_page);
}

// A call is made when the kernel's context icon lies outside the page's Framework and no active
// call went into it; otherwise the request becomes a jump. A calling link between two pages of the
// same Framework therefore jumps. The history flag picks the jump kind and has no effect on a
// call.
bool ex_hylk_go_to_page(IconId page, bool call, bool history) {
    const IconId framework = nd_get_parent(page);
    if (call && !nd_is_within(ex_kernel_context_icon(), framework) && !called_from_inside(framework)) {
        ex_kernel_call_page(page);
        return true;
    }
    ex_kernel_plan_jump(page, history ? history_jump_kind : jump_kind::ordinary);
    return true;
}

// The history is updated first, so that the refreshed window and the triggers see the new page.
// The notices also go out for a page that is not recorded.
void ex_hylk_page_entered(IconId page, int32_t flags) {
    (void)ex_hist_add_page(page, (flags & nav_flag::not_recorded) != 0);
    dlg_refresh_recent_pages();
    ex_trig_notify(TriggerEvent::page_entered, 0);
    ex_trig_notify(TriggerEvent::function_value, recent_page_function);
    ex_trig_notify(TriggerEvent::function_value, recent_page_count_function);
}

// An empty rectangle marks a window without a remembered place, so storing Rect{} forgets the
// place.
bool ex_hylk_get_window_rect(NavWindow window, Rect& rect) {
    rect = Rect{};
    const std::optional<size_t> index = window_index(window);
    if (!index || state.windows[*index] == Rect{}) return false;
    rect = state.windows[*index];
    return true;
}

void ex_hylk_set_window_rect(NavWindow window, const Rect& rect) {
    if (const std::optional<size_t> index = window_index(window)) state.windows[*index] = rect;
}

const FoundPages& ex_hylk_found_pages() { return state.found; }

void ex_hylk_set_found_pages(FoundPages pages) { state.found = std::move(pages); }

bool ex_hylk_highlight_on() { return state.highlight; }

void ex_hylk_set_highlight_flag(bool on) { state.highlight = on; }

}  // namespace qs
