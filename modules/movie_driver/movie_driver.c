/* The movie driver that ships with the player: Video for Windows, QuickTime, MPEG and Autodesk animation files over
 * the system's video decoding libraries. It opens local files only (the host path the player gives), keeps each
 * movie's decoder and its current picture, seeks by decoding on from the key frame before the frame asked for, and
 * plays by the clock at the rate the player sets. Its pictures go to the player's canvas when it is asked to draw.
 * While the sound is on and the movie plays, its sound track is decoded on its own reading of the file and handed,
 * a little ahead of the ear, to the audio output that the player lends; a faster or slower rate plays it faster or
 * slower, backward play is silent, and stopping, seeking or turning the sound off drops what was queued. */
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "quillscape/movie_driver.h"

enum { movie_slots = 64 };

/* How far ahead of the ear the sound is queued, in seconds; the player asks for the frame at least this often. */
static const double sound_lead = 0.5;

static const XmoAudioOutput* audio_output = NULL;

typedef struct Format {
    const char* name;
    const char* description;
    const char* extension;
} Format;

/* Numbered from 1, as the player asks for them. */
static const Format formats[] = {
    {"Video for Windows", "Video for Windows movies", "avi"},
    {"QuickTime", "QuickTime movies", "mov"},
    {"MPEG", "MPEG movies", "mpg"},
    {"Autodesk FLC", "Autodesk animations", "flc"},
    {"Autodesk FLI", "Autodesk animations (old)", "fli"},
};
static const int format_count = (int)(sizeof formats / sizeof formats[0]);
static int last_named = 0;

/* The movie's sound track, read apart from the pictures so that each seeks on its own. */
typedef struct Sound {
    AVFormatContext* container;
    AVCodecContext* decoder;
    SwrContext* converter;
    AVFrame* frame;
    AVPacket* packet;
    int stream;
    int channels; /* as played: 1 or 2 */
    AVRational time_base;
    int64_t start_time;
    int32_t output;   /* the player's stream; 0 while none plays */
    double next_time; /* seconds into the movie of the next sample to queue */
    double end_time;  /* where the play stops */
    int ended;        /* nothing more to queue */
    int16_t* samples;
    int capacity; /* frames */
} Sound;

typedef struct Movie {
    int used;
    int sound_on;
    Sound sound;
    AVFormatContext* container;
    AVCodecContext* decoder;
    int stream;
    AVRational frame_rate; /* of the file */
    AVRational time_base;
    int64_t start_time;
    int32_t frame_count;
    AVFrame* picture; /* the current frame, decoded */
    AVFrame* scratch;
    AVPacket* packet;
    int32_t current; /* the frame the picture holds; -1 none */
    int32_t decoded; /* the frame the decoder stands after */
    double rate;     /* frames a second the player wants */
    int playing;
    int32_t target;
    int32_t play_from;
    double play_started; /* seconds */
    struct SwsContext* scaler;
    int32_t handle;
} Movie;

static Movie movies[movie_slots];

static double seconds_now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static Movie* movie_of(void* instance) {
    int32_t slot;
    memcpy(&slot, instance, sizeof slot);
    return slot >= 1 && slot <= movie_slots && movies[slot - 1].used ? &movies[slot - 1] : NULL;
}

static void stop_sound(Movie* movie) {
    if (movie->sound.output && audio_output) audio_output->close(movie->sound.output);
    movie->sound.output = 0;
}

static void close_sound(Movie* movie) {
    Sound* sound = &movie->sound;
    stop_sound(movie);
    swr_free(&sound->converter);
    av_frame_free(&sound->frame);
    av_packet_free(&sound->packet);
    avcodec_free_context(&sound->decoder);
    avformat_close_input(&sound->container);
    av_freep(&sound->samples);
    sound->capacity = 0;
}

static void close_file(Movie* movie) {
    close_sound(movie);
    sws_freeContext(movie->scaler);
    av_frame_free(&movie->picture);
    av_frame_free(&movie->scratch);
    av_packet_free(&movie->packet);
    avcodec_free_context(&movie->decoder);
    avformat_close_input(&movie->container);
    movie->scaler = NULL;
    movie->current = -1;
    movie->frame_count = 0;
}

