// The variable store's saved form in the user-record file: a 12-byte block of six u16 (the values chunk; the
// chunks of the run-time values, the run-time names, the entry texts and the array, each a tagged group; the next
// run-time id), the values chunk holding one 22-byte value per user variable, and every text longer than 7
// characters in a chunk of its own. The engine's module binding gives the chunks.
#pragma once

#include <cstddef>
#include <optional>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/world_header.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

inline constexpr size_t var_saved_block_size = 12;

// The chunks of the user-record file.
class VariableChunks {
public:
    virtual ~VariableChunks() = default;
    // A new chunk's number; 0 when none is left.
    virtual RecordNumber new_chunk() = 0;
    // The chunk's contents, or why there are none: 5001 for a chunk that the file does not hold.
    virtual Result<Bytes> read(RecordNumber chunk) = 0;
    [[nodiscard]] virtual Error write(RecordNumber chunk, ByteSpan contents) = 0;
    virtual void remove(RecordNumber chunk) = 0;
};

// A new session on the piece's initial values: its chunks made and written, the block filled in. 8 without
// memory, 5003 without a chunk number.
[[nodiscard]] Error var_begin_saved(VariableChunks& chunks, WorldNumber piece_world, MutableByteSpan block);
// Writes the store's contents into its chunks and the block.
[[nodiscard]] Error var_save(VariableChunks& chunks, MutableByteSpan block);
// The session of a block and its chunks, whose piece is open now in the world given: 5001 for a block of another
// size or a chunk that is missing or does not decode, else the error of the chunk that could not be read (the store
// then stays closed).
[[nodiscard]] Error var_restore(VariableChunks& chunks, ByteSpan block, WorldNumber piece_world);
// Closes the store; its chunks stay in the file.
void var_end_saved();
// Closes the store and deletes every chunk it wrote.
void var_discard_saved(VariableChunks& chunks);

}  // namespace qs
