// Sound icons as a learner hears them: what the wave device is given, when the flowline waits, and what the player
// says about a sound it cannot play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/icons/icon_types.h"
#include "engine/icons/sound_icons.h"
#include "engine/kernel/kernel.h"
#include "engine/navigation/navigation.h"
#include "engine/triggers/triggers.h"
#include "foundation/containers/sets.h"
#include "foundation/files/settings.h"
#include "media/sound/sound_decoding.h"
#include "media/sound/wave_output.h"
#include "support/player.h"
#include "support/scratch_folder.h"

namespace qs::test {
namespace {

// Icons are numbered in the order they are added, from 7. The tests rely on this when they name an
// icon by its number.
IconId icon(IconNumber number) { return icon_id(1, number); }

// The values step by 7 and wrap at 256, so neighbours always differ and the pattern repeats only
// after 256 samples. A sample lost or doubled at a record's edge therefore shows up in a
// comparison.
Bytes ramp(size_t count) {
    Bytes samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(i * 7);
    return samples;
}

// What the wave device makes of an 8-bit sample on a host of the sound's own format.
int16_t heard(uint8_t sample) { return static_cast<int16_t>((sample - 128) * 256); }

// Expressions compiled against a piece of the variables given, which the tested piece declares in the same order.
struct Expressions {
    // Holds the names in the order in which both the compiling piece and the tested piece declare
    // them.
    explicit Expressions(std::vector<std::string> names) : variables(std::move(names)) {}
    // Builds a piece and a player of its own for each call, and that player is gone when the bytes
    // are returned. Property bytes can thus be made while the tested piece is still being put
    // together.
    Bytes operator()(std::string_view source) const {
        PieceBuilder names;
        for (const std::string& name : variables) names.variable(name);
        Player compiler{names};
        return compiler.compiled(source);
    }
    // Must use the same order as the call operator above. A different order would make a compiled
    // expression read another variable, and reads_first_variable would watch the wrong one.
    void declare(PieceBuilder& piece) const {
        for (const std::string& name : variables) piece.variable(name);
    }
    std::vector<std::string> variables;
};

// The dependency list of an expression that reads user variable 1, so that a trigger watches it.
Bytes reads_first_variable() { return stored_dependencies(0, {{TriggerEvent::variable_changed, 1}}); }

// The samples the host has played on its first stream.
const host::ScriptedHost::StreamState* played(Player& player) { return player.ui.host.stream(host::AudioStream{1}); }

// Runs the player for the milliseconds given, in steps as an idle player takes them.
void play_for(Player& player, uint32_t ms) {
    // The clock moves before the player runs, so each turn sees the new time. A span that is no
    // multiple of 50 is rounded up.
    for (uint32_t t = 0; t < ms; t += 50) player.advance(50).run();
}

// The path of the codec module outlives a single test, so it is set before each one and cleared
// after it. A test that points it elsewhere does not affect the next.
class SoundIcons : public ::testing::Test {
protected:
    void SetUp() override { snd_codec_set_module_path(SOUND_CODECS_MODULE); }
    void TearDown() override {
        // Unloaded as well as cleared, so that a module loaded by one test is not still there for
        // another.
        snd_codec_unload();
        snd_codec_set_module_path({});
    }
};

// Sound is checked here sample by sample, together with the flowline: it stays on the icon through
// the three passes, then moves on, and the device closes some time later.
TEST_F(SoundIcons, APcmSoundOverSeveralRecordsPlaysThreeTimesWithoutGapsAndTheFlowlineWaitsForIt) {
    const Bytes samples = ramp(2500);
    PieceBuilder piece;
    const Bytes three = Expressions{{}}("3");
    piece.root().add(piece.sound("Chime", pcm_header(), samples)
                         .with(selector::sound::play_mode, 1)
                         .with_property(tag::expression::play_times, three));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    // The same rate and channel count as the sound, set before the first run, so that the samples
    // reach the stream unconverted and can be compared with heard().
    player.ui.host.set_audio_format({11025, 1});
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(7));
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
    EXPECT_TRUE(snd_is_playing());
    EXPECT_EQ(player.eval("SoundPlaying"), "1");

