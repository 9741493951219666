// The record the dialog framework keeps of each of its dialog windows, and the framework's own state: shared by the
// dialogs' life (floating_dialogs.cpp) and the translator from window messages to events (dialog_translator.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/os/handles.h"
#include "presentation/windows/floating_dialogs.h"

namespace qs::dialog_records {

// The results of OK and Cancel, which are also their control numbers.
inline constexpr int32_t ok_result = 1;
inline constexpr int32_t cancel_result = 2;

struct DialogRecord {
    int16_t layout = 0;
    intptr_t user_data = 0;
    int32_t value = 0;
    MemHandle group{};
    WindowId focus{};
    bool reentered = false;  // while a move, size or size-limit event is handled
    uint8_t* creation_data = nullptr;
    std::vector<uint8_t> class_data;
    // The windows this dialog disabled, which it alone enables again.
    std::vector<WindowId> disabled;
};

struct Framework {
    std::map<int16_t, WoidHandler> handlers;
    std::map<WindowId, DialogRecord> records;
    int16_t creating = 0;       // the floating dialog whose window is being made
    int16_t running_modal = 0;  // the modal dialog being run
    WindowId active{};          // the active floating dialog
};
Framework& framework();

// The window's record; null for a window that is not one of the framework's.
DialogRecord* record_of(WindowId window);
// An event addressed to the window, with its layout and user data.
WoidEvent event_for(WindowId window);
// Sends the event with nothing more filled in; the handler's answer.
int32_t send(WindowId window, int32_t code);
// Whether the window is of the class, named without regard to case.
bool is_class(WindowId window, std::string_view name);

}  // namespace qs::dialog_records
