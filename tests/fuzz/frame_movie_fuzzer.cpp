// Any bytes as a Movie icon's frame movie: the first 22 bytes are its movie data (a frame movie whatever its type
// word says, at most 64 frames), the next two give the length of the frame index, and the rest is cut into up to
// four chunks of frame bits. The player shows, seeks and plays whatever it makes of it, or shows nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/containers/sets.h"
#include "media/movies/frame_movie.h"
#include "support/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    if (size < MovieData::frame_movie_size + 2) return 0;
    ByteReader in{ByteSpan{data, size}};
    const ByteSpan stored = in.bytes(MovieData::frame_movie_size);
    Bytes movie_data(stored.begin(), stored.end());
    ByteWriter type;
    type.u16(MovieData::frame_movie_type).u32(std::max<uint32_t>(1, movie_data[2] % 64u));
    std::copy_n(type.view().begin(), 6, movie_data.begin());

    const size_t index_length = std::min<size_t>(in.u16() % 4096, in.remaining());
    test::PieceBuilder piece;
    Set32 list;
    (void)set_add32(list, 0);
    const ByteSpan index = in.bytes(index_length);
    (void)set_add32(list, piece.add_record(Bytes(index.begin(), index.end())));
    for (int record = 0; record < 4 && in.remaining() > 0; ++record) {
        const size_t length = record == 3 ? in.remaining() : std::min<size_t>(in.u8() * 16u, in.remaining());
        const ByteSpan part = in.bytes(length);
        (void)set_add32(list, piece.add_record(Bytes(part.begin(), part.end())));
    }
    ByteWriter chunks;
    set_encode(chunks, list);
    piece.root().add(test::icon_of(IconKind::movie, "Fuzzed")
                         .with(selector::movie::play_mode, 1)
                         .with(selector::movie::concurrency, 1)
                         .with(selector::movie::draw_mode, data[size - 1] % 4u)
                         .with_property(tag::icon::frame_movie, movie_data)
                         .with_property(tag::icon::chunk_list, chunks.take()));

    test::Player player{piece};
    player.run(200);
    for (const char* seek : {"MediaSeek(IconID@\"Fuzzed\", 3)", "MediaSeek(IconID@\"Fuzzed\", 1)"}) {
        (void)player.calculate(seek);
        player.advance(50).run(200);
    }
    return 0;
}
