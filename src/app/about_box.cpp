/*
 * Runs a modal dialog whose picture and version line are painted by its own window procedure.
 * app_show_about registers the window class when it is not there yet and starts the dialog; the
 * procedure then sizes the box on WM_CREATE, paints it on WM_PAINT and ends it on input or the
 * timer. Placing and painting each read the layout record again, so no state is kept here between
 * messages.
 */
#include "app/about_box.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/messages/resource_text.h"
#include "foundation/messages/window_table.h"
#include "foundation/utilities/beep.h"
#include "foundation/utilities/os_version.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/os/resources.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/program_artwork.h"
#include "presentation/text/standard_fonts.h"

namespace qs {

namespace {

constexpr std::string_view layout_resource = "records/about_layout.txt";
// Compared as text with a line's word, so the record must spell it exactly this way.
constexpr std::string_view layout_id = "261";
constexpr std::string_view dialog_layout = "about";
// The picture for screens of 256 colours or more, and the one for fewer.
constexpr int32_t deep_picture = 2;
constexpr int32_t shallow_picture = 4;
constexpr uint16_t deep_screen_bits = 8;
constexpr uint32_t close_timer = 1;
constexpr uint32_t close_after_ms = 3000;
constexpr StandardFont version_font{1};
// Arrows, Tab, every key and characters: the box takes all the keyboard has.
constexpr ui::LResult wants_every_key = 135;

// Splits at spaces alone, and a run of them counts as one: "  12 7" gives {12, 7}. Each word must
// begin with a number, since std::stol throws on one that does not.
std::vector<int32_t> words_of(std::string_view text) {
    std::vector<int32_t> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ') ++at;
        // Trailing spaces leave an empty word, on which std::stol would throw.
        if (at == start) break;
        words.push_back(static_cast<int32_t>(std::stol(std::string(text.substr(start, at - start)))));
    }
    return words;
}

// Sized to the picture area inside the dialog frame, and centred on the screen.
bool place(WindowId window) {
    const std::optional<AboutLayout> layout = app_about_layout();
    if (!layout) return false;
    const int32_t frame_x = ui::system_metric(ui::SM_CXDLGFRAME);
    const int32_t frame_y = ui::system_metric(ui::SM_CYDLGFRAME);
    // Half the screen less half the area centres the client area, and the frame then moves the
    // outer edge further left. On a screen 1024 wide, an area of 400 and a frame of 3 give x = 512
    // - 200 - 3 = 309 and a width of 406, so the window spans 309 to 715 around 512.
    const int32_t x = ui::system_metric(ui::SM_CXSCREEN) / 2 - layout->area.width / 2 - frame_x;
    const int32_t y = ui::system_metric(ui::SM_CYSCREEN) / 2 - layout->area.height / 2 - frame_y;
    return ui::move_window(window,
                           Rect::at({x, y}, {layout->area.width + 2 * frame_x, layout->area.height + 2 * frame_y}));
}

void paint(WindowId window) {
    ui::PaintDc dc(window);
    if (!dc) return;
    const std::optional<AboutLayout> layout = app_about_layout();
    if (!layout) return;
    const Rect client = ui::client_rect(window);
    // The box reaches from the layout's point to the client's far edges, so the picture is centred
    // in that remainder and not in the whole client area.
    const Rect box{layout->picture_box.x, layout->picture_box.y, client.right, client.bottom};
    const bool deep = ui::system_look().bits_per_pixel >= deep_screen_bits;
    // Only the shallow picture gets a white ground; the deep one lies on the grey from
    // WM_ERASEBKGND.
    if (!deep) (void)dc->fill_rect(box, gfx::stock::white_brush());
    // The palette is selected before the copy because it affects only what is drawn afterwards.
    if (clr_get_palette()) clr_select_palette(*dc);
    // Without a picture only the copy is skipped; the version line is still drawn.
    if (const std::shared_ptr<gfx::Bitmap> picture = art_bitmap(deep ? deep_picture : shallow_picture)) {
        const Size size = picture->size();
        // A box from 100 to 400 and a picture 200 wide give 100 + (300 - 200) / 2 = 150. A picture
        // larger than the box makes the offset negative and overhangs both sides alike.
        const Point at{box.left + (box.width() - size.width) / 2, box.top + (box.height() - size.height) / 2};
        gfx::DeviceContext source = gfx::DeviceContext::compatible_with(*dc);
        (void)source.select_bitmap(picture);
        (void)dc->bit_blt(at, size, &source, {}, gfx::rop::srccopy);
    }
    (void)fnt_stock_text_out(*dc, version_font, layout->version.x, layout->version.y, ut_version_text());
}

}  // namespace

