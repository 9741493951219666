/* The sound codecs, over the system's audio decoding library. Loading that library is slow and large, so the player
 * loads this module only when a piece first plays compressed sound. */
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <string.h>

#include "quillscape/sound_codec.h"

int32_t qs_sound_codec_version(void) { return QS_SOUND_CODEC_VERSION; }

/* A codec outside the three cases becomes AV_CODEC_ID_NONE, for which no decoder is found, so
   qs_sound_decode returns -1. */
static enum AVCodecID codec_id(int32_t codec) {
    switch (codec) {
        case QS_SOUND_CODEC_MACE3: return AV_CODEC_ID_MACE3;
        case QS_SOUND_CODEC_MACE6: return AV_CODEC_ID_MACE6;
        case QS_SOUND_CODEC_ADPCM_MS: return AV_CODEC_ID_ADPCM_MS;
        default: return AV_CODEC_ID_NONE;
    }
}

static int16_t sample_of(const AVFrame* frame, int planar, int channels, int channel, int index) {
    if (frame->format == AV_SAMPLE_FMT_S16 || frame->format == AV_SAMPLE_FMT_S16P) {
        /* A planar frame has one plane for each channel. They are reached through extended_data
           because data has room for eight pointers only, and up to 16 channels are accepted. */
        if (planar) return ((const int16_t*)frame->extended_data[channel])[index];
        /* Interleaved samples share the first plane: with two channels, index 3 of channel 1 is
           element 3 * 2 + 1 = 7. */
        return ((const int16_t*)frame->data[0])[index * channels + channel];
    }
    return 0;
}

/* Appends what the decoder gives for one packet; false on a decoding error or a full output. */
static int drain(AVCodecContext* context, AVFrame* frame, const QsSoundBlock* block, uint32_t* written) {
    for (;;) {
        const int status = avcodec_receive_frame(context, frame);
        /* EAGAIN means that the decoder wants another packet, EOF that it has ended. Both are the
           normal way out, after zero or more frames. */
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return 1;
        if (status < 0) return 0;
        const int channels = context->ch_layout.nb_channels;
        const int planar = av_sample_fmt_is_planar(frame->format);
        for (int i = 0; i < frame->nb_samples; ++i) {
            for (int c = 0; c < channels; ++c) {
                /* Tested before each store, so nothing lands past output_capacity, which counts
                   single samples and not channel groups. */
                if (*written >= block->output_capacity) {
                    av_frame_unref(frame);
                    return 0;
                }
                block->output[(*written)++] = sample_of(frame, planar, channels, c, i);
            }
        }
        av_frame_unref(frame);
    }
}

static int send(AVCodecContext* context, AVPacket* packet, AVFrame* frame, const QsSoundBlock* block,
                const uint8_t* bytes, uint32_t size, uint32_t* written) {
    /* A decoder may read a little past the end of its input, so the bytes go into a packet, whose
       buffer av_new_packet allocates with the padding for that. */
    if (av_new_packet(packet, (int)size) < 0) return 0;
    memcpy(packet->data, bytes, size);
    const int status = avcodec_send_packet(context, packet);
    /* The decoder keeps its own reference to data it still needs, so the packet can be emptied
       here and used again for the next block. */
    av_packet_unref(packet);
    if (status < 0) return 0;
    return drain(context, frame, block, written);
}

int32_t qs_sound_decode(const QsSoundBlock* block) {
    if (!block || block->channels < 1 || block->channels > 16 || block->sample_rate <= 0 || !block->output) return -1;
    const AVCodec* codec = avcodec_find_decoder(codec_id(block->codec));
    if (!codec) return -1;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int32_t result = -1;
    if (!context || !packet || !frame) goto done;
    context->sample_rate = block->sample_rate;
    av_channel_layout_default(&context->ch_layout, block->channels);
    context->block_align = block->block_align;
    if (block->extra_size) {
        /* Must be set before avcodec_open2, which reads it, and come from the av_malloc family,
           since avcodec_free_context frees it. */
        context->extradata = av_mallocz(block->extra_size + AV_INPUT_BUFFER_PADDING_SIZE);
        if (!context->extradata) goto done;
        memcpy(context->extradata, block->extra, block->extra_size);
        context->extradata_size = (int)block->extra_size;
    }
    if (avcodec_open2(context, codec, NULL) < 0) goto done;

    uint32_t written = 0;
    /* ADPCM decodes block by block; a MACE packet may hold any number of whole channel groups. */
    const uint32_t step = block->codec == QS_SOUND_CODEC_ADPCM_MS ? (uint32_t)block->block_align : block->input_size;
    if (step == 0) goto done;
    /* Only whole steps are decoded: 2500 bytes in blocks of 1024 give packets at 0 and 1024, and
       the last 452 bytes are left out. */
    for (uint32_t at = 0; at + step <= block->input_size; at += step) {
        if (!send(context, packet, frame, block, block->input + at, step, &written)) goto done;
    }
    /* Counts the samples of all channels together. A failure on the way leaves the -1, even if
       some samples have been written. */
    result = (int32_t)written;
done:
    /* These calls accept pointers that are still null, so one exit serves every failure above. */
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return result;
}
