// The running piece's file record, closing it, and copying a world's store to another file. The record names the
// piece and its user-record file while a piece is open in world 1; closing a piece takes down what it brought up.
#pragma once

#include <memory>

#include "foundation/files/file_spec.h"
#include "foundation/flowline/node_record.h"
#include "platform/os/error.h"

namespace qs {

struct CurrentFileState {
    std::unique_ptr<FileSpec> piece;
    std::unique_ptr<FileSpec> records;
    WorldNumber world_slot = 0;  // 0 while no piece is open
};

// The one record of the running piece.
CurrentFileState& app_current_file();

// Closes the world of the record, and with it its store, and empties the record; nothing when it has no world.
void app_close_file(CurrentFileState& record);

// Closes the running piece: its libraries and the file itself.
void app_close_piece();

// Whether a piece has been closed since the player started: the process then ends with success.
bool app_piece_has_run();
// Forgets that one has, for a player that starts again in the same process.
void app_reset_piece_has_run();

// Writes a compact copy of a world's store to `destination`. The copy is written beside it under a scratch name
// and takes the destination's place only once it is whole, so a failure leaves the old file as it was.
// sharing_violation when another player has the destination open.
Error app_save_file_copy(WorldNumber slot, const FileSpec& destination);

}  // namespace qs
