// The header record of a Sound icon (its first data record): how the samples that follow it in the numbered data
// records are stored, and how many there are.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/bytes.h"

namespace qs {

enum class SoundFormatKind : uint8_t {
    pcm = 1,
    adpcm = 2,             // wave format tag 2
    pcm_byte_aligned = 3,  // PCM whose block alignment is 1, whatever the header says
};

enum class SoundCompression : uint8_t {
    none = 0,
    mace3 = 1,  // each stored byte gives 3 samples
    mace6 = 2,  // each stored byte gives 6 samples
};

struct SoundHeader {
    static constexpr uint16_t current_version = 3;
    static constexpr size_t minimum_size = 48;

    uint16_t version = current_version;
    uint32_t chunk_size = 0;    // bytes of sound data in each data record
    uint32_t total_length = 0;  // bytes of sound data in all of them
    SoundFormatKind format_kind = SoundFormatKind::pcm;
    SoundCompression compression = SoundCompression::none;
    uint8_t channels = 1;
    uint8_t default_align_bits = 8;  // gives the block alignment when the stored one is 0
    uint8_t bits_per_sample = 8;
    uint8_t rate_code = 0;
    double explicit_rate = 0;  // for rate codes other than 1 to 6
    uint16_t block_align = 0;
    uint32_t average_bytes_per_second = 0;
    Bytes format_extra;  // the additional format bytes

    // None when the record is too short, of another version, or gives no chunk size (which every read divides
    // by). Additional format bytes that the record does not hold are cut off.
    static std::optional<SoundHeader> decode(ByteSpan stored);
    Bytes encode() const;
    friend bool operator==(const SoundHeader&, const SoundHeader&) = default;
};

}  // namespace qs
