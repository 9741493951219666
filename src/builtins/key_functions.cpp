/*
 * Lets a calculation put a key into the engine's queue, discard waiting input, and show or hide
 * the menu bar and task bar. Handlers read their arguments with defaults, pass the work on and set
 * the result to 0.
 */
#include "builtins/key_functions.h"

#include <string>

#include "engine/interaction/key_queue.h"
#include "engine/interaction/run_time_menus.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/keys/key_names.h"
#include "platform/ui/windows.h"

namespace qs {

namespace {

// A key's text is read up to this many characters.
constexpr size_t key_text_limit = 15;

void sf_PressKey(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (arguments.empty()) return;
    const std::string text = ev_value_text(arguments[0]).substr(0, key_text_limit);
    // Code 0 means the text names no key; nothing is posted and no error is raised.
    if (const KeyCode code = key_from_text(text); code != 0) ex_key_post_key(code);
}

void sf_FlushKeys(std::span<Value>, Value& result) {
    ui::Message dropped;
    // Keystrokes can wait in two places. Key messages still held by the system are removed first,
    // then the engine's own queue is emptied; flushing only the latter would let the waiting
    // messages arrive afterwards.
    while (ui::peek_message(dropped, {}, ui::WM_KEYFIRST, ui::WM_KEYLAST, ui::PM_REMOVE)) {
    }
    ex_key_flush();
    result.set_int(0);
}

void sf_ShowMenuBar(std::span<Value> arguments, Value& result) {
    // Without an argument the bar is shown; only 0 hides it.
    const bool show = sf_int_or(arguments, 0, 1) != 0;
    ex_menu_show_menu_bar(show, nd_piece_setting(selector::piece::menu_bar_hidden), false);
    result.set_int(0);
}

void sf_ShowTaskBar(std::span<Value> arguments, Value& result) {
    ex_menu_show_task_bar(sf_int_or(arguments, 0, 1) != 0);
    result.set_int(0);
}

constexpr SysFuncBinding key_functions[] = {
    {"PressKey", sf_PressKey},
    {"FlushKeys", sf_FlushKeys},
    {"ShowMenuBar", sf_ShowMenuBar},
    {"ShowTaskBar", sf_ShowTaskBar},
};

}  // namespace

std::span<const SysFuncBinding> sf_key_functions() { return key_functions; }

}  // namespace qs
