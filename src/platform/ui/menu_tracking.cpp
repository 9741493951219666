// Tracking menus: the pull-down windows, and the loop that follows the mouse and the keyboard through a menu bar,
// its pull-downs and their cascades, or through a pop-up menu, until an item is chosen or the menu is dismissed.
// Both press-drag-release and click-click work: a release over the title that opened a pull-down leaves it open.
#include <algorithm>
#include <map>

#include "platform/os/codepage.h"
#include "platform/os/integers.h"
#include "platform/os/scope.h"
#include "platform/os/virtual_keys.h"
#include "platform/ui/control_look.h"
#include "platform/ui/menu_records.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"

namespace qs::ui {

using namespace detail;
using namespace qs::os;

namespace {

// Follows a menu from the press or key that starts it to its end. menu_bar_clicked and
// menu_key_command each build a Tracker, then call start_bar, run and deliver in that order;
// start_bar comes first because run ends at once while there is no level. The tracker holds a
// stack of levels, the bar at 0 and a pull-down window at each deeper one, and mouse and key
// change it through select, open_popup and close_from until done_ is set. The selection reaches a
// pull-down's window through popup_views, which the tracker writes and popup_procedure reads when
// it paints.
inline constexpr char popup_class[] = "#32768";

// What each pull-down window shows.
struct PopupView {
    MenuId menu{};
    int32_t selected = -1;
};

std::map<WindowId, PopupView>& popup_views() {
    static std::map<WindowId, PopupView> views;
    return views;
}

LResult popup_procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    switch (message) {
        case WM_PAINT: {
            PaintDc dc(window);
            const auto found = popup_views().find(window);
            // A window with no view, or a view whose menu has been destroyed, paints nothing.
            MenuRecord* record = found == popup_views().end() ? nullptr : find_menu(found->second.menu);
            if (!dc || !record) return 0;
            const Rect whole = client_rect(window);
            fill_system(*dc, whole, COLOR_MENU);
            draw_edge(*dc, whole, Edge::raised);
            dc->select_font(dialog_font());
            for (size_t i = 0; i < record->items.size(); ++i)
                paint_popup_item(*dc, record->items[i], static_cast<int32_t>(i) == found->second.selected,
                                 whole.width());
            return 0;
        }
        // WM_PAINT fills the whole client area, so claiming the erase is done avoids a flash of
        // background between two selections.
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        // The view goes with the window whoever destroys it, so the map keeps no entry for a dead
        // window.
        case WM_NCDESTROY: popup_views().erase(window); break;
        default: break;
    }
    return def_window_proc(window, message, wparam, lparam);
}

struct Level {
    MenuId menu{};
    WindowId window{};  // none for the bar
    int32_t selected = -1;
};

// One run through a menu. levels_[0] is the bar, with no window of its own; levels_[n + 1] is the
// pull-down opened from the selected item of levels_[n]. Methods that send messages let the
// owner's code run, so menu records are looked up again by id rather than kept across a send.
class Tracker {
public:
    Tracker(WindowId owner, MenuId bar) : owner_(owner), bar_(bar) {}

    // From the menu bar: `open` opens the pull-down of `item`; a `system_item` opens the system menu.
    void start_bar(int32_t item, bool open, bool by_mouse);
    void run();
    void end() { done_ = true; }

    // Held as an optional so that a command with id 0 still counts as chosen; chosen() alone
    // answers 0 both for that and for no choice.
    bool chose() const { return chosen_.has_value(); }
    uint32_t chosen() const { return chosen_.value_or(0); }
    bool chosen_system() const { return chosen_system_; }
    WindowId owner() const { return owner_; }

private:
    MenuRecord* bar_record() const { return find_menu(bar_); }
    int32_t bar_count() const {
        const MenuRecord* bar = bar_record();
        return bar ? static_cast<int32_t>(bar->items.size()) : 0;
    }
    bool has_system() const { return (window_style(owner_) & WS_SYSMENU) != 0; }
    // The bar's selection runs over its titles and, after them, the system menu.
    int32_t system_index() const { return bar_count(); }

    void select(size_t level, int32_t index);
    void repaint(size_t level);
    void open_popup(size_t parent, int32_t index);
    void close_from(size_t level);
    void move_bar(int32_t step);
    void move_in_popup(int32_t step);
    void activate(size_t level, int32_t index, bool by_key);
    void choose(const MenuItem& item, MenuId menu);

