/*
 * Holds the id counter that all display lists share; restoring it with 0 or a negative value
 * starts it at 1, keeping ObjectId::none unissued.
 */
#include "foundation/containers/display_list.h"

#include <limits>

#include "platform/os/integers.h"

namespace qs {
namespace {

int32_t next_id = 1;

}  // namespace

ObjectId dl_new_id() {
    const int32_t id = next_id;
    next_id = next_id == std::numeric_limits<int32_t>::max() ? 1 : next_id + 1;
    return ObjectId{id};
}

ObjectId dl_peek_next_id() { return ObjectId{next_id}; }

void dl_set_next_id(ObjectId next) { next_id = raw(next) > 0 ? raw(next) : 1; }

}  // namespace qs
