#include "platform/audio/resampler.h"

#include <algorithm>
#include <cmath>

namespace qs::audio {

Resampler::Resampler(PcmLayout source, int32_t target_rate, int32_t target_channels)
    : source_(source),
      target_channels_(target_channels),
      step_(static_cast<double>(source.rate) / target_rate),
      previous_(static_cast<size_t>(target_channels), 0.0f) {}

void Resampler::restart() {
    position_ = 0;
    std::fill(previous_.begin(), previous_.end(), 0.0f);
}

// One sample of a target channel, in -32768..32767: mono feeds every channel; a stereo or wider source gives its
// first two channels, and a mono target takes their mean.
float Resampler::sample(std::span<const uint8_t> bytes, size_t frame, int32_t channel) const {
    auto read = [&](int32_t source_channel) -> float {
        const size_t at = frame * static_cast<size_t>(source_.frame_bytes()) +
                          static_cast<size_t>(source_channel) * static_cast<size_t>(source_.bits / 8);
        if (source_.bits == 8) return (static_cast<float>(bytes[at]) - 128.0f) * 256.0f;
        return static_cast<float>(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8));
    };
    if (source_.channels == 1) return read(0);
    if (target_channels_ == 1) return (read(0) + read(1)) / 2;
    return read(std::min(channel, 1));
}

size_t Resampler::convert(std::span<const uint8_t> bytes, std::vector<int16_t>& out) {
    const size_t frames = bytes.size() / static_cast<size_t>(source_.frame_bytes());
    if (frames == 0) return 0;
    size_t made = 0;
    // Frame -1 is the last of the previous piece. A target frame between two source frames waits until both are
    // here; one that falls on a source frame needs only that one.
    const auto last = static_cast<double>(frames - 1);
    while (position_ <= last) {
        const double whole = std::floor(position_);
        const auto index = static_cast<int64_t>(whole);
        const auto fraction = static_cast<float>(position_ - whole);
        if (fraction > 0 && whole + 1 > last) break;
        for (int32_t channel = 0; channel < target_channels_; ++channel) {
            const float a = index < 0 ? previous_[static_cast<size_t>(channel)]
                                      : sample(bytes, static_cast<size_t>(index), channel);
            const float b = fraction > 0 ? sample(bytes, static_cast<size_t>(index + 1), channel) : a;
            const float value = a + (b - a) * fraction;
            out.push_back(static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
        }
        ++made;
        position_ += step_;
    }
    position_ -= static_cast<double>(frames);
    for (int32_t channel = 0; channel < target_channels_; ++channel)
        previous_[static_cast<size_t>(channel)] = sample(bytes, frames - 1, channel);
    return made;
}

}  // namespace qs::audio
