// A piece's word indexes as anyone may have changed them: the text index (a word set for each icon) and the keyword
// index (a keyword list for each icon) of a small piece are patched ({u8 index, u16 offset, u8 value}...) when the
// first byte is even, or replaced by the input (u16 length and the text index, then the keyword index) when it is
// odd. Whatever the records hold, every icon's elements load or are refused, and searches that ask the index, with
// and without confirming its answers, by plain words, wildcards and boolean expressions, run to their end.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/flowline/world_header.h"
#include "presentation/search/find_engine.h"
#include "presentation/search/icon_index.h"
#include "presentation/search/word_index.h"
#include "support/flowline_session.h"
#include "support/ui_session.h"
#include "support/word_sets.h"

namespace qs {
namespace {

// Displays 7, 9 (in Map 8) and 10 with texts in the index, two of them with keywords too; icon 300, in the next icon
// group, has an index record of its own.
std::map<RecordNumber, Bytes> base_piece() {
    test::PieceBuilder piece;
    const auto red = test::add_text_display(piece, piece.root(), "Red", {"a red apple", "The cat sat"});
    piece.keywords(red.number(), {"fruit", "colour red"});
    auto inside = piece.root().add(test::map("Inside"));
    const auto pear = test::add_text_display(piece, inside, "Pear", {"a pear alone, running"});
    piece.keywords(pear.number(), {"pear"});
    test::add_text_display(piece, piece.root(), "Far", {"far away horses"});
    piece.root().add(test::display("Other").with_number(300));
    piece.indexed_text(300, "distant words");
    return piece.records();
}

struct Base {
    std::map<RecordNumber, Bytes> records = base_piece();
    const WorldHeader header = WorldHeader::decode(records.at(world_header_record));
    // The text and keyword index records of the first icon group.
    const RecordNumber indexes[2] = {header.record(header_word::text_index(0)),
                                     header.record(header_word::keyword_index(0))};
};

std::map<RecordNumber, Bytes> records_from(ByteReader in) {
    static const Base base;
    std::map<RecordNumber, Bytes> records = base.records;
    if (in.u8() % 2 == 0) {
        while (in.remaining() >= 4) {
            Bytes& record = records[base.indexes[in.u8() % 2]];
            const uint16_t offset = in.u16();
            const uint8_t value = in.u8();
            if (!record.empty()) record[offset % record.size()] = value;
        }
    } else {
        const ByteSpan text = in.bytes(std::min<size_t>(in.u16(), in.remaining()));
        records[base.indexes[0]] = copy_of(text);
        records[base.indexes[1]] = copy_of(in.bytes(in.remaining()));
    }
    return records;
}

// Every hit, to a bound well past what the piece holds.
void search(const SearchRequest& request) {
    SearchState state;
    int hits = 0;
    if (srch_begin(state, request)) {
        while (hits < 64 && srch_continue(state)) ++hits;
    }
    srch_end(state);
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    static test::UiSession ui;  // the find engine looks for Ctrl+Break between icons
    test::FlowlineSession session;
    if (failed(session.open(1, records_from(ByteReader{ByteSpan{data, size}})))) return 0;

    for (const IconNumber number : {7, 8, 9, 10, 11, 300, 301}) {
        const IconId icon = icon_id(1, number);
        (void)srch_load_word_set(icon);
        if (const Result<Bytes> keywords = srch_load_icon_index(icon, IconIndexKind::keywords)) {
            (void)srch_keywords(*keywords);
        }
        WordIndexContext index;
        for (const char* query : {"red", "running", "far* apple", ""}) (void)index.may_contain(icon, query);
    }

    for (const bool confirming : {false, true}) {
        SearchRequest request;
        request.confirm_index_hits = confirming;
        request.keyword_lists = true;
        for (const char* pattern : {"red", "runs", "pea*"}) {
            request.pattern = pattern;
            search(request);
        }
        request.boolean_mode = true;
        request.pattern = "pear & !apple | red";
        search(request);
    }
    return 0;
}
