// Any bytes as an embedded object's stored record: what reads back writes the same parts again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ole/stored_ole_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    using namespace qs;
    const std::optional<StoredOleObject> stored = StoredOleObject::decode({data, length});
    if (!stored) return 0;
    const std::optional<StoredOleObject> again = StoredOleObject::decode(stored->encode());
    if (!again || again->data != stored->data || again->picture != stored->picture || again->rect != stored->rect)
        std::abort();
    return 0;
}
