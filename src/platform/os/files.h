// Open files by Windows path, with the platform's access and share modes and its error codes: read, write, seek,
// size, end of file, flush and times through 32-bit file ids. Every failure is also left as the last error.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/error.h"
#include "platform/os/file_info.h"

namespace qs::os {

enum class FileId : uint32_t { none };

// The platform's creation dispositions, with their values.
enum class Disposition : uint32_t {
    create_new = 1,         // fails with file_exists when the file is there
    create_always = 2,      // makes it empty when it is there
    open_existing = 3,      // fails with file_not_found when it is not there
    open_always = 4,        // makes it when it is not there
    truncate_existing = 5,  // makes it empty; it must be there
};

struct OpenRequest {
    bool read = false;
    bool write = false;
    bool share_read = false;
    bool share_write = false;
    bool share_delete = false;
    Disposition disposition = Disposition::open_existing;
    bool delete_on_close = false;
};

// Fails with access_denied for a folder, or for writing to a read-only file; write_protected on a protected drive;
// sharing_violation when another opener's modes clash with the request.
Result<FileId> open_file(std::string_view path, const OpenRequest& request);
Error close_file(FileId file);

// Reading at or past the end reads nothing.
Result<size_t> read_file(FileId id, MutableByteSpan buffer);

// Writes all of `bytes` or nothing; writing past the end fills the gap with zeros.
Result<size_t> write_file(FileId id, ByteSpan bytes);

enum class SeekOrigin : uint32_t { begin = 0, current = 1, end = 2 };

// The new position; a target before the start fails with negative_seek and leaves the position.
Result<int64_t> seek_file(FileId id, int64_t offset, SeekOrigin origin);

// The length, without moving the position.
Result<int64_t> file_size(FileId id);

// Ends the file at its current position, shortening or lengthening it.
Error set_end_of_file(FileId id);

// Writes the file's buffers through to its medium.
Error flush_file(FileId id);

Result<FileInfo> open_file_info(FileId id);
Error set_file_write_time(FileId id, FileTime time);

enum class FileUse { none, reading, writing };

// How anyone, in this player or another, has the file open: `writing` when any opener may write.
Result<FileUse> file_use(std::string_view path);

}  // namespace qs::os
