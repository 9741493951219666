// A growable output buffer in a movable block, for building records. Running out of memory is sticky: the block is
// freed, later appends do nothing, and detaching reports it.
#pragma once

#include <cstdint>

#include "platform/os/bytes.h"
#include "platform/os/handles.h"

namespace qs {

// A detached buffer's block, trimmed to what was written, which the caller now owns; none and 0 after a failure.
struct DetachedBuffer {
    MemHandle block = MemHandle::none;
    uint32_t length = 0;
};

class FlexBuffer {
public:
    FlexBuffer() = default;
    FlexBuffer(const FlexBuffer&) = delete;
    FlexBuffer& operator=(const FlexBuffer&) = delete;
    ~FlexBuffer();

    uint32_t used() const { return used_; }
    uint32_t free_bytes() const { return free_; }
    bool failed() const { return failed_; }

private:
    friend void fm_init(FlexBuffer&, uint32_t, uint32_t);
    friend bool fm_append(FlexBuffer&, ByteSpan);
    friend DetachedBuffer fm_detach(FlexBuffer&);
    void fail();

    MemHandle block_ = MemHandle::none;
    uint32_t used_ = 0;
    uint32_t free_ = 0;
    uint32_t step_ = 0;
    bool failed_ = false;
};

// Starts the buffer with a first block of `initial` bytes; it grows by `step` and what an append needs.
void fm_init(FlexBuffer& buffer, uint32_t initial, uint32_t step);
bool fm_append(FlexBuffer& buffer, ByteSpan data);
DetachedBuffer fm_detach(FlexBuffer& buffer);

}  // namespace qs
