// The system beep, which first silences whatever sound is playing so that it is heard.
#pragma once

#include <cstdint>

namespace qs {

// The sound layer lies above this one and installs its stop at start-up.
using SoundStop = void (*)();
void ut_set_sound_stop(SoundStop stop);

inline constexpr int32_t default_beep = -1;

void ut_beep(int32_t type);
inline void ut_beep_default() { ut_beep(default_beep); }

}  // namespace qs
