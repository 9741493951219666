// Drawing pictures through the bitmap cache: the bitmaps of a picture are stretched into device bitmaps once and
// blitted from then on, and a picture that is one bitmap and nothing else is blitted without loading its record.
// Without a context the same walk only fills the cache, within a memory budget, for preloading.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/store/record_files.h"
#include "presentation/pictures/picture_drawing.h"

namespace qs {

namespace pig_cache_flag {
inline constexpr uint16_t keep_within_budget = 1;
inline constexpr uint16_t fill_cache = 2;  // put the picture's bitmaps into the cache
}  // namespace pig_cache_flag

struct PigCacheRequest {
    RecordId picture = RecordId::none;
    gfx::DeviceContext* dc = nullptr;  // none: only fill the cache
    std::optional<Point> origin;
    PigClip clip;
    PigEmbeddedHandler text_object;
    PigEmbeddedHandler ole_object;
    PigRecordCallback caller_record;
    int64_t* budget = nullptr;  // bytes left, with keep_within_budget
    uint16_t flags = 0;
};

// done, or as drawing answers; over_budget when the picture or a bitmap of it does not fit the budget, which
// leaves the cache as far as it was filled.
PigResult pig_draw_cached(const PigCacheRequest& request);

}  // namespace qs
