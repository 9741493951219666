// A whole piece played from a damaged file, with a damaged records file, under the learner's input. The input is
//
//     u8 base, u16 piece length, the piece's bytes, u16 records length, the records' bytes, then the script
//
// where the base picks the sample course or a piece made by the builder, and the piece's and the records' bytes are
// patches ({u32 offset, u8 value}...) to the base's file and to its records after a short session; the last base
// takes the bytes as the files themselves. The script is a list of the learner's moves, clicks, keys and time
// passing, each followed by a bounded run of the player. Whatever the files and the input, the player neither
// crashes nor leaks, and closes the piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/flowline/selectors.h"
#include "presentation/stage/display_objects.h"
#include "support/player.h"

namespace qs {
namespace {

// A question of every kind the learner can answer, in a book of pages.
test::PieceBuilder questions() {
    test::PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    piece.variable("Answer");
    auto book = piece.root().add(test::framework("Book"));
    auto ask = book.add(test::interaction("Ask"));
    ask.add(test::response(ResponseType::button, "Next").branching(1).with_area(20, 20, 120, 50));
    ask.add(test::response(ResponseType::hot_spot, "Spot").with_area(200, 200, 260, 260));
    ask.add(test::response(ResponseType::text_entry, "yes|no").branching(1));
    ask.add(test::response(ResponseType::keypress, "a|Enter"));
    ask.add(test::response(ResponseType::keypress, "?"));
    book.add(test::wait("Page").with(selector::wait::ends_on_key, 1).with(selector::wait::ends_on_click, 1));
    auto choice = book.add(test::decision("Choose"));
    choice.add(test::display("One"));
    choice.add(test::map("Two"));
    piece.root().add(test::wait().with(selector::wait::ends_on_click, 1));
    return piece;
}

std::string host_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

struct Base {
    std::string piece;
    std::string records;
};

class Fixture {
public:
    Fixture() : player(questions()) {
        // The sample course's movie lies beside it, as the build writes it. Nobody answers a damaged piece's
        // dialogs, such as the one that asks for a movie file it cannot find: they are cancelled, as on a display
        // that nobody sees.
        player.drives.put("Lessons/CHIMES.AVI", host_file(SAMPLE_MOVIE));
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        for (std::string file : {host_file(SAMPLE_COURSE), text_of(questions().file())}) {
            // The records of a session that went a little way and was closed.
            (void)install(file, {});
            for (const Point at : {Point{60, 35}, Point{230, 230}}) {
                player.ui.host.click(stage(), player.ui.host_point(dsp_window(), at));
                player.run(run_limit);
            }
            player.close();
            bases.push_back({std::move(file), player.records()});
        }
    }

    // Puts the files in place of the piece's and opens it afresh.
    Error install(const std::string& piece, const std::string& records) {
        player.close();
        player.drives.put("Lessons/Piece.qpp", piece);
        player.drives.put("Learners/Piece.rec", records);
        return player.reopen();
    }

    host::HostWindow stage() const { return player.ui.host_of(dsp_window()); }

    // A piece's own endless loop is its author's; the player only has to stay responsive within it.
    static constexpr int run_limit = 300;

    test::Player player;
    std::vector<Base> bases;
};

std::string patched(std::string file, ByteReader patches) {
    while (patches.remaining() >= 5) {
        const uint32_t offset = patches.u32();
        const uint8_t value = patches.u8();
        if (!file.empty()) file[offset % file.size()] = static_cast<char>(value);
    }
    return file;
}

void play(Fixture& fixture, ByteReader& script) {
    constexpr int most_moves = 48;
    test::Player& player = fixture.player;
    host::ScriptedHost& host = player.ui.host;
    const auto at = [&] {
        const Point client{static_cast<int16_t>(script.u16() % 700), static_cast<int16_t>(script.u16() % 520)};
        return player.ui.host_point(dsp_window(), client);
    };
    for (int move = 0; move < most_moves && script.remaining() > 0; ++move) {
        if (dsp_window() == WindowId{}) return;
        switch (script.u8() % 8) {
            case 0: host.move_mouse(fixture.stage(), at()); break;
            case 1: host.press(fixture.stage(), at()); break;
            case 2: host.release(fixture.stage(), at()); break;
            case 3: host.click(fixture.stage(), at()); break;
            case 4: {
                const uint8_t virtual_key = script.u8();
                host.set_modifiers(script.u8() & 0x07);
                host.key_down(fixture.stage(), virtual_key);
                host.key_up(fixture.stage(), virtual_key);
                host.set_modifiers(0);
                break;
            }
            case 5: {
                const char typed = static_cast<char>(script.u8());
                host.type(fixture.stage(), std::string_view{&typed, 1});
                break;
            }
            case 6: host.advance(script.u16()); break;
            default: player.step(script.u8() % 32); break;
        }
        player.run(Fixture::run_limit);
    }
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    // Destroyed at exit like the player, before the tables it stands on.
    static Fixture fixture_object;
    Fixture& fixture = fixture_object;
    ByteReader in{ByteSpan{data, size}};
    const size_t base = in.u8() % (fixture.bases.size() + 1);
    const ByteSpan piece_bytes = in.bytes(std::min<size_t>(in.u16(), in.remaining()));
    const ByteSpan record_bytes = in.bytes(std::min<size_t>(in.u16(), in.remaining()));
    std::string piece{piece_bytes.begin(), piece_bytes.end()};
    std::string records{record_bytes.begin(), record_bytes.end()};
    if (base < fixture.bases.size()) {
        piece = patched(fixture.bases[base].piece, ByteReader{piece_bytes});
        records = patched(fixture.bases[base].records, ByteReader{record_bytes});
    }
    if (!failed(fixture.install(piece, records))) {
        fixture.player.run(Fixture::run_limit);
        play(fixture, in);
    }
    fixture.player.close();
    return 0;
}
