// Transitions: the new image of the stage reaches the window piece by piece, in one of the built-in patterns,
// paced by the millisecond clock over the transition's duration. Escape ends a transition early, and whatever
// is left then comes at once: a transition always ends with its whole area showing the new image.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"
#include "platform/ui/windows.h"
#include "presentation/stage/display_objects.h"

namespace qs {

using TransitionCode = uint16_t;

// Codes 1 and 2 are zooms, which the engine runs itself; every code not named here is a plain copy.
namespace transition_code {
inline constexpr TransitionCode plain = 0;
inline constexpr TransitionCode zoom_in = 1;
inline constexpr TransitionCode zoom_out = 2;
inline constexpr TransitionCode spiral = 6;
inline constexpr TransitionCode bands_upwards = 8;
inline constexpr TransitionCode bands_downwards = 9;
inline constexpr TransitionCode bands_rightwards = 10;
inline constexpr TransitionCode bands_leftwards = 11;
inline constexpr TransitionCode box_in = 12;
inline constexpr TransitionCode box_out = 13;
inline constexpr TransitionCode interlaced_rows = 14;
inline constexpr TransitionCode interlaced_columns = 15;
inline constexpr TransitionCode strips_inwards = 16;
inline constexpr TransitionCode strips_outwards = 17;
inline constexpr TransitionCode dissolve = 18;
inline constexpr TransitionCode cell_dissolve = 19;  // the same effect as 18
inline constexpr TransitionCode pattern_dissolve = 20;
// Plug-in transition code - 255; 255 itself, carried across a jump, names its plug-in by identifier.
inline constexpr TransitionCode first_plugin = 255;
}  // namespace transition_code

constexpr bool trn_is_plugin(TransitionCode code) { return code >= transition_code::first_plugin; }

inline constexpr int32_t max_smoothness = 128;
inline constexpr int32_t max_duration_ms = 30000;

struct TransitionParams {
    int32_t smoothness = 0;  // cells along the longer side, bands or steps
    int32_t duration_ms = 0;
    int32_t elapsed_ms = 0;  // while a plug-in runs
};

// The parameters a built-in code has when an icon gives none.
TransitionParams trn_default_params(TransitionCode code);

// Which of an icon's transitions: its own (the Display, Erase, Framework or root icon's, or an Interaction's on
// entering) or an Interaction's on leaving. The numbers are those of the items that name their plug-ins.
enum class TransitionUse : PropertyTag {
    showing = tag::icon::transition_name,
    leaving = tag::icon::erase_transition_name,
};

// The icon's transition code, as its kind stores it.
TransitionCode trn_icon_code(IconId icon, TransitionUse use);
// The icon's duration and smoothness, each in its range; answers whether the effect covers the whole stage
// rather than the changed area.
bool trn_get_params(IconId icon, TransitionUse use, TransitionParams& out);

// The transition that a jump between pieces carries with it, run on the first screen update of the new piece.
struct CurrentTransition {
    bool pending = false;
    Bytes settings;  // for a plug-in
    int32_t smoothness = 0;
    int32_t duration_ms = 0;
    std::string identifier;    // of a plug-in, at most 32 characters
    std::string display_name;  // at most 64 characters; what the message names when there is one
};
CurrentTransition& trn_current();

// What transitions need from above: the value of an icon's expression property (ex_eval_real_property), the
// window whose keys pacing reads, and the sound output to keep fed between steps.
struct TransitionHooks {
    std::function<double(IconId icon, PropertyTag property)> evaluate;
    std::function<WindowId()> window;
    std::function<void()> keep_sound_fed;
};
void trn_set_hooks(TransitionHooks hooks);

// A plug-in transition's run: the two contexts, the area, its parameters and the settings the author stored.
struct PluginTransitionRun {
    gfx::DeviceContext& target;
    gfx::DeviceContext& source;
    Rect area;
    TransitionParams params;
    ByteSpan settings;
};
// The transition plug-ins, as the plug-in host knows them: their names sorted without regard to case, duplicates
// dropped (index 1 is the first), and a run of one by index. A run answers 1 when the effect ended by itself,
// 0 when it was cut short or could not start; `escape` says whether the learner asked to end it.
struct TransitionPluginHost {
    std::function<std::vector<std::string>()> names;
    std::function<int32_t(size_t index, PluginTransitionRun& run, const std::function<bool()>& escape)> run;
};
void trn_set_plugin_host(TransitionPluginHost host);
// The 1-based index of the plug-in transition of that name, 0 when there is none.
size_t trn_find_plugin(std::string_view name);

void trn_init();
void trn_term();
// The piece closes: a plug-in missing for it is reported again when another piece names it.
void trn_release_piece_plugins();

// Copies `source` to `target` over the changed area, or over the stage when the icon's transition covers it,
// in the effect of `code`. Answers 1 when the effect ran to its end, 0 when it was cut short or had none.
int32_t trn_run(gfx::DeviceContext& target, const gfx::DeviceContext& source, const Rect& changed, const Rect& stage,
                TransitionCode code, IconId icon, TransitionUse use);

// What the screen update runs in place of copying the front plane's areas: the transition over their bounds,
// drawing only inside them. The presentation state installs it while a transition is pending.
FrontCopyHook trn_front_copy_hook(TransitionCode code, IconId icon, TransitionUse use);

// Waits for step `step` of `steps` to be due, `duration` after `start` at the end. Typed keys are dropped;
// false when one of them was Escape. Steps of 0 and below only look at the keys and feed the sound.
bool trn_pace(uint32_t start, int32_t duration_ms, int32_t steps, int32_t step);

// The first time a plug-in transition is missing, alert 24 names it.
void trn_report_missing(std::string_view name);

// Cells of the grid that spirals and dissolves copy: the longer side of the area gets `smoothness` cells.
Size trn_cell_grid(Size area, int32_t cells_on_longer_side);
// The order in which those effects visit the cells, each once.
std::vector<Point> trn_spiral_order(Size grid);
// A dissolve's grid has 2^k cells on its longer side, k = log2(smoothness) and at least 2; cell (0, 0) is last.
Size trn_dissolve_grid(Size area, int32_t smoothness);
std::vector<Point> trn_dissolve_order(Size grid, int32_t smoothness, uint32_t seed);

}  // namespace qs
