/*
 * Runs two floating windows through which a learner reaches a page: Find, which searches and lists
 * the pages found, and the list of recently visited pages. Each window keeps its state in
 * file-wide variables, so one of each is open at a time, and its handler must be installed before
 * the window is created. In Find, a background search reports hits to a callback that inserts them
 * into a list sorted by title. Rows of the list box are matched to that list by position, so a
 * change to one needs a refill of the other. Closing Find ends the search, stores the window's
 * place and clears its state.
 */
#include "engine/navigation/page_windows.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "engine/triggers/property_evaluation.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "platform/os/codepage.h"
#include "platform/os/integers.h"
#include "platform/ui/control_look.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/windows/floating_dialogs.h"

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
    // Looked up on the running piece's root icon; an item that is absent or has no length falls
    // back to the string.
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
// Pause and resume are two texts for the same button, which is why the button is sized for both.
constexpr WindowText pause_button_text{57, 7172};
constexpr WindowText resume_button_text{58, 7173};

// Longer input is cut to this many bytes before the search, not refused.
constexpr size_t typed_words_limit = 127;
// An upper bound on what is fetched for a row; drawing then shortens it to the width that is left.
constexpr size_t context_characters = 256;
// Added once to the text width, so it covers both sides of the button together.
constexpr int32_t button_text_margin = 16;
constexpr int32_t recent_inset = 4;
// The list draws each title two pixels in from either side, and the window is never less than this many rows high.
constexpr int32_t list_text_margin = 4;
constexpr int32_t recent_rows_at_least = 3;
constexpr StandardFont context_font{1};
constexpr StandardFont found_word_font{2};
// The bold face of captions, and the buttons of a desktop's title bar.
constexpr StandardFont caption_font{8};
constexpr int32_t caption_buttons = 3;

// The stored bytes count up to the first NUL, or in full when there is none: "Seek", NUL, "xx"
// gives "Seek". An item that starts with a NUL therefore gives an empty text, not the program's
// string. The result is a copy, so it outlives the lock on the item.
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
        // The character after a backslash is taken as it is, so two backslashes show as one and
        // "A\-B" shows as "A-B". A lone backslash at the very end has nothing to escape and stays.
        if (title[i] == '\\' && i + 1 < title.size()) ++i;
        shown.push_back(title[i]);
    }
    return shown;
}

// Decides both whether going to a page closes windows and whether closing Find clears the
// highlight.
bool closes_on_go() { return nd_piece_setting(selector::piece::page_windows_close_on_go); }

// State of the open Find window. It is filled before the window is created, because set-up already
// reads the layout, the link and the remembered place, and it goes back to these defaults on
// closing.
struct FindWindow {
    WindowId window = WindowId::none;
    NavWindow layout = NavWindow::find;
    // The settings of whoever opened the window; opening it again with the same layout replaces
    // them in place.
    NavLink link;
    std::vector<FoundPage> found;  // by title, case ignored
    bool live = false;             // the search's first slice is over: new pages go straight into the list
    // Below any real percentage, so that even 0 is written at the start of a search.
    int32_t shown_percent = -1;
    std::optional<Rect> remembered;
};
FindWindow find;
WindowId recent = WindowId::none;
std::optional<Rect> recent_remembered;

// The second layout gives each hit its own row with the text around it, so a page may appear
// several times; the first layout lists a page once.
bool with_context() { return find.layout == NavWindow::find_second_layout; }

// Takes the rectangle from the live window, so it must run while the window still exists;
// otherwise the stored place is left alone.
void remember_place(WindowId window, NavWindow which) {
    if (ui::is_window(window)) ex_hylk_set_window_rect(which, ui::window_rect(window));
}

// The place a window was last closed in, read as it opens: the places it takes while it is made are remembered too.
std::optional<Rect> remembered_place(NavWindow which) {
    Rect rect;
    if (!ex_hylk_get_window_rect(which, rect)) return std::nullopt;
    return rect;
}

// A remembered place, never smaller than the controls need; without one the framework's default place stands.
void restore_place(WindowId window, const std::optional<Rect>& remembered) {
    if (!remembered) return;
    Rect rect = *remembered;
    const Rect now = ui::window_rect(window);
    rect.right = std::max(rect.right, rect.left + now.width());
    rect.bottom = std::max(rect.bottom, rect.top + now.height());
    (void)ui::move_window(window, rect);
}

