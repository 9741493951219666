#include "engine/navigation/page_windows.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "engine/session/idle.h"
#include "engine/triggers/property_evaluation.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/messages/string_table.h"
#include "platform/os/codepage.h"
#include "platform/os/integers.h"
#include "platform/ui/control_look.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/text/standard_fonts.h"

namespace qs {

namespace {

namespace find_control {
inline constexpr int32_t find = 1;
inline constexpr int32_t cancel = 2;
inline constexpr int32_t words = 3;
inline constexpr int32_t pages = 4;
inline constexpr int32_t go_to_page = 5;
inline constexpr int32_t pause = 6;
inline constexpr int32_t progress = 7;
inline constexpr int32_t words_label = 8;
inline constexpr int32_t pages_label = 9;
}  // namespace find_control

inline constexpr int32_t recent_list = 3;

// A text the piece may replace: its data item of the root icon, else the program's string.
struct WindowText {
    PropertyTag item;
    uint16_t string;
};
constexpr WindowText recent_caption{42, 7164};
constexpr WindowText find_caption{43, 7165};
constexpr WindowText words_label_text{44, 7166};
constexpr WindowText pages_label_text{45, 7167};
constexpr WindowText find_button_text{46, 7168};
constexpr WindowText go_button_text{47, 7169};
constexpr WindowText cancel_button_text{48, 7170};
constexpr WindowText pause_button_text{57, 7172};
constexpr WindowText resume_button_text{58, 7173};

constexpr size_t typed_words_limit = 127;
constexpr size_t context_characters = 256;
constexpr int32_t button_text_margin = 16;
constexpr int32_t minimum_recent_items = 3;
constexpr StandardFont context_font{1};
constexpr StandardFont found_word_font{2};

std::string window_text(const WindowText& text) {
    const PropertyAccess item = nd_lock_prop(nd_running_root(), text.item);
    if (item && item.length() > 0) {
        const std::string_view stored{reinterpret_cast<const char*>(item.data().data()), item.length()};
        return std::string(stored.substr(0, stored.find('\0')));
    }
    return std::string(res_string(StringId{text.string}));
}

// A page as the lists show it: its title, back-slash escapes removed.
std::string page_title(IconId page) {
    const std::string title = nd_icon_title(page, title_compare_length + 3);
    std::string shown;
    for (size_t i = 0; i < title.size(); ++i) {
        if (title[i] == '\\' && i + 1 < title.size()) ++i;
        shown.push_back(title[i]);
    }
    return shown;
}

bool closes_on_go() { return nd_piece_setting(selector::piece::page_windows_close_on_go); }

struct FindWindow {
    WindowId window = WindowId::none;
    NavWindow layout = NavWindow::find;
    NavLink link;
    std::vector<FoundPage> found;  // by title, case ignored
    bool live = false;             // the search's first slice is over: new pages go straight into the list
    int32_t shown_percent = -1;
};
FindWindow find;
WindowId recent = WindowId::none;

bool with_context() { return find.layout == NavWindow::find_second_layout; }

void remember_place(WindowId window, NavWindow which) {
    if (ui::is_window(window)) ex_hylk_set_window_rect(which, ui::window_rect(window));
}

void place_window(WindowId window, NavWindow which) {
    Rect rect;
    if (ex_hylk_get_window_rect(which, rect)) {
        const Rect now = ui::window_rect(window);
        // Never smaller than the controls need.
        rect.right = std::max(rect.right, rect.left + now.width());
        rect.bottom = std::max(rect.bottom, rect.top + now.height());
        (void)ui::move_window(window, rect);
        return;
    }
    const WindowId owner = ex_presentation_window();
    if (owner == WindowId::none) return;
    // Find stands at the stage's top right, Recent Pages at its bottom left, so that neither hides the other.
    const Rect stage = ui::window_rect(owner);
    const Rect now = ui::window_rect(window);
    const bool find_window = which != NavWindow::recent_pages;
    const int32_t left = find_window ? std::max(stage.left, stage.right - now.width() - 12) : stage.left + 12;
    const int32_t top = find_window ? stage.top + 40 : std::max(stage.top, stage.bottom - now.height() - 12);
    (void)ui::move_window(window, {left, top, left + now.width(), top + now.height()});
}

void set_item_text(WindowId dialog, int32_t id, const WindowText& text) {
    (void)ui::set_dialog_item_text(dialog, id, window_text(text));
}

// A button at least as wide as its text and the margin, the window widened to keep it inside.
void fit_button(WindowId dialog, int32_t id) {
    const WindowId button = ui::dialog_item(dialog, id);
    if (button == WindowId::none) return;
    ui::WindowDc dc(button, true);
    if (!dc) return;
    const auto font = static_cast<gfx::FontId>(ui::send_message(button, ui::WM_GETFONT, 0, 0));
    if (font != gfx::FontId{}) (void)dc->select_font(font);
    const int32_t needed = dc->text_extent(ui::dialog_item_text(dialog, id)).width + button_text_margin;
    const Rect outer = ui::window_rect(button);
    if (outer.width() >= needed) return;
    const Point origin = ui::screen_to_client(dialog, outer.top_left());
    const Rect local{origin.x, origin.y, origin.x + needed, origin.y + outer.height()};
    (void)ui::move_window(button, local);
    const Rect client = ui::client_rect(dialog);
    if (local.right + 4 > client.right) {
        Rect frame = ui::window_rect(dialog);
        frame.right += local.right + 4 - client.right;
        (void)ui::move_window(dialog, frame);
    }
}

void show_progress(int32_t percent) {
    if (find.window == WindowId::none || percent <= find.shown_percent) return;
    find.shown_percent = percent;
    (void)ui::set_dialog_item_text(find.window, find_control::progress, std::to_string(percent) + "%");
}

void enable_pause(bool enable) {
    if (find.window == WindowId::none) return;
    (void)ui::enable_window(ui::dialog_item(find.window, find_control::pause), enable);
    if (enable) set_item_text(find.window, find_control::pause, pause_button_text);
}

bool title_before(const FoundPage& a, const FoundPage& b) {
    return os::compare_text_ignoring_case(page_title(a.page), page_title(b.page)) < 0;
}

void fill_found_list() {
    const WindowId dialog = find.window;
    (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_RESETCONTENT);
    for (size_t i = 0; i < find.found.size(); ++i) {
        const std::string title = page_title(find.found[i].page);
        const ui::LResult index = ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_ADDSTRING, 0,
                                                               reinterpret_cast<ui::LParam>(title.c_str()));
        if (index >= 0) {
            (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_SETITEMDATA,
                                               static_cast<ui::WParam>(index), static_cast<ui::LParam>(i));
        }
    }
}

int32_t find_hit(SearchNotice notice, const SearchHit* hit) {
    if (notice == SearchNotice::hit && hit != nullptr && hit->page != 0) {
        const FoundPage entry = FoundPage::of(*hit);
        const bool known = std::any_of(find.found.begin(), find.found.end(),
                                       [&entry](const FoundPage& page) { return page.page == entry.page; });
        if (!(known && !with_context())) {
            (void)ex_hylk_add_found_page(*hit);
            ex_hylk_set_match_count(ex_hylk_match_count() + 1);
            find.found.insert(std::upper_bound(find.found.begin(), find.found.end(), entry, title_before), entry);
            if (find.live) fill_found_list();
        }
    }
    if (notice == SearchNotice::search_end) enable_pause(false);
    show_progress(ex_hylk_search_percent());
    return 1;
}

void start_search(WindowId dialog) {
    std::string words = ui::dialog_item_text(dialog, find_control::words);
    if (words.size() > typed_words_limit) words.resize(typed_words_limit);
    ex_hylk_stop_search();
    enable_pause(true);
    if (words.empty()) return;
    (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_RESETCONTENT);
    find.found.clear();
    find.live = false;
    find.shown_percent = -1;
    (void)ui::set_dialog_item_text(dialog, find_control::progress, "");

    PageSearch search;
    search.scope = find.link.search_option_a != 0 ? hl_enclosing_framework(find.link.icon) : 0;
    switch (find.link.search_options_b & 3) {
        case 0: search.word_mode = PageWordMode::both; break;
        case 1: search.word_mode = PageWordMode::keywords; break;
        default: search.word_mode = PageWordMode::display_texts; break;
    }
    search.context = with_context();
    search.page = true;
    search.background = true;
    search.callback = find_hit;
    search.report_errors = true;
    (void)ex_hylk_search_pages(words, search);
    if (find.window != dialog) return;

    fill_found_list();
    find.live = true;
    if (!find.found.empty()) (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_SETCURSEL, 0);
    (void)ui::send_dialog_item_message(dialog, find_control::words, ui::EM_SETSEL, 0, -1);
    if (!ex_hylk_search_running()) enable_pause(false);
}

void go_to_selected_page(WindowId dialog) {
    const ui::LResult selected = ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_GETCURSEL);
    if (selected < 0) return;
    const auto index = static_cast<size_t>(ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_GETITEMDATA,
                                                                        static_cast<ui::WParam>(selected)));
    if (index >= find.found.size()) return;
    (void)ex_hylk_go_to_page(find.found[index].page, find.link.calls, false);
    if (closes_on_go()) dlg_close_page_windows();
}

