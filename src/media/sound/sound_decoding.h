// Turning stored sound into what the wave device plays: the rate of a header's rate code, and compressed blocks
// (MACE 3:1, MACE 6:1, ADPCM) decoded by the codec module, which is loaded the first time one is needed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/sound/sound_header.h"
#include "platform/os/bytes.h"

namespace qs {

namespace sound_rate_code {
inline constexpr uint8_t rate_5k = 1;
inline constexpr uint8_t rate_7k = 2;
inline constexpr uint8_t rate_11k = 3;
inline constexpr uint8_t rate_22k = 4;
inline constexpr uint8_t rate_11k_too = 5;
inline constexpr uint8_t rate_22k_too = 6;
}  // namespace sound_rate_code

// The rate of the code times the factor; true for a known code, false when the explicit rate was taken.
bool snd_rate_from_code(double& out, uint8_t code, double explicit_rate, double factor);

// Samples that one stored byte gives: 1 for plain sound, 3 or 6 for MACE.
uint32_t snd_expansion_factor(SoundCompression compression);
// The smallest run of stored bytes that decodes on its own: a pair per channel for MACE 3:1, a byte per channel
// for MACE 6:1, one frame for plain sound.
uint32_t snd_packet_bytes(const SoundHeader& header);

// Where the codec module lies, as a host path; by default "modules/sound_codecs.so" beside the player.
void snd_codec_set_module_path(std::string host_path);
// Loads the module when it is not loaded yet: 0, or the sound error of a module that is missing or unusable.
[[nodiscard]] int32_t snd_codec_load();
// Forgets the module, so that the next load looks for it again; the module itself stays mapped.
void snd_codec_unload();

// Decodes a block of MACE sound, the channels' bytes interleaved as stored, into 8-bit unsigned samples with the
// channels interleaved; each channel starts from the codec's zero state. The bytes written, or -1 (the module
// missing or the block undecodable). `output` holds at least input size x factor bytes.
int32_t snd_wo_decompress(const SoundHeader& header, ByteSpan input, std::span<uint8_t> output);

// Microsoft ADPCM, which the wave device does not take: the samples per channel of one block of the header's block
// alignment (0 when the alignment cannot hold a block header), and whole blocks decoded into 16-bit samples with the
// channels interleaved. The samples written, or -1.
uint32_t snd_adpcm_block_samples(const SoundHeader& header);
int32_t snd_adpcm_decode(const SoundHeader& header, ByteSpan blocks, std::span<int16_t> output);

}  // namespace qs
