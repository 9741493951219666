/*
 * Turns cursor references into platform handles and keeps track of which cursor is up. One table,
 * made by cur_init and dropped by cur_term, holds the handles, the base and current references and
 * the hide count; without it, setting a cursor by reference or number does nothing. A reference
 * goes through show to a handle and on to cur_set_handle, which puts up no cursor while hidden.
 * The base is what the screen returns to and the current reference is the last one set, so a
 * temporary cursor is up while the two differ.
 */
#include "presentation/stage/cursors.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "platform/os/bytes.h"
#include "platform/os/integers.h"
#include "platform/ui/cursors.h"
#include "presentation/stage/program_artwork.h"
#include "presentation/stage/stored_cursor.h"

namespace qs {

namespace {

// The kinds that are the program's own cursors, by their resource numbers.
constexpr int32_t hand_cursor_resource = 123;
constexpr int32_t cross_cursor_resource = 122;
constexpr int32_t move_cursor_resource = 120;
constexpr int32_t pen_cursor_resource = 121;

struct CursorTable {
    CursorRef current = arrow_cursor;
    CursorRef base = arrow_cursor;
    int16_t hide_count = 0;  // 0 shown; negative hidden
    // Holds none for a kind that could not be made; show then answers false for it.
    std::array<ui::CursorId, cursor_kind::count> system{};
    // Custom cursors of each file by index; program cursors by resource number.
    std::map<WorldNumber, std::map<int32_t, ui::CursorId>> files;
    // Only cursors made from the program's artwork are kept here, because cur_term destroys each
    // of them.
    std::map<int32_t, ui::CursorId> resources;
};
std::unique_ptr<CursorTable> table;

bool is_hidden() { return table && table->hide_count < 0; }

// Of use for custom references only: a system id such as 2 would read as file 0, index 2.
int32_t file_of(CursorRef cursor) { return high_word(static_cast<uint32_t>(cursor.id)); }
int32_t index_of(CursorRef cursor) { return low_word(static_cast<uint32_t>(cursor.id)); }

// Needs the table, which the callers of show have checked. A file that was not loaded, or an index
// it lacks, gives none.
ui::CursorId custom_handle(CursorRef cursor) {
    const auto file = table->files.find(static_cast<WorldNumber>(file_of(cursor)));
    if (file == table->files.end()) return ui::CursorId::none;
    const auto found = file->second.find(index_of(cursor));
    return found == file->second.end() ? ui::CursorId::none : found->second;
}

// Shows the cursor a reference names; false when it names none that can be had.
bool show(CursorRef cursor) {
    if (cursor.custom != 0) {
        if (const ui::CursorId handle = custom_handle(cursor); handle != ui::CursorId::none) {
            cur_set_handle(handle);
            return true;
        }
        // A custom cursor without a handle is tried as a resource number. If that fails too, the
        // cursor on the screen is left as it was.
        return cur_set_resource(cur_ref_to_number(cursor));
    }
    // Ids within the kinds index the system array; others, negative ones included, go to
    // cur_set_resource, which answers false if it finds nothing.
    if (cursor.id >= 0 && cursor.id < cursor_kind::count) {
        const ui::CursorId handle = table->system[static_cast<size_t>(cursor.id)];
        if (handle == ui::CursorId::none) return false;
        cur_set_handle(handle);
        return true;
    }
    return cur_set_resource(cursor.id);
}

// A stored cursor's planes hold rows of whole bytes; the platform wants rows padded to 16 bits.
std::vector<uint8_t> padded_plane(ByteSpan plane, size_t stored_row, size_t padded_row, int32_t height) {
    // Starts out as zeros, so the padding at the end of each row is 0. `stored_row` must not
    // exceed `padded_row`, or a row would spill into the next.
    std::vector<uint8_t> padded(padded_row * static_cast<size_t>(height), 0);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        std::copy_n(plane.begin() + static_cast<ptrdiff_t>(y * stored_row), stored_row,
                    padded.begin() + static_cast<ptrdiff_t>(y * padded_row));
    }
    return padded;
}

ui::CursorId create_stored(ByteSpan item) {
    const auto stored = StoredCursor::decode(item);
    if (!stored) return ui::CursorId::none;
    // Rounds the width up to whole 16-bit units: 20 pixels give 35 / 16 * 2 = 4 bytes, and so do
    // 32 pixels, with 47 / 16 * 2.
    const size_t padded_row = static_cast<size_t>(stored->size.width + 15) / 16 * 2;
    const int32_t height = stored->size.height;
    return cur_create(stored->size, stored->hot_spot,
                      padded_plane(stored->and_plane, stored->row_bytes(), padded_row, height),
                      padded_plane(stored->xor_plane, stored->row_bytes(), padded_row, height));
}

}  // namespace

bool cur_init() {
    table = std::make_unique<CursorTable>();
    for (int32_t kind = 0; kind < cursor_kind::count; ++kind) {
        // A kind that cannot be loaded is kept as none and does not make the start-up fail.
        table->system[static_cast<size_t>(kind)] = cur_load_system(kind);
    }
    return true;
}

