/*
 * Builds and runs the piece's menu bar, whose headings are Interactions and whose items are their
 * pull-down responses, beside a built-in File menu and an optional system menu. One static
 * MenuModule holds the bar, its visibility settings and the chunk that stores its headings.
 * Session messages create, restore, save, attach and free it, and items can be added once
 * new_session or restore has made the bar. An item's id is its icon's number, which
 * ex_menu_command turns back into a response to choose. Items are rebuilt from the icons, so a
 * save keeps heading ids alone.
 */
#include "engine/interaction/run_time_menus.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/display/presentation_window.h"
#include "engine/interaction/hot_keys.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/key_queue.h"
#include "engine/interaction/responses.h"
#include "engine/interaction/text_matching.h"
#include "engine/kernel/kernel.h"
#include "engine/session/idle.h"
#include "engine/session/quitting.h"
#include "engine/session/session.h"
#include "engine/session/user_records.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "foundation/keys/key_names.h"
#include "foundation/messages/string_table.h"
#include "platform/os/codepage.h"
#include "presentation/stage/stage_window.h"
#include "presentation/windows/presentation_menus.h"

namespace qs {

namespace {

constexpr StringId file_title{51};
constexpr StringId quit_text{52};
constexpr KeyCode tab_key = 9;
// Bits that keep a menu's key as it is typed: a virtual key, or one with a modifier.
constexpr KeyCode held_bits = key_bit::virtual_key | key_bit::shift | key_bit::ctrl | key_bit::alt;

// The two shown flags are settings that go into the saved block, while attached tells whether the
// bar is on the window at the moment. They can differ: a deactivated window loses its bar but
// menu_bar_shown stays true, so activation puts it back.
struct MenuModule {
    Menu bar;
    // Number of the saved chunk with the set of heading ids; none before a session and after
    // discard.
    ChunkNumber chunk = ChunkNumber::none;
    bool menu_bar_shown = false;
    bool task_bar_shown = true;
    bool attached = false;
};

MenuModule& state() {
    static MenuModule menus;
    return menus;
}

bool bar_exists() { return state().bar.handle != ui::MenuId::none; }

bool is_pull_down(IconId icon) { return nd_is_valid(icon) && nd_get_response_type(icon) == ResponseType::pull_down; }

// Where a bar's id stands in the running piece: its Interaction's or response's icon.
IconId icon_of(uint32_t id) {
    // Icon numbers run from 1 to 0x7FFF here, so 0 and 0x8000 upwards give no icon. The number
    // alone lacks its world, which is taken from the current icon, or from the running piece when
    // there is no current icon.
    if (id == 0 || id > 0x7FFF) return 0;
    const IconId current = ex_kernel_current_icon();
    const WorldNumber world = current != 0 ? world_of(current) : running_piece_world;
    return icon_id(world, static_cast<IconNumber>(id));
}

bool over_stage() { return nd_piece_setting(selector::piece::menu_bar_hidden); }

// While the bar is detached there is nothing on the window to redraw, so changes to it stay quiet
// until it is attached.
void redraw() {
    if (state().attached) menu_redraw_bar();
}

KeyCode accelerator_of(IconId response) {
    const KeyCode key = key_from_text(ex_hotkey_key_text(response));
    // A plain character gets Ctrl added, so that typing it does not pick the item: a key of p
    // becomes Ctrl+p. No key, Tab, Enter, and keys that are virtual or already carry a modifier
    // stay as they are.
    if (key == 0 || (key & held_bits) != 0 || key == tab_key || key == enter_key) return key;
    return key | key_bit::ctrl;
}

// Appends one item per pull-down response, in the order of the icons. With all false the responses
// that are not perpetual are left out, which is what a menu needs once its Interaction has been
// left.
void ex_menu_walk_responses(Menu& popup, IconId interaction, bool all) {
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (nd_get_response_type(response) != ResponseType::pull_down) continue;
        if (!all && !ex_answer_is_perpetual(response)) continue;
        const std::string text = mt_strip_escapes(nd_get_title(response, anticipated_text_capacity));
        // A title that starts with a parenthesis after its escapes are stripped makes a greyed
        // item, whatever active-if says. Without an active-if expression the default of true
        // leaves the item enabled.
        const bool greyed = text.starts_with("(") || !ex_eval_bool_property(response, tag::expression::active_if, true);
        (void)menu_append_item(popup, number_of(response), greyed ? menu_state::greyed : 0, text,
                               accelerator_of(response));
    }
}

bool has_perpetual_pull_down(IconId interaction) {
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (nd_get_response_type(response) == ResponseType::pull_down && ex_answer_is_perpetual(response)) return true;
    }
    return false;
}