    bool filter(Message& message);
    void mouse(const Message& message);
    void key(uint8_t virtual_key, uint8_t character);
    // Which level's window (or the bar) is under a screen point, and which item of it.
    struct Hit {
        std::optional<size_t> level;
        int32_t item = -1;
    };
    Hit hit(Point screen) const;

    WindowId owner_;
    MenuId bar_;
    std::vector<Level> levels_;
    std::optional<uint32_t> chosen_;
    bool chosen_system_ = false;
    bool done_ = false;
    bool button_down_ = false;
    bool dragged_ = false;
    bool close_on_release_ = false;  // the press was on the title whose pull-down was already open
    Point pressed_at_;
};

// The tracker now running, or null; while it is set neither entry point starts a second loop
// inside the first.
Tracker* tracking = nullptr;

void Tracker::start_bar(int32_t item, bool open, bool by_mouse) {
    // The bar's level is pushed first because select and open_popup index levels_[0]. The owner
    // then hears WM_ENTERMENULOOP and WM_INITMENU before anything is selected or opened, so it can
    // still change items that are about to be shown.
    levels_.push_back({bar_, WindowId::none, -1});
    send_message(owner_, WM_ENTERMENULOOP, 0, 0);
    if (bar_ != MenuId::none) send_message(owner_, WM_INITMENU, static_cast<WParam>(raw(bar_)), 0);
    // The press that started the loop came before filter could see it; without this its release
    // would be taken for a stray one and a drag into the pull-down would choose nothing.
    button_down_ = by_mouse;
    select(0, item);
    if (!open) return;
    open_popup(0, item);
    // A pull-down opened from the keyboard starts on its first item.
    if (!by_mouse && levels_.size() > 1) move_in_popup(1);
}

void Tracker::repaint(size_t level) {
    if (level >= levels_.size()) return;
    Level& shown = levels_[level];
    if (shown.window == WindowId::none) {
        // The system menu is not a title: its index is not below bar_count(), so the bar is drawn
        // with -1 and no title looks pressed while it is open.
        const bool open = levels_.size() > 1 && shown.selected != system_index();
        paint_bar(owner_, shown.selected < bar_count() ? shown.selected : -1, open);
        return;
    }
    popup_views()[shown.window].selected = shown.selected;
    invalidate_rect(shown.window, nullptr, false);
}

// Marks an item and reports it to the owner with WM_MENUSELECT. The level must exist, but the
// index may be out of range: -1 clears the mark and sends nothing.
void Tracker::select(size_t level, int32_t index) {
    Level& shown = levels_[level];
    shown.selected = index;
    repaint(level);
    uint32_t id = 0;
    MenuFlags flags = 0;
    MenuId menu = shown.menu;
    if (level == 0 && index == system_index() && has_system()) {
        menu = system_menu(owner_, false);
        flags = MF_POPUP | MF_SYSMENU;
    } else if (MenuRecord* record = find_menu(shown.menu);
               record && index >= 0 && index < static_cast<int32_t>(record->items.size())) {
        const MenuItem& item = record->items[static_cast<size_t>(index)];
        // WM_MENUSELECT names a command by id but a pull-down by position: the pull-down at
        // position 2 gives 2 in the low word and its flags in the high word.
        id = (item.flags & MF_POPUP) ? static_cast<uint32_t>(index) : item.id;
        flags = item.flags & 0xFFFF;
        if (record->system) flags |= MF_SYSMENU;
    } else {
        return;
    }
    send_message(owner_, WM_MENUSELECT,
                 static_cast<WParam>(make_dword(static_cast<uint16_t>(id), static_cast<uint16_t>(flags))),
                 static_cast<LParam>(raw(menu)));
}

// Opens the pull-down of an item as the next level, or leaves the stack at parent + 1 levels when
// there is nothing to open; callers compare levels_.size() afterwards to learn which. `from`
// points into levels_ and goes stale at the push_back near the end.
void Tracker::open_popup(size_t parent, int32_t index) {
    close_from(parent + 1);
    const Level& from = levels_[parent];
    MenuId menu = MenuId::none;
    Rect anchor;  // on the screen
    bool below = false;
    bool system = false;
    if (from.window == WindowId::none && index == system_index() && has_system()) {
        menu = system_menu(owner_, false);
        system = true;
        const Rect whole = window_rect(owner_);
        const Point client = client_to_screen(owner_, {});
        const int32_t bar = menu_bar_rect(owner_).height();
        // A flat anchor at the top of the menu bar: with the client area at y 42 and a bar 19 high
        // it lies at 23. Top and bottom being equal, the menu can open down or up from the same
        // line.
        anchor = {whole.left, client.y - bar, whole.left, client.y - bar};
        below = true;
    } else {
        MenuRecord* record = find_menu(from.menu);
        if (!record || index < 0 || index >= static_cast<int32_t>(record->items.size())) return;
        const MenuItem& item = record->items[static_cast<size_t>(index)];
        if (!(item.flags & MF_POPUP) || !item.enabled()) return;
        menu = item.popup;
        system = record->system;
        if (from.window == WindowId::none) {
            layout_bar(owner_, *record);
            anchor = record->items[static_cast<size_t>(index)].rect.offset(window_rect(owner_).top_left());
            below = true;
        } else {
            anchor = item.rect.offset(client_to_screen(from.window, {}));
        }
    }
    // The owner may fill or change the pull-down in answer to this, so it is sent before the
    // record is looked up, checked for being empty and laid out.
    send_message(owner_, WM_INITMENUPOPUP, static_cast<WParam>(raw(menu)),
                 make_lparam(static_cast<uint16_t>(index), system ? 1 : 0));
    MenuRecord* record = find_menu(menu);
    if (!record || record->items.empty()) return;
    const Size size = layout_popup(*record);
    const Rect screen = window_rect(desktop_window());
    // A cascade overlaps its parent by two pixels and starts popup_frame higher than the parent
    // item, so its first item, which lies popup_frame down, is level with that item.
    Point at = below ? Point{anchor.left, anchor.bottom} : Point{anchor.right - 2, anchor.top - popup_frame};
    // A pull-down that would leave the screen opens the other way.
    if (at.x + size.width > screen.right) at.x = below ? screen.right - size.width : anchor.left - size.width + 2;
    // Downwards, a bar's pull-down flips above its title while a cascade slides up to the screen's
    // edge. With a title from 700 to 719, a height of 100 and the screen ending at 768, 819 is too
    // far, so the top becomes 600.
    if (at.y + size.height > screen.bottom) at.y = below ? anchor.top - size.height : screen.bottom - size.height;
    at.x = std::max(at.x, screen.left);
    at.y = std::max(at.y, screen.top);
    const WindowId window = create_window({.class_name = popup_class,
                                           .style = WS_POPUP,
                                           .extended_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                           .rect = Rect::at(at, size),
                                           .parent = owner_});
    if (window == WindowId::none) return;
    // The view must be there before the window is shown, or its first paint would find no menu.
    // SW_SHOWNA leaves the owner active.
    popup_views()[window] = {menu, -1};
    show_window(window, SW_SHOWNA);
    levels_.push_back({menu, window, -1});
    if (levels_.size() == 2) repaint(0);
}

// Closes the levels from `level` on, deepest first: with four levels, close_from(2) leaves the bar
// and the first pull-down. Each level is popped before its window is destroyed, so messages sent
// by the destruction do not meet a level with a dying window.
void Tracker::close_from(size_t level) {
    const bool closing_first = level <= 1 && levels_.size() > 1;
    while (levels_.size() > std::max<size_t>(level, 1)) {
        const WindowId window = levels_.back().window;
        levels_.pop_back();
        if (window != WindowId::none) destroy_window(window);
    }
    if (level == 0 && !levels_.empty()) {
        const WindowId window = levels_.back().window;
        levels_.clear();
        if (window != WindowId::none) destroy_window(window);
    }
    if (closing_first && !levels_.empty()) repaint(0);
}

void Tracker::move_bar(int32_t step) {
    const int32_t count = bar_count() + (has_system() ? 1 : 0);
    if (count == 0) return;
    const bool open = levels_.size() > 1;
    const int32_t from = levels_[0].selected;
    // Adding count before the remainder keeps a step left from going negative: of four places, 0 -
    // 1 + 4 gives 3, and 3 + 1 + 4 wraps to 0. With nothing selected, a step right starts at the
    // first place and a step left at the last.
    const int32_t index = from < 0 ? (step > 0 ? 0 : count - 1) : (from + step + count) % count;
    close_from(1);
    select(0, index);
    if (open) {
        open_popup(0, index);
        if (levels_.size() > 1) move_in_popup(1);
    }
}

void Tracker::move_in_popup(int32_t step) {
    Level& level = levels_.back();
    const MenuRecord* record = find_menu(level.menu);
    if (!record || record->items.empty()) return;
    const auto count = static_cast<int32_t>(record->items.size());
    int32_t index = level.selected;
    // At most one round, so a menu of separators alone leaves the selection as it was. Grey items
    // are not skipped: they can be selected but not chosen.
    for (int32_t tries = 0; tries < count; ++tries) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (record->items[static_cast<size_t>(index)].selectable()) {
            select(levels_.size() - 1, index);
            return;
        }
    }
}

