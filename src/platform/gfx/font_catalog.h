// Which face of this machine draws a font: the faces that pieces name (Arial, Helv, Times New Roman, Symbol, System
// and the like) stand in one substitution table over the metric-compatible faces we ship with; other names are
// looked up among the installed families; a name found nowhere falls back by character set, pitch and family.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/font.h"
#include "platform/gfx/glyph_set.h"

namespace qs::gfx {

struct FaceChoice {
    FaceFile file;
    std::string name;              // as GetTextFace answers it
    uint8_t pitch_and_family = 0;  // LOGFONT form
    uint8_t char_set = char_set::ansi;
    bool outline = true;     // reported as a TrueType face
    int32_t fixed_cell = 0;  // a face of one size only: its cell height
    bool embolden = false;
    bool slant = false;
    int32_t weight = font_weight::normal;
};

// None only when not even a generic face can be found.
std::optional<FaceChoice> choose_face(const LogFont& log_font);

}  // namespace qs::gfx