    // 7500 samples at 11025 a second take about 680 ms, so 1000 ms covers them with room to spare.
    play_for(player, 1000);
    EXPECT_EQ(ex_kernel_current_icon(), icon(8)) << "three passes of 2500 samples last 680 ms";
    EXPECT_FALSE(snd_is_playing());
    EXPECT_EQ(player.eval("SoundPlaying"), "0");
    const auto* stream = played(player);
    ASSERT_NE(stream, nullptr);
    std::vector<int16_t> expected;
    for (int pass = 0; pass < 3; ++pass) {
        for (const uint8_t sample : samples) expected.push_back(heard(sample));
    }
    std::vector<int16_t> heard_so_far = stream->played;
    // The stream may hold more than the sound after its end, and that part is cut off. If too
    // little was played, the shorter length stays and the comparison fails.
    heard_so_far.resize(std::min(heard_so_far.size(), expected.size()));
    EXPECT_EQ(heard_so_far, expected);
    EXPECT_TRUE(stream->queued.empty());

    // The device waits a while for a next sound of the same format, then closes.
    EXPECT_TRUE(snd_out_facts().device_open);
    // The sound ended some 320 ms before this point, and the device must be closed within the 5600
    // ms that follow.
    play_for(player, 5600);
    EXPECT_FALSE(snd_out_facts().device_open);
}

// The flowline must neither stop nor wait at an icon whose sound cannot start: the alert comes
// once and the piece runs to its end.
TEST_F(SoundIcons, ASoundWithAShortHeaderIsSkippedWithAlert90AndThePieceGoesOn) {
    PieceBuilder piece;
    Bytes short_header = pcm_header().encode();
    // Cuts the encoded header to 40 bytes. The record and the icon's chunk list are built by hand
    // because piece.sound takes a complete SoundHeader.
    short_header.resize(40);
    const RecordNumber header = piece.add_record(short_header);
    // The list holds 0 and the header's record, with no samples, as the header already stops the
    // sound.
    Set32 list;
    (void)set_add32(list, 0);
    (void)set_add32(list, header);
    ByteWriter out;
    set_encode(out, list);
    piece.root().add(icon_of(IconKind::sound, "Broken").with_property(tag::icon::chunk_list, out.take()));
    Player player{piece};
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
    // Asserted, not expected, since the next check reads the first alert.
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_EQ(player.alerts[0],
              "A problem was encountered while trying to play the sound in icon \"Broken\".  The internal sound driver "
              "reports the following error:  \"bad sound driver interface version\".");
}

// The words looked for are those of the wave device, unlike the alert for a short header, which
// quotes the internal driver.
TEST_F(SoundIcons, AFormatTheDeviceRefusesIsReportedInTheDevicesOwnWordsAndThePieceGoesOn) {
    SoundHeader header = pcm_header();
    // Twelve bits a sample is what the device turns down; the rest of the header stays as
    // pcm_header makes it.
    header.bits_per_sample = 12;
    PieceBuilder piece;
    piece.root().add(piece.sound("Odd", header, ramp(600)));
    piece.root().add(calc("After"));
    Player player{piece};
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("\"The specified format is not supported or cannot be translated.\""),
              std::string::npos);
}

// Infinity less infinity is not a number. Such a rate compares false with any limit and has no
// defined conversion to an integer, so it needs an answer of its own, which is 1.
TEST_F(SoundIcons, APlaybackRateThatIsNotANumberPlaysAtTheLowestRate) {
    const Expressions expression{{}};
    PieceBuilder piece;
    piece.root().add(piece.sound("Odd", pcm_header(), ramp(4410))
                         .with(selector::sound::concurrency, 2)
                         .with_property(tag::expression::playback_rate, expression("1/0 - 1/0")));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    EXPECT_EQ(snd_rate_of_icon(icon(7)), 1u);
}