void Tracker::choose(const MenuItem& item, MenuId menu) {
    const MenuRecord* record = find_menu(menu);
    chosen_ = item.id;
    chosen_system_ = record && record->system;
    done_ = true;
}

// Enter, a mnemonic or a release over an item: a pull-down opens, a command is chosen, a grey item dismisses.
void Tracker::activate(size_t level, int32_t index, bool by_key) {
    const Level& shown = levels_[level];
    if (shown.window == WindowId::none) {
        select(0, index);
        open_popup(0, index);
        if (by_key && levels_.size() > 1) move_in_popup(1);
        return;
    }
    MenuRecord* record = find_menu(shown.menu);
    if (!record || index < 0 || index >= static_cast<int32_t>(record->items.size())) return;
    const MenuItem item = record->items[static_cast<size_t>(index)];
    if (item.separator()) return;
    if (item.flags & MF_POPUP) {
        select(level, index);
        open_popup(level, index);
        if (by_key && levels_.size() > level + 1) move_in_popup(1);
        return;
    }
    if (!item.enabled()) {
        // A release on a grey item dismisses the menu, while Enter or its mnemonic leaves it open.
        if (!by_key) done_ = true;
        return;
    }
    choose(item, shown.menu);
}

Tracker::Hit Tracker::hit(Point screen) const {
    // Deepest first, because a cascade overlaps its parent and lies on top of it.
    for (size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        const MenuRecord* record = find_menu(level.menu);
        if (level.window == WindowId::none) {
            if (!record) continue;
            const Point at = screen - window_rect(owner_).top_left();
            if (!menu_bar_rect(owner_).contains(at)) continue;
            for (size_t j = 0; j < record->items.size(); ++j)
                if (record->items[j].rect.contains(at)) return {i, static_cast<int32_t>(j)};
            return {i, -1};
        }
        if (!window_rect(level.window).contains(screen)) continue;
        const Point at = screen_to_client(level.window, screen);
        if (record)
            for (size_t j = 0; j < record->items.size(); ++j)
                if (record->items[j].rect.contains(at)) return {i, static_cast<int32_t>(j)};
        return {i, -1};
    }
    return {};
}

