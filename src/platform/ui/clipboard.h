// The clipboard: plain text as CF_TEXT (Windows-1252 with CR LF line ends), shared with the desktop's clipboard,
// and formats that the player registers by name, which live only in this player.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/os/handles.h"

namespace qs::ui {

using ClipboardFormat = uint32_t;

inline constexpr ClipboardFormat CF_TEXT = 1;
inline constexpr ClipboardFormat CF_BITMAP = 2;
inline constexpr ClipboardFormat CF_DIB = 8;
inline constexpr ClipboardFormat CF_PALETTE = 9;
inline constexpr ClipboardFormat first_registered_format = 0xC000;

// The same number for the same name (compared without regard to case); 0 for an empty name.
ClipboardFormat register_clipboard_format(std::string_view name);

// The clipboard, open for one window for the length of a scope (OpenClipboard and CloseClipboard); only one can
// be open at a time. What was set reaches the desktop when it closes.
class [[nodiscard]] OpenClipboard {
public:
    explicit OpenClipboard(WindowId window);
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    ~OpenClipboard();

    explicit operator bool() const { return opened_; }

    // Takes ownership for the window that opened it; WM_DESTROYCLIPBOARD goes to the previous owner.
    bool empty();
    bool set(ClipboardFormat format, std::span<const uint8_t> data);
    // CF_TEXT ends with its NUL, as it does in Windows.
    std::optional<std::vector<uint8_t>> get(ClipboardFormat format) const;

private:
    bool opened_ = false;
};
bool clipboard_format_available(ClipboardFormat format);

}  // namespace qs::ui