/* The frame number of a decoded picture, from its time. */
static int32_t frame_of(const Movie* movie, const AVFrame* frame) {
    int64_t when = frame->best_effort_timestamp;
    if (when == AV_NOPTS_VALUE) return movie->decoded + 1;
    if (movie->start_time != AV_NOPTS_VALUE) when -= movie->start_time;
    const double seconds = (double)when * av_q2d(movie->time_base);
    return (int32_t)floor(seconds * av_q2d(movie->frame_rate) + 0.5);
}

/* Decodes the next picture into the scratch frame; 0 at the end of the file or on an error. */
static int decode_next(Movie* movie) {
    for (;;) {
        const int got = avcodec_receive_frame(movie->decoder, movie->scratch);
        if (got == 0) {
            movie->decoded = frame_of(movie, movie->scratch);
            return 1;
        }
        if (got != AVERROR(EAGAIN)) return 0;
        const int read = av_read_frame(movie->container, movie->packet);
        if (read < 0) {
            avcodec_send_packet(movie->decoder, NULL); /* drain what the decoder still holds */
            continue;
        }
        if (movie->packet->stream_index == movie->stream) avcodec_send_packet(movie->decoder, movie->packet);
        av_packet_unref(movie->packet);
    }
}

/* Makes the picture that of frame `frame` (the nearest decodable one at the file's end). */
static int go_to(Movie* movie, int32_t frame) {
    if (frame < 0) frame = 0;
    if (movie->frame_count > 0 && frame >= movie->frame_count) frame = movie->frame_count - 1;
    if (frame == movie->current) return 1;
    if (frame <= movie->decoded || frame > movie->decoded + 32) {
        int64_t when = av_rescale_q(frame, av_inv_q(movie->frame_rate), movie->time_base);
        if (movie->start_time != AV_NOPTS_VALUE) when += movie->start_time;
        if (av_seek_frame(movie->container, movie->stream, when, AVSEEK_FLAG_BACKWARD) < 0) {
            av_seek_frame(movie->container, movie->stream, movie->start_time == AV_NOPTS_VALUE ? 0 : movie->start_time,
                          AVSEEK_FLAG_BACKWARD);
        }
        avcodec_flush_buffers(movie->decoder);
        movie->decoded = -1;
    }
    int found = 0;
    while (decode_next(movie)) {
        found = 1;
        av_frame_unref(movie->picture);
        av_frame_move_ref(movie->picture, movie->scratch);
        if (movie->decoded >= frame) break;
    }
    if (!found) return movie->current >= 0;
    movie->current = frame;
    return 1;
}

