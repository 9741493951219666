/*
 * Combines and compares styles attribute by attribute, using each style's mask to tell which
 * fields count. Applying copies the fields the source defines and then merges the masks; comparing
 * returns a mask of the attributes that differ. The number-based functions look up entries in the
 * style lists and pass them to the two functions that work on entries. The search for an equal
 * style uses the same comparison, so a new attribute has to be added to both the copying and the
 * comparing side.
 */
#include "presentation/text/style_matching.h"

#include "presentation/text/style_lists.h"

namespace qs {

namespace {

template <typename Field>
void copy_under(uint32_t bit, const TextStyle& source, TextStyle& target, Field TextStyle::*field) {
    if (source.defines(bit)) target.*field = source.*field;
}

template <typename Field>
uint32_t differs_under(uint32_t bit, const TextStyle& a, const TextStyle& b, Field TextStyle::*field) {
    // Answers 0 when only one side defines the attribute; the XOR of the masks in
    // txt_style_difference reports that case.
    return a.defines(bit) && b.defines(bit) && a.*field != b.*field ? bit : 0;
}

}  // namespace

void txt_style_apply_to(const TextStyle& source, TextStyle& target) {
    // A face and a size together name one font; either alone leaves the target to find its own.
    const bool face = source.defines(style_attr::face);
    const bool size = source.defines(style_attr::size);
    if (face && size) {
        target.font = source.font;
    } else if (face || size) {
        target.font = 0;
    }
    copy_under(style_attr::face, source, target, &TextStyle::font_name);
    copy_under(style_attr::size, source, target, &TextStyle::points);

    copy_under(style_attr::hot_text, source, target, &TextStyle::hot_trigger);
    copy_under(style_attr::number_format, source, target, &TextStyle::number_format);
    copy_under(style_attr::colour, source, target, &TextStyle::colour);
    copy_under(style_attr::alignment, source, target, &TextStyle::alignment);
    copy_under(style_attr::first_indent, source, target, &TextStyle::first_indent);
    copy_under(style_attr::left_margin, source, target, &TextStyle::left_margin);
    copy_under(style_attr::right_margin, source, target, &TextStyle::right_margin);
    copy_under(style_attr::cursor, source, target, &TextStyle::cursor);
    copy_under(style_attr::link, source, target, &TextStyle::link);
    copy_under(style_attr::tabs, source, target, &TextStyle::tabs);

    const auto font_bits = static_cast<uint16_t>(source.mask & style_attr::font_style_bits);
    // Only the font style bits the source defines are replaced. Target 101 with source bits 011
    // holding 010 keeps its top bit and becomes 110.
    target.font_style = static_cast<uint16_t>((target.font_style & ~font_bits) | (source.font_style & font_bits));
    // Masks are united, so applying a style can add attributes to the target but never remove one.
    target.mask |= source.mask;
}

uint32_t txt_style_difference(const TextStyle& a, const TextStyle& b, bool same_file) {
    // Masks 011 and 110 give 101: the attributes just one side defines. This includes a one-sided
    // link, even between files.
    uint32_t differs = a.mask ^ b.mask;
    // Faces and sizes are compared, but the font index is not, so equal styles may hold different
    // indexes.
    differs |= differs_under(style_attr::face, a, b, &TextStyle::font_name);
    differs |= differs_under(style_attr::size, a, b, &TextStyle::points);
    differs |= differs_under(style_attr::hot_text, a, b, &TextStyle::hot_trigger);
    differs |= differs_under(style_attr::number_format, a, b, &TextStyle::number_format);
    differs |= differs_under(style_attr::colour, a, b, &TextStyle::colour);
    differs |= differs_under(style_attr::alignment, a, b, &TextStyle::alignment);
    differs |= differs_under(style_attr::first_indent, a, b, &TextStyle::first_indent);
    differs |= differs_under(style_attr::left_margin, a, b, &TextStyle::left_margin);
    differs |= differs_under(style_attr::right_margin, a, b, &TextStyle::right_margin);
    differs |= differs_under(style_attr::cursor, a, b, &TextStyle::cursor);
    differs |= differs_under(style_attr::tabs, a, b, &TextStyle::tabs);
    // Link numbers are icons of their own file: between files they say nothing.
    if (same_file) differs |= differs_under(style_attr::link, a, b, &TextStyle::link);
    const uint32_t both_font_bits = a.mask & b.mask & style_attr::font_style_bits;
    differs |= (uint32_t{a.font_style} ^ b.font_style) & both_font_bits;
    return differs;
}

void txt_style_apply(StyleNumber source, StyleNumber target, int slot) {
    const TextStyle* from = txt_style_entry(source, slot);
    TextStyle* to = txt_style_entry(target, slot);
    // A missing style on either side leaves the target as it was, and a style is not applied to
    // itself.
    if (from == nullptr || to == nullptr || from == to) return;
    txt_style_apply_to(*from, *to);
}

void txt_style_apply_set(const Set16& styles, StyleNumber target, int slot) {
    // Order matters: where two styles of the set define the same attribute, the later one wins.
    for (const uint16_t style : styles.items) txt_style_apply(static_cast<StyleNumber>(style), target, slot);
}

uint32_t txt_style_compare(StyleNumber a, int slot_a, StyleNumber b, int slot_b) {
    const TextStyle* first = txt_style_entry(a, slot_a);
    const TextStyle* second = txt_style_entry(b, slot_b);
    if (first == nullptr || second == nullptr) {
        // A missing style counts as defining nothing, so the result is the other's whole mask, or
        // 0 when both are missing.
        return (first ? first->mask : 0) ^ (second ? second->mask : 0);
    }
    return txt_style_difference(*first, *second, slot_a == slot_b);
}

StyleNumber txt_style_find_equal(StyleNumber style, int slot) {
    const TextStyle* wanted = txt_style_entry(style, slot);
    if (wanted == nullptr) return 0;
    const StyleNumber default_style = txt_default_style(slot);
    // Counted in 32 bits, because a 16-bit counter could not step past style 32767 to end the
    // loop.
    for (int32_t i = 1; i <= txt_style_count(slot); ++i) {
        const auto n = static_cast<StyleNumber>(i);
        const TextStyle* candidate = txt_style_entry(n, slot);
        // The default style is never offered as a match, nor is the style itself, a free entry or
        // a temporary one.
        if (n == style || n == default_style || !candidate->in_use() || candidate->temporary()) continue;
        // The difference does not cover the creator, so it is tested here. The first match has the
        // lowest number.
        if (candidate->creator == wanted->creator && candidate->mask == wanted->mask &&
            txt_style_difference(*candidate, *wanted, true) == 0) {
            return n;
        }
    }
    return 0;
}

}  // namespace qs
