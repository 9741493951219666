/*
 * Writes the open session's variables into chunks and a 12-byte block, and opens a session again
 * from them. A save encodes the values of var_contents() first, giving each long text a chunk as
 * it is met, then writes the five fixed chunks, and after the last write removes the chunks of the
 * save before and fills the block. A restore goes the other way, from block to chunks to values
 * and texts, and hands the finished contents to var_open_restored. Both share one SavedChunks
 * state, which names the chunks that the next save or a discard deletes, so one saved session is
 * tracked at a time.
 */
#include "language/variable_chunks.h"

#include <array>
#include <utility>
#include <vector>

#include "foundation/containers/tagged_group.h"
#include "language/value_record.h"
#include "language/variable_store.h"

namespace qs {
namespace {

constexpr Error bad_block{5001};

// The order is part of the stored form: write_contents lists its views and the block lists its
// chunk numbers in this order, while read_contents picks chunks by these names. Reordering one
// side alone makes a restore take one chunk for another.
enum ChunkIndex : size_t { values_chunk, runtime_values_chunk, runtime_names_chunk, entry_texts_chunk, array_chunk };
constexpr size_t chunk_count = 5;

// The chunks of the session's last save. Each save writes new chunks and deletes those of the save before only
// when everything was written, so that a save that fails leaves the last one whole for the block that names it.
struct SavedChunks {
    bool open = false;
    // In the order of ChunkIndex; 0 stands for no chunk, as before the first save of a session.
    std::array<RecordNumber, chunk_count> numbers{};
    // The chunks of long texts. The block does not name them, only the value records do, so a
    // restore collects the list again while it decodes.
    std::vector<RecordNumber> texts;
};

SavedChunks& saved() {
    static SavedChunks state;
    return state;
}

class TextWriter {
public:
    explicit TextWriter(VariableChunks& chunks) : chunks_(chunks) {}

    // The value's stored form, a long text going to a chunk of its own.
    Error encode(const Value& value, ByteWriter& out) {
        // Numbers, inline texts and texts in the piece's own records go into the value record as
        // they are. A piece text is thus saved as a reference, which var_open_restored later
        // points at the world the piece is open in.
        if (!value.is_string() || value.storage() == StringStorage::inline_text ||
            value.storage() == StringStorage::piece_record) {
            return ValueRecord::encode(value, out) ? Error::none : variable_error::out_of_memory;
        }
        const ValueText text{value};
        // Any other text is judged by its length, wherever it is held now: 7 characters still go
        // into the record, 8 need a chunk.
        if (text.text().size() <= inline_text_limit) {
            return ValueRecord::encode(Value::of_inline(text.text()), out) ? Error::none
                                                                           : variable_error::out_of_memory;
        }
        const RecordNumber chunk = chunks_.new_chunk();
        if (chunk == 0) return variable_error::no_chunk;
        // Noted before the write, so that drop() also removes a chunk whose write failed.
        written_.push_back(chunk);
        ByteWriter contents;
        contents.c_string(text.text());
        if (const Error error = chunks_.write(chunk, contents.view()); error != Error::none) return error;
        // The stored length counts the closing nul: a text of 10 characters is recorded with
        // length 11.
        const auto length = static_cast<int32_t>(text.text().size() + 1);
        return ValueRecord::encode(Value::of_record(StringStorage::runtime_record, chunk, 0, length), out)
                   ? Error::none
                   : variable_error::out_of_memory;
    }

