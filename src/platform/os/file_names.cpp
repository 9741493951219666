/*
 * Carries out deletes, moves, copies and folder changes on host files named by Windows paths. Each
 * operation first resolves its paths, then makes the checks that the host would not make by
 * itself, such as read-only files, write-protected drives and openers that refuse deletion, and
 * only then changes anything. The order of the checks decides which error a caller sees when
 * several apply. A move between host file systems falls back on copy_content, which copy_file
 * shares and which works through the open, read and write functions rather than on the host
 * directly.
 */
#include "platform/os/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/os/codepage.h"
#include "platform/os/file_sharing.h"
#include "platform/os/files.h"
#include "platform/os/host_errors.h"
#include "platform/os/last_error.h"
#include "platform/os/scope.h"
#include "platform/os/windows_paths.h"

namespace qs::os {
namespace {

bool is_directory(const std::string& host) {
    struct stat status;
    return ::stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Compares device and inode, so two spellings of a path, or two hard links, count as one file. If
// either path cannot be examined the answer is false.
bool same_file(const std::string& a, const std::string& b) {
    struct stat first;
    struct stat second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Whether an opener keeps the file from being deleted or renamed.
bool open_against_delete(const std::string& host) {
    // The marks belong to an open file and a query does not see its own, so a fresh descriptor is
    // needed to find those of other openers, also in this process. A file that cannot be opened
    // for reading counts as not held.
    const int descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const ScopeExit close_descriptor{[&] { ::close(descriptor); }};
    return held_against_delete(descriptor);
}

bool folder_is_empty(const std::string& host) {
    DIR* listing = ::opendir(host.c_str());
    // A folder that cannot be listed counts as not empty, so remove_folder leaves it alone.
    if (!listing) return false;
    const ScopeExit close_listing{[&] { ::closedir(listing); }};
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") return false;
    }
    return true;
}

// A rename that refuses to replace, also where the host's file system cannot be asked to refuse.
Error rename_without_replacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Error::none;
    // These two codes mean that the file system does not know the flag or the kernel does not have
    // the call. Other failures are real answers and must not reach the plain rename below, which
    // would replace the target.
    if (errno != EINVAL && errno != ENOSYS) return error_of_errno(errno);
    struct stat status;
    // lstat does not follow links, so a link that leads nowhere still counts as a taken name.
    if (::lstat(to.c_str(), &status) == 0) return Error::already_exists;
    return ::rename(from.c_str(), to.c_str()) == 0 ? Error::none : error_of_errno(errno);
}

// Takes Windows paths, since open_file resolves them itself. The caller must already have ruled
// out that both name the same file. Errors come back without passing through noted here; the
// callers do that.
Error copy_content(std::string_view from, std::string_view to, bool fail_if_exists) {
    const auto source = open_file(from, {.read = true, .share_read = true});
    if (!source) return source.error();
    const ScopeExit close_source{[&] { (void)close_file(*source); }};
    const auto target = open_file(
        to, {.write = true, .disposition = fail_if_exists ? Disposition::create_new : Disposition::create_always});
    if (!target) return target.error();
    const ScopeExit close_target{[&] { (void)close_file(*target); }};
    std::array<uint8_t, 64 * 1024> buffer;
    Error error = Error::none;
    // A count of zero marks the end of the file. With full reads, 150,000 bytes arrive as 65,536,
    // 65,536 and 18,928, and a fourth read ends the loop.
    while (!failed(error)) {
        const auto count = read_file(*source, buffer);
        if (!count) {
            error = count.error();
        } else if (*count == 0) {
            break;
        } else if (const auto written = write_file(*target, {buffer.data(), *count}); !written) {
            error = written.error();
        }
    }
    // The write time is set after the last write, because writing would move it on again. It is
    // skipped when the copy failed.
    if (const auto info = open_file_info(*source); info && !failed(error)) {
        error = set_file_write_time(*target, info->written);
    }
    return error;
}

}  // namespace

Error delete_file(std::string_view path) {
    const auto file = resolve(path);
    if (!file) return noted(file.error());
    struct stat status;
    if (!file->exists || ::stat(file->host.c_str(), &status) != 0) return noted(Error::file_not_found);
    // The host asks for write permission on the folder, not on the file, when a name is unlinked,
    // so a read-only file is protected only by this test.
    if (S_ISDIR(status.st_mode) || (status.st_mode & S_IWUSR) == 0) return noted(Error::access_denied);
    if (file->drive->write_protected) return noted(Error::write_protected);
    if (open_against_delete(file->host)) return noted(Error::sharing_violation);
    if (::unlink(file->host.c_str()) != 0) return noted(error_of_errno(errno));
    return Error::none;
}

// Renames in place where the host can, and copies and then deletes where source and target lie on
// different file systems. Protection and sharing are checked before either way is chosen.
Error move_file(std::string_view from, std::string_view to) {
    const auto source = resolve(from);
    if (!source) return noted(source.error());
    if (!source->exists) return noted(Error::file_not_found);
    const auto target = resolve(to);
    if (!target) return noted(target.error());
    const bool same_spelling_only = target->exists && same_file(source->host, target->host);
    if (target->exists && !same_spelling_only) return noted(Error::already_exists);
    if (source->drive->write_protected || target->drive->write_protected) return noted(Error::write_protected);
    if (open_against_delete(source->host)) return noted(Error::sharing_violation);
    // A change of case only: the target resolved to the source itself, so it is given the spelling asked for.
    std::string host = target->host;
    if (same_spelling_only) {
        const auto full = full_path(to);
        // Moving "Notes.txt" to "NOTES.TXT" resolves both to the host's "Notes.txt", so the new
        // name comes from the path as the caller wrote it. The host's names are UTF-8, hence the
        // conversion.
        host = source->host.substr(0, source->host.rfind('/') + 1) + utf8_from_ansi(name_of(*full));
        if (host == source->host) return Error::none;
        if (::rename(source->host.c_str(), host.c_str()) != 0) return noted(error_of_errno(errno));
        return Error::none;
    }
    const Error error = rename_without_replacing(source->host, host);
    // Success returns here too; only a move across file systems goes on to the copy.
    if (error != Error::not_same_device) return noted(error);
    if (is_directory(source->host)) return noted(Error::not_same_device);
    // Asking for a new file means that a target which has appeared since the check above is
    // refused, not overwritten.
    if (const Error copied = copy_content(from, to, true); failed(copied)) return noted(copied);
    // The source goes only after the whole copy has succeeded, so a failed copy leaves it in
    // place.
    if (::unlink(source->host.c_str()) != 0) return noted(error_of_errno(errno));
    return Error::none;
}

// A missing target is no error: the source then simply takes that name. Unlike move_file, this has
// no fallback by copying, since a copy could not take the target's place in one step.
Error replace_file(std::string_view from, std::string_view to) {
    const auto source = resolve(from);
    if (!source) return noted(source.error());
    if (!source->exists) return noted(Error::file_not_found);
    const auto target = resolve(to);
    if (!target) return noted(target.error());
    if (source->drive->write_protected || target->drive->write_protected) return noted(Error::write_protected);
    if (target->exists && is_directory(target->host)) return noted(Error::access_denied);
    if (open_against_delete(source->host) || (target->exists && open_against_delete(target->host))) {
        return noted(Error::sharing_violation);
    }
    return noted(replace_host_file(source->host, target->host));
}

Error replace_host_file(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return error_of_errno(errno);
    // The folder's entry is what names the new file: it goes to the disk too.
    const size_t slash = to.rfind('/');
    // "/q/a.txt" gives "/q/" and "/a.txt" gives "/", while a bare "a.txt" lies in the working
    // folder ".".
    const std::string folder = slash == std::string::npos ? std::string{"."} : to.substr(0, slash + 1);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return error_of_errno(errno);
    const ScopeExit close_descriptor{[&] { ::close(descriptor); }};
    // Some file systems cannot sync a folder and answer EINVAL, which is let through. Other errors
    // are reported, although the rename has already taken effect by then.
    if (::fsync(descriptor) != 0 && errno != EINVAL) return error_of_errno(errno);
    return Error::none;
}

Error copy_file(std::string_view from, std::string_view to, bool fail_if_exists) {
    const auto source = resolve(from);
    if (!source) return noted(source.error());
    struct stat status;
    if (!source->exists || ::stat(source->host.c_str(), &status) != 0) return noted(Error::file_not_found);
    if (S_ISDIR(status.st_mode)) return noted(Error::access_denied);
    // Opening the target with create_always would empty the source if both were one file, so this
    // must come before the copy.
    if (const auto target = resolve(to); target && target->exists && same_file(source->host, target->host)) {
        return noted(fail_if_exists ? Error::file_exists : Error::sharing_violation);
    }
    if (const Error error = copy_content(from, to, fail_if_exists); failed(error)) return noted(error);
    // Read-only is applied last, because the target has to be writable while it is filled. The
    // mask 07555 drops all write bits, so 0464 becomes 0444. The target is resolved again because
    // it may not have existed before the copy.
    if ((status.st_mode & S_IWUSR) == 0) {
        const auto target = resolve(to);
        if (target) (void)::chmod(target->host.c_str(), status.st_mode & 07555);
    }
    return Error::none;
}

Error create_folder(std::string_view path) {
    const auto folder = resolve(path);
    if (!folder) return noted(folder.error());
    if (folder->exists) return noted(Error::already_exists);
    if (folder->drive->write_protected) return noted(Error::write_protected);
    if (::mkdir(folder->host.c_str(), 0777) != 0) return noted(error_of_errno(errno, Error::path_not_found));
    return Error::none;
}

Error remove_folder(std::string_view path) {
    const auto folder = resolve(path);
    if (!folder) return noted(folder.error());
    if (!folder->exists) return noted(Error::file_not_found);
    if (!is_directory(folder->host)) return noted(Error::not_a_folder);
    if (folder->drive->write_protected) return noted(Error::write_protected);
    // Checked first so that the caller gets folder_not_empty; rmdir itself still refuses if an
    // entry appears in between.
    if (!folder_is_empty(folder->host)) return noted(Error::folder_not_empty);
    if (::rmdir(folder->host.c_str()) != 0) return noted(error_of_errno(errno));
    return Error::none;
}

// "C:\TEMP", "lesson" and 0x1F give "C:\TEMP\les1F.TMP": the number is not padded. An empty folder
// gets no backslash, so the name stays relative.
std::string temp_file_name(std::string_view folder, std::string_view prefix, uint16_t unique) {
    std::string name{folder};
    if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
    std::array<char, 8> number;
    std::snprintf(number.data(), number.size(), "%X", unsigned{unique});
    return name.append(prefix.substr(0, 3)).append(number.data()).append(".TMP");
}

Result<std::string> create_temp_file(std::string_view folder, std::string_view prefix) {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto start = static_cast<uint16_t>(ticks);
    // Adding the step wraps within 16 bits, so each number comes up once: from 0xFFFE it goes to
    // 0xFFFF, 0 and 1. Zero is skipped, which leaves 65,535 names to try.
    for (uint32_t step = 0; step < 0x10000; ++step) {
        const auto unique = static_cast<uint16_t>(start + step);
        if (unique == 0) continue;
        std::string name = temp_file_name(folder, prefix, unique);
        const auto file = open_file(name, {.write = true, .disposition = Disposition::create_new});
        if (file) {
            (void)close_file(*file);
            return name;
        }
        // Only a taken name is worth another try; an error such as a missing folder would meet
        // every other name as well.
        if (file.error() != Error::file_exists) return file.error();
    }
    return noted(Error::file_exists);
}

}  // namespace qs::os
