/*
 * Interns face names and resolved fonts in one shared pair of arrays and hands out 16-bit indexes
 * into them. A font name is imported first: its index is part of a font's match key and supplies
 * the face name when a new font is resolved. Lookups scan from the front and new entries go to the
 * end, so an index keeps its meaning until its table is freed. Font entries refer to names by
 * index, which ties the two tables together.
 */
#include "presentation/text/font_tables.h"

#include <vector>

#include "foundation/containers/dynamic_array.h"
#include "foundation/containers/hash_table.h"
#include "platform/os/case_blind.h"

namespace qs {

namespace {

// Indexes are stored as i16.
constexpr uint32_t largest_index = INT16_MAX;

struct FontTables {
    DynArray<FontNameEntry> names;
    DynArray<FontEntry> fonts;
};

FontTables& tables() {
    static FontTables shared;
    return shared;
}

}  // namespace

int16_t txt_fontname_import(const FontNameRecord& stored) {
    if (stored.face_name.empty()) return 0;
    DynArray<FontNameEntry>& names = tables().names;
    const uint32_t hash = ht_hash_nocase(stored.face_name);
    for (uint32_t i = 1; i <= da_count(names); ++i) {
        const FontNameEntry& entry = *da_element(names, i);
        // The hash rules out most entries cheaply; the string comparison settles equal hashes.
        if (entry.face_hash == hash && os::equal_case_blind(entry.face_name, stored.face_name)) {
            return static_cast<int16_t>(i);
        }
    }
    // Index 32768 would turn negative as an i16. Names already present are still found in a full
    // table.
    if (da_count(names) >= largest_index) return 0;
    return static_cast<int16_t>(
        da_append(names, {stored.first_name, ht_hash_nocase(stored.first_name), stored.face_name, hash}));
}

std::string_view txt_fontname_get(int16_t index, FontNamePart part) {
    // A negative index would become a huge unsigned one in the cast.
    const FontNameEntry* entry = index > 0 ? da_element(tables().names, static_cast<uint32_t>(index)) : nullptr;
    if (entry == nullptr) return {};
    return part == FontNamePart::first ? entry->first_name : entry->face_name;
}

void txt_fontname_free_all() { da_free(tables().names); }

int16_t txt_font_import(const StoredFont& stored, int16_t font_name) {
    DynArray<FontEntry>& fonts = tables().fonts;
    const StoredSize size = fnt_stored_size(stored);
    for (uint32_t i = 1; i <= da_count(fonts); ++i) {
        const FontEntry& entry = *da_element(fonts, i);
        if (entry.font_name != font_name) continue;
        // The stored font, not the entry, decides which of the two sizes is compared.
        const int32_t entry_size =
            size.bitmap ? entry.request.head[font_head::bitmap_points] : fnt_point_size(entry.request);
        if (entry_size == size.points) return static_cast<int16_t>(i);
    }
    if (da_count(fonts) >= largest_index) return 0;
    return static_cast<int16_t>(da_append(
        fonts, {fnt_request_from_stored(stored, txt_fontname_get(font_name, FontNamePart::face)), font_name}));
}

const FontEntry* txt_font_entry(int16_t index) {
    return index > 0 ? da_element(tables().fonts, static_cast<uint32_t>(index)) : nullptr;
}

void txt_font_free_all() { da_free(tables().fonts); }

int32_t txt_fontname_count() { return static_cast<int32_t>(da_count(tables().names)); }
int32_t txt_font_count() { return static_cast<int32_t>(da_count(tables().fonts)); }

}  // namespace qs
