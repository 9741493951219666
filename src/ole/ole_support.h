// The support library that embedded objects need: loaded for a piece that asks for embedded objects to run, its
// twenty functions bound by name, and the user asked to find it when it cannot be loaded. Without it every object
// shows the picture stored with it.
#pragma once

#include <string>

#include "quillscape/ole_container.h"

namespace qs {

// The library's functions, by name, in the order they are bound; all must be there.
inline constexpr const char* ole_support_functions[] = {QOLE_SUPPORT_EXPORTS};

// The functions of the library that the container calls; the others are bound only.
struct OleSupportFunctions {
    QoleXformSizeInHimetricToPixels himetric_to_pixels = nullptr;
    QoleOleStdQueryInterface query_interface = nullptr;
    QoleOleStdCreateStorageOnHGlobal create_storage = nullptr;
    QoleOleStdSwitchDisplayAspect switch_display_aspect = nullptr;
    QoleOleStdFreeString free_string = nullptr;
    QoleOleUIDrawShading draw_shading = nullptr;
};

// The library, loaded now unless it is already. A library that is missing or lacks a function gives alert 203,
// whose first button lets the user find it; false when the user gave up. Each piece that asks tries again.
bool ole_load_support_library();
void ole_free_support_library();
bool ole_support_loaded();
// The bound functions; null while no library is loaded.
const OleSupportFunctions* ole_support();
// The file the player looks for first.
std::string ole_support_library_name();

}  // namespace qs
