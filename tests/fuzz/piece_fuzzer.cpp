// Arbitrary bytes opened as a piece and walked: its flowline, its icons' options, titles, properties and library
// links. Either the bytes are the piece's records ({u16 number, u16 length, bytes}...), or they patch the records of
// a small piece made by the builder ({u8 record, u16 offset, u8 value}...), which reaches deeper.
#include <cstddef>
#include <cstdint>

#include "foundation/flowline/chunk_list.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "support/flowline_session.h"

namespace qs {
namespace {

// Nests several kinds of icon, with a linked icon, a library icon and a library link beside them,
// so that a patched byte can damage many different structures.
std::map<RecordNumber, Bytes> base_piece() {
    test::PieceBuilder piece;
    auto lesson = piece.root().add(test::map("Lesson"));
    auto book = lesson.add(test::framework("Book"));
    book.add_entry(test::display("Banner").with_property(tag::icon::chunk_list, {2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
    auto question = book.add(test::interaction("Question").with_kind_byte(7, 0x0C));
    question.add(test::response(ResponseType::hot_spot, "Spot").with_common_byte(1, 0x80));
    question.add(test::response(ResponseType::conditional, "x > 1"));
    book.add(test::display("Linked").linked(1).with_number(260));
    piece.library_root().add(test::calc("Shared").with_link_name("shared"));
    piece.link({first_library_number, 9, IconKind::display, "logo"});
    piece.library({'l', 'i', 'b'});
    return piece.records();
}

std::map<RecordNumber, Bytes> records_from(ByteSpan bytes) {
    std::map<RecordNumber, Bytes> records;
    ByteReader in{bytes};
    // The first byte selects the form: 0 patches the built piece, and any other value takes the
    // rest as whole records.
    if (in.u8() == 0) {
        // Built once and copied for each input, so patches never carry over from one input to the
        // next and a failing input can be repeated alone.
        static const std::map<RecordNumber, Bytes> base = base_piece();
        records = base;
        while (in.remaining() >= 4) {
            const uint8_t which = in.u8();
            const uint16_t offset = in.u16();
            const uint8_t value = in.u8();
            // Both numbers wrap, so every patch finds a target: offset 14 in a 12-byte record
            // changes byte 2. Empty records are passed over, as the remainder by zero would be
            // undefined. Patches change values only, never a record's length or the number of
            // records.
            auto record = records.begin();
            std::advance(record, which % records.size());
            if (!record->second.empty()) record->second[offset % record->second.size()] = value;
        }
        return records;
    }
    while (in.remaining() >= 4) {
        const uint16_t number = in.u16();
        const ByteSpan data = in.bytes(std::min<size_t>(in.u16(), in.remaining()));
        // A number that occurs twice keeps the later bytes.
        records[number] = copy_of(data);
    }
    return records;
}

// Results are mostly thrown away: the point is that each query on a damaged icon returns at all,
// whatever it answers.
void read_icon(IconId icon) {
    for (uint32_t code : {0x0u, 0x4u, 0x5u, 0x6u, 0x7u, 0x9u, 0x1000430u, 0x20A0780u, 0x3090002u, 0x4050002u}) {
        (void)nd_get_property(icon, PropertySelector{code});
    }
    uint8_t raw[4];
    (void)nd_get_property_bytes(icon, selector::response::cursor, raw);
    ResponseRect rect;
    (void)nd_get_response_rect(icon, rect);
    (void)nd_get_resp_area_flag(icon);
    (void)nd_prev_sibling(icon);
    (void)nd_child_position(icon);
    (void)nd_is_branch(icon);
    (void)nd_get_link_name(icon, 64);
    (void)lib_resolve_icon(icon);
    // The title just read is used as the search key below, so the lookup meets whatever damaged or
    // duplicate names the piece holds.
    const std::string title = nd_icon_title(icon, 80);
    bool unique = false;
    (void)nd_find_by_name(world_of(icon), title, 0, &unique);
    if (const auto chunks = nd_open_chunks(icon)) {
        for (uint16_t n = 0; n <= chk_count(*chunks) + 1u; ++n) (void)chk_load_detached(*chunks, n);
    }
    // The one access here that is marked as a change, so the walk is not purely reading; an icon
    // whose property cannot be locked is skipped.
    if (PropertyAccess access = nd_lock_prop(icon, 20)) access.mark_changed();
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    test::FlowlineSession session;
    if (failed(session.open(running_piece_world, records_from({data, size})))) return 0;
    // Comes before the walks because read_icon resolves library links and the last walk goes
    // through the library icons.
    lib_open_world_libraries(running_piece_world, false, true);
    const IconId root = icon_id(running_piece_world, icon_number::root);
    // A stored tree may be huge; the first icons of each walk show the faults as well.
    for (WalkMode mode : {WalkMode::descendants, WalkMode::every_icon, WalkMode::descendants_then_self}) {
        // Renewed for each mode. The 200th icon brings it to 0 and ends that walk, so the three
        // modes together read at most 600 icons.
        int budget = 200;
        (void)nd_walk(root, mode, [&budget](IconId icon) {
            read_icon(icon);
            return --budget > 0;
        });
    }
    (void)nd_walk(root, WalkMode::library_icons, [](IconId icon) { return nd_get_kind(icon) != IconKind::calc; });
    (void)fg_set(RecordRef{running_piece_world, 900}, 4, {data, std::min<size_t>(size, 8)});
    return 0;
}