void ex_menu_add_file_menu() {
    Menu popup;
    if (!menu_create(popup, ex_menu_command, true)) return;
    const std::string_view quit = res_string(quit_text);
    // The first character of the Quit text is the accelerator's letter, so a text of "Quit" gives
    // Ctrl with Q; an empty text gives no accelerator.
    const KeyCode accelerator = quit.empty() ? 0 : key_bit::ctrl | static_cast<uint8_t>(quit.front());
    (void)menu_append_item(popup, menu_command::quit, 0, quit, accelerator);
    // Once appended, the popup belongs to the bar; it is destroyed here just when the append
    // fails.
    if (!menu_append_item(state().bar, menu_command::file_menu, 0, res_string(file_title), 0, &popup)) {
        menu_destroy(popup);
    }
    redraw();
}

// A fresh, empty bar, shown or hidden as the piece says, and with the system menu's copy when the window covers
// the screen and has no title bar.
void start_bar() {
    // The earlier bar is destroyed first, since the new one takes its place in the state. Showing
    // the bar and adding the system menu are left to the callers, restore and new_session.
    menu_destroy(state().bar);
    (void)menu_create(state().bar, ex_menu_command);
}

void show_as_set() {
    const bool shown = state().menu_bar_shown;
    // The second argument is true for a hidden bar as well as when the piece setting asks for it.
    menu_show_bar(shown, over_stage() || !shown);
}

void apply_task_bar() { ex_menu_show_task_bar(state().task_bar_shown); }

// The fields and their order must match what restore reads: a 16-bit chunk number, then two 32-bit
// flags. A shorter block takes just as many bytes as fit.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.u16(static_cast<uint16_t>(state().chunk))
        .i32(state().menu_bar_shown ? 1 : 0)
        .i32(state().task_bar_shown ? 1 : 0);
    std::copy_n(out.view().begin(), std::min(block.size(), out.size()), block.begin());
}

// Stores the ids of the bar's headings as a set of 16-bit numbers. The two built-in menus are
// written under their stored_menu values, by which restore tells them from Interactions.
Error save_items() {
    Set16 ids;
    for (const MenuItemRecord& item : menu_items(state().bar)) {
        uint16_t stored = static_cast<uint16_t>(item.id);
        if (item.id == menu_command::file_menu) stored = stored_menu::file_menu;
        if (item.id == menu_command::system_menu) stored = stored_menu::system_menu;
        if (!set_add(ids, stored)) return Error::out_of_memory;
    }
    ByteWriter out;
    set_encode(out, ids);
    return ex_rec_write_chunk(state().chunk, Bytes(out.view().begin(), out.view().end()));
}

// Whether the kernel is still inside the Interaction, or will come back to it when a call returns.
bool in_progress(IconId interaction) {
    const IconId current = ex_kernel_current_icon();
    if (current != 0 && (current == interaction || nd_is_within(current, interaction))) return true;
    // The current icon may lie in a called part of the piece, so each frame's caller is tested
    // too: a call made from inside the Interaction will return there.
    for (int16_t depth = 0; depth < ex_kernel_call_depth(); ++depth) {
        const CallFrame* frame = ex_kernel_frame(depth);
        if (frame != nullptr && frame->caller.icon != 0 &&
            (frame->caller.icon == interaction || nd_is_within(frame->caller.icon, interaction))) {
            return true;
        }
    }
    return false;
}

void add_system_menu() {
    if (menu_add_system_popup(state().bar)) redraw();
}

// Everything that can fail while reading comes before the first change to the state, so a bad
// block or chunk leaves the present bar and settings alone.
Error restore(const ModuleMessage& message) {
    if (message.size != menu_block_size || message.block.size() < menu_block_size) return session_error::size_mismatch;
    ByteReader in{message.block};
    const ChunkNumber chunk{in.u16()};
    const bool menu_bar_shown = in.i32() != 0;
    const bool task_bar_shown = in.i32() != 0;
    const Result<Bytes> stored = ex_rec_read_saved_chunk(chunk);
    if (!stored) return stored.error();
    ByteReader set_bytes{*stored};
    Result<Set16> ids = set_decode<uint16_t>(set_bytes);
    if (!ids) return session_error::size_mismatch;
    state().chunk = chunk;
    state().menu_bar_shown = menu_bar_shown;
    state().task_bar_shown = task_bar_shown;
    start_bar();
    show_as_set();
    for (const uint16_t id : ids->items) {
        if (id == stored_menu::file_menu) {
            ex_menu_add_file_menu();
        } else if (id == stored_menu::system_menu) {
            add_system_menu();
        } else if (const IconId interaction = icon_of(id);
                   interaction != 0 && nd_is_valid(interaction) && nd_get_kind(interaction) == IconKind::interaction) {
            // An Interaction already left offers only its perpetual items, the others being dead.
            if (in_progress(interaction)) {
                ex_menu_add_item(interaction);
            } else if (has_perpetual_pull_down(interaction)) {
                // ex_menu_add_item fills the popup with all pull-down responses, and the rebuild
                // then cuts it down to the perpetual ones. With no perpetual response the heading
                // is not restored at all.
                ex_menu_add_item(interaction);
                (void)ex_menu_build_items(interaction, false);
            }
        }
    }
    apply_task_bar();
    return Error::none;
}

