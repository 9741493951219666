#include "media/sound/sound_errors.h"

#include <array>
#include <string>

#include "foundation/messages/alerts.h"
#include "foundation/messages/string_table.h"
#include "platform/audio/wave_out.h"

namespace qs {

namespace {

constexpr AlertNumber sound_problem_alert{90};
constexpr int32_t sound_driver_subtext = 1;
constexpr int32_t suppress_button = 2;
constexpr uint16_t first_error_string = 6924;  // "unspecified error"; the codes' texts follow in the order below

// The codes that have texts, in the order of their strings after the first.
constexpr std::array<int32_t, 20> coded = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32, 33, 34, 35, -1, -2, -3, -4, -5, -6};

bool suppressed = false;

}  // namespace

std::string_view snd_error_text(int32_t code) {
    // The wave device's own codes read as the system words them; the player's strings stand in where it has no text.
    if (code > 0) {
        if (const std::string_view text = audio::wave_out_error_text(static_cast<audio::MmResult>(code)); !text.empty())
            return text;
    }
    uint16_t n = 0;
    for (size_t i = 0; i < coded.size(); ++i) {
        if (coded[i] == code) n = static_cast<uint16_t>(i + 1);
    }
    return res_string(StringId{static_cast<uint16_t>(first_error_string + n)});
}

void snd_show_error(std::string_view icon_title, int32_t code) {
    if (suppressed) return;
    const std::string title(icon_title);
    const std::string text(snd_error_text(code));
    if (msg_alert(sound_problem_alert, sound_driver_subtext, title.c_str(), text.c_str()) == suppress_button) {
        suppressed = true;
    }
}

void snd_reset_errors() { suppressed = false; }

}  // namespace qs
