/*
 * Builds the parts that the course's pages share: the table of text styles, packed texts, and a
 * picture with paper, heading band and title. The page functions return a picture that is still
 * open, so a caller can draw more on it before finishing it. Texts refer to styles by number,
 * which ties them to the order of the table in styles().
 */
#include "course_pages.h"

#include "presentation/drawing/draw_attributes.h"
#include "presentation/stage/cursors.h"
#include "presentation/text/packed_text.h"
#include "support/piece_calculations.h"

namespace qs::sample {
namespace {

constexpr ColorRef clicked_word_colour = rgb(30, 110, 200);
constexpr ColorRef pointed_word_colour = rgb(200, 100, 20);

// A word answers with the hand cursor over it; one answering a click shows inverted while the button is down.
test::StyleSpec hot_word(ColorRef colour, HotTrigger trigger) {
    test::StyleSpec word = test::plain().sized(20).styled(style_font::underline).hot();
    word.colour = static_cast<int32_t>(colour);
    word.hot_trigger = static_cast<uint8_t>(trigger);
    word.extra_mask |= style_attr::cursor;
    // A word that answers the pointer passing over it has no press to show, so it goes without the
    // highlight.
    if (trigger != HotTrigger::pointer_over) word.extra_mask |= style_attr::highlight;
    word.cursor = static_cast<int16_t>(cursor_kind::hand);
    return word;
}

}  // namespace

std::vector<test::StyleSpec> styles() {
    test::StyleSpec body = test::plain().sized(20);
    body.colour = static_cast<int32_t>(ink);
    test::StyleSpec heading = test::plain().sized(36).styled(style_font::bold);
    heading.colour = static_cast<int32_t>(rgb(255, 255, 255));
    test::StyleSpec note = test::plain().sized(15).styled(style_font::italic);
    note.colour = static_cast<int32_t>(rgb(96, 96, 96));
    // The position in this list, counted from 1, is the style number: heading is third and
    // heading_style is 3. A style put in between would shift the numbers after it.
    return {test::plain(),
            body,
            heading,
            note,
            hot_word(clicked_word_colour, HotTrigger::single_click),
            hot_word(pointed_word_colour, HotTrigger::pointer_over)};
}

Bytes text(std::string_view characters, const Rect& area, StyleNumber style) {
    PackedText packed;
    packed.layout = packed.view = area;
    packed.display_mode = static_cast<int16_t>(DrawMode::matte);
    // A single run from character 0 gives the whole text one style.
    packed.runs = {TextRun{.first = 0, .style = style}};
    packed.chars = characters;
    return packed.encode();
}

PigWriter page(std::string_view title) {
    PigWriter picture(stage);
    // The paper goes first because it fills the stage and would cover whatever was drawn before
    // it. The pen is left off and the fill on, so later drawing should set its own.
    picture.pen(false).fill(true).fill_color(paper).rectangle(stage);
    picture.fill_color(band).rectangle({0, 0, 640, 96});
    picture.fill_color(accent).rectangle({0, 96, 640, 102});
    const Rect title_area{40, 24, 600, 80};
    picture.embedded(pig_op::text_object, title_area, text(title, title_area, heading_style));
    return picture;
}

PigWriter page(std::string_view title, const Rect& body, std::string_view words) {
    PigWriter picture = page(title);
    picture.embedded(pig_op::text_object, body, text(words, body));
    return picture;
}

void hint(PigWriter& picture) {
    const Rect area{40, 432, 600, 460};
    picture.embedded(pig_op::text_object, area, text("Press a key or click to go on.", area, note_style));
}

Bytes compiled(const test::PieceBuilder& piece, std::string_view source, ScanMode mode) {
    return test::compiled_calculation(piece, source, mode);
}

}  // namespace qs::sample
