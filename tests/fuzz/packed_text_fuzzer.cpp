// Any bytes as a style table followed by a packed text: the record is refused or read, what reads writes back to
// bytes that read the same, and a text made from it lays out, paints, answers hit tests, edits and packs again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "presentation/text/packed_text.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/text_editing.h"
#include "presentation/text/text_input.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void exercise(qs::TextEdit& text) {
    using namespace qs;
    (void)ed_reflow(text, nullptr, nullptr, false, false);
    gfx::DeviceContext dc;
    (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{64, 48}));
    ed_draw(text, dc, nullptr);
    // x is three times y, so the points run from (-15, -5), outside the 64 by 48 canvas, through
    // (9, 3) to (1200, 400).
    for (const int32_t y : {-5, 3, 17, 40, 400}) {
        for (const auto mode : {HitMode::exact, HitMode::nearest, HitMode::exact_spread}) {
            // The text's length is itself a valid answer, the place after the last character;
            // no_position is the lowest one allowed.
            const int32_t p = ed_char_at_point(text, nullptr, y * 3, y, mode);
            check(p >= no_position && p <= text.length());
        }
    }
    (void)ed_char_rect(text, text.length() / 2, true);
    const Bytes whole = ed_pack(text, 0, text.length(), false);
    // Taken before the edits below, so it keeps the unedited characters for the partial pack near
    // the end.
    TextEditHandle copy = ed_unpack_new(whole, text.style_slot, WindowId::none);
    check(copy != nullptr && copy->chars == text.chars);

    // Short texts give odd ranges on purpose: with one character this asks for 1 to 0, which the
    // editor has to cope with.
    ed_set_selection(text, nullptr, 1, text.length() / 2);
    // With 12 characters this replaces 4 to 6 by five new ones; with none or one it is a plain
    // insertion at 0.
    ed_replace_range(text, "value", text.length() / 3, text.length() / 2);
    (void)ed_key_down(text, nullptr, key_bit::virtual_key | os::VK_RIGHT | key_bit::ctrl);
    (void)ed_key_char(text, nullptr, 'x');
    ed_set_selection(text, nullptr, 0, 2);
    (void)ed_key_down(text, nullptr, key_bit::virtual_key | os::VK_DELETE);
    check(ed_unpack_into(ed_pack(*copy, 1, copy->length() - 1, true), text));
    (void)ed_reflow(text, nullptr, nullptr, false, false);
    ed_draw(text, dc, nullptr);
    check(text.length() <= text_max_length && !text.runs.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    if (size < 2) return 0;
    // The style length is stored low byte first and cut to what is left: 5, 0 in a 20-byte input
    // gives 5 bytes of styles and 13 of record.
    const size_t style_size = std::min<size_t>(size - 2, data[0] | size_t{data[1]} << 8);
    const ByteSpan styles{data + 2, style_size};
    const ByteSpan record{data + 2 + style_size, size - 2 - style_size};
    constexpr int16_t slot = 1;

    txt_styles_startup();
    (void)txt_load_styles_from(slot, styles, [](int16_t) { return true; });
    if (const Result<PackedText> packed = PackedText::decode(record)) {
        const Bytes again = packed->encode();
        const Result<PackedText> reread = PackedText::decode(again);
        // Compared as decoded values, not as bytes, so the encoder may write a record differently
        // from the way it came in.
        check(static_cast<bool>(reread) && *reread == *packed);
        check(ed_packed_text(record) == std::string_view(packed->chars));
        if (TextEditHandle text = ed_unpack_new(record, slot, WindowId::none)) exercise(*text);
    } else {
        TextEditHandle text;
        // A record that decode refuses must be refused here too, and the handle must stay null.
        check(!ed_unpack(record, text, slot) && text == nullptr);
    }
    txt_styles_shutdown();
    return 0;
}
