// The current palette of the running piece and the colours of its stage. On an 8-bit display the player builds
// one palette for the piece (its own or a built-in one), fitted around the system's reserved colours, realises it
// in every context it draws into, takes over the static colours while it is active when the piece asks for all
// entries, and gives them back when it is deactivated. On a true-colour display the palette only names colours.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/palette.h"
#include "platform/os/bytes.h"
#include "platform/os/handles.h"

namespace qs {

// The colour that video overlays and movie drivers treat as see-through when a piece names none.
inline constexpr ColorRef default_key_color{0xFF00FF};

// Start-up reads the display's reserved colours and the system colours; shutdown drops the palette.
void clr_init();
void clr_term();

// When a piece opens or closes: the palette of the piece before is dropped, and the system's colours given back
// if it had taken them, so that the next piece starts from its own.
void clr_reset_saved_palette();

const std::shared_ptr<gfx::Palette>& clr_get_palette();
uint32_t clr_get_palette_hash();
// Selects the current palette into `dc` and realises it, in the background while anyone has asked for that.
void clr_select_palette(gfx::DeviceContext& dc);
// Movie drivers raise the background count while they play and lower it after.
void clr_adjust_palette_background(bool raise);
int32_t clr_get_palette_background();

// The palette of the running piece (item 36 of its root icon), or the built-in one for the display when there is
// none.
std::vector<gfx::PaletteEntry> clr_load_default_palette();

struct BuiltPalette {
    std::shared_ptr<gfx::Palette> palette;
    uint32_t hash = 0;
};
// Fits `entries` (none: the default palette) to the display and makes a palette of them, with the hash of the
// fitted entries. None when there is nothing to make a palette of.
std::optional<BuiltPalette> clr_build_palette(const std::vector<gfx::PaletteEntry>* entries, bool keeps_static);
[[nodiscard]] bool clr_set_palette_record(const std::vector<gfx::PaletteEntry>* entries, bool keeps_static);
// Replaces the current palette; while the player is active the system palette is taken again for it.
void clr_make_current(std::shared_ptr<gfx::Palette> palette, uint32_t hash, bool is_default, bool keeps_static);
// Makes the running piece's default palette current, keeping the static colours unless the piece takes all
// entries.
[[nodiscard]] bool clr_load_file_palette();

// The saved form of the current palette, and making a saved one current again; a block that cannot be read or
// used brings back the piece's own palette, and answers false.
Bytes clr_save_palette();
[[nodiscard]] bool clr_restore_palette(ByteSpan bytes);
// For external code: `palette` made current as it stands (`as_is`, with hash 0) or fitted first; `no_static`
// gives up the static colours, else the current choice holds.
[[nodiscard]] bool clr_set_palette(const gfx::Palette& palette, bool no_static, bool as_is);

// The presentation window's activation and the system palette's changes.
void clr_on_activate(WindowId stage);
void clr_on_deactivate(WindowId stage);
void clr_on_palette_changed(WindowId stage, WindowId changed_by);
// Shares the system palette as `keeps_static` says and realises the current palette in the stage's context.
// Answers whether the palette could be selected there.
bool clr_set_syspal_use(WindowId stage, bool keeps_static);
// Gives the keyboard focus back to the stage when another of the player's windows holds it.
void clr_refocus_stage(WindowId stage);

// The stage background: white without a running piece, the system's window colour when the piece asks for it,
// else the piece's background colour (item 26 of its root icon), white when it names none.
ColorRef clr_get_back_color();
// The piece's key colour (item 31 of its root icon), magenta when it names none.
ColorRef clr_get_key_color();
// Bits per pixel of the screen.
int32_t clr_color_depth();
// The index of the system palette entry nearest to `color`; -1 on a display without a palette.
int32_t clr_nearest_system_index(ColorRef color);

}  // namespace qs
