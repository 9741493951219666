// Opening a piece: choosing the one the player starts with (the packaged piece, the command line's, or one chosen
// in the open-file dialog), opening its store, world and libraries as the running piece, and giving the main window
// its caption. Jumps to another piece open it through the same call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/piece_files.h"
#include "foundation/files/file_spec.h"
#include "foundation/messages/string_table.h"
#include "platform/os/error.h"

namespace qs {

// The title of a piece opened from no file, in the string table.
inline constexpr StringId untitled_string{1508};

// Opens the first piece: the one packaged into the program wins over the command line, which wins over the dialog.
void app_open_start_piece(std::string_view command_line);

// Makes the piece the running piece; the records file, when none is given, is the piece's name with "rec" in the
// records folder, and `flags` are piece_open's. An alert tells what went wrong, except when the file is missing.
[[nodiscard]] Error opn_open_piece(const FileSpec& piece, const FileSpec* records, uint32_t flags);

// Opens the record's file read-only in its world slot, and its world: a piece, or (with `library`) a library, of
// which a missing file is not worth an alert. On failure the record is closed.
[[nodiscard]] Error opn_open_store(CurrentFileState& record, bool library, std::string_view name);

// Whether the piece opens, without a records file of its own.
bool opn_try_open(const FileSpec& piece);

// Shows the open-file dialog until a piece opens; cancelling it closes the main window.
void opn_open_dialog_loop();

// Gives the main window the piece's title as its caption.
void opn_show_piece_window(uint32_t flags);

// "[Untitled]" for a world without a file name, else the piece file's name; cut to `size` - 1 characters.
std::string opn_get_file_name(size_t size);
// The author's title of the piece, else (for a named world) its file's name.
std::string opn_get_piece_title(size_t size);

}  // namespace qs
