// The font names and fonts of every open file's styles, in two shared tables: one entry for each face name, and
// one for each face at each size, resolved on this machine once however many files use it. Indexes count from 1;
// 0 is no font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "presentation/text/font_request.h"
#include "presentation/text/style_record.h"

namespace qs {

struct FontNameEntry {
    std::string first_name;
    uint32_t first_hash = 0;  // ht_hash_nocase
    std::string face_name;
    uint32_t face_hash = 0;
};

struct FontEntry {
    FontRequest request;
    int16_t font_name = 0;
};

enum class FontNamePart : uint8_t { first = 0, face = 1 };

// The index of the entry with the stored face name (equal ignoring case), added when new; 0 for an empty face
// name, or when the table is full.
int16_t txt_fontname_import(const FontNameRecord& stored);
// Empty for 0 and for an index without an entry.
std::string_view txt_fontname_get(int16_t index, FontNamePart part);
void txt_fontname_free_all();

// The index of an entry for the stored font in the face of `font_name`, matched by size (a bitmap face by its
// stored size, an outline face by its point size here), else resolved and added; 0 when the table is full.
int16_t txt_font_import(const StoredFont& stored, int16_t font_name);
// Null for 0 and for an index without an entry; valid until the table changes.
const FontEntry* txt_font_entry(int16_t index);
void txt_font_free_all();

int32_t txt_fontname_count();
int32_t txt_font_count();

}  // namespace qs