void Tracker::mouse(const Message& message) {
    const Point screen = message.point;
    const Hit where = hit(screen);
    const bool down = message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN ||
                      message.message == WM_NCLBUTTONDOWN || message.message == WM_NCRBUTTONDOWN ||
                      message.message == WM_LBUTTONDBLCLK || message.message == WM_NCLBUTTONDBLCLK;
    const bool up = message.message == WM_LBUTTONUP || message.message == WM_RBUTTONUP ||
                    message.message == WM_NCLBUTTONUP || message.message == WM_NCRBUTTONUP;
    const bool move = message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE;
    // More than two pixels from the press counts as a drag: from x 100, 102 does not and 103 does.
    if (move && button_down_ && (std::abs(screen.x - pressed_at_.x) > 2 || std::abs(screen.y - pressed_at_.y) > 2))
        dragged_ = true;

    if (down) {
        button_down_ = true;
        dragged_ = false;
        pressed_at_ = screen;
        close_on_release_ = false;
        if (!where.level) {
            done_ = true;  // a press outside every menu dismisses it
            return;
        }
        if (levels_[*where.level].window == WindowId::none && where.item >= 0) {
            if (where.item == levels_[0].selected && levels_.size() > 1) {
                close_on_release_ = true;
            } else {
                select(0, where.item);
                open_popup(0, where.item);
            }
        }
        return;
    }
    if (up) {
        const bool was_down = button_down_;
        button_down_ = false;
        // A release with no press before it, as when the menu was opened from the keyboard, means
        // nothing.
        if (!was_down) return;
        if (!where.level) {
            // After a drag a release outside dismisses; after a plain click the menu stays open
            // for a second click.
            if (dragged_) done_ = true;
            return;
        }
        const Level& level = levels_[*where.level];
        if (level.window == WindowId::none) {
            if (close_on_release_) done_ = true;
            return;
        }
        if (where.item >= 0) activate(*where.level, where.item, false);
        return;
    }
    if (!move || !where.level) return;
    const size_t index = *where.level;
    if (levels_[index].window == WindowId::none) {
        // Moving along the bar switches pull-downs once one is open.
        if (where.item >= 0 && where.item != levels_[0].selected && (levels_.size() > 1 || button_down_)) {
            select(0, where.item);
            open_popup(0, where.item);
        }
        return;
    }
    // Moves within one item stop here; otherwise each would close and reopen its cascade.
    if (where.item == levels_[index].selected) return;
    if (index + 1 < levels_.size() && where.item < 0) return;  // keep the open cascade while passing its border
    close_from(index + 1);
    select(index, where.item);
    const MenuRecord* record = find_menu(levels_[index].menu);
    if (record && where.item >= 0 && (record->items[static_cast<size_t>(where.item)].flags & MF_POPUP))
        open_popup(index, where.item);
}

