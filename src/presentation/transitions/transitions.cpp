/*
 * Runs a transition on a target context: works out its parameters, picks a built-in effect or a
 * plug-in, and finishes with a plain copy of the area, however the effect ended. The parameters
 * come from an icon or, when the icon is 0, from the pending record behind trn_current. A screen
 * update enters through the hook, which clips the target to the changed areas and calls trn_run;
 * trn_pace then spreads the steps over the duration and watches for Escape. All of them share one
 * static state, so the hooks and the plug-in host must be set before a run that needs them.
 */
#include "presentation/transitions/transitions.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/alerts.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/virtual_keys.h"
#include "presentation/stage/dirty_rectangles.h"
#include "presentation/stage/stage_waiting.h"
#include "presentation/transitions/transition_effects.h"

namespace qs {

namespace {

constexpr AlertNumber transition_missing_alert{24};

// Names of missing plug-ins are kept to this length, and reported once each.
constexpr size_t missing_name_length = 63;
constexpr size_t identifier_length = 32;
constexpr size_t display_name_length = 64;

// trn_init and trn_term reset the pending record and the reported names, but leave the hooks, the
// plug-in host and last_pace_end. The last one is the time at which trn_pace last let a step go,
// from which the next step measures how long drawing took.
struct TransitionState {
    TransitionHooks hooks;
    TransitionPluginHost plugins;
    CurrentTransition current;
    std::set<std::string> reported_missing;
    uint32_t last_pace_end = 0;
};
TransitionState state;

struct DefaultRow {
    TransitionCode first;
    TransitionCode last;
    TransitionParams params;
};
// Smoothness is on the author's scale here, and trn_run turns it into a count of pieces: the
// spiral's 112 becomes 128 - 112 = 16, the pattern dissolve's 0 becomes 128. The ranges include
// both ends and do not overlap; a code in none of them gets zeros.
constexpr DefaultRow default_table[] = {
    {transition_code::zoom_in, transition_code::zoom_out, {73, 0}},
    {transition_code::spiral, transition_code::spiral, {112, 2000}},
    {transition_code::bands_upwards, transition_code::box_in, {64, 500}},
    {transition_code::box_out, transition_code::box_out, {65, 500}},
    {transition_code::interlaced_rows, transition_code::interlaced_columns, {118, 1000}},
    {transition_code::strips_inwards, transition_code::strips_outwards, {48, 500}},
    {transition_code::dissolve, transition_code::cell_dissolve, {96, 500}},
    {transition_code::pattern_dissolve, transition_code::pattern_dissolve, {0, 500}},
};

bool has_property(IconId icon, PropertyTag tag) { return mg_find(nd_get_prop_group(icon), tag).has_value(); }

// A property that the icon has and that can be worked out.
std::optional<double> property_value(IconId icon, PropertyTag tag) {
    if (!state.hooks.evaluate || !has_property(icon, tag)) return std::nullopt;
    return state.hooks.evaluate(icon, tag);
}

// The upper bound is tested before the cast, because casting a double beyond the range of int32_t
// is undefined. With a highest of 128, 12.9 gives 12, 200 and infinity give 128, and -3 gives 0.
int32_t clamped(double value, int32_t highest) {
    if (!(value > 0)) return 0;  // NaN too
    return value >= highest ? highest : static_cast<int32_t>(value);
}

bool is_root(IconId icon) { return number_of(icon) == icon_number::root; }

// Whether the icon's kind keeps a whole-stage flag, and its selector.
std::optional<PropertySelector> whole_stage_selector(IconId icon, TransitionUse use) {
    switch (nd_get_kind(icon)) {
        case IconKind::display: return selector::display::whole_stage_transition;
        case IconKind::erase: return selector::erase::whole_stage_transition;
        case IconKind::interaction:
            // An interaction keeps a flag for each use; the other kinds have one and ignore `use`.
            return use == TransitionUse::leaving ? selector::interaction::whole_stage_erase
                                                 : selector::interaction::whole_stage_transition;
        case IconKind::framework: return selector::framework::whole_stage_transition;
        default: return std::nullopt;
    }
}

// Escape counts as a key press and as a character, since its virtual key and its character code
// are both 27.
bool is_escape(const ui::Message& message) {
    return (message.message == ui::WM_KEYDOWN && message.wparam == os::VK_ESCAPE) ||
           (message.message == ui::WM_CHAR && message.wparam == os::VK_ESCAPE);
}

// Takes the window's keys off the queue; true when Escape was among them.
bool escape_typed() {
    const WindowId window = state.hooks.window ? state.hooks.window() : WindowId{};
    bool escape = false;
    ui::Message message;
    // The loop goes on after Escape is found, so that keys typed behind it are dropped too.
    while (ui::peek_message(message, window, ui::WM_KEYFIRST, ui::WM_KEYLAST, ui::PM_REMOVE)) {
        escape |= is_escape(message);
    }
    return escape;
}

void keep_sound_fed() {
    if (state.hooks.keep_sound_fed) state.hooks.keep_sound_fed();
}

// Orders two clock times across the wrap of the 32-bit millisecond counter: 0xFFFFFFF0 comes
// before 0x10, as their difference reads as -32. This holds while the times are less than 2^31 ms,
// about 24 days, apart.
bool before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// The settings an icon stores for its plug-in transition follow its name and identifier.
Bytes icon_settings(IconId icon, TransitionUse use) {
    const auto settings_tag = static_cast<PropertyTag>(static_cast<PropertyTag>(use) + 2);
    const PropertyAccess item = nd_lock_prop(icon, settings_tag);
    if (!item) return {};
    const ByteSpan data = item.data();
    return Bytes(data.begin(), data.end());
}

// Plug-in number code - 255; number 0 is the one that was not found, and copies plainly.
int32_t run_plugin(gfx::DeviceContext& target, const gfx::DeviceContext& source, const Rect& area,
                   const TransitionParams& params, TransitionCode code, const Bytes& settings) {
    const size_t index = code - transition_code::first_plugin;
    // Answering 0 draws nothing here; the copy at the end of trn_run then shows the new image.
    if (index == 0 || !state.plugins.run) return 0;
    // The plug-in host lends both contexts to the plug-in, which draws from the one into the other.
    PluginTransitionRun run{target, const_cast<gfx::DeviceContext&>(source), area, params, settings};
    // With zeros, trn_pace takes the keys and feeds the sound without waiting. It answers false on
    // Escape, hence the negation.
    return state.plugins.run(index, run, [] { return !trn_pace(0, 0, 0, 0); });
}

}  // namespace

TransitionParams trn_default_params(TransitionCode code) {
    for (const DefaultRow& row : default_table) {
        if (code >= row.first && code <= row.last) return row.params;
    }
    return {};
}

TransitionCode trn_icon_code(IconId icon, TransitionUse use) {
    // The root is told by its number, before its kind is looked at.
    if (is_root(icon)) return static_cast<TransitionCode>(nd_get_property(icon, selector::piece::exit_transition));
    switch (nd_get_kind(icon)) {
        case IconKind::display:
            return static_cast<TransitionCode>(nd_get_property(icon, selector::display::transition));
        case IconKind::interaction:
            // On entering, an interaction is read through the same selector as a display icon.
            return static_cast<TransitionCode>(nd_get_property(icon, use == TransitionUse::leaving
                                                                         ? selector::interaction::erase_transition
                                                                         : selector::display::transition));
        case IconKind::erase: return static_cast<TransitionCode>(nd_get_property(icon, selector::erase::transition));
        case IconKind::framework:
            return static_cast<TransitionCode>(nd_get_property(icon, selector::framework::page_transition));
        default: return transition_code::plain;
    }
}

// Each value falls back by itself, but one missing value is enough to give up the whole stage. A
// spiral with a duration of 2 and no smoothness gets 2000 ms, 112 and false, even when its flag is
// set.
bool trn_get_params(IconId icon, TransitionUse use, TransitionParams& out) {
    const bool leaving = use == TransitionUse::leaving;
    const auto selector = whole_stage_selector(icon, use);
    bool whole_stage = !selector || nd_get_property(icon, *selector) != 0;
    const auto duration = property_value(
        icon, leaving ? tag::expression::erase_transition_duration : tag::expression::transition_duration);
    const auto smoothness = property_value(
        icon, leaving ? tag::expression::erase_transition_smoothness : tag::expression::transition_smoothness);
    out = TransitionParams{};
    // The property is in seconds: 1.5 gives 1500 ms, and 45 is cut to 30000.
    if (duration) out.duration_ms = clamped(std::trunc(*duration * 1000), max_duration_ms);
    if (smoothness) out.smoothness = clamped(*smoothness, max_smoothness);
    if (!duration || !smoothness) {
        // An icon without its own values takes its code's, and the changed area only.
        const TransitionCode code = trn_icon_code(icon, use);
        const TransitionParams defaults = trn_is_plugin(code) ? TransitionParams{} : trn_default_params(code);
        if (!duration) out.duration_ms = defaults.duration_ms;
        if (!smoothness) out.smoothness = defaults.smoothness;
        whole_stage = false;
    }
    return whole_stage;
}

CurrentTransition& trn_current() { return state.current; }

void trn_set_hooks(TransitionHooks hooks) { state.hooks = std::move(hooks); }

void trn_set_plugin_host(TransitionPluginHost host) { state.plugins = std::move(host); }

// The names are asked for anew on each call, so the index belongs to the host's list as it is at
// that moment.
size_t trn_find_plugin(std::string_view name) {
    if (!state.plugins.names || name.empty()) return 0;
    const std::vector<std::string> names = state.plugins.names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (os::compare_text_ignoring_case(names[i], name) == 0) return i + 1;
    }
    return 0;
}

