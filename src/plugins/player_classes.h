// The player's four classes that plug-ins use: the player itself (memory handles, information, the presentation
// window's context, utilities), graphics contexts, memory streams and change notices; with the symbol dictionary
// of the utilities and the table of device contexts that graphics contexts name by id.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/ui/window_dc.h"
#include "plugins/interface_objects.h"

namespace qs {

const PlayerClass& plg_player_class();
const PlayerClass& plg_context_class();
const PlayerClass& plg_stream_class();
const PlayerClass& plg_notice_class();

// Names that plug-ins turn into symbols: the 1-based index of a name, compared without regard to case and cut to
// 31 characters. Made at start-up, kept to the end of the program; nothing is ever removed.
inline constexpr size_t symbol_name_length = 31;
void boa_create_symbol_dict();
// None when the dictionary could not be made.
std::optional<BoaSymbol> boa_symbol_of(std::string_view name);
std::optional<std::string_view> boa_symbol_name(BoaSymbol symbol);

// Device contexts lent to plug-ins by id: borrowed ones stay the caller's, a window's is held until released.
DcId plg_lend_dc(gfx::DeviceContext& dc);
DcId plg_hold_window_dc(ui::WindowDc dc);
gfx::DeviceContext* plg_find_dc(DcId id);
void plg_release_dc(DcId id);
// At shutdown: what plug-ins still hold goes before the windows do.
void plg_release_all_dcs();

}  // namespace qs