// How wide the texts are in a control's own font.
int32_t widest_text(WindowId control, const std::vector<std::string>& texts) {
    ui::WindowDc dc(control, true);
    if (!dc) return 0;
    // A control that was given no font answers 0; the device context then keeps its own default
    // font, which is the one such a control draws with.
    const auto font = static_cast<gfx::FontId>(ui::send_message(control, ui::WM_GETFONT, 0, 0));
    if (font != gfx::FontId{}) (void)dc->select_font(font);
    int32_t widest = 0;
    for (const std::string& text : texts) widest = std::max(widest, dc->text_extent(text).width);
    return widest;
}

// The window widened so that its title bar holds the whole caption, as far as the screen allows. A desktop may
// centre the title over the whole bar, so the room of the buttons and a margin is kept on both sides of it.
void fit_caption(WindowId window, std::string_view caption) {
    const Rect now = ui::window_rect(window);
    const int32_t button = ui::system_metric(ui::SM_CXSIZE);
    // With buttons 36 wide this is 3 * 36 + 18 = 126 on each side, so 252 besides the text and the
    // frame.
    const int32_t beside = caption_buttons * button + button / 2;
    const int32_t needed =
        fnt_stock_text_width(nullptr, caption_font, caption) + 2 * beside + 2 * ui::system_metric(ui::SM_CXFRAME);
    // The window is never narrowed to its caption, and the screen width caps the result even when
    // the caption needs more.
    const int32_t width = std::min(std::max(now.width(), needed), ui::system_metric(ui::SM_CXSCREEN));
    if (width != now.width()) (void)ui::move_window(window, Rect::at(now.top_left(), {width, now.height()}));
}

void set_item_text(WindowId dialog, int32_t id, const WindowText& text) {
    (void)ui::set_dialog_item_text(dialog, id, window_text(text));
}

// Each button of the row at least as wide as its text and the margin; the buttons to its right move along, and
// the window widens to keep the row inside.
void fit_buttons(WindowId dialog, std::initializer_list<int32_t> row) {
    int32_t shift = 0;
    int32_t right = 0;
    for (const int32_t id : row) {
        const WindowId button = ui::dialog_item(dialog, id);
        // An absent button neither shifts the others nor counts towards the width.
        if (button == WindowId::none) continue;
        const Rect outer = ui::window_rect(button);
        const Point origin = ui::screen_to_client(dialog, outer.top_left());
        const int32_t width =
            std::max(outer.width(), widest_text(button, {ui::dialog_item_text(dialog, id)}) + button_text_margin);
        const Rect placed{origin.x + shift, origin.y, origin.x + shift + width, origin.y + outer.height()};
        shift += width - outer.width();
        right = std::max(right, placed.right);
        if (placed != Rect{origin.x, origin.y, origin.x + outer.width(), origin.y + outer.height()}) {
            (void)ui::move_window(button, placed);
        }
    }
    const Rect client = ui::client_rect(dialog);
    // Four pixels stay free to the right of the last button: a right edge at 310 in a client area
    // 300 wide widens the window by 14.
    if (right + 4 > client.right) {
        Rect frame = ui::window_rect(dialog);
        frame.right += right + 4 - client.right;
        (void)ui::move_window(dialog, frame);
    }
}

void show_progress(int32_t percent) {
    // The figure only rises within one search. A new search must first put the shown value back to
    // -1, or its early percentages would be ignored.
    if (find.window == WindowId::none || percent <= find.shown_percent) return;
    find.shown_percent = percent;
    (void)ui::set_dialog_item_text(find.window, find_control::progress, std::to_string(percent) + "%");
}

void enable_pause(bool enable) {
    if (find.window == WindowId::none) return;
    (void)ui::enable_window(ui::dialog_item(find.window, find_control::pause), enable);
    // A search stopped while paused leaves the resume text on the button, so the pause text is put
    // back whenever the button is enabled.
    if (enable) set_item_text(find.window, find_control::pause, pause_button_text);
}

