/*
 * Exercises the fs_ file layer over three kinds of handle: files on disk, memory blocks opened as
 * files, and handles that were opened elsewhere and only lent to the layer. The fixture starts the
 * layer before each test and ends it afterwards, while scratch folders stand in for the drives.
 * Most checks go through read_text and write_text, so a call both moves the position and transfers
 * bytes, and the next check starts where the last one stopped. Failures come back as -1 or an
 * error value, with the reason kept for fs_get_last_error.
 */
#include "foundation/files/open_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/files/file_errors.h"
#include "foundation/memory/memory.h"
#include "platform/os/drives.h"
#include "platform/os/file_faults.h"
#include "platform/os/files.h"
#include "platform/os/integers.h"
#include "platform/os/last_error.h"
#include "platform/os/memory.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// The drives member is built before SetUp and destroyed after TearDown, so the layer closes its
// files while their folders still exist.
class OpenFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // layer that did not start.
    void SetUp() override { ASSERT_TRUE(fs_init()); }
    void TearDown() override { fs_term(); }

    ScratchDrives drives;
};

// Trims the text to the number of bytes really read, so a short read shows as a shorter string. A
// negative result becomes "<failed>", which keeps a failure apart from an empty read at the end of
// the file.
std::string read_text(FileHandle file, size_t count, SeekMethod method = SeekMethod::from_current, int32_t offset = 0) {
    std::string text(count, '\0');
    const int32_t read = fs_read(file, {reinterpret_cast<uint8_t*>(text.data()), count}, method, offset);
    return read < 0 ? "<failed>" : text.substr(0, static_cast<size_t>(read));
}

int32_t write_text(FileHandle file, std::string_view text, SeekMethod method = SeekMethod::from_current,
                   int32_t offset = 0) {
    return fs_write(file, bytes_of(text), method, offset);
}

// The allocation is given separately from the content, so a test can choose it. The block is
// filled first and the reference made last.
MemoryFileRef memory_file(std::string_view content, int32_t allocation) {
    const MemHandle block = mem_alloc(static_cast<uint32_t>(content.size()), mem_flag::movable);
    {
        // The inner scope drops the lock before the reference is handed out.
        const MemLock lock{block};
        std::copy(content.begin(), content.end(), lock.data());
    }
    return MemoryFileRef{block, static_cast<int32_t>(content.size()), allocation};
}

TEST_F(OpenFiles, AProtectedDiskOpensOnlyForReading) {
    const std::string floppy = drives.extra_folder("floppy");
    { std::ofstream{floppy + "/LESSON.Q3W"} << "piece"; }
    // The file is written through the host folder because the mounted drive refuses writes. The
    // stream's own block closes it first, so all five bytes are there to be read.
    os::mount_drive('A', {.host_folder = floppy, .type = os::DriveType::removable, .write_protected = true});
    EXPECT_EQ(fs_open(FileSpec{"A:\\lesson.q3w"}, fs_mode::read_write).error(), Error::write_protected);
    // With read_only set as well, the open succeeds although read_write is also asked for. The
    // later write then fails with -1.
    const auto file = fs_open(FileSpec{"A:\\lesson.q3w"}, fs_mode::read_only | fs_mode::read_write);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->tag, file_tag::disk);
    EXPECT_EQ(read_text(*file, 10), "piece");
    EXPECT_EQ(write_text(*file, "x"), -1);
    EXPECT_EQ(fs_close(*file), Error::none);
}

TEST_F(OpenFiles, RefusesANameTooLongForItsVolume) {
    os::mount_drive('A', {.host_folder = drives.extra_folder("floppy"), .max_component_length = 12});
    // The name has 16 characters and the volume allows 12, so the open fails on the name and not
    // with file_not_found.
    EXPECT_EQ(fs_open(FileSpec{"A:\\introduction.q3w"}, fs_mode::read).error(), file_error::name_invalid_on_volume);
    EXPECT_EQ(fs_get_last_error(), file_error::name_invalid_on_volume);
    // Reading the last error also clears it, so a second call gives none.
    EXPECT_EQ(fs_get_last_error(), Error::none);
    EXPECT_EQ(fs_open(FileSpec{"C:\\missing.q3w"}, fs_mode::read).error(), Error::file_not_found);
}

