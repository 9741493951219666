/*
 * Runs a session's life by sending module messages to slots 1 to 22 and keeping the blocks they
 * answer with in one record of the user-record store. A begin gathers the blocks into a tagged
 * group and writes it as the session chunk, a save lets the modules rewrite their blocks there and
 * puts a fresh header beside them, and a resume checks header and slots before it hands the blocks
 * back. When a begin or a restore fails partway, the modules already started are told to end
 * before the store is closed. The open flag in session_state gates saving, ending and pausing.
 */
#include "engine/session/session.h"

#include <bitset>
#include <utility>
#include <vector>

#include "engine/kernel/kernel.h"
#include "engine/session/engine_alerts.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/files/named_files.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/memory/memory.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/error_text.h"
#include "foundation/store/record_files.h"
#include "foundation/utilities/checksum.h"
#include "language/random_numbers.h"
#include "platform/os/clock.h"
#include "platform/os/scope.h"
#include "presentation/text/scroll_bar.h"

namespace qs {

namespace {

constexpr WorldNumber piece_world = 1;
// The room a module is given for its initial block is zero-filled; anything it reports beyond it is a fault.
using InitialBlock = std::array<uint8_t, module_block_capacity>;

struct SessionState {
    bool open = false;
    // True while the blocks and the header are rewritten; it is down again before the store is
    // flushed.
    bool saving = false;
};
SessionState session_state;

bool piece_resumes() { return nd_get_property(icon_id(piece_world, icon_number::root), selector::piece::resumes) != 0; }

// Ends the modules that were started, the last one first.
void end_modules(const std::vector<int>& started) {
    // The answers are dropped because both callers are already returning the error that led here.
    for (auto slot = started.rbegin(); slot != started.rend(); ++slot)
        (void)ex_module_send(*slot, ModuleCode::end_session);
}

// Sends no messages: modules that were started must have been ended before this, while the store
// is still open to them.
void close_failed_session() {
    ex_rec_close_store();
    session_state.open = false;
}

// Sends new_session to every slot and gathers the blocks they report into a new session record. The slots that
// began their session are listed, also when a later one failed.
struct InitialRecord {
    MemHandle group = MemHandle::none;
    std::vector<int> started;
    Error error = Error::none;
};
// The group in the result belongs to the caller, also when the error is set, and must be written
// or freed.
InitialRecord collect_initial_blocks(bool fresh) {
    InitialRecord record;
    record.group = mg_new();
    if (record.group == MemHandle::none) {
        record.error = Error::out_of_memory;
        return record;
    }
    for (int slot = first_module_slot; slot <= last_module_slot; ++slot) {
        InitialBlock block{};
        ModuleMessage message{.code = ModuleCode::new_session, .size = 0, .block = block, .fresh = fresh};
        if (record.error = ex_module_send(slot, message); failed(record.error)) break;
        // Listed before its size is looked at: a module that reports a bad size has still begun
        // its session and has to be ended with the others.
        record.started.push_back(slot);
        if (message.size < 0 || static_cast<size_t>(message.size) > block.size()) {
            record.error = session_error::bad_session;
            break;
        }
        // An empty block is stored as one byte: every module has its item.
        const size_t size = message.size == 0 ? 1 : static_cast<size_t>(message.size);
        // The item's tag is the slot number. The timing module in slot 2 reports 38, so the first
        // 38 bytes of its block become item 2.
        if (!mg_set(record.group, static_cast<uint16_t>(slot), ByteSpan{block}.first(size))) {
            record.error = Error::out_of_memory;
            break;
        }
    }
    return record;
}

// Takes over the group: the write frees it on failure and leaves it with the store on success.
// Callers therefore give up their handle with std::exchange.
Error write_session_record(MemHandle group) {
    const auto size = static_cast<int32_t>(mg_size(MemLock{group}.bytes()));
    return ex_rec_write_chunk(session_chunk, group, size);
}

// Rebuilds the header from the running piece and the stored kernel block and compares it with the
// stored one. If the piece's used end was 5000 at the save and is 5200 now, the answer is
// size_mismatch; a header that is absent or not 14 bytes long gives bad_session.
Error check_header(ByteSpan record) {
    const std::optional<GroupItem> header_item = mg_find(record, session_header_tag);
    if (!header_item || header_item->length != SessionHeader::size) return session_error::bad_session;
    ByteReader in{record.subspan(header_item->data_offset(), header_item->length)};
    const SessionHeader stored = SessionHeader::decode(in);
    const std::optional<GroupItem> kernel = mg_find(record, static_cast<uint16_t>(ModuleSlot::kernel));
    const ByteSpan kernel_block = kernel ? record.subspan(kernel->data_offset(), kernel->length) : ByteSpan{};
    return stored == ex_session_header_for(kernel_block) ? Error::none : session_error::size_mismatch;
}

// Every module must find its block, once: a record that lacks one was not written by this player.
Error check_slots(ByteSpan record) {
    // One bit more than there are slots, so that a tag is its own index; bit 0 stays clear because
    // slots start at 1.
    std::bitset<last_module_slot + 1> seen;
    bool duplicate = false;
    // The group walk wants a handle and the record is only a span, so it runs over a copy that is
    // freed on every way out.
    const MemHandle copy = mem_alloc_copy(record);
    if (copy == MemHandle::none) return Error::out_of_memory;
    const ScopeExit free_copy{[copy] { mg_free(copy); }};
    (void)mg_for_each(copy, [&](uint16_t tag, MutableByteSpan, bool&) {
        // Other tags, such as the header's 10000, are passed over here; restore_modules decides
        // which of them it accepts.
        if (tag >= first_module_slot && tag <= last_module_slot) {
            duplicate = duplicate || seen.test(tag);
            seen.set(tag);
        }
        return true;
    });
    // With 22 slots, a record holding 21 of them and one of those twice fails on both counts; one
    // holding all 22 and a repeat fails on the duplicate alone.
    return !duplicate && seen.count() == last_module_slot ? Error::none : session_error::size_mismatch;
}

// Walks the raw items in their stored order, each a 16-bit tag, a 16-bit length and padded data,
// and sends every module its block. If one refuses, those restored before it are ended, last
// first.
Error restore_modules(ByteSpan record) {
    std::vector<int> restored;
    Error error = Error::none;
    size_t offset = 0;
    for (;;) {
        ByteReader in{record, offset};
        const uint16_t tag = in.u16();
        const uint16_t length = in.u16();
        // Running out of bytes ends the walk just as the end tag does, without an error;
        // check_slots has already made sure that each slot is there.
        if (!in.ok() || tag == mg_end_tag) break;
        if (length > in.remaining()) {
            error = session_error::size_mismatch;
            break;
        }
        // Moved on before the tag is judged, or the continue below would read the same item for
        // ever. The reader itself stays at the start of the data, which the copy below relies on.
        offset = in.position() + mg_padded(length);
        if (tag >= first_session_extra_tag) continue;
        if (tag < first_module_slot || tag > last_module_slot) {
            error = session_error::bad_session;
            break;
        }
        // The message needs a writable block and the record is read-only, so the module gets a
        // copy that lives until it has answered.
        Bytes block(record.begin() + static_cast<ptrdiff_t>(in.position()),
                    record.begin() + static_cast<ptrdiff_t>(in.position() + length));
        ModuleMessage message{.code = ModuleCode::restore, .size = static_cast<int16_t>(length), .block = block};
        if (error = ex_module_send(tag, message); failed(error)) break;
        restored.push_back(tag);
    }
    if (failed(error)) end_modules(restored);
    return error;
}

// A session that is not resumed still counts the learner's sessions and time: the timing block goes on into the
// fresh session.
Error begin_with_timing(const FileSpec& records, ByteSpan record) {
    Bytes timing(mg_item_length(record, static_cast<uint16_t>(ModuleSlot::timing)));
    (void)mg_get(record, static_cast<uint16_t>(ModuleSlot::timing), timing);
    // The fresh begin deletes the records file, so the store on it is closed first; the record
    // passed in is the caller's own copy and outlives that.
    ex_rec_close_store();
    if (const Error error = ex_session_begin(&records); failed(error)) return error;
    // The begin has just set the timing module back to its first session. Restoring the old block
    // over it brings the counts back and adds one: 3 stored sessions become 1, then 4. The session
    // chunk holds the fresh block until the next save.
    ModuleMessage message{.code = ModuleCode::restore, .size = static_cast<int16_t>(timing.size()), .block = timing};
    const Error error = ex_module_send(static_cast<int>(ModuleSlot::timing), message);
    // A timing block of another size is simply not carried over, and the fresh session goes on
    // with its new counts.
    return error == session_error::size_mismatch ? Error::none : error;
}

}  // namespace

SessionHeader SessionHeader::decode(ByteReader& in) {
    SessionHeader header;
    header.piece_used_end = in.i32();
    header.kernel_check = in.u32();
    if (in.i32() != 0 || in.i16() != mark) in.fail();
    // A used end of -1 alone could match a piece whose slot is not open. The checksum is inverted
    // too, so that a stored value that was right for the kernel block can no longer match.
    if (!in.ok()) return SessionHeader{.piece_used_end = -1, .kernel_check = ~header.kernel_check};
    return header;
}

// 4 + 4 + 4 + 2 bytes make the 14 of SessionHeader::size; decode reads them in the same order and
// insists on the zero and the mark.
void SessionHeader::encode(ByteWriter& out) const { out.i32(piece_used_end).u32(kernel_check).i32(0).i16(mark); }

SessionHeader ex_session_header_for(ByteSpan kernel_block) {
    const RecordFileSlot* piece = rm_open_slot(piece_world);
    return {.piece_used_end = piece ? rm_get_used_end(piece_world) : -1,
            .kernel_check = ut_checksum(kernel_block, static_cast<uint16_t>(kernel_block.size()))};
}

Error ex_module_send(int slot, ModuleMessage& message) {
    if (slot < first_module_slot || slot > last_module_slot) return session_error::bad_session;
    const ModuleHandler handler = ex_module_handler(slot);
    if (!handler) {
        if (message.code == ModuleCode::new_session) message.size = 0;
        return Error::none;
    }
    return handler(message);
}

Error ex_module_send(int slot, ModuleCode code) {
    ModuleMessage message{.code = code};
    return ex_module_send(slot, message);
}

void ex_module_broadcast(ModuleCode code) {
    for (int slot = first_module_slot; slot <= last_module_slot; ++slot) (void)ex_module_send(slot, code);
}

void ex_start() {
    rnd_seed(os::now_ms());
    ex_module_broadcast(ModuleCode::program_start);
}

// The store is opened, then the modules begin, then their blocks are written; a failure at any of
// these leaves no session open.
Error ex_session_begin(const FileSpec* records) {
    if (records) {
        // Asked before the deletion, so that a file in use elsewhere is left alone.
        if (failed(fs_in_use_elsewhere(*records, FileIntent::read))) return session_error::records_in_use;
        (void)fs_delete(*records);
    }
    if (const Error error = ex_rec_open_store(records); failed(error)) {
        session_state.open = false;
        return error;
    }
    InitialRecord record = collect_initial_blocks(true);
    if (!failed(record.error)) {
        // The write takes the group whatever its result, so the handle is set to none and the
        // clean-up below frees only a group that was never handed over.
        record.error = write_session_record(std::exchange(record.group, MemHandle::none));
        if (failed(record.error)) {
            // Every slot has begun by the time the record is written, so all 22 are ended, from
            // the last to the first.
            record.started.clear();
            for (int slot = first_module_slot; slot <= last_module_slot; ++slot) record.started.push_back(slot);
        }
    }
    if (record.group != MemHandle::none) mg_free(record.group);
    if (failed(record.error)) {
        end_modules(record.started);
        close_failed_session();
        return record.error;
    }
    ex_reset_engine_alerts();
    session_state.open = true;
    return Error::none;
}

Error ex_session_resume(const FileSpec& records, bool force) {
    if (const Error error = ex_rec_open_store(&records); failed(error)) return error;
    const std::optional<Bytes> record = ex_rec_read_chunk_bytes(session_chunk);
    Error error = record && !record->empty() ? check_header(*record) : session_error::no_session;
    // Reached only when check_header passed, which also proves that the record was read.
    if (!failed(error)) error = check_slots(*record);
    if (failed(error)) {
        close_failed_session();
        return error;
    }
    if (!piece_resumes() && !force) return begin_with_timing(records, *record);
    if (error = restore_modules(*record); failed(error)) {
        close_failed_session();
        return error;
    }
    ex_reset_engine_alerts();
    // Must come before ex_set_running, which does nothing while no session is open.
    session_state.open = true;
    ex_set_running(true);
    return Error::none;
}

Error ex_session_save(bool force) {
    // With no session open, or once an error alert was shown, nothing is written and the answer is
    // still Error::none.
    if (!session_state.open || ex_error_alert_shown()) return Error::none;
    if (!force && !ex_kernel_resume_enabled()) return Error::none;
    // The modules are paused so that their state stands still while it is written, and are resumed
    // afterwards only if they were running before.
    const bool was_running = !ex_kernel_paused();
    if (was_running) ex_set_running(false);
    Error error = Error::none;
    {
        const ScopedValue saving{session_state.saving, true};
        (void)ex_rec_enum_fields(session_chunk, [&](uint16_t tag, MutableByteSpan data, bool& modified) {
            if (tag >= first_session_extra_tag) return true;
            // A module writes straight into its item, so its block keeps the length it has in the
            // record. The first failure ends the walk, and the error then keeps the store from
            // being committed below.
            ModuleMessage message{.code = ModuleCode::save, .size = static_cast<int16_t>(data.size()), .block = data};
            error = ex_module_send(tag, message);
            modified = true;
            return !failed(error);
        });
        // Read back after the walk, because the header must carry the checksum of the kernel block
        // just saved. With the block of an earlier save, check_header would refuse the session at
        // the next resume.
        const Bytes kernel = ex_rec_read_chunk_bytes(session_chunk).value_or(Bytes{});
        const uint16_t kernel_tag = static_cast<uint16_t>(ModuleSlot::kernel);
        Bytes kernel_block(mg_item_length(kernel, kernel_tag));
        (void)mg_get(kernel, kernel_tag, kernel_block);
        ByteWriter header;
        ex_session_header_for(kernel_block).encode(header);
        const Error header_error = ex_rec_set_field(session_chunk, session_header_tag, header.view());
        // An error from a module outranks one from writing the header.
        if (!failed(error)) error = header_error;
    }
    if (!failed(error)) error = ex_rec_save_store();
    // A learner who meant to keep this session is told that it was not kept: the records hold the last good one.
    if (failed(error) && (piece_resumes() || force)) {
        (void)msg_alert(engine_alert::save_failed, err_os_text(static_cast<int32_t>(error)));
    }
    if (was_running) ex_set_running(true);
    return error;
}

void ex_session_end() {
    if (!session_state.open) return;
    // The modules hear of the end while the store is still open, and the flag falls only after it
    // is closed.
    ex_module_broadcast(ModuleCode::end_session);
    ex_rec_close_store();
    session_state.open = false;
    ex_reset_engine_alerts();
}

void ex_restart() {
    ex_reset_engine_alerts();
    // The old look that a piece chose for its scroll bars lasts until it starts again.
    sb_set_old_style(false);
    const bool was_open = session_state.open;
    if (was_open) ex_module_broadcast(ModuleCode::discard);
    // Modules are told fresh only when no session was open. In a running one the timing module,
    // for instance, keeps its session count and start times and restarts just the sync clock.
    InitialRecord record = collect_initial_blocks(!was_open);
    // The session record is written afresh, so that it names no chunk that the discard deleted.
    if (was_open && !failed(record.error)) {
        (void)write_session_record(std::exchange(record.group, MemHandle::none));
    }
    if (record.group != MemHandle::none) mg_free(record.group);
}

void ex_set_running(bool running) {
    // A message is due only when running equals paused: true while paused resumes, false while not
    // paused pauses. The other two cases are already as asked, and sending again would pause or
    // resume twice.
    if (!session_state.open || running != ex_kernel_paused()) return;
    ex_module_broadcast(running ? ModuleCode::resume : ModuleCode::pause);
}

bool ex_session_open() { return session_state.open; }

bool ex_session_saving() { return session_state.saving; }

}  // namespace qs
