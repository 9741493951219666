// Device bitmaps made from the DIBs of pictures, kept so that a picture drawn again need not be stretched again.
// An entry is keyed by the picture's record and the bitmap's place in it (0: the whole picture drawn at once). The
// cache holds a fixed number of entries, drops the least recently used when full, and gives memory back when the
// record store or the picture routines run short. Entries name records, so they hold only while the piece is open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"

namespace qs {

// The number of entries that start-up gives the cache.
inline constexpr int32_t bc_default_capacity = 40;

struct BitmapCacheEntry {
    int32_t key = 0;      // the RecordId of the picture
    int16_t variant = 0;  // 0: the whole picture; n: its n-th bitmap record
    std::shared_ptr<gfx::Bitmap> image;
    std::shared_ptr<gfx::Bitmap> mask;  // monochrome, or none
    uint8_t draw_mode = 0;              // the DrawMode of the bitmap's record
    ColorRef fill_color{};
    ColorRef fill_background{};
    Rect source;       // in the cached bitmap: (0, 0, width, height)
    Rect destination;  // in the picture
    uint32_t last_use = 0;
    int32_t bytes = 0;  // what the image and the mask hold
};

// The two memory contexts that cached bitmaps are drawn from: the image context, compatible with the screen and
// with the current palette selected, and the monochrome mask context. Each holds a 1 x 1 placeholder while no
// cached bitmap is selected.
struct BitmapDcPair {
    explicit BitmapDcPair(const gfx::Display* display);

    gfx::DeviceContext image;
    gfx::DeviceContext mask;
    std::shared_ptr<gfx::Bitmap> image_placeholder;
    std::shared_ptr<gfx::Bitmap> mask_placeholder;
};

// A cached entry's bitmaps selected into a pair for as long as it lives; the placeholders go back after.
class [[nodiscard]] CachedBitmaps {
public:
    CachedBitmaps(BitmapDcPair& pair, BitmapCacheEntry entry);
    CachedBitmaps(CachedBitmaps&& other) noexcept;
    CachedBitmaps(const CachedBitmaps&) = delete;
    CachedBitmaps& operator=(const CachedBitmaps&) = delete;
    CachedBitmaps& operator=(CachedBitmaps&&) = delete;
    ~CachedBitmaps();

    const BitmapCacheEntry& entry() const { return entry_; }

private:
    BitmapDcPair* pair_;
    BitmapCacheEntry entry_;
};

// Clears and frees a cache that exists, then makes one of `capacity` entries; 0 or less leaves the cache off,
// and then every operation does nothing and every lookup fails.
bool bc_init(int32_t capacity);
void bc_term();
bool bc_is_enabled();
int32_t bc_count();
int64_t bc_total_bytes();
// Drops every entry; whether there was any.
bool bc_clear();

// Takes an entry, replacing one of the same key and variant, and making room first when the cache is full. False
// when the cache is off or the entry has no image.
bool bc_insert(BitmapCacheEntry entry);
// The entry's bitmaps selected into the pair, its use stamped.
std::optional<CachedBitmaps> bc_lookup(int32_t key, int16_t variant, BitmapDcPair& pair);
// The key's first entry becomes its whole-picture entry, in place of any there was.
void bc_promote_whole(int32_t key);

// Drops least recently used entries until `wanted` bytes are free or nothing is left; the bytes freed. Bitmaps
// are never discarded behind the cache's back here, so there is nothing that costs nothing to drop.
int64_t bc_free_bytes(int64_t wanted);
// Drops least recently used entries until `room` more would fit.
void bc_evict(int32_t room);

}  // namespace qs