// Compares the titles as they are shown, escapes removed, so the order agrees with what the
// learner reads.
bool title_before(const FoundPage& a, const FoundPage& b) {
    return os::compare_text_ignoring_case(page_title(a.page), page_title(b.page)) < 0;
}

// One row for each found page, in the order of the sorted list.
void fill_found_list() {
    const WindowId dialog = find.window;
    (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_RESETCONTENT);
    for (const FoundPage& found : find.found) {
        const std::string title = page_title(found.page);
        (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_ADDSTRING, 0,
                                           reinterpret_cast<ui::LParam>(title.c_str()));
    }
}

// Called by the search for its hits, at the end of each slice and at the end of the search. It may
// run while start_search is still inside the search call, and again later from the background
// task. Hits that name no page are passed over.
int32_t find_hit(SearchNotice notice, const SearchHit* hit) {
    if (notice == SearchNotice::hit && hit != nullptr && hit->page != 0) {
        const FoundPage entry = FoundPage::of(*hit);
        const bool known = std::any_of(find.found.begin(), find.found.end(),
                                       [&entry](const FoundPage& page) { return page.page == entry.page; });
        // Without context a page already listed is dropped, so the match count equals the number
        // of pages; with context each hit counts and gets a row.
        if (!(known && !with_context())) {
            (void)ex_hylk_add_found_page(*hit);
            ex_hylk_set_match_count(ex_hylk_match_count() + 1);
            // Inserting after equal titles keeps pages of the same title in the order they were
            // found, and the vector sorted at every moment.
            find.found.insert(std::upper_bound(find.found.begin(), find.found.end(), entry, title_before), entry);
            // During the first slice the rows are left alone, as start_search fills them once when
            // it is over. Afterwards a new entry may land in the middle, so the whole list box is
            // rebuilt.
            if (find.live) fill_found_list();
        }
    }
    if (notice == SearchNotice::search_end) enable_pause(false);
    show_progress(ex_hylk_search_percent());
    // An answer of 0 would stop the slice.
    return 1;
}

// Replaces any running search by one for the words in the box. The first slice runs inside this
// call; what remains goes on in the background and reports to find_hit.
void start_search(WindowId dialog) {
    std::string words = ui::dialog_item_text(dialog, find_control::words);
    if (words.size() > typed_words_limit) words.resize(typed_words_limit);
    // The old search has to end before the found list is cleared, or its late hits would mix with
    // the new ones.
    ex_hylk_stop_search();
    enable_pause(true);
    // Without words the rows and the found list both stay as they are, so they still correspond.
    if (words.empty()) return;
    (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_RESETCONTENT);
    find.found.clear();
    find.live = false;
    find.shown_percent = -1;
    (void)ui::set_dialog_item_text(dialog, find_control::progress, "");

    PageSearch search;
    // A nonzero option limits the search to the framework around the link's icon; scope 0 means
    // the whole piece.
    search.scope = find.link.search_option_a != 0 ? hl_enclosing_framework(find.link.icon) : 0;
    // The low two bits choose the words, numbered differently from PageWordMode: 0 is both, 1
    // keywords, 2 and 3 display texts. Casting the bits to the enum would give the wrong mode.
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
    // The window may have closed or been replaced during the first slice; its state then no longer
    // belongs to this dialog and must not be touched.
    if (find.window != dialog) return;

    fill_found_list();
    // Set after the list is filled, so that later hits rebuild it on arrival.
    find.live = true;
    if (!find.found.empty()) (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_SETCURSEL, 0);
    (void)ui::send_dialog_item_message(dialog, find_control::words, ui::EM_SETSEL, 0, -1);
    // A short search can be over within its first slice, which leaves nothing to pause.
    if (!ex_hylk_search_running()) enable_pause(false);
}

void go_to_selected_page(WindowId dialog) {
    const ui::LResult selected = ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_GETCURSEL);
    // The list box answers with a negative value when no row is selected.
    if (selected < 0) return;
    const auto index = static_cast<size_t>(selected);
    // The row number is used directly as an index, which holds because the rows are written in the
    // order of the found list.
    if (index >= find.found.size()) return;
    (void)ex_hylk_go_to_page(find.found[index].page, find.link.calls, false);
    if (closes_on_go()) dlg_close_page_windows();
}

