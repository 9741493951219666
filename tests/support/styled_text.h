// Styled text for tests: a style table whose styles are described in a line each, loaded into a file slot for the
// length of a test, and measurements in those styles.
//
//     StyledSlot styles{1, {plain(), plain().aligned(Alignment::justified), plain().with_tabs({-100})}};
//     TextEditHandle text = styled_text(styles, "Price\t12.50", {0, 0, 300, open_bottom});
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/os/bytes.h"
#include "presentation/text/text_edit.h"
#include "presentation/text/text_style.h"

namespace qs::test {

// A style in Arial of a character height in pixels.
struct StyleSpec {
    int16_t pixels = 16;
    uint16_t font_style = 0;
    Alignment alignment = Alignment::left;
    int16_t left_margin = 0;
    int16_t right_margin = 0;
    int16_t first_indent = 0;
    std::vector<int32_t> tabs;
    int32_t colour = 0;
    int32_t number_format = 0;  // 0: the style defines none
    uint32_t extra_mask = 0;    // hot text, link and the like
    int16_t link = 0;
    uint8_t hot_trigger = 0;
    int16_t cursor = 0;     // a cursor number, shown over hot text with the cursor bit in extra_mask
    bool with_font = true;  // false: the stock system font

    StyleSpec& aligned(Alignment a) {
        alignment = a;
        return *this;
    }
    StyleSpec& with_tabs(std::vector<int32_t> stops) {
        tabs = std::move(stops);
        return *this;
    }
    StyleSpec& styled(uint16_t flags) {
        font_style = flags;
        return *this;
    }
    StyleSpec& sized(int16_t p) {
        pixels = p;
        return *this;
    }
    StyleSpec& formatted(int32_t format) {
        number_format = format;
        return *this;
    }
    StyleSpec& hot() {
        extra_mask |= style_attr::hot_text;
        return *this;
    }
};
inline StyleSpec plain() { return {}; }

// Style n is specs[n - 1]; style 2 is the default.
Bytes style_table(const std::vector<StyleSpec>& specs);

// The styles loaded into a slot; the style lists start and stop with it.
class StyledSlot {
public:
    StyledSlot(int16_t slot, const std::vector<StyleSpec>& specs);
    ~StyledSlot();
    StyledSlot(const StyledSlot&) = delete;
    StyledSlot& operator=(const StyledSlot&) = delete;

    int16_t slot() const { return slot_; }
    // The width of characters in a style.
    int32_t width(std::string_view characters, StyleNumber style = text_default_style) const;
    int32_t ascent(StyleNumber style = text_default_style) const;
    int32_t descent(StyleNumber style = text_default_style) const;
    int32_t leading(StyleNumber style = text_default_style) const;

private:
    int16_t slot_;
};

// A text record as a piece stores it: the characters in the default style, with runs and items of their own when
// given, and no stored lines (the player lays it out).
Bytes packed_text(std::string_view characters, const Rect& layout, std::vector<TextRun> runs = {},
                  std::vector<TextItem> items = {});

// A text of the slot's default style, laid out.
TextEditHandle styled_text(const StyledSlot& styles, std::string_view characters, const Rect& layout);
// Gives characters [from, to) of a text a style of their own.
void restyle(TextEdit& text, int32_t from, int32_t to, StyleNumber style);

}  // namespace qs::test
