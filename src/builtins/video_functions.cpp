/*
 * Adapts script calls to the video layer. A handler picks its arguments out of the span by
 * position, passes them to one vdo_ call and answers the integer 0; sf_VideoSend instead answers
 * the text that vdo_send returns. The binding table pairs the script names with the handlers, and
 * sf_video_functions hands that table out.
 */
#include "builtins/video_functions.h"

#include <cmath>

#include "engine/icons/video_icons.h"

namespace qs {

namespace {

void sf_VideoDisplay(std::span<Value> arguments, Value& result) {
    vdo_display(arguments[0].integer() != 0);
    result.set_int(0);
}

void sf_VideoSound(std::span<Value> arguments, Value& result) {
    vdo_sound(arguments[0].integer(), arguments[1].integer() != 0);
    result.set_int(0);
}

void sf_VideoSpeed(std::span<Value> arguments, Value& result) {
    vdo_speed(arguments[0].integer());
    result.set_int(0);
}

void sf_VideoText(std::span<Value> arguments, Value& result) {
    // A missing second argument is passed on as 0.
    vdo_text(ValueText{arguments[0]}.text(), sf_int_or(arguments, 1, 0));
    result.set_int(0);
}

void sf_VideoPause(std::span<Value>, Value& result) {
    vdo_player_stop();
    result.set_int(0);
}

void sf_VideoPlay(std::span<Value> arguments, Value& result) {
    vdo_play_to(arguments[0].integer());
    result.set_int(0);
}

// A non-zero count steps backward, 0 forward, as it always has.
void sf_VideoStep(std::span<Value> arguments, Value& result) {
    vdo_step(arguments[0].integer() != 0);
    result.set_int(0);
}

void sf_VideoSeek(std::span<Value> arguments, Value& result) {
    vdo_seek(arguments[0].integer());
    result.set_int(0);
}

void sf_VideoSend(std::span<Value> arguments, Value& result) {
    sf_set_text(result, vdo_send(ValueText{arguments[0]}.text(), sf_int_or(arguments, 1, 0)));
}

// One colour, or red, green and blue as 16-bit components.
void sf_VideoChromaKey(std::span<Value> arguments, Value& result) {
    // With one or two arguments the first is taken as a packed colour, just as it stands.
    ColorRef color{static_cast<uint32_t>(arguments[0].integer())};
    if (arguments.size() >= 3) {
        // Keeps the high byte of a 16-bit component: 0xFF00 becomes 0xFF and 0x80FF becomes 0x80,
        // while the low byte is dropped.
        const auto component = [&](size_t at) { return static_cast<uint8_t>((arguments[at].integer() >> 8) & 0xFF); };
        color = rgb(component(0), component(1), component(2));
    }
    vdo_chroma_key(color);
    result.set_int(0);
}

constexpr SysFuncBinding bindings[] = {
    {"VideoDisplay", sf_VideoDisplay},     {"VideoSound", sf_VideoSound}, {"VideoSpeed", sf_VideoSpeed},
    {"VideoText", sf_VideoText},           {"VideoPause", sf_VideoPause}, {"VideoPlay", sf_VideoPlay},
    {"VideoStep", sf_VideoStep},           {"VideoSeek", sf_VideoSeek},   {"VideoSend", sf_VideoSend},
    {"VideoChromaKey", sf_VideoChromaKey},
};

}  // namespace

// The span points at a constant table of static lifetime, so callers may keep it.
std::span<const SysFuncBinding> sf_video_functions() { return bindings; }

}  // namespace qs
