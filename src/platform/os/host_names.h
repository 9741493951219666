// Names as the host holds them (UTF-8) and as pieces see them (Windows-1252), and the case-blind comparison that
// lookups use, the same whatever the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qs::os {

std::string utf8_of_windows(std::string_view windows);

// Nothing when the text is not UTF-8 or holds a character that Windows-1252 lacks.
std::optional<std::string> windows_of_utf8(std::string_view utf8);

// The same, with every character that cannot be had given as '?', as a listing shows it.
std::string windows_of_utf8_lossy(std::string_view utf8);

char upper_case(char c);
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace qs::os
