// Window and class styles, hit-test codes, show commands and the other numbers of window management, with their
// Windows values: dialog templates and pieces carry them.
#pragma once

#include <cstdint>

namespace qs::ui {

using WindowStyle = uint32_t;

// No bits at all, so testing a style against it always gives 0; a window counts as overlapped by
// having neither WS_CHILD nor WS_POPUP.
inline constexpr WindowStyle WS_OVERLAPPED = 0x00000000;
inline constexpr WindowStyle WS_MAXIMIZEBOX = 0x00010000;
// Shares its bit with WS_MAXIMIZEBOX, as WS_GROUP does with WS_MINIMIZEBOX. The number alone can't
// tell them apart: Windows reads them as tab stop and group on controls, and as caption buttons on
// windows that have a caption.
inline constexpr WindowStyle WS_TABSTOP = 0x00010000;
inline constexpr WindowStyle WS_MINIMIZEBOX = 0x00020000;
inline constexpr WindowStyle WS_GROUP = 0x00020000;
inline constexpr WindowStyle WS_THICKFRAME = 0x00040000;
inline constexpr WindowStyle WS_SYSMENU = 0x00080000;
inline constexpr WindowStyle WS_HSCROLL = 0x00100000;
inline constexpr WindowStyle WS_VSCROLL = 0x00200000;
inline constexpr WindowStyle WS_DLGFRAME = 0x00400000;
inline constexpr WindowStyle WS_BORDER = 0x00800000;
// Two bits, so a test for a caption has to compare the masked value with WS_CAPTION itself: a
// window with only WS_BORDER also gives a nonzero result, 0x00800000.
inline constexpr WindowStyle WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
inline constexpr WindowStyle WS_MAXIMIZE = 0x01000000;
inline constexpr WindowStyle WS_CLIPCHILDREN = 0x02000000;
inline constexpr WindowStyle WS_CLIPSIBLINGS = 0x04000000;
// A set bit means disabled, so a style of 0 is an enabled window.
inline constexpr WindowStyle WS_DISABLED = 0x08000000;
// The window's own bit only; a child that has it still doesn't show while an ancestor is hidden.
inline constexpr WindowStyle WS_VISIBLE = 0x10000000;
inline constexpr WindowStyle WS_MINIMIZE = 0x20000000;
inline constexpr WindowStyle WS_CHILD = 0x40000000;
inline constexpr WindowStyle WS_POPUP = 0x80000000;
// Comes to 0x00CF0000, without WS_VISIBLE.
inline constexpr WindowStyle WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Comes to 0x80880000. WS_DLGFRAME is not in it, so it makes a border but no full WS_CAPTION.
inline constexpr WindowStyle WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

using ExtendedStyle = uint32_t;

inline constexpr ExtendedStyle WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr ExtendedStyle WS_EX_TOPMOST = 0x00000008;
inline constexpr ExtendedStyle WS_EX_TRANSPARENT = 0x00000020;
inline constexpr ExtendedStyle WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr ExtendedStyle WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr ExtendedStyle WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr ExtendedStyle WS_EX_PALETTEWINDOW = 0x00000188;  // WINDOWEDGE | TOOLWINDOW | TOPMOST

using ClassStyle = uint32_t;

inline constexpr ClassStyle CS_VREDRAW = 0x0001;
inline constexpr ClassStyle CS_HREDRAW = 0x0002;
inline constexpr ClassStyle CS_DBLCLKS = 0x0008;
inline constexpr ClassStyle CS_OWNDC = 0x0020;
inline constexpr ClassStyle CS_CLASSDC = 0x0040;
inline constexpr ClassStyle CS_PARENTDC = 0x0080;
inline constexpr ClassStyle CS_NOCLOSE = 0x0200;
inline constexpr ClassStyle CS_SAVEBITS = 0x0800;
inline constexpr ClassStyle CS_GLOBALCLASS = 0x4000;

// Answers of WM_NCHITTEST.
using HitTest = int32_t;

inline constexpr HitTest HTERROR = -2;
// Negative, which is why HitTest is signed. In Windows it sends the search on to the windows
// beneath in the same thread.
inline constexpr HitTest HTTRANSPARENT = -1;
inline constexpr HitTest HTNOWHERE = 0;
inline constexpr HitTest HTCLIENT = 1;
inline constexpr HitTest HTCAPTION = 2;
inline constexpr HitTest HTSYSMENU = 3;
inline constexpr HitTest HTMENU = 5;
inline constexpr HitTest HTHSCROLL = 6;
inline constexpr HitTest HTVSCROLL = 7;
inline constexpr HitTest HTMINBUTTON = 8;
inline constexpr HitTest HTMAXBUTTON = 9;
// The eight sizing borders and corners run without a gap from 10 to 17, so a range check from
// HTLEFT to HTBOTTOMRIGHT covers them; their order must stay.
inline constexpr HitTest HTLEFT = 10;
inline constexpr HitTest HTRIGHT = 11;
inline constexpr HitTest HTTOP = 12;
inline constexpr HitTest HTTOPLEFT = 13;
inline constexpr HitTest HTTOPRIGHT = 14;
inline constexpr HitTest HTBOTTOM = 15;
inline constexpr HitTest HTBOTTOMLEFT = 16;
inline constexpr HitTest HTBOTTOMRIGHT = 17;
inline constexpr HitTest HTBORDER = 18;
inline constexpr HitTest HTCLOSE = 20;

// ShowWindow commands.
using ShowCommand = int32_t;

// The commands are plain numbers, not bits, and must be compared whole: SW_SHOWMAXIMIZED (3) would
// otherwise look like SW_SHOWNORMAL | SW_SHOWMINIMIZED.
inline constexpr ShowCommand SW_HIDE = 0;
inline constexpr ShowCommand SW_SHOWNORMAL = 1;
inline constexpr ShowCommand SW_SHOWMINIMIZED = 2;
inline constexpr ShowCommand SW_SHOWMAXIMIZED = 3;
inline constexpr ShowCommand SW_SHOWNOACTIVATE = 4;
inline constexpr ShowCommand SW_SHOW = 5;
inline constexpr ShowCommand SW_MINIMIZE = 6;
inline constexpr ShowCommand SW_SHOWMINNOACTIVE = 7;
inline constexpr ShowCommand SW_SHOWNA = 8;
inline constexpr ShowCommand SW_RESTORE = 9;

// SetWindowPos flags.
using PositionFlags = uint32_t;

// The SWP_NO flags switch steps off, so flags of 0 ask for a move, a resize and a restack
// together. SWP_NOSIZE | SWP_NOMOVE (0x0003) leaves just the stacking to change.
inline constexpr PositionFlags SWP_NOSIZE = 0x0001;
inline constexpr PositionFlags SWP_NOMOVE = 0x0002;
inline constexpr PositionFlags SWP_NOZORDER = 0x0004;
inline constexpr PositionFlags SWP_NOREDRAW = 0x0008;
inline constexpr PositionFlags SWP_NOACTIVATE = 0x0010;
// In Windows this has the client area calculated again even when the size stays the same, as a
// change of frame styles needs.
inline constexpr PositionFlags SWP_FRAMECHANGED = 0x0020;
inline constexpr PositionFlags SWP_SHOWWINDOW = 0x0040;
inline constexpr PositionFlags SWP_HIDEWINDOW = 0x0080;

// Where SetWindowPos puts a window in the stacking order, in place of a window to go behind.
enum class Stacking : uint8_t { behind, top, bottom, topmost, not_topmost };

}  // namespace qs::ui
