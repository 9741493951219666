// stage/colors.cpp: the current palette, the system palette and the stage's colours.
#include "presentation/stage/colors.h"

#include <array>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/stage/palette_block.h"
#include "presentation/stage/palette_fitting.h"

namespace qs {
namespace {

// The system colours that a piece taking all entries changes: the first 21.
inline constexpr size_t saved_color_count = 21;
// With the static colours given up only black and white are left, so each of those system colours becomes one of
// them: white where its bit is set (scroll bar, desktop, inactive caption, menu, window, caption text, inactive
// border, application workspace, highlighted text, button face, button highlight), black elsewhere.
inline constexpr uint32_t white_without_static = 0x10DA3B;

// The one state behind every clr_ function. `active` says that the stage is activated,
// `system_taken` that a give-back is still owed to the system; they differ when the stage is
// active but no palette has been made current yet.
struct ColorState {
    std::vector<gfx::PaletteEntry> static_colors;  // the display's reserved colours, first half then second
    std::array<ColorRef, saved_color_count> saved_colors{};
    std::shared_ptr<gfx::Palette> palette;
    // 0 while there is no palette, and also for a palette set as it stands.
    uint32_t hash = 0;
    // A default palette is saved without its entries, see clr_save_palette.
    bool is_default = false;
    bool keeps_static = true;
    bool system_taken = false;
    bool active = false;
    WindowId stage{};
    // A nesting count: any value but 0 selects the palette as a background one.
    int32_t background_count = 0;
};

ColorState state;

const gfx::Display& display() { return ui::screen_display(); }

// The root icon of the running piece, whose settings hold its colours; 0 while no piece runs.
std::optional<ColorRef> piece_color(PropertyTag tag) {
    const IconId root = nd_running_root();
    if (root == 0) return std::nullopt;
    const PropertyAccess item = nd_lock_prop(root, tag);
    ByteReader in(item.data());
    const uint32_t color = in.u32();
    if (!item || !in.ok()) return std::nullopt;
    return ColorRef{color};
}

std::optional<std::vector<gfx::PaletteEntry>> piece_palette() {
    const IconId root = nd_running_root();
    if (root == 0) return std::nullopt;
    const PropertyAccess item = nd_lock_prop(root, tag::piece::palette);
    if (!item) return std::nullopt;
    ByteReader in(item.data());
    return gfx::log_palette::decode(in);
}
// 0 tells the fitting that the display has no palette.
uint32_t palette_size() { return display().has_palette() ? gfx::SystemPalette::size : 0; }

std::vector<gfx::PaletteEntry> reserved_colors(bool keeps_static) {
    // The halves were stored in system order, so the first and last entries are the black and the
    // white that stay reserved. The size test keeps front() and back() off an empty list.
    if (keeps_static || state.static_colors.size() < 2) return state.static_colors;
    return {state.static_colors.front(), state.static_colors.back()};
}

void set_system_colors_for(gfx::SystemPaletteUse use) {
    std::array<ui::ColorIndex, saved_color_count> indices{};
    std::array<ColorRef, saved_color_count> values{};
    for (size_t i = 0; i < saved_color_count; ++i) {
        indices[i] = static_cast<ui::ColorIndex>(i);
        // Bit i belongs to system colour i: bit 5 is set, so the window background (5) turns
        // white, while bit 8 is clear and the window text (8) turns black, which keeps text
        // readable.
        const bool white = (white_without_static >> i & 1) != 0;
        values[i] = use == gfx::SystemPaletteUse::static_colors ? state.saved_colors[i]
                    : white                                     ? colors::white
                                                                : colors::black;
    }
    ui::set_system_colors(indices, values);
}

// Puts the static colours and the system colours back, with or without a window to realise in.
void give_back_system_palette() {
    const auto use = gfx::SystemPaletteUse::static_colors;
    // set_use answers the use that held before, so the system colours are written back only if the
    // static colours had really been given up. It stands first in the condition because it must
    // run on every display.
    if (display().system_palette.set_use(use) != use && display().has_palette()) set_system_colors_for(use);
    state.system_taken = false;
}

}  // namespace

// Has to run before any palette is taken: the system colours read here are the ones that
// set_system_colors_for later puts back.
void clr_init() {
    state = ColorState{};
    const gfx::SystemPalette system;
    const auto entries = system.entries();
    // The static colours sit at both ends of the system palette: with 20 of them in 256 entries,
    // these are entries 0 to 9 and 246 to 255.
    const size_t half = gfx::SystemPalette::static_count / 2;
    state.static_colors.assign(entries.begin(), entries.begin() + half);
    state.static_colors.insert(state.static_colors.end(), entries.end() - half, entries.end());
    for (gfx::PaletteEntry& e : state.static_colors) e.flags = 0;
    for (size_t i = 0; i < saved_color_count; ++i) {
        state.saved_colors[i] = ui::system_color(static_cast<ui::ColorIndex>(i));
    }
}

void clr_term() {
    if (state.system_taken) give_back_system_palette();
    state.palette.reset();
    state.hash = 0;
}

// `active`, `stage` and the background count are left alone, since they belong to the window and
// the movie drivers and not to the piece. A stage that stays active therefore takes the system
// palette again at the next clr_make_current.
void clr_reset_saved_palette() {
    if (state.system_taken) give_back_system_palette();
    state.palette.reset();
    state.hash = 0;
    state.is_default = false;
    state.keeps_static = true;
}

const std::shared_ptr<gfx::Palette>& clr_get_palette() { return state.palette; }
uint32_t clr_get_palette_hash() { return state.hash; }

void clr_select_palette(gfx::DeviceContext& dc) {
    // Without a palette the context keeps whatever it has selected.
    if (!state.palette) return;
    (void)dc.select_palette(state.palette, state.background_count != 0);
    (void)dc.realize_palette();
}

// Calls must come in pairs. With two drivers playing the count is 2, and when one ends it is 1, so
// the palette stays in the background until the other ends too.
void clr_adjust_palette_background(bool raise) { state.background_count += raise ? 1 : -1; }
int32_t clr_get_palette_background() { return state.background_count; }

std::vector<gfx::PaletteEntry> clr_load_default_palette() {
    // Every display here has more than 7 bits a pixel, which is what a piece's own palette needs.
    if (display().bits_per_pixel > 7) {
        // The piece's own palette comes first; the built-in one serves when no piece runs or its
        // root icon has no palette item.
        if (std::optional<std::vector<gfx::PaletteEntry>> own = piece_palette()) return *std::move(own);
        return clr_builtin_palette(BuiltinPalette::colors256);
    }
    return clr_builtin_palette(BuiltinPalette::colors16);
}

std::optional<BuiltPalette> clr_build_palette(const std::vector<gfx::PaletteEntry>* entries, bool keeps_static) {
    std::vector<gfx::PaletteEntry> fitted = entries ? *entries : clr_load_default_palette();
    clr_fit_system_colors(fitted, reserved_colors(keeps_static), palette_size());
    if (fitted.empty() || fitted.size() > gfx::max_palette_entries) return std::nullopt;
    // The hash is taken before the entries are moved into the palette, and over the fitted
    // entries, so the same source colours can hash differently once the static colours are given
    // up.
    const uint32_t hash = clr_palette_hash(fitted);
    return BuiltPalette{std::make_shared<gfx::Palette>(std::move(fitted)), hash};
}

bool clr_set_palette_record(const std::vector<gfx::PaletteEntry>* entries, bool keeps_static) {
    std::optional<BuiltPalette> built = clr_build_palette(entries, keeps_static);
    // On failure the current palette and its flags stay untouched.
    if (!built) return false;
    clr_make_current(std::move(built->palette), built->hash, entries == nullptr, keeps_static);
    return true;
}

void clr_make_current(std::shared_ptr<gfx::Palette> palette, uint32_t hash, bool is_default, bool keeps_static) {
    // The new palette must be in `state` before clr_set_syspal_use runs, because that selects
    // state.palette. While the stage is inactive the palette is only recorded, and clr_on_activate
    // realises it later.
    state.palette = std::move(palette);
    state.hash = hash;
    state.is_default = is_default;
    state.keeps_static = keeps_static;
    if (state.active && state.palette && display().has_palette()) {
        (void)clr_set_syspal_use(state.stage, keeps_static);
        // Set even when the static colours are kept, so that it means "realised for the active
        // stage" and clr_on_activate does not do the work twice.
        state.system_taken = true;
    }
}

bool clr_load_file_palette() {
    // The null entries make it the default palette, which is what marks it is_default.
    return clr_set_palette_record(nullptr, !nd_piece_setting(selector::piece::take_all_palette_entries));
}

Bytes clr_save_palette() {
    PaletteBlock block;
    block.keeps_static = state.keeps_static;
    // A default palette leaves the block's entries empty. clr_restore_palette reads an empty list
    // as "the default", so it is built afresh from the running piece instead of from a copy.
    if (state.palette && !state.is_default) {
        block.entries.assign(state.palette->entries().begin(), state.palette->entries().end());
    }
    ByteWriter out;
    block.encode(out);
    return out.take();
}

bool clr_restore_palette(ByteSpan bytes) {
    ByteReader in(bytes);
    const std::optional<PaletteBlock> block = PaletteBlock::decode(in);
    // Both steps can fail, the decoding and the making of a palette; either way the piece's own
    // palette is loaded below and the answer is false.
    if (block && clr_set_palette_record(block->entries.empty() ? nullptr : &block->entries, block->keeps_static)) {
        return true;
    }
    (void)clr_load_file_palette();
    return false;
}

bool clr_set_palette(const gfx::Palette& palette, bool no_static, bool as_is) {
    // `no_static` can only give the static colours up. When it is false the current choice stands,
    // even if that choice has already given them up.
    const bool keeps_static = no_static ? false : state.keeps_static;
    if (as_is) {
        // The stage gets a Palette object of its own, made from the caller's. It is not marked as
        // default, so clr_save_palette writes its entries out.
        clr_make_current(std::make_shared<gfx::Palette>(palette), 0, false, keeps_static);
        return true;
    }
    const std::vector<gfx::PaletteEntry> entries(palette.entries().begin(), palette.entries().end());
    return clr_set_palette_record(&entries, keeps_static);
}

void clr_refocus_stage(WindowId stage) {
    const WindowId focus = ui::focus_window();
    // When no window of the player has the focus nothing is done, so the focus is not pulled over
    // from elsewhere.
    if (focus != WindowId::none && focus != stage) (void)ui::set_focus(stage);
}

bool clr_set_syspal_use(WindowId stage, bool keeps_static) {
    clr_refocus_stage(stage);
    ui::WindowDc dc = ui::get_dc(stage);
    // Leaves before the system palette's use is touched: without a context or a palette nothing
    // could be realised under the new use.
    if (!dc || !state.palette) return false;
    // The palette is realised here under the old use and once more after the change, because a
    // changed use alters which system entries are free and the earlier mapping no longer holds.
    clr_select_palette(*dc);
    const auto use = keeps_static ? gfx::SystemPaletteUse::static_colors : gfx::SystemPaletteUse::no_static;
    const bool changed = display().system_palette.set_use(use) != use;
    // The stage is drawn again by whoever draws it once the palette has landed; here it is only realised.
    (void)dc->realize_palette();
    // Asking again for the use already in force leaves the system colours as they are.
    if (display().has_palette() && changed) set_system_colors_for(use);
    return true;
}

void clr_on_activate(WindowId stage) {
    state.active = true;
    // Recorded even when there is nothing to take yet: a palette made current later is realised in
    // this window.
    state.stage = stage;
    if (nd_running_root() != 0 && state.palette && !state.system_taken && display().has_palette()) {
        (void)clr_set_syspal_use(stage, state.keeps_static);
        state.system_taken = true;
    }
}

void clr_on_deactivate(WindowId stage) {
    state.active = false;
    // `active` is cleared before this test, so palettes set from here on are only recorded.
    if (!state.system_taken) return;
    (void)clr_set_syspal_use(stage, true);
    // The call above passed true and left state.keeps_static alone, so the piece's own choice is
    // there for the next activation.
    state.system_taken = false;
}

void clr_on_palette_changed(WindowId stage, WindowId changed_by) {
    // A change the stage caused itself must be passed over: realising again in answer to it would
    // announce another change, and so on without end.
    if (changed_by == stage || !state.palette) return;
    ui::WindowDc dc = ui::get_dc(stage);
    if (dc) clr_select_palette(*dc);
}

ColorRef clr_get_back_color() {
    if (nd_running_root() == 0) return colors::white;
    // The setting wins over a background colour that the piece names.
    if (nd_piece_setting(selector::piece::system_window_colour)) return ui::system_color(ui::COLOR_WINDOW);
    return piece_color(tag::piece::background_colour).value_or(colors::white);
}

ColorRef clr_get_key_color() { return piece_color(tag::piece::key_colour).value_or(default_key_color); }

int32_t clr_color_depth() { return display().bits_per_pixel; }

int32_t clr_nearest_system_index(ColorRef color) {
    if (!display().has_palette()) return -1;
    return display().system_palette.nearest(color);
}

}  // namespace qs
