// The main window: its class, making it, and its window procedure. It is made empty and without a size at
// start-up; the piece that opens gives it its caption and size and makes it the presentation window.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/os/handles.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_styles.h"

namespace qs {

inline constexpr std::string_view main_window_class = "QPWMainClass";

// Another player asks whether a file is open here: wParam is a global atom naming its path. Answered with the
// record store's open_here values.
inline constexpr ui::MessageId inter_instance_query = 1036;
// Sent by the system's memory manager; answered with nothing done.
inline constexpr ui::MessageId memory_notice = 1074;

// Registers the class unless it exists; false when it cannot be.
[[nodiscard]] bool app_register_main_class();
// Makes the main window afresh (destroying one that exists), shows and paints it; false when it cannot be made.
[[nodiscard]] bool app_create_main_window(ui::ShowCommand show, bool maximize_box);

// The main window, none before it is made and after it is destroyed.
WindowId app_main_window();

// Posts WM_CLOSE to the main window: the one way in which the player asks itself to quit.
void app_post_close();

ui::LResult app_main_wnd_proc(WindowId window, ui::MessageId message, ui::WParam wparam, ui::LParam lparam);

// The answer to the inter-instance query for a path.
int app_answer_file_query(std::string_view path);

}  // namespace qs
