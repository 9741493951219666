// Any bytes as a Sound icon's records: the first two bytes give the header record's length, the rest is the header
// and then the samples, cut into up to four data records at lengths the next bytes choose. A header that reads
// writes back to bytes that read the same, and the player plays whatever it makes of it, or says it cannot.
#include <cstddef>
#include <cstdint>

#include "engine/icons/sound_icons.h"
#include "foundation/containers/sets.h"
#include "media/sound/sound_decoding.h"
#include "media/sound/sound_header.h"
#include "support/player.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    if (size < 2) return 0;
    ByteReader in{ByteSpan{data, size}};
    const size_t header_length = std::min<size_t>(in.u16() % 512, in.remaining());
    const ByteSpan header = in.bytes(header_length);
    if (const auto decoded = SoundHeader::decode(header)) {
        const Bytes encoded = decoded->encode();
        // Compared as bytes: a stored rate may be a NaN, which equals nothing.
        const auto again = SoundHeader::decode(encoded);
        check(again && again->encode() == encoded);
    }

    test::PieceBuilder piece;
    Set32 list;
    (void)set_add32(list, 0);
    (void)set_add32(list, piece.add_record(Bytes(header.begin(), header.end())));
    for (int record = 0; record < 4 && in.remaining() > 0; ++record) {
        const size_t length = record == 3 ? in.remaining() : std::min<size_t>(in.u8() * 64u, in.remaining());
        const ByteSpan part = in.bytes(length);
        (void)set_add32(list, piece.add_record(Bytes(part.begin(), part.end())));
    }
    ByteWriter out;
    set_encode(out, list);
    piece.root().add(test::icon_of(IconKind::sound, "Fuzzed").with_property(tag::icon::chunk_list, out.take()));

    snd_codec_set_module_path(SOUND_CODECS_MODULE);
    {
        test::Player player{piece};
        player.run(200);
        for (int step = 0; step < 10; ++step) player.advance(200).run(200);
    }
    snd_codec_set_module_path({});
    return 0;
}
