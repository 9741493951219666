// Logical palettes, and the system palette of a display with 256 colours, which logical palettes are realised into.
// On a true-colour display a palette only names colours; on an 8-bit one it decides which colours the screen shows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/os/bytes.h"

namespace qs::gfx {

// One entry as a LOGPALETTE stores it: red, green, blue, flags.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;

    friend constexpr bool operator==(PaletteEntry, PaletteEntry) = default;
};

namespace palette_flag {
inline constexpr uint8_t reserved = 0x01;     // PC_RESERVED: the entry may be animated
inline constexpr uint8_t explicit_ = 0x02;    // PC_EXPLICIT: the low byte of red is a system palette index
inline constexpr uint8_t no_collapse = 0x04;  // PC_NOCOLLAPSE: takes a system entry of its own when one is free
}  // namespace palette_flag

using qs::color_of;
constexpr ColorRef color_of(PaletteEntry entry) { return rgb(entry.red, entry.green, entry.blue); }
constexpr PaletteEntry entry_of(ColorRef color, uint8_t flags = 0) {
    return {red_of(color), green_of(color), blue_of(color), flags};
}

// |dR| + |dG| + |dB|: the distance by which the nearest entry of a palette is chosen.
constexpr int32_t color_distance(ColorRef a, ColorRef b) {
    auto d = [](int32_t x, int32_t y) { return x > y ? x - y : y - x; };
    return d(red_of(a), red_of(b)) + d(green_of(a), green_of(b)) + d(blue_of(a), blue_of(b));
}

// The first entry nearest to `color`; none for an empty list.
std::optional<uint32_t> nearest_index(std::span<const PaletteEntry> entries, ColorRef color);

inline constexpr uint32_t max_palette_entries = 1024;

class Palette {
public:
    Palette() = default;
    explicit Palette(std::vector<PaletteEntry> entries);

    size_t size() const { return entries_.size(); }
    std::span<const PaletteEntry> entries() const { return entries_; }
    // An index past the end reads as entry 0, and as black in an empty palette (as GDI answers for PALETTEINDEX).
    PaletteEntry entry(uint32_t index) const;
    std::optional<uint32_t> nearest(ColorRef color) const { return nearest_index(entries_, color); }

    [[nodiscard]] bool resize(uint32_t count);

    // Bumped by every change, so that a realisation knows when to run again.
    uint32_t version() const { return version_; }

private:
    std::vector<PaletteEntry> entries_;
    uint32_t version_ = 0;
};

// The stored form of a logical palette (LOGPALETTE): u16 version 0x300, u16 count, then count entries of red,
// green, blue and flags. A count of 0 or above max_palette_entries, or another version, is refused.
namespace log_palette {
inline constexpr uint16_t version = 0x300;
[[nodiscard]] std::optional<std::vector<PaletteEntry>> decode(ByteReader& in);
void encode(ByteWriter& out, std::span<const PaletteEntry> entries);
}  // namespace log_palette

// The palette of 20 static colours that every device context starts with (DEFAULT_PALETTE).
const std::shared_ptr<Palette>& default_palette();

// How the system palette shares its 256 entries (SetSystemPaletteUse), with the Windows numbers.
enum class SystemPaletteUse : uint8_t { static_colors = 1, no_static = 2 };

// The screen's own palette on an 8-bit display: 20 static colours at both ends, 236 entries that realised logical
// palettes fill, foreground first.
class SystemPalette {
public:
    static constexpr uint32_t size = 256;
    static constexpr uint32_t static_count = 20;

    SystemPalette();

    std::span<const PaletteEntry, size> entries() const { return entries_; }
    SystemPaletteUse use() const { return use_; }
    SystemPaletteUse set_use(SystemPaletteUse use);

    // Realises `palette`: in the foreground the free entries are first given back; every entry of the palette is
    // then matched to an identical system colour or given a free entry (PC_NOCOLLAPSE always asks for one), or else
    // to the nearest. Answers the number of system entries that changed, and fills `mapping` (logical to system).
    uint32_t realize(const Palette& palette, bool background, std::vector<uint8_t>& mapping);

    // The nearest entry in use.
    uint8_t nearest(ColorRef color) const;

private:
    std::array<PaletteEntry, size> entries_{};
    std::array<bool, size> in_use_{};
    SystemPaletteUse use_ = SystemPaletteUse::static_colors;
};

}  // namespace qs::gfx