// The icon is passed at once and its sound waits for a condition. A playback rate of 50 then
// halves the speed by opening the device at half the sound's sample rate: 22050 * 50 / 100 is
// 11025.
TEST_F(SoundIcons, APerpetualSoundStartsWhenItsBeginConditionTurnsTrueAndHalfSpeedOpens22050HzAs11025Hz) {
    const Expressions expression{{"Go"}};
    SoundHeader header = pcm_header();
    header.rate_code = 4;
    PieceBuilder piece;
    expression.declare(piece);
    // The condition goes in twice: as the compiled expression and as the list of what it reads.
    // The list lets a change of Go start the sound.
    piece.root().add(piece.sound("Theme", header, ramp(4410))
                         .with(selector::sound::concurrency, 2)
                         .with_property(tag::expression::begin_condition, expression("Go"))
                         .with_property(dependency_tag(tag::expression::begin_condition), reads_first_variable())
                         .with_property(tag::expression::playback_rate, expression("50")));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(8)) << "a perpetual sound never holds the flowline";
    EXPECT_FALSE(snd_is_playing());

    EXPECT_EQ(player.eval("Go := 1"), "1");
    // Assigning the variable is followed by a trigger update and a run, and after these the sound
    // is expected to play.
    ex_trig_update();
    player.run();
    EXPECT_TRUE(snd_is_playing());
    EXPECT_EQ(snd_current_icon(), icon(7));
    const WaveOutFacts facts = snd_out_facts();
    EXPECT_EQ(facts.format.samples_per_second, 11025u);
    EXPECT_EQ(facts.emulated_rate, 0x8000u);
    // One byte for each sample on one channel, so the byte rate equals the sample rate.
    EXPECT_EQ(facts.format.average_bytes_per_second, 11025u);

    // Heard at half speed, the 200 ms of samples last 400 ms.
    play_for(player, 300);
    EXPECT_TRUE(snd_is_playing());
    play_for(player, 300);
    EXPECT_FALSE(snd_is_playing());
}

// The first sound is ended in two ways: by its condition, and by another sound that takes its
// place.
TEST_F(SoundIcons, AnUntilSoundLoopsUntilItsConditionAndASecondSoundStopsTheFirst) {
    const Expressions expression{{"Stop"}};
    PieceBuilder piece;
    expression.declare(piece);
    // A pass of 1000 samples lasts about 91 ms, so the 2000 ms below hold some 22 passes. Still
    // playing after them means that it loops.
    piece.root().add(piece.sound("Loop", pcm_header(), ramp(1000))
                         .with(selector::sound::play_mode, 2)
                         .with(selector::sound::concurrency, 1)
                         .with_property(tag::expression::play_until, expression("Stop"))
                         .with_property(dependency_tag(tag::expression::play_until), reads_first_variable()));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    // The flowline stays at the first wait, so this icon is not reached by itself; it is started
    // by hand below.
    piece.root().add(piece.sound("Next", pcm_header(), ramp(1000)).with(selector::sound::concurrency, 1));
    piece.root().add(wait("Again").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    play_for(player, 2000);
    EXPECT_EQ(snd_current_icon(), icon(7)) << "it goes round for as long as Stop is false";

    EXPECT_EQ(player.eval("Stop := 1"), "1");
    ex_trig_update();
    player.run();
    EXPECT_FALSE(snd_is_playing());

    // Played again, and then replaced by another.
    EXPECT_EQ(player.eval("Stop := 0"), "0");
    ex_trig_update();
    ASSERT_TRUE(snd_play_icon(icon(7), true));
    // Starting the second sound succeeds while the first is playing, and the current icon changes
    // from 7 to 9.
    ASSERT_TRUE(snd_play_icon(icon(9), true));
    EXPECT_EQ(snd_current_icon(), icon(9));
}

// The first sound lets the flowline go on, but the second icon holds it until that sound has
// ended. The icon's calculation is held back too, which Ran makes visible.
TEST_F(SoundIcons, AnIconThatWaitsForThePreviousSoundPlaysWhenItEnds) {
    const Expressions expression{{"Ran"}};
    PieceBuilder piece;
    expression.declare(piece);
    // 2205 samples last 200 ms and the second sound lasts a second. The check after 400 ms falls
    // well after the first has ended and well before the second does.
    piece.root().add(piece.sound("First", pcm_header(), ramp(2205)).with(selector::sound::concurrency, 1));
    piece.root().add(piece.sound("Second", pcm_header(), ramp(11025))
                         .with(selector::sound::concurrency, 1)
                         .with(selector::sound::waits_for_previous, 1)
                         .calculation(expression("Ran := 1")));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    EXPECT_EQ(ex_kernel_current_icon(), icon(8));
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting_media);
    EXPECT_EQ(player.eval("Ran"), "0") << "its calculation waits with it";
    play_for(player, 400);
    EXPECT_EQ(snd_current_icon(), icon(8));
    EXPECT_EQ(player.eval("Ran"), "1");
    // Once the second sound has started, the flowline goes on at once, since its concurrency is 1
    // as well.
    EXPECT_EQ(ex_kernel_current_icon(), icon(9));
}

