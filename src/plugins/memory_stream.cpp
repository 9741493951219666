// The stream class: a memory block of fixed capacity that a plug-in reads and writes in order, as the player
// hands it stored settings. The block is attached and detached through IBoaStreamBuffer; IBoaStream opens it in a
// mode its access allows. Every position and count stays inside the block.
#include <algorithm>
#include <cstring>

#include "platform/os/memory.h"
#include "plugins/player_classes.h"

namespace qs {
namespace {

// One per instance, shared by both interfaces. A block must be attached before the stream can
// open, and length stays between 0 and capacity.
struct StreamData {
    bool attached = false;
    bool open = false;
    int32_t access = BOA_ACCESS_READ;
    int32_t mode = BOA_OPEN_READ;
    int32_t seek_mode = BOA_SEEK_NONE;
    int32_t position = 0;
    int32_t length = 0;
    int32_t capacity = 0;
    MemHandle buffer = MemHandle::none;
};
// Bounds both the open mode and the seek mode.
inline constexpr int32_t last_mode = 2;

StreamData& stream_of(const void* self) { return plg_class_data_of<StreamData>(self); }

// --- IBoaStreamBuffer

BoaResult buffer_attach(IBoaStreamBuffer* self, int32_t capacity, int32_t access, uint32_t block, int32_t length) {
    StreamData& stream = stream_of(self);
    if (stream.attached) return PLG_E_ALREADY_OPEN;
    // A length beyond the capacity would let reads leave the block.
    if (capacity <= 0 || length < 0 || length > capacity) return PLG_E_BAD_PARAM;
    const auto size = static_cast<uint32_t>(capacity);
    const uint16_t flags = os::memory_flag::movable | os::memory_flag::zero_init;
    MemHandle buffer{block};
    // A given block is resized to the capacity and taken over; without one a new block is
    // allocated. Either failure returns before the stream's own data changes.
    if (buffer != MemHandle::none) {
        if (!os::global_resize(buffer, size, flags)) return PLG_E_OUT_OF_MEMORY;
    } else {
        buffer = os::global_alloc(size, flags);
        if (buffer == MemHandle::none) return PLG_E_OUT_OF_MEMORY;
    }
    // Also resets position and modes, so nothing of an earlier block carries over.
    stream = StreamData{};
    stream.attached = true;
    stream.access = access;
    stream.length = length;
    stream.capacity = capacity;
    stream.buffer = buffer;
    return PLG_OK;
}

BoaResult buffer_detach(IBoaStreamBuffer* self, uint32_t* block, int32_t* length) {
    StreamData& stream = stream_of(self);
    // Outputs are zeroed before the check, so a failed detach leaves no old values in them.
    if (block != nullptr) *block = 0;
    if (length != nullptr) *length = 0;
    if (!stream.attached) return PLG_E_NOT_OPEN;
    if (block != nullptr) *block = static_cast<uint32_t>(stream.buffer);
    if (length != nullptr) *length = stream.length;
    // The reset leaves stream_finalize nothing to free, so the block handed out is now the
    // caller's. It clears open too: a stream detached while open answers PLG_E_NOT_OPEN
    // afterwards.
    stream = StreamData{};
    return PLG_OK;
}

const IBoaStreamBufferVtbl buffer_operations{PLG_OBJECT_SLOTS(IBoaStreamBuffer), buffer_attach, buffer_detach};

// --- IBoaStream

bool allows(int32_t access, int32_t mode) {
    switch (mode) {
        case BOA_OPEN_READ: return access != BOA_ACCESS_WRITE;
        case BOA_OPEN_READ_WRITE: return access == BOA_ACCESS_READ_WRITE;
        case BOA_OPEN_WRITE: return access != BOA_ACCESS_READ;
        // An unknown mode passes here so that stream_open refuses it with PLG_E_BAD_PARAM instead
        // of PLG_E_ACCESS.
        default: return true;
    }
}

BoaResult stream_open(IBoaStream* self, int32_t mode, int32_t seek_mode) {
    StreamData& stream = stream_of(self);
    if (stream.open) return PLG_E_ALREADY_OPEN;
    if (!stream.attached) return PLG_E_BAD_STATE;
    if (!allows(stream.access, mode)) return PLG_E_ACCESS;
    if (mode < 0 || mode > last_mode || seek_mode < 0 || seek_mode > last_mode) return PLG_E_BAD_PARAM;
    stream.mode = mode;
    stream.seek_mode = seek_mode;
    // Reopening starts at the first byte again, while length and contents stay as the last use
    // left them.
    stream.position = 0;
    stream.open = true;
    return PLG_OK;
}

BoaResult stream_close(IBoaStream* self) {
    StreamData& stream = stream_of(self);
    if (!stream.open) return PLG_E_NOT_OPEN;
    stream.open = false;
    return PLG_OK;
}

// Serves stream_read and stream_read_ahead, which differ only in whether position moves. A short
// read still delivers its bytes: with length 10 and position 7, a count of 5 copies 3, sets done
// to 3 and answers PLG_E_END_OF_DATA.
BoaResult read_from(StreamData& stream, void* buffer, int32_t count, int32_t* done, bool advance) {
    if (done != nullptr) *done = 0;
    if (!stream.open) return PLG_E_NOT_OPEN;
    if (stream.mode == BOA_OPEN_WRITE) return PLG_E_ACCESS;
    // A negative count must be refused before std::clamp, whose upper bound may not be below its
    // lower one.
    if (count < 0 || (buffer == nullptr && count > 0)) return PLG_E_BAD_PARAM;
    // A position past the end is legal and reads nothing.
    const int32_t copied = std::clamp(stream.length - stream.position, 0, count);
    // Skipped when nothing is copied, as buffer may then be null.
    if (copied > 0) std::memcpy(buffer, os::global_address(stream.buffer) + stream.position, copied);
    if (advance) stream.position += copied;
    if (done != nullptr) *done = copied;
    return copied < count ? PLG_E_END_OF_DATA : PLG_OK;
}

BoaResult stream_read(IBoaStream* self, void* buffer, int32_t count, int32_t* done) {
    return read_from(stream_of(self), buffer, count, done, true);
}
BoaResult stream_read_ahead(IBoaStream* self, void* buffer, int32_t count, int32_t* done) {
    return read_from(stream_of(self), buffer, count, done, false);
}

BoaResult stream_write(IBoaStream* self, const void* buffer, int32_t count, int32_t* done) {
    StreamData& stream = stream_of(self);
    if (done != nullptr) *done = 0;
    if (!stream.open) return PLG_E_NOT_OPEN;
    if (stream.mode == BOA_OPEN_READ) return PLG_E_ACCESS;
    if (count < 0 || (buffer == nullptr && count > 0)) return PLG_E_BAD_PARAM;
    // Room is measured to capacity, not length, so writing can extend the data. With capacity 10
    // and both length and position 4, a count of 8 stores 6, moves both to 10 and answers
    // PLG_E_FULL.
    const int32_t written = std::clamp(stream.capacity - stream.position, 0, count);
    if (written > 0) {
        std::memcpy(os::global_address(stream.buffer) + stream.position, buffer, written);
        stream.position += written;
        // Overwriting inside the data must not shorten it: 3 bytes written at position 2 of length
        // 8 leave the length at 8.
        stream.length = std::max(stream.length, stream.position);
    }
    if (done != nullptr) *done = written;
    return written < count ? PLG_E_FULL : PLG_OK;
}

BoaResult stream_get_position(IBoaStream* self, int32_t* out) {
    const StreamData& stream = stream_of(self);
    if (!stream.open) return PLG_E_NOT_OPEN;
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = stream.position;
    return PLG_OK;
}
BoaResult stream_set_position(IBoaStream* self, int32_t position) {
    StreamData& stream = stream_of(self);
    if (!stream.open) return PLG_E_NOT_OPEN;
    // With BOA_SEEK_NONE the position moves only by reading and writing.
    if (stream.seek_mode == BOA_SEEK_NONE) return PLG_E_NOT_SEEKABLE;
    if (position < 0) return PLG_E_BAD_PARAM;
    // There is no upper limit here; the clamps in read_from and stream_write deal with a position
    // past the end. Position 12 with length 10 reads 0 bytes.
    stream.position = position;
    return PLG_OK;
}
BoaResult stream_get_length(IBoaStream* self, int32_t* out) {
    const StreamData& stream = stream_of(self);
    if (!stream.open) return PLG_E_NOT_OPEN;
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = stream.length;
    return PLG_OK;
}
// Writes go straight into the block, so nothing waits to be flushed and only the open state is
// checked.
BoaResult stream_flush(IBoaStream* self) { return stream_of(self).open ? PLG_OK : PLG_E_NOT_OPEN; }
BoaResult stream_get_modes(IBoaStream* self, int32_t* mode, int32_t* seek_mode) {
    const StreamData& stream = stream_of(self);
    if (!stream.open) return PLG_E_NOT_OPEN;
    // Either output may be null when the caller wants just the other.
    if (mode != nullptr) *mode = stream.mode;
    if (seek_mode != nullptr) *seek_mode = stream.seek_mode;
    return PLG_OK;
}

const IBoaStreamVtbl stream_operations{
    PLG_OBJECT_SLOTS(IBoaStream), stream_open,         stream_close,      stream_read,  stream_read_ahead, stream_write,
    stream_get_position,          stream_set_position, stream_get_length, stream_flush, stream_get_modes};

BoaResult stream_init(BoaPluginInstance* instance) { return plg_construct_data<StreamData>(instance); }
BoaResult stream_finalize(BoaPluginInstance* instance) {
    const StreamData& stream = plg_class_data<StreamData>(instance);
    // Closing leaves the block attached, so one that was never detached is freed here, before the
    // data holding its handle is destroyed.
    if (stream.attached) os::global_free(stream.buffer);
    return plg_destroy_data<StreamData>(instance);
}

// Both interfaces are made over the same instance, so a block attached through IBoaStreamBuffer is
// the one IBoaStream opens.
constexpr PlayerInterface stream_interfaces[] = {
    {&IID_IBoaStream, plg_make_object<&stream_operations>},
    {&IID_IBoaStreamBuffer, plg_make_object<&buffer_operations>},
};

}  // namespace

const PlayerClass& plg_stream_class() {
    static const PlayerClass served{&CLSID_BoaStream, plg_instance_size<StreamData>(), stream_init, stream_finalize,
                                    stream_interfaces};
    return served;
}

}  // namespace qs