void close_find() {
    const WindowId window = std::exchange(find.window, WindowId::none);
    if (window == WindowId::none) return;
    ex_hylk_stop_search();
    remember_place(window, find.layout);
    find.found.clear();
    find.link = NavLink{};
    if (!closes_on_go()) ex_hylk_clear_highlight();
    (void)ui::destroy_window(window);
}

// The title in the system's list colours, then, for a hit in display text, the text around the word: the word in
// standard font 2, the rest in font 1, cut at word boundaries to the width left.
void draw_found_item(const ui::DrawItem& item) {
    if (item.dc == nullptr || item.item_id < 0) return;
    gfx::DeviceContext& dc = *item.dc;
    const bool selected = (item.state & ui::ODS_SELECTED) != 0;
    ui::fill_system(dc, item.rect, selected ? ui::COLOR_HIGHLIGHT : ui::COLOR_WINDOW);
    (void)dc.set_text_color(ui::system_color(selected ? ui::COLOR_HIGHLIGHTTEXT : ui::COLOR_WINDOWTEXT));
    (void)dc.set_background_mode(gfx::BackgroundMode::transparent);
    const auto index = static_cast<size_t>(item.item_data);
    if (index >= find.found.size()) return;
    const FoundPage& found = find.found[index];
    const std::string title = page_title(found.page) + "  ";
    int32_t x = item.rect.left + 2;
    (void)fnt_stock_text_out(dc, context_font, x, item.rect.top, title);
    x += fnt_stock_text_width(&dc, context_font, title);
    if (!with_context()) return;
    std::string line = ex_hylk_text_around(found, context_characters);
    if (line.empty()) return;
    // Words are dropped from the end until the line fits.
    const int32_t room = item.rect.right - x - 2;
    while (!line.empty() && fnt_stock_text_width(&dc, context_font, line) > room) {
        const size_t cut = line.find_last_of(' ');
        line.resize(cut == std::string::npos ? 0 : cut);
    }
    // The found word itself is the text around it cut to its own length.
    const size_t word_length = static_cast<size_t>(found.end - found.start + 1);
    const size_t word_at = line.find(ex_hylk_text_around(found, word_length));
    if (word_at == std::string::npos) {
        (void)fnt_stock_text_out(dc, context_font, x, item.rect.top, line);
        return;
    }
    const std::string before = line.substr(0, word_at);
    const std::string word = line.substr(word_at, word_length);
    const std::string after = line.substr(std::min(line.size(), word_at + word_length));
    (void)fnt_stock_text_out(dc, context_font, x, item.rect.top, before);
    x += fnt_stock_text_width(&dc, context_font, before);
    (void)fnt_stock_text_out(dc, found_word_font, x, item.rect.top, word);
    x += fnt_stock_text_width(&dc, found_word_font, word);
    (void)fnt_stock_text_out(dc, context_font, x, item.rect.top, after);
}