// A sound that plays on inside a Decision's path is stopped as the Decision is left, with what it showed; a sound
// outside any container plays on at a wait (above).
TEST_F(SoundIcons, ASoundPlayingInsideAContainerStopsWhenTheContainerIsLeft) {
    PieceBuilder piece;
    auto choice = piece.root().add(decision("Choose"));
    choice.add(map("Path")).add(piece.sound("Music", pcm_header(), ramp(11025)).with(selector::sound::concurrency, 1));
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    // The sound would last a second and no time is played here, so the silence comes from leaving
    // the Decision and not from the sound's own end.
    player.run();
    // The icons are the Decision 7, its path 8, the sound 9 and the wait 10.
    ASSERT_EQ(ex_kernel_current_icon(), icon(10));
    EXPECT_FALSE(snd_is_playing());
}

// Turning a Framework's page stops the sound of the page left; a sound of the Framework's entry plays on.
TEST_F(SoundIcons, TurningAPageStopsItsSoundButNotTheSoundOfTheEntry) {
    struct Case {
        bool on_the_page;  // else in the entry
        bool plays_on;
    };
    for (const Case test : {Case{true, false}, Case{false, true}}) {
        PieceBuilder piece;
        auto book = piece.root().add(framework("Book"));
        // Two seconds long, so that it would still be heard after the page turn unless something
        // stopped it.
        const IconSpec music = piece.sound("Music", pcm_header(), ramp(22050)).with(selector::sound::concurrency, 1);
        // The entry is added before the pages, so the sound is icon 8 there and icon 9 when it
        // sits on the first page. The second page is 10 in both cases.
        if (!test.on_the_page) book.add_entry(music);
        auto first = book.add(map("One"));
        if (test.on_the_page) first.add(music);
        book.add(map("Two"));
        Player player{piece};
        player.run();
        ASSERT_EQ(snd_current_icon(), icon(test.on_the_page ? 9 : 8));
        // Navigates as though asked from the first page, which makes the second page the next one.
        ASSERT_TRUE(ex_hylk_navigate({.icon = first.id(), .expression_icon = first.id(), .kind = NavKind::next_page}));
        player.run();
        ASSERT_EQ(ex_kernel_current_icon(), icon(10));
        EXPECT_EQ(snd_is_playing(), test.plays_on) << (test.on_the_page ? "on the page" : "in the entry");
    }
}