TEST_F(OpenFiles, DiskFilesSeekReadWriteAndChangeSize) {
    drives.put("notes.txt", "0123456789");
    const auto file = fs_open(FileSpec{"c:\\NOTES.TXT"}, fs_mode::read_write);
    ASSERT_TRUE(file);
    // The position moves with each read: from 2 three bytes end at 5, one further is 6, and two
    // bytes from there end at 8.
    EXPECT_EQ(read_text(*file, 3, SeekMethod::from_start, 2), "234");
    EXPECT_EQ(read_text(*file, 2, SeekMethod::from_current, 1), "67");
    // Two before the end is 8 again, and only two of the five bytes asked for are left.
    EXPECT_EQ(read_text(*file, 5, SeekMethod::from_end, -2), "89");
    EXPECT_EQ(read_text(*file, 1, SeekMethod::from_start, -1), "<failed>");
    EXPECT_EQ(fs_get_last_error(), Error::negative_seek);

    EXPECT_EQ(fs_seek(*file, 0, SeekMethod::from_start), 0);
    EXPECT_EQ(fs_get_size(*file), 10);
    EXPECT_EQ(fs_seek(*file, 0, SeekMethod::from_current), 10);  // the size query leaves the position at the end
    // The write starts at 10 and makes the file 12 bytes long. Cutting it to 4 leaves "0123", and
    // "xy" at the new end gives the final text.
    EXPECT_EQ(write_text(*file, "AB"), 2);
    EXPECT_EQ(fs_set_size(*file, 4), 4);
    // Setting the size the file already has must succeed too and return that size.
    EXPECT_EQ(fs_set_size(*file, 4), 4);
    EXPECT_EQ(write_text(*file, "xy", SeekMethod::from_end, 0), 2);
    EXPECT_EQ(fs_flush(*file), Error::none);
    EXPECT_EQ(fs_close(*file), Error::none);
    EXPECT_EQ(drives.read("notes.txt"), "0123xy");
}

TEST_F(OpenFiles, AFailedFlushIsReported) {
    drives.put("course.rec", "x");
    const auto file = fs_open(FileSpec{"C:\\course.rec"}, fs_mode::read_write);
    ASSERT_TRUE(file);
    // The fault is set after the open, since it answers every operation it is asked about with an
    // error. Sync gets its own error, so the test can tell a failed flush from a failed write.
    os::set_file_fault([](os::FileOperation operation, std::string_view) {
        return operation == os::FileOperation::sync ? Error::write_fault : Error::disk_full;
    });
    EXPECT_EQ(write_text(*file, "more"), -1);
    EXPECT_EQ(fs_get_last_error(), Error::disk_full);
    EXPECT_EQ(fs_flush(*file), Error::write_fault);
    EXPECT_EQ(fs_close(*file), Error::none);
}