void trn_init() {
    state.current = CurrentTransition{};
    state.reported_missing.clear();
}

void trn_term() {
    state.current = CurrentTransition{};
    state.reported_missing.clear();
}

void trn_release_piece_plugins() { state.reported_missing.clear(); }

void trn_report_missing(std::string_view name) {
    std::string key(name.substr(0, missing_name_length));
    // The cut name is the key, so names that agree in their first 63 characters are reported as
    // one.
    if (!state.reported_missing.insert(key).second) return;
    (void)msg_alert(transition_missing_alert, key.c_str());
}

bool trn_pace(uint32_t start, int32_t duration_ms, int32_t steps, int32_t step) {
    if (escape_typed()) return false;
    keep_sound_fed();
    if (step <= 0 || steps <= 0 || duration_ms <= 0) return true;
    const uint32_t now = os::now_ms();
    // What drawing the last step took is taken off this one's wait, so that slow drawing does not slow the
    // transition further.
    const uint32_t lag = step == 1 ? 0 : 2 * (now - state.last_pace_end);
    // The product is taken in 64 bits, as 30000 ms times a large step number would overflow 32.
    // Step 3 of 10 over 1000 ms has the offset 300; if drawing the step before took 20 ms, the lag
    // is 40 and the step is due 260 ms after the start.
    const auto offset = static_cast<uint32_t>(int64_t{duration_ms} * step / steps);
    // A lag beyond the offset would wrap below zero and give a time far ahead, so the step is then
    // due at the start, that is, at once.
    const uint32_t due = start + (lag > offset ? 0 : offset - lag);
    if (before(start, now) || start == now) {
        while (before(os::now_ms(), due)) {
            if (escape_typed()) return false;
            stage_wait_until(due);
        }
    }
    // Read after the wait, so that the next call's difference covers only the work done between
    // the two calls.
    state.last_pace_end = os::now_ms();
    return true;
}

