/*
 * Keeps one style list per file slot and answers queries about its entries by style number.
 * Loading decodes a style table record, checks its font indexes, moves its fonts and names into
 * tables shared between the slots, and only then installs the new list. The lists live in one
 * module-wide object, so txt_styles_startup must run before anything can be loaded. The shared
 * tables are emptied when the last list with styles is freed, or at shutdown. Queries and edits
 * reach their data through list_of, which gives null for a slot it cannot serve.
 */
#include "presentation/text/style_lists.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "foundation/containers/dynamic_array.h"
#include "presentation/text/font_tables.h"
#include "presentation/text/style_record.h"

namespace qs {

namespace {

// The styles of these slots keep their links as stored.
constexpr int unchecked_link_slots[] = {24, 25};

// Style numbers are i16.
constexpr uint32_t largest_style = INT16_MAX;

struct StyleList {
    DynArray<TextStyle> styles;
    int16_t table_flags = 0;
    StyleNumber default_style = 0;
};

struct StyleLists {
    std::array<StyleList, style_slot_count> slots;
};
// Null before startup and after shutdown; list_of then gives null, so queries answer 0 and loading
// gives invalid_parameter.
std::unique_ptr<StyleLists> lists;

// The slot is range-checked before it is cast to an index. Slots 1 to 25 pass; element 0 of the
// array exists but is never handed out.
StyleList* list_of(int slot) {
    if (!lists || slot < first_style_slot || slot >= style_slot_count) return nullptr;
    return &lists->slots[static_cast<size_t>(slot)];
}

const TextStyle* style_of(StyleNumber style, int slot) { return txt_style_entry(style, slot); }

bool any_list_has_styles() {
    if (!lists) return false;
    return std::any_of(lists->slots.begin(), lists->slots.end(),
                       [](const StyleList& list) { return da_count(list.styles) > 0; });
}

// True except for slots 24 and 25, whose links are kept without asking the LinkCheck.
bool links_checked(int slot) {
    return std::find(std::begin(unchecked_link_slots), std::end(unchecked_link_slots), slot) ==
           std::end(unchecked_link_slots);
}

bool names_fonts(const TextStyle& style) { return style.defines(style_attr::face | style_attr::size); }

// Every font index of every style must name an entry of the record's blocks, before anything is shared.
bool fonts_inside(const StyleRecord& record) {
    // An index of 0 means no font or no name and passes. share_fonts dereferences the same lookups
    // without testing them, so this check must come first.
    return std::all_of(record.styles.begin(), record.styles.end(), [&](const StoredStyle& stored) {
        const TextStyle& style = stored.style;
        if (!names_fonts(style)) return true;
        return (style.font_name == 0 || record.font_name(style.font_name)) &&
               (style.font == 0 || record.font(style.font));
    });
}

// The style's indexes into the record's blocks become indexes into the shared tables.
void share_fonts(TextStyle& style, const StyleRecord& record) {
    // Such a style was skipped by fonts_inside, and its stored indexes mean nothing in the shared
    // tables, so both are cleared.
    if (!names_fonts(style)) {
        style.font_name = 0;
        style.font = 0;
        return;
    }
    // Kept aside because style.font is about to hold a shared index instead of the record's.
    const int16_t stored_font = style.font;
    // The name is imported before the font, since txt_font_import takes the shared name index, not
    // the stored one.
    style.font_name = style.font_name == 0 ? 0 : txt_fontname_import(*record.font_name(style.font_name));
    style.font = 0;
    if (stored_font != 0) {
        style.font = txt_font_import(*record.font(stored_font), style.font_name);
        if (const FontEntry* entry = txt_font_entry(style.font)) {
            // A stored style has no size in points; it is worked out here from the imported
            // request.
            style.points = static_cast<int16_t>(fnt_request_points(entry->request));
        }
    }
}

}  // namespace

void txt_styles_startup() {
    if (!lists) lists = std::make_unique<StyleLists>();
}

// Drops the shared tables whatever the slots held, unlike txt_free_styles, which first checks that
// no list still has styles.
void txt_styles_shutdown() {
    lists.reset();
    txt_fontname_free_all();
    txt_font_free_all();
}

Error txt_load_styles_from(int slot, ByteSpan bytes, const LinkCheck& link_allowed) {
    StyleList* list = list_of(slot);
    if (list == nullptr) return Error::invalid_parameter;
    // Must come before the import: freeing the last list with styles empties the shared tables,
    // and would take newly imported fonts with it.
    txt_free_styles(slot);

    Result<StyleRecord> decoded = StyleRecord::decode(bytes);
    if (!decoded) return decoded.error();
    const StyleRecord& record = *decoded;
    if (!fonts_inside(record)) return style_error::damaged;

    // Built apart from the list and moved in at the end, so an error return leaves the slot empty,
    // not half filled.
    std::vector<TextStyle> styles;
    styles.reserve(record.styles.size());
    int16_t table_flags = record.table_flags;
    // Stored numbers 2, 5 and 3, in that order, land at positions 2, 5 and 6, with unused entries
    // at 1, 3 and 4.
    for (const StoredStyle& stored : record.styles) {
        // Style numbers are positions: a gap is filled with entries not in use, and a number not above the one
        // before takes the next position.
        while (styles.size() + 1 < static_cast<size_t>(std::max<int16_t>(stored.number, 0))) styles.emplace_back();
        TextStyle style = stored.style;
        share_fonts(style, record);
        // An empty link_allowed refuses the link. The mask bit goes along with the number, so that
        // applying or comparing the style no longer treats the link as defined.
        if (style.defines(style_attr::link) && links_checked(slot) && !(link_allowed && link_allowed(style.link))) {
            style.link = 0;
            style.mask &= ~style_attr::link;
        }
        // A single marked entry is enough to mark the whole table; flags already in the record
        // stay.
        if (style.entry_flags & style_entry::marks_table) table_flags |= style_table::marked;
        styles.push_back(std::move(style));
    }
    // Acts on position 1, even when that is a gap filler and the first stored style sits further
    // on.
    if (!styles.empty()) styles.front().mask &= ~style_attr::never_in_first_style;

    list->styles.items = std::move(styles);
    list->table_flags = table_flags;
    list->default_style = record.default_style;
    return Error::none;
}

void txt_free_styles(int slot) {
    StyleList* list = list_of(slot);
    if (list == nullptr) return;
    // Read before the list is cleared, so freeing an already empty slot never touches the shared
    // tables. With slots 3 and 5 loaded, freeing 3 keeps the tables and freeing 5 then empties
    // them.
    const bool had_styles = da_count(list->styles) > 0;
    *list = {};
    if (had_styles && !any_list_has_styles()) {
        txt_fontname_free_all();
        txt_font_free_all();
    }
}

int16_t txt_style_table_flags(int slot) {
    const StyleList* list = list_of(slot);
    return list ? list->table_flags : 0;
}

StyleNumber txt_default_style(int slot) {
    const StyleList* list = list_of(slot);
    return list ? list->default_style : 0;
}

// Counts positions, including entries not in use, so a loop up to this number must test in_use()
// itself.
int32_t txt_style_count(int slot) {
    const StyleList* list = list_of(slot);
    return list ? static_cast<int32_t>(da_count(list->styles)) : 0;
}

TextStyle* txt_style_entry(StyleNumber style, int slot) {
    StyleList* list = list_of(slot);
    // Numbers below 1 stop here; a negative one would become a huge value in the unsigned cast.
    if (list == nullptr || style < 1) return nullptr;
    return da_element(list->styles, static_cast<uint32_t>(style));
}

StyleNumber txt_style_alloc(int16_t creator, int slot) {
    StyleList* list = list_of(slot);
    if (list == nullptr) return 0;
    TextStyle fresh;
    fresh.entry_flags = style_entry::in_use;
    fresh.creator = creator;
    std::vector<TextStyle>& styles = list->styles.items;
    const auto unused = std::find_if(styles.begin(), styles.end(), [](const TextStyle& s) { return !s.in_use(); });
    // The whole entry is replaced, so nothing of the freed style survives. An unused entry at
    // index 4 is returned as style 5.
    if (unused != styles.end()) {
        *unused = std::move(fresh);
        return static_cast<StyleNumber>(unused - styles.begin() + 1);
    }
    // Reusing an entry still works at this size; only growth stops, because a higher number would
    // not fit in a StyleNumber.
    if (styles.size() >= largest_style) return 0;
    return static_cast<StyleNumber>(da_append(list->styles, std::move(fresh)));
}

StyleNumber txt_style_new_temp(int16_t creator, int slot) {
    const StyleNumber style = txt_style_alloc(creator, slot);
    // When the list is full the number is 0, which has no entry, so this does nothing and 0 is
    // returned.
    txt_style_set_temp(style, slot, true);
    return style;
}

void txt_style_set_temp(StyleNumber style, int slot, bool on) {
    if (TextStyle* entry = txt_style_entry(style, slot)) {
        entry->entry_flags = on ? entry->entry_flags | style_entry::temporary
                                : entry->entry_flags & static_cast<uint16_t>(~style_entry::temporary);
    }
}

// The entry keeps its position, so the numbers of later styles do not shift. Its other fields stay
// until txt_style_alloc reuses it.
void txt_style_free(StyleNumber style, int slot) {
    if (TextStyle* entry = txt_style_entry(style, slot)) {
        entry->tabs = {};
        entry->entry_flags = 0;
    }
}

namespace {

// A field of the style, or 0 when the slot has no such style.
template <typename Field>
Field field_of(StyleNumber style, int slot, Field TextStyle::*field) {
    const TextStyle* s = style_of(style, slot);
    return s ? s->*field : Field{};
}

}  // namespace

uint32_t txt_style_flags(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::mask); }