void init_find(WindowId dialog) {
    find.window = dialog;
    (void)ui::set_window_text(dialog, window_text(find_caption));
    if (!with_context() || nd_lock_prop(nd_running_root(), words_label_text.item)) {
        set_item_text(dialog, find_control::words_label, words_label_text);
    }
    set_item_text(dialog, find_control::pages_label, pages_label_text);
    set_item_text(dialog, find_control::find, find_button_text);
    set_item_text(dialog, find_control::go_to_page, go_button_text);
    set_item_text(dialog, find_control::cancel, cancel_button_text);
    set_item_text(dialog, find_control::pause, resume_button_text);
    fit_button(dialog, find_control::pause);
    set_item_text(dialog, find_control::pause, pause_button_text);
    for (const int32_t id : {find_control::find, find_control::go_to_page, find_control::pause, find_control::cancel}) {
        fit_button(dialog, id);
    }
    if (with_context()) {
        (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_SETITEMHEIGHT, 0,
                                           fnt_stock_ascent(context_font) + 6);
    }
    place_window(dialog, find.layout);

    Value words;
    if (ex_eval_property(find.link.expression_icon, find.link.expression, words) == EvError::none) {
        (void)ui::set_dialog_item_text(dialog, find_control::words, ev_value_text(words));
    }
    if (!ui::dialog_item_text(dialog, find_control::words).empty() && find.link.search_option_c != 0) {
        start_search(dialog);
    }
}