    // The save is whole: the texts of the one before go.
    void keep(std::vector<RecordNumber>& texts) {
        // Must wait until the new fixed chunks are written, because the values of the last save
        // still point at these texts.
        for (RecordNumber chunk : texts) chunks_.remove(chunk);
        texts = std::move(written_);
    }
    // The save failed: its own texts go.
    void drop() {
        for (RecordNumber chunk : written_) chunks_.remove(chunk);
        written_.clear();
    }

private:
    VariableChunks& chunks_;
    std::vector<RecordNumber> written_;
};

Bytes value_bytes(const Value& value, TextWriter& texts, Error& error) {
    ByteWriter out;
    const Error failure = texts.encode(value, out);
    // The first failure is the one reported. Encoding still goes on after it, and write_contents
    // tests the error once, before it writes the fixed chunks.
    if (failure != Error::none && error == Error::none) error = failure;
    Bytes bytes = out.take();
    // Gives the record its fixed size even when encoding failed or wrote less, since readers find
    // values by multiples of that size.
    bytes.resize(value_record_size);
    return bytes;
}

Error write_contents(VariableChunks& chunks, SavedChunks& state, MutableByteSpan block) {
    const VariableContents& contents = var_contents();
    TextWriter texts{chunks};
    Error error = Error::none;

    ByteWriter values;
    for (const VariableSlot& slot : contents.values) {
        if (slot.assigned) {
            values.bytes(value_bytes(slot.value, texts, error));
        } else {
            // A variable never assigned still takes its place, as a value is found by position:
            // with 22-byte records, the third user variable lies at bytes 44 to 65.
            values.zeros(value_record_size);
        }
    }
    ByteWriter runtime_values;
    for (const auto& [id, value] : contents.runtime_values) {
        mg_write_item(runtime_values, id, value_bytes(value, texts, error));
    }
    mg_write_end(runtime_values);
    ByteWriter names;
    for (const auto& [id, name] : contents.runtime_names) {
        ByteWriter item;
        item.c_string(name);
        mg_write_item(names, id, item.view());
    }
    mg_write_end(names);
    ByteWriter entry_texts;
    for (const auto& [icon, text] : contents.entry_texts) {
        ByteWriter item;
        item.c_string(text);
        mg_write_item(entry_texts, icon, item.view());
    }
    mg_write_end(entry_texts);
    ByteWriter array;
    for (const auto& [tag, value] : contents.array) mg_write_item(array, tag, value_bytes(value, texts, error));
    mg_write_end(array);
    std::array<RecordNumber, chunk_count> fresh{};
    const std::array<ByteSpan, chunk_count> written = {values.view(), runtime_values.view(), names.view(),
                                                       entry_texts.view(), array.view()};
    // Stops at the first failure, leaving the remaining entries of fresh at 0, which the clean-up
    // below skips.
    for (size_t n = 0; n < chunk_count && error == Error::none; ++n) {
        fresh[n] = chunks.new_chunk();
        error = fresh[n] == 0 ? variable_error::no_chunk : chunks.write(fresh[n], written[n]);
    }
    if (error != Error::none) {
        for (RecordNumber number : fresh) {
            if (number != 0) chunks.remove(number);
        }
        texts.drop();
        return error;
    }
    // From here on nothing can fail, so the chunks of the save before may go. The texts follow in
    // keep().
    for (RecordNumber number : state.numbers) {
        if (number != 0) chunks.remove(number);
    }
    state.numbers = fresh;
    texts.keep(state.texts);
    ByteWriter out;
    // Five chunk numbers and the next run-time id, two bytes each, make up the 12 bytes of the
    // block.
    for (RecordNumber number : state.numbers) out.u16(number);
    out.u16(contents.next_runtime);
    // The callers have checked that the block has room. A failed save returns earlier and leaves
    // the block as it was.
    std::copy_n(out.view().begin(), var_saved_block_size, block.begin());
    return Error::none;
}

// Reads a saved value, taking a text out of its chunk; none for a record or a chunk that cannot be read.
class TextReader {
public:
    TextReader(VariableChunks& chunks, std::vector<RecordNumber>& pool) : chunks_(chunks), pool_(pool) {}

