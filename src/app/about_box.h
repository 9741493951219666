// The About box: the player's picture and version line, shown over the main window until the learner clicks or
// types, or for three seconds at most.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/os/handles.h"
#include "platform/ui/messages.h"

namespace qs {

inline constexpr std::string_view about_class_name = "QSAbout";

// Where the box puts things, in pixels.
struct AboutLayout {
    Size area;          // the picture area, which the client area is made
    Point picture_box;  // the picture is centred right of and below this point
    Point version;      // the version line starts here
};
std::optional<AboutLayout> app_about_layout();

// Runs the box modally, owned by the main window; beeps when it cannot be shown.
void app_show_about();

// The box's window procedure.
ui::LResult app_about_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam);

}  // namespace qs
