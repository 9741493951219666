// Text helpers over Windows paths: finding separators and roots, and fitting a path into a menu or a title.
// Both the back-slash and the slash separate components everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qs {

inline constexpr std::string_view path_separators = "\\/";

constexpr bool is_path_separator(char c) { return c == '\\' || c == '/'; }

// Positions just after the first or the last separator; npos when there is none.
size_t fsp_next_separator(std::string_view text);
size_t fsp_last_separator(std::string_view text);
bool fsp_has_separator(std::string_view text);

// The position just after a path's root: after "X:" and its separator for a drive path, after the separator that
// ends the share for a network path ("\\server\share\"). npos for any other text, also for "X:" without a separator.
size_t fsp_skip_root(std::string_view text);

// Doubles every '&', so that a menu item shows the path as it is rather than an underlined letter.
void fsp_double_ampersands(std::string& text);

// Shortens a path to fewer than `size` characters by putting "...\" for components in its middle: the name is kept
// first, then the root, then components from both ends by turns while they fit. When no more than the name fits,
// the name alone is kept, cut to fit. A text that fits already is left as it is.
void fsp_shorten_for_display(std::string& text, size_t size);

}  // namespace qs
