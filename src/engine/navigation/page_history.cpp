/*
 * Keeps the entered pages in a fixed array with a count and a cursor, and stores them with the
 * session. ex_hist_add_page appends and puts the cursor on the newest entry, while ex_hist_go_back
 * moves the cursor alone. The saved form is a small block of counters plus a chunk with the whole
 * array; new_session creates the chunk that later saves write to.
 */
#include "engine/navigation/page_history.h"

#include <algorithm>
#include <array>

#include "engine/session/user_records.h"
#include "platform/os/bytes.h"

namespace qs {

namespace {

// 100 pages of 4 bytes make 400. encode_pages writes 4 bytes a page and restore insists on this
// exact size, so the two have to agree.
constexpr uint32_t array_bytes = page_history_capacity * sizeof(IconId);

struct PageHistory {
    std::array<IconId, page_history_capacity> pages{};
    uint32_t count = 0;
    int32_t cursor = 0;
    ChunkNumber chunk = ChunkNumber::none;
};
PageHistory history;

Bytes encode_pages() {
    ByteWriter out;
    for (const IconId page : history.pages) out.i32(page);
    return out.take();
}

void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    out.u32(0).u32(array_bytes).u32(history.count).u32(page_history_capacity);
    out.i32(history.cursor).u16(static_cast<uint16_t>(history.chunk));
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

Error restore(ByteSpan block) {
    ByteReader in{block};
    in.skip(4);
    const uint32_t size = in.u32();
    const uint32_t count = in.u32();
    const uint32_t capacity = in.u32();
    // With 5 pages the cursor may be -1 to 4. An empty history still allows 0, its starting value,
    // hence the bound of at least 1.
    const int32_t cursor = in.i32();
    const ChunkNumber chunk{in.u16()};
    // After a move back past the oldest page the cursor stands at -1.
    if (size != array_bytes || capacity != page_history_capacity || count > page_history_capacity || cursor < -1 ||
        cursor >= static_cast<int32_t>(std::max(count, 1u))) {
        return session_error::size_mismatch;
    }
    const Result<Bytes> stored = ex_rec_read_saved_chunk(chunk);
    if (!stored) return stored.error();
    if (stored->size() != array_bytes) return session_error::size_mismatch;
    // Built apart and assigned last, so a failure leaves the current history untouched.
    PageHistory restored;
    ByteReader pages{*stored};
    for (IconId& page : restored.pages) page = pages.i32();
    restored.count = count;
    restored.cursor = cursor;
    restored.chunk = chunk;
    history = restored;
    return Error::none;
}

}  // namespace

Error ex_hist_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session: {
            history = PageHistory{};
            history.chunk = ex_rec_new_chunk();
            message.size = page_history_block_size;
            write_block(message.block);
            if (history.chunk == ChunkNumber::none) return Error::out_of_memory;
            // The empty array is stored at once, so a restore finds a chunk of the right size even
            // before the first save.
            return ex_rec_write_chunk(history.chunk, encode_pages());
        }
        case ModuleCode::restore:
            if (message.size != page_history_block_size || message.block.size() < size_t{page_history_block_size}) {
                return session_error::size_mismatch;
            }
            return restore(message.block);
        case ModuleCode::save: write_block(message.block); return ex_rec_write_chunk(history.chunk, encode_pages());
        case ModuleCode::end_session: history = PageHistory{}; return Error::none;
        case ModuleCode::discard:
            ex_rec_delete_chunk(history.chunk);
            history = PageHistory{};
            return Error::none;
        default: return Error::none;
    }
}

// Steps back do not shorten the list: with A, B, C and the cursor on B, entering D gives A, B, C,
// D, and the next step back returns C.
bool ex_hist_add_page(IconId page, bool skip) {
    if (skip) return false;
    if (history.count != 0 && history.pages[history.count - 1] == page) {
        history.cursor = static_cast<int32_t>(history.count - 1);
        return true;
    }
    if (history.count == page_history_capacity) {
        std::copy(history.pages.begin() + 1, history.pages.end(), history.pages.begin());
        --history.count;
        if (history.cursor != 0) --history.cursor;
    }
    history.pages[history.count++] = page;
    history.cursor = static_cast<int32_t>(history.count - 1);
    return true;
}

IconId ex_hist_page_back(int32_t n) {
    if (n <= 0 || static_cast<uint32_t>(n) > history.count) return 0;
    return history.pages[history.count - static_cast<uint32_t>(n)];
}

// With three pages and the cursor at 2, successive calls return entry 1, entry 0, then no page
// with the cursor at -1, where further calls leave it.
IconId ex_hist_go_back() {
    if (history.count == 0) return 0;
    const int32_t c = history.cursor;
    history.cursor = std::max(c - 1, -1);
    if (c - 1 < 0 || c - 1 >= static_cast<int32_t>(history.count)) return 0;
    return history.pages[static_cast<size_t>(c - 1)];
}

// Keeps the chunk number, so later saves still have a chunk to write to.
void ex_hist_clear() {
    history.pages.fill(0);
    history.count = 0;
    history.cursor = 0;
}

size_t ex_hist_count() { return history.count; }

int32_t ex_hist_cursor() { return history.cursor; }

}  // namespace qs
