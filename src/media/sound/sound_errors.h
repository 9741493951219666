// What the player tells the user when a sound cannot be played: alert 90 with the icon's title and the error's
// text, until the user asks to hear no more of it.
#pragma once

#include <cstdint>
#include <string_view>

namespace qs {

// Errors of the sound layer besides the wave device's own codes.
namespace sound_error {
inline constexpr int32_t data_missing = -1;
inline constexpr int32_t no_driver_named = -2;
inline constexpr int32_t driver_not_initialized = -3;
inline constexpr int32_t library_failed = -4;
inline constexpr int32_t driver_not_found = -5;
inline constexpr int32_t bad_header = -6;  // the header record is short, of another version, or gives no chunk size
}  // namespace sound_error

// The text of a code: the wave device's for its own codes, else the player's, "unspecified error" for one without.
std::string_view snd_error_text(int32_t code);
// Shows alert 90 unless the user has suppressed sound alerts.
void snd_show_error(std::string_view icon_title, int32_t code);
// A new run of the player shows sound alerts again.
void snd_reset_errors();

}  // namespace qs
