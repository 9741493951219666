// Any bytes as a picture of a piece, whose file also holds them as the record its bitmaps refer to: walked,
// hit-tested at points over and around it in every drawing mode it names, and drawn.
#include <cstddef>
#include <cstdint>

#include "presentation/pictures/picture_hits.h"
#include "presentation/pictures/picture_stream.h"
#include "support/piece_records.h"

namespace {

// Images are decoded whole for their pixels; large ones are valid but only slow the search down.
bool small_images(qs::ByteSpan picture) {
    using namespace qs;
    std::optional<PigStream> stream = PigStream::over(picture, 1);
    if (!stream) return true;
    auto small = [](const std::optional<PigImage>& image) {
        return !image || int64_t{image->header.width} * image->header.rows() <= (1 << 16);
    };
    while (stream->next()) {
        if (stream->opcode() == pig_op::bitmap) {
            const std::optional<PigBitmapRecord> bitmap = PigBitmapRecord::decode(stream->record());
            if (bitmap && !small(bitmap->image)) return false;
        } else if (stream->opcode() == pig_op::bitmap_reference) {
            const std::optional<PigBitmapReference> reference = PigBitmapReference::decode(stream->record());
            if (reference && !small(reference->image_in(picture))) return false;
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
    nd_set_records(nullptr);
    return 0;
}
