// pictures/picture_format.cpp: the picture header.
#include "presentation/pictures/picture_format.h"

#include "platform/gfx/geometry_codec.h"

namespace qs {
namespace {

// The three tags that open every picture, each four bytes with its NUL.
constexpr std::string_view tags[] = {"PIG", "WIN", "001"};
constexpr size_t tag_size = 4;
constexpr size_t header_counts = 14;
constexpr size_t header_bounds = 26;

}  // namespace

std::optional<PigHeader> PigHeader::decode(ByteSpan picture) {
    ByteReader in(picture, header_counts);
    PigHeader header;
    header.record_count = in.i32();
    header.stream_size = in.i32();
    in.seek(header_bounds);
    header.bounds = read_rect16(in);
    header.placed_bounds = read_rect16(in);
    if (!in.ok()) return std::nullopt;
    return header;
}

void PigHeader::encode(ByteWriter& out) const {
    out.u16(0);
    for (const std::string_view tag : tags) out.text_field(tag, tag_size);
    out.i32(record_count).i32(stream_size).i32(0);
    write_rect16(out, bounds);
    write_rect16(out, placed_bounds);
}

}  // namespace qs
