// Logical palettes, the default palette of 20 static colours, and the system palette that realising fills.
#include "platform/gfx/palette.h"

#include <algorithm>

namespace qs::gfx {

namespace {

// The static colours of a 256-colour display: ten at the start and ten at the end of the system palette.
constexpr std::array<PaletteEntry, SystemPalette::static_count> static_colors{{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

// With 20 static colours this is 10: the first ten fill system entries 0 to 9, the last ten
// entries 246 to 255.
constexpr uint32_t half_static = SystemPalette::static_count / 2;

}  // namespace

std::optional<uint32_t> nearest_index(std::span<const PaletteEntry> entries, ColorRef color) {
    std::optional<uint32_t> best;
    int32_t best_distance = 0;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const int32_t distance = color_distance(color_of(entries[i]), color);
        // The strict comparison keeps the lowest index when two entries are equally near.
        if (!best || distance < best_distance) {
            best = i;
            best_distance = distance;
            // Nothing can be nearer than an exact match, so the first one ends the search.
            if (distance == 0) break;
        }
    }
    return best;
}

Palette::Palette(std::vector<PaletteEntry> entries) : entries_(std::move(entries)) {
    // Entries past the 1024th are dropped without any error, and the version stays 0.
    if (entries_.size() > max_palette_entries) entries_.resize(max_palette_entries);
}

PaletteEntry Palette::entry(uint32_t index) const {
    if (entries_.empty()) return {};
    return index < entries_.size() ? entries_[index] : entries_[0];
}

bool Palette::resize(uint32_t count) {
    if (count == 0 || count > max_palette_entries) return false;
    entries_.resize(count);
    // Growing adds black entries with no flags, and shrinking drops the tail. The version moves
    // even when the count stays the same, but not on a refused count.
    ++version_;
    return true;
}

std::optional<std::vector<PaletteEntry>> log_palette::decode(ByteReader& in) {
    const uint16_t stored_version = in.u16();
    const uint16_t count = in.u16();
    // The count is checked before any entry is read, so at most 1024 * 4 = 4096 bytes are asked
    // for.
    if (!in.ok() || stored_version != version || count == 0 || count > max_palette_entries) return std::nullopt;
    const ByteSpan bytes = in.bytes(size_t{count} * 4);
    if (!in.ok()) return std::nullopt;
    std::vector<PaletteEntry> entries(count);
    for (size_t i = 0; i < count; ++i) {
        entries[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    }
    return entries;
}

void log_palette::encode(ByteWriter& out, std::span<const PaletteEntry> entries) {
    // The count is not checked here: decode reads back only lists of 1 to 1024 entries.
    out.u16(version).u16(static_cast<uint16_t>(entries.size()));
    for (const PaletteEntry& entry : entries) out.u8(entry.red).u8(entry.green).u8(entry.blue).u8(entry.flags);
}

const std::shared_ptr<Palette>& default_palette() {
    // Built on the first call and then shared: every caller gets the same Palette object, so a
    // resize through one holder is seen by all.
    static const std::shared_ptr<Palette> palette =
        std::make_shared<Palette>(std::vector<PaletteEntry>(static_colors.begin(), static_colors.end()));
    return palette;
}

SystemPalette::SystemPalette() { set_use(SystemPaletteUse::static_colors); }

SystemPaletteUse SystemPalette::set_use(SystemPaletteUse use) {
    const SystemPaletteUse previous = use_;
    use_ = use;
    // Only the claims are dropped. Colours outside the fixed entries stay in entries_, where
    // nearest() skips them until they are claimed again.
    in_use_.fill(false);
    if (use == SystemPaletteUse::static_colors) {
        for (uint32_t i = 0; i < half_static; ++i) {
            entries_[i] = static_colors[i];
            entries_[size - half_static + i] = static_colors[half_static + i];
            in_use_[i] = in_use_[size - half_static + i] = true;
        }
    } else {
        // Without the static colours only black and white stay fixed.
        entries_.front() = static_colors.front();
        entries_.back() = static_colors.back();
        in_use_.front() = in_use_.back() = true;
    }
    return previous;
}

uint32_t SystemPalette::realize(const Palette& palette, bool background, std::vector<uint8_t>& mapping) {
    // Taken before anything is claimed, so that the count at the end compares whole states, not
    // single writes.
    const std::array<PaletteEntry, size> before = entries_;
    if (!background) {
        // The foreground palette gets the first claim on every entry that is not fixed. The entries keep their
        // colours, so that realising the same palette again changes nothing.
        set_use(use_);
    }
    mapping.assign(palette.size(), 0);
    for (uint32_t i = 0; i < palette.size(); ++i) {
        const PaletteEntry entry = palette.entries()[i];
        if (entry.flags & palette_flag::explicit_) {
            // An explicit entry names its system index itself, so it claims nothing and changes no
            // colour.
            mapping[i] = entry.red;
            continue;
        }
        const ColorRef color = color_of(entry);
        const bool own_entry = entry.flags & (palette_flag::no_collapse | palette_flag::reserved);
        if (!own_entry) {
            // The nearest entry in use is at distance 0 exactly when an identical colour is in
            // use, so one search finds any match. A colour listed twice therefore takes one system
            // entry: the second finds what the first claimed.
            const uint8_t near = nearest(color);
            if (color_of(entries_[near]) == color) {
                mapping[i] = near;
                continue;
            }
        }
        const auto free = std::find(in_use_.begin(), in_use_.end(), false);
        // With the static colours kept, 236 entries are free after a foreground reset. Of 300 new,
        // distinct colours the first 236 get their own and the other 64 land here.
        if (free == in_use_.end()) {
            mapping[i] = nearest(color);
            continue;
        }
        const auto index = static_cast<uint8_t>(free - in_use_.begin());
        // The flags are stored as 0 because the comparison below covers them too: a logical flag
        // kept here would count as a change of colour.
        entries_[index] = {entry.red, entry.green, entry.blue, 0};
        in_use_[index] = true;
        mapping[i] = index;
    }
    uint32_t changed = 0;
    for (uint32_t i = 0; i < size; ++i) {
        if (before[i] != entries_[i]) ++changed;
    }
    return changed;
}

uint8_t SystemPalette::nearest(ColorRef color) const {
    uint32_t best = 0;
    // A negative distance marks that no entry in use has been seen yet.
    int32_t best_distance = -1;
    for (uint32_t i = 0; i < size; ++i) {
        if (!in_use_[i]) continue;
        const int32_t distance = color_distance(color_of(entries_[i]), color);
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace qs::gfx
