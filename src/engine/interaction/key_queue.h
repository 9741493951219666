// The engine's key queue: the presentation window posts the learner's keys, and the idle step takes them one at a
// time while the kernel can accept input, offering each to the focused object, the menu accelerators, the hot keys
// of responses, Ctrl+Q and the waiting icon. A key that nobody takes stays at the front, and later keys wait
// behind it (type-ahead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/keys/key_codes.h"

namespace qs {

inline constexpr size_t key_queue_capacity = 20;
// The Enter key, which judges an entry, presses the default button and is never a menu accelerator.
inline constexpr KeyCode enter_key = 13;

// Whether the event is kept, adjusting its code: key-downs of real keys without the Caps Lock bit (nor Shift on
// a visible character), every character, and the key-ups of command keys.
[[nodiscard]] bool ex_key_filter_event(KeyEvent& event);
void ex_key_post_event(KeyEvent event);
// PressKey: a key-down, its character and a key-up, unfiltered.
void ex_key_post_key(KeyCode code);

// A full queue drops the event; either way the time of the last key is taken.
void ex_key_queue_push(const KeyEvent& event);
[[nodiscard]] bool ex_key_queue_pop(KeyEvent& out);
void ex_key_queue_unget(const KeyEvent& event);
void ex_key_flush();
// When a run starts: the queue is emptied and the keys of the run before (of this piece or of the piece a jump
// left) are forgotten.
void ex_key_reset();
size_t ex_key_queued();
// Whether the idle step has a key to offer: one is queued, the kernel can take keys, and the one at the front
// was not refused since the kernel last moved on.
bool ex_key_pending();

// Takes the next event when the kernel can accept input: true when it was taken.
bool ex_key_process_next();
// The key chain for a key-down: true when something took it.
bool ex_key_chain(KeyCode code, bool focus_took);
// Ctrl+Q quits, as the File menu's Quit does.
bool ex_key_ctrl_q(KeyCode code);
// The focused object's answer to the event.
int32_t ex_key_to_focus(const KeyEvent& event);

// The last key-down taken (modifier keys aside).
KeyCode ex_key_last_key();

}  // namespace qs
