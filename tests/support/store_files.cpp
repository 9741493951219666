#include "support/store_files.h"

#include <algorithm>

#include "foundation/files/file_spec.h"
#include "foundation/memory/memory.h"
#include "foundation/store/store_locator.h"

namespace qs::test {

Error open_store(std::string_view path, StoreOpening opening) {
    FileSpec spec{path};
    return rm_open_file({.file = &spec,
                         .slot = opening.slot,
                         .options = opening.options,
                         .locator = rm_check_signature,
                         .type_code = opening.type_code,
                         .accept_empty = opening.accept_empty});
}

std::string record_text(RecordId id) {
    const MemHandle block = rm_load(id);
    if (block == MemHandle::none) return "<none>";
    std::string text;
    {
        const MemLock lock{block};
        // A block handed in by a writer may be longer than the record.
        const auto length = std::min<size_t>(lock.size(), static_cast<size_t>(rm_get_size(id)));
        text = std::string{text_of(lock.bytes().first(length))};
    }
    rm_release(id);
    return text;
}

Error write_record_text(RecordId id, std::string_view text) {
    const MemHandle block = mem_alloc_copy(bytes_of(text));
    // A block of one byte stands for an empty text; the record's length is what counts.
    const Error error = rm_write(id, block, static_cast<int32_t>(text.size()));
    if (failed(error)) {
        mem_free(block);
        return error;
    }
    rm_release(id);
    return error;
}

}  // namespace qs::test