// Cancel and the close box close the window with result 2; it then hears that it closes.
void close_find() {
    if (find.window != WindowId::none) dlg_close_woid(find.window, ui::IDCANCEL);
}

// The order matters: the search is ended before the state its callback writes to is reset, and the
// place is stored while the layout that names it is still known.
void find_closing(WindowId window) {
    ex_hylk_stop_search();
    remember_place(window, find.layout);
    find = FindWindow{};
    // When going to a page closes the windows, the highlight is left on, so the found words stay
    // marked on the page reached.
    if (!closes_on_go()) ex_hylk_clear_highlight();
}

// The title in the system's list colours, then, for a hit in display text, the text around the word: the word in
// standard font 2, the rest in font 1, cut at word boundaries to the width left.
void draw_found_item(const WoidDrawItem& item) {
    // The rows are the found pages in order.
    const auto index = static_cast<size_t>(item.item - 1);
    // Rows are counted from 1 here. Row 0 would wrap to a huge index, and a row may also be drawn
    // when the found list no longer holds it; both are skipped.
    if (item.dc == nullptr || item.item < 1 || index >= find.found.size()) return;
    gfx::DeviceContext& dc = *item.dc;
    ui::fill_system(dc, item.rect, item.selected ? ui::COLOR_HIGHLIGHT : ui::COLOR_WINDOW);
    const ColorRef ink = ui::system_color(item.selected ? ui::COLOR_HIGHLIGHTTEXT : ui::COLOR_WINDOWTEXT);
    (void)dc.set_background_mode(gfx::BackgroundMode::transparent);
    const uint32_t align = dc.set_text_align(gfx::text_align::left | gfx::text_align::top);
    int32_t x = item.rect.left + 2;
    // Draws one piece of the row and moves x past it, so that pieces in different fonts follow one
    // another. The width is measured while the piece's own font is still selected.
    const auto out = [&dc, &x, &item, ink](StandardFont font, std::string_view text) {
        const FontSelection selected = fnt_stock_select(dc, font);
        (void)dc.set_text_color(ink);
        (void)ui::draw_label(dc, {x, item.rect.top, item.rect.right, item.rect.bottom}, text,
                             ui::label_flag::no_prefix | ui::label_flag::vcenter);
        x += dc.text_extent(text).width;
    };
    const FoundPage& found = find.found[index];
    out(context_font, page_title(found.page) + "  ");
    std::string line = with_context() ? ex_hylk_text_around(found, context_characters) : std::string{};
    // The first layout, and keyword or whole-icon hits, have no surrounding text, so the title
    // stands alone. The alignment is put back on this way out too.
    if (line.empty()) {
        (void)dc.set_text_align(align);
        return;
    }
    // Words are dropped from the end until the line fits.
    const int32_t room = item.rect.right - x - 2;
    // "the red fox" becomes "the red", then "the", then empty. With no space left the line is
    // emptied, which ends the loop even if the title has used up the whole row.
    while (!line.empty() && fnt_stock_text_width(&dc, context_font, line) > room) {
        const size_t cut = line.find_last_of(' ');
        line.resize(cut == std::string::npos ? 0 : cut);
    }
    // The found word itself is the text around it cut to its own length.
    const int32_t found_length = found.end - found.start + 1;
    const auto word_length = static_cast<size_t>(found_length);
    const size_t word_at = line.find(ex_hylk_text_around(found, word_length));
    // Shortening may have cut the found word away; what remains is then drawn in one font.
    if (word_at == std::string::npos) {
        out(context_font, line);
    } else {
        out(context_font, line.substr(0, word_at));
        out(found_word_font, line.substr(word_at, word_length));
        // substr throws when its start lies past the end, so the start is capped; a word at the
        // very end leaves an empty rest.
        out(context_font, line.substr(std::min(line.size(), word_at + word_length)));
    }
    (void)dc.set_text_align(align);
}

// The taller of the two fonts a row may mix, plus two pixels. Both the measure event and set-up
// use it, so the list box and the drawing agree on the height.
int32_t found_row_height() {
    return std::max(fnt_stock_text_height(context_font), fnt_stock_text_height(found_word_font)) + 2;
}

