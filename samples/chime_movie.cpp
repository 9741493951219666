/*
 * Builds a complete AVI file in memory, drawing the pictures and computing the sound as it goes.
 * The frame number drives both: divided by the frames of a note it picks the bar and its tone, and
 * the remainder says how long ago the bar was struck, so picture and sound stay together. Small
 * helpers wrap bytes into chunks and lists, and chime_movie() joins the headers, the interleaved
 * frames and the index into one RIFF chunk. The sizes in the headers and the index come from the
 * constants below, so they hold only while the frame and sample writers produce exactly those
 * sizes.
 */
#include "chime_movie.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace qs::sample {

namespace {

constexpr int bar_count = 5;
// 30 / 5 = 6 frames for each note. The division must leave no remainder: with 32 frames, frame 30
// would give bar 30 / 6 = 5, past the end of notes.
constexpr uint32_t frames_per_note = chime_frames / bar_count;
constexpr uint32_t samples_per_frame = chime_sample_rate / chime_frame_rate;
constexpr uint32_t frame_bytes = uint32_t{chime_width} * chime_height * 3;  // rows of 240 pixels need no padding
constexpr uint32_t sample_bytes = samples_per_frame * 2;
// The bars, low to high: a pentatonic scale from the C above middle C.
constexpr double notes[bar_count] = {523.25, 587.33, 659.26, 783.99, 880.00};

constexpr uint32_t keyframe = 0x10;   // of an index entry
constexpr uint32_t has_index = 0x10;  // of the main header

Bytes chunk(std::string_view id, const Bytes& body) {
    ByteWriter out;
    out.text(id).u32(static_cast<uint32_t>(body.size())).bytes(body);
    // Chunks start at even offsets, and the padding byte is not counted in the size: a body of 5
    // bytes is written as 8 + 5 + 1 = 14 bytes with size 5.
    if (body.size() % 2) out.u8(0);
    return out.take();
}

Bytes list(std::string_view type, const std::vector<Bytes>& parts) {
    ByteWriter body;
    body.text(type);
    for (const Bytes& part : parts) body.bytes(part);
    return chunk("LIST", body.take());
}

Bytes stream_header(std::string_view type, uint32_t scale, uint32_t rate, uint32_t length, uint32_t buffer,
                    uint32_t sample_size) {
    ByteWriter out;
    out.text(type).u32(0).u32(0).u16(0).u16(0).u32(0);
    // Rate divided by scale is the number of units a second: 10 / 1 frames for the picture, 44100
    // / 2 = 22050 samples for the sound.
    out.u32(scale).u32(rate).u32(0).u32(length).u32(buffer).u32(0xFFFFFFFF).u32(sample_size);
    if (type == "vids") {
        out.i16(0).i16(0).i16(static_cast<int16_t>(chime_width)).i16(static_cast<int16_t>(chime_height));
    } else {
        // Takes the place of the four 16-bit numbers above, so both kinds of header have the same
        // length.
        out.zeros(8);
    }
    return chunk("strh", out.take());
}

Bytes headers() {
    ByteWriter main;
    main.u32(1000000 / chime_frame_rate).u32((frame_bytes + sample_bytes) * chime_frame_rate).u32(0).u32(has_index);
    main.u32(chime_frames).u32(0).u32(2).u32(frame_bytes + sample_bytes).u32(chime_width).u32(chime_height).zeros(16);

    ByteWriter picture;  // bottom-up rows, as a positive height says
    picture.u32(40).i32(chime_width).i32(chime_height).u16(1).u16(24).u32(0).u32(frame_bytes).zeros(16);
    ByteWriter sound;
    sound.u16(1).u16(1).u32(chime_sample_rate).u32(chime_sample_rate * 2).u16(2).u16(16).u16(0);

    // The order of the two stream lists numbers the streams: the picture is 00 and the sound 01,
    // as the chunk names in chime_movie() say.
    return list("hdrl", {chunk("avih", main.take()),
                         list("strl", {stream_header("vids", 1, chime_frame_rate, chime_frames, frame_bytes, 0),
                                       chunk("strf", picture.take())}),
                         list("strl", {stream_header("auds", 2, chime_sample_rate * 2, chime_frames * samples_per_frame,
                                                     sample_bytes, 2),
                                       chunk("strf", sound.take())})});
}

// A frame, bottom row first, blue first in each pixel.
Bytes frame(const ChimeLook& look, uint32_t n) {
    const int sounding = static_cast<int>(n / frames_per_note);
    const bool struck = n % frames_per_note == 0;
    std::vector<ColorRef> rows(size_t{chime_width} * chime_height, look.paper);
    // Right and bottom are exclusive, and nothing is clipped, so the callers must stay within the
    // picture.
    const auto fill = [&rows](int left, int top, int right, int bottom, ColorRef colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                rows[static_cast<size_t>(y) * chime_width + static_cast<size_t>(x)] = colour;
    };
    fill(12, 96, 228, 102, look.ink);  // the frame the bars lie on
    for (int bar = 0; bar < bar_count; ++bar) {
        const int left = 22 + bar * 42;
        const int height = 80 - bar * 9;
        // A struck bar sits 3 pixels lower for one frame: bar 0 goes from rows 18 to 96 to rows 21
        // to 99. It is drawn after the frame and so covers part of it.
        const int drop = bar == sounding && struck ? 3 : 0;
        fill(left, 98 - height + drop, left + 32, 98 + drop - 2, bar == sounding ? look.lit : look.bars);
        fill(left + 14, 98 - height + drop + 6, left + 18, 98 - height + drop + 10, look.ink);  // its peg
    }
    // The beater, over the bar it strikes and lifting off after the stroke.
    const int beater_x = 22 + sounding * 42 + 16;
    // The beater rises 2 pixels a frame. Over bar 0 it goes from row 10 to row 0, where its upper
    // half leaves the picture; the test for y >= 0 below cuts that off.
    const int beater_y = 98 - (80 - sounding * 9) - 8 - static_cast<int>(n % frames_per_note) * 2;
    for (int y = beater_y - 6; y <= beater_y + 6; ++y)
        for (int x = beater_x - 6; x <= beater_x + 6; ++x)
            if ((x - beater_x) * (x - beater_x) + (y - beater_y) * (y - beater_y) <= 36 && y >= 0)
                rows[static_cast<size_t>(y) * chime_width + static_cast<size_t>(x)] = look.ink;

    ByteWriter out;
    for (int y = chime_height - 1; y >= 0; --y) {
        for (int x = 0; x < chime_width; ++x) {
            const ColorRef colour = rows[static_cast<size_t>(y) * chime_width + static_cast<size_t>(x)];
            out.u8(blue_of(colour)).u8(green_of(colour)).u8(red_of(colour));
        }
    }
    return out.take();
}

// The sound of frame n: the tone of its bar, struck at the first frame of the note and dying away.
Bytes samples(uint32_t n) {
    const double frequency = notes[n / frames_per_note];
    ByteWriter out;
    for (uint32_t i = 0; i < samples_per_frame; ++i) {
        // Time runs on from the stroke and not from the start of the frame, so the tone has no
        // break between frames: frame 7 starts at 2205 / 22050 = 0.1 seconds.
        const double t = static_cast<double>((n % frames_per_note) * samples_per_frame + i) / chime_sample_rate;
        const double tone = std::sin(2 * M_PI * frequency * t) + 0.3 * std::sin(4 * M_PI * frequency * t);
        // The two sines add up to at most 1.3, so the peak stays below 11700 and fits 16 bits.
        // After the 0.6 seconds of a note the tone is down to about a tenth.
        out.i16(static_cast<int16_t>(std::lround(9000 * tone * std::exp(-4 * t))));
    }
    return out.take();
}

}  // namespace

Bytes chime_movie(const ChimeLook& look) {
    ByteWriter movie;
    ByteWriter index;
    // Written first because index offsets count from this word: the first picture is at 4, the
    // first sound at 4 + 8 + 86400 = 86412.
    movie.text("movi");
    for (uint32_t n = 0; n < chime_frames; ++n) {
        const Bytes picture = frame(look, n);
        const Bytes sound = samples(n);
        // The entry must be added before its chunk, while movie.size() is still the place where
        // that chunk will start.
        index.text("00db").u32(keyframe).u32(static_cast<uint32_t>(movie.size())).u32(frame_bytes);
        movie.bytes(chunk("00db", picture));
        index.text("01wb").u32(keyframe).u32(static_cast<uint32_t>(movie.size())).u32(sample_bytes);
        movie.bytes(chunk("01wb", sound));
    }
    ByteWriter body;
    body.text("AVI ").bytes(headers()).bytes(chunk("LIST", movie.take())).bytes(chunk("idx1", index.take()));
    return chunk("RIFF", body.take());
}

}  // namespace qs::sample
