/*
 * Tests opening, reading, writing and closing files with the platform's rules on access, sharing
 * and errors. Scratch drives map Windows paths onto host folders, so a test can prepare a file,
 * use it through a file id and then check the bytes that were stored. The sharing tests hold one
 * opening while trying another, first within one process and then across a fork. The last tests
 * force failures through a fault hook and mount drives that are protected or not ready. Open ids
 * are closed before the content is checked or the drive is mounted anew.
 */
#include "platform/os/files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/os/drives.h"
#include "platform/os/file_faults.h"
#include "platform/os/file_info.h"
#include "platform/os/file_names.h"
#include "platform/os/last_error.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

using os::Disposition;
using os::OpenRequest;

// Both requests let others read but not write, so two readers can coexist while a reader and a
// writer made from these two cannot.
constexpr OpenRequest reading{.read = true, .share_read = true};
constexpr OpenRequest writing{.read = true, .write = true, .share_read = true};

// Reads from the current position, at most 64 bytes, and moves it on. A failed read and the end of
// the file both give an empty text, so use it for short content and check errors separately.
std::string read_all(os::FileId file) {
    std::string text(64, '\0');
    const auto count = os::read_file(file, {reinterpret_cast<uint8_t*>(text.data()), text.size()});
    text.resize(count ? *count : 0);
    return text;
}

TEST(OpenFile, RefusesWhatThePlatformRefuses) {
    ScratchDrives drives;
    drives.put("here.txt", "x");
    drives.put("locked.txt", "x");
    drives.make_folder("Folder");
    ASSERT_EQ(os::set_file_attributes("C:\\locked.txt", os::file_attribute::read_only), Error::none);

    // A missing file and a missing folder give different errors, and opening a folder as a file is
    // denied. Read-only refuses every request that includes writing, even create_always, which
    // would otherwise replace the content.
    const struct {
        std::string_view path;
        OpenRequest request;
        Error error;
    } cases[] = {
        {"C:\\missing.txt", reading, Error::file_not_found},
        {"C:\\Nowhere\\a.txt", reading, Error::path_not_found},
        {"C:\\Folder", reading, Error::access_denied},
        {"C:\\here.txt", {.write = true, .disposition = Disposition::create_new}, Error::file_exists},
        {"C:\\locked.txt", writing, Error::access_denied},
        {"C:\\locked.txt", {.write = true, .disposition = Disposition::create_always}, Error::access_denied},
        {"C:\\bad|name.txt", reading, Error::invalid_name},
    };
    for (const auto& test : cases) {
        const auto file = os::open_file(test.path, test.request);
        EXPECT_EQ(file.error(), test.error) << test.path;
        // The error is returned and also recorded as the last error; both must agree.
        EXPECT_EQ(os::last_error(), test.error) << test.path;
    }
    const auto locked = os::open_file("C:\\locked.txt", reading);
    ASSERT_TRUE(locked);
    EXPECT_EQ(read_all(*locked), "x");
    // Writing is denied here because the id was opened for reading only, whatever the file's
    // attributes are.
    EXPECT_EQ(os::write_file(*locked, bytes_of("y")).error(), Error::access_denied);
    EXPECT_EQ(os::close_file(*locked), Error::none);
    // An id is dead once closed, so a second close is reported instead of passing silently.
    EXPECT_EQ(os::close_file(*locked), Error::invalid_handle);
}

TEST(OpenFile, DispositionsMakeKeepOrEmptyTheFile) {
    ScratchDrives drives;
    drives.put("old.txt", "old");
    // Returns the open error if there is one, otherwise the result of closing, so any effect on
    // the file comes from the disposition alone.
    const auto open_and_close = [](std::string_view path, Disposition disposition) {
        const auto file = os::open_file(path, {.write = true, .disposition = disposition});
        if (!file) return file.error();
        return os::close_file(*file);
    };
    EXPECT_EQ(open_and_close("C:\\old.txt", Disposition::open_always), Error::none);
    EXPECT_EQ(drives.read("old.txt"), "old");
    EXPECT_EQ(open_and_close("C:\\old.txt", Disposition::truncate_existing), Error::none);
    EXPECT_EQ(drives.read("old.txt"), "");
    // truncate_existing needs a file to empty and does not make one, while open_always does.
    EXPECT_EQ(open_and_close("C:\\new.txt", Disposition::truncate_existing), Error::file_not_found);
    EXPECT_EQ(open_and_close("C:\\new.txt", Disposition::open_always), Error::none);
    EXPECT_TRUE(drives.exists("new.txt"));
}

