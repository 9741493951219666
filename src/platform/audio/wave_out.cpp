// Each open device is a host audio stream. A written buffer is converted and queued with the host at once, so the
// host always holds everything written and plays it without gaps; a buffer is done when the host has played past
// its last frame.
#include "platform/audio/wave_out.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "platform/audio/resampler.h"
#include "platform/host/host.h"

namespace qs::audio {

namespace {

struct Queued {
    WaveHeader* header = nullptr;
    uint64_t end = 0;  // host frames sent when its last frame was
};

struct Device {
    WaveFormat format;
    PcmLayout layout;
    host::AudioStream stream{};
    host::AudioFormat host_format;
    std::unique_ptr<Resampler> resampler;
    std::deque<Queued> queue;
    uint64_t sent = 0;            // host frames handed to the host since opening or reset
    uint64_t source_written = 0;  // source frames written since then
    std::vector<int16_t> scratch;
};

struct WaveOutState {
    std::map<WaveOut, Device> devices;
    uint32_t next = 1;
};
WaveOutState wave;

host::Host* host_or_null() { return host::current(); }

Device* find(WaveOut out) {
    const auto found = wave.devices.find(out);
    return found == wave.devices.end() ? nullptr : &found->second;
}

std::optional<PcmLayout> layout_of(const WaveFormat& format) {
    if (format.tag != WAVE_FORMAT_PCM) return std::nullopt;
    if (format.bits_per_sample != 8 && format.bits_per_sample != 16) return std::nullopt;
    if (format.channels < 1 || format.channels > 16) return std::nullopt;
    if (format.samples_per_second < 100 || format.samples_per_second > 384000) return std::nullopt;
    return PcmLayout{static_cast<int32_t>(format.samples_per_second), format.channels, format.bits_per_sample};
}

uint64_t played(Device& device) {
    host::Host* host = host_or_null();
    if (!host) return device.sent;
    const uint64_t waiting = host->queued_audio_frames(device.stream);
    return device.sent - std::min<uint64_t>(waiting, device.sent);
}

void service(Device& device) {
    const uint64_t heard = played(device);
    while (!device.queue.empty() && device.queue.front().end <= heard) {
        WaveHeader* header = device.queue.front().header;
        header->flags = (header->flags & ~WHDR_INQUEUE) | WHDR_DONE;
        device.queue.pop_front();
    }
}

void finish_all(Device& device) {
    for (const Queued& queued : device.queue) queued.header->flags = (queued.header->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    device.queue.clear();
}

}  // namespace

uint32_t wave_out_device_count() {
    host::Host* host = host_or_null();
    return host && host->audio_device_count() ? 1 : 0;  // the one device stands for the desktop's default output
}

MmResult wave_out_open(WaveOut& out, uint32_t device_number, const WaveFormat& format, bool query_only) {
    out = WaveOut::none;
    if (device_number != 0 && device_number != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
    const std::optional<PcmLayout> layout = layout_of(format);
    if (!layout) return WAVERR_BADFORMAT;
    host::Host* host = host_or_null();
    if (!host || !host->audio_device_count()) return MMSYSERR_NODRIVER;
    if (query_only) return MMSYSERR_NOERROR;

    Device device;
    device.format = format;
    device.layout = *layout;
    const host::AudioFormat wanted{layout->rate, std::min<int32_t>(layout->channels, 2)};
    auto opened = host->open_audio(wanted, device.stream);
    if (!opened) return MMSYSERR_ALLOCATED;
    device.host_format = *opened;
    if (device.host_format.channels < 1 || device.host_format.rate <= 0) {
        host->close_audio(device.stream);
        return MMSYSERR_NOTSUPPORTED;
    }
    device.resampler = std::make_unique<Resampler>(*layout, device.host_format.rate, device.host_format.channels);
    host->pause_audio(device.stream, false);
    out = WaveOut{wave.next++};
    wave.devices.emplace(out, std::move(device));
    return MMSYSERR_NOERROR;
}

MmResult wave_out_close(WaveOut out) {
    Device* device = find(out);
    if (!device) return MMSYSERR_INVALHANDLE;
    service(*device);
    if (!device->queue.empty()) return WAVERR_STILLPLAYING;
    if (host::Host* host = host_or_null()) host->close_audio(device->stream);
    wave.devices.erase(out);
    return MMSYSERR_NOERROR;
}

MmResult wave_out_prepare(WaveOut out, WaveHeader& header) {
    if (!find(out)) return MMSYSERR_INVALHANDLE;
    header.flags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MmResult wave_out_unprepare(WaveOut out, WaveHeader& header) {
    Device* device = find(out);
    if (!device) return MMSYSERR_INVALHANDLE;
    service(*device);
    if (header.flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    header.flags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MmResult wave_out_write(WaveOut out, WaveHeader& header) {
    Device* device = find(out);
    if (!device) return MMSYSERR_INVALHANDLE;
    if (!(header.flags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (header.flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    service(*device);
    device->scratch.clear();
    const size_t frames = device->resampler->convert(header.data, device->scratch);
    if (host::Host* host = host_or_null(); host && frames) host->queue_audio(device->stream, device->scratch);
    device->sent += frames;
    device->source_written += header.data.size() / static_cast<size_t>(device->layout.frame_bytes());
    header.flags = (header.flags & ~WHDR_DONE) | WHDR_INQUEUE;
    device->queue.push_back({&header, device->sent});
    service(*device);  // an empty buffer is done at once
    return MMSYSERR_NOERROR;
}

MmResult wave_out_reset(WaveOut out) {
    Device* device = find(out);
    if (!device) return MMSYSERR_INVALHANDLE;
    if (host::Host* host = host_or_null()) host->clear_audio(device->stream);
    finish_all(*device);
    device->sent = 0;
    device->source_written = 0;
    device->resampler->restart();
    return MMSYSERR_NOERROR;
}

MmResult wave_out_set_playback_rate(WaveOut out, uint32_t) {
    return find(out) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

MmResult wave_out_position(WaveOut out, WavePosition& position) {
    Device* device = find(out);
    if (!device) return MMSYSERR_INVALHANDLE;
    service(*device);
    const uint64_t heard = played(*device);
    const auto source_rate = static_cast<uint64_t>(device->layout.rate);
    const auto host_rate = static_cast<uint64_t>(device->host_format.rate);
    const uint64_t samples = std::min(device->source_written, heard * source_rate / host_rate);
    position.samples = static_cast<uint32_t>(samples);
    position.bytes = static_cast<uint32_t>(samples * static_cast<uint64_t>(device->layout.frame_bytes()));
    position.ms = static_cast<uint32_t>(samples * 1000 / source_rate);
    return MMSYSERR_NOERROR;
}

bool wave_out_done(WaveOut out, const WaveHeader& header) {
    if (Device* device = find(out)) service(*device);
    return header.flags & WHDR_DONE;
}

std::string_view wave_out_error_text(MmResult result) {
    switch (result) {
        case MMSYSERR_NOERROR: return "The command was carried out.";
        case MMSYSERR_ERROR: return "Undefined external error.";
        case MMSYSERR_BADDEVICEID: return "A device ID has been used that is out of range for your system.";
        case MMSYSERR_ALLOCATED: return "The specified device is already in use.";
        case MMSYSERR_INVALHANDLE: return "The specified device handle is invalid.";
        case MMSYSERR_NODRIVER: return "There is no driver installed on your system.";
        case MMSYSERR_NOMEM: return "There is not enough memory available for this task.";
        case MMSYSERR_NOTSUPPORTED: return "This function is not supported.";
        case MMSYSERR_INVALFLAG: return "An invalid flag was passed to a system function.";
        case MMSYSERR_INVALPARAM: return "An invalid parameter was passed to a system function.";
        case WAVERR_BADFORMAT: return "The specified format is not supported or cannot be translated.";
        case WAVERR_STILLPLAYING: return "Cannot perform this operation while media data is still playing.";
        case WAVERR_UNPREPARED: return "The wave header was not prepared.";
        default: return {};
    }
}

void wave_out_stop_all() {
    host::Host* host = host_or_null();
    for (auto& [id, device] : wave.devices) {
        finish_all(device);
        if (host) host->close_audio(device.stream);
    }
    wave.devices.clear();
}

}  // namespace qs::audio