// One bad value spoils the pair: a count of 1 discards the good size 4096, and a size of 70000
// discards the good count 4. The defaults are 8 buffers of 16384 bytes. The last case shows that a
// good pair is used as given.
TEST_F(SoundIcons, BufferSettingsOutsideTheirRangesBothFallBack) {
    Player player{PieceBuilder{}};
    struct Case {
        const char* count;
        const char* size;
        uint32_t buffers;
        uint32_t bytes;
    };
    for (const Case& test : {Case{"1", "4096", 8, 16384}, Case{"4", "70000", 8, 16384}, Case{"4", "4096", 4, 4096}}) {
        ASSERT_TRUE(ini_put_string("SoundBuffers", "buffer.count", test.count));
        ASSERT_TRUE(ini_put_string("SoundBuffers", "buffer.size", test.size));
        // The settings take effect when sound is set up, so it is shut down and started again
        // after each change.
        snd_term();
        ASSERT_TRUE(snd_init());
        EXPECT_EQ(snd_out_facts().wanted_buffers, test.buffers) << test.count << " " << test.size;
        EXPECT_EQ(snd_out_facts().buffer_size, test.bytes) << test.count << " " << test.size;
    }
}

// Stereo MACE whose channels hold the same bytes: each buffer must take whole byte pairs of both channels, or the
// channels drift apart after the first buffer.
TEST_F(SoundIcons, StereoMaceKeepsItsChannelsApartOverEveryBufferSize) {
    // 16384 divides evenly into groups of four bytes and 65535 does not, so the second size tests
    // how a buffer is cut down to whole groups.
    for (const char* size : {"16384", "65535"}) {
        SoundHeader header = pcm_header();
        header.channels = 2;
        header.compression = SoundCompression::mace3;
        header.chunk_size = 4096;
        Bytes stored(40000);
        // Bytes 0 and 2 of each group of four are equal, and so are bytes 1 and 3, so each channel
        // gets the same pair. The value changes from group to group, which makes a shift between
        // the channels visible.
        for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>((i / 4) * 37 + (i % 2) * 101 + 11);
        PieceBuilder piece;
        piece.root().add(piece.sound("Duet", header, stored));
        Player player{piece};
        ASSERT_TRUE(ini_put_string("SoundBuffers", "buffer.size", size));
        // The player already exists, so sound is started again to take up the buffer size, before
        // the piece runs.
        snd_term();
        ASSERT_TRUE(snd_init());
        player.ui.host.set_audio_format({11025, 2});
        player.run();
        // 40000 bytes become 120000 samples, or 60000 for each channel, which last about 5.4
        // seconds.
        play_for(player, 6000);
        EXPECT_TRUE(player.alerts.empty());
        const auto* stream = played(player);
        ASSERT_NE(stream, nullptr);
        // Each stored byte unpacks to three samples. The exact size also shows that nothing was
        // lost or added at the edges of buffers and records.
        ASSERT_EQ(stream->played.size(), stored.size() * 3) << size;
        for (size_t frame = 0; frame < stream->played.size() / 2; ++frame) {
            // Asserted so that the loop ends at the first difference and does not report
            // thousands.
            ASSERT_EQ(stream->played[2 * frame + 1], stream->played[2 * frame]) << "frame " << frame << " of " << size;
        }
    }
}

// The chunks of a RIFF wave file that a Sound icon's header and samples come from.
struct WaveFile {
    ByteSpan format;
    ByteSpan samples;
};
WaveFile chunks_of(ByteSpan file) {
    WaveFile wave;
    ByteReader in{file};
    // Passes over the RIFF header: a four-byte id, a four-byte size and the word WAVE.
    in.skip(12);
    // A chunk starts with an id and a size of four bytes each, so fewer than 8 bytes left cannot
    // hold another one.
    while (in.ok() && in.remaining() >= 8) {
        const std::string_view id = text_of(in.bytes(4));
        const uint32_t size = in.u32();
        // A size that reaches past the end of the file is cut to what is there.
        const ByteSpan body = in.bytes(std::min<size_t>(size, in.remaining()));
        // RIFF pads a chunk of odd length with one byte that its size does not count. Without the
        // skip the next id would be read one byte off.
        if (size % 2) in.skip(1);
        if (id == "fmt ") wave.format = body;
        if (id == "data") wave.samples = body;
    }
    return wave;
}

