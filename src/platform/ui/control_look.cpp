// The shared look of menus, dialogs and controls.
#include "platform/ui/control_look.h"

#include "platform/os/codepage.h"

namespace qs::ui {

namespace {

// 8 points on a 96-dot screen: an em of 11 pixels.
inline constexpr int32_t dialog_font_height = -11;

// The pen that was selected before goes back at the end, so callers can mix these lines with their
// own drawing without selecting their pen again.
void line(gfx::DeviceContext& dc, Point from, Point to, ColorIndex color) {
    const gfx::Pen old = dc.select_pen(gfx::Pen::solid(system_color(color)));
    dc.move_to(from);
    dc.line_to(to);
    dc.select_pen(old);
}

// Top and left edges in one colour, bottom and right in another, one pixel inside `r`.
void bevel(gfx::DeviceContext& dc, const Rect& r, ColorIndex top_left, ColorIndex bottom_right) {
    // An empty rect draws nothing, which lets draw_edge inset a small rect and pass it on without
    // checking it first.
    if (r.empty()) return;
    line(dc, {r.left, r.bottom - 1}, {r.left, r.top}, top_left);
    line(dc, {r.left, r.top}, {r.right, r.top}, top_left);
    // Starts one pixel below the top, so the top right corner keeps the top-left colour. The
    // bottom line comes last and repaints the bottom left pixel, which therefore ends in the
    // bottom-right colour.
    line(dc, {r.right - 1, r.top + 1}, {r.right - 1, r.bottom}, bottom_right);
    line(dc, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, bottom_right);
}

}  // namespace

// The font is made on first use and its id kept for later calls. The id is looked up again on each
// call, so if the font has been deleted meanwhile a new one is made; call this again rather than
// storing the id for long.
gfx::FontId dialog_font() {
    static gfx::FontId font = gfx::FontId::none;
    if (font == gfx::FontId::none || !gfx::find_font(font)) {
        gfx::LogFont log_font;
        log_font.height = dialog_font_height;
        log_font.weight = gfx::font_weight::normal;
        log_font.pitch_and_family = gfx::font_pitch::variable | gfx::font_family::swiss;
        log_font.face_name = "MS Sans Serif";
        font = gfx::create_font(log_font);
    }
    return font;
}

void fill_color(gfx::DeviceContext& dc, const Rect& rect, ColorRef color) {
    if (!rect.empty()) dc.fill_rect(rect, gfx::Brush::solid(color));
}

// Two nested bevels make each full edge, and one makes a thin edge. The returned rect shrinks by
// the same amount even when the bevels were skipped as empty.
Rect draw_edge(gfx::DeviceContext& dc, const Rect& rect, Edge edge) {
    switch (edge) {
        case Edge::raised:
            bevel(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
            bevel(dc, rect.inflated(-1, -1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
            return rect.inflated(-2, -2);
        case Edge::sunken:
            bevel(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
            bevel(dc, rect.inflated(-1, -1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
            return rect.inflated(-2, -2);
        // The inner bevel swaps the colours of the outer one, so the two read as a groove instead
        // of a step.
        case Edge::etched:
            bevel(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
            bevel(dc, rect.inflated(-1, -1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
            return rect.inflated(-2, -2);
        case Edge::pressed:
            bevel(dc, rect, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
            bevel(dc, rect.inflated(-1, -1), COLOR_BTNSHADOW, COLOR_BTNFACE);
            return rect.inflated(-2, -2);
        case Edge::raised_thin: bevel(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW); return rect.inflated(-1, -1);
        case Edge::sunken_thin: bevel(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT); return rect.inflated(-1, -1);
    }
    return rect;
}

void draw_focus_rect(gfx::DeviceContext& dc, const Rect& rect) {
    if (rect.empty()) return;
    // Every other pixel of the outline, inverted, starting on the corner so that the pattern meets itself.
    auto dot = [&](int32_t x, int32_t y) {
        // The choice depends on the coordinates alone: (4, 2) is inverted and (3, 2) is not. The
        // same rect therefore picks the same pixels each time, which the second, erasing call
        // relies on.
        if (((x + y) & 1) == 0) dc.invert_rect({x, y, x + 1, y + 1});
    };
    for (int32_t x = rect.left; x < rect.right; ++x) {
        dot(x, rect.top);
        // In a rect one pixel high both rows are the same, and a second inversion would cancel the
        // first.
        if (rect.bottom - 1 != rect.top) dot(x, rect.bottom - 1);
    }
    // The corners belong to the horizontal pass. Visiting them again here would turn them back.
    for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
        dot(rect.left, y);
        if (rect.right - 1 != rect.left) dot(rect.right - 1, y);
    }
}

Label parse_label(std::string_view text) {
    Label label;
    label.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone '&' at the very end has nothing to mark and stays in the text as an ordinary
        // character.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // Only the first marker counts; later ones are dropped from the text without effect.
            // The index is taken before the character is appended, so "Save &As" gives "Save As"
            // with underline 5.
            if (text[i] != '&' && label.underline < 0) label.underline = static_cast<int32_t>(label.text.size());
        }
        label.text += text[i];
    }
    return label;
}

uint8_t mnemonic_of(std::string_view text) {
    const Label label = parse_label(text);
    if (label.underline < 0) return 0;
    // The index is in range because parse_label appends the marked character right after recording
    // it. The cast keeps bytes above 127 from turning negative where char is signed.
    return os::upper_of(static_cast<uint8_t>(label.text[static_cast<size_t>(label.underline)]));
}

int32_t label_width(const gfx::DeviceContext& dc, std::string_view text) {
    return dc.text_extent(parse_label(text).text).width;
}

std::vector<std::string> wrap_lines(const gfx::DeviceContext& dc, std::string_view text, int32_t width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that a text ending in a line end still yields its last, blank line, and an
    // empty text yields one blank line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        // Words are added while they fit; a word wider than the line stands alone on it.
        std::string current;
        size_t at = 0;
        while (at < paragraph.size()) {
            size_t next = paragraph.find(' ', at);
            if (next == std::string_view::npos) next = paragraph.size();
            const std::string_view word = paragraph.substr(at, next - at);
            std::string tried = current.empty() ? std::string(word) : current + " " + std::string(word);
            // Lines are measured without their markers but stored with them, for draw_label to
            // parse again. With room for seven equal characters, "one two three" becomes "one two"
            // and "three". The test for an empty line keeps an overlong first word from pushing a
            // blank line ahead of itself.
            if (!current.empty() && dc.text_extent(parse_label(tried).text).width > width) {
                lines.push_back(current);
                current = std::string(word);
            } else {
                current = std::move(tried);
            }
            at = next + 1;
        }
        lines.push_back(current);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

namespace {

void draw_line_of_text(gfx::DeviceContext& dc, Point at, const Label& label, bool underline) {
    dc.text_out(at, label.text);
    if (!underline || label.underline < 0) return;
    const auto index = static_cast<size_t>(label.underline);
    // The underline starts where the text before the mnemonic ends, so that prefix is measured in
    // the font now selected.
    const int32_t left = at.x + dc.text_extent(std::string_view(label.text).substr(0, index)).width;
    const int32_t width = dc.char_width(static_cast<uint8_t>(label.text[index]));
    const int32_t y = at.y + dc.text_metrics().ascent + 1;
    // Taking the text colour lets each of the two passes of a grayed label underline in its own
    // colour.
    const gfx::Pen old = dc.select_pen(gfx::Pen::solid(dc.text_color()));
    dc.move_to({left, y});
    dc.line_to({left + width, y});
    dc.select_pen(old);
}

}  // namespace

int32_t draw_label(gfx::DeviceContext& dc, const Rect& rect, std::string_view text, uint32_t flags) {
    gfx::SavedDc saved(dc);
    dc.set_background_mode(gfx::BackgroundMode::transparent);
    // Positions are worked out by hand below, and draw_line_of_text takes its point as the top
    // left corner of the text.
    dc.set_text_align(gfx::text_align::left | gfx::text_align::top);
    const int32_t line_height = dc.text_metrics().height;
    std::vector<std::string> lines;
    if (flags & label_flag::wrap) {
        lines = wrap_lines(dc, text, rect.width());
    } else {
        lines.emplace_back(text);
    }
    const int32_t total = line_height * static_cast<int32_t>(lines.size());
    int32_t y = rect.top;
    // Text taller than the rect starts above it: 32 pixels of lines in a height of 20 begin 6
    // pixels higher than the top.
    if (flags & label_flag::vcenter) y = rect.top + (rect.height() - total) / 2;
    for (const std::string& one : lines) {
        // An underline of -1 makes draw_line_of_text stop after the text.
        const Label label = (flags & label_flag::no_prefix) ? Label{one, -1} : parse_label(one);
        const int32_t width = dc.text_extent(label.text).width;
        int32_t x = rect.left;
        if (flags & label_flag::center) x = rect.left + (rect.width() - width) / 2;
        // Tested after center, so right wins when both flags are set.
        if (flags & label_flag::right) x = rect.right - width;
        if (flags & label_flag::grayed) {
            // Disabled text is etched: a highlight one pixel down and right, the shadow on top.
            const ColorRef old = dc.set_text_color(system_color(COLOR_BTNHIGHLIGHT));
            draw_line_of_text(dc, {x + 1, y + 1}, label, true);
            dc.set_text_color(system_color(COLOR_GRAYTEXT));
            draw_line_of_text(dc, {x, y}, label, true);
            dc.set_text_color(old);
        } else {
            draw_line_of_text(dc, {x, y}, label, true);
        }
        y += line_height;
    }
    return total;
}

void draw_arrow_button(gfx::DeviceContext& dc, const Rect& rect, bool up, bool pressed, bool enabled) {
    fill_system(dc, rect, COLOR_BTNFACE);
    if (pressed) {
        bevel(dc, rect, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    } else {
        draw_edge(dc, rect, Edge::raised);
    }
    // A solid triangle of four rows, seven pixels at its base.
    const int32_t shift = pressed ? 1 : 0;
    const int32_t cx = rect.left + rect.width() / 2 + shift;
    const int32_t cy = rect.top + rect.height() / 2 + shift;
    const ColorRef color = system_color(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int32_t row = 0; row < 4; ++row) {
        // Row 0 is the tip and row 3 the base, 2 * row + 1 pixels wide. Pointing up, the rows run
        // down from cy - 2; pointing down, they run up from cy + 1, so both arrows fill the same
        // four rows. With cx = 8 the base covers pixels 4 to 10.
        const int32_t y = up ? cy - 2 + row : cy + 1 - row;
        fill_color(dc, {cx - row - 1, y, cx + row, y + 1}, color);
    }
}

}  // namespace qs::ui
