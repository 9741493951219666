/*
 * Turns the session's module messages into calls of the language's variable store, lending it an
 * adapter onto the user-record store for the messages that touch chunks.
 */
#include "engine/session/variable_module.h"

#include "engine/session/user_records.h"
#include "foundation/flowline/worlds.h"
#include "language/variable_chunks.h"

namespace qs {
namespace {

// Keeps no state of its own, so var_state_handler can make one for each message. A failed
// new_chunk comes out as 0, the number of ChunkNumber::none.
class RecordChunks final : public VariableChunks {
public:
    RecordNumber new_chunk() override { return static_cast<RecordNumber>(ex_rec_new_chunk()); }
    Result<Bytes> read(RecordNumber chunk) override { return ex_rec_read_saved_chunk(ChunkNumber{chunk}); }
    Error write(RecordNumber chunk, ByteSpan contents) override {
        return ex_rec_write_chunk(ChunkNumber{chunk}, contents);
    }
    void remove(RecordNumber chunk) override { ex_rec_delete_chunk(ChunkNumber{chunk}); }
};

}  // namespace

Error var_state_handler(ModuleMessage& message) {
    RecordChunks chunks;
    switch (message.code) {
        case ModuleCode::new_session:
            message.size = static_cast<int16_t>(var_saved_block_size);
            return var_begin_saved(chunks, running_piece_world, message.block);
        case ModuleCode::restore:
            // Both the announced size and the room in the block must fit. A longer block is
            // accepted, and only its first var_saved_block_size bytes are handed on.
            if (message.size != static_cast<int16_t>(var_saved_block_size) ||
                message.block.size() < var_saved_block_size) {
                return session_error::size_mismatch;
            }
            return var_restore(chunks, message.block.first(var_saved_block_size), running_piece_world);
        case ModuleCode::save: return var_save(chunks, message.block);
        case ModuleCode::end_session: var_end_saved(); return Error::none;
        case ModuleCode::discard: var_discard_saved(chunks); return Error::none;
        default: return Error::none;
    }
}

}  // namespace qs
