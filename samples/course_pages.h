// What every page of the sample course is made of: the stage and its colours, the text styles, a text drawn over a
// page, the page itself with its heading band, and the values that the course's icons keep.
#pragma once

#include <string_view>
#include <vector>

#include "language/scanner.h"
#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/text/text_edit.h"
#include "support/piece_builder.h"
#include "support/styled_text.h"

namespace qs::sample {

inline constexpr Rect stage{0, 0, 640, 480};
inline constexpr ColorRef ink = rgb(32, 40, 56);
inline constexpr ColorRef paper = rgb(250, 247, 240);
inline constexpr ColorRef band = rgb(38, 70, 120);
inline constexpr ColorRef accent = rgb(232, 150, 48);
inline constexpr ColorRef white = rgb(255, 255, 255);

// Style 1 is plain; 2, the default, is the body; 3 the headings; 4 the small print; 5 and 6 the hot words of the
// body, the one answering a click and the other the pointer passing over it.
inline constexpr StyleNumber heading_style = 3;
inline constexpr StyleNumber note_style = 4;
inline constexpr StyleNumber clicked_word_style = 5;
inline constexpr StyleNumber pointed_word_style = 6;
std::vector<test::StyleSpec> styles();

// A text drawn over the page, not in a box of its own.
Bytes text(std::string_view characters, const Rect& area, StyleNumber style = text_default_style);

// A page: the paper, the heading band with its title, and whatever the page draws on it; or with a paragraph over
// the area given.
PigWriter page(std::string_view title);
PigWriter page(std::string_view title, const Rect& body, std::string_view words);
// The line at the foot of a page that says how to go on.
void hint(PigWriter& picture);

// An expression (or a script) compiled against the course's variables.
Bytes compiled(const test::PieceBuilder& piece, std::string_view source, ScanMode mode = ScanMode::expression);

}  // namespace qs::sample
