// The format the wave device is opened with, from a sound header and the playback rate being emulated.
#include <gtest/gtest.h>

#include <cmath>

#include "media/sound/wave_output.h"

namespace qs::test {
namespace {

// 1234 matches no rate used here, so a test can tell a figure kept from the header from one worked
// out anew.
SoundHeader header_at(uint8_t code, double explicit_rate = 0) {
    SoundHeader header;
    header.chunk_size = 100;
    header.rate_code = code;
    header.explicit_rate = explicit_rate;
    header.average_bytes_per_second = 1234;
    return header;
}

// The emulated rate is a ratio with 0x10000 for unchanged: 0x8000 takes 22050 to 11025 and 0x20000
// takes it to 44100. The ratio alone does not settle the result, since 0x6000 leaves 22050 as it
// is but takes 44100 to 11025. A rate of 8000, none of the three, stays.
TEST(WaveFormat, AnEmulatedRateMovesTheSampleRateBetweenTheThreeStandardOnes) {
    struct Case {
        uint8_t code;
        double explicit_rate;
        uint32_t emulated;
        uint32_t hertz;
    };
    const Case cases[] = {
        {4, 0, 0x8000, 11025},  {4, 0, 0x6000, 22050},   {0, 44100, 0x6000, 11025}, {0, 44100, 0xC000, 22050},
        {3, 0, 0x18000, 22050}, {4, 0, 0x20000, 44100},  {3, 0, 0x40000, 44100},    {4, 0, 0x10000, 22050},
        {3, 0, 0x14000, 11025}, {0, 8000, 0x8000, 8000},
    };
    for (const Case& test : cases) {
        const audio::WaveFormat format = snd_wo_make_format(header_at(test.code, test.explicit_rate), test.emulated);
        EXPECT_EQ(format.samples_per_second, test.hertz) << int{test.code} << " at " << std::hex << test.emulated;
        EXPECT_EQ(format.average_bytes_per_second, test.hertz) << "mono 8-bit at an emulated rate";
    }
}

// Converting NaN or a double out of range to an unsigned integer is undefined in C++, so the
// limits have to be applied before the conversion.
TEST(WaveFormat, AStoredRateOutOfRangeOrNotANumberIsHeldToTheDevicesRange) {
    EXPECT_EQ(snd_wo_make_format(header_at(0, std::nan("")), 0).samples_per_second, 0u);
    EXPECT_EQ(snd_wo_make_format(header_at(0, -8000), 0).samples_per_second, 0u);
    EXPECT_EQ(snd_wo_make_format(header_at(0, 1e12), 0).samples_per_second, 4'000'000'000u);
}

TEST(WaveFormat, AlignmentAndBytesPerSecondFollowTheHeader) {
    SoundHeader stereo = header_at(0, 8000);
    stereo.channels = 2;
    stereo.bits_per_sample = 16;
    stereo.default_align_bits = 16;
    audio::WaveFormat format = snd_wo_make_format(stereo, 0);
    EXPECT_EQ(format.average_bytes_per_second, 1234u) << "an explicit rate keeps the header's figure";
    EXPECT_EQ(format.block_align, 4);

    // The same header with a coded rate has its figure worked out: 2 channels x 22050 x 2 bytes =
    // 88200, not 1234.
    stereo.rate_code = 4;
    format = snd_wo_make_format(stereo, 0);
    EXPECT_EQ(format.average_bytes_per_second, 2u * 22050 * 2);

    stereo.format_kind = SoundFormatKind::pcm_byte_aligned;
    EXPECT_EQ(snd_wo_make_format(stereo, 0).block_align, 1);

    SoundHeader mace = header_at(3);
    mace.channels = 2;
    mace.compression = SoundCompression::mace6;
    format = snd_wo_make_format(mace, 0);
    EXPECT_EQ(format.bits_per_sample, 8) << "the device hears the decoded samples";
    EXPECT_EQ(format.block_align, 2);
}

}  // namespace
}  // namespace qs::test
