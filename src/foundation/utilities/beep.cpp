#include "foundation/utilities/beep.h"

#include "platform/ui/windows.h"

namespace qs {
namespace {

SoundStop sound_stop = nullptr;

}  // namespace

void ut_set_sound_stop(SoundStop stop) { sound_stop = stop; }

// Every type sounds the same beep: the host has one.
void ut_beep(int32_t /*type*/) {
    if (sound_stop) sound_stop();
    ui::message_beep();
}

}  // namespace qs
