// Windows-1252, the player's text, to and from UTF-8, the desktop's. Characters that Windows-1252 lacks become '?'.
#pragma once

#include <string>
#include <string_view>

namespace qs::host {

std::string utf8_from_1252(std::string_view text);
std::string windows_1252_from_utf8(std::string_view text);

}  // namespace qs::host
