// The run state that a user-record file gives back on resume: the variable store's block and chunks, the trigger
// block and the engine tasks. Whatever the bytes, each is restored or refused, and what is restored saves again.
#include <cstddef>
#include <cstdint>

#include "engine/session/engine_tasks.h"
#include "engine/triggers/triggers.h"
#include "foundation/time/tasks.h"
#include "language/variable_chunks.h"
#include "language/variable_store.h"
#include "support/memory_chunks.h"

namespace qs {
namespace {

// Chunks 2, 3 ... cut from the input, each a u16 length and its bytes.
void cut_chunks(ByteReader& in, test::MemoryChunks& chunks) {
    for (RecordNumber number = 2; !in.at_end(); ++number) {
        const uint16_t length = in.u16();
        chunks.chunks[number] = copy_of(in.bytes(std::min<size_t>(length, in.remaining())));
    }
}

void variables(ByteSpan bytes) {
    ByteReader in{bytes};
    const ByteSpan block = in.bytes(std::min(bytes.size(), var_saved_block_size));
    test::MemoryChunks chunks;
    cut_chunks(in, chunks);
    if (failed(var_restore(chunks, block, 1))) return;
    Value value;
    Value index = Value::of_int(2500);
    sf_ArrayGet({&index, 1}, value);
    (void)var_for_each([](VariableId, const Value&) { return true; });
    uint8_t saved[var_saved_block_size];
    (void)var_save(chunks, saved);
    var_discard_saved(chunks);
}

void triggers(ByteSpan bytes) {
    ex_trig_begin();
    if (!failed(ex_trig_decode_block(bytes))) {
        ex_trig_notify(TriggerEvent::key_pressed, 65553);
        ex_trig_update();
        (void)ex_trig_encode_block();
    }
    ex_trig_end();
}

void tasks(ByteSpan bytes) {
    task_init();
    if (!failed(ex_task_decode(bytes))) (void)ex_task_encode();
    task_term();
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qs::ByteSpan bytes{data + 1, size - 1};
    switch (data[0] % 3) {
        case 0: qs::variables(bytes); break;
        case 1: qs::triggers(bytes); break;
        case 2: qs::tasks(bytes); break;
    }
    return 0;
}