ui::LResult find_procedure(WindowId dialog, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    switch (message) {
        case ui::WM_INITDIALOG: init_find(dialog); return 1;
        case ui::WM_COMMAND: {
            const int32_t id = low_word(static_cast<uint32_t>(wparam));
            const uint16_t code = high_word(static_cast<uint32_t>(wparam));
            switch (id) {
                case find_control::find: start_search(dialog); return 1;
                case find_control::go_to_page: go_to_selected_page(dialog); return 1;
                case find_control::pages:
                    if (code == ui::LBN_DBLCLK) go_to_selected_page(dialog);
                    return 1;
                case find_control::pause: {
                    const int32_t now = ex_hylk_toggle_search();
                    if (now != 0) set_item_text(dialog, id, now > 0 ? pause_button_text : resume_button_text);
                    return 1;
                }
                case find_control::cancel: close_find(); return 1;
                default: return 0;
            }
        }
        case ui::WM_CLOSE: close_find(); return 1;
        case ui::WM_DRAWITEM:
            if (lparam != 0) draw_found_item(*reinterpret_cast<const ui::DrawItem*>(lparam));
            return 1;
        case ui::WM_MOVE: remember_place(dialog, find.layout); return 0;
        default: return 0;
    }
}

void fill_recent_list() {
    if (recent == WindowId::none) return;
    (void)ui::send_dialog_item_message(recent, recent_list, ui::LB_RESETCONTENT);
    const int32_t wanted = nd_get_property(nd_running_root(), selector::piece::recent_pages_count);
    const auto count = static_cast<int32_t>(ex_hist_count());
    const int32_t shown = wanted > 0 ? std::min(wanted, count) : count;
    for (int32_t n = 1; n <= shown; ++n) {
        const IconId page = ex_hist_page_back(n);
        const std::string title = page_title(page);
        const ui::LResult index = ui::send_dialog_item_message(recent, recent_list, ui::LB_ADDSTRING, 0,
                                                               reinterpret_cast<ui::LParam>(title.c_str()));
        if (index >= 0) {
            (void)ui::send_dialog_item_message(recent, recent_list, ui::LB_SETITEMDATA, static_cast<ui::WParam>(index),
                                               static_cast<ui::LParam>(page));
        }
    }
}