// The first line with the id decides: its six numbers are the area, the picture point and the
// version point, two each. Further numbers are ignored; fewer than six give no layout, even if a
// later line is complete.
std::optional<AboutLayout> app_about_layout() {
    for (const ResourceLine& line : parse_resource_lines(os::find_resource(layout_resource)).lines) {
        if (line.word != layout_id) continue;
        const std::vector<int32_t> words = words_of(line.text);
        if (words.size() < 6) return std::nullopt;
        return AboutLayout{{words[0], words[1]}, {words[2], words[3]}, {words[4], words[5]}};
    }
    return std::nullopt;
}

ui::LResult app_about_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam) {
    switch (message) {
        case ui::WM_CREATE:
            // A failed placement does not stop the creation. The box then comes up without picture
            // or text, as paint needs the same layout, and still closes by the timer.
            if (!place(window)) ut_beep_default();
            (void)ui::set_timer(window, close_timer, close_after_ms);
            (void)ui::set_focus(window);
            return 0;
        case ui::WM_PAINT: paint(window); return 0;
        // The answer 1 says that the background is done, so the class's own brush is not laid over
        // the grey.
        case ui::WM_ERASEBKGND: ui::fill_client(window, ui::client_rect(window), rgb(192, 192, 192)); return 1;
        // Without this answer the dialog's keyboard handling would keep keys such as Tab for
        // itself, and they would not arrive as WM_KEYDOWN.
        case ui::WM_GETDLGCODE: return wants_every_key;
        case ui::WM_TIMER:
        case ui::WM_KEYDOWN:
        case ui::WM_COMMAND:
        case ui::WM_LBUTTONDOWN:
        case ui::WM_RBUTTONDOWN:
        case ui::WM_MBUTTONDOWN: (void)ui::end_dialog(window, 0); return 0;
        // A click or key can end the box before the three seconds are up, with the timer still
        // running.
        case ui::WM_DESTROY: (void)ui::kill_timer(window, close_timer); return 0;
        default: return ui::def_dialog_proc(window, message, wparam, lparam);
    }
}

void app_show_about() {
    // The class stays registered after the box closes, so later calls skip this step.
    if (ui::find_class(about_class_name) == nullptr &&
        !ui::register_class({.name = std::string(about_class_name),
                             .procedure = app_about_proc,
                             .window_extra = ui::DLGWINDOWEXTRA,
                             .cursor = ui::load_cursor(ui::IDC_ARROW),
                             .background = ui::ClassBackground::of_system(ui::COLOR_WINDOW)})) {
        ut_beep_default();
        return;
    }
    const std::optional<ui::DialogTemplate> layout = ui::find_dialog_template(dialog_layout);
    // The dialog procedure passed here handles nothing, because the class's procedure does the
    // work. An ordinary close gives the 0 from end_dialog, so -1 can only mean that the box was
    // not shown.
    if (!layout || ui::dialog_box(*layout, wnd_main_window(), [](WindowId, ui::MessageId, ui::WParam, ui::LParam) {
                       return ui::LResult{0};
                   }) == -1) {
        ut_beep_default();
    }
}

}  // namespace qs