std::string_view txt_style_face_name(StyleNumber style, int slot) {
    const TextStyle* s = style_of(style, slot);
    return s ? txt_fontname_get(s->font_name, FontNamePart::face) : std::string_view{};
}

int16_t txt_style_size(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::points); }

uint16_t txt_style_font_flags(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::font_style); }

int32_t txt_style_colour(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::colour); }

int32_t txt_style_number_format(StyleNumber style, int slot) {
    return field_of(style, slot, &TextStyle::number_format);
}

uint8_t txt_style_hot_trigger(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::hot_trigger); }

// Unlike the plain field getters, this looks at the mask: a number left in link without its bit
// answers 0.
int16_t txt_style_link(StyleNumber style, int slot) {
    const TextStyle* s = style_of(style, slot);
    return s && s->defines(style_attr::link) ? s->link : 0;
}

int16_t txt_style_alignment(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::alignment); }

int16_t txt_style_first_indent(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::first_indent); }

int16_t txt_style_left_margin(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::left_margin); }

int16_t txt_style_right_margin(StyleNumber style, int slot) { return field_of(style, slot, &TextStyle::right_margin); }

// The span views the entry's own tab stops and must not outlive a change to them or to the list.
std::span<const int32_t> txt_style_tabs(StyleNumber style, int slot) {
    const TextStyle* s = style_of(style, slot);
    return s ? std::span<const int32_t>{s->tabs} : std::span<const int32_t>{};
}

int16_t txt_style_cursor(StyleNumber style, int slot) {
    const TextStyle* s = style_of(style, slot);
    return s && s->defines(style_attr::cursor) ? s->cursor : 0;
}

// Depends on the face bit alone: a style that defines only a size answers 0 even when its font
// field is set.
int16_t txt_style_font_index(StyleNumber style, int slot) {
    const TextStyle* s = style_of(style, slot);
    return s && s->defines(style_attr::face) ? s->font : 0;
}

}  // namespace qs
