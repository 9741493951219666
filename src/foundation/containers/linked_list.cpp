/*
 * Supplies the memory behind the list members' own new and delete, and keeps a running total of
 * the bytes requested.
 */
#include "foundation/containers/linked_list.h"

#include <new>

#include "foundation/memory/memory.h"

namespace qs {
namespace {

size_t allocated_bytes = 0;

}  // namespace

void* lst_alloc_object(size_t size) {
    if (size > os::no_allocation_limit) throw std::bad_alloc();
    void* object = mem_alloc_lock(static_cast<uint32_t>(size), mem_flag::movable | mem_flag::zero_init);
    if (!object) throw std::bad_alloc();
    allocated_bytes += size;
    return object;
}

void lst_free_object(void* object, size_t size) {
    if (!object) return;
    mem_free_ptr(object);
    // The size must equal the one given at allocation, or the total drifts.
    allocated_bytes -= size;
}

size_t lst_allocated_bytes() { return allocated_bytes; }

}  // namespace qs
