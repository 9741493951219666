// Library links: a Display, Interaction, Calc, Movie or Sound icon that takes its content from an icon of a
// library file. Each world has a link table (which library, which icon, under which name) and a library list; the
// process keeps one list of open libraries that all worlds share, and a library opened for a piece is a world of
// its own. The stored tables are library_tables.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/files/file_spec.h"
#include "foundation/flowline/library_tables.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/world_records.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// An entry of the process-wide list of open libraries; its number is its place in the list, header included.
struct LibraryEntry {
    int16_t flags = 0;
    LibraryNumber number = 0;
    uint16_t use_count = 0;
    Bytes file_reference;   // the library file's stored reference, or none
    WorldNumber world = 0;  // while open
};

// What opening a library needs from the floors that know files, dialogs and variables. The application fills it at
// start-up; without `open_file` no library opens, and without `find_library` a missing one stays missing.
struct LibraryHooks {
    // Finds the file that a stored reference names (search path, the piece's folder, the standard places) and opens
    // it read-only as a library in the record-file slot.
    Error (*open_file)(WorldNumber slot, ByteSpan file_reference) = nullptr;
    // Whether two stored references name the same file; without it, the references' own comparison decides.
    bool (*same_file)(ByteSpan a, ByteSpan b) = nullptr;
    // Asks where the library is, until a file opens in the slot; false when the user cancels.
    bool (*find_library)(WorldNumber slot, LibraryEntry& entry) = nullptr;
    // May refuse the closing of a library that is still in use.
    bool (*file_closing)(WorldNumber slot) = nullptr;
    // Forgets the cross-file variable mappings of a library world.
    void (*drop_variables)(WorldNumber slot) = nullptr;
};
void lib_set_hooks(const LibraryHooks& hooks);

[[nodiscard]] bool lib_init();
[[nodiscard]] bool lib_list_init();
void lib_term();

[[nodiscard]] bool lib_load_world(WorldNumber world);
void lib_unload_world(WorldNumber world);
[[nodiscard]] bool lib_load_link_table(WorldNumber world);
void lib_free_link_table(WorldNumber world);
[[nodiscard]] bool lib_attach_world(WorldNumber world);
void lib_detach_world(WorldNumber world);
// The open-library number of the element's file, counting one more use; 0 when the list is full.
LibraryNumber lib_attach_entry(const LibraryListElement& element, ByteSpan file_reference);

LibraryEntry* lib_new_entry();
void lib_free_entry(LibraryNumber number);
LibraryEntry* lib_get_entry(LibraryNumber number);
LibraryEntry* lib_find_entry_by_file(ByteSpan file_reference);
// Visits the entries in use, by number, while the visitor returns true.
void lib_for_each_entry(const std::function<bool(LibraryEntry&)>& visit);
// The library's file name; "[Internal]" for an entry whose links name the piece's own icons.
std::string lib_get_file_name(LibraryNumber number);
// Whether an open library is the file: 2 none is, 1 one open writable, 0 one open read-only.
enum class LibraryFileUse : uint8_t { read_only = 0, writable = 1, not_open = 2 };
LibraryFileUse lib_is_file_open(const FileSpec& file);
// The world slot a library entry opens in: never the running piece's, never the user records'.
std::optional<WorldNumber> lib_world_slot(LibraryNumber number);

// The link items of a world, link 1 first; null when the world has no link table.
std::vector<LinkItem>* lib_link_items(WorldNumber world);

IconId lib_resolve_link(WorldNumber world, LinkNumber link);
IconId lib_get_linked_icon(IconId icon);
IconId lib_resolve_icon(IconId icon);
IconId lib_resolve_for_prop(IconId icon, uint16_t property);
// The record of the icon's display graphics, following its library link first.
RecordRef lib_get_graphic_record(IconId icon);

[[nodiscard]] Error lib_open_library(WorldNumber world, LibraryNumber number);
// For every entry: take the piece's own world for an internal one, open the others, asking where a missing one is
// (always, with `ask`). Unless `keep_counts`, the use counts that relinking changed are put back.
void lib_open_world_libraries(WorldNumber world, bool ask, bool keep_counts);
// Asks where the library is until the chosen file opens as it; true when the user cancels.
bool lib_find_library_dialog(WorldNumber world, LibraryNumber number);
void lib_relink_by_name(WorldNumber world, LibraryNumber number);
IconId lib_find_icon_by_name(LibraryNumber number, IconKind kind, std::string_view name);

enum class LibraryClose : uint8_t { plain = 0, asking = 1, keep_entry = 4 };
bool lib_close_library(LibraryNumber number, LibraryClose mode);
void lib_close_all();

void lib_set_resolved(WorldNumber world, LibraryNumber library);
void lib_clear_resolved(WorldNumber world, LibraryNumber library);
void lib_renumber_library(WorldNumber world, LibraryNumber from, LibraryNumber to);
std::string lib_get_link_item_name(WorldNumber world, LinkNumber link, size_t capacity);

}  // namespace qs