    Error decode(ByteSpan stored, Value& value) {
        ByteReader in{stored};
        std::optional<Value> decoded = ValueRecord::decode(in);
        if (!decoded) return bad_block;
        if (decoded->is_string() && decoded->storage() == StringStorage::runtime_record) {
            const Result<Bytes> text = chunks_.read(decoded->record());
            if (!text) return text.error();
            // Listed so that the next save or a discard deletes the chunk. The value does not need
            // it any more, as it gets the text in storage of its own.
            pool_.push_back(decoded->record());
            Value own;
            if (!ev_value_set_text(own, text_before_nul(*text))) return variable_error::out_of_memory;
            *decoded = std::move(own);
        }
        value = std::move(*decoded);
        return Error::none;
    }

private:
    VariableChunks& chunks_;
    std::vector<RecordNumber>& pool_;
};

// Visits the items of a stored group; 5001 when it is not one.
template <typename Visit>
Error read_group(const Bytes& stored, Visit visit) {
    Result<MemHandle> group = mg_from_bytes(stored);
    if (!group) return bad_block;
    Error error = Error::none;
    // A visit that fails ends the walk, and its error outlives the group, which is freed on either
    // path.
    mg_for_each(*group, [&](uint16_t tag, MutableByteSpan data, bool&) {
        error = visit(tag, ByteSpan{data});
        return error == Error::none;
    });
    mg_free(*group);
    return error;
}

Error read_contents(VariableChunks& chunks, SavedChunks& state, VariableContents& contents) {
    std::array<Bytes, chunk_count> stored;
    for (size_t n = 0; n < chunk_count; ++n) {
        Result<Bytes> bytes = chunks.read(state.numbers[n]);
        if (!bytes) return bytes.error();
        stored[n] = std::move(*bytes);
    }
    TextReader texts{chunks, state.texts};

    const Bytes& values = stored[values_chunk];
    // The chunk must be whole records and no more than there are user ids: 66 bytes give three
    // variables, while 50 bytes leave a rest of 6 and are refused.
    if (values.size() % value_record_size != 0 || values.size() / value_record_size > variable_id::last_user) {
        return bad_block;
    }
    contents.values.resize(values.size() / value_record_size);
    for (size_t n = 0; n < contents.values.size(); ++n) {
        const ByteSpan record = ByteSpan{values}.subspan(n * value_record_size, value_record_size);
        // The zeros written for an unassigned variable come back as a slot with assigned still
        // false, which var_get reads as integer 0.
        if (ValueRecord::never_assigned(record)) continue;
        if (const Error error = texts.decode(record, contents.values[n].value); error != Error::none) return error;
        contents.values[n].assigned = true;
    }
    auto value_item = [&](std::map<uint16_t, Value>& into, bool (*accepts)(uint16_t)) {
        return [&into, accepts, &texts](uint16_t tag, ByteSpan data) {
            // The id must suit the group and the item must be exactly one record; anything else
            // fails the whole restore.
            if (!accepts(tag) || data.size() != value_record_size) return bad_block;
            return texts.decode(data, into[tag]);
        };
    };
    auto text_item = [](std::map<uint16_t, std::string>& into, bool (*accepts)(uint16_t)) {
        return [&into, accepts](uint16_t tag, ByteSpan data) {
            if (!accepts(tag)) return bad_block;
            into[tag] = std::string{text_before_nul(data)};
            return Error::none;
        };
    };
    // System ids are accepted too, because var_set_runtime_value stores under whatever id it is
    // given except none.
    auto runtime_or_system = [](uint16_t id) { return is_runtime_variable(id) || is_system_variable(id); };
    auto runtime = [](uint16_t id) { return is_runtime_variable(id); };
    auto any_icon = [](uint16_t) { return true; };
    // Array items are tagged with their index plus one, as sf_ArraySet stores them, so the
    // accepted range is shifted by one as well.
    auto array_index = [](uint16_t tag) { return tag >= var_first_array_index + 1 && tag <= var_last_array_index + 1; };
    if (const Error error =
            read_group(stored[runtime_values_chunk], value_item(contents.runtime_values, runtime_or_system));
        error != Error::none) {
        return error;
    }
    if (const Error error = read_group(stored[runtime_names_chunk], text_item(contents.runtime_names, runtime));
        error != Error::none) {
        return error;
    }
    if (const Error error = read_group(stored[entry_texts_chunk], text_item(contents.entry_texts, any_icon));
        error != Error::none) {
        return error;
    }
    return read_group(stored[array_chunk], value_item(contents.array, array_index));
}

}  // namespace

Error var_begin_saved(VariableChunks& chunks, WorldNumber piece_world, MutableByteSpan block) {
    // Forgets the chunks of an earlier session without deleting them; var_discard_saved is the
    // call that deletes.
    var_end_saved();
    if (block.size() < var_saved_block_size) return bad_block;
    SavedChunks& state = saved();
    state.open = true;
    if (const Error error = var_open_session(piece_world); error != Error::none) return error;
    // When this fails the session stays open with no chunks recorded, and a later var_save starts
    // from nothing.
    return write_contents(chunks, state, block);
}

Error var_save(VariableChunks& chunks, MutableByteSpan block) {
    if (block.size() < var_saved_block_size) return bad_block;
    SavedChunks& state = saved();
    // Without a session there is nothing to save, which counts as success and leaves the block
    // untouched.
    if (!state.open || !var_session_open()) return Error::none;
    return write_contents(chunks, state, block);
}

Error var_restore(VariableChunks& chunks, ByteSpan block, WorldNumber piece_world) {
    var_end_saved();
    if (block.size() != var_saved_block_size) return bad_block;
    SavedChunks& state = saved();
    ByteReader in{block};
    for (RecordNumber& number : state.numbers) number = in.u16();
    VariableContents contents;
    contents.next_runtime = in.u16();
    // One past the last id is allowed: it is what the counter holds once every run-time id has
    // been handed out.
    if (contents.next_runtime < variable_id::first_runtime || contents.next_runtime > variable_id::last_runtime + 1) {
        return bad_block;
    }
    if (const Error error = read_contents(chunks, state, contents); error != Error::none) {
        // Forgets the numbers read so far, so that no later call deletes chunks of a session that
        // never opened.
        state = {};
        return error;
    }
    state.open = true;
    // The store takes the contents only when all of them were decoded, so a failed restore never
    // shows part of a session. Opening closes just the store, not this state, and the chunk
    // numbers survive it.
    var_open_restored(std::move(contents), piece_world);
    return Error::none;
}

void var_end_saved() {
    var_close_session();
    saved() = {};
}

void var_discard_saved(VariableChunks& chunks) {
    SavedChunks& state = saved();
    // The chunks go first, as var_end_saved clears the very lists that name them.
    for (RecordNumber number : state.numbers) {
        if (number != 0) chunks.remove(number);
    }
    for (RecordNumber number : state.texts) chunks.remove(number);
    var_end_saved();
}

}  // namespace qs
