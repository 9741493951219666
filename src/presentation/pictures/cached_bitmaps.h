// The bitmaps of pictures as the bitmap cache keeps them: stretched once to their destination size, with the mask
// their drawing mode needs made beside them, and from then on only blitted. Blitting a cached bitmap gives the same
// pixels as drawing the bitmap from its record.
#pragma once

#include <cstdint>

#include "presentation/pictures/bitmap_cache.h"
#include "presentation/pictures/picture_bitmap_drawing.h"
#include "presentation/pictures/picture_bitmaps.h"

namespace qs {

// The device bytes a cached bitmap of this size holds on the screen, with its mask.
int64_t pig_cached_bytes(Size size, bool with_mask, int32_t screen_bits);

// A bitmap's image and, when its passes need one, its mask, stretched to the destination's size: the image in
// the screen's colours, a monochrome one in one bit a pixel so that blitting colours it as drawing does.
struct PigCacheBitmaps {
    std::shared_ptr<gfx::Bitmap> image;
    std::shared_ptr<gfx::Bitmap> mask;
};
[[nodiscard]] Result<PigCacheBitmaps> pig_make_cache_bitmaps(BitmapDcPair& pair, PigStream& stream,
                                                             const PigBitmap& bitmap, const PigBitmapPasses& passes);

// Makes the cache entry of a bitmap record and inserts it: done, over_budget when its bytes exceed what `budget`
// (when given) has left, which then loses them, out_of_memory when the bitmaps cannot be made.
PigResult pig_build_cached_bitmap(BitmapDcPair& pair, PigStream& stream, const DrawAttributes& attributes,
                                  const PigBitmap& bitmap, int32_t key, int16_t variant, int64_t* budget);

// Blits an entry at its destination in the picture, cut by the clip.
void pig_blit_cached(gfx::DeviceContext& dc, const PigClip& clip, const BitmapCacheEntry& entry, BitmapDcPair& pair);

}  // namespace qs
