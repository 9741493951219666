#include "foundation/files/path_text.h"

#include <algorithm>
#include <vector>

namespace qs {
namespace {

// Stands for the components that shortening leaves out.
constexpr std::string_view dropped_components = "...\\";

// The length of a network root without the separator after its share: "\\server\share"; 0 when there is none.
size_t network_root_length(std::string_view text) {
    if (text.size() < 2 || !is_path_separator(text[0]) || !is_path_separator(text[1])) return 0;
    const size_t server_end = text.find_first_of(path_separators, 2);
    if (server_end == std::string_view::npos || server_end == 2) return 0;
    const size_t share_end = text.find_first_of(path_separators, server_end + 1);
    if (share_end == server_end + 1) return 0;
    return share_end == std::string_view::npos ? text.size() : share_end;
}

// The root (a network root or a drive letter with its colon) and then each component, the name last.
std::vector<std::string_view> display_elements(std::string_view text) {
    std::vector<std::string_view> elements;
    size_t at = network_root_length(text);
    if (at == 0 && text.size() >= 2 && text[1] == ':') at = 2;
    if (at > 0) elements.push_back(text.substr(0, at));
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of(path_separators, at), text.size());
        if (end > at) elements.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return elements;
}

}  // namespace

size_t fsp_next_separator(std::string_view text) {
    const size_t at = text.find_first_of(path_separators);
    return at == std::string_view::npos ? at : at + 1;
}

size_t fsp_last_separator(std::string_view text) {
    const size_t at = text.find_last_of(path_separators);
    return at == std::string_view::npos ? at : at + 1;
}

bool fsp_has_separator(std::string_view text) { return text.find_first_of(path_separators) != std::string_view::npos; }

size_t fsp_skip_root(std::string_view text) {
    if (text.size() >= 2 && text[1] == ':') {
        return text.size() >= 3 && is_path_separator(text[2]) ? 3 : std::string_view::npos;
    }
    const size_t root = network_root_length(text);
    return root > 0 && root < text.size() ? root + 1 : std::string_view::npos;
}

void fsp_double_ampersands(std::string& text) {
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 2)) text.insert(at, 1, '&');
}

void fsp_shorten_for_display(std::string& text, size_t size) {
    if (text.size() < size) return;
    const std::vector<std::string_view> elements = display_elements(text);
    const size_t room = size > 0 ? size - 1 : 0;

    // Elements are taken from the end and the start by turns; what is kept is always a head and a tail.
    size_t used = 0;
    size_t kept = 0;
    size_t head = 0;
    size_t tail = elements.size();
    for (bool from_end = true; head < tail; from_end = !from_end) {
        const std::string_view element = from_end ? elements[tail - 1] : elements[head];
        const size_t cost = element.size() + (kept > 0 ? 1 : 0) + (kept == 1 ? dropped_components.size() : 0);
        if (cost > room - used) break;
        used += cost;
        ++kept;
        if (from_end) {
            --tail;
        } else {
            ++head;
        }
    }

    std::string shortened;
    if (kept < 2) {
        if (!elements.empty()) shortened = std::string{elements.back().substr(0, room)};
    } else {
        for (size_t i = 0; i < head; ++i) shortened.append(elements[i]).append(1, '\\');
        if (head < tail) shortened.append(dropped_components);
        for (size_t i = tail; i < elements.size(); ++i) {
            shortened.append(elements[i]);
            if (i + 1 < elements.size()) shortened.append(1, '\\');
        }
    }
    text = std::move(shortened);
}

}  // namespace qs
