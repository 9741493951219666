#include "foundation/files/open_files.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/files/file_errors.h"
#include "foundation/files/spec_provider.h"
#include "foundation/memory/memory.h"
#include "platform/os/files.h"
#include "platform/os/integers.h"
#include "platform/os/last_error.h"

namespace qs {
namespace {

struct OpenFileEntry {
    FileHandle key;
    // A disk file: its path, for the free space of its volume.
    std::string path;
    // A memory-based file.
    MemHandle data = MemHandle::none;
    int32_t length = 0;
    int32_t position = 0;
    int32_t allocation = 0;
};

struct OpenFileTable {
    std::vector<OpenFileEntry> entries;
    uint32_t last_memory_handle = 0;
};

OpenFileTable& fs_open_files() {
    static OpenFileTable table;
    return table;
}

// The earliest entry with the key.
OpenFileEntry* find_entry(FileHandle file) {
    auto& entries = fs_open_files().entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == file; });
    return found == entries.end() ? nullptr : &*found;
}

bool is_memory(FileHandle file) { return file.tag == file_tag::memory; }
bool is_disk(FileHandle file) { return file.tag < file_tag::memory; }
bool is_unowned(FileHandle file) { return file.tag >= file_tag::unowned_first && file.tag <= file_tag::unowned_last; }
os::FileId disk_file(FileHandle file) { return os::FileId{file.handle}; }

constexpr int32_t failure = -1;

int32_t failing(Error error) {
    os::set_last_error(error);
    return failure;
}

// Positions of 32-bit files; a larger one cannot be answered.
int32_t position_of(const Result<int64_t>& position) {
    if (!position) return failure;
    if (*position > std::numeric_limits<int32_t>::max()) return failing(Error::invalid_parameter);
    return static_cast<int32_t>(*position);
}

os::SeekOrigin origin_of(SeekMethod method) { return static_cast<os::SeekOrigin>(method); }

int32_t memory_seek(OpenFileEntry& file, int32_t offset, SeekMethod method) {
    int64_t base = 0;
    switch (method) {
        case SeekMethod::from_start: break;
        case SeekMethod::from_current: base = file.position; break;
        case SeekMethod::from_end: base = file.length; break;
        default: return failing(file_error::seek_outside_memory_file);
    }
    const int64_t target = base + offset;
    if (target < 0 || target > file.length) return failing(file_error::seek_outside_memory_file);
    file.position = static_cast<int32_t>(target);
    return file.position;
}

// Makes the block exactly `size` bytes, the new ones zeroed.
bool resize_block(OpenFileEntry& file, int64_t size) {
    if (size > std::numeric_limits<int32_t>::max()) return false;
    const MemHandle resized = mem_realloc(file.data, static_cast<int32_t>(size), 0);
    if (resized == MemHandle::none) return false;
    file.data = resized;
    return true;
}

int32_t memory_read(OpenFileEntry& file, MutableByteSpan buffer) {
    const MemLock block{file.data};
    const int64_t readable = std::min<int64_t>(file.length, block.size()) - file.position;
    const auto count = static_cast<size_t>(std::clamp<int64_t>(readable, 0, static_cast<int64_t>(buffer.size())));
    if (count > 0) std::memcpy(buffer.data(), block.data() + file.position, count);
    file.position += static_cast<int32_t>(count);
    return static_cast<int32_t>(count);
}

int32_t memory_write(OpenFileEntry& file, ByteSpan bytes) {
    const int64_t end = int64_t{file.position} + static_cast<int64_t>(bytes.size());
    if (end > std::numeric_limits<int32_t>::max()) return failing(file_error::memory_file_cannot_grow);
    // A reference may claim more data than its block holds; a write past the block always makes room.
    const int64_t block_size = mem_size(file.data);
    const bool grows = end > block_size || (end > file.length && end > file.allocation);
    if (grows && !resize_block(file, end)) {
        return failing(file_error::memory_file_cannot_grow);
    }
    const MemLock block{file.data};
    // A position left past the end by a shorter length has whatever the block held before it; the gap is cleared.
    if (file.position > file.length) std::memset(block.data() + file.length, 0, file.position - file.length);
    if (!bytes.empty()) std::memcpy(block.data() + file.position, bytes.data(), bytes.size());
    file.position = static_cast<int32_t>(end);
    file.length = std::max(file.length, file.position);
    return static_cast<int32_t>(bytes.size());
}

int32_t memory_set_size(OpenFileEntry& file, int32_t length) {
    if (length < 0) return failing(Error::invalid_parameter);
    if ((file.allocation < length || static_cast<int64_t>(mem_size(file.data)) < length) &&
        !resize_block(file, std::max(length, file.allocation))) {
        return failing(file_error::memory_file_cannot_grow);
    }
    file.length = length;
    return length;
}

Result<FileHandle> open_memory_file(const MemoryFileRef& file) {
    if (file.data() == MemHandle::none) return os::noted(file_error::no_such_file);
    OpenFileTable& table = fs_open_files();
    const FileHandle handle{++table.last_memory_handle, file_tag::memory};
    table.entries.push_back({.key = handle,
                             .data = file.data(),
                             .length = std::max(file.length(), 0),
                             .position = 0,
                             .allocation = std::max(file.allocation(), 0)});
    return handle;
}

