// Menu records, their items, the menu bar of a window and its drawing, and the system menu.
#include <algorithm>
#include <map>

#include "platform/ui/control_look.h"
#include "platform/ui/menu_records.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"

namespace qs::ui {

using namespace detail;

namespace {

// Keeps the menus and answers for them: one table, reached through menus(), maps ids to records
// and windows to their bars and system menus. Items name their pull-downs by id, so a menu is a
// tree walked by lookups in find_menu. Calls that change an item find it with find_item, which may
// land in a deeper menu, and redraw bars through bar_changed where a title's look can change.
// Layout fills in the items' rectangles and painting reads them: paint_bar lays out for itself,
// while paint_popup_item relies on an earlier layout_popup.
struct Menus {
    std::map<MenuId, MenuRecord> records;
    // Ids count up from here, so short of wrapping round, one left over from a destroyed menu
    // finds nothing instead of a newer menu.
    uint32_t next = 0x0100;
    std::map<WindowId, MenuId> bars;
    std::map<WindowId, MenuId> system_menus;
};

Menus& menus() {
    static Menus table;
    return table;
}

MenuId add_menu(bool popup) {
    Menus& table = menus();
    const MenuId id{table.next++};
    table.records[id].popup = popup;
    return id;
}

MenuItem make_item(MenuFlags flags, uintptr_t item, std::string_view text) {
    MenuItem made;
    // MF_BYPOSITION says how the caller names an item and is not a state of the item, so it is not
    // stored.
    made.flags = flags & ~(MF_BYPOSITION | MF_HILITE);
    if (flags & MF_POPUP) {
        made.popup = MenuId{static_cast<uint32_t>(item)};
        made.id = menu_item_absent;
    } else {
        made.id = static_cast<uint32_t>(item);
    }
    // An item with no text, bitmap, pull-down or id is a separator even without the flag: id 0
    // with empty text becomes one, id 5 with empty text stays an item.
    if (!(flags & (MF_POPUP | MF_BITMAP)) && text.empty() && !(flags & MF_SEPARATOR) && item == 0)
        made.flags |= MF_SEPARATOR;
    if (!made.separator()) made.text = std::string(text);
    return made;
}

// Pull-downs are in no window's entry, so a change to one redraws nothing.
void bar_changed(MenuId menu) {
    for (const auto& [window, bar] : menus().bars)
        if (bar == menu) draw_menu_bar(window);
}

}  // namespace

namespace detail {

// The pointer lasts until this menu is destroyed; adding or destroying others does not move a
// map's entries. A pointer to one of its items is shorter-lived, as appending or removing may move
// them.
MenuRecord* find_menu(MenuId menu) {
    const auto found = menus().records.find(menu);
    return found == menus().records.end() ? nullptr : &found->second;
}

// By position only the given menu is searched, by id its pull-downs too. Items that open a
// pull-down have no command id, so only a position finds them.
FoundItem find_item(MenuId menu, uint32_t where, MenuFlags flags) {
    MenuRecord* record = find_menu(menu);
    if (!record) return {};
    if (flags & MF_BYPOSITION) {
        if (where >= record->items.size()) return {};
        return {menu, where, &record->items[where]};
    }
    for (size_t i = 0; i < record->items.size(); ++i) {
        MenuItem& item = record->items[i];
        if (!(item.flags & MF_POPUP) && item.id == where) return {menu, i, &item};
    }
    // A pull-down may hold it; pull-downs are searched depth first, as Windows does.
    for (MenuItem& item : record->items) {
        if (!(item.flags & MF_POPUP)) continue;
        // The answer carries the menu that holds the item, so callers work on found.menu, not on
        // the menu they were given.
        if (const FoundItem inner = find_item(item.popup, where, flags); inner.item) return inner;
    }
    return {};
}

int32_t popup_item_height() {
    gfx::DeviceContext dc;
    dc.select_font(dialog_font());
    // With text 13 high and an SM_CYMENU of 19, the larger of 17 and 18 gives 18.
    return std::max(dc.text_metrics().height + 4, system_metric(SM_CYMENU) - 1);
}

Size layout_popup(MenuRecord& record) {
    gfx::DeviceContext dc;
    dc.select_font(dialog_font());
    const int32_t check = system_metric(SM_CXMENUCHECK);
    const int32_t height = popup_item_height();
    // The widest title and the widest accelerator make the columns, with a check-mark column on the left and
    // room for a pull-down's arrow on the right.
    int32_t title = 0;
    int32_t accelerator = 0;
    for (const MenuItem& item : record.items) {
        if (item.separator()) continue;
        const std::string_view text = item.text;
        const size_t tab = text.find('\t');
        title = std::max(title, label_width(dc, text.substr(0, tab)));
        if (tab != std::string_view::npos) accelerator = std::max(accelerator, label_width(dc, text.substr(tab + 1)));
    }
    // With a check mark 13 wide, a title of 60 and an accelerator of 40, this is 13 + 60 + (40 +
    // 26) + 13 + 6 = 158; without accelerators the middle part drops out.
    const int32_t width = check + title + (accelerator ? accelerator + 2 * check : 0) + check + 2 * popup_frame;
    int32_t y = popup_frame;
    for (MenuItem& item : record.items) {
        const int32_t h = item.separator() ? popup_separator_height : height;
        // Items stack with no gaps: a command of 18, a separator and another command run 3 to 21,
        // 21 to 29 and 29 to 47, and the window is 50 high.
        item.rect = {popup_frame, y, width - popup_frame, y + h};
        y += h;
    }
    return {std::max(width, 2 * popup_frame + 2 * check), y + popup_frame};
}

void layout_bar(WindowId window, MenuRecord& record) {
    const Rect bar = menu_bar_rect(window);
    gfx::DeviceContext dc;
    dc.select_font(dialog_font());
    // Each title has a margin of about half its widest character on either side.
    const int32_t margin = (dc.text_metrics().max_char_width + 1) / 2 + 1;
    int32_t x = bar.left;
    for (MenuItem& item : record.items) {
        const int32_t width = item.bitmap ? item.bitmap->width() + 2
                                          : label_width(dc, item.text.substr(0, item.text.find('\t'))) + 2 * margin;
        item.rect = {x, bar.top, x + width, bar.bottom};
        x += width;
    }
}

void paint_bar(WindowId window, int32_t selected, bool open) {
    const MenuId menu = window_menu(window);
    MenuRecord* record = find_menu(menu);
    const Rect bar = menu_bar_rect(window);
    if (!record || bar.empty()) return;
    layout_bar(window, *record);
    WindowDc dc = get_window_dc(window);
    if (!dc) return;
    fill_system(*dc, bar, COLOR_MENU);
    dc->select_font(dialog_font());
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& item = record->items[i];
        Rect rect = item.rect;
        const bool chosen = static_cast<int32_t>(i) == selected;
        // A grey title gets no edge when selected, so it does not look as if it would open.
        if (chosen && item.enabled()) draw_edge(*dc, rect, open ? Edge::sunken_thin : Edge::raised_thin);
        if (item.bitmap) {
            // Bitmaps are copied as they are: the system menu's icon on a bar.
            gfx::DeviceContext source;
            // The cast only satisfies select_bitmap: the bitmap is the source of the copy and is
            // not drawn on.
            source.select_bitmap(std::const_pointer_cast<gfx::Bitmap>(item.bitmap));
            const Point at{rect.left + 1, rect.top + (rect.height() - item.bitmap->height()) / 2};
            dc->bit_blt(at, item.bitmap->size(), &source, {}, gfx::rop::srccopy);
            continue;
        }
        // The text moves a pixel down and right with the sunken edge, so the title looks pressed.
        if (chosen && open) rect = rect.offset({1, 1});
        dc->set_text_color(system_color(COLOR_MENUTEXT));
        draw_label(*dc, rect, item.text.substr(0, item.text.find('\t')),
                   label_flag::center | label_flag::vcenter | (item.enabled() ? 0 : label_flag::grayed));
    }
}

void paint_popup_item(gfx::DeviceContext& dc, const MenuItem& item, bool selected, int32_t width) {
    Rect rect = item.rect;
    rect.right = width - popup_frame;
    if (item.separator()) {
        // Two lines, dark over light, make a groove: for a separator from 21 to 29, y is 24 and
        // the lines take rows 24 and 25.
        const int32_t y = rect.top + rect.height() / 2 - 1;
        fill_system(dc, rect, COLOR_MENU);
        fill_system(dc, {rect.left + 1, y, rect.right - 1, y + 1}, COLOR_BTNSHADOW);
        fill_system(dc, {rect.left + 1, y + 1, rect.right - 1, y + 2}, COLOR_BTNHIGHLIGHT);
        return;
    }
    const bool lit = selected;
    fill_system(dc, rect, lit ? COLOR_HIGHLIGHT : COLOR_MENU);
    const ColorRef ink = system_color(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const int32_t check = system_metric(SM_CXMENUCHECK);
    dc.set_text_color(lit && !item.enabled() ? system_color(COLOR_GRAYTEXT) : ink);
    // A grey item that is lit is drawn plain grey; the etched look needs the face colour behind it.
    const uint32_t grey = (!item.enabled() && !lit) ? label_flag::grayed : 0;
    const std::string_view text = item.text;
    const size_t tab = text.find('\t');
    const Rect title{rect.left + check, rect.top, rect.right - check, rect.bottom};
    draw_label(dc, title, text.substr(0, tab), label_flag::vcenter | grey);
    if (tab != std::string_view::npos)
        draw_label(dc, title, text.substr(tab + 1), label_flag::vcenter | label_flag::right | grey);
    const ColorRef mark = dc.text_color();
    if (item.flags & MF_CHECKED) {
        // A tick of seven columns: down three rows, then up four.
        const int32_t x = rect.left + (check - 7) / 2;
        const int32_t y = rect.top + rect.height() / 2 - 1;
        for (int32_t i = 0; i < 7; ++i) {
            // Tops for i from 0 to 6 are y - 1, y, y + 1, y + 2, y + 1, y and y - 1, each column
            // three pixels high.
            const int32_t top = i < 3 ? y + i - 1 : y + 3 - (i - 2);
            fill_color(dc, {x + i, top, x + i + 1, top + 3}, mark);
        }
    }
    if (item.flags & MF_POPUP) {
        // The arrow of a pull-down that opens to the right.
        const int32_t x = rect.right - check / 2 - 2;
        const int32_t y = rect.top + rect.height() / 2;
        // The columns are 7, 5, 3 and 1 pixels high, centred on y, which makes a triangle pointing
        // right.
        for (int32_t i = 0; i < 4; ++i) fill_color(dc, {x + i, y - 3 + i, x + i + 1, y + 4 - i}, mark);
    }
}

void menu_bar_paint(WindowId window) { paint_bar(window, -1, false); }

void menu_window_destroyed(WindowId window) {
    Menus& table = menus();
    if (const auto bar = table.bars.find(window); bar != table.bars.end()) {
        // A window's bar goes with it, as in Windows.
        const MenuId menu = bar->second;
        table.bars.erase(bar);
        destroy_menu(menu);
    }
    if (const auto system = table.system_menus.find(window); system != table.system_menus.end()) {
        const MenuId menu = system->second;
        table.system_menus.erase(system);
        destroy_menu(menu);
    }
}

// `next` is not reset, so ids handed out before are not handed out again.
void menus_stop() {
    Menus& table = menus();
    table.records.clear();
    table.bars.clear();
    table.system_menus.clear();
}

}  // namespace detail

MenuId create_menu() { return add_menu(false); }
MenuId create_popup_menu() { return add_menu(true); }

bool destroy_menu(MenuId menu) {
    MenuRecord* record = find_menu(menu);
    if (!record) return false;
    // The items are moved out and the record erased before the pull-downs are destroyed. A
    // pull-down that leads back here then finds no record and stops, where it would otherwise
    // recurse without end.
    const std::vector<MenuItem> items = std::move(record->items);
    menus().records.erase(menu);
    for (const MenuItem& item : items)
        if (item.flags & MF_POPUP) destroy_menu(item.popup);
    return true;
}

bool is_menu(MenuId menu) { return find_menu(menu) != nullptr; }

bool append_menu(MenuId menu, MenuFlags flags, uintptr_t item, std::string_view text) {
    MenuRecord* record = find_menu(menu);
    if (!record) return false;
    if ((flags & MF_POPUP) && !find_menu(MenuId{static_cast<uint32_t>(item)})) return false;
    record->items.push_back(make_item(flags, item, text));
    bar_changed(menu);
    return true;
}

bool append_menu_bitmap(MenuId menu, MenuFlags flags, uintptr_t item, std::shared_ptr<const gfx::Bitmap> bitmap) {
    MenuRecord* record = find_menu(menu);
    if (!record || !bitmap) return false;
    if ((flags & MF_POPUP) && !find_menu(MenuId{static_cast<uint32_t>(item)})) return false;
    // MF_BITMAP keeps make_item from taking an item with id 0 and no text for a separator.
    MenuItem made = make_item(flags | MF_BITMAP, item, {});
    made.bitmap = std::move(bitmap);
    record->items.push_back(std::move(made));
    bar_changed(menu);
    return true;
}

// `flags` does two jobs: MF_BYPOSITION says how `where` is read, and the rest become the new
// item's flags. The item is replaced whole, so its old bitmap and check mark do not carry over.
bool modify_menu(MenuId menu, uint32_t where, MenuFlags flags, uintptr_t item, std::string_view text) {
    const FoundItem found = find_item(menu, where, flags);
    if (!found.item) return false;
    if ((flags & MF_POPUP) && !find_menu(MenuId{static_cast<uint32_t>(item)})) return false;
    // A pull-down that the item no longer names is destroyed with the change.
    const MenuId old_popup = (found.item->flags & MF_POPUP) ? found.item->popup : MenuId::none;
    *found.item = make_item(flags, item, text);
    // Naming the same pull-down again keeps it alive, which is how its title can be changed alone.
    if (old_popup != MenuId::none && old_popup != found.item->popup) destroy_menu(old_popup);
    bar_changed(found.menu);
    return true;
}

// The item goes but its pull-down lives on and is the caller's to reuse or destroy; delete_menu
// destroys both.
bool remove_menu(MenuId menu, uint32_t where, MenuFlags flags) {
    const FoundItem found = find_item(menu, where, flags);
    if (!found.item) return false;
    MenuRecord* record = find_menu(found.menu);
    record->items.erase(record->items.begin() + static_cast<ptrdiff_t>(found.index));
    bar_changed(found.menu);
    return true;
}

bool delete_menu(MenuId menu, uint32_t where, MenuFlags flags) {
    const FoundItem found = find_item(menu, where, flags);
    if (!found.item) return false;
    // Noted before remove_menu, which erases the item that holds it.
    const MenuId popup = (found.item->flags & MF_POPUP) ? found.item->popup : MenuId::none;
    if (!remove_menu(menu, where, flags)) return false;
    if (popup != MenuId::none) destroy_menu(popup);
    return true;
}

uint32_t enable_menu_item(MenuId menu, uint32_t where, MenuFlags flags) {
    const FoundItem found = find_item(menu, where, flags);
    if (!found.item) return menu_item_absent;
    const uint32_t previous = found.item->flags & (MF_GRAYED | MF_DISABLED);
    // Only the two grey bits are replaced: flags with neither of them enable the item, and its
    // check mark stays.
    found.item->flags = (found.item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    bar_changed(found.menu);
    return previous;
}

// Nothing is redrawn, as paint_bar draws no check marks and a pull-down is painted when it opens.
uint32_t check_menu_item(MenuId menu, uint32_t where, MenuFlags flags) {
    const FoundItem found = find_item(menu, where, flags);
    if (!found.item) return menu_item_absent;
    const uint32_t previous = found.item->flags & MF_CHECKED;
    found.item->flags = (found.item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

uint32_t menu_state(MenuId menu, uint32_t where, MenuFlags flags) {
    const FoundItem found = find_item(menu, where, flags);
    if (!found.item) return menu_item_absent;
    uint32_t state = found.item->flags & 0xFFFF;
    if (found.item->flags & MF_POPUP) {
        const MenuRecord* popup = find_menu(found.item->popup);
        // For a pull-down the high byte is its item count, which leaves the low byte for flags:
        // five items add 0x0500.
        state = (state & 0xFF) | (popup ? static_cast<uint32_t>(popup->items.size()) : 0) << 8;
    }
    return state;
}

int32_t menu_item_count(MenuId menu) {
    const MenuRecord* record = find_menu(menu);
    return record ? static_cast<int32_t>(record->items.size()) : -1;
}

uint32_t menu_item_id(MenuId menu, int32_t position) {
    const MenuRecord* record = find_menu(menu);
    if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return menu_item_absent;
    const MenuItem& item = record->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) ? menu_item_absent : item.id;
}

MenuId sub_menu(MenuId menu, int32_t position) {
    const MenuRecord* record = find_menu(menu);
    if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return MenuId::none;
    const MenuItem& item = record->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) ? item.popup : MenuId::none;
}

std::optional<std::string> menu_string(MenuId menu, uint32_t where, MenuFlags flags) {
    const FoundItem found = find_item(menu, where, flags);
    if (!found.item) return std::nullopt;
    return found.item->text;
}

std::optional<Rect> menu_item_rect(WindowId window, MenuId menu, int32_t position) {
    MenuRecord* record = find_menu(menu);
    if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return std::nullopt;
    // Only the window's own bar is answered, in screen coordinates; for another menu there is no
    // value.
    if (window_menu(window) == menu) {
        layout_bar(window, *record);
        return record->items[static_cast<size_t>(position)].rect.offset(window_rect(window).top_left());
    }
    return std::nullopt;
}

bool set_menu(WindowId window, MenuId menu) {
    if (!is_window(window) || parent_window(window) != WindowId::none) return false;
    if (menu != MenuId::none) {
        const MenuRecord* record = find_menu(menu);
        if (!record || record->popup) return false;
    }
    Menus& table = menus();
    // The bar that is replaced or taken off is not destroyed, and being no longer tied to the
    // window it is not destroyed by menu_window_destroyed either.
    if (menu == MenuId::none) {
        table.bars.erase(window);
    } else {
        table.bars[window] = menu;
    }
    // The table is already changed here, so whatever this sets off finds the new bar through
    // window_menu.
    set_window_has_menu(window, menu != MenuId::none);
    draw_menu_bar(window);
    return true;
}

MenuId window_menu(WindowId window) {
    const auto found = menus().bars.find(window);
    return found == menus().bars.end() ? MenuId::none : found->second;
}

bool draw_menu_bar(WindowId window) {
    if (window_menu(window) == MenuId::none) return false;
    paint_bar(window, -1, false);
    return true;
}

// Made on first request and then kept, so changes to it last until `revert` destroys it; the
// request after that builds a fresh one.
MenuId system_menu(WindowId window, bool revert) {
    if (!is_window(window)) return MenuId::none;
    Menus& table = menus();
    const auto found = table.system_menus.find(window);
    if (revert) {
        if (found != table.system_menus.end()) {
            const MenuId menu = found->second;
            table.system_menus.erase(found);
            destroy_menu(menu);
        }
        return MenuId::none;
    }
    if (found != table.system_menus.end()) return found->second;
    const MenuId menu = create_popup_menu();
    find_menu(menu)->system = true;
    const WindowStyle style = window_style(window);
    // Items are greyed by the style at this moment; a style changed later is not picked up until
    // the menu is reverted and built again.
    const MenuFlags sizable = (style & WS_THICKFRAME) ? MF_STRING : MF_GRAYED;
    (void)append_menu(menu, MF_GRAYED, SC_RESTORE, "&Restore");
    (void)append_menu(menu, MF_STRING, SC_MOVE, "&Move");
    (void)append_menu(menu, sizable, SC_SIZE, "&Size");
    (void)append_menu(menu, (style & WS_MINIMIZEBOX) ? MF_STRING : MF_GRAYED, SC_MINIMIZE, "Mi&nimize");
    (void)append_menu(menu, (style & WS_MAXIMIZEBOX) ? MF_STRING : MF_GRAYED, SC_MAXIMIZE, "Ma&ximize");
    (void)append_menu(menu, MF_SEPARATOR, 0, {});
    (void)append_menu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    table.system_menus[window] = menu;
    return menu;
}

}  // namespace qs::ui
