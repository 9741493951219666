// Laying out and painting styled text: typing at the end of a long text lays out only its last lines, and a move
// only shifts them.
#include <memory>
#include <string>

#include "presentation/text/text_accessors.h"
#include "presentation/text/text_editing.h"
#include "presentation/text/text_input.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"
#include "ratios.h"
#include "support/styled_text.h"

namespace {

using namespace qs;
using namespace qs::test;

// The width of 480 is repeated in MovingTheText and in the painted view and bitmap. Change them
// together: a move that also altered the width would break the lines anew.
constexpr Rect page{0, 0, 480, open_bottom};

// Forty paragraphs of ordinary prose, some 14000 characters.
std::string prose() {
    // Each paragraph is six sentences of 58 characters and a carriage return, 349 in all, so forty
    // make 13960.
    std::string text;
    for (int p = 0; p < 40; ++p) {
        for (int s = 0; s < 6; ++s) text += "The quick brown fox jumps over the lazy dog, twice a day. ";
        text += '\r';
    }
    return text;
}

void WholeLayout(benchmark::State& state) {
    const StyledSlot styles{1, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, prose(), page);
    // Nothing changes between iterations, so the final true is what asks for the whole layout
    // again; the other benchmarks pass false.
    for (auto _ : state) benchmark::DoNotOptimize(ed_reflow(*text, nullptr, nullptr, false, true));
}
BENCHMARK(WholeLayout);

void TypingAtTheEnd(benchmark::State& state) {
    const StyledSlot styles{1, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, prose(), page);
    for (auto _ : state) {
        // The prose ends with a carriage return, so the typing happens after the last paragraph's
        // mark.
        ed_set_selection(*text, nullptr, text->length(), text->length());
        (void)ed_key_char(*text, nullptr, 'x');
        benchmark::DoNotOptimize(ed_reflow(*text, nullptr, nullptr, false, false));
        (void)ed_key_down(*text, nullptr, 8);
        // Key 8 is Backspace: it takes the x out again, so the text keeps its length however many
        // iterations run. One iteration therefore times two edits and two layouts.
        benchmark::DoNotOptimize(ed_reflow(*text, nullptr, nullptr, false, false));
    }
}
BENCHMARK(TypingAtTheEnd);

void MovingTheText(benchmark::State& state) {
    const StyledSlot styles{1, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, prose(), page);
    int32_t dy = 1;
    for (auto _ : state) {
        ed_set_layout_rect(*text, {0, dy, 480, open_bottom});
        benchmark::DoNotOptimize(ed_reflow(*text, nullptr, nullptr, false, false));
        // The top alternates between 1 and -1, so every iteration brings a real move and the text
        // never drifts away.
        dy = -dy;
    }
}
BENCHMARK(MovingTheText);

void PaintingAScreenful(benchmark::State& state) {
    const StyledSlot styles{1, {plain(), plain()}};
    TextEditHandle text = styled_text(styles, prose(), page);
    // The view matches the bitmap's 480 by 360.
    text->view = {0, 0, 480, 360};
    gfx::DeviceContext dc;
    (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{480, 360}));
    for (auto _ : state) ed_draw(*text, dc, nullptr);
}
BENCHMARK(PaintingAScreenful);

}  // namespace

int main(int argc, char** argv) {
    // The rows find benchmarks by function name, so renaming one above means changing its string
    // here.
    return qs::bench::run_with_ratios(
        argc, argv,
        {
            {"two keystrokes at the end against a whole layout", "TypingAtTheEnd", "WholeLayout", 0.2},
            {"a move against a whole layout", "MovingTheText", "WholeLayout", 0.05},
            // Painting puts every glyph's pixels down; the layout of twenty times as many characters only adds
            // advances.
            {"painting a screenful against a whole layout", "PaintingAScreenful", "WholeLayout", 2},
        });
}
