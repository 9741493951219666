// Any bytes as a style table record and as a stored font: refused or read, and what reads writes back to bytes
// that read the same. A record that reads is loaded as a file's styles, queried, combined and freed.
#include <cstddef>
#include <cstdint>

#include "presentation/text/stored_font.h"
#include "presentation/text/style_fonts.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/style_matching.h"
#include "presentation/text/style_record.h"

namespace {

// Traps instead of using assert, so the checks also hold in builds that define NDEBUG.
void check(bool condition) {
    if (!condition) __builtin_trap();
}

void stored_font_round_trip(qs::ByteSpan bytes) {
    const std::optional<qs::StoredFont> font = qs::StoredFont::decode(bytes);
    if (!font) return;
    qs::ByteWriter out;
    font->encode(out);
    check(out.size() == font->stored_size());
    // Compares optionals, so a second decode that refuses the bytes fails here just as a different
    // font does.
    check(qs::StoredFont::decode(out.view()) == font);
}

void record_round_trip(const qs::StyleRecord& record) {
    const qs::Bytes once = record.encode();
    const qs::Result<qs::StyleRecord> again = qs::StyleRecord::decode(once);
    // The result is tested before it is dereferenced, so a refused second decode traps instead of
    // reading a missing record.
    check(static_cast<bool>(again) && *again == record);
    for (const qs::StoredStyle& stored : record.styles) {
        (void)record.font_name(stored.style.font_name);
        // A style whose font number yields no font is passed over; otherwise the font has to
        // survive its own round trip.
        if (const std::optional<qs::StoredFont> font = record.font(stored.style.font)) {
            qs::ByteWriter out;
            font->encode(out);
            check(qs::StoredFont::decode(out.view()) == font);
        }
    }
}

void load_and_query(qs::ByteSpan bytes) {
    constexpr int slot = 1;
    // Startup and shutdown enclose every input, and shutdown stands outside the if, so it also
    // runs when the load is refused and no styles carry over to the next input.
    qs::txt_styles_startup();
    // The callback accepts positive odd icons only: 3 gives true, but -3 % 2 is -1, so -3 gives
    // false.
    if (qs::txt_load_styles_from(slot, bytes, [](int16_t icon) { return icon % 2 == 1; }) == qs::Error::none) {
        const int32_t count = qs::txt_style_count(slot);
        // Style numbers count from 1, and the limit of 64 bounds the work however many styles a
        // record holds.
        for (int32_t n = 1; n <= count && n <= 64; ++n) {
            const auto style = static_cast<qs::StyleNumber>(n);
            (void)qs::txt_style_face_name(style, slot);
            (void)qs::txt_style_tabs(style, slot);
            (void)qs::txt_style_ascent(style, slot);
            (void)qs::txt_style_compare(style, slot, 1, slot);
            (void)qs::txt_style_find_equal(style, slot);
        }
        // Up to 64 loaded styles are applied to this one temporary style in turn before a font is
        // made from it. It is freed while the tables still stand.
        const qs::StyleNumber made = qs::txt_style_new_temp(0, slot);
        for (int32_t n = 1; n <= count && n <= 64; ++n)
            qs::txt_style_apply(static_cast<qs::StyleNumber>(n), made, slot);
        (void)qs::txt_style_create_font(made, slot);
        qs::txt_style_free(made, slot);
    }
    qs::txt_styles_shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qs::ByteSpan bytes{data, size};
    // Runs first and on its own, since bytes that are no style record may still be a font.
    stored_font_round_trip(bytes);
    const qs::Result<qs::StyleRecord> record = qs::StyleRecord::decode(bytes);
    if (!record) return 0;
    record_round_trip(*record);
    // Takes the raw bytes, not the decoded record, so the loader does its own reading of them.
    load_and_query(bytes);
    return 0;
}