void Tracker::key(uint8_t virtual_key, uint8_t character) {
    const size_t deepest = levels_.size() - 1;
    const bool in_popup = levels_[deepest].window != WindowId::none;
    switch (virtual_key) {
        // Escape steps back one level and ends the loop only from the bar itself.
        case VK_ESCAPE:
            if (in_popup && deepest > 0) {
                close_from(deepest);
                if (levels_.size() == 1) repaint(0);
            } else {
                done_ = true;
            }
            return;
        case VK_MENU:
        case VK_F10: done_ = true; return;
        // Left from a cascade returns to its parent; from the first pull-down or the bar it goes
        // to the title before.
        case VK_LEFT:
            if (in_popup && deepest > 1) {
                close_from(deepest);
            } else {
                move_bar(-1);
            }
            return;
        case VK_RIGHT: {
            if (in_popup) {
                const Level& level = levels_[deepest];
                const MenuRecord* record = find_menu(level.menu);
                if (record && level.selected >= 0 &&
                    (record->items[static_cast<size_t>(level.selected)].flags & MF_POPUP)) {
                    activate(deepest, level.selected, true);
                    return;
                }
            }
            move_bar(1);
            return;
        }
        case VK_UP:
        case VK_DOWN:
            if (in_popup) {
                move_in_popup(virtual_key == VK_DOWN ? 1 : -1);
            } else if (levels_[0].selected >= 0) {
                activate(0, levels_[0].selected, true);
            }
            return;
        case VK_RETURN:
            if (levels_[deepest].selected >= 0) activate(deepest, levels_[deepest].selected, true);
            return;
        default: break;
    }
    if (character == 0) return;
    // A mnemonic in the deepest menu; in the bar the system menu answers to the space bar.
    const uint8_t wanted = os::upper_of(character);
    if (!in_popup && wanted == ' ' && has_system()) {
        activate(0, system_index(), true);
        return;
    }
    const MenuRecord* record = find_menu(levels_[deepest].menu);
    if (!record) return;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& item = record->items[i];
        // The accelerator after the tab is cut off, so only the title is searched for a mnemonic;
        // the first match wins.
        if (item.separator() || mnemonic_of(item.text.substr(0, item.text.find('\t'))) != wanted) continue;
        activate(deepest, static_cast<int32_t>(i), true);
        return;
    }
    message_beep();
}

bool Tracker::filter(Message& message) {
    const MessageId id = message.message;
    if ((id >= WM_MOUSEFIRST && id <= WM_MOUSELAST) || (id >= WM_NCMOUSEMOVE && id <= WM_NCMBUTTONDBLCLK)) {
        if (id != WM_MOUSEWHEEL) mouse(message);
        return true;
    }
    if (id == WM_KEYDOWN || id == WM_SYSKEYDOWN) {
        key(static_cast<uint8_t>(message.wparam), message.character);
        return true;
    }
    // The character came with the key message and was used there, so the separate character and
    // key-up messages are taken and dropped.
    return id == WM_KEYUP || id == WM_SYSKEYUP || id == WM_CHAR || id == WM_SYSCHAR || id == WM_DEADCHAR ||
           id == WM_SYSDEADCHAR;
}

