/*
 * Answers questions about the system's version, metrics, colours and menu font out of constant
 * tables, the current host's screen and two pieces of changeable state, the look and the colour
 * overrides. Metrics that depend on the screen are worked out afresh at each call, and the others
 * come from a search of a table. The two setters that notify windows store the new state first and
 * send their messages afterwards, so a handler that asks again gets the new answer.
 */
#include "platform/ui/system_metrics.h"

#include <array>
#include <iterator>
#include <optional>

#include "platform/host/host.h"
#include "platform/ui/messages.h"
#include "platform/ui/windows.h"

namespace qs::ui {

namespace {

// Starts with the defaults of SystemLook and is replaced whole by set_system_look, so a reference
// from system_look shows later changes.
SystemLook look;

// The grey bevelled look of the time, one colour per index.
constexpr ColorRef colors[system_color_count] = {
    rgb(192, 192, 192),  // scroll bar
    rgb(0, 128, 128),    // desktop
    rgb(0, 0, 128),      // active caption
    rgb(128, 128, 128),  // inactive caption
    rgb(192, 192, 192),  // menu
    rgb(255, 255, 255),  // window
    rgb(0, 0, 0),        // window frame
    rgb(0, 0, 0),        // menu text
    rgb(0, 0, 0),        // window text
    rgb(255, 255, 255),  // caption text
    rgb(192, 192, 192),  // active border
    rgb(192, 192, 192),  // inactive border
    rgb(128, 128, 128),  // application workspace
    rgb(0, 0, 128),      // highlight
    rgb(255, 255, 255),  // highlight text
    rgb(192, 192, 192),  // button face
    rgb(128, 128, 128),  // button shadow
    rgb(128, 128, 128),  // grey text
    rgb(0, 0, 0),        // button text
    rgb(192, 192, 192),  // inactive caption text
    rgb(255, 255, 255),  // button highlight
    rgb(0, 0, 0),        // 3D dark shadow
    rgb(223, 223, 223),  // 3D light
    rgb(0, 0, 0),        // tooltip text
    rgb(255, 255, 225),  // tooltip background
};

// What SetSysColors has put in place of the table's colours.
std::array<std::optional<ColorRef>, system_color_count> changed_colors;

struct Metric {
    MetricIndex index;
    int32_t value;
};

// The frame metrics are nominal: caption 20, menu bar 17, border 1.
constexpr Metric fixed_metrics[] = {
    {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16},    {SM_CYCAPTION, 20},  {SM_CXBORDER, 1},    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 1},   {SM_CYDLGFRAME, 1},    {SM_CYVTHUMB, 16},   {SM_CXHTHUMB, 16},   {SM_CXICON, 32},
    {SM_CYICON, 32},      {SM_CXCURSOR, 32},     {SM_CYCURSOR, 32},   {SM_CYMENU, 17},     {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},   {SM_SWAPBUTTON, 0},    {SM_CXMIN, 112},     {SM_CYMIN, 27},      {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},      {SM_CXFRAME, 1},       {SM_CYFRAME, 1},     {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},
    {SM_CXEDGE, 2},       {SM_CYEDGE, 2},        {SM_CXSMICON, 16},   {SM_CYSMICON, 16},   {SM_CYSMCAPTION, 16},
    {SM_CXSMSIZE, 12},    {SM_CYSMSIZE, 14},     {SM_CXMENUSIZE, 18}, {SM_CYMENUSIZE, 18}, {SM_CXMENUCHECK, 13},
    {SM_CYMENUCHECK, 13}, {SM_CMOUSEBUTTONS, 3},
};

}  // namespace

const SystemLook& system_look() { return look; }

void set_system_look(const SystemLook& changed) {
    // Both comparisons must come before the assignment, as afterwards there is nothing left to
    // compare with.
    const bool colors_changed = changed.shell != look.shell;
    const bool depth_changed = changed.bits_per_pixel != look.bits_per_pixel;
    look = changed;
    if (!colors_changed && !depth_changed) return;
    // The list is a copy, so a handler may create or destroy windows during the loop. It is empty
    // before ui_start, so a look can be chosen early without sending anything.
    for (const WindowId window : top_level_windows()) {
        if (colors_changed) send_message(window, WM_SYSCOLORCHANGE);
        if (depth_changed) {
            // WM_DISPLAYCHANGE carries the depth in wParam and the width and height in the two
            // words of lParam. Without a host the size given is 800 by 600.
            const Size screen = host::current() ? host::current()->screen().size : Size{800, 600};
            send_message(window, WM_DISPLAYCHANGE, look.bits_per_pixel,
                         make_lparam(static_cast<uint16_t>(screen.width), static_cast<uint16_t>(screen.height)));
        }
    }
}

uint32_t system_version() {
    constexpr uint32_t major = 4, minor = 0, build = 1381;
    // GetVersion's layout: 1381 << 16 | 0 << 8 | 4 is 0x05650004, with the major version in the
    // lowest byte.
    return build << 16 | minor << 8 | major;
}

int32_t system_metric(MetricIndex index) {
    // Without a host the default Screen gives the measures.
    const host::Screen screen = host::current() ? host::current()->screen() : host::Screen{};
    switch (index) {
        case SM_CXSCREEN: return screen.size.width;
        case SM_CYSCREEN: return screen.size.height;
        case SM_CXFULLSCREEN: return screen.work_area.width();
        // The inner call ends in the fixed table, so it goes one level deep: a work area 580 high
        // gives 580 - 20 = 560.
        case SM_CYFULLSCREEN: return screen.work_area.height() - system_metric(SM_CYCAPTION);
        // One frame on either side, so a work area 800 wide gives 802. show_window places a
        // maximized window by the same sum.
        case SM_CXMAXIMIZED: return screen.work_area.width() + 2 * system_metric(SM_CXFRAME);
        case SM_CYMAXIMIZED: return screen.work_area.height() + 2 * system_metric(SM_CYFRAME);
        default: break;
    }
    for (const Metric& metric : fixed_metrics)
        if (metric.index == index) return metric.value;
    return 0;
}

Rect work_area() { return host::current() ? host::current()->screen().work_area : host::Screen{}.work_area; }

ColorRef system_color(ColorIndex index) {
    // The index is signed, so a negative one must be turned away before the cast to size_t makes
    // it huge.
    if (index < 0 || index >= system_color_count) return colors::black;
    return changed_colors[static_cast<size_t>(index)].value_or(colors[index]);
}

void set_system_colors(std::span<const ColorIndex> indices, std::span<const ColorRef> values) {
    bool changed = false;
    // Runs to the end of the shorter span, so a surplus index or value is ignored. If an index
    // comes twice, the later value stays.
    for (size_t i = 0; i < indices.size() && i < values.size(); ++i) {
        const ColorIndex index = indices[i];
        if (index < 0 || index >= system_color_count) continue;
        changed_colors[static_cast<size_t>(index)] = values[i];
        changed = true;
    }
    // One message to each window once the whole batch is stored, and none if no index was valid. A
    // colour set to the value it already had still counts as changed.
    if (!changed) return;
    for (const WindowId window : top_level_windows()) send_message(window, WM_SYSCOLORCHANGE);
}

void reset_system_colors() { changed_colors.fill(std::nullopt); }

gfx::LogFont menu_font() {
    gfx::LogFont font;
    // As in a LOGFONT, a negative height measures the characters without internal leading: 8
    // points at 96 dots per inch is 8 * 96 / 72 = 10.67, rounded to 11.
    font.height = -11;
    font.weight = gfx::font_weight::normal;
    font.face_name = "MS Sans Serif";
    return font;
}

}  // namespace qs::ui
