/* The sound codec module: decodes one block of compressed sound (MACE 3:1, MACE 6:1, or Microsoft ADPCM) into
 * 16-bit samples with the channels interleaved. Every block starts from a fresh decoder state, as the player's own
 * sound layer always did, so that a block decodes the same wherever it is in the sound. The module exports
 * QS_SOUND_CODEC_VERSION_SYMBOL, a function answering the version of this interface it was built against, and
 * QS_SOUND_DECODE_SYMBOL. */
#ifndef QUILLSCAPE_SOUND_CODEC_H
#define QUILLSCAPE_SOUND_CODEC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QS_SOUND_CODEC_VERSION 1

enum {
    QS_SOUND_CODEC_MACE3 = 1,    /* two bytes per channel in turn give six samples of that channel */
    QS_SOUND_CODEC_MACE6 = 2,    /* one byte per channel in turn gives six samples of that channel */
    QS_SOUND_CODEC_ADPCM_MS = 3, /* blocks of block_align bytes, with the coefficients in the extra bytes */
};

typedef struct QsSoundBlock {
    int32_t codec;
    int32_t channels;
    int32_t sample_rate;
    int32_t block_align; /* ADPCM only */
    const uint8_t* extra;
    uint32_t extra_size;
    const uint8_t* input;
    uint32_t input_size;
    int16_t* output;
    uint32_t output_capacity; /* samples, every channel counted */
} QsSoundBlock;

/* The samples written (every channel counted), or -1 when the block could not be decoded. */
typedef int32_t (*QsSoundDecode)(const QsSoundBlock* block);
typedef int32_t (*QsSoundCodecVersion)(void);

#define QS_SOUND_DECODE_SYMBOL "qs_sound_decode"
#define QS_SOUND_CODEC_VERSION_SYMBOL "qs_sound_codec_version"

#ifdef __cplusplus
}
#endif

#endif