void init_find(WindowId dialog) {
    find.window = dialog;
    (void)ui::set_window_text(dialog, window_text(find_caption));
    // In the second layout the dialog's own label stays unless the piece supplies a text; the
    // program's string is not used there.
    if (!with_context() || nd_lock_prop(nd_running_root(), words_label_text.item)) {
        set_item_text(dialog, find_control::words_label, words_label_text);
    }
    set_item_text(dialog, find_control::pages_label, pages_label_text);
    set_item_text(dialog, find_control::find, find_button_text);
    set_item_text(dialog, find_control::go_to_page, go_button_text);
    set_item_text(dialog, find_control::cancel, cancel_button_text);
    // The pause button is as wide as the wider of its two texts.
    set_item_text(dialog, find_control::pause, resume_button_text);
    // Fitted once with each text on the pause button. As widths never shrink, the wider text
    // decides and toggling later needs no new layout.
    fit_buttons(dialog, {find_control::find, find_control::go_to_page, find_control::pause, find_control::cancel});
    set_item_text(dialog, find_control::pause, pause_button_text);
    fit_buttons(dialog, {find_control::find, find_control::go_to_page, find_control::pause, find_control::cancel});
    (void)ui::enable_window(ui::dialog_item(dialog, find_control::pause), false);
    (void)ui::send_dialog_item_message(dialog, find_control::pages, ui::LB_SETITEMHEIGHT, 0, found_row_height());
    restore_place(dialog, find.remembered);

    Value words;
    // The link's expression supplies the first words; if it cannot be evaluated, the box stays as
    // it was created.
    if (ex_eval_property(find.link.expression_icon, find.link.expression, words) == EvError::none) {
        (void)ui::set_dialog_item_text(dialog, find_control::words, ev_value_text(words));
    }
    // The box itself is asked, so an expression that yields an empty text starts no search even
    // when the link wants one at once.
    if (!ui::dialog_item_text(dialog, find_control::words).empty() && find.link.search_option_c != 0) {
        start_search(dialog);
    }
}

int32_t find_control_event(WoidEvent& event) {
    const WindowId dialog = event.window;
    switch (event.reason) {
        case woid_reason::measure_item: return found_row_height();
        case woid_reason::draw_item:
            if (event.pointer != nullptr) draw_found_item(*static_cast<const WoidDrawItem*>(event.pointer));
            return 0;
        case woid_reason::double_click:
            if (event.item == find_control::pages) go_to_selected_page(dialog);
            return 0;
        case woid_reason::pressed: break;
        default: return 0;
    }
    switch (event.item) {
        case find_control::find: start_search(dialog); break;
        case find_control::go_to_page: go_to_selected_page(dialog); break;
        case find_control::pause: {
            const int32_t now = ex_hylk_toggle_search();
            // The button names what a press would do next: pause while the search runs, resume
            // while it is paused. With 0 no search runs and the text stays.
            if (now != 0) set_item_text(dialog, event.item, now > 0 ? pause_button_text : resume_button_text);
            break;
        }
        case find_control::cancel: close_find(); break;
        default: break;
    }
    return 0;
}

// Serves both Find layouts; the layout in the shared state tells under which name a place is
// stored.
int32_t find_handler(int32_t code, WoidEvent& event) {
    switch (code) {
        case woid_event::set_up: init_find(event.window); return 1;
        case woid_event::control: return find_control_event(event);
        case woid_event::close_box: close_find(); return 0;
        case woid_event::closing: find_closing(event.window); return 0;
        case woid_event::moved:
        // These events also come while the window is being made, which is why the place to restore
        // is read before creation.
        case woid_event::resized: remember_place(event.window, find.layout); return 0;
        // The stage and the other windows stay usable while Find is open.
        case woid_event::modality: return woid_stays_enabled;
        default: return dlg_woid_default_handler(code, event);
    }
}

