// navigation/text_links.cpp: the links of ranges of text.
#include "engine/navigation/text_links.h"

#include "foundation/flowline/nodes.h"
#include "presentation/text/style_lists.h"

namespace qs {
namespace {

// Both ranges leave out their end. An item [5, 9) does not touch [9, 12), but the empty range [7,
// 7) inside it does overlap.
bool overlaps(const TextItem& item, int32_t from, int32_t to) { return item.start < to && from < item.end; }

// A move stored with a range: its first byte holds what a Navigate icon keeps in byte 2 of its kind data, its
// second byte what the icon keeps in byte 3.
void read_stored_move(int32_t data, NavLink& link) {
    // For data 0x804D the first byte 0x4D gives kind 4, calls set, option a 1 and options b 1; the
    // second byte 0x80 sets option c and leaves the second layout off.
    const auto byte2 = static_cast<uint8_t>(data);
    const auto byte3 = static_cast<uint8_t>(data >> 8);
    link.kind = static_cast<NavKind>(byte2 >> 4);
    link.calls = (byte2 & 0x08) != 0;
    link.search_option_a = static_cast<int16_t>((byte2 >> 2) & 1);
    link.search_options_b = static_cast<int16_t>(byte2 & 0x03);
    link.search_option_c = (byte3 >> 7) & 1u;
    link.second_find_layout = (byte3 >> 6) & 1u;
}

}  // namespace

bool hl_link_at_range(IconId icon, const TextEdit& text, int32_t from, int32_t to, NavLink& link) {
    link = NavLink{};
    link.icon = icon;
    link.expression_icon = icon;
    const int16_t slot = text.style_slot;
    int16_t style_link = 0;
    bool found = false;
    for (const TextItem& item : text.items) {
        if (!overlaps(item, from, to)) continue;
        switch (item.kind) {
            case TextItemKind::hot_text:
                // The last overlapping style with a link wins; a style without one does not undo
                // an earlier find.
                if (const int16_t target = txt_style_link(static_cast<StyleNumber>(item.data), slot); target != 0) {
                    style_link = target;
                }
                break;
            case TextItemKind::link_target:
                link.target =
                    item.data > 0 ? icon_id(static_cast<WorldNumber>(slot), static_cast<IconNumber>(item.data)) : 0;
                // A page that is no longer valid does not count as found, so a style's link can
                // still take over.
                if (link.target != 0 && nd_is_valid(link.target)) found = true;
                break;
            case TextItemKind::link_navigation:
                read_stored_move(item.data, link);
                found = true;
                break;
            case TextItemKind::link_word: link.expression = static_cast<PropertyTag>(item.data); break;
            default: break;
        }
    }
    if (found || style_link == 0) return found;
    const bool read =
        hl_read_nav_link(icon_id(static_cast<WorldNumber>(slot), static_cast<IconNumber>(style_link)), link);
    // The reading works on the style's icon, so the text's own icon is put back as the origin of
    // the move.
    link.icon = icon;
    return read;
}

}  // namespace qs
