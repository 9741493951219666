// The kernel's saved state: the 86-byte block of slot 1, and the chunks of its call stack and icon log.
#include <algorithm>

#include "engine/kernel/kernel_context.h"
#include "engine/triggers/triggers.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "platform/os/scope.h"

namespace qs {

namespace {

constexpr size_t kernel_request_size = 16;
// Bounds the states accepted from a saved block, both the kernel's own and each call frame's; a
// state added after halted needs this raised, or its saves are refused on restore.
constexpr int32_t highest_state = static_cast<int32_t>(KernelState::halted);
// The icon-history functions, whose values change with the log.
constexpr int32_t icon_log_functions[] = {31115, 31133};

void log_changed() {
    for (const int32_t function : icon_log_functions) ex_trig_notify(TriggerEvent::function_value, function);
}

bool root_resumes() { return nd_piece_setting(selector::piece::resumes); }

// These four fields of 4 bytes each make up kernel_request_size, the stretch that restore skips;
// the two must change together.
void encode_request(const KernelRequest& request, ByteWriter& out) {
    // The callback is a place in this process: it is stored as 0, and a restored request is cleared anyway.
    out.u32(static_cast<uint32_t>(request.kind)).i32(request.icon).u32(0).u32(request.argument);
}

// Each frame goes out as a depth tag, a size and its 36 bytes, so two frames make 2 * 40 + 2 = 82
// bytes with the end tag. An empty stack is the end tag alone, which is what a new session writes.
Bytes encode_call_stack(const std::vector<CallFrame>& frames) {
    ByteWriter out;
    uint16_t depth = 0;
    for (const CallFrame& frame : frames) {
        out.u16(++depth).u16(static_cast<uint16_t>(CallFrame::size));
        frame.encode(out);
    }
    out.u16(mg_end_tag);
    return out.take();
}

// The frames in depth order 1, 2, 3 ..., each whole; none for anything else.
std::optional<std::vector<CallFrame>> decode_call_stack(ByteSpan stored, int16_t depth) {
    std::vector<CallFrame> frames;
    ByteReader in{stored};
    for (;;) {
        const uint16_t tag = in.u16();
        if (!in.ok()) return std::nullopt;
        if (tag == mg_end_tag) break;
        // The tag must be the next depth: after two frames only 3 or the end tag is accepted. A
        // gap, a repeat or a frame of another size rejects the whole stack.
        if (tag != frames.size() + 1 || in.u16() != CallFrame::size) return std::nullopt;
        ByteReader frame{in.bytes(CallFrame::size)};
        frames.push_back(CallFrame::decode(frame));
        const int32_t state = static_cast<int32_t>(frames.back().caller.state);
        // A short read shows up only here, after the frame was pushed; returning nothing throws
        // the half-read frame away with the rest.
        if (!in.ok() || state < 0 || state > highest_state) return std::nullopt;
    }
    // The depth comes from the kernel's block and the frames from a separate chunk, so this
    // catches a block and a chunk that were not saved together.
    if (frames.size() != static_cast<size_t>(depth)) return std::nullopt;
    return frames;
}

// All 101 entries are written whatever the log's length, giving 101 * 4 = 404 bytes; restore
// insists on that size.
Bytes encode_icon_log(const KernelContext& k) {
    ByteWriter out;
    for (const IconId icon : k.log) out.i32(icon);
    return out.take();
}

// The order and widths here are the layout that restore reads back: 20 bytes up to the request's
// end, 16 for the log and stack, 14 for the flags and resume icon, 12 for navigation and 24 for
// the position, 86 in all. A field added or widened must change both functions and
// kernel_block_size.
void write_block(const KernelContext& k, std::span<uint8_t> block) {
    ByteWriter out;
    out.i32(0);
    encode_request(k.request, out);
    out.i16(k.log_length).i16(k.log_position).i32(k.log_wrapped ? 1 : 0).u16(static_cast<uint16_t>(k.log_chunk));
    out.i32(0).u16(static_cast<uint16_t>(k.stack_chunk));
    out.i32(k.resume ? 1 : 0).i32(k.one_shot_armed ? 1 : 0).i32(k.one_shot_fired ? 1 : 0).u16(k.resume_icon);
    out.i32(k.nav_from).i32(k.nav_to).i32(k.navigating);
    KernelPosition position = k.position;
    // The depth is taken from the frames as they are now, since decode_call_stack will compare it
    // with the number of frames it finds.
    position.depth = static_cast<int16_t>(k.frames.size());
    position.encode(out);
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

Error new_session() {
    ex_kernel_reset();
    KernelContext& k = kernel();
    k.stack_chunk = ex_rec_new_chunk();
    if (k.stack_chunk == ChunkNumber::none) return Error::out_of_memory;
    // The empty stack is written at once, so the chunk can be read back even before the first
    // save.
    return ex_rec_write_chunk(k.stack_chunk, encode_call_stack(k.frames));
}

Error restore(ByteSpan block) {
    ByteReader in{block};
    // Everything is read into a local context and moved over the live one only at the end, so a
    // refused block leaves the running kernel as it was.
    KernelContext k;
    // Skips the leading zero and the request; the local context keeps its default request of kind
    // none, so nothing is pending after a restore.
    in.skip(4 + kernel_request_size);
    k.log_length = in.i16();
    k.log_position = in.i16();
    k.log_wrapped = in.i32() != 0;
    k.log_chunk = ChunkNumber{in.u16()};
    in.skip(4);
    k.stack_chunk = ChunkNumber{in.u16()};
    k.resume = in.i32() != 0;
    k.one_shot_armed = in.i32() != 0;
    k.one_shot_fired = in.i32() != 0;
    k.resume_icon = in.u16();
    k.nav_from = in.i32();
    k.nav_to = in.i32();
    k.navigating = in.i32();
    k.position = KernelPosition::decode(in);
    const int32_t state = static_cast<int32_t>(k.position.state);
    // The unsigned cast turns a negative kind into a huge number, so the single upper bound
    // refuses both ends.
    const auto kind = static_cast<unsigned>(k.position.kind);
    // The log position indexes the 101 entries directly, so 0 to 100 are valid; a larger one would
    // later write outside the array.
    if (!in.ok() || k.log_length < 0 || k.log_length > icon_log_capacity || k.log_position < 0 ||
        k.log_position > icon_log_capacity || state < 0 || state > highest_state || kind > icon_kind_count ||
        k.position.depth < 0) {
        return session_error::size_mismatch;
    }
    const Result<Bytes> stack = ex_rec_read_saved_chunk(k.stack_chunk);
    if (!stack) return stack.error();
    auto frames = decode_call_stack(*stack, k.position.depth);
    if (!frames) return session_error::size_mismatch;
    k.frames = std::move(*frames);
    // With no log kept, the chunk is not read and the entries stay 0.
    if (k.log_length > 0) {
        const Result<Bytes> log = ex_rec_read_saved_chunk(k.log_chunk);
        if (!log) return log.error();
        if (log->size() != icon_log_record_size) return session_error::size_mismatch;
        ByteReader entries{*log};
        for (IconId& icon : k.log) icon = entries.i32();
    }
    // The context is not stored in the block; it is rebuilt from the current icon.
    k.context = k.position.icon;
    // The session that resumes lets the kernel go on.
    k.paused = true;
    kernel() = std::move(k);
    return Error::none;
}

Error save(std::span<uint8_t> block) {
    KernelContext& k = kernel();
    // The stack goes first, and a failure there skips the log. The block is filled in either case,
    // and the first error is returned.
    Error error = ex_rec_write_chunk(k.stack_chunk, encode_call_stack(k.frames));
    if (!failed(error) && k.log_length > 0) error = ex_rec_write_chunk(k.log_chunk, encode_icon_log(k));
    write_block(k, block);
    return error;
}

// Ending a session keeps the chunks in the records and only forgets their numbers; discarding
// deletes them first, while the numbers are still known.
void forget(bool delete_chunks) {
    KernelContext& k = kernel();
    if (delete_chunks) {
        ex_rec_delete_chunk(k.stack_chunk);
        ex_rec_delete_chunk(k.log_chunk);
    }
    k.stack_chunk = k.log_chunk = ChunkNumber::none;
    k.frames.clear();
    k.log_length = 0;
}

}  // namespace

// Takes the fields as they come, without a range check; whoever decodes must test the state and
// kind before relying on them.
KernelPosition KernelPosition::decode(ByteReader& in) {
    KernelPosition position;
    position.icon = in.i32();
    position.kind = static_cast<IconKind>(in.i16());
    position.state = static_cast<KernelState>(in.i32());
    position.depth = in.i16();
    position.decision = in.i32();
    position.interaction = in.i32();
    position.framework = in.i32();
    return position;
}

void KernelPosition::encode(ByteWriter& out) const {
    out.i32(icon).i16(static_cast<int16_t>(kind)).i32(static_cast<int32_t>(state)).i16(depth);
    out.i32(decision).i32(interaction).i32(framework);
}

CallFrame CallFrame::decode(ByteReader& in) {
    CallFrame frame;
    frame.caller = KernelPosition::decode(in);
    frame.interaction = in.i32();
    frame.selected_path = in.i32();
    frame.called = in.i32();
    return frame;
}

void CallFrame::encode(ByteWriter& out) const {
    caller.encode(out);
    out.i32(interaction).i32(selected_path).i32(called);
}

// Assigning a blank context drops the chunk numbers without deleting the chunks. It has to come
// before the root is made current, or it would wipe that position again.
void ex_kernel_reset() {
    KernelContext& k = kernel();
    k = KernelContext{};
    ex_kernel_set_current(icon_id(running_piece_world, icon_number::root), KernelState::enter);
    k.resume = root_resumes();
}

Error ex_kernel_state_handler(ModuleMessage& message) {
    KernelContext& k = kernel();
    switch (message.code) {
        case ModuleCode::new_session: {
            const Error error = new_session();
            message.size = kernel_block_size;
            // Runs after new_session so that the block already carries the new stack chunk's
            // number, and it runs on an error too.
            write_block(k, message.block);
            return error;
        }
        case ModuleCode::restore:
            if (message.size != kernel_block_size || message.block.size() < size_t{kernel_block_size}) {
                return session_error::size_mismatch;
            }
            return restore(message.block);
        case ModuleCode::save: return save(message.block);
        case ModuleCode::end_session:
            forget(false);
            // No icon is current from here on, neither as position nor as context.
            k.position.kind = IconKind::none;
            k.position.icon = k.context = 0;
            return Error::none;
        case ModuleCode::discard: forget(true); return Error::none;
        case ModuleCode::pause: k.paused = true; return Error::none;
        case ModuleCode::resume: k.paused = false; return Error::none;
        default: return Error::none;
    }
}

int16_t ex_kernel_icon_log_size() { return kernel().log_length; }

void ex_kernel_set_icon_log_size(int32_t size) {
    KernelContext& k = kernel();
    // Out-of-range sizes are pulled in rather than refused: 250 becomes 100, and -3 becomes 0,
    // which turns the log off.
    const auto length = static_cast<int16_t>(std::clamp<int32_t>(size, 0, icon_log_capacity));
    if (length == k.log_length) return;
    if (length == 0) {
        ex_rec_delete_chunk(k.log_chunk);
        k.log_chunk = ChunkNumber::none;
    } else if (k.log_length == 0) {
        // Only a log that was off starts afresh, with the context icon as its first entry. Going
        // from 10 to 50 keeps the entries, because the ring always has 101 places and the length
        // merely limits how far back a reader may look.
        k.log.fill(0);
        k.log_position = 0;
        k.log_wrapped = false;
        k.log[0] = k.context;
        k.log_chunk = ex_rec_new_chunk();
        if (k.log_chunk != ChunkNumber::none) (void)ex_rec_write_chunk(k.log_chunk, encode_icon_log(k));
    }
    k.log_length = length;
    log_changed();
}

void ex_kernel_log_icon(IconId icon) {
    KernelContext& k = kernel();
    // The position is advanced before the write, so it always points at the newest entry. After
    // place 100 it returns to 0, and from then on the places above it hold older icons.
    if (++k.log_position > icon_log_capacity) {
        k.log_position = 0;
        k.log_wrapped = true;
    }
    k.log[static_cast<size_t>(k.log_position)] = icon;
    log_changed();
}

IconId ex_kernel_icon_log_get(int32_t back) {
    const KernelContext& k = kernel();
    // Back 0 is the newest entry and back equal to the length is still answered, hence the one
    // extra place.
    if (k.log_length == 0 || back < 0 || back > k.log_length) return 0;
    int32_t at = k.log_position - back;
    if (at < 0) {
        if (!k.log_wrapped) return 0;
        // With the position at 3, back 5 gives -2. In a wrapped log that is place 99, since 100
        // held the entry just before place 0; in an unwrapped one nothing was logged there and the
        // answer is 0.
        at += icon_log_capacity + 1;
    }
    return k.log[static_cast<size_t>(at)];
}

}  // namespace qs
