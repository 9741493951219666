#include "media/sound/wave_output.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/files/settings.h"
#include "foundation/messages/alerts.h"
#include "foundation/time/tasks.h"
#include "media/sound/sound_data.h"
#include "media/sound/sound_decoding.h"

namespace qs {

namespace {

using namespace audio;

constexpr AlertNumber too_many_channels_alert{60};
constexpr uint16_t most_channels = 16;
constexpr uint32_t close_device_period_ms = 5000;
constexpr uint32_t rate_unset = 0xFFFF;

// A buffer's header points into its own data, so both stay where they are for as long as the buffer lives.
struct Buffer {
    WaveHeader header;
    Bytes data;
};

struct WaveOutState {
    bool playing = false;  // the device queue is active
    TaskId close_task = TaskId::none;
    bool ready = false;
    std::vector<std::unique_ptr<Buffer>> buffers;
    bool buffers_to_allocate = true;
    uint32_t wanted_buffers = 8;
    uint32_t buffer_size = 16384;
    bool device_present = false;
    bool device_open = false;
    WaveOut device = WaveOut::none;
    WaveFormat format;
    uint32_t queued = 0;  // buffers written since the sound started
    uint32_t current = 0;
    uint32_t read_position = 0;
    int32_t repeat = 0;
    Bytes scratch;
    std::vector<int16_t> decoded;
    SoundHeader header;
    bool has_header = false;
    uint32_t rate = rate_unset;
    uint32_t emulated_rate = 0;
    std::function<void()> end_hook;
};
WaveOutState wave;

void run_end_hook() {
    if (wave.end_hook) wave.end_hook();
}

uint32_t buffer_count() { return static_cast<uint32_t>(wave.buffers.size()); }

void close_device() {
    if (wave.close_task != TaskId::none) task_remove(std::exchange(wave.close_task, TaskId::none));
    if (wave.device_open) {
        (void)wave_out_reset(wave.device);
        for (auto& buffer : wave.buffers) (void)wave_out_unprepare(wave.device, buffer->header);
        (void)wave_out_close(wave.device);
    }
    wave.device_open = false;
    wave.device = WaveOut::none;
}

// A device opened afresh starts at the normal rate.
void forget_rate() {
    wave.rate = rate_unset;
    wave.emulated_rate = 0;
}

void release_header() { wave.has_header = false; }

// Ends the playing state with the device closed, for errors: the device cannot be trusted with the next sound.
int32_t fail(int32_t result) {
    close_device();
    wave.playing = false;
    release_header();
    return result;
}

bool same_format(const WaveFormat& a, const WaveFormat& b) {
    return a.tag == b.tag && a.channels == b.channels && a.samples_per_second == b.samples_per_second &&
           a.average_bytes_per_second == b.average_bytes_per_second && a.block_align == b.block_align &&
           a.bits_per_sample == b.bits_per_sample;
}

TaskResult close_device_task(Task&) {
    if (wave.playing) return TaskResult::keep;
    wave.close_task = TaskId::none;
    close_device();
    forget_rate();
    release_header();
    return TaskResult::remove;
}

// Opens the device for the format, unless it is open with that format already.
int32_t snd_out_open(const WaveFormat& format) {
    if (wave.device_open && same_format(format, wave.format)) return wave_result::ok;
    close_device();
    wave.close_task =
        task_schedule(TaskId::none, nullptr, close_device_task, close_device_period_ms, sound_task_events);
    if (wave.close_task == TaskId::none) return wave_result::no_device;
    const MmResult opened = wave_out_open(wave.device, WAVE_MAPPER, format);
    if (opened != MMSYSERR_NOERROR) return static_cast<int32_t>(opened);
    wave.device_open = true;
    wave.format = format;
    return wave_result::ok;
}

// What a step of filling reads and writes: whole packets, so that a byte pair of MACE 3:1, a channel's byte of
// MACE 6:1, a sample frame or an ADPCM block is never split between buffers.
struct FillUnit {
    uint32_t in = 1;
    uint32_t out = 1;
};

FillUnit fill_unit(const SoundHeader& header) {
    if (header.format_kind == SoundFormatKind::adpcm) {
        const uint32_t samples = snd_adpcm_block_samples(header);
        return {header.block_align, samples * header.channels * 2};
    }
    const uint32_t in = snd_packet_bytes(header);
    return {in, in * snd_expansion_factor(header.compression)};
}

// Reads `in_bytes` of the sound at the read position into `out`, decoding it; the bytes written, or -1.
int32_t fill_step(uint8_t* out, uint32_t in_bytes, uint32_t out_room) {
    const SoundHeader& header = wave.header;
    const bool adpcm = header.format_kind == SoundFormatKind::adpcm;
    if (!adpcm && header.compression == SoundCompression::none) {
        return snd_read_sound_bytes(wave.read_position, {out, in_bytes}) ? static_cast<int32_t>(in_bytes) : -1;
    }
    wave.scratch.resize(in_bytes);
    if (!snd_read_sound_bytes(wave.read_position, wave.scratch)) return -1;
    if (!adpcm) return snd_wo_decompress(header, wave.scratch, {out, out_room});
    wave.decoded.resize(out_room / 2);
    const int32_t samples = snd_adpcm_decode(header, wave.scratch, wave.decoded);
    if (samples < 0) return -1;
    for (int32_t i = 0; i < samples; ++i) {
        const auto sample = static_cast<uint16_t>(wave.decoded[static_cast<size_t>(i)]);
        out[2 * i] = static_cast<uint8_t>(sample);
        out[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
    }
    return samples * 2;
}

// Fills the buffer from the read position: the bytes written. A failed read sets the error.
uint32_t snd_out_fill_buffer(int32_t& error, Buffer& buffer, uint32_t size) {
    const FillUnit unit = fill_unit(wave.header);
    const uint32_t total = wave.header.total_length;
    // A sound without one whole packet would go round for ever without giving a sample.
    if (unit.in == 0 || unit.out == 0 || total < unit.in) {
        wave.repeat = 0;
        return 0;
    }
    // Nor would one whose packet decodes to more than a buffer holds.
    if (unit.out > size) {
        wave.repeat = 0;
        error = wave_result::data_failed;
        return 0;
    }
    uint32_t filled = 0;
    while (wave.repeat != 0) {
        const uint32_t left = total - std::min(total, wave.read_position);
        if (left < unit.in) {
            wave.read_position = 0;
            if (wave.repeat > 0) --wave.repeat;
            continue;
        }
        const uint32_t units = std::min((size - filled) / unit.out, left / unit.in);
        if (units == 0) break;
        const int32_t written = fill_step(buffer.data.data() + filled, units * unit.in, units * unit.out);
        if (written < 0) {
            error = wave_result::data_failed;
            break;
        }
        filled += static_cast<uint32_t>(written);
        wave.read_position += units * unit.in;
    }
    return filled;
}

// Fills, prepares and writes the buffer.
int32_t queue_buffer(Buffer& buffer) {
    int32_t error = 0;
    const uint32_t bytes = snd_out_fill_buffer(error, buffer, static_cast<uint32_t>(buffer.data.size()));
    if (error) return error;
    buffer.header.data = ByteSpan{buffer.data.data(), bytes};
    buffer.header.flags = 0;
    if (const MmResult prepared = wave_out_prepare(wave.device, buffer.header); prepared != MMSYSERR_NOERROR) {
        return static_cast<int32_t>(prepared);
    }
    return static_cast<int32_t>(wave_out_write(wave.device, buffer.header));
}

int32_t allocate_buffers() {
    if (wave.buffers.size() > wave.wanted_buffers) wave.buffers.resize(wave.wanted_buffers);
    while (wave.buffers.size() < wave.wanted_buffers) {
        auto buffer = std::make_unique<Buffer>();
        buffer->data.resize(wave.buffer_size);
        wave.buffers.push_back(std::move(buffer));
    }
    wave.buffers_to_allocate = false;
    return wave.buffers.empty() ? wave_result::no_memory : wave_result::ok;
}

// Stops the queue without telling anyone: every buffer done and unprepared.
int32_t drop_queue() {
    if (!wave.device_open) return wave_result::ok;
    MmResult result = wave_out_reset(wave.device);
    for (auto& buffer : wave.buffers) {
        const MmResult unprepared = wave_out_unprepare(wave.device, buffer->header);
        if (result == MMSYSERR_NOERROR) result = unprepared;
    }
    return static_cast<int32_t>(result);
}

// The buffers still queued, oldest first.
std::vector<Buffer*> queued_buffers() {
    std::vector<Buffer*> waiting;
    const uint32_t count = buffer_count();
    const uint32_t in_use = std::min(wave.queued, count);
    for (uint32_t k = in_use; k > 0; --k) {
        Buffer& buffer = *wave.buffers[(wave.queued - k) % count];
        if (!wave_out_done(wave.device, buffer.header)) waiting.push_back(&buffer);
    }
    return waiting;
}

// Opens the device afresh for the emulated rate and writes again what had not played yet.
int32_t reopen_for_rate() {
    const WaveFormat format = snd_wo_make_format(wave.header, wave.emulated_rate);
    if (wave.device_open && same_format(format, wave.format)) return wave_result::ok;
    std::vector<Buffer*> waiting = wave.playing ? queued_buffers() : std::vector<Buffer*>{};
    if (const int32_t dropped = drop_queue(); dropped != 0) return dropped;
    close_device();
    if (const int32_t opened = snd_out_open(format); opened != 0) return opened;
    for (Buffer* buffer : waiting) {
        buffer->header.flags = 0;
        if (const MmResult prepared = wave_out_prepare(wave.device, buffer->header); prepared != MMSYSERR_NOERROR) {
            return static_cast<int32_t>(prepared);
        }
        if (const MmResult written = wave_out_write(wave.device, buffer->header); written != MMSYSERR_NOERROR) {
            return static_cast<int32_t>(written);
        }
    }
    return wave_result::ok;
}

}  // namespace

int32_t snd_out_init() {
    wave = WaveOutState{};
    const SoundBufferSettings settings = ini_sound_buffers();
    wave.wanted_buffers = static_cast<uint32_t>(settings.count);
    wave.buffer_size = static_cast<uint32_t>(settings.size);
    // The device is looked for when the first sound starts: waking the host's audio costs every piece, with sound or
    // without, a tenth of a second when the player closes.
    wave.ready = true;
    return wave_result::ok;
}

void snd_out_term() {
    if (wave.ready) (void)snd_out_stop(true);
    close_device();
    wave = WaveOutState{};
}

void snd_out_set_end_hook(std::function<void()> end) { wave.end_hook = std::move(end); }

int32_t snd_out_start(const SoundHeader& header, int32_t repeat, uint32_t rate) {
    if (!wave.ready) return wave_result::not_ready;
    if (!wave.device_present) wave.device_present = wave_out_device_count() > 0;
    if (!wave.device_present) return wave_result::no_device;
    // The codecs are loaded when the first compressed sound plays; without them the sound is skipped.
    if (header.compression != SoundCompression::none || header.format_kind == SoundFormatKind::adpcm) {
        if (const int32_t loaded = snd_codec_load(); loaded != 0) return loaded;
    }
    if (wave.buffers_to_allocate) {
        if (const int32_t allocated = allocate_buffers(); allocated != 0) return allocated;
    }
    if (wave.playing) (void)drop_queue();
    wave.playing = true;
    wave.repeat = repeat;
    wave.header = header;
    wave.has_header = true;

    if (const int32_t opened = snd_out_open(snd_wo_make_format(header, wave.emulated_rate)); opened != 0) {
        return fail(opened);
    }
    if (rate != wave.rate) {
        if (const int32_t set = snd_out_set_rate(rate); set != 0) return fail(set);
    }
    wave.read_position = 0;
    wave.queued = 0;
    while (wave.repeat != 0 && wave.queued < buffer_count()) {
        wave.current = wave.queued % buffer_count();
        ++wave.queued;
        if (const int32_t queued = queue_buffer(*wave.buffers[wave.current]); queued != 0) return fail(queued);
    }
    return wave_result::ok;
}

bool snd_out_service() {
    if (!wave.ready || !wave.playing || !wave.device_open) return false;
    const uint32_t count = buffer_count();
    while (wave.repeat != 0) {
        const uint32_t next = wave.queued % count;
        Buffer& buffer = *wave.buffers[next];
        if (!wave_out_done(wave.device, buffer.header)) return true;
        wave.current = next;
        ++wave.queued;
        int32_t result = static_cast<int32_t>(wave_out_unprepare(wave.device, buffer.header));
        if (result == 0) result = queue_buffer(buffer);
        if (result != 0) {
            (void)fail(result);
            run_end_hook();
            return false;
        }
    }
    if (!wave_out_done(wave.device, wave.buffers[wave.current]->header)) return true;
    const uint32_t in_use = std::min(wave.queued, count);
    for (uint32_t k = 0; k < in_use; ++k) {
        if (wave_out_unprepare(wave.device, wave.buffers[k]->header) != MMSYSERR_NOERROR) {
            (void)fail(0);
            run_end_hook();
            return false;
        }
    }
    // The device stays open for the close-device task, so that the next sound starts at once.
    wave.playing = false;
    release_header();
    run_end_hook();
    return true;
}

int32_t snd_out_stop(bool force) {
    if (!wave.ready) return wave_result::not_ready;
    if (!wave.playing) {
        if (force) close_device();
        return wave_result::ok;
    }
    const int32_t dropped = drop_queue();
    wave.playing = false;
    release_header();
    if (dropped != 0) {
        close_device();
        run_end_hook();
        wave.scratch = {};
        return dropped;
    }
    if (force) close_device();
    run_end_hook();
    return wave_result::ok;
}

int32_t snd_out_set_rate(uint32_t rate) {
    if (!wave.ready) return wave_result::not_ready;
    const MmResult answer =
        wave.device_open ? wave_out_set_playback_rate(wave.device, rate) : MmResult{MMSYSERR_NOTSUPPORTED};
    wave.rate = rate;
    if (answer == MMSYSERR_NOTSUPPORTED) {
        wave.emulated_rate = rate;
        if (wave.has_header) {
            const int32_t reopened = reopen_for_rate();
            wave.rate = rate;
            return reopened;
        }
        return wave_result::ok;
    }
    if (answer != MMSYSERR_NOERROR) return static_cast<int32_t>(answer);
    wave.emulated_rate = 0;
    return wave_result::ok;
}

namespace {

// A device that cannot change its playback rate plays the sound at another standard rate instead. The rate (16.16)
// falls in bands: up to 0.375 and up to 0.75 slow it, from 1.5 to 3 and past 3 speed it up; near normal speed the
// sound keeps its own rate, and so does one at a rate the bands do not move.
uint32_t emulated_hertz(uint32_t hertz, uint32_t rate) {
    constexpr uint32_t low = 11025;
    constexpr uint32_t middle = 22050;
    constexpr uint32_t high = 44100;
    constexpr uint32_t slowest = 0x6000;
    constexpr uint32_t slower = 0xC000;
    constexpr uint32_t faster = 0x18000;
    constexpr uint32_t fastest = 0x30000;
    if (rate <= slowest) return hertz == high ? low : hertz;
    if (rate <= slower) return hertz == middle ? low : hertz == high ? middle : hertz;
    if (rate >= faster && rate <= fastest) return hertz == low ? middle : hertz == middle ? high : hertz;
    if (rate > fastest) return hertz == low || hertz == middle ? high : hertz;
    return hertz;
}

}  // namespace

WaveFormat snd_wo_make_format(const SoundHeader& header, uint32_t emulated_rate) {
    WaveFormat format;
    const bool adpcm = header.format_kind == SoundFormatKind::adpcm;
    uint16_t channels = header.channels;
    if (channels > most_channels) {
        (void)msg_alert(too_many_channels_alert, int32_t{most_channels});
        channels = most_channels;
    }
    format.channels = channels;
    double rate = 0;
    const bool known = snd_rate_from_code(rate, header.rate_code, header.explicit_rate, 1);
    // A stored rate that is not a number gives none, as a negative one does.
    const auto stored_hertz = rate > 0 ? static_cast<uint32_t>(std::min(rate, 4e9)) : 0u;
    const uint32_t hertz = emulated_rate != 0 ? emulated_hertz(stored_hertz, emulated_rate) : stored_hertz;
    format.samples_per_second = hertz;
    // The device is given decoded samples: 8-bit from MACE, 16-bit from ADPCM.
    format.bits_per_sample = adpcm ? 16 : header.bits_per_sample;
    if (header.compression != SoundCompression::none) format.bits_per_sample = 8;
    const uint32_t sample_bytes = format.bits_per_sample == 16 ? 2 : 1;
    if (known || emulated_rate != 0 || adpcm) {
        format.average_bytes_per_second = channels * hertz * sample_bytes;
    } else {
        format.average_bytes_per_second = header.average_bytes_per_second;
    }
    if (header.format_kind == SoundFormatKind::pcm_byte_aligned) {
        format.block_align = 1;
    } else if (adpcm || header.compression != SoundCompression::none) {
        format.block_align = static_cast<uint16_t>(channels * sample_bytes);
    } else {
        format.block_align =
            header.block_align ? header.block_align : static_cast<uint16_t>(channels * (header.default_align_bits / 8));
    }
    return format;
}

WaveOutFacts snd_out_facts() {
    return {wave.wanted_buffers, wave.buffer_size, buffer_count(), wave.device_open, wave.format, wave.emulated_rate};
}

}  // namespace qs
