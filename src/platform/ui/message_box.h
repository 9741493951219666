// The message box: a text with an icon and a row of buttons, run modally, answering the button pressed. The same
// box with buttons of the caller's own serves the player's alerts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/handles.h"

namespace qs::ui {

using MessageBoxFlags = uint32_t;

inline constexpr MessageBoxFlags MB_OK = 0x0000;
inline constexpr MessageBoxFlags MB_OKCANCEL = 0x0001;
inline constexpr MessageBoxFlags MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr MessageBoxFlags MB_YESNOCANCEL = 0x0003;
inline constexpr MessageBoxFlags MB_YESNO = 0x0004;
inline constexpr MessageBoxFlags MB_RETRYCANCEL = 0x0005;
inline constexpr MessageBoxFlags MB_TYPEMASK = 0x000F;
inline constexpr MessageBoxFlags MB_ICONHAND = 0x0010;
inline constexpr MessageBoxFlags MB_ICONSTOP = MB_ICONHAND;
inline constexpr MessageBoxFlags MB_ICONQUESTION = 0x0020;
inline constexpr MessageBoxFlags MB_ICONEXCLAMATION = 0x0030;
inline constexpr MessageBoxFlags MB_ICONASTERISK = 0x0040;
inline constexpr MessageBoxFlags MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr MessageBoxFlags MB_ICONMASK = 0x00F0;
inline constexpr MessageBoxFlags MB_DEFBUTTON1 = 0x0000;
inline constexpr MessageBoxFlags MB_DEFBUTTON2 = 0x0100;
inline constexpr MessageBoxFlags MB_DEFBUTTON3 = 0x0200;
inline constexpr MessageBoxFlags MB_DEFMASK = 0x0F00;
inline constexpr MessageBoxFlags MB_APPLMODAL = 0x0000;
inline constexpr MessageBoxFlags MB_SYSTEMMODAL = 0x1000;
inline constexpr MessageBoxFlags MB_TASKMODAL = 0x2000;
inline constexpr MessageBoxFlags MB_SETFOREGROUND = 0x00010000;
inline constexpr MessageBoxFlags MB_TOPMOST = 0x00040000;

// The standard icons that a message box and an SS_ICON static show, by their ids.
inline constexpr uint32_t IDI_APPLICATION = 32512;
inline constexpr uint32_t IDI_HAND = 32513;
inline constexpr uint32_t IDI_QUESTION = 32514;
inline constexpr uint32_t IDI_EXCLAMATION = 32515;
inline constexpr uint32_t IDI_ASTERISK = 32516;

// MessageBox: answers IDOK, IDCANCEL, IDYES... for the button pressed; Escape and the close box answer IDCANCEL
// where there is a Cancel button (IDOK for a lone OK). When nobody can answer it takes its default button.
int32_t message_box(WindowId owner, std::string_view text, std::string_view caption, MessageBoxFlags flags);

// A box with buttons of the caller's: labels with "&" mnemonics and the id each answers, left to right.
struct BoxButton {
    std::string label;
    int32_t id = 0;
};
struct ButtonBox {
    std::string caption;
    std::string text;
    uint32_t icon = 0;  // a standard icon id (IDI_HAND ...), 0 for none
    std::vector<BoxButton> buttons;
    size_t default_button = 0;  // the index of the button that Enter presses
    int32_t escape_id = 0;      // what Escape and the close box answer; 0: they do nothing
};
// Runs the box modally and answers the id of the button pressed; the default button's when nobody can answer.
int32_t button_box(WindowId owner, const ButtonBox& box);

}  // namespace qs::ui
