// pictures/bitmap_cache.cpp: the cache of device bitmaps made from pictures.
#include "presentation/pictures/bitmap_cache.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

// Keeps device bitmaps with optional masks in one shared vector, found by binary search on key and
// variant and limited by entry count, not bytes. Nothing is stored or found until bc_init gets a
// positive capacity. Inserts and lookups stamp an entry's tick, which eviction and bc_free_bytes
// use to choose what goes first. A lookup hands out a scope object that selects the bitmaps into
// the caller's pair of contexts and puts placeholders back when it ends.
struct CacheState {
    bool enabled = false;
    int32_t capacity = 0;
    std::vector<BitmapCacheEntry> entries;  // sorted by key, then variant
    int64_t total_bytes = 0;
};

CacheState cache;

bool before(const BitmapCacheEntry& entry, std::pair<int32_t, int16_t> key) {
    return std::pair{entry.key, entry.variant} < key;
}

std::vector<BitmapCacheEntry>::iterator find_place(int32_t key, int16_t variant) {
    return std::lower_bound(cache.entries.begin(), cache.entries.end(), std::pair{key, variant}, before);
}

std::vector<BitmapCacheEntry>::iterator find(int32_t key, int16_t variant) {
    const auto place = find_place(key, variant);
    return place != cache.entries.end() && place->key == key && place->variant == variant ? place : cache.entries.end();
}

int32_t entry_bytes(const BitmapCacheEntry& entry) {
    auto held = [](const std::shared_ptr<gfx::Bitmap>& bitmap) {
        return bitmap ? static_cast<int64_t>(bitmap->stride()) * bitmap->height() : 0;
    };
    // The sum is taken in 64 bits and clamped. Adding and removing both use the stored figure, so
    // the total stays balanced even for a clamped entry.
    return saturate<int32_t>(held(entry.image) + held(entry.mask));
}

void delete_entry(std::vector<BitmapCacheEntry>::iterator entry) {
    cache.total_bytes -= entry->bytes;
    cache.entries.erase(entry);
}

// The least recently used entry, by its age on the wrapping tick count; the first on ties.
std::vector<BitmapCacheEntry>::iterator oldest() {
    const uint32_t now = os::now_ms();
    // Unsigned subtraction keeps ages right across a wrap: with now at 16 and a last use of
    // 0xFFFFFFF0, the age is 32.
    return std::max_element(
        cache.entries.begin(), cache.entries.end(),
        [now](const BitmapCacheEntry& a, const BitmapCacheEntry& b) { return now - a.last_use < now - b.last_use; });
}

void insert_sorted(BitmapCacheEntry entry) {
    const auto place = find_place(entry.key, entry.variant);
    cache.total_bytes += entry.bytes;
    cache.entries.insert(place, std::move(entry));
}

}  // namespace

BitmapDcPair::BitmapDcPair(const gfx::Display* display)
    : image(display),
      mask(display),
      image_placeholder(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{1, 1})),
      mask_placeholder(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::mono, Size{1, 1})) {
    (void)image.select_bitmap(image_placeholder);
    (void)mask.select_bitmap(mask_placeholder);
}

CachedBitmaps::CachedBitmaps(BitmapDcPair& pair, BitmapCacheEntry entry) : pair_(&pair), entry_(std::move(entry)) {
    (void)pair_->image.select_bitmap(entry_.image);
    if (entry_.mask) (void)pair_->mask.select_bitmap(entry_.mask);
}

// Nulling the source's pair makes its destructor do nothing, so the bitmaps stay selected until
// the new owner ends.
CachedBitmaps::CachedBitmaps(CachedBitmaps&& other) noexcept
    : pair_(std::exchange(other.pair_, nullptr)), entry_(std::move(other.entry_)) {}

CachedBitmaps::~CachedBitmaps() {
    if (!pair_) return;
    (void)pair_->image.select_bitmap(pair_->image_placeholder);
    if (entry_.mask) (void)pair_->mask.select_bitmap(pair_->mask_placeholder);
}

bool bc_init(int32_t capacity) {
    bc_term();
    // Zero or a negative capacity still reports success but leaves the cache disabled and empty.
    if (capacity <= 0) return true;
    cache.enabled = true;
    cache.capacity = capacity;
    cache.entries.reserve(static_cast<size_t>(std::min(capacity, bc_default_capacity)));
    return true;
}

void bc_term() { cache = CacheState{}; }

bool bc_is_enabled() { return cache.enabled; }
int32_t bc_count() { return static_cast<int32_t>(cache.entries.size()); }
int64_t bc_total_bytes() { return cache.total_bytes; }

// Unlike bc_term, this keeps the cache enabled at its capacity.
bool bc_clear() {
    const bool any = !cache.entries.empty();
    cache.entries.clear();
    cache.total_bytes = 0;
    return any;
}

bool bc_insert(BitmapCacheEntry entry) {
    if (!cache.enabled || !entry.image) return false;
    entry.bytes = entry_bytes(entry);
    entry.last_use = os::now_ms();
    if (const auto same = find(entry.key, entry.variant); same != cache.entries.end()) {
        // Replacing an entry frees its own slot, so no other entry has to be evicted.
        delete_entry(same);
    } else if (bc_count() >= cache.capacity) {
        bc_evict(1);
    }
    insert_sorted(std::move(entry));
    return true;
}

std::optional<CachedBitmaps> bc_lookup(int32_t key, int16_t variant, BitmapDcPair& pair) {
    if (!cache.enabled) return std::nullopt;
    const auto entry = find(key, variant);
    if (entry == cache.entries.end()) return std::nullopt;
    entry->last_use = os::now_ms();
    // The result gets its own copy of the entry, whose shared pointers keep the bitmaps alive if
    // the cache drops them meanwhile.
    return std::optional<CachedBitmaps>(std::in_place, pair, *entry);
}

void bc_promote_whole(int32_t key) {
    if (const auto whole = find(key, 0); whole != cache.entries.end()) delete_entry(whole);
    // The smallest possible variant finds the key's first remaining entry. With variants 0, 3 and
    // 5, 0 is dropped, 3 becomes 0 and 5 stays.
    const auto first = find_place(key, std::numeric_limits<int16_t>::min());
    if (first == cache.entries.end() || first->key != key) return;
    BitmapCacheEntry entry = std::move(*first);
    delete_entry(first);
    // The entry is taken out and inserted again because changing the variant in place could break
    // the sort order that searches rely on.
    entry.variant = 0;
    insert_sorted(std::move(entry));
}

// Whole entries go, so the result may exceed the request, or fall short once the cache is empty.
int64_t bc_free_bytes(int64_t wanted) {
    int64_t freed = 0;
    while (freed < wanted && !cache.entries.empty()) {
        const auto entry = oldest();
        freed += entry->bytes;
        delete_entry(entry);
    }
    return freed;
}

// Leaves space for the given number of new entries: at capacity 3 with 3 held, a room of 1 drops
// one.
void bc_evict(int32_t room) {
    while (!cache.entries.empty() && bc_count() > cache.capacity - room) delete_entry(oldest());
}

}  // namespace qs
