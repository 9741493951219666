/*
 * Keeps a table from cursor ids to host cursors and remembers which id is current, so that callers
 * deal in ids while the host does the drawing. cursor_start has to run before a cursor can be
 * loaded, made or set; without the table those calls answer none. Standard ids enter the table
 * when first loaded and made ones when created, and set_cursor looks the id up there and hands the
 * result to the host. cursor_stop gives the made cursors back to the host and drops the table.
 */
#include "platform/ui/cursors.h"

#include <map>

#include "platform/ui/window_state.h"

namespace qs::ui {

using namespace detail;

namespace {

// Made cursors are numbered from here; below it the standard ids stand for themselves.
constexpr uint32_t first_made_cursor = 0x20000;

struct CursorTable {
    std::map<CursorId, host::HostCursor> cursors;
    uint32_t next_custom = first_made_cursor;
    CursorId current{};
};
CursorTable* table = nullptr;

// Several ids share one host shape: IDC_UPARROW and IDC_ICON come out as the arrow,
// IDC_APPSTARTING as wait.
std::optional<host::SystemCursor> system_cursor_of(StandardCursor id) {
    switch (id) {
        case IDC_ARROW:
        case IDC_UPARROW:
        case IDC_ICON: return host::SystemCursor::arrow;
        case IDC_IBEAM: return host::SystemCursor::ibeam;
        case IDC_WAIT:
        case IDC_APPSTARTING: return host::SystemCursor::wait;
        case IDC_CROSS: return host::SystemCursor::cross;
        case IDC_SIZE:
        case IDC_SIZEALL: return host::SystemCursor::size_all;
        case IDC_SIZENWSE: return host::SystemCursor::size_nwse;
        case IDC_SIZENESW: return host::SystemCursor::size_nesw;
        case IDC_SIZEWE: return host::SystemCursor::size_we;
        case IDC_SIZENS: return host::SystemCursor::size_ns;
        case IDC_NO: return host::SystemCursor::no;
        case IDC_HAND: return host::SystemCursor::hand;
        default: return std::nullopt;
    }
}

// An id that the table lacks reaches the host as HostCursor::none.
void show_current() {
    if (!table) return;
    const auto found = table->cursors.find(table->current);
    const bool shown = found != table->cursors.end();
    state().host->set_cursor(shown ? found->second : host::HostCursor::none);
}

}  // namespace

namespace detail {

void cursor_start() { table = new CursorTable(); }

void cursor_stop() {
    if (!table) return;
    // System cursors are left alone: the host is asked to destroy just the ids from
    // first_made_cursor up.
    for (const auto& [id, cursor] : table->cursors)
        if (raw(id) >= first_made_cursor) state().host->destroy_cursor(cursor);
    delete table;
    table = nullptr;
}

}  // namespace detail

CursorId load_cursor(StandardCursor id) {
    const auto system = system_cursor_of(id);
    if (!system || !table) return CursorId::none;
    const CursorId cursor{id};
    if (!table->cursors.count(cursor)) table->cursors[cursor] = state().host->system_cursor(*system);
    return cursor;
}

CursorId create_cursor(Size size, Point hot_spot, std::span<const uint8_t> and_mask,
                       std::span<const uint8_t> xor_mask) {
    if (!table) return CursorId::none;
    const host::CursorImage image{size, hot_spot, and_mask, xor_mask};
    const auto made = state().host->create_cursor(image);
    if (!made) return CursorId::none;
    // A number is taken after the host has succeeded, and destroy_cursor does not hand it back, so
    // a destroyed id is not given to the next cursor: the first is 0x20000, the second 0x20001.
    const CursorId cursor{table->next_custom++};
    table->cursors[cursor] = *made;
    return cursor;
}

bool destroy_cursor(CursorId cursor) {
    if (!table || raw(cursor) < first_made_cursor) return false;
    const auto found = table->cursors.find(cursor);
    if (found == table->cursors.end()) return false;
    state().host->destroy_cursor(found->second);
    table->cursors.erase(found);
    if (table->current == cursor) table->current = CursorId::none;
    return true;
}

CursorId set_cursor(CursorId cursor) {
    if (!table) return CursorId::none;
    const CursorId previous = std::exchange(table->current, cursor);
    if (previous != cursor) show_current();
    return previous;
}

CursorId current_cursor() { return table ? table->current : CursorId::none; }

Point cursor_position() { return state().mouse; }

}  // namespace qs::ui