TEST(OpenFile, ReadsWritesSeeksAndSetsTheEnd) {
    ScratchDrives drives;
    const auto file =
        os::open_file("C:\\data.bin", {.read = true, .write = true, .disposition = Disposition::create_new});
    ASSERT_TRUE(file);
    EXPECT_EQ(*os::write_file(*file, bytes_of("hello world")), 11u);
    // Five back from the end of 11 bytes is position 6, where "world" begins.
    EXPECT_EQ(*os::seek_file(*file, -5, os::SeekOrigin::end), 6);
    EXPECT_EQ(read_all(*file), "world");
    EXPECT_EQ(read_all(*file), "");
    // The position is 11 after reading to the end, so moving back 12 would give -1. The refused
    // seek must leave the position at 11.
    EXPECT_EQ(os::seek_file(*file, -12, os::SeekOrigin::current).error(), Error::negative_seek);
    EXPECT_EQ(*os::seek_file(*file, 0, os::SeekOrigin::current), 11);

    EXPECT_EQ(*os::seek_file(*file, 5, os::SeekOrigin::begin), 5);
    // The file is cut at the current position, so the seek to 5 decides its new length.
    EXPECT_EQ(os::set_end_of_file(*file), Error::none);
    EXPECT_EQ(*os::file_size(*file), 5);
    // Seeking past the end is allowed and does not lengthen the file by itself; the write at 8
    // does, and bytes 5 to 7 read as zeros.
    EXPECT_EQ(*os::seek_file(*file, 8, os::SeekOrigin::begin), 8);
    EXPECT_EQ(*os::write_file(*file, bytes_of("!")), 1u);
    EXPECT_EQ(os::flush_file(*file), Error::none);
    EXPECT_EQ(os::close_file(*file), Error::none);
    // The explicit length of 9 is needed because the text would otherwise end at its first zero.
    EXPECT_EQ(drives.read("data.bin"), std::string("hello\0\0\0!", 9));
}

TEST(OpenFile, KeepsAndSetsTheWriteTime) {
    ScratchDrives drives;
    const auto file = os::open_file("C:\\dated.txt", {.write = true, .disposition = Disposition::create_new});
    ASSERT_TRUE(file);
    // Ticks are 100 nanoseconds counted from 1601.
    const os::FileTime new_year_2000{125'911'584'000'000'000};  // 2000-01-01 00:00 UTC
    EXPECT_EQ(os::set_file_write_time(*file, new_year_2000), Error::none);
    // The time is read back while the file is still open, through the same id.
    EXPECT_EQ(os::open_file_info(*file)->written, new_year_2000);
    EXPECT_EQ(os::open_file_info(*file)->attributes, os::file_attribute::archive);
    EXPECT_EQ(os::close_file(*file), Error::none);
}

TEST(Sharing, EveryOpenerKeepsTheModesOfTheOthers) {
    ScratchDrives drives;
    drives.put("shared.txt", "x");
    constexpr OpenRequest exclusive{.read = true, .write = true};
    constexpr OpenRequest reader_sharing_all{.read = true, .share_read = true, .share_write = true};
    const struct {
        OpenRequest first;
        OpenRequest second;
        bool both;
    } cases[] = {
        {reading, reading, true},
        {reading, writing, false},            // the reader does not share writing
        {reader_sharing_all, writing, true},  // this one does
        {writing, reading, false},            // the reader would not share the writer's writing
        {writing, reader_sharing_all, true},
        {exclusive, reading, false},
        {reading, exclusive, false},  // the second would not share the first's reading
    };
    // Sharing is checked both ways: the second request must be allowed by the first opener's share
    // modes, and must itself share whatever access the first already has.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto first = os::open_file("C:\\shared.txt", cases[i].first);
        ASSERT_TRUE(first) << i;
        // The other spelling shows that sharing belongs to the file and not to the text of its
        // path.
        const auto second = os::open_file("c:\\SHARED.TXT", cases[i].second);
        EXPECT_EQ(bool{second}, cases[i].both) << i;
        if (second) {
            (void)os::close_file(*second);
        } else {
            EXPECT_EQ(second.error(), Error::sharing_violation) << i;
        }
        (void)os::close_file(*first);
    }
}

TEST(Sharing, AnOpenFileCannotBeDeletedRenamedOrEmptied) {
    ScratchDrives drives;
    drives.put("busy.txt", "x");
    const auto file = os::open_file("C:\\busy.txt", reading);
    ASSERT_TRUE(file);
    EXPECT_EQ(*os::file_use("C:\\BUSY.TXT"), os::FileUse::reading);
    EXPECT_EQ(os::delete_file("C:\\busy.txt"), Error::sharing_violation);
    EXPECT_EQ(os::move_file("C:\\busy.txt", "C:\\other.txt"), Error::sharing_violation);
    // The refusal has to come before the file is emptied; the content check below would catch the
    // wrong order.
    EXPECT_EQ(os::open_file("C:\\busy.txt", {.write = true, .disposition = Disposition::create_always}).error(),
              Error::sharing_violation);
    EXPECT_EQ(drives.read("busy.txt"), "x");
    EXPECT_EQ(os::close_file(*file), Error::none);
    EXPECT_EQ(*os::file_use("C:\\busy.txt"), os::FileUse::none);
    EXPECT_EQ(os::delete_file("C:\\busy.txt"), Error::none);
}