int32_t trn_run(gfx::DeviceContext& target, const gfx::DeviceContext& source, const Rect& changed, const Rect& stage,
                TransitionCode code, IconId icon, TransitionUse use) {
    TransitionParams params;
    Rect area = changed;
    Bytes settings;
    if (icon != 0) {
        if (trn_get_params(icon, use, params)) area = stage;
        // Authors set how smooth a transition is; the effects count its pieces.
        if (!trn_is_plugin(code)) params.smoothness = std::max(1, max_smoothness - params.smoothness);
        if (trn_is_plugin(code)) settings = icon_settings(icon, use);
    } else if (state.current.pending) {
        // Carried values are as they were stored, and may be anything.
        params.smoothness = std::clamp(state.current.smoothness, 1, max_smoothness);
        params.duration_ms = std::clamp(state.current.duration_ms, 0, max_duration_ms);
        // Only 255 itself is looked up by identifier: the third name in the host's list turns it
        // into 258. A name that is not found leaves 255, which run_plugin refuses.
        if (code == transition_code::first_plugin) {
            const std::string_view identifier = std::string_view(state.current.identifier).substr(0, identifier_length);
            const size_t index = trn_find_plugin(identifier);
            if (index == 0) {
                trn_report_missing(state.current.display_name.empty()
                                       ? identifier
                                       : std::string_view(state.current.display_name).substr(0, display_name_length));
            }
            code = static_cast<TransitionCode>(transition_code::first_plugin + index);
            settings = state.current.settings;
        }
    } else {
        // With neither an icon nor a pending record there are no parameters to run an effect with.
        code = transition_code::plain;
    }
    int32_t result = 0;
    if (!area.empty()) {
        // The clock starts here, after the properties are evaluated and the plug-in is looked up,
        // so that this work does not use up the duration.
        TransitionRun run(target, source, area, params, os::now_ms());
        if (trn_is_plugin(code)) {
            result = run_plugin(target, source, area, params, code, settings);
        } else {
            result = trn_run_effect(run, code);
        }
        // Rounded counts can leave a strip, and Escape the rest: the new image is always shown whole.
        run.copy(area);
    }
    // A carried transition runs once: the record is spent even when the area was empty or Escape
    // cut the effect short.
    if (icon == 0) state.current.pending = false;
    return result;
}

FrontCopyHook trn_front_copy_hook(TransitionCode code, IconId icon, TransitionUse use) {
    return [code, icon, use](const RectList& areas, gfx::DeviceContext& source, gfx::DeviceContext& target,
                             const Rect& stage) {
        Rect changed;
        // Without bounds trn_run is not reached, so a carried transition stays pending for a later
        // update.
        if (!rl_bounds(areas, changed)) return;
        // Saved before the clip is selected, so that the clip does not outlast the transition. An
        // effect over the whole stage is still paced over all of it, but changes only what lies
        // inside the clip.
        const gfx::SavedDc saved(target);
        if (!rl_select_clip(areas, nullptr, target)) return;
        (void)trn_run(target, source, changed, stage, code, icon, use);
    };
}

}  // namespace qs
