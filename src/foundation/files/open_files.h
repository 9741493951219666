// Open files as the rest of the player holds them: a (handle, tag) pair for a disk file or a memory-based one, the
// one table of every file the layer has open, and the read, write, seek and size operations that treat both alike.
// Operations that answer a count, a size or a position answer -1 on failure and leave the reason as the last error.
#pragma once

#include <cstdint>

#include "foundation/files/file_spec.h"
#include "platform/os/bytes.h"
#include "platform/os/file_info.h"

namespace qs {

namespace file_tag {
inline constexpr uint32_t disk = 0;
// Disk files whose handles someone else owns: the layer reads and writes them but never closes them.
inline constexpr uint32_t unowned_first = 0x8000;
inline constexpr uint32_t unowned_last = 0xFFFF;
inline constexpr uint32_t memory = 0x10000;
}  // namespace file_tag

struct FileHandle {
    uint32_t handle = 0;  // 0: the open failed
    uint32_t tag = file_tag::disk;
    friend bool operator==(FileHandle, FileHandle) = default;
};

namespace fs_mode {
inline constexpr int read = 0;
inline constexpr int write = 1;
inline constexpr int read_write = 2;
// Overrides the access bits: the record store opens a piece inside a program file so.
inline constexpr int read_only = 8;
inline constexpr int access_bits = 3;
}  // namespace fs_mode

enum class SeekMethod : int { from_start = 0, from_current = 1, from_end = 2 };

// Makes and frees the open-file table; every open file is forgotten at the end.
bool fs_init();
void fs_term();

// An existing file, shared for reading with other openers and never for writing; or a memory-based file, whose
// table entry starts at position 0 (no_such_file when the reference holds no block).
[[nodiscard]] Result<FileHandle> fs_open(const FileRef& file, int mode);
Error fs_close(FileHandle file);

[[nodiscard]] int32_t fs_read(FileHandle file, MutableByteSpan buffer, SeekMethod method, int32_t offset);
[[nodiscard]] int32_t fs_write(FileHandle file, ByteSpan bytes, SeekMethod method, int32_t offset);
[[nodiscard]] int32_t fs_seek(FileHandle file, int32_t offset, SeekMethod method);
// The length; the position moves to the end.
[[nodiscard]] int32_t fs_get_size(FileHandle file);
[[nodiscard]] int32_t fs_set_size(FileHandle file, int32_t length);
Error fs_flush(FileHandle file);

// 1 when the disk file's last-write time was read or set; 0 for a memory-based file or on failure.
[[nodiscard]] int fs_get_file_time(FileHandle file, os::FileTime& time);
[[nodiscard]] int fs_set_file_time(FileHandle file, os::FileTime time);

// Free bytes of the volume that an open disk file is on.
[[nodiscard]] int32_t fs_get_free_space_open(FileHandle file);

// The last error, which reading clears; and setting it, which answers it.
Error fs_get_last_error();
Error fs_set_error(Error error);

}  // namespace qs