// The child holds the file open while the parent tries it, so the rules cannot rest on a table
// inside one process. Two pipes keep them in step: the child reports on ready once it has tried to
// open, then waits on done until the parent has finished its checks.
TEST(Sharing, HoldsBetweenProcesses) {
    ScratchDrives drives;
    drives.put("course.rec", "x");
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never closes the file. It leaves through _exit, which skips the destructors
        // and exit handlers inherited from the parent, so the claim must vanish with the process.
        const auto file = os::open_file("C:\\course.rec", writing);
        char signal = file ? 'y' : 'n';
        (void)::write(ready[1], &signal, 1);
        (void)::read(done[0], &signal, 1);
        ::_exit(0);
    }
    char signal = 0;
    // Blocks until the child has opened the file; without this the checks below could run too
    // early.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'y');
    EXPECT_EQ(*os::file_use("C:\\course.rec"), os::FileUse::writing);
    EXPECT_EQ(os::open_file("C:\\course.rec", writing).error(), Error::sharing_violation);
    // This reader gets in because it shares writing, which the child is already doing; the child
    // in turn shares reading.
    const auto reader = os::open_file("C:\\course.rec", {.read = true, .share_read = true, .share_write = true});
    EXPECT_TRUE(reader);
    if (reader) (void)os::close_file(*reader);

    (void)::write(done[1], &signal, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked after waitpid, when the child is surely gone and its hold with it.
    EXPECT_EQ(*os::file_use("C:\\course.rec"), os::FileUse::none);
    const auto writer = os::open_file("C:\\course.rec", writing);
    EXPECT_TRUE(writer);
    if (writer) (void)os::close_file(*writer);
}

TEST(Faults, TestsCanMakeAWriteOrASyncFail) {
    ScratchDrives drives;
    const auto file = os::open_file("C:\\full.txt", {.write = true, .disposition = Disposition::create_new});
    ASSERT_TRUE(file);
    // The hook sees each operation with its path; Error::none lets the operation go ahead. Writes
    // to this file report a full disk and its other operations a write fault, so the two checks
    // can tell them apart.
    os::set_file_fault([](os::FileOperation operation, std::string_view path) {
        if (path != "C:\\full.txt") return Error::none;
        return operation == os::FileOperation::write ? Error::disk_full : Error::write_fault;
    });
    EXPECT_EQ(os::write_file(*file, bytes_of("data")).error(), Error::disk_full);
    EXPECT_EQ(os::flush_file(*file), Error::write_fault);
    EXPECT_EQ(os::last_error(), Error::write_fault);
    os::set_file_fault({});
    // The same id works again once the hook is removed, and the final content shows that the
    // failed write left nothing behind.
    EXPECT_EQ(*os::write_file(*file, bytes_of("data")), 4u);
    EXPECT_EQ(os::close_file(*file), Error::none);
    EXPECT_EQ(drives.read("full.txt"), "data");
}

TEST(Drives, AWriteProtectedDiskOpensOnlyForReading) {
    ScratchDrives drives;
    const std::string floppy = drives.extra_folder("floppy");
    // The folder and its file are made directly on the host, because the mounted drive would
    // refuse them.
    std::filesystem::create_directories(floppy + "/Course");
    os::mount_drive('a', {.host_folder = floppy, .type = os::DriveType::removable, .write_protected = true});
    { std::ofstream{floppy + "/Course/lesson.q3w"} << "piece"; }

    // Protection is reported before anything else about the request, both for an existing file and
    // for a new one.
    EXPECT_EQ(os::open_file("A:\\COURSE\\lesson.q3w", writing).error(), Error::write_protected);
    EXPECT_EQ(os::open_file("A:\\Course\\new.txt", {.write = true, .disposition = Disposition::create_new}).error(),
              Error::write_protected);
    EXPECT_EQ(os::delete_file("A:\\Course\\lesson.q3w"), Error::write_protected);
    const auto file = os::open_file("A:\\Course\\lesson.q3w", reading);
    ASSERT_TRUE(file);
    EXPECT_EQ(read_all(*file), "piece");
    EXPECT_EQ(os::close_file(*file), Error::none);

    // Mounting the same letter again, in either case, replaces the earlier drive. Without
    // readiness even reading fails, although the host folder is still there.
    os::mount_drive('A', {.host_folder = floppy, .type = os::DriveType::removable, .ready = false});
    EXPECT_EQ(os::open_file("A:\\Course\\lesson.q3w", reading).error(), Error::not_ready);
}

}  // namespace
}  // namespace qs::test