void Tracker::run() {
    // Holding the capture brings mouse messages to the owner even from outside its window, which
    // is how a press elsewhere can dismiss the menu.
    const WindowId previous_capture = set_capture(owner_);
    run_modal_loop(
        [this] {
            // The menu goes when its window does, or when the player loses the keyboard.
            return done_ || levels_.empty() || !is_window(owner_) || active_window() == WindowId::none;
        },
        [this](Message& message) { return filter(message); });
    // Something else may have taken the capture meanwhile; only the owner's is released.
    if (capture_window() == owner_) release_capture();
    if (previous_capture != WindowId::none && is_window(previous_capture)) set_capture(previous_capture);
    close_from(0);
    if (!is_window(owner_)) return;
    if (window_menu(owner_) != MenuId::none) paint_bar(owner_, -1, false);
    // Flags of menu_closed with no menu tell the owner that nothing is selected any more;
    // WM_EXITMENULOOP then pairs with the WM_ENTERMENULOOP of start_bar.
    send_message(owner_, WM_MENUSELECT, static_cast<WParam>(make_dword(0, menu_closed)), 0);
    send_message(owner_, WM_EXITMENULOOP, 0, 0);
}

// Posted rather than sent, so the command runs from the owner's message queue and not while the
// tracker is still on the stack.
void deliver(const Tracker& tracker) {
    if (!tracker.chose() || !is_window(tracker.owner())) return;
    if (tracker.chosen_system()) {
        post_message(tracker.owner(), WM_SYSCOMMAND, tracker.chosen(), point_lparam(message_point()));
    } else {
        // The high word of WM_COMMAND's wparam is 0 for a menu, so the id is cut to 16 bits:
        // 0x10064 goes as 0x0064.
        post_message(tracker.owner(), WM_COMMAND, tracker.chosen() & 0xFFFF, 0);
    }
}

}  // namespace

namespace detail {

void register_menu_classes() {
    WindowClass popup{.name = popup_class, .style = CS_SAVEBITS, .procedure = popup_procedure};
    (void)register_class(std::move(popup));
}

void menu_bar_clicked(WindowId window, Point screen) {
    if (tracking) return;
    const MenuId bar = window_menu(window);
    MenuRecord* record = find_menu(bar);
    if (!record) return;
    layout_bar(window, *record);
    const Point at = screen - window_rect(window).top_left();
    int32_t item = -1;
    for (size_t i = 0; i < record->items.size(); ++i)
        if (record->items[i].rect.contains(at)) item = static_cast<int32_t>(i);
    if (item < 0) return;
    Tracker tracker(window, bar);
    ScopedValue<Tracker*> guard(tracking, &tracker);
    tracker.start_bar(item, true, true);
    tracker.run();
    deliver(tracker);
}

// Three ways in: a space, or any key when there is no bar, opens the system menu; 0 selects the
// first title without opening it; another character opens the title with that mnemonic.
void menu_key_command(WindowId window, uint8_t character) {
    if (tracking) return;
    const WindowId top = top_level_of(window);
    const MenuId bar = window_menu(top);
    MenuRecord* record = find_menu(bar);
    const bool system = character == ' ' || !record;
    if (system && !(window_style(top) & WS_SYSMENU)) return;
    Tracker tracker(top, bar);
    ScopedValue<Tracker*> guard(tracking, &tracker);
    const int32_t count = record ? static_cast<int32_t>(record->items.size()) : 0;
    if (system) {
        tracker.start_bar(count, true, false);
    } else if (character == 0) {
        tracker.start_bar(0, false, false);
    } else {
        const uint8_t wanted = os::upper_of(character);
        int32_t item = -1;
        for (size_t i = 0; i < record->items.size() && item < 0; ++i)
            if (mnemonic_of(record->items[i].text) == wanted) item = static_cast<int32_t>(i);
        // No match beeps before start_bar, so the owner hears nothing of a menu loop.
        if (item < 0) {
            message_beep();
            return;
        }
        tracker.start_bar(item, true, false);
    }
    tracker.run();
    deliver(tracker);
}

}  // namespace detail

bool menu_tracking() { return tracking != nullptr; }

}  // namespace qs::ui
