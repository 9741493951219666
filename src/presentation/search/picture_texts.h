// The texts a search reads in a Display or Interaction icon's picture: the characters of each text object
// embedded in it, numbered as the icon's display numbers its text members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/flowline/node_record.h"
#include "platform/gfx/geometry.h"

namespace qs {

struct PictureText {
    int16_t index = 0;  // the text's place among the picture's text objects
    Rect rect;
    std::string chars;
};

// The icon's texts, its library icon's for a linked icon; none when it has no readable picture. A text object
// that cannot be read keeps its number and reads as empty.
std::vector<PictureText> srch_picture_texts(IconId icon);

}  // namespace qs