void close_recent() {
    const WindowId window = std::exchange(recent, WindowId::none);
    if (window == WindowId::none) return;
    remember_place(window, NavWindow::recent_pages);
    (void)ui::destroy_window(window);
}

void fit_recent_list(WindowId dialog) {
    const Rect client = ui::client_rect(dialog);
    (void)ui::move_window(ui::dialog_item(dialog, recent_list), client);
}

ui::LResult recent_procedure(WindowId dialog, ui::MessageId message, ui::WParam wparam, ui::LParam) {
    switch (message) {
        case ui::WM_INITDIALOG: {
            recent = dialog;
            (void)ui::set_window_text(dialog, window_text(recent_caption));
            place_window(dialog, NavWindow::recent_pages);
            fit_recent_list(dialog);
            fill_recent_list();
            return 1;
        }
        case ui::WM_COMMAND: {
            const int32_t id = low_word(static_cast<uint32_t>(wparam));
            const uint16_t code = high_word(static_cast<uint32_t>(wparam));
            if (id == recent_list && code == ui::LBN_DBLCLK) {
                const ui::LResult selected = ui::send_dialog_item_message(dialog, recent_list, ui::LB_GETCURSEL);
                if (selected < 0) return 1;
                const auto page = static_cast<IconId>(ui::send_dialog_item_message(
                    dialog, recent_list, ui::LB_GETITEMDATA, static_cast<ui::WParam>(selected)));
                // Going back through the history adds nothing to it.
                (void)ex_hylk_go_to_page(page, false, true);
                if (closes_on_go()) close_recent();
                return 1;
            }
            if (id == ui::IDCANCEL) close_recent();
            return 1;
        }
        case ui::WM_CLOSE: close_recent(); return 1;
        case ui::WM_SIZE: fit_recent_list(dialog); return 0;
        case ui::WM_MOVE: remember_place(dialog, NavWindow::recent_pages); return 0;
        default: return 0;
    }
}

}  // namespace

WindowId dlg_open_find(const NavLink& link) {
    const NavWindow layout = link.second_find_layout != 0 ? NavWindow::find_second_layout : NavWindow::find;
    if (find.window != WindowId::none) {
        if (find.layout == layout) {
            find.link = link;
            (void)ui::show_window(find.window, ui::SW_SHOW);
            (void)ui::set_active_window(find.window);
            return find.window;
        }
        close_find();
    }
    const std::optional<ui::DialogTemplate> layout_template =
        ui::find_dialog_template(layout == NavWindow::find ? "find_word" : "find_word_context");
    if (!layout_template) return WindowId::none;
    find = FindWindow{};
    find.layout = layout;
    find.link = link;
    ui::DialogTemplate shown = *layout_template;
    shown.style |= ui::WS_VISIBLE;
    const WindowId window = ui::create_dialog(shown, ex_presentation_window(), find_procedure);
    if (window == WindowId::none) find = FindWindow{};
    return window;
}

WindowId dlg_open_recent_pages() {
    if (recent != WindowId::none) {
        (void)ui::set_active_window(recent);
        return recent;
    }
    std::optional<ui::DialogTemplate> layout = ui::find_dialog_template("recent_pages");
    if (!layout) return WindowId::none;
    layout->style |= ui::WS_VISIBLE;
    // At least three items high.
    layout->rect.bottom = std::max(layout->rect.bottom, layout->rect.top + minimum_recent_items * 10);
    return ui::create_dialog(*layout, ex_presentation_window(), recent_procedure);
}

void dlg_refresh_recent_pages() { fill_recent_list(); }

void dlg_close_page_windows() {
    close_find();
    close_recent();
}

WindowId dlg_find_window() { return find.window; }

WindowId dlg_recent_pages_window() { return recent; }

bool dlg_page_window_message(ui::Message& message) {
    for (const WindowId window : {find.window, recent}) {
        if (window != WindowId::none && ui::is_dialog_message(window, message)) return true;
    }
    return false;
}

}  // namespace qs
