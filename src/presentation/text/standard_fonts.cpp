/*
 * Makes the numbered standard fonts from text descriptions in the resources and answers their
 * handles, metrics and text sizes. The descriptions are parsed once, on first need; fnt_stock_make
 * turns one into a font, or falls back to the stock system font. Between fnt_startup and
 * fnt_shutdown, cached keeps one owning instance for each slot asked for, and the public functions
 * lend from it. Outside that span they make a font for the single call or use the system font.
 */
#include "presentation/text/standard_fonts.h"

#include <array>
#include <charconv>
#include <map>
#include <memory>

#include "foundation/messages/resource_text.h"
#include "foundation/utilities/os_version.h"
#include "platform/os/resources.h"
#include "platform/ui/system_metrics.h"

namespace qs {

namespace {

constexpr std::string_view source_folder = "fonts/";

struct Descriptions {
    std::map<uint8_t, gfx::LogFont> by_slot;
    std::vector<std::string> problems;
};

// The whole text must be a number that fits: "0x1F" gives 31 and "-12" gives -12, while "12pt", a
// bare "0x" and a value beyond 32 bits give none.
std::optional<int32_t> number_of(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x")) {
        text.remove_prefix(2);
        base = 16;
    }
    int32_t number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (text.empty() || failure != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Applies one line to the description; false when the line means nothing.
bool apply(gfx::LogFont& font, const ResourceLine& line) {
    // Handled before the number is parsed, as it is the one word whose value is plain text.
    if (line.word == "face") {
        font.face_name = line.text.substr(0, gfx::max_face_name);
        return true;
    }
    const std::optional<int32_t> number = number_of(line.text);
    if (!number) return false;
    const auto byte = [&](uint8_t& field) {
        field = static_cast<uint8_t>(*number);
        return *number >= 0 && *number <= 0xFF;
    };
    const auto flag = [&](bool& field) {
        field = *number != 0;
        return *number == 0 || *number == 1;
    };
    if (line.word == "height") return font.height = *number, true;
    if (line.word == "width") return font.width = *number, true;
    if (line.word == "escapement") return font.escapement = *number, true;
    if (line.word == "orientation") return font.orientation = *number, true;
    if (line.word == "weight") return font.weight = *number, true;
    if (line.word == "italic") return flag(font.italic);
    if (line.word == "underline") return flag(font.underline);
    if (line.word == "strike_out") return flag(font.strike_out);
    if (line.word == "char_set") return byte(font.char_set);
    if (line.word == "out_precision") return byte(font.out_precision);
    if (line.word == "clip_precision") return byte(font.clip_precision);
    if (line.word == "quality") return byte(font.quality);
    if (line.word == "pitch_and_family") return byte(font.pitch_and_family);
    return false;
}

Descriptions build_descriptions() {
    Descriptions descriptions;
    for (const os::Resource& source : os::list_resources(source_folder)) {
        const ResourceLines parsed = parse_resource_lines(source.text);
        const auto complain = [&](size_t line, std::string_view what) {
            descriptions.problems.push_back(std::string{source.name} + ":" + std::to_string(line) + ": " +
                                            std::string{what});
        };
        for (const ResourceProblem& problem : parsed.problems) complain(problem.line, problem.what);
        // Starts empty for each source, so a file cannot go on describing the last font of the
        // file before it.
        gfx::LogFont* current = nullptr;
        for (const ResourceLine& line : parsed.lines) {
            if (line.word == "font") {
                const std::optional<int32_t> slot = number_of(line.text);
                // Dropped before the slot is checked: after a bad or repeated "font" line the
                // lines below it are reported instead of changing the previous font.
                current = nullptr;
                if (!slot || *slot < 1 || *slot > standard_font::last) {
                    complain(line.number, "a font's slot must be 1 to 14");
                } else if (!descriptions.by_slot.try_emplace(static_cast<uint8_t>(*slot)).second) {
                    // The slots are shared by all sources, so a repeat in another file is caught
                    // too, and the first description stands.
                    complain(line.number, "font " + line.text + " is given twice");
                } else {
                    // Stays valid while more slots are added, because std::map does not move its
                    // elements.
                    current = &descriptions.by_slot[static_cast<uint8_t>(*slot)];
                }
            } else if (current == nullptr) {
                complain(line.number, "a line must follow a \"font\" line");
            } else if (!apply(*current, line)) {
                complain(line.number, "\"" + std::string{line.word} + "\" is not understood");
            }
        }
    }
    return descriptions;
}

const Descriptions& descriptions() {
    static const Descriptions built = build_descriptions();
    return built;
}

bool in_range(StandardFont slot) {
    const auto n = static_cast<uint8_t>(slot);
    return n >= 1 && n <= standard_font::last;
}

// The line height is the sum of ascent, descent and external leading: 13, 3 and 1 give 17.
FontLineMetrics measured(gfx::FontId font) {
    const gfx::Font* made = gfx::find_font(font);
    if (made == nullptr) return fnt_unmeasured_metrics;
    const gfx::TextMetrics& tm = made->metrics();
    return {tm.ascent, tm.descent, tm.max_char_width, tm.external_leading,
            tm.ascent + tm.descent + tm.external_leading};
}

FontInstance fnt_stock_make(StandardFont slot) {
    std::optional<gfx::LogFont> description;
    // Under the newer shell the menu slot follows the system's setting, and a description in the
    // resources is passed over.
    if (slot == standard_font::menu && ut_new_shell()) {
        description = ui::menu_font();
    } else if (in_range(slot)) {
        description = fnt_stock_description(slot);
    }
    if (description) {
        if (const gfx::FontId made = gfx::create_font(*description); made != gfx::FontId::none) {
            return {made, true, measured(made)};
        }
    }
    // Also reached when a described font cannot be created. The stock font is marked as not owned,
    // since it must not be deleted with the instance.
    const gfx::FontId stock = gfx::stock_font(gfx::StockFont::system);
    return {stock, false, measured(stock)};
}

struct StandardFonts {
    // One entry more than there are slots, so that the slot number is the index; entry 0 stays
    // empty because in_range turns 0 away.
    std::array<std::optional<FontInstance>, standard_font::last + 1> slots;
};
std::unique_ptr<StandardFonts> cache;

// Null without the cache or for a slot out of range, which each caller answers with its own
// fallback. The pointer holds until fnt_shutdown. A fallback to the system font is kept like any
// other result, so a font that failed is not tried again.
const FontInstance* cached(StandardFont slot) {
    if (!cache || !in_range(slot)) return nullptr;
    std::optional<FontInstance>& entry = cache->slots[static_cast<uint8_t>(slot)];
    if (!entry) entry = fnt_stock_make(slot);
    return &*entry;
}

FontLineMetrics metrics_of(StandardFont slot) {
    if (const FontInstance* font = cached(slot)) return font->metrics();
    // Makes a font only to measure it; the metrics are returned by value because the instance is
    // gone at the end of the line.
    return fnt_stock_make(slot).metrics();
}

}  // namespace

std::optional<gfx::LogFont> fnt_stock_description(StandardFont slot) {
    const auto& by_slot = descriptions().by_slot;
    const auto found = by_slot.find(static_cast<uint8_t>(slot));
    if (found == by_slot.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> fnt_stock_problems() { return descriptions().problems; }

void fnt_startup() {
    if (!cache) cache = std::make_unique<StandardFonts>();
}

// Ends the owning instances, so borrowed copies and handles must be out of use by then.
void fnt_shutdown() { cache.reset(); }

FontInstance fnt_stock_get(StandardFont slot) {
    if (const FontInstance* font = cached(slot)) return font->borrowed();
    return fnt_stock_make(slot);
}

gfx::FontId fnt_stock_handle(StandardFont slot) {
    if (const FontInstance* font = cached(slot)) return font->font();
    // Without the cache nobody would delete a font made here.
    return gfx::stock_font(gfx::StockFont::system);
}

FontSelection fnt_stock_select(gfx::DeviceContext& dc, StandardFont slot) {
    // Wrapped as not owned, so the end of this temporary leaves the cached font alone.
    return fnt_select(dc, FontInstance{fnt_stock_handle(slot), false, {}});
}

bool fnt_stock_text_out(gfx::DeviceContext& dc, StandardFont slot, int32_t x, int32_t y, std::string_view text) {
    const FontInstance font = fnt_stock_get(slot);
    // Declared after the font so that it is destroyed first: the context lets go of the font
    // before an owned one is deleted.
    const FontSelection selected = fnt_select(dc, font);
    return fnt_text_out(dc, x, y, text);
}

int32_t fnt_stock_text_width(gfx::DeviceContext* dc, StandardFont slot, std::string_view text) {
    const FontInstance font = fnt_stock_get(slot);
    if (dc) {
        // Selects the font directly instead of through fnt_select, which would leave the caller's
        // context with another alignment and background.
        const FontSelection selected{*dc, font.font()};
        return fnt_text_width(*dc, text);
    }
    gfx::DeviceContext screen;
    const FontSelection selected{screen, font.font()};
    return fnt_text_width(screen, text);
}

int32_t fnt_stock_ascent(StandardFont slot) { return metrics_of(slot).ascent; }
int32_t fnt_stock_descent(StandardFont slot) { return metrics_of(slot).descent; }
int32_t fnt_stock_line_height(StandardFont slot) { return metrics_of(slot).line_height; }
// Leaves out the external leading that the line height includes: 13 and 3 give 16 here, against 17
// with a leading of 1.
int32_t fnt_stock_text_height(StandardFont slot) {
    const FontLineMetrics metrics = metrics_of(slot);
    return metrics.ascent + metrics.descent;
}
int32_t fnt_stock_max_width(StandardFont slot) { return metrics_of(slot).max_width; }
int32_t fnt_stock_leading(StandardFont slot) { return metrics_of(slot).leading; }

}  // namespace qs
