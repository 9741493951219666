#include "app/piece_files.h"

#include <string>

#include "builtins/user_code.h"
#include "engine/icons/movie_icons.h"
#include "engine/session/idle.h"
#include "engine/session/session.h"
#include "foundation/files/named_files.h"
#include "foundation/files/open_files.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/worlds.h"
#include "foundation/store/record_files.h"
#include "ole/ole_container.h"
#include "platform/os/file_names.h"
#include "plugins/plugin_host.h"
#include "presentation/pictures/bitmap_cache.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/cursors.h"
#include "presentation/transitions/transitions.h"

namespace qs {

namespace {

CurrentFileState current_file;
bool piece_has_run = false;

// The scratch files of a copy begin so; the platform adds a number and ".TMP".
constexpr std::string_view copy_prefix = "qsc";

// A new, empty file of a unique name in the destination's folder, where renaming it is a move within the folder.
Result<FileSpec> make_scratch_beside(const FileSpec& destination) {
    if (const Error error = fs_make_folders(destination); failed(error)) return error;
    auto folder = destination.GetFolder();
    if (!folder) return folder.error();
    auto path = os::create_temp_file(*folder, copy_prefix);
    if (!path) return path.error();
    FileSpec scratch;
    if (const Error error = scratch.Parse(*path); failed(error)) {
        (void)os::delete_file(*path);
        return error;
    }
    return scratch;
}

Error write_copy(WorldNumber slot, const FileSpec& target) {
    auto file = fs_open(target, fs_mode::read_write);
    if (!file) return file.error();
    const Error written = rm_save_copy(slot, *file);
    const Error closed = fs_close(*file);
    return failed(written) ? written : closed;
}

}  // namespace

CurrentFileState& app_current_file() { return current_file; }

bool app_piece_has_run() { return piece_has_run; }

void app_reset_piece_has_run() { piece_has_run = false; }

void app_close_file(CurrentFileState& record) {
    if (record.world_slot == 0) return;
    nd_world_close(record.world_slot);
    nd_clear_world_slot(record.world_slot);
    record = CurrentFileState{};
}

void app_close_piece() {
    if (current_file.world_slot != 0) piece_has_run = true;
    // The learner's place is kept as the piece closes, however it closes.
    (void)ex_session_save(false);
    ex_session_end();
    // The piece's embedded objects went with its displays; their document goes with the piece.
    (void)ole_destroy_document();
    xmo_unload_all();
    ex_set_presentation_window(WindowId::none);
    uc_free_libraries();
    // Cached bitmaps name the piece's records, and its palette its colours: neither outlives it.
    (void)bc_clear();
    lib_close_all();
    clr_reset_saved_palette();
    cur_free_file_cursors(current_file.world_slot);
    // The piece's own plug-ins hear of the closing while the piece's folder is still known.
    (void)boa_release_piece_folder();
    trn_release_piece_plugins();
    app_close_file(current_file);
}

Error app_save_file_copy(WorldNumber slot, const FileSpec& destination) {
    if (const Error error = fs_in_use_elsewhere(destination, FileIntent::write); failed(error)) return error;
    auto scratch = make_scratch_beside(destination);
    if (!scratch) return scratch.error();
    Error error = write_copy(slot, *scratch);
    // The finished copy takes the destination's name in one step: a player killed at any moment leaves the old
    // records or the new ones under it.
    if (!failed(error)) error = fs_replace(*scratch, destination);
    if (failed(error)) (void)fs_delete(*scratch);
    return error;
}

}  // namespace qs
