// The fixed table of the icon kinds' handlers. Each kind's module adds its handler here.
#include <array>

#include "engine/icons/icon_types.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/motion/motion_icon.h"
#include "engine/navigation/navigation.h"

namespace qs {

namespace {

// Indexed by IconKind. A Calc icon is only its calculation.
constexpr std::array<IconTypeHandler, icon_kind_count + 1> icon_type_handlers = {
    nullptr,                   // 0
    ex_display_handler,        // 1 Display
    ex_motion_icon_handler,    // 2 Motion
    ex_erase_handler,          // 3 Erase
    ex_ques_handler,           // 4 Interaction
    ex_decision_handler,       // 5 Decision
    ex_map_handler,            // 6 Map
    ex_wait_handler,           // 7 Wait
    nullptr,                   // 8 Calc
    ex_movie_handler,          // 9 Movie
    ex_sound_handler,          // 10 Sound
    ex_video_handler,          // 11 Video
    ex_framework_handler,      // 12 Framework
    ex_hylk_navigate_handler,  // 13 Navigate
};

}  // namespace

IconTypeHandler ex_icon_type_handler(IconKind kind) {
    const auto index = static_cast<size_t>(kind);
    return index < icon_type_handlers.size() ? icon_type_handlers[index] : nullptr;
}

}  // namespace qs
