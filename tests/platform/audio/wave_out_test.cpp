/*
 * Checks wave playback and sample rate conversion without a sound card. The playback tests open an
 * output, prepare and write headers, then move a scripted host's clock forward and compare done
 * flags, positions and the samples the host received with what that much time should have played.
 * A header has to be prepared before it is written, and time passes only when a test advances the
 * host. The resampler tests need no host and call the converter directly.
 */
#include "platform/audio/wave_out.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/resampler.h"
#include "platform/host/scripted_host.h"

namespace qs::audio {
namespace {

class WaveOutTest : public ::testing::Test {
protected:
    WaveOutTest() : installed_(host) {}
    // This body runs before the members are destroyed, so outputs that a test leaves open are
    // stopped while the host is still installed.
    ~WaveOutTest() override { wave_out_stop_all(); }

    static WaveFormat pcm(uint32_t rate, uint16_t channels, uint16_t bits) {
        // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. The division truncates, so the 12-bit
        // mono format used below gets a block of 1.
        const auto block = static_cast<uint16_t>(channels * bits / 8);
        return {WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits};
    }
    const std::vector<int16_t>& heard() { return host.stream(host::AudioStream{1})->played; }

    // Declared before installed_, which is built from it and has to be destroyed first.
    host::ScriptedHost host;
    host::Installed installed_;
};

// 16-bit little-endian stereo frames.
std::vector<uint8_t> frames16(std::initializer_list<std::pair<int16_t, int16_t>> frames) {
    std::vector<uint8_t> bytes;
    for (auto [left, right] : frames)
        for (int16_t v : {left, right}) {
            // The low byte goes first: -2 is 0xFFFE and becomes FE FF.
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
    return bytes;
}

TEST_F(WaveOutTest, BuffersAtTheDeviceRatePlayUnchangedAndBackToBack) {
    WaveOut out;
    ASSERT_EQ(wave_out_open(out, WAVE_MAPPER, pcm(44100, 2, 16)), MMSYSERR_NOERROR);
    const auto first = frames16({{1, -1}, {2, -2}});
    const auto second = frames16({{3, -3}});
    WaveHeader a{first}, b{second};
    ASSERT_EQ(wave_out_prepare(out, a), MMSYSERR_NOERROR);
    ASSERT_EQ(wave_out_prepare(out, b), MMSYSERR_NOERROR);
    ASSERT_EQ(wave_out_write(out, a), MMSYSERR_NOERROR);
    ASSERT_EQ(wave_out_write(out, b), MMSYSERR_NOERROR);
    EXPECT_FALSE(wave_out_done(out, a));
    // The three frames last about 0.07 ms at 44100 Hz, so one millisecond covers both buffers.
    host.advance(1);  // 44 frames' time
    EXPECT_TRUE(wave_out_done(out, a));
    EXPECT_TRUE(wave_out_done(out, b));
    EXPECT_EQ(heard(), (std::vector<int16_t>{1, -1, 2, -2, 3, -3}));
}

TEST_F(WaveOutTest, DoneFlagsAndPositionFollowWhatWasHeard) {
    WaveOut out;
    ASSERT_EQ(wave_out_open(out, 0, pcm(22050, 1, 8)), MMSYSERR_NOERROR);
    const std::vector<uint8_t> tenth(2205, 128);  // 100 ms of silence
    WaveHeader a{tenth}, b{tenth};
    for (WaveHeader* h : {&a, &b}) {
        ASSERT_EQ(wave_out_prepare(out, *h), MMSYSERR_NOERROR);
        ASSERT_EQ(wave_out_write(out, *h), MMSYSERR_NOERROR);
    }
    host.advance(50);
    WavePosition position;
    ASSERT_EQ(wave_out_position(out, position), MMSYSERR_NOERROR);
    // 50 ms at 22050 Hz is 1102.5 samples, hence the tolerance.
    EXPECT_NEAR(position.samples, 1102, 2);
    // An 8-bit mono sample is exactly one byte, so the two counts agree.
    EXPECT_EQ(position.bytes, position.samples);
    EXPECT_FALSE(wave_out_done(out, a));
    // At 101 ms the first 100 ms buffer is over and the second has just begun, which blocks both
    // unpreparing it and closing the output.
    host.advance(51);
    EXPECT_TRUE(wave_out_done(out, a));
    EXPECT_FALSE(wave_out_done(out, b));
    EXPECT_EQ(wave_out_unprepare(out, b), WAVERR_STILLPLAYING);
    EXPECT_EQ(wave_out_close(out), WAVERR_STILLPLAYING);

    host.advance(100);
    EXPECT_TRUE(wave_out_done(out, b));
    EXPECT_EQ(wave_out_unprepare(out, b), MMSYSERR_NOERROR);
    EXPECT_EQ(b.flags & WHDR_PREPARED, 0u);
    EXPECT_EQ(wave_out_close(out), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, ResetEndsEveryBufferAndStartsThePositionOver) {
    WaveOut out;
    ASSERT_EQ(wave_out_open(out, 0, pcm(11025, 1, 8)), MMSYSERR_NOERROR);
    const std::vector<uint8_t> second(11025, 200);
    WaveHeader header{second};
    ASSERT_EQ(wave_out_prepare(out, header), MMSYSERR_NOERROR);
    ASSERT_EQ(wave_out_write(out, header), MMSYSERR_NOERROR);
    // Less than a third of the one-second buffer has been heard, so only the reset can account for
    // the done flag.
    host.advance(300);
    ASSERT_EQ(wave_out_reset(out), MMSYSERR_NOERROR);
    EXPECT_TRUE(header.flags & WHDR_DONE);
    EXPECT_FALSE(header.flags & WHDR_INQUEUE);
    WavePosition position;
    ASSERT_EQ(wave_out_position(out, position), MMSYSERR_NOERROR);
    EXPECT_EQ(position.samples, 0u);
    EXPECT_EQ(host.queued_audio_frames(host::AudioStream{1}), 0u);
    EXPECT_EQ(wave_out_close(out), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, RefusesWhatItCannotPlay) {
    WaveOut out;
    WaveFormat adpcm = pcm(22050, 1, 8);
    adpcm.tag = 2;
    EXPECT_EQ(wave_out_open(out, 0, adpcm), WAVERR_BADFORMAT);
    EXPECT_EQ(wave_out_open(out, 0, pcm(22050, 1, 12)), WAVERR_BADFORMAT);
    EXPECT_EQ(wave_out_open(out, 0, pcm(0, 1, 8)), WAVERR_BADFORMAT);
    EXPECT_EQ(wave_out_open(out, 3, pcm(22050, 1, 8)), MMSYSERR_BADDEVICEID);
    // With true as the last argument a playable format is accepted, but no output is opened and
    // the handle stays none.
    EXPECT_EQ(wave_out_open(out, 0, pcm(22050, 1, 8), true), MMSYSERR_NOERROR);
    EXPECT_EQ(out, WaveOut::none);

    ASSERT_EQ(wave_out_open(out, 0, pcm(22050, 1, 8)), MMSYSERR_NOERROR);
    const std::vector<uint8_t> data(10, 128);
    WaveHeader header{data};
    EXPECT_EQ(wave_out_write(out, header), WAVERR_UNPREPARED);
    // The device cannot change its rate; the sound layer reopens it at another sample rate instead.
    EXPECT_EQ(wave_out_set_playback_rate(out, 0x8000), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(wave_out_close(WaveOut{999}), MMSYSERR_INVALHANDLE);
    EXPECT_FALSE(wave_out_error_text(WAVERR_BADFORMAT).empty());

    // Without audio, device 0 is answered with a missing driver, not with the bad device id that
    // device 3 got above.
    host.set_audio_available(false);
    WaveOut another;
    EXPECT_EQ(wave_out_device_count(), 0u);
    EXPECT_EQ(wave_out_open(another, 0, pcm(22050, 1, 8)), MMSYSERR_NODRIVER);
}

TEST(Resampler, PiecesJoinAsIfTheyWereWrittenWhole) {
    std::vector<uint8_t> ramp;
    ramp.reserve(300);
    // The cast wraps modulo 256 (i = 37 gives 259, stored as 3), so the ramp is a sawtooth whose
    // jumps would expose a bad join.
    for (int i = 0; i < 300; ++i) ramp.push_back(static_cast<uint8_t>(i * 7));
    for (const int32_t rate : {8000, 11025, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        const PcmLayout source{rate, 1, 8};
        Resampler whole(source, 44100, 2), pieces(source, 44100, 2);
        std::vector<int16_t> at_once, in_pieces;
        whole.convert(ramp, at_once);
        const std::span<const uint8_t> all(ramp);
        // 300 bytes make eight pieces of 37 and a last one of 4. Equal results require the
        // resampler to carry its place between calls and to append to the output.
        for (size_t from = 0; from < all.size(); from += 37)
            pieces.convert(all.subspan(from, std::min<size_t>(37, all.size() - from)), in_pieces);
        EXPECT_EQ(in_pieces, at_once);
        // Halving turns stereo samples into frames. The tolerance is two source frames' worth of
        // output plus one frame: at 22050 Hz, 600 frames give or take 5.
        EXPECT_NEAR(static_cast<double>(at_once.size()) / 2, 300.0 * 44100 / rate, 2.0 * 44100 / rate + 1);
    }
}

TEST(Resampler, EightBitSilenceIsZeroAndMonoFillsBothChannels) {
    Resampler resampler({22050, 1, 8}, 22050, 2);
    std::vector<int16_t> out;
    const uint8_t samples[] = {128, 255, 0};
    resampler.convert(samples, out);
    // Unsigned 8-bit samples are centred on 128 and scaled by 256: (255 - 128) * 256 = 32512 and
    // (0 - 128) * 256 = -32768.
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768}));
}

}  // namespace
}  // namespace qs::audio
