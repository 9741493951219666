// The standard controls: the window classes "static", "button", "edit", "listbox" and "combobox", with their
// styles, messages and notification codes at their Windows values, since dialog templates and pieces carry them.
// The classes are registered by ui_start.
#pragma once

#include <cstdint>

#include "platform/gfx/device_context.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_styles.h"

namespace qs::ui {

// Arrays with their closing zero, so they serve both as C strings and as string views.
inline constexpr char static_class[] = "static";
inline constexpr char button_class[] = "button";
inline constexpr char edit_class[] = "edit";
inline constexpr char list_box_class[] = "listbox";
inline constexpr char combo_box_class[] = "combobox";

// Registers the control classes; done once by ui_start.
void register_control_classes();

// Messages that controls send their parents, and their own.
inline constexpr MessageId WM_NEXTDLGCTL = 0x0028;
inline constexpr MessageId WM_MEASUREITEM = 0x002C;
// As in Windows, the parent gets these before the control paints and can choose its colours.
inline constexpr MessageId WM_CTLCOLOREDIT = 0x0133;
inline constexpr MessageId WM_CTLCOLORLISTBOX = 0x0134;

// Command ids that dialogs answer with.
inline constexpr int32_t IDOK = 1;
// In Windows dialogs the Esc key arrives as this id too, so a dialog that handles IDCANCEL handles
// both. The ids 1 to 7 share one number space with a dialog's other controls, which should keep
// clear of them.
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

// ---- Static
using ControlStyle = uint32_t;

inline constexpr ControlStyle SS_LEFT = 0x00;
// The kinds up to SS_TYPEMASK are numbers, not bits: SS_ICON is 3, which is also SS_CENTER |
// SS_RIGHT. Mask the style first and compare the whole result.
inline constexpr ControlStyle SS_CENTER = 0x01;
inline constexpr ControlStyle SS_RIGHT = 0x02;
inline constexpr ControlStyle SS_ICON = 0x03;
inline constexpr ControlStyle SS_BLACKRECT = 0x04;
inline constexpr ControlStyle SS_GRAYRECT = 0x05;
inline constexpr ControlStyle SS_WHITERECT = 0x06;
inline constexpr ControlStyle SS_BLACKFRAME = 0x07;
inline constexpr ControlStyle SS_GRAYFRAME = 0x08;
inline constexpr ControlStyle SS_WHITEFRAME = 0x09;
inline constexpr ControlStyle SS_SIMPLE = 0x0B;
inline constexpr ControlStyle SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr ControlStyle SS_ETCHEDHORZ = 0x10;
inline constexpr ControlStyle SS_ETCHEDFRAME = 0x12;
inline constexpr ControlStyle SS_TYPEMASK = 0x1F;
// This and SS_SUNKEN lie outside the mask and combine with any kind: 0x1081 is a sunken, centred
// text without mnemonics, and masking it with 0x1F gives back SS_CENTER.
inline constexpr ControlStyle SS_NOPREFIX = 0x80;
inline constexpr ControlStyle SS_SUNKEN = 0x1000;

// STM_SETICON and STM_GETICON: the icon that an SS_ICON static shows, one of the standard icon ids.
inline constexpr MessageId STM_SETICON = 0x0170;
inline constexpr MessageId STM_GETICON = 0x0171;

// ---- Button
inline constexpr ControlStyle BS_PUSHBUTTON = 0x00;
inline constexpr ControlStyle BS_DEFPUSHBUTTON = 0x01;
inline constexpr ControlStyle BS_CHECKBOX = 0x02;
// The auto kinds change their own check mark when clicked; the plain ones leave that to the
// parent.
inline constexpr ControlStyle BS_AUTOCHECKBOX = 0x03;
inline constexpr ControlStyle BS_RADIOBUTTON = 0x04;
inline constexpr ControlStyle BS_3STATE = 0x05;
inline constexpr ControlStyle BS_AUTO3STATE = 0x06;
inline constexpr ControlStyle BS_GROUPBOX = 0x07;
inline constexpr ControlStyle BS_AUTORADIOBUTTON = 0x09;
inline constexpr ControlStyle BS_OWNERDRAW = 0x0B;
// The kinds below it are numbers as well. A style of 0x23 masks to 3, BS_AUTOCHECKBOX, with
// BS_LEFTTEXT beside it; testing the bit of BS_CHECKBOX alone would also match BS_GROUPBOX and
// others.
inline constexpr ControlStyle BS_TYPEMASK = 0x0F;
inline constexpr ControlStyle BS_LEFTTEXT = 0x20;

inline constexpr MessageId BM_GETCHECK = 0x00F0;
inline constexpr MessageId BM_SETCHECK = 0x00F1;
inline constexpr MessageId BM_GETSTATE = 0x00F2;
inline constexpr MessageId BM_SETSTATE = 0x00F3;
inline constexpr MessageId BM_SETSTYLE = 0x00F4;
inline constexpr MessageId BM_CLICK = 0x00F5;

// The three check states are values 0 to 2 and exclude one another; they are of type WParam
// because BM_SETCHECK takes them there.
inline constexpr WParam BST_UNCHECKED = 0;
inline constexpr WParam BST_CHECKED = 1;
inline constexpr WParam BST_INDETERMINATE = 2;
// These two are bits that BM_GETSTATE adds above the check state. A checked button that is pressed
// and has the focus answers 1 + 4 + 8 = 13, and 13 & 3 gives the check state back.
inline constexpr LResult BST_PUSHED = 0x0004;
inline constexpr LResult BST_FOCUS = 0x0008;

// Being 0, it leaves the high word of WM_COMMAND's wParam empty, so a click looks just like a menu
// command with the same id. The control handle that notify_parent puts in lParam tells them apart.
inline constexpr uint16_t BN_CLICKED = 0;
inline constexpr uint16_t BN_DOUBLECLICKED = 5;

// ---- Edit
inline constexpr ControlStyle ES_LEFT = 0x0000;
// Unlike the static and button kinds, the edit styles are separate bits and can be tested one by
// one. ES_LEFT is 0 and shows only as the absence of ES_CENTER and ES_RIGHT.
inline constexpr ControlStyle ES_CENTER = 0x0001;
inline constexpr ControlStyle ES_RIGHT = 0x0002;
inline constexpr ControlStyle ES_MULTILINE = 0x0004;
inline constexpr ControlStyle ES_UPPERCASE = 0x0008;
inline constexpr ControlStyle ES_LOWERCASE = 0x0010;
inline constexpr ControlStyle ES_PASSWORD = 0x0020;
inline constexpr ControlStyle ES_AUTOVSCROLL = 0x0040;
inline constexpr ControlStyle ES_AUTOHSCROLL = 0x0080;
inline constexpr ControlStyle ES_NOHIDESEL = 0x0100;
inline constexpr ControlStyle ES_READONLY = 0x0800;
inline constexpr ControlStyle ES_WANTRETURN = 0x1000;
inline constexpr ControlStyle ES_NUMBER = 0x2000;

inline constexpr MessageId EM_GETSEL = 0x00B0;
inline constexpr MessageId EM_SETSEL = 0x00B1;
inline constexpr MessageId EM_SCROLLCARET = 0x00B7;
inline constexpr MessageId EM_GETMODIFY = 0x00B8;
inline constexpr MessageId EM_SETMODIFY = 0x00B9;
inline constexpr MessageId EM_GETLINECOUNT = 0x00BA;
inline constexpr MessageId EM_LINEINDEX = 0x00BB;
inline constexpr MessageId EM_LINELENGTH = 0x00C1;
inline constexpr MessageId EM_REPLACESEL = 0x00C2;
inline constexpr MessageId EM_GETLINE = 0x00C4;
inline constexpr MessageId EM_LIMITTEXT = 0x00C5;
inline constexpr MessageId EM_CANUNDO = 0x00C6;
inline constexpr MessageId EM_UNDO = 0x00C7;
inline constexpr MessageId EM_LINEFROMCHAR = 0x00C9;
inline constexpr MessageId EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr MessageId EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr MessageId EM_SETREADONLY = 0x00CF;
inline constexpr MessageId EM_GETPASSWORDCHAR = 0x00D2;
// The same number under a second name, so a switch can have a case for one of the two but not for
// both.
inline constexpr MessageId EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr MessageId EM_GETLIMITTEXT = 0x00D5;

inline constexpr uint16_t EN_SETFOCUS = 0x0100;
inline constexpr uint16_t EN_KILLFOCUS = 0x0200;
inline constexpr uint16_t EN_CHANGE = 0x0300;
// Windows sends this before the changed text is drawn and EN_CHANGE after it.
inline constexpr uint16_t EN_UPDATE = 0x0400;
inline constexpr uint16_t EN_MAXTEXT = 0x0501;

// ---- List box
inline constexpr ControlStyle LBS_NOTIFY = 0x0001;
inline constexpr ControlStyle LBS_SORT = 0x0002;
inline constexpr ControlStyle LBS_NOREDRAW = 0x0004;
inline constexpr ControlStyle LBS_MULTIPLESEL = 0x0008;
inline constexpr ControlStyle LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr ControlStyle LBS_HASSTRINGS = 0x0040;
inline constexpr ControlStyle LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr ControlStyle LBS_EXTENDEDSEL = 0x0800;
inline constexpr ControlStyle LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr ControlStyle LBS_DISABLENOSCROLL = 0x1000;
inline constexpr ControlStyle LBS_STANDARD = 0x00A00003;  // LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER

inline constexpr MessageId LB_ADDSTRING = 0x0180;
inline constexpr MessageId LB_INSERTSTRING = 0x0181;
inline constexpr MessageId LB_DELETESTRING = 0x0182;
inline constexpr MessageId LB_RESETCONTENT = 0x0184;
inline constexpr MessageId LB_SETSEL = 0x0185;
inline constexpr MessageId LB_SETCURSEL = 0x0186;
inline constexpr MessageId LB_GETSEL = 0x0187;
inline constexpr MessageId LB_GETCURSEL = 0x0188;
inline constexpr MessageId LB_GETTEXT = 0x0189;
inline constexpr MessageId LB_GETTEXTLEN = 0x018A;
inline constexpr MessageId LB_GETCOUNT = 0x018B;
inline constexpr MessageId LB_SELECTSTRING = 0x018C;
inline constexpr MessageId LB_GETTOPINDEX = 0x018E;
inline constexpr MessageId LB_FINDSTRING = 0x018F;
inline constexpr MessageId LB_GETSELCOUNT = 0x0190;
inline constexpr MessageId LB_GETSELITEMS = 0x0191;
inline constexpr MessageId LB_SETTOPINDEX = 0x0197;
inline constexpr MessageId LB_GETITEMRECT = 0x0198;
inline constexpr MessageId LB_GETITEMDATA = 0x0199;
inline constexpr MessageId LB_SETITEMDATA = 0x019A;
inline constexpr MessageId LB_SETCARETINDEX = 0x019E;
inline constexpr MessageId LB_GETCARETINDEX = 0x019F;
inline constexpr MessageId LB_SETITEMHEIGHT = 0x01A0;
inline constexpr MessageId LB_GETITEMHEIGHT = 0x01A1;
inline constexpr MessageId LB_FINDSTRINGEXACT = 0x01A2;

inline constexpr LResult LB_OKAY = 0;
// Negative because 0 is a valid index and also LB_OKAY. A test for less than zero catches
// LB_ERRSPACE as well.
inline constexpr LResult LB_ERR = -1;
inline constexpr LResult LB_ERRSPACE = -2;

// The notification travels in 16 bits, so -2 becomes 0xFFFE. Compare against this constant and not
// against -2, which never equals an unsigned 16-bit value.
inline constexpr uint16_t LBN_ERRSPACE = static_cast<uint16_t>(-2);
inline constexpr uint16_t LBN_SELCHANGE = 1;
inline constexpr uint16_t LBN_DBLCLK = 2;
inline constexpr uint16_t LBN_SELCANCEL = 3;
inline constexpr uint16_t LBN_SETFOCUS = 4;
inline constexpr uint16_t LBN_KILLFOCUS = 5;

// ---- Combo box
inline constexpr ControlStyle CBS_SIMPLE = 0x0001;
inline constexpr ControlStyle CBS_DROPDOWN = 0x0002;
inline constexpr ControlStyle CBS_DROPDOWNLIST = 0x0003;
// Equal to CBS_DROPDOWNLIST, which has the bits of both other kinds. Compare the masked value:
// testing CBS_DROPDOWN as a bit would also accept a drop-down list.
inline constexpr ControlStyle CBS_TYPEMASK = 0x0003;
inline constexpr ControlStyle CBS_AUTOHSCROLL = 0x0040;
inline constexpr ControlStyle CBS_SORT = 0x0100;
inline constexpr ControlStyle CBS_HASSTRINGS = 0x0200;

inline constexpr MessageId CB_GETEDITSEL = 0x0140;
inline constexpr MessageId CB_LIMITTEXT = 0x0141;
inline constexpr MessageId CB_SETEDITSEL = 0x0142;
inline constexpr MessageId CB_ADDSTRING = 0x0143;
inline constexpr MessageId CB_DELETESTRING = 0x0144;
inline constexpr MessageId CB_GETCOUNT = 0x0146;
inline constexpr MessageId CB_GETCURSEL = 0x0147;
inline constexpr MessageId CB_GETLBTEXT = 0x0148;
inline constexpr MessageId CB_GETLBTEXTLEN = 0x0149;
inline constexpr MessageId CB_INSERTSTRING = 0x014A;
inline constexpr MessageId CB_RESETCONTENT = 0x014B;
inline constexpr MessageId CB_FINDSTRING = 0x014C;
inline constexpr MessageId CB_SELECTSTRING = 0x014D;
inline constexpr MessageId CB_SETCURSEL = 0x014E;
inline constexpr MessageId CB_SHOWDROPDOWN = 0x014F;
inline constexpr MessageId CB_GETITEMDATA = 0x0150;
inline constexpr MessageId CB_SETITEMDATA = 0x0151;
inline constexpr MessageId CB_GETDROPPEDCONTROLRECT = 0x0152;
inline constexpr MessageId CB_FINDSTRINGEXACT = 0x0158;
inline constexpr MessageId CB_GETDROPPEDSTATE = 0x0157;

inline constexpr LResult CB_OKAY = 0;
inline constexpr LResult CB_ERR = -1;

// Codes are unique only within one class: 4 is CBN_KILLFOCUS here but LBN_SETFOCUS for a list box.
// A parent has to know which control sent the code before it reads it.
inline constexpr uint16_t CBN_SELCHANGE = 1;
inline constexpr uint16_t CBN_DBLCLK = 2;
inline constexpr uint16_t CBN_SETFOCUS = 3;
inline constexpr uint16_t CBN_KILLFOCUS = 4;
inline constexpr uint16_t CBN_EDITCHANGE = 5;
inline constexpr uint16_t CBN_EDITUPDATE = 6;
inline constexpr uint16_t CBN_DROPDOWN = 7;
inline constexpr uint16_t CBN_CLOSEUP = 8;
inline constexpr uint16_t CBN_SELENDOK = 9;
inline constexpr uint16_t CBN_SELENDCANCEL = 10;

// ---- Owner-drawn list items and buttons (WM_MEASUREITEM and WM_DRAWITEM, whose lParam points to these).
inline constexpr uint32_t ODT_LISTBOX = 2;
inline constexpr uint32_t ODT_COMBOBOX = 3;
inline constexpr uint32_t ODT_BUTTON = 4;
inline constexpr uint32_t ODA_DRAWENTIRE = 0x0001;
inline constexpr uint32_t ODA_SELECT = 0x0002;
inline constexpr uint32_t ODA_FOCUS = 0x0004;
// The ODS bits go in DrawItem's state and the ODA bits in its action. Their numbers overlap, 1
// being both ODS_SELECTED and ODA_DRAWENTIRE, so the two fields must not be mixed.
inline constexpr uint32_t ODS_SELECTED = 0x0001;
inline constexpr uint32_t ODS_DISABLED = 0x0004;
inline constexpr uint32_t ODS_FOCUS = 0x0010;

// Travels both ways: the control describes the item, and the parent writes the size into
// item_width and item_height before it returns from WM_MEASUREITEM.
struct MeasureItem {
    uint32_t control_type = 0;
    int32_t control_id = 0;
    int32_t item_id = 0;
    int32_t item_width = 0;
    int32_t item_height = 0;
    // Wide enough to hold a pointer, so an application can attach its own object to an item.
    uintptr_t item_data = 0;
};

// Describes one item to paint: what it is, why it is drawn (action), how it should look (state)
// and where.
struct DrawItem {
    uint32_t control_type = 0;
    int32_t control_id = 0;
    int32_t item_id = -1;  // -1 for an empty list that has the focus
    uint32_t action = 0;
    uint32_t state = 0;
    WindowId item_window{};
    // A plain pointer that this struct does not own or free; the handler draws through it while it
    // answers the message.
    gfx::DeviceContext* dc = nullptr;
    Rect rect;
    uintptr_t item_data = 0;
};

// The wParam of WM_COMMAND from a control: its id in the low word, the notification in the high one.
constexpr WParam command_wparam(int32_t id, uint16_t notification) {
    // The id is cut to 16 bits first, since a negative one would otherwise fill the high word: -1
    // with EN_CHANGE gives 0x0300FFFF. The notification is widened to unsigned before the shift,
    // because a code such as 0xFFFE would overflow a signed int. Id 5 with LBN_DBLCLK gives
    // 0x00020005.
    return static_cast<WParam>(static_cast<uint32_t>(static_cast<uint16_t>(id)) | uint32_t{notification} << 16);
}

// Tells a control's parent of a notification through WM_COMMAND.
void notify_parent(WindowId control, uint16_t notification);

}  // namespace qs::ui
