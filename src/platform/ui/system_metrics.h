// What the system reports about itself: its version, its metrics (GetSystemMetrics), its colours (GetSysColor) and
// the screen's depth. The player sees Windows NT 4.0 with the newer shell on a true-colour screen; tests can choose
// the older shell and a 256-colour palette display. Metrics and colours change only here.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"

namespace qs::ui {

enum class Shell : uint8_t { old, newer };

struct SystemLook {
    Shell shell = Shell::newer;
    uint16_t bits_per_pixel = 32;  // 32, or 8 for a palette display
};

const SystemLook& system_look();
// Also sends WM_SYSCOLORCHANGE and WM_DISPLAYCHANGE to the top-level windows when something changed.
void set_system_look(const SystemLook& changed);

// GetVersion: 4.0, build 1381, platform NT (the high bit clear).
uint32_t system_version();
inline constexpr uint32_t windows_nt_platform = 2;  // dwPlatformId of VER_PLATFORM_WIN32_NT

using MetricIndex = int32_t;

inline constexpr MetricIndex SM_CXSCREEN = 0;
inline constexpr MetricIndex SM_CYSCREEN = 1;
inline constexpr MetricIndex SM_CXVSCROLL = 2;
inline constexpr MetricIndex SM_CYHSCROLL = 3;
inline constexpr MetricIndex SM_CYCAPTION = 4;
inline constexpr MetricIndex SM_CXBORDER = 5;
inline constexpr MetricIndex SM_CYBORDER = 6;
inline constexpr MetricIndex SM_CXDLGFRAME = 7;
inline constexpr MetricIndex SM_CYDLGFRAME = 8;
inline constexpr MetricIndex SM_CYVTHUMB = 9;
inline constexpr MetricIndex SM_CXHTHUMB = 10;
inline constexpr MetricIndex SM_CXICON = 11;
inline constexpr MetricIndex SM_CYICON = 12;
inline constexpr MetricIndex SM_CXCURSOR = 13;
inline constexpr MetricIndex SM_CYCURSOR = 14;
inline constexpr MetricIndex SM_CYMENU = 15;
inline constexpr MetricIndex SM_CXFULLSCREEN = 16;
inline constexpr MetricIndex SM_CYFULLSCREEN = 17;
inline constexpr MetricIndex SM_CYVSCROLL = 20;
inline constexpr MetricIndex SM_CXHSCROLL = 21;
inline constexpr MetricIndex SM_SWAPBUTTON = 23;
inline constexpr MetricIndex SM_CXMIN = 28;
inline constexpr MetricIndex SM_CYMIN = 29;
inline constexpr MetricIndex SM_CXSIZE = 30;
inline constexpr MetricIndex SM_CYSIZE = 31;
inline constexpr MetricIndex SM_CXFRAME = 32;
inline constexpr MetricIndex SM_CYFRAME = 33;
inline constexpr MetricIndex SM_CXDOUBLECLK = 36;
inline constexpr MetricIndex SM_CYDOUBLECLK = 37;
inline constexpr MetricIndex SM_CXFIXEDFRAME = SM_CXDLGFRAME;
inline constexpr MetricIndex SM_CYFIXEDFRAME = SM_CYDLGFRAME;
inline constexpr MetricIndex SM_CXEDGE = 45;
inline constexpr MetricIndex SM_CYEDGE = 46;
inline constexpr MetricIndex SM_CXSMICON = 49;
inline constexpr MetricIndex SM_CYSMICON = 50;
inline constexpr MetricIndex SM_CYSMCAPTION = 51;
inline constexpr MetricIndex SM_CXSMSIZE = 52;
inline constexpr MetricIndex SM_CYSMSIZE = 53;
inline constexpr MetricIndex SM_CXMENUSIZE = 54;
inline constexpr MetricIndex SM_CYMENUSIZE = 55;
inline constexpr MetricIndex SM_CXMAXIMIZED = 61;
inline constexpr MetricIndex SM_CYMAXIMIZED = 62;
inline constexpr MetricIndex SM_CXMENUCHECK = 71;
inline constexpr MetricIndex SM_CYMENUCHECK = 72;
inline constexpr MetricIndex SM_CMOUSEBUTTONS = 43;

// 0 for an index that the table does not know, as Windows answers.
int32_t system_metric(MetricIndex index);

// The screen less the desktop's panels (SPI_GETWORKAREA).
Rect work_area();

using ColorIndex = int32_t;

inline constexpr ColorIndex COLOR_SCROLLBAR = 0;
inline constexpr ColorIndex COLOR_BACKGROUND = 1;
inline constexpr ColorIndex COLOR_ACTIVECAPTION = 2;
inline constexpr ColorIndex COLOR_INACTIVECAPTION = 3;
inline constexpr ColorIndex COLOR_MENU = 4;
inline constexpr ColorIndex COLOR_WINDOW = 5;
inline constexpr ColorIndex COLOR_WINDOWFRAME = 6;
inline constexpr ColorIndex COLOR_MENUTEXT = 7;
inline constexpr ColorIndex COLOR_WINDOWTEXT = 8;
inline constexpr ColorIndex COLOR_CAPTIONTEXT = 9;
inline constexpr ColorIndex COLOR_ACTIVEBORDER = 10;
inline constexpr ColorIndex COLOR_INACTIVEBORDER = 11;
inline constexpr ColorIndex COLOR_APPWORKSPACE = 12;
inline constexpr ColorIndex COLOR_HIGHLIGHT = 13;
inline constexpr ColorIndex COLOR_HIGHLIGHTTEXT = 14;
inline constexpr ColorIndex COLOR_BTNFACE = 15;
inline constexpr ColorIndex COLOR_BTNSHADOW = 16;
inline constexpr ColorIndex COLOR_GRAYTEXT = 17;
inline constexpr ColorIndex COLOR_BTNTEXT = 18;
inline constexpr ColorIndex COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr ColorIndex COLOR_BTNHIGHLIGHT = 20;
inline constexpr ColorIndex COLOR_3DDKSHADOW = 21;
inline constexpr ColorIndex COLOR_3DLIGHT = 22;
inline constexpr ColorIndex COLOR_INFOTEXT = 23;
inline constexpr ColorIndex COLOR_INFOBK = 24;
inline constexpr ColorIndex system_color_count = 25;

// Black for an index outside the table.
ColorRef system_color(ColorIndex index);
// SetSysColors: gives the indices their new colours (indices outside the table are passed over) and tells the
// top-level windows with WM_SYSCOLORCHANGE.
void set_system_colors(std::span<const ColorIndex> indices, std::span<const ColorRef> values);
// Puts the look's own colours back, without telling anyone (for tests and shutdown).
void reset_system_colors();

// The menu font of the non-client metrics (SPI_GETNONCLIENTMETRICS): 8-point MS Sans Serif.
gfx::LogFont menu_font();

}  // namespace qs::ui