TEST_F(OpenFiles, KeepsTheWriteTimeOfDiskFilesOnly) {
    drives.put("dated.txt", "x");
    const auto file = fs_open(FileSpec{"C:\\dated.txt"}, fs_mode::read_write);
    ASSERT_TRUE(file);
    // The value counts steps of 100 nanoseconds from the start of 1601: 145,550 whole days.
    const os::FileTime july_4_1999{125'755'200'000'000'000};  // 00:00 UTC
    EXPECT_EQ(fs_set_file_time(*file, july_4_1999), 1);
    os::FileTime time;
    EXPECT_EQ(fs_get_file_time(*file, time), 1);
    EXPECT_EQ(time, july_4_1999);
    EXPECT_EQ(fs_close(*file), Error::none);

    const MemoryFileRef memory = memory_file("abc", 3);
    const auto in_memory = fs_open(memory, fs_mode::read);
    ASSERT_TRUE(in_memory);
    // A memory file has no write time: both calls return 0, where a disk file gives 1.
    EXPECT_EQ(fs_get_file_time(*in_memory, time), 0);
    EXPECT_EQ(fs_set_file_time(*in_memory, july_4_1999), 0);
}

TEST_F(OpenFiles, MemoryFilesSeekOnlyWithinTheirData) {
    const MemoryFileRef memory = memory_file("0123456789", 10);
    const auto first = fs_open(memory, fs_mode::read);
    const auto second = fs_open(memory, fs_mode::read);
    ASSERT_TRUE(first && second);
    // Two opens of one reference give two handles with consecutive numbers, both marked as memory.
    EXPECT_EQ(*first, (FileHandle{first->handle, file_tag::memory}));
    EXPECT_EQ(second->handle, first->handle + 1);

    // The end itself, 10, is a valid position, but 11 is not. The refused seek leaves the position
    // at 10, so the next read is empty.
    EXPECT_EQ(fs_seek(*first, 10, SeekMethod::from_start), 10);
    EXPECT_EQ(fs_seek(*first, 11, SeekMethod::from_start), -1);
    EXPECT_EQ(fs_get_last_error(), file_error::seek_outside_memory_file);
    EXPECT_EQ(fs_seek(*first, 0, SeekMethod::from_current), 10);
    EXPECT_EQ(read_text(*first, 4), "");
    EXPECT_EQ(read_text(*first, 4, SeekMethod::from_end, -3), "789");
    EXPECT_EQ(read_text(*second, 4), "0123");  // each open has its own position

    EXPECT_EQ(fs_get_size(*second), 10);
    // As with a disk file, asking for the size leaves the position at the end.
    EXPECT_EQ(fs_seek(*second, 0, SeekMethod::from_current), 10);
    EXPECT_EQ(fs_close(*first), Error::none);
    // A closed handle is refused even though its block and the second handle still exist.
    EXPECT_EQ(fs_seek(*first, 0, SeekMethod::from_start), -1);
}

TEST_F(OpenFiles, MemoryFilesGrowTheirBlockAsTheyAreWritten) {
    const MemoryFileRef memory = memory_file("abcd", 4);
    const auto file = fs_open(memory, fs_mode::read_write);
    ASSERT_TRUE(file);
    // One before the end is position 3, so "X" replaces "d" and the other two bytes extend the
    // block from 4 to 6.
    EXPECT_EQ(write_text(*file, "XYZ", SeekMethod::from_end, -1), 3);
    EXPECT_EQ(fs_get_size(*file), 6);
    EXPECT_EQ(mem_size(memory.data()), 6u);
    EXPECT_EQ(read_text(*file, 10, SeekMethod::from_start, 0), "abcXYZ");

    EXPECT_EQ(fs_set_size(*file, 8), 8);
    // Growing from 6 to 8 adds zero bytes. The expected string needs its explicit length, because
    // a plain literal would end at the first zero.
    EXPECT_EQ(read_text(*file, 10, SeekMethod::from_start, 4), std::string("YZ\0\0", 4));
    EXPECT_EQ(fs_set_size(*file, 2), 2);
    EXPECT_EQ(read_text(*file, 10, SeekMethod::from_start, 0), "ab");

    // The limit outlives this test unless it is put back. Only EXPECT checks stand between here
    // and the restore, so a failed check cannot skip it.
    const uint32_t limit = os::set_allocation_limit(16);
    // Size 2 plus 20 bytes needs 22, above the limit of 16. The write must fail as a whole, which
    // the unchanged size of 2 confirms at the end.
    EXPECT_EQ(write_text(*file, std::string(20, 'q'), SeekMethod::from_end, 0), -1);
    EXPECT_EQ(fs_get_last_error(), file_error::memory_file_cannot_grow);
    EXPECT_EQ(fs_set_size(*file, 40), -1);
    EXPECT_EQ(fs_get_last_error(), file_error::memory_file_cannot_grow);
    (void)os::set_allocation_limit(limit);
    EXPECT_EQ(fs_get_size(*file), 2);
}

TEST_F(OpenFiles, AMemoryReferenceIsNeverTakenPastItsBlock) {
    const MemoryFileRef empty;
    EXPECT_EQ(fs_open(empty, fs_mode::read).error(), file_error::no_such_file);

    // The reference claims 1000 bytes of content and a negative allocation over a block of 4. The
    // layer goes by the block's real size, so a read of 100 bytes yields 4.
    const MemoryFileRef claims_too_much{mem_alloc(4, mem_flag::movable | mem_flag::zero_init), 1000, -5};
    const auto file = fs_open(claims_too_much, fs_mode::read_write);
    ASSERT_TRUE(file);
    EXPECT_EQ(read_text(*file, 100, SeekMethod::from_start, 0).size(), 4u);
    // Ten bytes from position 2 need 12, so the block grows to exactly that. The first two bytes
    // keep the zeros from the allocation.
    EXPECT_EQ(write_text(*file, "0123456789", SeekMethod::from_start, 2), 10);
    EXPECT_EQ(mem_size(claims_too_much.data()), 12u);
    EXPECT_EQ(read_text(*file, 100, SeekMethod::from_start, 0), std::string("\0\0", 2) + "0123456789");
}

TEST_F(OpenFiles, HandlesThatOthersOwnAreUsedButNeverClosed) {
    drives.put("packaged.exe", "program and piece");
    const auto own = os::open_file("C:\\packaged.exe", {.read = true, .share_read = true});
    ASSERT_TRUE(own);
    // The tag tells the layer that the handle belongs to someone else. Closing it reports success
    // but leaves the file open, as the next read shows, so the test itself must close the handle
    // through os.
    const FileHandle borrowed{raw(*own), file_tag::unowned_first};
    // "program and " has 12 characters, so the read starts at "piece".
    EXPECT_EQ(read_text(borrowed, 5, SeekMethod::from_start, 12), "piece");
    EXPECT_EQ(fs_close(borrowed), Error::none);
    EXPECT_EQ(read_text(borrowed, 5, SeekMethod::from_start, 0), "progr");
    EXPECT_EQ(os::close_file(*own), Error::none);

    EXPECT_EQ(fs_get_size(FileHandle{1, 0x20000}), -1);
    EXPECT_EQ(fs_get_free_space_open(borrowed), -1);
    EXPECT_EQ(fs_get_last_error(), file_error::seek_outside_memory_file);
}

TEST_F(OpenFiles, FreeSpaceComesFromTheOpenFilesVolume) {
    const std::string disk = drives.extra_folder("disk");
    { std::ofstream{disk + "/course.rec"} << "x"; }
    os::mount_drive('D', {.host_folder = disk, .free_bytes = 1 << 20});
    const auto file = fs_open(FileSpec{"D:\\course.rec"}, fs_mode::read);
    ASSERT_TRUE(file);
    EXPECT_EQ(fs_get_free_space_open(*file), 1 << 20);
    EXPECT_EQ(fs_close(*file), Error::none);
    // The volume is found through the open handle, so the same query fails once the file is
    // closed.
    EXPECT_EQ(fs_get_free_space_open(*file), -1);
}

TEST_F(OpenFiles, TheEndOfTheLayerClosesWhatIsStillOpen) {
    drives.put("left.txt", "x");
    const auto file = fs_open(FileSpec{"C:\\left.txt"}, fs_mode::read_write);
    ASSERT_TRUE(file);
    EXPECT_EQ(*os::file_use("C:\\left.txt"), os::FileUse::writing);
    // TearDown calls fs_term again after this, so ending the layer a second time has to be
    // harmless.
    fs_term();
    EXPECT_EQ(*os::file_use("C:\\left.txt"), os::FileUse::none);
}

}  // namespace
}  // namespace qs::test
