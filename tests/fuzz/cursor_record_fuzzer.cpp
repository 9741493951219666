// Any bytes as the cursor record of a piece: every item that reads as a cursor writes back to bytes that read the
// same, and the player makes the file's cursors, shows one of them and frees them all.
#include <cstddef>
#include <cstdint>

#include "foundation/containers/tagged_group.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/stored_cursor.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"
#include "support/ui_session.h"

namespace {

constexpr qs::RecordNumber cursor_record = 900;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void round_trip(qs::ByteSpan item) {
    const std::optional<qs::StoredCursor> cursor = qs::StoredCursor::decode(item);
    if (!cursor) return;
    qs::ByteWriter out;
    cursor->encode(out);
    check(qs::StoredCursor::decode(out.view()) == cursor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qs::ByteSpan bytes{data, size};
    round_trip(bytes);

    qs::test::UiSession ui;
    qs::test::FlowlineSession flowline;
    qs::test::PieceBuilder piece;
    piece.root().add(qs::test::display("Shown"));
    std::map<qs::RecordNumber, qs::Bytes> records = piece.records();
    qs::WorldHeader header = qs::WorldHeader::decode(records[qs::world_header_record]);
    header.words[qs::header_word::cursors] = cursor_record;
    records[qs::world_header_record] = qs::test::encode_world_header(header);
    records[cursor_record] = qs::copy_of(bytes);
    if (flowline.open(qs::running_piece_world, std::move(records)) != qs::Error::none) return 0;

    if (auto group = qs::mg_from_bytes(bytes)) {
        (void)qs::mg_for_each(*group, [](uint16_t, qs::MutableByteSpan item, bool&) {
            round_trip(item);
            return true;
        });
        qs::mg_free(*group);
    }
    check(qs::cur_init());
    qs::cur_load_file_cursors(qs::running_piece_world);
    qs::cur_sf_set_hook(51);
    qs::cur_free_file_cursors(qs::running_piece_world);
    check(qs::cur_get_current() == qs::arrow_cursor);
    qs::cur_term();
    return 0;
}
