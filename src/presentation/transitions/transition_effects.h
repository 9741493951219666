// The built-in effects of transitions, each copying a transition's area from its source to its target in its own
// order of pieces, paced over the duration. An effect answers 1 when it ran to its end and 0 when Escape cut it
// short or the code has no effect; the caller then shows the rest.
#pragma once

#include <cstdint>

#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "presentation/transitions/transitions.h"

namespace qs {

class TransitionRun {
public:
    TransitionRun(gfx::DeviceContext& target, const gfx::DeviceContext& source, const Rect& area,
                  const TransitionParams& params, uint32_t start)
        : target_(target), source_(source), area_(area), params_(params), start_(start) {}

    const Rect& area() const { return area_; }
    int32_t width() const { return area_.width(); }
    int32_t height() const { return area_.height(); }
    int32_t smoothness() const { return params_.smoothness; }

    // Step `step` (from 1) of `steps` is due; false on Escape.
    bool pace(int32_t steps, int32_t step) const { return trn_pace(start_, params_.duration_ms, steps, step); }
    const TransitionParams& params() const { return params_; }
    uint32_t start() const { return start_; }
    // The part of `rect` inside the area, from the source.
    void copy(const Rect& rect);
    // The whole area, where the brush's pattern is set (the new image) and not elsewhere (the old one).
    void copy_through(const gfx::Brush& pattern);

private:
    gfx::DeviceContext& target_;
    const gfx::DeviceContext& source_;
    Rect area_;
    TransitionParams params_;
    uint32_t start_;
};

int32_t trn_run_effect(TransitionRun& run, TransitionCode code);

// Copies cell `index` (from 0) of `count` when the clock reaches its share of the duration; false on Escape.
bool trn_blit_cell(TransitionRun& run, const Rect& cell, int32_t index, int32_t count);
// The four edge strips of `rect`, `width` wide.
void trn_blit_frame(TransitionRun& run, const Rect& rect, int32_t width);

}  // namespace qs
