/*
 * Copies any range of a sound's bytes out of its chunked records, from the one source set by
 * snd_set_source. The record read last stays held between calls, so successive reads within a
 * chunk load it once.
 */
#include "media/sound/sound_data.h"

#include <algorithm>
#include <cstring>

namespace qs {

namespace {

// Chunk 1 is the header; data record n, from chunk 2 on, holds bytes (n - 2) x chunk size up to (n - 1) x chunk size.
constexpr uint16_t header_chunk = 1;
constexpr uint32_t first_data_chunk = 2;

struct SoundSource {
    std::optional<ChunkList> records;
    SoundHeader header;
    HeldRecord loaded;
    uint32_t loaded_chunk = 0;
};
SoundSource source;

}  // namespace

std::optional<SoundHeader> snd_read_header(const ChunkList& records) {
    const HeldRecord held = chk_load(records, header_chunk);
    if (!held) return std::nullopt;
    return SoundHeader::decode(held.bytes());
}

void snd_set_source(ChunkList records, const SoundHeader& header) {
    // Drops the held record first; its chunk number alone would not tell it from the new source's.
    snd_release_source();
    source.records = std::move(records);
    source.header = header;
}

// With chunks of 1000 bytes, 700 bytes from position 2500 take 500 from chunk 4 at offset 500,
// then 200 from the start of chunk 5.
bool snd_read_sound_bytes(uint32_t position, MutableByteSpan destination) {
    if (!source.records || source.header.chunk_size == 0) return false;
    const uint32_t chunk_size = source.header.chunk_size;
    size_t done = 0;
    while (done < destination.size()) {
        const uint64_t at = uint64_t{position} + done;
        const uint64_t chunk = at / chunk_size + first_data_chunk;
        if (chunk > chk_count(*source.records)) return false;
        if (!source.loaded || source.loaded_chunk != chunk) {
            source.loaded.reset();
            source.loaded = chk_load(*source.records, static_cast<uint16_t>(chunk));
            source.loaded_chunk = static_cast<uint32_t>(chunk);
            if (!source.loaded) return false;
        }
        const ByteSpan bytes = source.loaded.bytes();
        const auto offset = static_cast<size_t>(at % chunk_size);
        // A record may be shorter than the chunk size; a read beyond its end fails, though earlier
        // bytes may already be in the destination.
        if (offset >= bytes.size()) return false;
        const size_t count = std::min(destination.size() - done, bytes.size() - offset);
        std::memcpy(destination.data() + done, bytes.data() + offset, count);
        done += count;
    }
    return true;
}

void snd_release_source() {
    source.loaded.reset();
    source.loaded_chunk = 0;
    source.records.reset();
}

}  // namespace qs