void cur_term() {
    if (!table) return;
    for (const auto& [file, cursors] : table->files)
        for (const auto& [index, cursor] : cursors) cur_destroy(cursor);
    for (const auto& [id, cursor] : table->resources) cur_destroy(cursor);
    // System kinds go through cur_destroy_system, since some of them are not the program's to
    // destroy.
    for (int32_t kind = 0; kind < cursor_kind::count; ++kind)
        cur_destroy_system(kind, table->system[static_cast<size_t>(kind)]);
    table.reset();
}

CursorRef cur_number_to_ref(WorldNumber file, int32_t number) {
    if (number > custom_cursor_base) {
        // The file goes into the high word and the index into the low one: file 2 with the number
        // custom_cursor_base + 5 gives the id 0x00020005.
        return {1, static_cast<int32_t>(uint32_t{file} << 16 | static_cast<uint32_t>(number - custom_cursor_base))};
    }
    // Numbers between the system kinds and the custom cursors were never given a meaning: the arrow.
    if (number >= cursor_kind::count) return arrow_cursor;
    // Negative numbers also pass through here unchanged.
    return {0, number};
}

// The file stays in the number: id 0x00020005 gives custom_cursor_base + 0x20005.
// cur_number_to_ref with file 0 turns that back into the same reference, so a number answered by
// cur_set_system can be handed to it again.
int32_t cur_ref_to_number(CursorRef cursor) { return cursor.custom != 0 ? cursor.id + custom_cursor_base : cursor.id; }

int32_t cur_set_system(int32_t kind) {
    if (!table) return cursor_kind::arrow;
    const int32_t previous = cur_ref_to_number(table->current);
    if (kind >= 0 && kind < cursor_kind::count) {
        const ui::CursorId handle = table->system[static_cast<size_t>(kind)];
        // A kind without a handle changes neither the screen nor the current reference.
        if (handle == ui::CursorId::none) return previous;
        cur_set_handle(handle);
    } else {
        (void)cur_set_resource(kind);
    }
    table->current = cur_number_to_ref(0, kind);
    return previous;
}

CursorRef cur_set_ref(CursorRef cursor) {
    if (!table) return arrow_cursor;
    (void)show(cursor);
    // The reference becomes current whether or not it could be shown, and also while the cursor is
    // hidden.
    return std::exchange(table->current, cursor);
}

CursorRef cur_get_current() { return table ? table->current : arrow_cursor; }

CursorRef cur_set_base(CursorRef cursor) { return table ? std::exchange(table->base, cursor) : arrow_cursor; }

CursorRef cur_get_base() { return table ? table->base : arrow_cursor; }

void cur_apply_base() {
    if (!table) return;
    // The current reference is left alone while hidden; the base is applied when the last hide is
    // undone.
    if (is_hidden()) {
        ui::set_cursor(ui::CursorId::none);
        return;
    }
    (void)show(table->base);
    table->current = table->base;
}

void cur_hide() {
    if (!table) return;
    // Hides nest: two of them bring the count to -2, and the first cur_show only to -1, which
    // still hides.
    if (--table->hide_count < 0) ui::set_cursor(ui::CursorId::none);
}

void cur_show() {
    if (!table || table->hide_count >= 0) return;
    // It is the base that comes back, so a temporary cursor set before or during the hiding is
    // lost.
    if (++table->hide_count == 0) cur_apply_base();
}

void cur_hide_all() {
    if (!table) return;
    // Replaces the nested count instead of adding to it, so a single cur_show is enough
    // afterwards.
    table->hide_count = -1;
    ui::set_cursor(ui::CursorId::none);
}

void cur_show_all() {
    if (!table) return;
    table->hide_count = 0;
    cur_apply_base();
}

bool cur_hidden() { return is_hidden(); }

void cur_sf_show_hook(int32_t argument) {
    if (argument != 0) {
        cur_show_all();
    } else {
        cur_hide_all();
    }
}

void cur_sf_set_hook(int32_t number) {
    if (!table) return;
    const CursorRef cursor = cur_number_to_ref(running_piece_world, number);
    // The old base has to be fetched by the exchange, since the test below compares the current
    // cursor with the base as it was before.
    const CursorRef previous_base = cur_set_base(cursor);
    // A temporary cursor keeps the screen until it ends and the base comes back.
    if (table->current == previous_base) (void)cur_set_ref(cursor);
}

CursorRef cur_of_icon(IconId response) {
    switch (nd_get_response_type(response)) {
        case ResponseType::hot_spot:
        case ResponseType::button:
        case ResponseType::hot_object: {
            // The property is cut to a signed 16-bit number, and a custom number then refers to
            // the file that the icon itself lies in, not to the running piece.
            const auto number = static_cast<int16_t>(nd_get_property(response, selector::response::cursor));
            return cur_number_to_ref(world_of(response), number);
        }
        default: return arrow_cursor;
    }
}

