// The stored sound header, rate codes, and MACE blocks decoded through the codec module.
#include <gtest/gtest.h>

#include <vector>

#include "media/sound/sound_decoding.h"
#include "media/sound/sound_header.h"
#include "support/hex.h"

namespace qs::test {
namespace {

// Decoding and encoding again has to give back the same bytes, so the fields are checked one by
// one and the whole record last. Numbers are little-endian: 00100000 is 0x1000, or 4096. The
// stretches that are not read are zero here because encode writes zeros there; other values would
// break the last comparison.
TEST(SoundHeader, ReadsAndWritesTheStoredRecord) {
    const Bytes stored =
        hex("0300 00100000 34120000"  // version 3, 4096 bytes per record, 0x1234 in all
            "0000000000000000 0000"   // not read
            "02 01 0000"              // ADPCM, MACE 3:1
            "02 08 10 07"             // stereo, 8 and 16 bits, a rate of its own
            "0000000000388F40"        // 999.0 Hz
            "0400 10270000"           // block alignment 4, 10000 bytes a second
            "00000000"                // not read
            "0200 AABB");             // two more format bytes
    const auto header = SoundHeader::decode(stored);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->chunk_size, 4096u);
    EXPECT_EQ(header->total_length, 0x1234u);
    EXPECT_EQ(header->format_kind, SoundFormatKind::adpcm);
    EXPECT_EQ(header->compression, SoundCompression::mace3);
    EXPECT_EQ(header->channels, 2);
    EXPECT_EQ(header->default_align_bits, 8);
    EXPECT_EQ(header->bits_per_sample, 16);
    EXPECT_EQ(header->rate_code, 7);
    EXPECT_EQ(header->explicit_rate, 999.0);
    EXPECT_EQ(header->block_align, 4);
    EXPECT_EQ(header->average_bytes_per_second, 10000u);
    EXPECT_EQ(header->format_extra, hex("AABB"));
    EXPECT_EQ(header->encode(), stored);
}

TEST(SoundHeader, RefusesWhatCannotBePlayed) {
    // One valid record is the base for the bad ones, each spoiled in a single way. The chunk size
    // has to be set, since a record with zero there is refused.
    SoundHeader good;
    good.chunk_size = 100;
    const Bytes stored = good.encode();
    ASSERT_TRUE(SoundHeader::decode(stored));

    Bytes short_one = stored;
    short_one.resize(40);
    Bytes old = stored;
    old[0] = 2;
    // 100 is stored as 64 00 00 00 from byte 2, so clearing that one byte makes the whole size 0.
    Bytes no_chunks = stored;
    no_chunks[2] = 0;
    for (const Bytes& bad : {short_one, old, no_chunks}) EXPECT_FALSE(SoundHeader::decode(bad));

    // More format bytes than the record holds are cut to what it holds.
    Bytes long_extra = stored;
    // The count of extra bytes sits at 46 and 47, low byte first. It now claims 9 while a single
    // byte follows, so one is kept.
    long_extra[46] = 9;
    long_extra[47] = 0;
    long_extra.push_back(0x55);
    const auto cut = SoundHeader::decode(long_extra);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->format_extra, hex("55"));
}

// The last argument scales the result: code 4 gives 22050 x 2 = 44100. The return value tells
// whether the code named a rate. For 0 and 7 it is false, yet the rate is still filled in from the
// explicit 8000, as 16000.
TEST(SoundRates, CodesGiveTheirRatesAndOthersTheExplicitOne) {
    struct Case {
        uint8_t code;
        double rate;
        bool known;
    };
    for (const Case& test : {Case{1, 5563.6363525390625, true}, Case{2, 7418.18180847168, true}, Case{3, 11025, true},
                             Case{5, 11025, true}, Case{4, 22050, true}, Case{6, 22050, true}, Case{0, 8000, false},
                             Case{7, 8000, false}}) {
        double rate = 0;
        EXPECT_EQ(snd_rate_from_code(rate, test.code, 8000, 2), test.known) << int{test.code};
        EXPECT_EQ(rate, test.rate * 2) << int{test.code};
    }
}

// The module path and the loaded module outlive a single test, so each test sets the path first
// and afterwards unloads the module and clears the path.
class MaceBlocks : public ::testing::Test {
protected:
    void SetUp() override { snd_codec_set_module_path(SOUND_CODECS_MODULE); }
    void TearDown() override {
        snd_codec_unload();
        snd_codec_set_module_path({});
    }

    static Bytes decoded(SoundCompression compression, uint8_t channels, const Bytes& input) {
        SoundHeader header;
        header.compression = compression;
        header.channels = channels;
        Bytes output(input.size() * snd_expansion_factor(compression));
        const int32_t written = snd_wo_decompress(header, input, output);
        // A negative result reports a failure; cast to size_t it would ask for an enormous block,
        // so it becomes an empty one.
        output.resize(written < 0 ? 0 : static_cast<size_t>(written));
        return output;
    }
};

// The same count and seed give the same bytes on each run. With seed 1, byte 8 is (584 + 1) ^ 1 =
// 584, cut to 72.
Bytes noise(size_t count, uint8_t seed) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((i * 73 + seed) ^ (i >> 3));
    return bytes;
}

// Left and right decoded together are each channel decoded alone, interleaved; and every block starts afresh.
TEST_F(MaceBlocks, StereoBlocksAreEachChannelDecodedAloneAndInterleaved) {
    struct Case {
        SoundCompression compression;
        size_t group;  // stored bytes of one channel in turn
    };
    for (const Case& test : {Case{SoundCompression::mace3, 2}, Case{SoundCompression::mace6, 1}}) {
        // A multiple of both group sizes, so the last group of each channel is whole.
        const size_t per_channel = 64;
        const Bytes left = noise(per_channel, 1);
        const Bytes right = noise(per_channel, 99);
        Bytes both;
        // With groups of 2 the input runs L0 L1 R0 R1 L2 L3; with groups of 1 it runs L0 R0 L1 R1.
        for (size_t at = 0; at < per_channel; at += test.group) {
            both.insert(both.end(), left.begin() + at, left.begin() + at + test.group);
            both.insert(both.end(), right.begin() + at, right.begin() + at + test.group);
        }
        const Bytes left_alone = decoded(test.compression, 1, left);
        const Bytes right_alone = decoded(test.compression, 1, right);
        const uint32_t factor = snd_expansion_factor(test.compression);
        ASSERT_EQ(left_alone.size(), per_channel * factor);
        const Bytes stereo = decoded(test.compression, 2, both);
        ASSERT_EQ(stereo.size(), 2 * per_channel * factor);
        for (size_t i = 0; i < left_alone.size(); ++i) {
            ASSERT_EQ(stereo[2 * i], left_alone[i]) << i;
            ASSERT_EQ(stereo[2 * i + 1], right_alone[i]) << i;
        }
        EXPECT_EQ(decoded(test.compression, 2, both), stereo) << "no state is carried from the block before";
        // If both channels decoded to the same samples, the loop above would not notice them
        // swapped.
        EXPECT_NE(left_alone, right_alone);
    }
}

TEST_F(MaceBlocks, AMissingModuleDecodesNothing) {
    snd_codec_set_module_path("/nonexistent/sound_codecs.so");
    EXPECT_EQ(snd_codec_load(), -5);
    EXPECT_TRUE(decoded(SoundCompression::mace6, 1, noise(8, 0)).empty());
}

}  // namespace
}  // namespace qs::test
