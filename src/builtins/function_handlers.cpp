#include "builtins/function_handlers.h"

#include <array>

#include "builtins/back_door.h"
#include "builtins/file_functions.h"
#include "builtins/general_functions.h"
#include "builtins/graphics_functions.h"
#include "builtins/handler_support.h"
#include "builtins/icon_functions.h"
#include "builtins/interaction_functions.h"
#include "builtins/jump_functions.h"
#include "builtins/key_functions.h"
#include "builtins/line_functions.h"
#include "builtins/math_functions.h"
#include "builtins/media_functions.h"
#include "builtins/ole_functions.h"
#include "builtins/page_functions.h"
#include "builtins/pattern_functions.h"
#include "builtins/sync_functions.h"
#include "builtins/text_functions.h"
#include "builtins/time_functions.h"
#include "builtins/video_functions.h"
#include "builtins/word_functions.h"
#include "language/variable_store.h"

namespace qs {

namespace {

// Functions kept only so that old pieces still compile: they do nothing and answer 0.
void sf_nothing(std::span<Value>, Value& result) { result.set_int(0); }

// The session array lives with the variable store; Initialize is bound with the interaction functions.
constexpr SysFuncBinding store_functions[] = {
    {"ArrayGet", sf_ArrayGet},
    {"ArraySet", sf_ArraySet},
};

// Functions that mean nothing on this platform or in a player, kept so that the pieces that call them run on.
constexpr std::array<std::string_view, 9> inert_names{"NBF__",        "InfoWindRect",   "InfoWindFull",
                                                      "KillTrigger",  "SetVideoDevice", "Test",
                                                      "ShowTitleBar", "Trace",          "GoToNetPage"};

// FlareFuncOne to FlareFuncTen, reserved and not offered to authors, share one handler, which answers 0.
void sf_FlareFunc(std::span<Value>, Value& result) { result.set_int(0); }

constexpr SysFuncBinding flare_functions[] = {
    {"FlareFuncOne", sf_FlareFunc},   {"FlareFuncTwo", sf_FlareFunc},   {"FlareFuncThree", sf_FlareFunc},
    {"FlareFuncFour", sf_FlareFunc},  {"FlareFuncFive", sf_FlareFunc},  {"FlareFuncSix", sf_FlareFunc},
    {"FlareFuncSeven", sf_FlareFunc}, {"FlareFuncEight", sf_FlareFunc}, {"FlareFuncNine", sf_FlareFunc},
    {"FlareFuncTen", sf_FlareFunc},
};

bool install(std::span<const SysFuncBinding> family) {
    bool all_found = true;
    for (const SysFuncBinding& binding : family) {
        all_found = sfn_set_handler(sfn_find_id(binding.name), binding.handler) && all_found;
    }
    return all_found;
}

}  // namespace

bool sf_install_handlers() {
    bool ok = true;
    // One family of handlers a line, each from the file of its theme.
    // clang-format off
    const std::span<const SysFuncBinding> families[] = {
        sf_text_functions(),
        sf_pattern_functions(),
        sf_word_functions(),
        sf_line_functions(),
        sf_math_functions(),
        sf_time_functions(),
        sf_sync_functions(),
        sf_file_functions(),
        sf_jump_functions(),
        sf_key_functions(),
        sf_general_functions(),
        sf_interaction_functions(),
        sf_back_door_functions(),
        sf_graphics_functions(),
        sf_media_functions(),
        sf_video_functions(),
        sf_page_functions(),
        sf_icon_functions(),
        sf_ole_functions(),
        store_functions,
        flare_functions,
    };
    // clang-format on
    for (const std::span<const SysFuncBinding> family : families) {
        ok = install(family) && ok;
    }
    for (FunctionId id = function_id::first_system; id <= function_id::last_system; ++id) {
        const SysFuncEntry& entry = *sfn_entry(id);
        if (entry.name.empty() || entry.category == FunctionCategory::unavailable)
            (void)sfn_set_handler(id, sf_nothing);
    }
    for (const std::string_view name : inert_names) ok = sfn_set_handler(sfn_find_id(name), sf_nothing) && ok;
    return ok;
}

}  // namespace qs