/* Opens the sound track for decoding to 16-bit samples; 0 when the file has none that can be decoded. */
static int open_sound_track(Sound* sound, const char* path) {
    const AVCodec* codec = NULL;
    if (avformat_open_input(&sound->container, path, NULL, NULL) < 0) return 0;
    if (avformat_find_stream_info(sound->container, NULL) < 0) return 0;
    sound->stream = av_find_best_stream(sound->container, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (sound->stream < 0 || !codec) return 0;
    const AVStream* stream = sound->container->streams[sound->stream];
    sound->decoder = avcodec_alloc_context3(codec);
    if (!sound->decoder || avcodec_parameters_to_context(sound->decoder, stream->codecpar) < 0) return 0;
    if (avcodec_open2(sound->decoder, codec, NULL) < 0 || sound->decoder->sample_rate <= 0) return 0;
    sound->channels = sound->decoder->ch_layout.nb_channels >= 2 ? 2 : 1;
    AVChannelLayout played;
    av_channel_layout_default(&played, sound->channels);
    if (swr_alloc_set_opts2(&sound->converter, &played, AV_SAMPLE_FMT_S16, sound->decoder->sample_rate,
                            &sound->decoder->ch_layout, sound->decoder->sample_fmt, sound->decoder->sample_rate, 0,
                            NULL) < 0 ||
        swr_init(sound->converter) < 0) {
        return 0;
    }
    sound->time_base = stream->time_base;
    sound->start_time = stream->start_time;
    sound->frame = av_frame_alloc();
    sound->packet = av_packet_alloc();
    return sound->frame && sound->packet;
}

/* A movie whose sound cannot be played plays silent. */
static void open_sound(Movie* movie, const char* path) {
    if (!open_sound_track(&movie->sound, path)) close_sound(movie);
}

static int open_file(Movie* movie, const char* path) {
    if (avformat_open_input(&movie->container, path, NULL, NULL) < 0) return 0;
    if (avformat_find_stream_info(movie->container, NULL) < 0) return 0;
    const AVCodec* codec = NULL;
    movie->stream = av_find_best_stream(movie->container, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (movie->stream < 0 || !codec) return 0;
    AVStream* stream = movie->container->streams[movie->stream];
    movie->decoder = avcodec_alloc_context3(codec);
    if (!movie->decoder || avcodec_parameters_to_context(movie->decoder, stream->codecpar) < 0) return 0;
    if (avcodec_open2(movie->decoder, codec, NULL) < 0) return 0;
    movie->frame_rate = av_guess_frame_rate(movie->container, stream, NULL);
    if (movie->frame_rate.num <= 0 || movie->frame_rate.den <= 0) movie->frame_rate = (AVRational){15, 1};
    movie->time_base = stream->time_base;
    movie->start_time = stream->start_time;
    movie->picture = av_frame_alloc();
    movie->scratch = av_frame_alloc();
    movie->packet = av_packet_alloc();
    if (!movie->picture || !movie->scratch || !movie->packet) return 0;
    movie->frame_count = (int32_t)stream->nb_frames;
    if (movie->frame_count <= 0) {
        /* Files that do not say (MPEG streams, whose durations are only estimates) are counted once. */
        while (av_read_frame(movie->container, movie->packet) >= 0) {
            if (movie->packet->stream_index == movie->stream) ++movie->frame_count;
            av_packet_unref(movie->packet);
        }
        av_seek_frame(movie->container, movie->stream, movie->start_time == AV_NOPTS_VALUE ? 0 : movie->start_time,
                      AVSEEK_FLAG_BACKWARD);
    }
    movie->current = -1;
    movie->decoded = -1;
    movie->rate = av_q2d(movie->frame_rate);
    if (!go_to(movie, 0)) return 0;
    open_sound(movie, path);
    return 1;
}

/* Starts the sound at the frame the play starts from, to end where the play does. */
static void start_sound(Movie* movie) {
    Sound* sound = &movie->sound;
    stop_sound(movie);
    const double file_rate = av_q2d(movie->frame_rate);
    if (!movie->sound_on || !sound->container || !audio_output || !movie->playing || movie->rate <= 0 ||
        movie->target < movie->play_from || file_rate <= 0) {
        return;
    }
    /* Played at the movie's rate: the samples are given out as though recorded that much faster or slower. */
    const double speed = movie->rate / file_rate;
    const double rate = sound->decoder->sample_rate * speed;
    if (rate < 1 || rate > 1e6) return;
    sound->next_time = movie->play_from / file_rate;
    sound->end_time = (movie->target + 1) / file_rate;
    sound->ended = 0;
    int64_t when = (int64_t)(sound->next_time / av_q2d(sound->time_base));
    if (sound->start_time != AV_NOPTS_VALUE) when += sound->start_time;
    av_seek_frame(sound->container, sound->stream, when, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(sound->decoder);
    swr_init(sound->converter);
    sound->output = audio_output->open(sound->channels, (int32_t)lround(rate));
}

/* Converts a decoded frame and queues the part of it that lies between the next time and the end. */
static void queue_frame(Movie* movie, const AVFrame* frame) {
    Sound* sound = &movie->sound;
    const int sample_rate = sound->decoder->sample_rate;
    int64_t when = frame->best_effort_timestamp;
    double begins = sound->next_time;
    if (when != AV_NOPTS_VALUE) {
        if (sound->start_time != AV_NOPTS_VALUE) when -= sound->start_time;
        begins = (double)when * av_q2d(sound->time_base);
    }
    const int room = swr_get_out_samples(sound->converter, frame->nb_samples);
    if (room <= 0) return;
    if (room > sound->capacity) {
        av_freep(&sound->samples);
        sound->samples = av_malloc_array((size_t)room * (size_t)sound->channels, sizeof(int16_t));
        sound->capacity = sound->samples ? room : 0;
        if (!sound->samples) return;
    }
    uint8_t* out[1] = {(uint8_t*)sound->samples};
    const int got =
        swr_convert(sound->converter, out, sound->capacity, (const uint8_t**)frame->extended_data, frame->nb_samples);
    if (got <= 0) return;
    int skip = 0;
    int take = got;
    if (begins < sound->next_time) skip = (int)floor((sound->next_time - begins) * sample_rate);
    if (skip >= take) return;
    const double last = begins + (double)take / sample_rate;
    if (last > sound->end_time) {
        take = (int)floor((sound->end_time - begins) * sample_rate);
        sound->ended = 1;
    }
    if (take <= skip) return;
    audio_output->write(sound->output, sound->samples + (size_t)skip * (size_t)sound->channels, take - skip);
    sound->next_time = begins + (double)take / sample_rate;
}

/* Keeps the sound queued a little ahead of what is heard. */
static void feed_sound(Movie* movie) {
    Sound* sound = &movie->sound;
    if (!sound->output) return;
    const double lead_frames = sound_lead * sound->decoder->sample_rate * movie->rate / av_q2d(movie->frame_rate);
    while (!sound->ended && audio_output->queued(sound->output) < lead_frames) {
        const int got = avcodec_receive_frame(sound->decoder, sound->frame);
        if (got == 0) {
            queue_frame(movie, sound->frame);
            av_frame_unref(sound->frame);
            continue;
        }
        if (got != AVERROR(EAGAIN)) {
            sound->ended = 1;
            break;
        }
        if (av_read_frame(sound->container, sound->packet) < 0) {
            avcodec_send_packet(sound->decoder, NULL);
            continue;
        }
        if (sound->packet->stream_index == sound->stream) avcodec_send_packet(sound->decoder, sound->packet);
        av_packet_unref(sound->packet);
    }
}

/* The frame the clock has reached while playing; playing stops at the target. */
static void follow_clock(Movie* movie) {
    if (!movie->playing) return;
    const double elapsed = seconds_now() - movie->play_started;
    const int32_t step = (int32_t)floor(elapsed * fabs(movie->rate));
    const int forward = movie->target >= movie->play_from;
    int32_t frame = forward ? movie->play_from + step : movie->play_from - step;
    if ((forward && frame >= movie->target) || (!forward && frame <= movie->target)) {
        frame = movie->target;
        movie->playing = 0;
    }
    go_to(movie, frame);
    feed_sound(movie);
}

static void draw(Movie* movie, const XmoDraw* block) {
    const AVFrame* picture = movie->picture;
    if (movie->current < 0 || !picture || picture->width <= 0) return;
    const int width = block->rect.right - block->rect.left;
    const int height = block->rect.bottom - block->rect.top;
    if (width <= 0 || height <= 0 || block->rect.left < 0 || block->rect.top < 0 ||
        block->rect.right > block->canvas->width || block->rect.bottom > block->canvas->height) {
        return;
    }
    movie->scaler = sws_getCachedContext(movie->scaler, picture->width, picture->height, picture->format, width, height,
                                         AV_PIX_FMT_BGR0, SWS_BICUBIC, NULL, NULL, NULL);
    if (!movie->scaler) return;
    uint8_t* planes[4] = {(uint8_t*)block->canvas->pixels + (size_t)block->rect.top * (size_t)block->canvas->stride +
                              (size_t)block->rect.left * 4,
                          NULL, NULL, NULL};
    int strides[4] = {block->canvas->stride, 0, 0, 0};
    sws_scale(movie->scaler, (const uint8_t* const*)picture->data, picture->linesize, 0, picture->height, planes,
              strides);
}

static int16_t driver_message(int32_t message, void* block) {
    switch (message) {
        case XMO_DRIVER_INFO: {
            XmoDriverInfo* info = block;
            info->version = XMO_DRIVER_VERSION;
            info->format_count = (uint16_t)format_count;
            return 0;
        }
        case XMO_FORMAT_NAME: {
            XmoFormatName* name = block;
            if (name->format < 1 || name->format > format_count) return 1;
            last_named = name->format;
            strncpy(name->name, formats[last_named - 1].name, sizeof name->name - 1);
            return 0;
        }
        case XMO_FORMAT_DETAILS: {
            XmoFormatDetails* details = block;
            if (last_named < 1) return 1;
            strncpy(details->description, formats[last_named - 1].description, sizeof details->description - 1);
            memcpy(details->extension, formats[last_named - 1].extension, strlen(formats[last_named - 1].extension));
            return 0;
        }
        default: return 1;
    }
}

void xmo_attach_audio(const XmoAudioOutput* output) { audio_output = output; }

int16_t xmo_entry(void* instance, int32_t message, uint64_t parameter) {
    void* block = (void*)(uintptr_t)parameter;
    if (message <= XMO_FORMAT_DETAILS) return driver_message(message, block);
    if (message == XMO_CREATE) {
        for (int32_t slot = 0; slot < movie_slots; ++slot) {
            if (movies[slot].used) continue;
            memset(&movies[slot], 0, sizeof movies[slot]);
            movies[slot].used = 1;
            movies[slot].current = -1;
            movies[slot].handle = slot + 1;
            const int32_t number = slot + 1;
            memcpy(instance, &number, sizeof number);
            return 0;
        }
        return 1;
    }
    Movie* movie = movie_of(instance);
    if (!movie) return 1;
    switch (message) {
        case XMO_OPEN_FILE: {
            const XmoOpenFile* open = block;
            if (!open->short_path || !*open->short_path || !open_file(movie, open->short_path)) {
                close_file(movie);
                return 1;
            }
            return 0;
        }
        case XMO_CLOSE_FILE: close_file(movie); return 0;
        case XMO_DELETE:
            close_file(movie);
            movie->used = 0;
            return 0;
        case XMO_MOVIE_INFO: {
            XmoMovieInfo* info = block;
            if (!movie->container) return 1;
            info->frame_count = movie->frame_count;
            info->rate = av_q2d(movie->frame_rate);
            return 0;
        }
        case XMO_GET_FRAME:
            follow_clock(movie);
            *(int32_t*)block = movie->current < 0 ? 0 : movie->current;
            return 0;
        case XMO_SET_RATE: {
            double rate;
            memcpy(&rate, &parameter, sizeof rate);
            if (movie->playing) {
                follow_clock(movie);
                movie->play_from = movie->current;
                movie->play_started = seconds_now();
            }
            movie->rate = rate;
            if (movie->playing) start_sound(movie);
            return 0;
        }
        case XMO_SEEK:
            movie->playing = 0;
            stop_sound(movie);
            return go_to(movie, (int32_t)parameter) ? 0 : 1;
        case XMO_SOUND:
            movie->sound_on = parameter != 0;
            if (movie->sound_on && movie->playing && !movie->sound.output) {
                follow_clock(movie);
                movie->play_from = movie->current;
                movie->play_started = seconds_now();
                start_sound(movie);
            } else if (!movie->sound_on) {
                stop_sound(movie);
            }
            return 0;
        case XMO_PLAY_TO: {
            const XmoPlayTo* play = block;
            movie->target = play->target;
            movie->play_from = movie->current < 0 ? 0 : movie->current;
            movie->play_started = seconds_now();
            movie->playing = movie->rate != 0 && movie->target != movie->play_from;
            start_sound(movie);
            feed_sound(movie);
            return 0;
        }
        case XMO_STOP:
            follow_clock(movie);
            movie->playing = 0;
            stop_sound(movie);
            return 0;
        case XMO_IS_STOPPED: follow_clock(movie); return (int16_t)!movie->playing;
        case XMO_DRAW: draw(movie, block); return 0;
        case XMO_GET_HANDLE: *(int32_t*)block = movie->handle; return 0;
        default: return 0;
    }
}
