/*
 * Keeps the stack of pieces to return to, in memory and as a file. Each entry holds a piece, its
 * records place and the names to carry. The stored form is a tagged group with a count and one
 * nested group per entry, and reading accepts it whole or not at all. A push proves that the grown
 * stack can be encoded before it replaces the held one, and loading a file replaces the held stack
 * only after it has decoded completely.
 */
#include "engine/navigation/jump_stack.h"

#include <utility>

#include "engine/navigation/jump_alerts.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/named_files.h"
#include "foundation/files/open_files.h"
#include "platform/os/scope.h"

namespace qs {

namespace {

namespace stack_tag {
inline constexpr uint16_t count = 1;
// Entries count from 1, so the oldest is item 101.
inline constexpr uint16_t first_entry = 100;  // entry n is item first_entry + n
}  // namespace stack_tag

namespace entry_tag {
inline constexpr uint16_t piece = 1;
inline constexpr uint16_t records = 2;
inline constexpr uint16_t names = 3;
}  // namespace entry_tag

constexpr std::string_view resume_name = "RESUME";
constexpr std::string_view resume_extension = "QP0";

// The one stack that the push, pop, save and load functions share; the oldest entry is first and
// the top is at the back.
JumpStack held;

// A missing item and an empty one both give an empty span, so callers cannot tell them apart.
ByteSpan item_of(ByteSpan group, uint16_t tag) {
    const std::optional<GroupItem> item = mg_find(group, tag);
    return item ? group.subspan(item->data_offset(), item->length) : ByteSpan{};
}

// None when a reference cannot be made or an item would exceed mg_max_item. The limit is tested
// for the names and again for the whole entry, since the entry becomes an item of the outer group.
std::optional<Bytes> encode_entry(const JumpStackEntry& entry) {
    const Bytes piece = jmp_stored_reference(entry.piece);
    const Bytes records = jmp_stored_reference(entry.records);
    if (piece.empty() || records.empty()) return std::nullopt;
    ByteWriter out;
    mg_write_item(out, entry_tag::piece, piece);
    mg_write_item(out, entry_tag::records, records);
    // Empty names are left out, so they come back as none.
    if (entry.names && !entry.names->empty()) {
        Bytes names(entry.names->begin(), entry.names->end());
        // The closing zero is part of the item and counts towards its limit; decode_entry cuts the
        // text there.
        names.push_back(0);
        if (names.size() > mg_max_item) return std::nullopt;
        mg_write_item(out, entry_tag::names, names);
    }
    mg_write_end(out);
    if (out.size() > mg_max_item) return std::nullopt;
    return out.take();
}

std::optional<JumpStackEntry> decode_entry(ByteSpan group) {
    std::optional<FileSpec> piece = jmp_read_reference(item_of(group, entry_tag::piece));
    std::optional<FileSpec> records = jmp_read_reference(item_of(group, entry_tag::records));
    // Both references are required, while the names may be missing.
    if (!piece || !records) return std::nullopt;
    JumpStackEntry entry;
    entry.piece.CopyFrom(*piece);
    entry.records.CopyFrom(*records);
    const ByteSpan names = item_of(group, entry_tag::names);
    if (!names.empty()) {
        std::string text(names.begin(), names.end());
        if (const size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
        entry.names = std::move(text);
    }
    return entry;
}

JumpStackEntry copy_of(const JumpStackEntry& entry) {
    JumpStackEntry copy;
    copy.piece.CopyFrom(entry.piece);
    copy.records.CopyFrom(entry.records);
    copy.names = entry.names;
    return copy;
}

}  // namespace

// An empty result means failure, which encode_entry relies on.
Bytes jmp_stored_reference(const FileSpec& spec) {
    FileRefSet set;
    if (failed(set.SetFromSpec(spec))) return {};
    ByteWriter out;
    set.Write(out);
    return out.take();
}

std::optional<FileSpec> jmp_read_reference(ByteSpan stored) {
    FileRefSet set;
    if (stored.empty() || failed(set.Read(stored))) return std::nullopt;
    FileSpec spec;
    bool converted = false;
    // A reference that resolves to an empty name is refused too, so an entry read back always
    // names a file.
    if (failed(spec.SetFromRefSet(set, converted)) || spec.GetText().empty()) return std::nullopt;
    return spec;
}

// One unreadable entry rejects the whole stack, as leaving it out would shift the pieces that
// later jumps return to.
std::optional<JumpStack> JumpStack::decode(ByteSpan stored) {
    const ByteSpan count_item = item_of(stored, stack_tag::count);
    if (count_item.size() < 2) return std::nullopt;
    ByteReader in{count_item};
    const uint16_t count = in.u16();
    // Allows up to 65435 entries. Beyond that 100 + n would not fit a 16-bit tag, and at 65535 the
    // loop counter below would wrap and never end.
    if (count > UINT16_MAX - stack_tag::first_entry) return std::nullopt;
    JumpStack stack;
    for (uint16_t n = 1; n <= count; ++n) {
        std::optional<JumpStackEntry> entry =
            decode_entry(item_of(stored, static_cast<uint16_t>(stack_tag::first_entry + n)));
        if (!entry) return std::nullopt;
        stack.entries.push_back(std::move(*entry));
    }
    return stack;
}

std::optional<Bytes> JumpStack::encode() const {
    if (entries.size() > UINT16_MAX - stack_tag::first_entry) return std::nullopt;
    ByteWriter count;
    count.u16(static_cast<uint16_t>(entries.size()));
    ByteWriter out;
    mg_write_item(out, stack_tag::count, count.view());
    for (size_t n = 1; n <= entries.size(); ++n) {
        const std::optional<Bytes> entry = encode_entry(entries[n - 1]);
        if (!entry) return std::nullopt;
        mg_write_item(out, static_cast<uint16_t>(stack_tag::first_entry + n), *entry);
    }
    mg_write_end(out);
    // The same limit that jmp_stk_read_file applies to the file's size, so what is written here is
    // not refused there for its length.
    if (out.size() > mg_size_limit) return std::nullopt;
    return out.take();
}

// Builds a grown copy and encodes it only as a test. On failure the user gets the alert and the
// held stack is unchanged, so the caller must not go on as if the return place were kept.
bool jmp_stk_push(const FileSpec& piece, const FileSpec& records, const std::optional<std::string>& names) {
    JumpStack grown;
    for (const JumpStackEntry& entry : held.entries) grown.entries.push_back(copy_of(entry));
    JumpStackEntry entry;
    entry.piece.CopyFrom(piece);
    entry.records.CopyFrom(records);
    entry.names = names;
    grown.entries.push_back(std::move(entry));
    if (!grown.encode()) {
        jmp_alert(JumpCancel::stack_full);
        return false;
    }
    held = std::move(grown);
    return true;
}

// Moves the top entry out; from then on the caller holds the only copy.
std::optional<JumpStackEntry> jmp_stk_pop() {
    if (held.entries.empty()) return std::nullopt;
    JumpStackEntry top = std::move(held.entries.back());
    held.entries.pop_back();
    return top;
}

bool jmp_stk_is_empty() { return held.entries.empty(); }

size_t jmp_stk_depth() { return held.entries.size(); }

// An existing stack that cannot be encoded is reported as out_of_memory before the file is
// touched.
Error jmp_stk_save_file(const FileSpec& file) {
    const std::optional<Bytes> stored = held.encode();
    if (!stored) return Error::out_of_memory;
    FileSpec target;
    target.CopyFrom(file);
    if (const Error error = fs_create_file(target); failed(error)) return error;
    const Result<FileHandle> opened = fs_open(target, fs_mode::read_write);
    if (!opened) return opened.error();
    const int32_t written = fs_write(*opened, *stored, SeekMethod::from_start, 0);
    // Closed before the result is judged, since a failed close also counts as a failed save and
    // the file is deleted after it.
    const Error closed = fs_close(*opened);
    if (written != static_cast<int32_t>(stored->size()) || failed(closed)) {
        // A stack cut short would send a later run somewhere else.
        (void)fs_delete(target);
        // A negative count is a write error with its own reason; a short count or a failed close
        // is reported as a full disk.
        return written < 0 ? fs_get_last_error() : Error::disk_full;
    }
    return Error::none;
}

std::optional<JumpStack> jmp_stk_read_file(const FileSpec& file) {
    const int32_t size = fs_get_size_of(file);
    // Tested before the buffer is allocated, so a file of the wrong size costs no memory; an empty
    // file is no stack.
    if (size <= 0 || static_cast<uint32_t>(size) > mg_size_limit) return std::nullopt;
    const Result<FileHandle> opened = fs_open(file, fs_mode::read);
    if (!opened) return std::nullopt;
    // Closes the file on each way out below, including a short read.
    const ScopeExit close{[&] { (void)fs_close(*opened); }};
    Bytes stored(static_cast<size_t>(size));
    if (fs_read(*opened, stored, SeekMethod::from_start, 0) != size) return std::nullopt;
    return JumpStack::decode(stored);
}

// False leaves the held stack as it was.
bool jmp_stk_load_file(const FileSpec& file) {
    std::optional<JumpStack> stack = jmp_stk_read_file(file);
    if (!stack) return false;
    held = std::move(*stack);
    return true;
}

// Reads the piece on top of the stored stack and leaves the held one alone; an empty stack gives
// none, like an unreadable file.
std::optional<FileSpec> jmp_stk_peek_file(const FileSpec& file) {
    std::optional<JumpStack> stack = jmp_stk_read_file(file);
    if (!stack || stack->entries.empty()) return std::nullopt;
    FileSpec piece;
    piece.CopyFrom(stack->entries.back().piece);
    return piece;
}

// Refers to the live stack, so a later push, pop, load or replace shows through it; copy what must
// last.
const JumpStack& jmp_stk_current() { return held; }

// Takes the stack without the test encoding that a push makes, so a later save may still fail on
// it.
void jmp_stk_replace(JumpStack stack) { held = std::move(stack); }

void jmp_stk_free() { held = JumpStack{}; }

// Sets the name before the extension and stops at the first error, which may leave the file half
// renamed.
Error jmp_crs_resume_name(FileSpec& file) {
    if (const Error error = file.SetName(resume_name); failed(error)) return error;
    return file.SetExtension(resume_extension);
}

}  // namespace qs
