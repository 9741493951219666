// The data records of the sound that plays: its header and the numbered records of its samples, of which one is
// loaded at a time as the wave output reads through them.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/flowline/chunk_list.h"
#include "media/sound/sound_header.h"
#include "platform/os/bytes.h"

namespace qs {

// The header record of a list: chunk 1. None when it is missing or not a header this player plays.
std::optional<SoundHeader> snd_read_header(const ChunkList& records);

// The sound that the reads below take their bytes from, until it is released.
void snd_set_source(ChunkList records, const SoundHeader& header);
// Copies destination.size() bytes of sound data from the position on, loading the records that hold them (and
// releasing the one loaded before); false when a record is missing or shorter than the header says.
[[nodiscard]] bool snd_read_sound_bytes(uint32_t position, MutableByteSpan destination);
// Releases the loaded record and forgets the sound.
void snd_release_source();

}  // namespace qs
