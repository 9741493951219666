// Hyperlinks in text: which move a range of a text's characters leads to, from its marked ranges and the styles
// of its hot text.
#pragma once

#include <cstdint>

#include "engine/navigation/navigation.h"
#include "foundation/flowline/node_record.h"
#include "presentation/text/text_edit.h"

namespace qs {

// The move that characters [from, to) of a text of `icon` lead to: a page of their own or a move stored with the
// range wins over the link of a hot-text style. False when the range leads nowhere.
bool hl_link_at_range(IconId icon, const TextEdit& text, int32_t from, int32_t to, NavLink& link);

}  // namespace qs
