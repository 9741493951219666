/*
 * Creates and destroys the text record and provides the lookups other text code relies on:
 * position to run, position to line, and an owner window that still exists. Both position lookups
 * are binary searches and need their tables sorted by first character.
 */
#include "presentation/text/text_edit.h"

#include <algorithm>

#include "platform/ui/caret.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"

namespace qs {

TextEditHandle ed_create(const Rect& layout, const Rect& view, int16_t style_slot, WindowId owner) {
    auto text = std::make_unique<TextEdit>();
    text->layout = layout;
    text->view = view;
    text->style_slot = style_slot;
    text->owner = owner;
    text->runs.push_back({});
    // The line and its sentinel coincide, so an empty text already counts one line.
    const TextLine first{0, layout.top, layout.left, layout.top};
    text->lines = {first, first};
    return text;
}

void ed_destroy(TextEditHandle& text) {
    if (!text) return;
    if (text->caret_shown) (void)ui::destroy_caret();
    text.reset();
}

int32_t ed_run_index_at(const TextEdit& text, int32_t position) {
    // Runs starting at 0, 5 and 9 give run 1 for position 5; of runs sharing a start the last is
    // taken.
    const auto after = std::upper_bound(text.runs.begin(), text.runs.end(), position,
                                        [](int32_t p, const TextRun& run) { return p < run.first; });
    return after == text.runs.begin() ? 0 : static_cast<int32_t>(after - text.runs.begin()) - 1;
}

int32_t ed_line_of_position(const TextEdit& text, int32_t position) {
    const int32_t count = text.line_count();
    if (count <= 0) return 0;
    // The sentinel stays out of the search, so the position at the text's end falls on the last
    // real line.
    const auto end = text.lines.begin() + count;
    const auto after = std::upper_bound(text.lines.begin(), end, position,
                                        [](int32_t p, const TextLine& line) { return p < line.first; });
    return after == text.lines.begin() ? 0 : static_cast<int32_t>(after - text.lines.begin()) - 1;
}

WindowId ed_check_owner(TextEdit& text) {
    if (text.owner != WindowId::none && ui::is_window(text.owner)) return text.owner;
    const WindowId stage = dsp_window();
    text.owner = stage != WindowId::none && ui::is_window(stage) ? stage : WindowId::none;
    return text.owner;
}

void ed_lower_layout_state(TextEdit& text, int32_t position) {
    position = std::clamp<int32_t>(position, 0, text.length());
    if (text.state == layout_state::whole) return;
    if (text.state == layout_state::moved) {
        // The move is still owed; the whole text is laid out, which places it too.
        text.state = layout_state::whole;
        return;
    }
    // Current is above every position, so one comparison serves: 40 drops to 12 for position 12
    // and stays 40 for 60.
    if (position < text.state) text.state = static_cast<int16_t>(position);
}

}  // namespace qs