Error new_session(ModuleMessage& message) {
    MenuModule& menus = state();
    message.size = menu_block_size;
    menus.chunk = ex_rec_new_chunk();
    if (menus.chunk == ChunkNumber::none) return Error::out_of_memory;
    menus.menu_bar_shown = nd_piece_setting(selector::piece::menu_bar);
    menus.task_bar_shown = nd_piece_setting(selector::piece::task_bar);
    start_bar();
    // The system menu goes in before the File menu, so its heading is appended first.
    if (!nd_piece_setting(selector::piece::title_bar) && menu_window_fills_screen(true, false)) add_system_menu();
    ex_menu_add_file_menu();
    show_as_set();
    apply_task_bar();
    // The block and the chunk are written at once, so the new chunk has contents before the first
    // save message.
    write_block(message.block);
    return save_items();
}

}  // namespace

Error ex_menu_state_handler(ModuleMessage& message) {
    MenuModule& menus = state();
    switch (message.code) {
        case ModuleCode::program_start: menu_set_attach_hook(ex_menu_attach); return Error::none;
        case ModuleCode::new_session: return new_session(message);
        case ModuleCode::restore: return restore(message);
        case ModuleCode::save:
            if (message.block.size() < menu_block_size) return session_error::size_mismatch;
            write_block(message.block);
            return save_items();
        case ModuleCode::end_session: ex_menu_free_menu_bar(); return Error::none;
        // Drops the stored chunk and empties the bar but keeps the bar itself, unlike end_session,
        // which destroys it.
        case ModuleCode::discard:
            if (menus.chunk != ChunkNumber::none) ex_rec_delete_chunk(menus.chunk);
            menus.chunk = ChunkNumber::none;
            if (bar_exists()) menu_clear(menus.bar);
            return Error::none;
        case ModuleCode::resume: apply_task_bar(); return Error::none;
        case ModuleCode::window_activated:
        case ModuleCode::window_first_shown:
            if (menus.menu_bar_shown) ex_menu_attach(true);
            apply_task_bar();
            return Error::none;
        case ModuleCode::window_deactivated:
        case ModuleCode::window_closing: ex_menu_attach(false); return Error::none;
        default: return Error::none;
    }
}

// Returns true when the id was acted on. Nothing is done for ids with bit 0x8000 set, while the
// kernel is paused or when no session is open.
bool ex_menu_command(uint32_t id) {
    if ((id & 0x8000) != 0 || ex_kernel_paused() || !ex_session_open()) return false;
    if (id == menu_command::quit) {
        ex_request_quit(QuitKind::to_caller, false);
        return true;
    }
    const IconId response = icon_of(id);
    const Menu& bar = state().bar;
    // icon_of makes an icon from any number in its range, so the id must also be an item of one of
    // the bar's popups before its response is chosen.
    const bool listed = std::any_of(bar.popups.begin(), bar.popups.end(), [id](const auto& popup) {
        return std::any_of(popup.second.begin(), popup.second.end(),
                           [id](const MenuItemRecord& item) { return item.id == id; });
    });
    if (listed && response != 0 && is_pull_down(response)) {
        ex_ques_choose_response(response);
        return true;
    }
    if (id == menu_command::about) {
        ex_show_about();
        return true;
    }
    return false;
}

// Keys take the same path as menu picks, so the refusals in ex_menu_command hold for them too;
// false means the key was not used.
bool ex_menu_accelerator(KeyCode key) {
    if (!bar_exists() || menu_items(state().bar).empty()) return false;
    const std::optional<uint32_t> id = menu_find_accelerator(state().bar, key);
    return id && ex_menu_command(*id);
}

