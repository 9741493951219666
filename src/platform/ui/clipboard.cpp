// The desktop holds the text; our own formats stay here and are good only while the desktop still holds the text
// we last gave it, since anything copied elsewhere replaces the whole clipboard.
#include "platform/ui/clipboard.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;

namespace {

struct Clipboard {
    std::vector<std::string> names;  // registered formats, from first_registered_format
    std::map<ClipboardFormat, std::vector<uint8_t>> data;
    std::optional<std::string> text_given;  // what we last gave the desktop, in its line ends (empty: nothing)
    WindowId opened_by{};
    bool open = false;
    bool changed = false;
    WindowId owner{};
};
Clipboard board;

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string desktop_text(std::span<const uint8_t> text) {
    std::string out;
    for (const uint8_t c : text) {
        if (c == 0) break;
        if (c != '\r') out += static_cast<char>(c);
    }
    return out;
}

std::vector<uint8_t> windows_text(std::string_view text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(static_cast<uint8_t>(c));
    }
    out.push_back(0);
    return out;
}

// When someone else copied since, the clipboard is theirs: their text, none of our formats.
void follow_desktop() {
    if (!ui_started()) return;
    const std::optional<std::string> text = state().host->clipboard_text();
    // A desktop clipboard may hold no text and an empty one alike.
    if (board.text_given && text.value_or(std::string()) == *board.text_given) return;
    board.data.clear();
    board.owner = WindowId::none;
    board.text_given = text;
    if (text) board.data[CF_TEXT] = windows_text(*text);
}

}  // namespace

namespace detail {

void clipboard_window_destroyed(WindowId window) {
    if (board.owner == window) board.owner = WindowId::none;
}

void clipboard_stop() {
    board.open = false;
    board.opened_by = WindowId::none;
    board.owner = WindowId::none;
}

}  // namespace detail

ClipboardFormat register_clipboard_format(std::string_view name) {
    if (name.empty()) return 0;
    for (size_t i = 0; i < board.names.size(); ++i)
        if (same_name(board.names[i], name)) return first_registered_format + static_cast<ClipboardFormat>(i);
    board.names.emplace_back(name);
    return first_registered_format + static_cast<ClipboardFormat>(board.names.size() - 1);
}

OpenClipboard::OpenClipboard(WindowId window) {
    if (board.open) return;
    board.open = true;
    board.opened_by = window;
    board.changed = false;
    opened_ = true;
    follow_desktop();
}

OpenClipboard::~OpenClipboard() {
    if (!opened_) return;
    board.open = false;
    board.opened_by = WindowId::none;
    if (board.changed && ui_started()) {
        const auto text = board.data.find(CF_TEXT);
        board.text_given = text == board.data.end() ? std::string() : desktop_text(text->second);
        state().host->set_clipboard_text(*board.text_given);
    }
}

bool OpenClipboard::empty() {
    if (!opened_) return false;
    const WindowId previous = board.owner;
    board.data.clear();
    board.owner = board.opened_by;
    board.changed = true;
    if (previous != WindowId::none && previous != board.owner) send_message(previous, WM_DESTROYCLIPBOARD);
    return true;
}

bool OpenClipboard::set(ClipboardFormat format, std::span<const uint8_t> data) {
    if (!opened_ || format == 0) return false;
    std::vector<uint8_t> copy(data.begin(), data.end());
    if (format == CF_TEXT) copy = windows_text(desktop_text(data));
    board.data[format] = std::move(copy);
    board.changed = true;
    return true;
}

std::optional<std::vector<uint8_t>> OpenClipboard::get(ClipboardFormat format) const {
    if (!opened_) return std::nullopt;
    const auto found = board.data.find(format);
    if (found == board.data.end()) return std::nullopt;
    return found->second;
}

bool clipboard_format_available(ClipboardFormat format) {
    if (!board.open) follow_desktop();
    return board.data.count(format) != 0;
}

}  // namespace qs::ui