// The titles listed.
std::vector<std::string> fill_recent_list() {
    std::vector<std::string> titles;
    if (recent == WindowId::none) return titles;
    (void)ui::send_dialog_item_message(recent, recent_list, ui::LB_RESETCONTENT);
    const int32_t wanted = nd_get_property(nd_running_root(), selector::piece::recent_pages_count);
    const auto count = static_cast<int32_t>(ex_hist_count());
    // A setting of 0 or less lists the whole history; 10 with a history of 4 lists 4.
    const int32_t shown = wanted > 0 ? std::min(wanted, count) : count;
    for (int32_t n = 1; n <= shown; ++n) {
        const IconId page = ex_hist_page_back(n);
        const std::string title = page_title(page);
        const ui::LResult index = ui::send_dialog_item_message(recent, recent_list, ui::LB_ADDSTRING, 0,
                                                               reinterpret_cast<ui::LParam>(title.c_str()));
        // The page goes with the row the list box reports, so a selected row gives its page
        // without asking the history again, which may have changed since. A negative index means
        // the row was not added.
        if (index >= 0) {
            (void)ui::send_dialog_item_message(recent, recent_list, ui::LB_SETITEMDATA, static_cast<ui::WParam>(index),
                                               static_cast<ui::LParam>(page));
        }
        titles.push_back(title);
    }
    return titles;
}

// Without a remembered place the window takes the size its list needs: a row for every page, three at least, as
// many as the stage has room for, and each title in full; it is never narrower than its caption made it.
void fit_recent_to_list(WindowId window, const std::vector<std::string>& titles) {
    const WindowId list = ui::dialog_item(window, recent_list);
    if (list == WindowId::none) return;
    const auto count = static_cast<int32_t>(titles.size());
    const Rect frame = ui::window_rect(window);
    const Size client = ui::client_rect(window).size();
    const Size around{frame.width() - client.width, frame.height() - client.height};
    const Size room = wnd_get_client_size(wnd_main_window());
    const int32_t most_height = room.height > 0 ? room.height - 2 * recent_inset : ui::system_metric(ui::SM_CYSCREEN);
    // At least 1, because a failed query is negative and the height is divided by below.
    const auto row = static_cast<int32_t>(std::max<ui::LResult>(1, ui::send_message(list, ui::LB_GETITEMHEIGHT)));
    // With a stage 480 high and 30 of frame, (480 - 8 - 30) / 16 gives 27 rows, so 40 pages show
    // 27 and a scroll bar. The lower limit of three also keeps the bounds of the clamp in order.
    const int32_t rows_in_room = std::max(recent_rows_at_least, (most_height - around.height) / row);
    const int32_t rows = std::clamp(count, recent_rows_at_least, rows_in_room);
    int32_t width = widest_text(list, titles) + list_text_margin + around.width;
    // A vertical scroll bar takes its width from the list, so it is added when some rows do not
    // fit.
    if (count > rows) width += ui::system_metric(ui::SM_CXVSCROLL);
    width = std::min(std::max(width, frame.width()), ui::system_metric(ui::SM_CXSCREEN));
    (void)ui::move_window(window, Rect::at(frame.top_left(), {width, rows * row + around.height}));
}

void close_recent() {
    if (recent != WindowId::none) dlg_close_woid(recent, ui::IDCANCEL);
}

// Takes the page from the row's item data, as the found list of the other window plays no part
// here.
void go_back_to_selected(WindowId dialog) {
    const ui::LResult selected = ui::send_dialog_item_message(dialog, recent_list, ui::LB_GETCURSEL);
    if (selected < 0) return;
    const auto page = static_cast<IconId>(
        ui::send_dialog_item_message(dialog, recent_list, ui::LB_GETITEMDATA, static_cast<ui::WParam>(selected)));
    // Going back through the history adds nothing to it.
    (void)ex_hylk_go_to_page(page, false, true);
    if (closes_on_go()) close_recent();
}

// Below left, where it does not cover the Find window at the top right.
int32_t place_below_left(WoidEvent& event) {
    const Size room = wnd_get_client_size(wnd_main_window());
    event.x = recent_inset;
    // With a stage 480 high and a window 200 high this gives 480 - 4 - 200 = 276; a window taller
    // than the stage starts at the top instead.
    event.y = std::max(0, room.height - recent_inset - ui::window_rect(event.window).height());
    return dlg_woid_dispatch(woid_event::place_at, event);
}

