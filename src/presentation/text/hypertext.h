// The hypertext side of texts that the flowline's names need: the title generated for a Navigate icon that has
// none of its own, from where it leads.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/flowline/node_record.h"
#include "foundation/messages/string_table.h"

namespace qs {

// The descriptions of the kinds of move, string first + n. The table holds none of them, so that the titles the
// author sees stay as they were: a description starts empty.
inline constexpr StringId first_navigation_description{7132};
// A quoted page title in a description holds at most this many characters.
inline constexpr size_t described_title_length = 410;

// The generated title of a Navigate icon, cut to `capacity` - 1 characters: for a move to a fixed other page, the
// description and that page's title in double quotes; for any other move, the description alone.
std::string hl_describe_target(IconId navigate, size_t capacity);

}  // namespace qs
