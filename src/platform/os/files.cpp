/*
 * Turns opens by Windows path and the operations that follow into POSIX calls, through one table
 * that maps 32-bit ids to descriptors. open_file resolves the path, has refusal judge the request,
 * opens the host file, takes the share marks and empties the file if asked, and hands out an id
 * once all of that has worked. The other calls look the id up with find, and those that read or
 * change the file also check the access its open asked for. The table owns each descriptor until
 * close_file closes it and drops the entry.
 */
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/os/file_faults.h"
#include "platform/os/file_sharing.h"
#include "platform/os/host_errors.h"
#include "platform/os/integers.h"
#include "platform/os/last_error.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

struct OpenFile {
    int descriptor = -1;
    std::string path;  // the full Windows path, for the fault seam
    // Kept for close_file, which deletes by path because the descriptor is closed by then.
    std::string host;
    // What the open asked for, which can be less than the descriptor allows: a write-only request
    // still opens with O_RDWR, so read_file must test this flag to refuse it.
    bool can_read = false;
    bool can_write = false;
    bool delete_on_close = false;
};

// Ids are multiples of four, as the platform's handles are, and never 0 or all ones.
constexpr uint32_t first_file_id = 0x100;
constexpr uint32_t file_id_step = 4;

struct FileTable {
    std::map<uint32_t, OpenFile> files;
    uint32_t next = first_file_id;
};

FileTable& table() {
    static FileTable open_files;
    return open_files;
}

// Null for an id that is not open. The pointer stays good while other files come and go, since map
// nodes do not move, but not past the close of this file.
OpenFile* find(FileId file) {
    const auto found = table().files.find(raw(file));
    return found == table().files.end() ? nullptr : &found->second;
}

FileId next_id() {
    FileTable& files = table();
    do {
        // The sum wraps at 32 bits: after 0xFFFFFFFC it is 0, which is below the first id, so
        // counting starts again at 0x100. The loop then steps over ids still open from the last
        // round. Counting up before use makes 0x104 the first id given out.
        files.next = files.next + file_id_step < first_file_id ? first_file_id : files.next + file_id_step;
    } while (files.files.contains(files.next));
    return FileId{files.next};
}

bool creates(Disposition disposition) {
    return disposition == Disposition::create_new || disposition == Disposition::create_always ||
           disposition == Disposition::open_always;
}

bool empties(Disposition disposition) {
    return disposition == Disposition::create_always || disposition == Disposition::truncate_existing;
}

// The owner's write bit alone decides, whichever user runs the player.
bool read_only(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

// Why the request cannot be had on a file with this status (missing when `status` is null).
Error refusal(const OpenRequest& request, const struct stat* status, const Drive& drive) {
    // A missing file is refused unless the disposition may make it, and making one counts as a
    // write to the drive.
    if (!status) {
        if (!creates(request.disposition)) return Error::file_not_found;
        return drive.write_protected ? Error::write_protected : Error::none;
    }
    if (S_ISDIR(status->st_mode)) return Error::access_denied;
    if (request.disposition == Disposition::create_new) return Error::file_exists;
    // Emptying changes the file even when write access was not asked for, so create_always with
    // read alone is still refused on a read-only file or a protected drive.
    const bool changes = request.write || empties(request.disposition);
    if (changes && drive.write_protected) return Error::write_protected;
    if (changes && read_only(*status)) return Error::access_denied;
    return Error::none;
}

// Notes the error as the last error and wraps it in the result type of the caller.
template <typename T>
Result<T> fail(Error error) {
    return noted(error);
}

}  // namespace