os::OpenRequest request_of(int mode) {
    os::OpenRequest request{.share_read = true, .disposition = os::Disposition::open_existing};
    const int access = (mode & fs_mode::read_only) != 0 ? fs_mode::read : mode & fs_mode::access_bits;
    request.read = access != fs_mode::write;
    request.write = access != fs_mode::read;
    return request;
}

Result<FileHandle> open_disk_file(const FileSpec& spec, int mode) {
    if (!spec.NameFitsVolume()) return os::noted(file_error::name_invalid_on_volume);
    const std::string& path = spec.GetText();
    const os::OpenRequest request = request_of(mode);
    // Three tries, for media that answer late.
    auto opened = os::open_file(path, request);
    for (int retry = 0; retry < 2 && !opened; ++retry) opened = os::open_file(path, request);
    if (!opened) return opened.error();
    const FileHandle handle{raw(*opened), file_tag::disk};
    fs_open_files().entries.push_back({.key = handle, .path = path});
    return handle;
}

}  // namespace

bool fs_init() {
    fs_term();
    return true;
}

void fs_term() {
    for (const OpenFileEntry& entry : fs_open_files().entries) {
        if (entry.key.tag == file_tag::disk) (void)os::close_file(disk_file(entry.key));
    }
    fs_open_files() = {};
}

Result<FileHandle> fs_open(const FileRef& file, int mode) {
    if (file.GetKind() == FileRefKind::memory) return open_memory_file(static_cast<const MemoryFileRef&>(file));
    return open_disk_file(static_cast<const FileSpec&>(file), mode);
}

Error fs_close(FileHandle file) {
    auto& entries = fs_open_files().entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == file; });
    // A memory-based file's entry goes too: nothing reads it after the close, and a stale pair then fails.
    if (found != entries.end()) entries.erase(found);
    if (!is_disk(file) || is_unowned(file)) return Error::none;
    return os::close_file(disk_file(file));
}

int32_t fs_seek(FileHandle file, int32_t offset, SeekMethod method) {
    if (is_disk(file)) return position_of(os::seek_file(disk_file(file), offset, origin_of(method)));
    OpenFileEntry* entry = is_memory(file) ? find_entry(file) : nullptr;
    if (!entry) return failing(Error::invalid_handle);
    return memory_seek(*entry, offset, method);
}

int32_t fs_read(FileHandle file, MutableByteSpan buffer, SeekMethod method, int32_t offset) {
    if (fs_seek(file, offset, method) < 0) return failure;
    if (is_disk(file)) {
        const auto count = os::read_file(disk_file(file), buffer);
        return count ? static_cast<int32_t>(*count) : failure;
    }
    return memory_read(*find_entry(file), buffer);
}

int32_t fs_write(FileHandle file, ByteSpan bytes, SeekMethod method, int32_t offset) {
    if (fs_seek(file, offset, method) < 0) return failure;
    if (is_disk(file)) {
        const auto count = os::write_file(disk_file(file), bytes);
        return count ? static_cast<int32_t>(*count) : failure;
    }
    return memory_write(*find_entry(file), bytes);
}

int32_t fs_get_size(FileHandle file) {
    if (is_disk(file)) return position_of(os::seek_file(disk_file(file), 0, os::SeekOrigin::end));
    OpenFileEntry* entry = is_memory(file) ? find_entry(file) : nullptr;
    if (!entry) return failing(Error::invalid_handle);
    entry->position = entry->length;
    return entry->length;
}

int32_t fs_set_size(FileHandle file, int32_t length) {
    if (!is_disk(file)) {
        OpenFileEntry* entry = is_memory(file) ? find_entry(file) : nullptr;
        return entry ? memory_set_size(*entry, length) : failing(Error::invalid_handle);
    }
    const auto size = os::file_size(disk_file(file));
    if (!size) return failure;
    if (*size == length) return length;
    if (!os::seek_file(disk_file(file), length, os::SeekOrigin::begin)) return failure;
    if (failed(os::set_end_of_file(disk_file(file)))) return failure;
    return length;
}

Error fs_flush(FileHandle file) {
    if (!is_disk(file)) return Error::none;
    return os::flush_file(disk_file(file));
}

int fs_get_file_time(FileHandle file, os::FileTime& time) {
    if (!is_disk(file)) return 0;
    const auto info = os::open_file_info(disk_file(file));
    if (!info) return 0;
    time = info->written;
    return 1;
}

int fs_set_file_time(FileHandle file, os::FileTime time) {
    if (!is_disk(file)) return 0;
    return failed(os::set_file_write_time(disk_file(file), time)) ? 0 : 1;
}

int32_t fs_get_free_space_open(FileHandle file) {
    const OpenFileEntry* entry = find_entry(file);
    if (!entry || is_memory(file)) return failing(file_error::seek_outside_memory_file);
    return FileSpecProvider::GetFreeSpace(FileSpec{entry->path});
}

Error fs_get_last_error() {
    const Error error = os::last_error();
    os::set_last_error(Error::none);
    return error;
}

Error fs_set_error(Error error) {
    os::set_last_error(error);
    return error;
}

}  // namespace qs
