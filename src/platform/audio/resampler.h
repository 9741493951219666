// Sample-rate and channel conversion for a stream that arrives in pieces: linear interpolation whose phase and
// last frame carry from one piece to the next, so that buffers written back to back join without a click.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qs::audio {

// PCM as wave buffers hold it: 8-bit unsigned or 16-bit signed little-endian samples, channels interleaved.
struct PcmLayout {
    int32_t rate = 22050;
    int32_t channels = 1;
    int32_t bits = 8;

    int32_t frame_bytes() const { return channels * bits / 8; }
};

class Resampler {
public:
    Resampler(PcmLayout source, int32_t target_rate, int32_t target_channels);

    // Appends the converted frames of `bytes` (whole frames; a partial one at the end is ignored) to `out` and
    // answers how many frames it appended.
    size_t convert(std::span<const uint8_t> bytes, std::vector<int16_t>& out);
    // Forgets the stream so far, as after a reset.
    void restart();

private:
    float sample(std::span<const uint8_t> bytes, size_t frame, int32_t channel) const;

    PcmLayout source_;
    int32_t target_channels_;
    double step_;                  // source frames per target frame
    double position_ = 0;          // of the next target frame, in source frames; -1 is `previous_`
    std::vector<float> previous_;  // the last source frame of the previous piece, per target channel
};

}  // namespace qs::audio
