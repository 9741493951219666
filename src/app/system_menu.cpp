#include "app/system_menu.h"

#include <string>
#include <vector>

#include "foundation/messages/string_table.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/resources.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/windows.h"

namespace qs {

namespace {

constexpr StringId about_text{6700};
constexpr std::string_view box_artwork = "artwork/system_menu.txt";
constexpr int32_t box_size = 16;
// An item's text is copied up to this many characters.
constexpr size_t item_text_room = 256;
// Of an item's state, what the copy keeps.
constexpr ui::MenuFlags copied_state = ui::MF_GRAYED | ui::MF_DISABLED | ui::MF_CHECKED | ui::MF_SEPARATOR;

struct SystemMenu {
    ui::MenuId copy = ui::MenuId::none;
    std::shared_ptr<const gfx::Bitmap> bitmap;
};
SystemMenu menu_state;

Pixel artwork_pixel(char c) {
    switch (c) {
        case '#': return pixel_of(colors::black);
        case 'o': return pixel_of(colors::white);
        case '-': return pixel_of(ui::system_color(ui::COLOR_BTNSHADOW));
        default: return pixel_of(ui::system_color(ui::COLOR_MENU));
    }
}

// The artwork's rows, without its comments.
std::vector<std::string_view> artwork_rows() {
    std::vector<std::string_view> rows;
    std::string_view source = os::find_resource(box_artwork);
    while (!source.empty()) {
        const size_t end = source.find('\n');
        const std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
        if (!line.empty() && line.front() != '#') rows.push_back(line);
    }
    return rows;
}

void enable(ui::MenuId menu, int32_t position, bool enabled) {
    (void)ui::enable_menu_item(menu, static_cast<uint32_t>(position),
                               ui::MF_BYPOSITION | (enabled ? ui::MF_ENABLED : ui::MF_GRAYED));
}

}  // namespace

std::shared_ptr<const gfx::Bitmap> app_make_sysmenu_bitmap() {
    const std::vector<std::string_view> rows = artwork_rows();
    if (rows.size() != static_cast<size_t>(box_size)) return nullptr;
    const bool new_shell = ut_new_shell();
    const int32_t width = new_shell ? box_size : box_size + 1;
    auto bitmap = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{width, box_size});
    for (int32_t y = 0; y < box_size; ++y) {
        Pixel* row = bitmap->row32(y);
        const std::string_view line = rows[static_cast<size_t>(y)];
        for (int32_t x = 0; x < box_size; ++x) {
            row[x] = artwork_pixel(static_cast<size_t>(x) < line.size() ? line[static_cast<size_t>(x)] : '.');
        }
        // The older shell's boxes are divided from what follows by a line of their own.
        if (!new_shell) row[box_size] = pixel_of(colors::black);
    }
    return bitmap;
}

void app_sysmenu_append(ui::MenuId menu, uint32_t command, std::string_view text) {
    if (ui::menu_state(menu, command, ui::MF_BYCOMMAND) != ui::menu_item_absent) return;
    (void)ui::append_menu(menu, ui::MF_SEPARATOR, 0, {});
    (void)ui::append_menu(menu, ui::MF_STRING, command, text);
}

bool app_sysmenu_init(WindowId main_window) {
    const ui::MenuId system = ui::system_menu(main_window, false);
    if (system == ui::MenuId::none) return false;
    menu_state.bitmap = app_make_sysmenu_bitmap();
    if (!menu_state.bitmap) return false;
    menu_state.copy = ui::create_popup_menu();
    if (menu_state.copy == ui::MenuId::none) return false;
    app_sysmenu_append(system, about_command, res_string(about_text));
    const int32_t count = ui::menu_item_count(system);
    for (int32_t position = 0; position < count; ++position) {
        const auto where = static_cast<uint32_t>(position);
        const uint32_t state = ui::menu_state(system, where, ui::MF_BYPOSITION);
        std::string text = ui::menu_string(system, where, ui::MF_BYPOSITION).value_or(std::string{});
        if (text.size() > item_text_room) text.resize(item_text_room);
        if (!ui::append_menu(menu_state.copy, state & copied_state, ui::menu_item_id(system, position), text)) {
            return false;
        }
    }
    return true;
}

void app_sysmenu_term() {
    if (menu_state.copy != ui::MenuId::none) (void)ui::destroy_menu(menu_state.copy);
    menu_state = SystemMenu{};
}

ui::MenuId app_sysmenu_copy() { return menu_state.copy; }

const std::shared_ptr<const gfx::Bitmap>& app_sysmenu_bitmap() { return menu_state.bitmap; }

void app_sysmenu_update(WindowId window, ui::MenuId menu) {
    const ui::WindowStyle style = ui::window_style(window);
    const bool maximized = ui::is_maximized(window);
    const bool minimized = ui::is_minimized(window);
    const int32_t count = ui::menu_item_count(menu);
    for (int32_t position = 0; position < count; ++position) {
        if (ui::menu_state(menu, static_cast<uint32_t>(position), ui::MF_BYPOSITION) & ui::MF_SEPARATOR) continue;
        switch (ui::menu_item_id(menu, position)) {
            case ui::SC_SIZE: enable(menu, position, (style & ui::WS_THICKFRAME) && !maximized && !minimized); break;
            case ui::SC_MOVE: enable(menu, position, !maximized); break;
            case ui::SC_MINIMIZE: enable(menu, position, (style & ui::WS_MINIMIZEBOX) && !minimized); break;
            case ui::SC_MAXIMIZE:
                enable(menu, position, !ut_new_shell() && (style & ui::WS_MAXIMIZEBOX) && !maximized);
                break;
            case ui::SC_RESTORE: enable(menu, position, maximized || minimized); break;
            default: enable(menu, position, true); break;
        }
    }
}

}  // namespace qs