uint32_t cur_file_record_id(WorldNumber file) {
    const WorldSlot* slot = nd_world(file);
    // Record 0 stands for a file that is not open, leaving only the file number in the result.
    const RecordNumber number = slot ? slot->header.record(header_word::cursors) : 0;
    return uint32_t{file} << 16 | number;
}

void cur_load_file_cursors(WorldNumber file) {
    if (!table) return;
    // The entry is made even for a file without cursors, which cur_free_file_cursors then simply
    // erases.
    std::map<int32_t, ui::CursorId>& cursors = table->files[file];
    const uint32_t record = cur_file_record_id(file);
    const RecordRef id{file, low_word(record)};
    if (!id) return;
    (void)fg_enum(id, [&](uint16_t tag, MutableByteSpan data, bool&) {
        const ui::CursorId made = create_stored(data);
        // An item that cannot be read is passed over, and a cursor already held under its tag
        // stays.
        if (made == ui::CursorId::none) return true;
        // Loading a file twice meets the same tags again; the older handle is destroyed here
        // because overwriting the entry would lose it.
        if (const auto old = cursors.find(tag); old != cursors.end()) cur_destroy(old->second);
        cursors[tag] = made;
        return true;
    });
}

void cur_free_file_cursors(WorldNumber file) {
    if (!table) return;
    const auto found = table->files.find(file);
    if (found == table->files.end()) return;
    for (const auto& [index, cursor] : found->second) cur_destroy(cursor);
    table->files.erase(found);
    // No cursor of a closed file may stay up: its handle is gone.
    const auto of_file = [file](CursorRef cursor) { return cursor.custom != 0 && file_of(cursor) == file; };
    // The base is mended before the current cursor, because cur_apply_base shows the base and
    // would otherwise look for a cursor that has just been erased.
    if (of_file(table->base)) table->base = arrow_cursor;
    if (of_file(table->current)) cur_apply_base();
}

ui::CursorId cur_load_system(int32_t kind) {
    const auto program_cursor = [](int32_t resource) {
        const auto art = art_cursor(resource);
        return art ? cur_create(art->size, art->hot_spot, art->and_mask, art->xor_mask) : ui::CursorId::none;
    };
    // Which kinds come from ui::load_cursor and which from artwork must match the test in
    // cur_destroy_system; a kind moved from one to the other has to change in both.
    switch (kind) {
        case cursor_kind::arrow: return ui::load_cursor(ui::IDC_ARROW);
        case cursor_kind::ibeam: return ui::load_cursor(ui::IDC_IBEAM);
        case cursor_kind::hand: return program_cursor(hand_cursor_resource);
        case cursor_kind::cross: return program_cursor(cross_cursor_resource);
        case cursor_kind::move: return program_cursor(move_cursor_resource);
        case cursor_kind::wait: return ui::load_cursor(ui::IDC_WAIT);
        case cursor_kind::pen: return program_cursor(pen_cursor_resource);
        default: return ui::CursorId::none;
    }
}

void cur_destroy_system(int32_t kind, ui::CursorId cursor) {
    // The standard cursors belong to the system; the program's own are made from its artwork.
    if (kind != cursor_kind::arrow && kind != cursor_kind::ibeam && kind != cursor_kind::wait) cur_destroy(cursor);
}

// Every handle that is shown passes through here, so setting a cursor while hidden cannot bring
// the pointer back.
void cur_set_handle(ui::CursorId cursor) { ui::set_cursor(is_hidden() ? ui::CursorId::none : cursor); }

ui::CursorId cur_create(Size size, Point hot_spot, std::span<const uint8_t> and_plane,
                        std::span<const uint8_t> xor_plane) {
    return ui::create_cursor(size, hot_spot, and_plane, xor_plane);
}

void cur_destroy(ui::CursorId cursor) {
    if (cursor != ui::CursorId::none) (void)ui::destroy_cursor(cursor);
}

bool cur_set_resource(int32_t id) {
    if (!table) return false;
    ui::CursorId cursor = ui::CursorId::none;
    // The order matters: a cursor made earlier, then the program's artwork, then the system's
    // standard cursors, so artwork wins over a standard cursor of the same number.
    if (const auto made = table->resources.find(id); made != table->resources.end()) {
        cursor = made->second;
    } else if (const auto art = art_cursor(id)) {
        cursor = cur_create(art->size, art->hot_spot, art->and_mask, art->xor_mask);
        if (cursor != ui::CursorId::none) table->resources[id] = cursor;
    } else if (id > 0) {
        // Not put into `resources`: standard cursors belong to the system, and cur_term would
        // destroy them. Zero and negative ids never get this far.
        cursor = ui::load_cursor(static_cast<ui::StandardCursor>(id));
    }
    if (cursor == ui::CursorId::none) return false;
    cur_set_handle(cursor);
    return true;
}

}  // namespace qs
