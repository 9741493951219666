// The presentation's mouse cursor, chosen by number: seven system kinds and the custom cursors of each open file.
// The table remembers the current cursor, the base cursor (the one a response or the piece set, which comes back
// after temporary ones such as the wait cursor) and a hide count.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/flowline/node_record.h"
#include "platform/gfx/geometry.h"
#include "platform/ui/windows.h"

namespace qs {

// A cursor by kind (0-6), or a custom cursor of a file as file slot << 16 | index.
struct CursorRef {
    int32_t custom = 0;
    int32_t id = 0;

    friend constexpr bool operator==(const CursorRef&, const CursorRef&) = default;
};

namespace cursor_kind {
inline constexpr int32_t arrow = 0;
inline constexpr int32_t ibeam = 1;
inline constexpr int32_t hand = 2;
inline constexpr int32_t cross = 3;
inline constexpr int32_t move = 4;
inline constexpr int32_t wait = 5;
inline constexpr int32_t pen = 6;
inline constexpr int32_t count = 7;
}  // namespace cursor_kind

// Numbers above this name the custom cursors of a file, number - 50 being the index.
inline constexpr int32_t custom_cursor_base = 50;

inline constexpr CursorRef arrow_cursor{0, cursor_kind::arrow};

[[nodiscard]] bool cur_init();
void cur_term();

// Above 50 a custom cursor of `file`; 7 to 50 the arrow; otherwise the kind (or a resource number).
CursorRef cur_number_to_ref(WorldNumber file, int32_t number);
// The id of a custom cursor + 50 (the file slot stays in the high word), else the kind.
int32_t cur_ref_to_number(CursorRef cursor);
inline bool cur_ref_equal(CursorRef a, CursorRef b) { return a == b; }

// Kinds 0-6 show their cursor (a kind whose cursor could not be loaded changes nothing); any other number is a
// cursor resource of the program or of the system. Answers the previous cursor's number.
int32_t cur_set_system(int32_t kind);
// A custom cursor missing from its file's set is tried as a resource number. Answers the previous cursor.
CursorRef cur_set_ref(CursorRef cursor);
CursorRef cur_get_current();
CursorRef cur_set_base(CursorRef cursor);
CursorRef cur_get_base();
// Shows the base cursor, unless the cursor is hidden.
void cur_apply_base();

void cur_hide();
void cur_show();
void cur_hide_all();
void cur_show_all();
bool cur_hidden();

// For the calculation language: show (non-zero) or hide for good; make a numbered cursor of the running piece
// the base cursor, shown at once unless a temporary cursor is up.
void cur_sf_show_hook(int32_t argument);
void cur_sf_set_hook(int32_t number);

// The cursor of a hot-spot, button or hot-object response; the arrow for any other icon.
CursorRef cur_of_icon(IconId response);

void cur_load_file_cursors(WorldNumber file);
void cur_free_file_cursors(WorldNumber file);
// file << 16 | the number of the file's cursor record.
uint32_t cur_file_record_id(WorldNumber file);

ui::CursorId cur_load_system(int32_t kind);
void cur_destroy_system(int32_t kind, ui::CursorId cursor);
// Shows a cursor handle, or none while the cursor is hidden.
void cur_set_handle(ui::CursorId cursor);
ui::CursorId cur_create(Size size, Point hot_spot, std::span<const uint8_t> and_plane,
                        std::span<const uint8_t> xor_plane);
void cur_destroy(ui::CursorId cursor);
// Shows the program's cursor resource `id`, else the system's; whether there was one.
bool cur_set_resource(int32_t id);

// Shows the wait cursor for the length of a scope, and then the cursor that was current before; a base cursor set
// meanwhile (by the piece) comes back instead, since it only waited for the temporary cursor to end.
class [[nodiscard]] WaitCursorShown {
public:
    WaitCursorShown() : previous_(cur_get_current()), base_(cur_get_base()) { (void)cur_set_system(cursor_kind::wait); }
    WaitCursorShown(const WaitCursorShown&) = delete;
    WaitCursorShown& operator=(const WaitCursorShown&) = delete;
    ~WaitCursorShown() {
        if (cur_get_base() != base_) {
            cur_apply_base();
        } else {
            (void)cur_set_ref(previous_);
        }
    }

private:
    CursorRef previous_;
    CursorRef base_;
};

}  // namespace qs
