// Styles combined and compared: applying one style onto another carries over only what it defines; comparing
// two gives the attributes in which they differ.
#pragma once

#include <cstdint>

#include "foundation/containers/sets.h"
#include "presentation/text/text_style.h"

namespace qs {

void txt_style_apply(StyleNumber source, StyleNumber target, int slot);
// Each style of the set in turn.
void txt_style_apply_set(const Set16& styles, StyleNumber target, int slot);
// The attribute bits that one style defines and the other does not, or that both define with different values.
uint32_t txt_style_compare(StyleNumber a, int slot_a, StyleNumber b, int slot_b);
// A permanent style of the list equal to this one, made by the same creator; 0 when there is none.
StyleNumber txt_style_find_equal(StyleNumber style, int slot);

// The same on entries.
void txt_style_apply_to(const TextStyle& source, TextStyle& target);
uint32_t txt_style_difference(const TextStyle& a, const TextStyle& b, bool same_file);

}  // namespace qs