int32_t recent_handler(int32_t code, WoidEvent& event) {
    switch (code) {
        case woid_event::set_up: {
            recent = event.window;
            const std::string caption = window_text(recent_caption);
            (void)ui::set_window_text(event.window, caption);
            fit_caption(event.window, caption);
            const std::vector<std::string> titles = fill_recent_list();
            // A remembered place is used exactly, size included; otherwise the size must be
            // settled first, since the placing below left depends on the height.
            if (recent_remembered) {
                (void)ui::move_window(event.window, *recent_remembered);
            } else {
                fit_recent_to_list(event.window, titles);
                // Placing writes a position into the event, so it works on a copy and leaves the
                // set-up event unchanged.
                WoidEvent placing = event;
                (void)place_below_left(placing);
            }
            (void)ui::move_window(ui::dialog_item(event.window, recent_list), ui::client_rect(event.window));
            return 1;
        }
        case woid_event::control:
            if (event.item == recent_list && event.reason == woid_reason::double_click)
                go_back_to_selected(event.window);
            return 0;
        case woid_event::place_default: return place_below_left(event);
        case woid_event::close_box: close_recent(); return 0;
        case woid_event::closing:
            remember_place(event.window, NavWindow::recent_pages);
            // From here on a refresh finds no window and leaves the list alone.
            recent = WindowId::none;
            return 0;
        case woid_event::moved:
        // The list fills the client area, so it is resized along with the window.
        case woid_event::resized:
            (void)ui::move_window(ui::dialog_item(event.window, recent_list), ui::client_rect(event.window));
            remember_place(event.window, NavWindow::recent_pages);
            return 0;
        case woid_event::modality: return woid_stays_enabled;
        default: return dlg_woid_default_handler(code, event);
    }
}

// Both open functions call this first; the flag makes later calls do nothing.
void install_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    dlg_set_woid_handler(static_cast<int16_t>(NavWindow::find), find_handler);
    dlg_set_woid_handler(static_cast<int16_t>(NavWindow::find_second_layout), find_handler);
    dlg_set_woid_handler(static_cast<int16_t>(NavWindow::recent_pages), recent_handler);
}

}  // namespace

WindowId dlg_open_find(const NavLink& link) {
    install_handlers();
    const NavWindow layout = link.second_find_layout != 0 ? NavWindow::find_second_layout : NavWindow::find;
    if (find.window != WindowId::none) {
        // Same layout: the window is raised with the new link, while its words and results stay.
        // The new link takes effect from the next search or jump.
        if (find.layout == layout) {
            find.link = link;
            (void)ui::set_window_pos(find.window, {ui::Stacking::top}, {},
                                     ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
            return find.window;
        }
        // The two layouts are different dialogs sharing one state, so the open one has to close
        // before the state is set up for the other.
        close_find();
    }
    find = FindWindow{};
    find.layout = layout;
    find.link = link;
    // Must come before creation, when move and resize events start to overwrite the stored place.
    find.remembered = remembered_place(layout);
    const WindowId window = dlg_create_woid(static_cast<int16_t>(layout), 0, nullptr);
    // If creation fails, the prepared link and layout are dropped, so no half-filled state
    // remains.
    if (window == WindowId::none) find = FindWindow{};
    return window;
}

WindowId dlg_open_recent_pages() {
    install_handlers();
    // A window that went with the windows of its session, without closing itself, is forgotten.
    if (!ui::is_window(recent)) recent = WindowId::none;
    if (recent != WindowId::none) {
        (void)ui::set_window_pos(recent, {ui::Stacking::top}, {}, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
        return recent;
    }
    // Kept in a variable because the set-up event, which arrives during creation, decides by it
    // between restoring and fitting.
    recent_remembered = remembered_place(NavWindow::recent_pages);
    return dlg_create_woid(static_cast<int16_t>(NavWindow::recent_pages), 0, nullptr);
}

void dlg_refresh_recent_pages() { (void)fill_recent_list(); }

// Each close is skipped when its window is not open, so this may be called with one, both or
// neither.
void dlg_close_page_windows() {
    close_find();
    close_recent();
}

WindowId dlg_find_window() { return find.window; }

WindowId dlg_recent_pages_window() { return recent; }

}  // namespace qs