// ADPCM written by the `ffmpeg` command is heard as that command decodes it.
TEST_F(SoundIcons, AdpcmPlaysAsTheEncodersOwnDecoderHearsIt) {
    const ScratchFolder folder;
    const std::string wav = (folder / "tone.wav").string();
    const std::string raw = (folder / "tone.raw").string();
    const std::string make =
        "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=11025:duration=0.5 "
        "-ac 2 -c:a adpcm_ms " +
        wav + " && ffmpeg -loglevel error -y -i " + wav + " -f s16le -c:a pcm_s16le " + raw;
    // The test needs the command on the machine's path. The && makes the exit status nonzero if
    // either the encoding or the decoding fails.
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string file = folder.read("tone.wav");
    const std::string reference = folder.read("tone.raw");
    // The spans in wave refer to the string file, which stays alive to the end of the test.
    const WaveFile wave = chunks_of({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    // The fields read below take 18 bytes, and ADPCM must have some extra format bytes after them.
    ASSERT_GE(wave.format.size(), 20u);

    ByteReader format{wave.format};
    // The two bytes skipped are the format tag. The skip of 8 further down passes the sample rate
    // and the average byte rate, whose place in the header is filled by pcm_header.
    format.skip(2);
    SoundHeader header = pcm_header();
    header.format_kind = SoundFormatKind::adpcm;
    header.channels = static_cast<uint8_t>(format.u16());
    format.skip(8);
    header.block_align = format.u16();
    header.bits_per_sample = static_cast<uint8_t>(format.u16());
    const uint16_t extra = format.u16();
    const ByteSpan coefficients = format.bytes(extra);
    // The coefficients are copied into the header, because the decoder needs those the file was
    // encoded with.
    header.format_extra.assign(coefficients.begin(), coefficients.end());
    header.chunk_size = 2048;

    PieceBuilder piece;
    piece.root().add(piece.sound("Tone", header, wave.samples));
    Player player{piece};
    // Same rate and channels as the tone, so that no conversion stands between the decoder and the
    // comparison.
    player.ui.host.set_audio_format({11025, 2});
    player.run();
    play_for(player, 1000);
    EXPECT_TRUE(player.alerts.empty());
    const auto* stream = played(player);
    ASSERT_NE(stream, nullptr);
    std::vector<int16_t> expected(reference.size() / 2);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The reference holds 16-bit samples, low byte first: 34 12 is 0x1234. Each char becomes
        // unsigned before the two are joined, or a low byte above 0x7F would be sign-extended and
        // overwrite the high one.
        expected[i] = static_cast<int16_t>(static_cast<uint8_t>(reference[2 * i]) |
                                           static_cast<uint8_t>(reference[2 * i + 1]) << 8);
    }
    EXPECT_EQ(stream->played, expected);
}

TEST_F(SoundIcons, WithoutTheCodecModuleACompressedSoundIsSkippedWithAlert90) {
    // Replaces the path set by SetUp with one where no module exists; TearDown clears it again.
    snd_codec_set_module_path("/nonexistent/sound_codecs.so");
    SoundHeader header = pcm_header();
    header.compression = SoundCompression::mace6;
    PieceBuilder piece;
    piece.root().add(piece.sound("Voice", header, ramp(600)));
    piece.root().add(calc("After"));
    Player player{piece};
    player.run();
    // The icon after the sound is passed as well, so a missing module costs the learner one alert
    // and that sound, not the piece.
    EXPECT_TRUE(ex_kernel_at_end());
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("\"specified sound driver can't be found\""), std::string::npos);
}

}  // namespace
}  // namespace qs::test
