// Any bytes as a picture of a piece, whose file also holds them as the records its bitmaps refer to: walked,
// hit-tested at points over and around it, drawn directly, through the bitmap cache and as a silhouette.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/memory/memory.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/pictures/cached_pictures.h"
#include "presentation/pictures/picture_hits.h"
#include "presentation/pictures/picture_silhouettes.h"
#include "presentation/pictures/picture_stream.h"
#include "support/piece_records.h"

namespace {

// Images are decoded whole for their pixels and cached at their destination's size; large ones are valid but
// only slow the search down.
bool small_images(qs::ByteSpan picture) {
    using namespace qs;
    std::optional<PigStream> stream = PigStream::over(picture, 1);
    if (!stream) return true;
    constexpr int64_t most = 1 << 16;
    auto small = [](const std::optional<PigImage>& image, const Rect& destination) {
        return (!image || int64_t{image->header.width} * image->header.rows() <= most) &&
               std::abs(int64_t{destination.width()} * destination.height()) <= most;
    };
    while (stream->next()) {
        if (stream->opcode() == pig_op::bitmap) {
            const std::optional<PigBitmapRecord> bitmap = PigBitmapRecord::decode(stream->record());
            if (bitmap && !small(bitmap->image, bitmap->destination)) return false;
        } else if (stream->opcode() == pig_op::bitmap_reference) {
            const std::optional<PigBitmapReference> reference = PigBitmapReference::decode(stream->record());
            if (reference && !small(reference->image_in(picture), reference->destination)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    const ByteSpan picture{data, size};
    if (!small_images(picture)) return 0;
    static test::PieceRecords records;
    records.add(1, {});
    for (uint16_t number = 0; number < 4; ++number) records.file(1)[number] = copy_of(picture);
    nd_set_records(&records);
    const std::optional<PigHeader> header = PigHeader::decode(picture);
    const Rect bounds = header ? header->placed_bounds : Rect{};
    const Point points[] = {bounds.top_left(),
                            {bounds.left + bounds.width() / 2, bounds.top + bounds.height() / 2},
                            {bounds.right - 1, bounds.bottom - 1},
                            {0, 0}};
    for (const Point point : points) {
        (void)pig_hit_test(picture, 1, point, Rect{point.x, point.y, point.x + 1, point.y + 1}.inflated(3, 3), false);
    }

    // Drawn into a small canvas at its own place and moved to the corner, then through the cache twice, and as a
    // silhouette.
    gfx::DeviceContext dc;
    (void)dc.select_bitmap(std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, Size{24, 16}));
    const MemHandle block = mem_alloc_copy(picture);
    PigDrawRequest request;
    request.dc = &dc;
    request.picture = block;
    request.file_slot = 1;
    request.caller_record = [](ByteSpan, uint16_t, const PigClip&) {};
    (void)pig_draw(request);
    request.origin = Point{};
    (void)pig_draw(request);
    (void)pig_draw_mask(dc, block, 1, {1, 1});
    mem_free(block);
    (void)bc_init(bc_default_capacity);
    records.file(1)[4] = copy_of(picture);
    int64_t budget = 1 << 16;
    PigCacheRequest cached;
    cached.picture = record_id(1, 4);
    cached.dc = &dc;
    cached.flags = pig_cache_flag::fill_cache | pig_cache_flag::keep_within_budget;
    cached.budget = &budget;
    (void)pig_draw_cached(cached);
    (void)pig_draw_cached(cached);
    bc_term();
    nd_set_records(nullptr);
    return 0;
}
