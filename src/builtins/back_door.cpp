#include "builtins/back_door.h"

#include <algorithm>
#include <array>
#include <optional>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/memory/memory.h"
#include "foundation/store/record_cache.h"
#include "language/variable_names.h"
#include "media/sound/wave_output.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

// What a selector outside the table answers.
constexpr int32_t unknown_selector = 1;
constexpr int32_t no_integer_for_cache = -1;
constexpr int32_t largest_record_cache_limit = 1000;

// The first further argument when it was given as an integer.
std::optional<int32_t> integer_argument(std::span<Value> further) {
    if (further.empty() || !further[0].is_integer()) return std::nullopt;
    return further[0].integer();
}

void empty_text(Value& result) { sf_set_text(result, ""); }

void set_buffering(std::span<Value> further, Value& result) {
    const std::optional<int32_t> mode = integer_argument(further);
    if (!mode) {
        result.set_int(0);
        return;
    }
    const int32_t planes = *mode == buffering::window_only    ? buffering::window_only
                           : *mode == buffering::middle_plane ? buffering::middle_plane
                                                              : buffering::both_planes;
    result.set_int(scr_set_buffering(planes));
}

void ask_buffering(std::span<Value>, Value& result) { result.set_int(scr_get_buffering()); }

void icon_option(std::span<Value> further, Value& result) {
    const std::optional<int32_t> icon = integer_argument(further);
    result.set_int(icon && nd_is_valid(*icon) && nd_get_property(*icon, selector::display::opaque) != 0 ? 1 : 0);
}

void flash_redrawn_areas(std::span<Value> further, Value& result) {
    if (const std::optional<int32_t> on = integer_argument(further)) dsp_set_debug_flash(*on != 0);
    empty_text(result);
}

void record_cache_limit(std::span<Value> further, Value& result) {
    if (const std::optional<int32_t> limit = integer_argument(further)) {
        rm_set_lru_limit(std::clamp(*limit, 0, largest_record_cache_limit));
    }
    empty_text(result);
}

void remake_bitmap_cache(std::span<Value> further, Value& result) {
    const std::optional<int32_t> capacity = integer_argument(further);
    if (!capacity) {
        result.set_int(no_integer_for_cache);
        return;
    }
    bc_term();
    result.set_int(*capacity <= 0 || bc_init(*capacity) ? 1 : 0);
}

void add_to_memory_budget(std::span<Value> further, Value& result) {
    if (further.empty()) {
        result.set_int(0);
        return;
    }
    Value& bytes = further[0];
    result.set_int(mem_add_to_budget(ev_convert(bytes, ValueType::integer) ? bytes.integer() : 0));
}

void nothing(std::span<Value>, Value& result) { empty_text(result); }

void stop_sound_output(std::span<Value>, Value& result) {
    (void)snd_out_stop(true);
    empty_text(result);
}

void variable_name_table(std::span<Value> further, Value& result) {
    const std::optional<int32_t> build = integer_argument(further);
    const WorldNumber world = world_of(ev_current_icon());
    if (build && *build != 0) {
        result.set_int(static_cast<int32_t>(var_build_name_table(world)));
        return;
    }
    if (build) var_drop_name_table(world);
    empty_text(result);
}

void last_nothing(std::span<Value>, Value& result) { result.set_int(0); }

using Operation = void (*)(std::span<Value> further, Value& result);
// Indexed by selector - 1.
constexpr std::array<Operation, 14> operations = {
    set_buffering,
    ask_buffering,
    icon_option,
    flash_redrawn_areas,
    record_cache_limit,
    remake_bitmap_cache,
    add_to_memory_budget,
    nothing,
    nothing,
    stop_sound_output,
    variable_name_table,
    nothing,
    nothing,
    last_nothing,
};

void sf_BackDoor(std::span<Value> arguments, Value& result) {
    const int32_t selector = arguments.empty() ? 0 : arguments[0].integer();
    if (selector < 1 || selector > static_cast<int32_t>(operations.size())) {
        result.set_int(unknown_selector);
        return;
    }
    operations[static_cast<size_t>(selector - 1)](arguments.subspan(1), result);
}

constexpr SysFuncBinding functions[] = {{"BackDoor", sf_BackDoor}};

}  // namespace

std::span<const SysFuncBinding> sf_back_door_functions() { return functions; }

}  // namespace qs
