#include "ole/stored_ole_object.h"

namespace qs {
namespace {

// A part of the record; none when it reaches outside it.
std::optional<Bytes> part_of(ByteSpan record, int32_t offset, int32_t size) {
    if (size == 0) return Bytes{};
    if (offset < 0 || size < 0 || static_cast<size_t>(offset) > record.size() ||
        static_cast<size_t>(size) > record.size() - static_cast<size_t>(offset))
        return std::nullopt;
    const ByteSpan part = record.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
    return Bytes(part.begin(), part.end());
}

}  // namespace

std::optional<StoredOleObject> StoredOleObject::decode(ByteSpan record) {
    ByteReader in(record);
    const int32_t total = in.i32();
    in.skip(2 + 4);  // always 0
    StoredOleObject object;
    object.rect.left = in.i16();
    object.rect.top = in.i16();
    object.rect.right = in.i16();
    object.rect.bottom = in.i16();
    object.trigger_kind = static_cast<OleTriggerKind>(in.i16());
    object.trigger_verb = in.i16();
    object.trigger_option = in.i16();
    object.iconic = in.i16() == 1;
    const int32_t picture_offset = in.i32();
    const int32_t picture_size = in.i32();
    const int32_t data_offset = in.i32();
    const int32_t data_size = in.i32();
    if (!in.ok() || total < static_cast<int32_t>(header_size) || static_cast<size_t>(total) > record.size())
        return std::nullopt;
    const ByteSpan whole = record.first(static_cast<size_t>(total));
    std::optional<Bytes> data = part_of(whole, data_offset, data_size);
    std::optional<Bytes> picture = part_of(whole, picture_offset, picture_size);
    if (!data || !picture) return std::nullopt;
    object.data = std::move(*data);
    object.picture = std::move(*picture);
    return object;
}

Bytes StoredOleObject::encode() const {
    const auto data_size = static_cast<int32_t>(data.size());
    const auto picture_size = static_cast<int32_t>(picture.size());
    const int32_t data_offset = static_cast<int32_t>(header_size);
    ByteWriter out;
    out.i32(data_offset + data_size + picture_size);
    out.i16(0);
    out.i32(0);
    out.i16(static_cast<int16_t>(rect.left));
    out.i16(static_cast<int16_t>(rect.top));
    out.i16(static_cast<int16_t>(rect.right));
    out.i16(static_cast<int16_t>(rect.bottom));
    out.i16(static_cast<int16_t>(trigger_kind));
    out.i16(trigger_verb);
    out.i16(trigger_option);
    out.i16(iconic ? 1 : 0);
    out.i32(data_offset + data_size);
    out.i32(picture_size);
    out.i32(data_offset);
    out.i32(data_size);
    out.bytes(data);
    out.bytes(picture);
    return out.take();
}

}  // namespace qs
