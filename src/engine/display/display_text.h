// The text objects embedded in a Display icon's picture, as members of its graphics object: laid out once from the
// picture, showing the current values of the icon's embedded expressions, and kept with the run state as packed
// text.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/flowline/node_record.h"
#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"
#include "presentation/text/text_object.h"

namespace qs {

class DisplayTextMember : public TextObject {
public:
    IconId icon = 0;
    int16_t index = 0;  // the member's place among the picture's embedded objects
    Point last_down;
    bool tracking = false;
    bool inverted = false;
    int16_t range_start = 0;
    int16_t range_end = 0;
    bool search_marks = false;

    std::unique_ptr<DisplayObject> relocate() override;

protected:
    void encode_extension(ByteWriter& out) const override;
};

// The member made from a packed text record of the picture, its frame as bounds; null when the text is refused.
// With `watch_values` a change of any of its expressions redisplays it.
std::unique_ptr<DisplayTextMember> ex_textd_create(ByteSpan packed, IconId icon, int16_t file_slot, bool watch_values,
                                                   int16_t index);
std::unique_ptr<DisplayObject> ex_textd_decode(ByteReader& data);

// Marks the hits of the page search in the member's text, or (with `on` clear) removes the marks; `build` while
// the member is made, when there is nothing to remove. True when the text changed.
bool ex_textd_mark_search_hits(DisplayTextMember& member, bool build, bool on, ColorRef colour);

int32_t ex_textd_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);
// The text objects' part that the engine adds: attaching to the presentation window, and the text saved whole.
int32_t ex_text_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

// Around each pass of the cursor test over the stage, so that a pointer-over link fires once for each visit.
void ex_textd_begin_cursor_pass();
void ex_textd_end_cursor_pass();

// The member class and the trigger procedure of embedded values, given once at start-up.
void ex_disp_install();

}  // namespace qs
