/*
 * Plays 16-bit PCM samples through numbered streams, each with its own wave device, and offers the
 * four stream functions as one XmoAudioOutput table. Writing copies the samples into a buffer that
 * waits in the stream's queue until the device is done with it. Writing, asking for the queued
 * amount and closing take finished buffers back.
 */
#include "media/movies/movie_audio.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/wave_out.h"

namespace qs {

namespace {

using namespace audio;

// A written buffer; the wave device keeps its header's address until the buffer is done.
struct Buffer {
    // The header's data refers to these bytes, so they must stay in place while the device holds
    // the buffer.
    std::vector<uint8_t> bytes;
    WaveHeader header;
};

struct Stream {
    WaveOut device = WaveOut::none;
    uint16_t channels = 1;
    // Oldest first, held by pointer so that a header keeps its address when its buffer moves into
    // the queue.
    std::deque<std::unique_ptr<Buffer>> written;
    int64_t queued_frames = 0;
};

struct AudioState {
    std::map<int32_t, Stream> streams;
    // Starts at 1 because open_stream answers 0 for failure.
    int32_t next = 1;
};
AudioState state;

Stream* find(int32_t number) {
    const auto found = state.streams.find(number);
    return found == state.streams.end() ? nullptr : &found->second;
}

// Gives back the buffers that have been heard.
void reclaim(Stream& stream) {
    while (!stream.written.empty() && wave_out_done(stream.device, stream.written.front()->header)) {
        Buffer& done = *stream.written.front();
        (void)wave_out_unprepare(stream.device, done.header);
        // Bytes back to frames: 4096 bytes of stereo are 4096 / (2 x 2) = 1024 frames.
        stream.queued_frames -= static_cast<int64_t>(done.bytes.size() / (2u * stream.channels));
        stream.written.pop_front();
    }
}

int32_t open_stream(int32_t channels, int32_t samples_per_second) {
    if (channels < 1 || channels > 2 || samples_per_second <= 0) return 0;
    const auto count = static_cast<uint16_t>(channels);
    const auto rate = static_cast<uint32_t>(samples_per_second);
    const WaveFormat format{.tag = WAVE_FORMAT_PCM,
                            .channels = count,
                            .samples_per_second = rate,
                            .average_bytes_per_second = rate * 2u * count,
                            .block_align = static_cast<uint16_t>(2u * count),
                            .bits_per_sample = 16};
    Stream stream;
    stream.channels = count;
    if (wave_out_open(stream.device, WAVE_MAPPER, format) != MMSYSERR_NOERROR) return 0;
    const int32_t number = state.next++;
    state.streams.emplace(number, std::move(stream));
    return number;
}

void write_stream(int32_t number, const int16_t* samples, int32_t frames) {
    Stream* stream = find(number);
    if (!stream || !samples || frames <= 0) return;
    reclaim(*stream);
    auto buffer = std::make_unique<Buffer>();
    const size_t size = static_cast<size_t>(frames) * stream->channels * sizeof(int16_t);
    buffer->bytes.resize(size);
    std::copy_n(reinterpret_cast<const uint8_t*>(samples), size, buffer->bytes.begin());
    buffer->header.data = buffer->bytes;
    if (wave_out_prepare(stream->device, buffer->header) != MMSYSERR_NOERROR ||
        wave_out_write(stream->device, buffer->header) != MMSYSERR_NOERROR) {
        return;
    }
    // Counted only once the device has taken the buffer, so that reclaim subtracts just what was
    // added.
    stream->queued_frames += frames;
    stream->written.push_back(std::move(buffer));
    reclaim(*stream);
}

int32_t queued_frames(int32_t number) {
    Stream* stream = find(number);
    if (!stream) return 0;
    reclaim(*stream);
    return static_cast<int32_t>(std::min<int64_t>(stream->queued_frames, INT32_MAX));
}

void close_stream(int32_t number) {
    Stream* stream = find(number);
    if (!stream) return;
    (void)wave_out_reset(stream->device);
    // The reset marks the waiting buffers as done, so this empties the queue before the device
    // closes.
    reclaim(*stream);
    (void)wave_out_close(stream->device);
    state.streams.erase(number);
}

const XmoAudioOutput output{.open = open_stream, .write = write_stream, .queued = queued_frames, .close = close_stream};

}  // namespace

const XmoAudioOutput& xmo_audio_output() { return output; }

// close_stream erases the entry, so the loop takes the first one afresh each time instead of
// keeping an iterator.
void xmo_close_audio_streams() {
    while (!state.streams.empty()) close_stream(state.streams.begin()->first);
}

}  // namespace qs