Result<FileId> open_file(std::string_view path, const OpenRequest& request) {
    const auto file = resolve(path);
    if (!file) return fail<FileId>(file.error());
    struct stat status;
    // `status` is filled in only when `there` is true, so refusal gets null otherwise.
    const bool there = file->exists && ::stat(file->host.c_str(), &status) == 0;
    if (const Error refused = refusal(request, there ? &status : nullptr, *file->drive); failed(refused)) {
        return fail<FileId>(refused);
    }
    // An open that empties the file may have just O_RDONLY here. The truncation below therefore
    // goes by path, as ftruncate needs a descriptor open for writing.
    int flags = (request.write ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    // O_EXCL makes the open fail if someone else created the file after the check above, rather
    // than take over a file that refusal has not judged.
    if (!there) flags |= O_CREAT | O_EXCL;
    const int descriptor = ::open(file->host.c_str(), flags, 0666);
    if (descriptor < 0) return fail<FileId>(error_of_errno(errno));
    // Covers the failure returns below; closing the descriptor also gives up any share marks taken
    // on it.
    ScopeExit close_descriptor{[&] { ::close(descriptor); }};
    const ShareRequest share{request.read, request.write, request.share_read, request.share_write,
                             request.share_delete};
    if (!take_share_marks(descriptor, share)) return fail<FileId>(Error::sharing_violation);
    // Emptied only once the sharing rules allow it, so that a refused open leaves the file as it was.
    if (there && empties(request.disposition) && ::truncate(file->host.c_str(), 0) != 0) {
        return fail<FileId>(error_of_errno(errno));
    }
    // From here the descriptor is the table's, and close_file is what closes it.
    close_descriptor.dismiss();
    const FileId id = next_id();
    table().files[raw(id)] = OpenFile{
        .descriptor = descriptor,
        .path = file->windows,
        .host = file->host,
        .can_read = request.read,
        .can_write = request.write,
        .delete_on_close = request.delete_on_close,
    };
    return id;
}

Error close_file(FileId file) {
    const auto found = table().files.find(raw(file));
    if (found == table().files.end()) return noted(Error::invalid_handle);
    ::close(found->second.descriptor);
    // The name goes after the descriptor is closed, and a failed unlink is not reported.
    if (found->second.delete_on_close) ::unlink(found->second.host.c_str());
    table().files.erase(found);
    return Error::none;
}

Result<size_t> read_file(FileId id, MutableByteSpan buffer) {
    const OpenFile* file = find(id);
    if (!file) return fail<size_t>(Error::invalid_handle);
    if (!file->can_read) return fail<size_t>(Error::access_denied);
    size_t done = 0;
    // A read may deliver less than asked, so it is repeated until the buffer is full or the file
    // ends. With 10 bytes left and a buffer of 16, the first pass gives 10, the next gives 0, and
    // the result is 10.
    while (done < buffer.size()) {
        const ssize_t count = ::read(file->descriptor, buffer.data() + done, buffer.size() - done);
        if (count < 0 && errno == EINTR) continue;
        // error_of_errno turns EIO into a write fault, so a read has to name its own.
        if (count < 0) return fail<size_t>(errno == EIO ? Error::read_fault : error_of_errno(errno));
        if (count == 0) break;
        done += static_cast<size_t>(count);
    }
    return done;
}

Result<size_t> write_file(FileId id, ByteSpan bytes) {
    const OpenFile* file = find(id);
    if (!file) return fail<size_t>(Error::invalid_handle);
    if (!file->can_write) return fail<size_t>(Error::access_denied);
    // Asked before the first byte is written, so a fault reported here leaves the file and its
    // position untouched.
    if (const Error fault = file_fault(FileOperation::write, file->path); failed(fault)) return fail<size_t>(fault);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(file->descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        // A write that takes no bytes and reports no error counts as a full disk; trying again
        // could loop forever.
        if (count <= 0) return fail<size_t>(count < 0 ? error_of_errno(errno) : Error::disk_full);
        done += static_cast<size_t>(count);
    }
    return done;
}

Result<int64_t> seek_file(FileId id, int64_t offset, SeekOrigin origin) {
    const OpenFile* file = find(id);
    if (!file) return fail<int64_t>(Error::invalid_handle);
    // Every origin is turned into an absolute base first, so that the target can be checked before
    // the position moves.
    int64_t base = 0;
    if (origin == SeekOrigin::current) {
        base = ::lseek(file->descriptor, 0, SEEK_CUR);
    } else if (origin == SeekOrigin::end) {
        struct stat status;
        base = ::fstat(file->descriptor, &status) == 0 ? status.st_size : -1;
    } else if (origin != SeekOrigin::begin) {
        return fail<int64_t>(Error::invalid_parameter);
    }
    if (base < 0) return fail<int64_t>(error_of_errno(errno));
    // With base 10, an offset of -10 gives 0 and passes, while -11 gives -1 and is refused.
    if (offset < 0 && base + offset < 0) return fail<int64_t>(Error::negative_seek);
    const off_t position = ::lseek(file->descriptor, base + offset, SEEK_SET);
    if (position < 0) return fail<int64_t>(error_of_errno(errno));
    return int64_t{position};
}

Result<int64_t> file_size(FileId id) {
    const OpenFile* file = find(id);
    if (!file) return fail<int64_t>(Error::invalid_handle);
    struct stat status;
    if (::fstat(file->descriptor, &status) != 0) return fail<int64_t>(error_of_errno(errno));
    return int64_t{status.st_size};
}

Error set_end_of_file(FileId id) {
    const OpenFile* file = find(id);
    if (!file) return noted(Error::invalid_handle);
    if (!file->can_write) return noted(Error::access_denied);
    // Seeking by 0 from the current place just reads the position, which becomes the new length.
    const off_t position = ::lseek(file->descriptor, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(file->descriptor, position) != 0) return noted(error_of_errno(errno));
    return Error::none;
}

Error flush_file(FileId id) {
    const OpenFile* file = find(id);
    if (!file) return noted(Error::invalid_handle);
    if (const Error fault = file_fault(FileOperation::sync, file->path); failed(fault)) return noted(fault);
    // fsync gives EINVAL for a file that cannot be synchronised, such as some special files; that
    // counts as success.
    if (::fsync(file->descriptor) != 0 && errno != EINVAL) return noted(error_of_errno(errno));
    return Error::none;
}

Result<FileInfo> open_file_info(FileId id) {
    const OpenFile* file = find(id);
    if (!file) return fail<FileInfo>(Error::invalid_handle);
    struct stat status;
    if (::fstat(file->descriptor, &status) != 0) return fail<FileInfo>(error_of_errno(errno));
    return file_info_of(status, name_of(file->path));
}

Error set_file_write_time(FileId id, FileTime time) {
    const OpenFile* file = find(id);
    if (!file) return noted(Error::invalid_handle);
    if (!file->can_write) return noted(Error::access_denied);
    // UTIME_OMIT leaves the access time alone. A tick is 100 ns, so a remainder of 1,234,567 ticks
    // within the second becomes 123,456,700 ns.
    const struct timespec times[2] = {
        {.tv_sec = 0, .tv_nsec = UTIME_OMIT},
        {.tv_sec = unix_from_file_time(time), .tv_nsec = static_cast<long>(time.ticks % file_ticks_per_second * 100)},
    };
    if (::futimens(file->descriptor, times) != 0) return noted(error_of_errno(errno));
    return Error::none;
}

Result<FileUse> file_use(std::string_view path) {
    const auto file = resolve(path);
    if (!file) return fail<FileUse>(file.error());
    if (!file->exists) return FileUse::none;
    // Opened for the query alone: no share marks are taken, so the query does not add itself to
    // the openers it looks for.
    const int descriptor = ::open(file->host.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return fail<FileUse>(error_of_errno(errno));
    const ScopeExit close_descriptor{[&] { ::close(descriptor); }};
    // Writing is asked first because it outranks reading when the file is held for both.
    if (held_for_writing(descriptor)) return FileUse::writing;
    return held_for_reading(descriptor) ? FileUse::reading : FileUse::none;
}

}  // namespace qs::os
