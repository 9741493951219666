// stage/palette_fitting.cpp: fitting palettes around the reserved colours, their hash, the built-in palettes.
#include "presentation/stage/palette_fitting.h"

#include <algorithm>
#include <bit>

namespace qs {
namespace {

// Flags are left out, so entries that differ only in their flags count as the same colour.
bool same_color(PaletteEntry a, PaletteEntry b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

}  // namespace

uint32_t clr_palette_hash(std::span<const PaletteEntry> entries) {
    uint32_t hash = 0;
    // For an empty palette the bytes are 0, 3, 0, 0: the hash becomes 3, then 0x03000000, then
    // 0x00030000.
    auto add = [&hash](uint8_t byte) { hash = std::rotr(hash, 8) ^ byte; };
    const auto count = static_cast<uint16_t>(entries.size());
    for (const uint16_t word : {gfx::log_palette::version, count}) {
        // Low byte first, as in the stored form; the order matters because the hash depends on it.
        add(static_cast<uint8_t>(word));
        add(static_cast<uint8_t>(word >> 8));
    }
    for (const PaletteEntry& e : entries) {
        for (const uint8_t byte : {e.red, e.green, e.blue, e.flags}) add(byte);
    }
    return hash;
}

void clr_drop_duplicates(std::vector<PaletteEntry>& entries) {
    std::vector<PaletteEntry> kept;
    kept.reserve(entries.size());
    for (const PaletteEntry& e : entries) {
        // The first of several equal colours stays, and the survivors keep their order.
        if (std::none_of(kept.begin(), kept.end(), [&](PaletteEntry k) { return same_color(k, e); })) kept.push_back(e);
    }
    entries = std::move(kept);
}

void clr_remove_colors(std::vector<PaletteEntry>& entries, std::span<const PaletteEntry> colors) {
    std::erase_if(entries, [&](PaletteEntry e) {
        return std::any_of(colors.begin(), colors.end(), [&](PaletteEntry c) { return same_color(c, e); });
    });
}

void clr_drop_nearest(std::vector<PaletteEntry>& entries, std::span<const PaletteEntry> reserved, size_t count) {
    struct Nearest {
        int32_t distance;
        size_t index;
    };
    // Every round removes one entry at least, and at most one for each reserved colour.
    while (count > 0 && !entries.empty() && !reserved.empty()) {
        std::vector<Nearest> pairs;
        pairs.reserve(reserved.size());
        for (const PaletteEntry& r : reserved) {
            // The loop condition guarantees at least one entry, so the fallback index 0 is valid.
            const uint32_t index = gfx::nearest_index(entries, gfx::color_of(r)).value_or(0);
            pairs.push_back({gfx::color_distance(gfx::color_of(r), gfx::color_of(entries[index])), index});
        }
        // Stable, so that at equal distances the earlier reserved colour has its entry removed
        // first.
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const Nearest& a, const Nearest& b) { return a.distance < b.distance; });
        std::vector<size_t> doomed;
        for (const Nearest& pair : pairs) {
            if (doomed.size() == count) break;
            // Two reserved colours can name the same entry. A round may then remove fewer than
            // asked, and the next round searches again among what is left.
            if (std::find(doomed.begin(), doomed.end(), pair.index) == doomed.end()) doomed.push_back(pair.index);
        }
        // Highest index first, so that an erase does not shift those still to come: with 2 and 5,
        // erasing 2 first would move entry 5 to 4.
        std::sort(doomed.rbegin(), doomed.rend());
        for (const size_t index : doomed) entries.erase(entries.begin() + static_cast<ptrdiff_t>(index));
        count -= doomed.size();
    }
}

void clr_fit_system_colors(std::vector<PaletteEntry>& entries, std::span<const PaletteEntry> reserved,
                           uint32_t palette_size) {
    if (palette_size == 0) return;
    clr_drop_duplicates(entries);
    clr_remove_colors(entries, reserved);
    // The surplus beyond the palette size is cut from the tail, whatever its colours; only the
    // rest is then thinned by distance.
    if (entries.size() > palette_size) entries.resize(palette_size);
    // With 20 reserved colours and 256 entries, half is 10 and room 236, so 250 remaining colours
    // lose 14. With 2 reserved colours, half is 1 and room 254. An odd number of reserved colours
    // leaves the middle one out.
    const size_t half = std::min<size_t>(reserved.size(), palette_size) / 2;
    const size_t room = palette_size - 2 * half;
    if (entries.size() > room) clr_drop_nearest(entries, reserved, entries.size() - room);
    std::vector<PaletteEntry> fitted(palette_size);
    std::copy_n(reserved.begin(), half, fitted.begin());
    std::copy_n(reserved.end() - static_cast<ptrdiff_t>(half), half, fitted.end() - static_cast<ptrdiff_t>(half));
    for (size_t i = 0; i < entries.size() && i < room; ++i) {
        fitted[half + i] = entries[i];
        // Replaces whatever flags the piece's entry had; the reserved entries keep theirs.
        fitted[half + i].flags = gfx::palette_flag::no_collapse;
    }
    entries = std::move(fitted);
}

std::vector<PaletteEntry> clr_builtin_palette(BuiltinPalette which) {
    // Any value other than colors16 gets the 256-colour table.
    if (which == BuiltinPalette::colors16) {
        return {{255, 255, 255, 0}, {0, 255, 255, 0}, {255, 0, 255, 0}, {0, 0, 255, 0},
                {255, 255, 0, 0},   {0, 255, 0, 0},   {255, 0, 0, 0},   {192, 192, 192, 0},
                {128, 128, 128, 0}, {0, 128, 128, 0}, {128, 0, 128, 0}, {0, 0, 128, 0},
                {128, 128, 0, 0},   {0, 128, 0, 0},   {128, 0, 0, 0},   {0, 0, 0, 0}};
    }
    std::vector<PaletteEntry> entries;
    entries.reserve(256);
    // The 6 x 6 x 6 cube from white down, red slowest and blue fastest, black left for the end.
    constexpr uint8_t cube[] = {255, 204, 153, 102, 51, 0};
    for (const uint8_t r : cube) {
        for (const uint8_t g : cube) {
            for (const uint8_t b : cube) {
                // Skipping black leaves 215 entries, so the cube fills indices 0 to 214; {204,
                // 255, 255}, for instance, lies at 36.
                if (r != 0 || g != 0 || b != 0) entries.push_back({r, g, b, 0});
            }
        }
    }
    // Ramps of the levels that fall between the cube's.
    constexpr uint8_t ramp[] = {238, 221, 187, 170, 136, 119, 85, 68, 34, 17};
    // The ramps begin at 215 for red, 225 for green, 235 for blue and 245 for grey, which puts
    // black at 255 and makes 256 in all. Reordering them would change the index of every later
    // colour.
    for (const uint8_t v : ramp) entries.push_back({v, 0, 0, 0});
    for (const uint8_t v : ramp) entries.push_back({0, v, 0, 0});
    for (const uint8_t v : ramp) entries.push_back({0, 0, v, 0});
    for (const uint8_t v : ramp) entries.push_back({v, v, v, 0});
    entries.push_back({0, 0, 0, 0});
    return entries;
}

}  // namespace qs
