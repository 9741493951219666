// A learner's session resumed from records that anyone may have changed: the blocks of the session record and the
// chunks of the kernel, the per-icon data and the jump queue are replaced by the input, the header made to fit, and
// the session resumed. Whatever the bytes, it is refused or resumed, and a resumed session steps and saves again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/icons/icon_types.h"
#include "engine/session/session.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/selectors.h"
#include "support/player.h"

namespace qs {
namespace {

// A piece with a Decision, a Framework and a Wait, whose session waits in the Framework's page.
test::PieceBuilder piece() {
    test::PieceBuilder built;
    built.setting(selector::piece::resumes, 1);
    auto choice = built.root().add(test::decision("Choose"));
    choice.add(test::map("One"));
    choice.add(test::map("Two"));
    auto book = built.root().add(test::framework("Book"));
    book.add_entry(test::calc("Set up"));
    book.add(test::wait("Page").with(selector::wait::ends_on_key, 1));
    return built;
}

struct Fixture {
    Fixture() : player(piece()) {
        player.run();
        (void)ex_session_save(true);
        saved = player.records();
        ex_session_end();
    }
    test::Player player;
    std::string saved;
};

// Items of the input: u16 chunk, u16 tag (0: the whole chunk), u16 length and the bytes.
void apply(ByteReader& in) {
    while (in.remaining() >= 6) {
        const auto chunk = ChunkNumber{static_cast<uint16_t>(in.u16() % 12)};
        const uint16_t tag = in.u16();
        const ByteSpan bytes = in.bytes(std::min<size_t>(in.u16(), in.remaining()));
        if (tag == 0) {
            (void)ex_rec_write_chunk(chunk, bytes);
        } else {
            (void)ex_rec_set_field(chunk, tag, bytes);
        }
    }
    // A header that fits the changed kernel block: the check value keeps out mistakes, not intent.
    Bytes kernel(kernel_block_size);
    const size_t length = ex_rec_get_field(session_chunk, static_cast<uint16_t>(ModuleSlot::kernel), kernel);
    kernel.resize(length);
    ByteWriter header;
    ex_session_header_for(kernel).encode(header);
    (void)ex_rec_set_field(session_chunk, session_header_tag, header.view());
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    // Destroyed at exit like the player, before the tables it stands on.
    static Fixture fixture_object;
    Fixture* const fixture = &fixture_object;
    fixture->player.drives.put("Learners/Piece.rec", fixture->saved);
    const FileSpec records{test::Player::records_path};
    if (failed(ex_rec_open_store(&records))) return 0;
    ByteReader in{ByteSpan{data, size}};
    apply(in);
    (void)ex_rec_save_store();
    ex_rec_close_store();
    if (!failed(ex_session_resume(records, true))) {
        fixture->player.step(50);
        (void)ex_session_save(true);
        ex_session_end();
    }
    return 0;
}
