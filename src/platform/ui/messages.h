// Window messages with their Windows numbers, which pieces, external functions and plug-ins see, and the record
// that the message queue holds. wParam and lParam are as wide as a pointer here; what pieces see is their low
// 32 bits.
//
// Where Windows passes a pointer or a handle, these carry: WM_NCCREATE and WM_CREATE a CreateWindowSpec*;
// WM_NCCALCSIZE a Rect* (the window rectangle in, the client rectangle out, both in the parent's coordinates);
// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED a WindowPos*; WM_GETMINMAXINFO a MinMaxInfo*; WM_SETTEXT a
// NUL-ended const char*; WM_GETTEXT the buffer's size and a char*; WM_ERASEBKGND a gfx::DeviceContext* in wParam
// (0 when the system erases without one); WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_SETCURSOR and
// WM_MOUSEACTIVATE the other window's WindowId where Windows has an HWND, and so does a WM_NCACTIVATE that takes the
// activation away.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"
#include "platform/os/integers.h"

namespace qs::ui {

using MessageId = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

struct Message {
    WindowId window{};
    MessageId message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    uint32_t time = 0;  // the millisecond clock when it was queued
    Point point;        // the cursor on the screen when it was queued
    // A key-down from the keyboard carries the character it types, which translate_message queues after it.
    uint8_t character = 0;
    bool dead = false;  // the character is an accent waiting for the next key
};

inline constexpr MessageId WM_NULL = 0x0000;
inline constexpr MessageId WM_CREATE = 0x0001;
inline constexpr MessageId WM_DESTROY = 0x0002;
inline constexpr MessageId WM_MOVE = 0x0003;
inline constexpr MessageId WM_SIZE = 0x0005;
inline constexpr MessageId WM_ACTIVATE = 0x0006;
inline constexpr MessageId WM_SETFOCUS = 0x0007;
inline constexpr MessageId WM_KILLFOCUS = 0x0008;
inline constexpr MessageId WM_ENABLE = 0x000A;
inline constexpr MessageId WM_SETREDRAW = 0x000B;
inline constexpr MessageId WM_SETTEXT = 0x000C;
inline constexpr MessageId WM_GETTEXT = 0x000D;
inline constexpr MessageId WM_GETTEXTLENGTH = 0x000E;
inline constexpr MessageId WM_PAINT = 0x000F;
inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_QUERYENDSESSION = 0x0011;
inline constexpr MessageId WM_QUIT = 0x0012;
inline constexpr MessageId WM_ERASEBKGND = 0x0014;
inline constexpr MessageId WM_SYSCOLORCHANGE = 0x0015;
inline constexpr MessageId WM_ENDSESSION = 0x0016;
inline constexpr MessageId WM_SHOWWINDOW = 0x0018;
inline constexpr MessageId WM_WININICHANGE = 0x001A;
inline constexpr MessageId WM_ACTIVATEAPP = 0x001C;
inline constexpr MessageId WM_CANCELMODE = 0x001F;
inline constexpr MessageId WM_SETCURSOR = 0x0020;
inline constexpr MessageId WM_MOUSEACTIVATE = 0x0021;
inline constexpr MessageId WM_GETMINMAXINFO = 0x0024;
inline constexpr MessageId WM_DRAWITEM = 0x002B;
inline constexpr MessageId WM_SETFONT = 0x0030;
inline constexpr MessageId WM_GETFONT = 0x0031;
inline constexpr MessageId WM_COMPACTING = 0x0041;
inline constexpr MessageId WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr MessageId WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr MessageId WM_COPYDATA = 0x004A;
inline constexpr MessageId WM_DISPLAYCHANGE = 0x007E;
inline constexpr MessageId WM_NCCREATE = 0x0081;
inline constexpr MessageId WM_NCDESTROY = 0x0082;
inline constexpr MessageId WM_NCCALCSIZE = 0x0083;
inline constexpr MessageId WM_NCHITTEST = 0x0084;
inline constexpr MessageId WM_NCPAINT = 0x0085;
inline constexpr MessageId WM_NCACTIVATE = 0x0086;
inline constexpr MessageId WM_GETDLGCODE = 0x0087;
inline constexpr MessageId WM_NCMOUSEMOVE = 0x00A0;
inline constexpr MessageId WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr MessageId WM_NCLBUTTONUP = 0x00A2;
inline constexpr MessageId WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr MessageId WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr MessageId WM_NCRBUTTONUP = 0x00A5;
inline constexpr MessageId WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr MessageId WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr MessageId WM_NCMBUTTONUP = 0x00A8;
inline constexpr MessageId WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr MessageId WM_KEYFIRST = 0x0100;
inline constexpr MessageId WM_KEYDOWN = 0x0100;
inline constexpr MessageId WM_KEYUP = 0x0101;
inline constexpr MessageId WM_CHAR = 0x0102;
inline constexpr MessageId WM_DEADCHAR = 0x0103;
inline constexpr MessageId WM_SYSKEYDOWN = 0x0104;
inline constexpr MessageId WM_SYSKEYUP = 0x0105;
inline constexpr MessageId WM_SYSCHAR = 0x0106;
inline constexpr MessageId WM_SYSDEADCHAR = 0x0107;
inline constexpr MessageId WM_KEYLAST = 0x0108;
inline constexpr MessageId WM_INITDIALOG = 0x0110;
inline constexpr MessageId WM_COMMAND = 0x0111;
inline constexpr MessageId WM_SYSCOMMAND = 0x0112;
inline constexpr MessageId WM_TIMER = 0x0113;
inline constexpr MessageId WM_HSCROLL = 0x0114;
inline constexpr MessageId WM_VSCROLL = 0x0115;
inline constexpr MessageId WM_INITMENU = 0x0116;
inline constexpr MessageId WM_INITMENUPOPUP = 0x0117;
inline constexpr MessageId WM_MENUSELECT = 0x011F;
inline constexpr MessageId WM_MENUCHAR = 0x0120;
inline constexpr MessageId WM_ENTERIDLE = 0x0121;
inline constexpr MessageId WM_CTLCOLORBTN = 0x0135;
inline constexpr MessageId WM_CTLCOLORDLG = 0x0136;
inline constexpr MessageId WM_CTLCOLORSTATIC = 0x0138;
inline constexpr MessageId WM_MOUSEFIRST = 0x0200;
inline constexpr MessageId WM_MOUSEMOVE = 0x0200;
inline constexpr MessageId WM_LBUTTONDOWN = 0x0201;
inline constexpr MessageId WM_LBUTTONUP = 0x0202;
inline constexpr MessageId WM_LBUTTONDBLCLK = 0x0203;
inline constexpr MessageId WM_RBUTTONDOWN = 0x0204;
inline constexpr MessageId WM_RBUTTONUP = 0x0205;
inline constexpr MessageId WM_RBUTTONDBLCLK = 0x0206;
inline constexpr MessageId WM_MBUTTONDOWN = 0x0207;
inline constexpr MessageId WM_MBUTTONUP = 0x0208;
inline constexpr MessageId WM_MBUTTONDBLCLK = 0x0209;
inline constexpr MessageId WM_MOUSEWHEEL = 0x020A;
inline constexpr MessageId WM_MOUSELAST = 0x020A;
inline constexpr MessageId WM_PARENTNOTIFY = 0x0210;
inline constexpr MessageId WM_ENTERMENULOOP = 0x0211;
inline constexpr MessageId WM_EXITMENULOOP = 0x0212;
inline constexpr MessageId WM_CAPTURECHANGED = 0x0215;
inline constexpr MessageId WM_MOVING = 0x0216;
inline constexpr MessageId WM_CUT = 0x0300;
inline constexpr MessageId WM_COPY = 0x0301;
inline constexpr MessageId WM_PASTE = 0x0302;
inline constexpr MessageId WM_CLEAR = 0x0303;
inline constexpr MessageId WM_UNDO = 0x0304;
inline constexpr MessageId WM_DESTROYCLIPBOARD = 0x0307;
inline constexpr MessageId WM_QUERYNEWPALETTE = 0x030F;
inline constexpr MessageId WM_PALETTEISCHANGING = 0x0310;
inline constexpr MessageId WM_PALETTECHANGED = 0x0311;
inline constexpr MessageId WM_USER = 0x0400;
inline constexpr MessageId WM_APP = 0x8000;

// wParam of WM_ACTIVATE.
inline constexpr WParam WA_INACTIVE = 0;
inline constexpr WParam WA_ACTIVE = 1;
inline constexpr WParam WA_CLICKACTIVE = 2;

// wParam of WM_SIZE.
inline constexpr WParam SIZE_RESTORED = 0;
inline constexpr WParam SIZE_MINIMIZED = 1;
inline constexpr WParam SIZE_MAXIMIZED = 2;

// Results of WM_MOUSEACTIVATE.
inline constexpr LResult MA_ACTIVATE = 1;
inline constexpr LResult MA_ACTIVATEANDEAT = 2;
inline constexpr LResult MA_NOACTIVATE = 3;
inline constexpr LResult MA_NOACTIVATEANDEAT = 4;

// wParam of WM_SYSCOMMAND, compared after masking with sys_command_mask: the low four bits are the system's own.
inline constexpr WParam sys_command_mask = 0xFFF0;
inline constexpr WParam SC_SIZE = 0xF000;
inline constexpr WParam SC_MOVE = 0xF010;
inline constexpr WParam SC_MINIMIZE = 0xF020;
inline constexpr WParam SC_MAXIMIZE = 0xF030;
inline constexpr WParam SC_NEXTWINDOW = 0xF040;
inline constexpr WParam SC_CLOSE = 0xF060;
inline constexpr WParam SC_KEYMENU = 0xF100;
inline constexpr WParam SC_RESTORE = 0xF120;
inline constexpr WParam SC_TASKLIST = 0xF130;

// Button and key flags in the wParam of mouse messages.
inline constexpr WParam MK_LBUTTON = 0x0001;
inline constexpr WParam MK_RBUTTON = 0x0002;
inline constexpr WParam MK_SHIFT = 0x0004;
inline constexpr WParam MK_CONTROL = 0x0008;
inline constexpr WParam MK_MBUTTON = 0x0010;

// Results of WM_GETDLGCODE.
inline constexpr LResult DLGC_WANTARROWS = 0x0001;
inline constexpr LResult DLGC_WANTTAB = 0x0002;
inline constexpr LResult DLGC_WANTALLKEYS = 0x0004;
inline constexpr LResult DLGC_WANTMESSAGE = 0x0004;
inline constexpr LResult DLGC_HASSETSEL = 0x0008;
inline constexpr LResult DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LResult DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LResult DLGC_RADIOBUTTON = 0x0040;
inline constexpr LResult DLGC_WANTCHARS = 0x0080;
inline constexpr LResult DLGC_STATIC = 0x0100;
inline constexpr LResult DLGC_BUTTON = 0x2000;

// Flags in the high word of a key message's lParam; its low word is the repeat count, bits 16 to 23 the scan code.
inline constexpr uint16_t KF_EXTENDED = 0x0100;
inline constexpr uint16_t KF_ALTDOWN = 0x2000;
inline constexpr uint16_t KF_REPEAT = 0x4000;  // the key was down before
inline constexpr uint16_t KF_UP = 0x8000;      // the key is going up

constexpr bool key_flag(LParam lparam, uint16_t flag) { return (high_word(static_cast<uint32_t>(lparam)) & flag) != 0; }

// A point packed into an lParam as two signed 16-bit halves, and taken out again.
constexpr LParam make_lparam(uint16_t low, uint16_t high) { return static_cast<int32_t>(make_dword(low, high)); }
constexpr LParam point_lparam(Point p) { return make_lparam(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y)); }
constexpr Point lparam_point(LParam lparam) {
    const auto bits = static_cast<uint32_t>(lparam);
    return {static_cast<int16_t>(low_word(bits)), static_cast<int16_t>(high_word(bits))};
}

// What WM_COPYDATA's lParam points to: a kind the sender chooses and the bytes, valid while the message is sent.
struct CopyData {
    uintptr_t kind = 0;
    std::span<const uint8_t> data;
};

}  // namespace qs::ui
