// Opening stores and reading and writing their records as text, for tests that tell a story about a store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/store/record_api.h"
#include "foundation/store/record_files.h"

namespace qs::test {

struct StoreOpening {
    int slot = 1;
    uint16_t options = rm_option::player_store;
    uint32_t type_code = store_type::piece;
    bool accept_empty = false;
};

// Opens the Windows path as a store with the player's own locator.
Error open_store(std::string_view path, StoreOpening opening = {});
inline Error open_user_records(std::string_view path, int slot = 23) {
    return open_store(
        path,
        {.slot = slot, .options = rm_option::writable, .type_code = store_type::user_records, .accept_empty = true});
}

// The record's bytes as text, released again; "<none>" when it cannot be loaded.
std::string record_text(RecordId id);
// Hands the cache a block with the text; the record is released again.
Error write_record_text(RecordId id, std::string_view text);

}  // namespace qs::test