void ex_menu_add_item(IconId interaction) {
    Menu& bar = state().bar;
    // An Interaction that already has its heading is left as it is, so entering it again adds no
    // second one. ex_menu_build_items is the way to refresh its items.
    if (!bar_exists() || menu_has_item(bar, number_of(interaction))) return;
    Menu popup;
    if (!menu_create(popup, ex_menu_command, true)) return;
    ex_menu_walk_responses(popup, interaction, true);
    const std::string title = mt_strip_escapes(nd_get_title(interaction, anticipated_text_capacity));
    // The piece's own File menu takes the built-in one's place.
    if (os::compare_text_ignoring_case(title, res_string(file_title)) == 0)
        (void)menu_delete_item(bar, menu_command::file_menu);
    if (!menu_append_item(bar, number_of(interaction), 0, title, 0, &popup)) menu_destroy(popup);
    redraw();
}

// Refills the popup beneath an existing heading, which keeps its place in the bar. False means
// there is no bar or no popup for this Interaction.
bool ex_menu_build_items(IconId interaction, bool all) {
    Menu& bar = state().bar;
    Menu popup;
    if (!bar_exists() || !menu_copy_popup(bar, number_of(interaction), popup)) return false;
    menu_clear(popup);
    ex_menu_walk_responses(popup, interaction, all);
    if (!menu_replace_popup(bar, number_of(interaction), popup)) menu_destroy(popup);
    redraw();
    return true;
}

// The response triggers of the pull-down items are removed even when there is no bar or heading to
// delete.
void ex_menu_remove_items(IconId interaction) {
    if (bar_exists() && menu_delete_item(state().bar, number_of(interaction))) redraw();
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (nd_get_response_type(response) == ResponseType::pull_down) {
            ex_trig_remove_icon(response, TriggerKind::response);
        }
    }
}

// Changes the bar's own record as well as the platform menu, so both agree on the greyed bit; the
// other state bits are kept. An Interaction without a popup is ignored.
void ex_menu_enable_item(IconId response, bool enable) {
    Menu& bar = state().bar;
    const auto popup = bar.popups.find(number_of(nd_get_parent(response)));
    if (popup == bar.popups.end()) return;
    const int32_t title = menu_item_position(bar, popup->first);
    for (size_t at = 0; at < popup->second.size(); ++at) {
        MenuItemRecord& item = popup->second[at];
        if (item.id != number_of(response)) continue;
        item.state = static_cast<uint16_t>(enable ? item.state & ~menu_state::greyed : item.state | menu_state::greyed);
        // The platform item is addressed by position, so the records must stay in the order of the
        // menu's items: the third record is position 2.
        const ui::MenuId handle = ui::sub_menu(bar.handle, title);
        (void)ui::enable_menu_item(handle, static_cast<uint32_t>(at), ui::MF_BYPOSITION | menu_flags_to_mf(item.state));
    }
}

void ex_menu_show_menu_bar(bool show, bool over, bool skip) {
    // With skip the setting is just recorded and the window left untouched, to take effect when
    // the window is next activated.
    if (!skip) menu_show_bar(show, over);
    state().menu_bar_shown = show;
}

// The task bar is revealed by taking the stage out of its maximized state and covered by
// maximizing it. The choice is kept in the state, which apply_task_bar uses again after a resume
// or an activation.
void ex_menu_show_task_bar(bool show) {
    if (show) {
        wnd_unmaximize_stage();
    } else {
        wnd_maximize_stage();
    }
    state().task_bar_shown = show;
}

void ex_menu_attach(bool attach) {
    MenuModule& menus = state();
    if (!bar_exists() || ex_presentation_window() == WindowId::none) return;
    const ui::MenuId before = menu_get_window_menu();
    // The window changes size and frame beneath a cover, so the learner does not see it happen.
    const WindowId cover = ex_w_show_cover(ex_presentation_window());
    if (attach) {
        if (before != menus.bar.handle) menu_attach(menus.bar);
        menus.attached = true;
    } else {
        menu_detach();
        menus.attached = false;
    }
    // A foreign menu that was on the window is destroyed after it has been replaced or detached.
    // The module's own bar is spared, so a detached bar can be attached again.
    if (before != ui::MenuId::none && before != menus.bar.handle) menu_destroy_handle(before);
    if (cover != WindowId::none) (void)ui::destroy_window(cover);
}

void ex_menu_free_menu_bar() {
    // The bar must leave the window before its menu is destroyed, and detaching needs the handle
    // that menu_destroy gives up.
    if (state().attached) ex_menu_attach(false);
    menu_destroy(state().bar);
}

}  // namespace qs
