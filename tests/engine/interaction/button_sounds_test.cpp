/*
 * Builds a custom button whose pressed state alone has a sound and checks that asking for the
 * normal state plays nothing while the pressed state starts it. The test then advances the clock
 * until playback ends and looks at what reached the audio stream. The codec module is set before
 * the sound is used and unloaded at the end.
 */
#include "engine/interaction/button_sounds.h"

#include <gtest/gtest.h>

#include "engine/icons/sound_icons.h"
#include "media/sound/sound_decoding.h"
#include "support/player.h"

namespace qs::test {
namespace {

TEST(ButtonSounds, PressingPlaysTheSoundOfThePressedState) {
    snd_codec_set_module_path(SOUND_CODECS_MODULE);
    SoundHeader header;
    header.channels = 1;
    header.default_align_bits = 8;
    header.bits_per_sample = 8;
    header.rate_code = 3;
    const Bytes samples(500, 0x90);

    PieceBuilder piece;
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    // Item 3 of the sound record is state 2's sound.
    const RecordNumber sounds = piece.add_field_record({{3, piece.sound_chunks(header, samples)}});
    ButtonRecord button;
    button.flags = button_flag::custom;
    button.sound_record = sounds;
    button.state(DrawingState::pressed).parts = part_bit::has_sound;
    piece.button(40, button);
    Player player{piece};
    player.ui.host.set_audio_format({11025, 1});
    player.run();

    EXPECT_FALSE(btn_play_state_sound(btn_make_id(1, 40), DrawingState::normal));
    EXPECT_FALSE(snd_is_playing());
    EXPECT_TRUE(btn_play_state_sound(btn_make_id(1, 40), DrawingState::pressed));
    EXPECT_TRUE(snd_is_playing());
    for (int t = 0; t < 500; t += 50) player.advance(50).run();
    EXPECT_FALSE(snd_is_playing());
    const auto* stream = player.ui.host.stream(host::AudioStream{1});
    ASSERT_NE(stream, nullptr);
    EXPECT_GE(stream->played.size(), samples.size());
    // The stored samples are unsigned 8-bit values around 128 and the stream takes signed 16-bit
    // ones: 0x90 is 144, 16 above the middle, and 16 * 256 gives 4096.
    EXPECT_EQ(stream->played.front(), static_cast<int16_t>((0x90 - 128) * 256));
    snd_codec_unload();
    snd_codec_set_module_path({});
}

}  // namespace
}  // namespace qs::test
