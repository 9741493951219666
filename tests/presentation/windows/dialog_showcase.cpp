// A stage with the floating dialogs over it, on the real host, for looking at them: "old" as the argument shows the
// older shell's own captions. Not a test: it runs until the stage is closed.
#include <cstdio>
#include <string_view>

#include "foundation/messages/window_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/host/sdl_host.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/windows/dialog_controls.h"
#include "presentation/windows/floating_dialogs.h"

namespace {

using namespace qs;
using namespace qs::ui;

constexpr int16_t find_layout = 100;
constexpr int16_t recent_layout = 102;
// Item numbers belong to their layout, so 3 is the edit field in the find layout and the list in
// the recent one.
constexpr int32_t words_field = 3;
constexpr int32_t pages_list = 4;
constexpr int32_t recent_list = 3;

// Draws one row of the pages list, which leaves its painting to the handler. The whole row is
// filled first, so a row that loses the selection doesn't keep the highlight colour behind its
// text.
void draw_page(const WoidDrawItem& item) {
    if (!item.dc) return;
    const bool selected = item.selected;
    item.dc->fill_rect(item.rect, gfx::Brush::solid(system_color(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW)));
    // Without this the text would paint its own background box over the fill just made.
    item.dc->set_background_mode(gfx::BackgroundMode::transparent);
    item.dc->set_text_color(system_color(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    (void)item.dc->text_out({item.rect.left + 2, item.rect.top + 1}, item.text);
}

// Fills the find dialog and draws its list. Set-up answers 1 because an answer of 0 would make the
// creation fail.
int32_t find_handler(int32_t code, WoidEvent& event) {
    switch (code) {
        case woid_event::set_up:
            dlg_set_item_text(event.window, words_field, "river");
            for (const char* page : {"Rivers of Europe", "The water cycle", "Deltas and estuaries"})
                (void)dlg_list_add(event.window, pages_list, page, 0);
            // List positions count from 1, so this selects "Rivers of Europe"; 0 would mean no
            // selection.
            dlg_list_set_selection(event.window, pages_list, 1);
            return 1;
        case woid_event::control:
            // The answer to this question is the row height, which has to leave room for the text
            // that draw_page starts one pixel down.
            if (event.reason == woid_reason::measure_item) return 14;
            if (event.reason == woid_reason::draw_item) {
                draw_page(*static_cast<const WoidDrawItem*>(event.pointer));
                return 0;
            }
            // Other control events, such as a pressed button, go on to the default handler below.
            break;
        default: break;
    }
    return dlg_woid_default_handler(code, event);
}

int32_t recent_handler(int32_t code, WoidEvent& event) {
    if (code == woid_event::set_up) {
        for (const char* page : {"Deltas and estuaries", "Rivers of Europe", "Contents"})
            (void)dlg_list_add(event.window, recent_list, page, 0);
        return 1;
    }
    // With this answer the dialog stays usable when another floating dialog opens and disables the
    // windows round it.
    if (code == woid_event::modality) return woid_stays_enabled;
    return dlg_woid_default_handler(code, event);
}

LResult stage_procedure(WindowId window, MessageId message, WParam wparam, LParam lparam) {
    // Closing the stage ends the program: the quit message makes get_message return false, and the
    // loop in main stops.
    if (message == WM_DESTROY) post_quit_message(0);
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
    // The version is reported before the host starts and the dialog classes are registered, so
    // that whatever depends on the shell sees the older one from the beginning.
    if (argc > 1 && std::string_view(argv[1]) == "old")
        ut_set_version_report(VersionReport{0x3303, VersionReport::Extended{2, 3, 51}});
    auto started = host::start_sdl_host();
    if (!started) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    host::Installed installed(**started);
    ui_start(**started);
    fnt_startup();
    wnd_init_table();
    if (!dlg_register_classes()) return 1;
    (void)register_class({.name = "Stage",
                          .procedure = stage_procedure,
                          .background = ClassBackground::of_color(rgb(0x30, 0x60, 0x90))});
    const WindowId stage = create_window({.class_name = "Stage",
                                          .text = "Stage",
                                          .style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                          .rect = {20, 20, 680, 520}});
    wnd_set_main_window(stage);
    // Both handlers must be in place before the dialogs are created, since a layout without a
    // handler can't be set up.
    dlg_set_woid_handler(find_layout, find_handler);
    dlg_set_woid_handler(recent_layout, recent_handler);
    // A given point places the dialog inside the main window; the find dialog gets a null pointer
    // instead and goes to its default place in the top right corner.
    const Point left_top{12, 12};
    (void)dlg_create_woid(recent_layout, 0, &left_top);
    const WindowId find = dlg_create_woid(find_layout, 0, nullptr);
    // The position is printed so that the default placement can be checked against the width of
    // the stage.
    const Rect placed = window_rect(find);
    std::fprintf(stderr, "find at %d,%d %dx%d, stage client %d wide\n", placed.left, placed.top, placed.width(),
                 placed.height(), client_rect(stage).width());
    Message message;
    while (get_message(message)) {
        // The active dialog sees each message first, which is what makes Tab, Enter and Escape
        // work in it. A message it has taken must not be dispatched a second time.
        if (const WindowId dialog = dlg_active_woid(); dialog != WindowId::none && is_dialog_message(dialog, message))
            continue;
        translate_message(message);
        dispatch_message(message);
    }
    fnt_shutdown();
    ui_stop();
    return 0;
}
