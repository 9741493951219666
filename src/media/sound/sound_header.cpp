/*
 * Converts the header record between its stored bytes and a SoundHeader. Decoding and encoding
 * follow the same field order and offsets, so a layout change must be made in both. Bytes in the
 * gaps are skipped on reading and do not survive a round trip.
 */
#include "media/sound/sound_header.h"

#include <algorithm>

namespace qs {

namespace {

// The parts of the record between the named fields mean nothing to playing.
constexpr size_t format_kind_offset = 20;
constexpr size_t channels_offset = 24;
// The 16-bit count here ends at byte 48, which is minimum_size; the additional format bytes follow
// it.
constexpr size_t extra_count_offset = 46;

}  // namespace

std::optional<SoundHeader> SoundHeader::decode(ByteSpan stored) {
    if (stored.size() < minimum_size) return std::nullopt;
    ByteReader in{stored};
    SoundHeader header;
    header.version = in.u16();
    header.chunk_size = in.u32();
    header.total_length = in.u32();
    in.seek(format_kind_offset);
    // The casts accept any byte, so code that switches on these enums must cope with values they
    // do not name.
    header.format_kind = static_cast<SoundFormatKind>(in.u8());
    header.compression = static_cast<SoundCompression>(in.u8());
    in.seek(channels_offset);
    header.channels = in.u8();
    header.default_align_bits = in.u8();
    header.bits_per_sample = in.u8();
    header.rate_code = in.u8();
    header.explicit_rate = in.f64();
    header.block_align = in.u16();
    header.average_bytes_per_second = in.u32();
    in.seek(extra_count_offset);
    const int16_t extra = in.i16();
    if (!in.ok() || header.version != current_version || header.chunk_size == 0) return std::nullopt;
    if (extra > 0) {
        // A count of 32 in a 60-byte record keeps the 12 bytes that are there.
        const size_t kept = std::min<size_t>(static_cast<size_t>(extra), in.remaining());
        const ByteSpan bytes = in.bytes(kept);
        header.format_extra.assign(bytes.begin(), bytes.end());
    }
    return header;
}

Bytes SoundHeader::encode() const {
    ByteWriter out;
    out.u16(version).u32(chunk_size).u32(total_length);
    out.pad_to(format_kind_offset);
    out.u8(static_cast<uint8_t>(format_kind)).u8(static_cast<uint8_t>(compression));
    out.pad_to(channels_offset);
    out.u8(channels).u8(default_align_bits).u8(bits_per_sample).u8(rate_code).f64(explicit_rate);
    out.u16(block_align).u32(average_bytes_per_second);
    out.pad_to(extra_count_offset);
    // An empty list is written as -1, which decoding reads as no additional bytes, as it does 0.
    out.i16(format_extra.empty() ? int16_t{-1} : static_cast<int16_t>(format_extra.size()));
    out.bytes(format_extra);
    return out.take();
}

}  // namespace qs
