/*
 * Takes stores through opening, changing, flushing and closing, and checks what the file holds
 * afterwards. Changes stay in memory until rm_flush writes them, so many tests close the store,
 * open it again and compare its records with those they wrote. A flush gives the directory a new
 * place and frees the old one, which ties the tests of free space to those of interrupted flushes.
 * Faults set through os::set_file_fault act on later file operations until they are cleared.
 */
#include "foundation/store/record_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/files/named_files.h"
#include "foundation/files/open_files.h"
#include "foundation/memory/memory.h"
#include "foundation/store/free_space.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_directory.h"
#include "foundation/store/record_errors.h"
#include "foundation/store/store_locator.h"
#include "platform/os/file_faults.h"
#include "platform/os/memory.h"
#include "support/hex.h"
#include "support/scratch_drives.h"
#include "support/store_builder.h"
#include "support/store_files.h"

namespace qs::test {
namespace {

constexpr int records_slot = 23;

RecordId user_record(uint16_t number) { return record_id(records_slot, number); }

class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        ASSERT_TRUE(rm_init());
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave its fault set, so the fault is cleared
        // before the stores are closed.
        os::set_file_fault({});
        rm_close_all();
        fs_term();
    }

    void put(std::string_view name, const Bytes& bytes) const { drives.put(name, text_of(bytes)); }

    // The records of the slot by number, in directory order.
    static std::vector<std::pair<uint16_t, std::string>> contents(int slot) {
        std::vector<std::pair<uint16_t, std::string>> found;
        rm_dir_walk(slot, [&](RecordId id, const DirectoryEntry&) {
            found.emplace_back(record_number(id), record_text(id));
            return true;
        });
        return found;
    }

    // A missing directory entry fails the test without ending it: an entry is returned all the
    // same, and the caller's later checks run on it.
    static DirectoryEntry entry_of(RecordId id) {
        DirectoryEntry entry;
        EXPECT_TRUE(rm_dir_lookup(id, entry));
        return entry;
    }

    ScratchDrives drives;
};

TEST_F(RecordFiles, AMissingFileBecomesANewStoreOnlyWhenWritable) {
    EXPECT_EQ(open_store("C:\\absent.qpp"), Error::file_not_found);
    EXPECT_FALSE(drives.exists("absent.qpp"));

    ASSERT_EQ(open_user_records("C:\\Records\\learner.rec"), Error::none);
    EXPECT_FALSE(rm_is_read_only(records_slot));
    // A new store uses 106 bytes, 32 for the signature block and 74 for the header. They are not
    // on disk yet, so closing without a flush leaves the file empty.
    EXPECT_EQ(rm_get_used_end(records_slot), 32 + 74);
    EXPECT_EQ(rm_close_file(records_slot), Error::none);
    EXPECT_EQ(drives.read("Records/learner.rec"), "");

    // A file made for an open that then fails is removed again.
    EXPECT_EQ(open_store("C:\\made.rec",
                         {.slot = records_slot, .options = rm_option::writable, .type_code = store_type::user_records}),
              record_error::damaged);
    EXPECT_FALSE(drives.exists("made.rec"));
    EXPECT_EQ(rm_get_last_error(), record_error::damaged);
}

TEST_F(RecordFiles, AnEmptyFileIsAStoreOnlyForAWriter) {
    drives.put("empty.rec");
    // Setting accept_empty is not enough without rm_option::writable. The slot stays closed, and
    // its used end reads -1.
    EXPECT_EQ(open_store("C:\\empty.rec",
                         {.slot = records_slot, .type_code = store_type::user_records, .accept_empty = true}),
              record_error::damaged);
    EXPECT_EQ(rm_get_used_end(records_slot), -1);
    EXPECT_EQ(open_user_records("C:\\empty.rec"), Error::none);
}

TEST_F(RecordFiles, SlotsOutsideTheTableAreRefused) {
    put("piece.qpp", build_store({}));
    // Slots run from 1 to 25; the numbers on either side of that range are refused with
    // out_of_memory.
    EXPECT_EQ(open_store("C:\\piece.qpp", {.slot = 0}), Error::out_of_memory);
    EXPECT_EQ(open_store("C:\\piece.qpp", {.slot = 26}), Error::out_of_memory);
    EXPECT_EQ(open_store("C:\\piece.qpp", {.slot = 25}), Error::none);
}

TEST_F(RecordFiles, RecordsComeBackInSignedOrderAfterAFlush) {
    ASSERT_EQ(open_user_records("C:\\order.rec"), Error::none);
    ASSERT_EQ(write_record_text(user_record(2), "two"), Error::none);
    ASSERT_EQ(write_record_text(user_record(0x7FFF), "last"), Error::none);
    // Numbers sort as signed 16-bit values: 0x8000 is -32768 and comes first, 0x7FFF is 32767 and
    // comes last. The store is opened again below so that the order checked is the one read from
    // the file.
    ASSERT_EQ(write_record_text(user_record(0x8000), "first"), Error::none);
    ASSERT_EQ(rm_flush(records_slot), Error::none);
    ASSERT_EQ(rm_close_file(records_slot), Error::none);

    ASSERT_EQ(open_store("C:\\order.rec", {.slot = records_slot, .type_code = store_type::user_records}), Error::none);
    using Contents = std::vector<std::pair<uint16_t, std::string>>;
    EXPECT_EQ(contents(records_slot), (Contents{{0x8000, "first"}, {2, "two"}, {0x7FFF, "last"}}));
}

TEST_F(RecordFiles, AStoreClosedWithoutAFlushLeavesItsFileAsItWas) {
    ASSERT_EQ(open_user_records("C:\\kept.rec"), Error::none);
    ASSERT_EQ(write_record_text(user_record(1), "session"), Error::none);
    ASSERT_EQ(rm_flush(records_slot), Error::none);
    ASSERT_EQ(rm_close_file(records_slot), Error::none);
    const std::filesystem::path path = drives.host("kept.rec");
    // A time far in the past makes any write to the file show. It is cut to whole seconds so that
    // a file system with coarse times can give back the same value.
    const auto long_ago =
        std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(path) - std::chrono::hours(24 * 400));
    std::filesystem::last_write_time(path, long_ago);
    const std::string before = drives.read("kept.rec");

    ASSERT_EQ(open_user_records("C:\\kept.rec"), Error::none);
    // A longer text, a 9000-byte record and a deletion would each alter the file if they reached
    // it. Without a call to rm_flush none of them may.
    ASSERT_EQ(write_record_text(user_record(1), "changed at length"), Error::none);
    ASSERT_EQ(write_record_text(user_record(2), std::string(9000, 'x')), Error::none);
    rm_delete(user_record(1));
    ASSERT_EQ(rm_close_file(records_slot), Error::none);

    EXPECT_EQ(drives.read("kept.rec").size(), before.size());
    EXPECT_EQ(std::filesystem::last_write_time(path), long_ago);
    ASSERT_EQ(open_user_records("C:\\kept.rec"), Error::none);
    EXPECT_EQ(contents(records_slot), (std::vector<std::pair<uint16_t, std::string>>{{1, "session"}}));
}

TEST_F(RecordFiles, AnOlderStoreIsWrittenBackInTheCurrentVersion) {
    put("old.rec", build_store({.type = "WSTU",
                                .version = 2,
                                .records = {{1, copy_of(bytes_of("session"))}, {2, copy_of(bytes_of("marks"))}}}));
    ASSERT_EQ(open_user_records("C:\\old.rec"), Error::none);
    // The header takes version 4 as soon as the store is open, and the flush then writes it in
    // that form.
    EXPECT_EQ(rm_slot(records_slot)->header.version, 4);
    ASSERT_EQ(write_record_text(user_record(3), "new"), Error::none);
    ASSERT_EQ(rm_flush(records_slot), Error::none);
    ASSERT_EQ(rm_close_file(records_slot), Error::none);

    // The header follows the 32-byte signature block and starts with the version, low byte first.
    EXPECT_EQ(drives.read("old.rec").substr(32, 4), text_of(hex("04000000")));
    ASSERT_EQ(open_store("C:\\old.rec", {.slot = records_slot, .type_code = store_type::user_records}), Error::none);
    EXPECT_EQ(contents(records_slot),
              (std::vector<std::pair<uint16_t, std::string>>{{1, "session"}, {2, "marks"}, {3, "new"}}));
}

TEST_F(RecordFiles, ExtentsPlacedInThisOpenAreReusedAndMerge) {
    ASSERT_EQ(open_user_records("C:\\space.rec"), Error::none);
    for (uint16_t n = 1; n <= 4; ++n) ASSERT_EQ(write_record_text(user_record(n), "0123456789"), Error::none);
    // The four records lie end to end at 10 bytes each, so record 3 begins 20 bytes after record
    // 1.
    const int32_t first = entry_of(user_record(1)).offset;
    ASSERT_EQ(entry_of(user_record(3)).offset, first + 20);

    // The same length keeps its place; another length moves, and the old place is free.
    ASSERT_EQ(write_record_text(user_record(4), "abcdefghij"), Error::none);
    EXPECT_EQ(entry_of(user_record(4)).offset, first + 30);
    ASSERT_EQ(write_record_text(user_record(4), "longer than ten"), Error::none);
    EXPECT_NE(entry_of(user_record(4)).offset, first + 30);

    // Records 1 and 3 leave two holes; freeing record 2 between them leaves one hole over all three.
    rm_delete(user_record(1));
    rm_delete(user_record(3));
    rm_delete(user_record(2));
    const RecordFileSlot& slot = *rm_slot(records_slot);
    const auto covering =
        std::find_if(slot.holes.begin(), slot.holes.end(), [&](const Hole& hole) { return hole.offset == first; });
    ASSERT_NE(covering, slot.holes.end());
    // Three deleted records and the place that record 4 left right behind them make at least 40
    // bytes.
    EXPECT_GE(covering->length, 40);
    // The new record takes its 30 bytes from the front of the hole. That changes slot.holes, so
    // the iterator covering must not be used after this write.
    ASSERT_EQ(write_record_text(user_record(5), std::string(30, 'y')), Error::none);
    EXPECT_EQ(entry_of(user_record(5)).offset, first);
}

TEST(FreeSpace, HolesMergeWithBothNeighboursAndBestFitTakesTheSmallest) {
    RecordFileSlot slot;
    // This slot belongs to no open store, so the test sets has_holes itself.
    slot.has_holes = true;
    rm_free_extent(slot, 100, 10);
    rm_free_extent(slot, 130, 10);
    rm_free_extent(slot, 500, 25);
    // Fills the gap from 110 to 130 and so joins 100 to 110 and 130 to 140 into one hole of 40
    // bytes, which goes to the end of the list. The free bytes are the sum 10 + 10 + 25 + 20 = 65.
    rm_free_extent(slot, 110, 20);
    EXPECT_EQ(slot.holes, (std::vector<Hole>{{500, 25}, {100, 40}}));
    EXPECT_EQ(slot.header.free_bytes, 65);
    // Of the holes of 25 and 40 bytes the smaller one that fits is used from its front, which
    // leaves 5 bytes at 520. No hole holds 41, so the second call answers 0 and changes nothing:
    // 65 - 20 = 45 bytes stay free.
    EXPECT_EQ(rm_take_hole(slot, 20), 500);
    EXPECT_EQ(slot.holes, (std::vector<Hole>{{520, 5}, {100, 40}}));
    EXPECT_EQ(rm_take_hole(slot, 41), 0);
    EXPECT_EQ(slot.header.free_bytes, 45);
}

TEST_F(RecordFiles, FreeNumbersStepOverRunsAwayFromZero) {
    ASSERT_EQ(open_user_records("C:\\numbers.rec"), Error::none);
    for (const uint16_t n : {5, 6, 7, 9, 0x8003, 0x8002, 0x7FFF, 0x8000}) {
        ASSERT_EQ(write_record_text(user_record(n), "n"), Error::none);
    }
    struct Case {
        uint16_t hint;
        uint16_t found;
    };
    // The search starts at the hint and moves away from zero, up for positive numbers and down for
    // those with the top bit set. From 5 it passes 6 and 7 and reaches 8; from 0x8003, or -32765,
    // it passes 0x8002 and reaches 0x8001. At 0x7FFF and 0x8000, both taken, there is nowhere
    // further to go, and the answer is 0.
    for (const Case c : {Case{5, 8}, {8, 8}, {9, 10}, {0x8003, 0x8001}, {0x8004, 0x8004}, {0x7FFF, 0}, {0x8000, 0}}) {
        EXPECT_EQ(rm_find_free_number(user_record(c.hint)), c.found) << c.hint;
    }
    // Number 8 is found by the same rule, and the new record starts out empty.
    EXPECT_EQ(rm_new_record(user_record(5)), user_record(8));
    EXPECT_EQ(rm_get_size(user_record(8)), 0);
    // Slot 2 has no store open, so there is no number to offer.
    EXPECT_EQ(rm_find_free_number(record_id(2, 1)), 0);
}

TEST_F(RecordFiles, EachFlushGivesTheDirectoryANewPlaceAndFreesTheOldOne) {
    ASSERT_EQ(open_user_records("C:\\twice.rec"), Error::none);
    ASSERT_EQ(write_record_text(user_record(1), "one"), Error::none);
    ASSERT_EQ(rm_flush(records_slot), Error::none);
    // This reference follows the live slot, so header and holes show the state after each later
    // flush. The offsets are copied because the flushes change them.
    const RecordFileSlot& slot = *rm_slot(records_slot);
    const int32_t first_place = slot.header.directory_offset;
    const int32_t size = slot.header.directory_size;
    ASSERT_EQ(write_record_text(user_record(2), "two"), Error::none);
    ASSERT_EQ(rm_flush(records_slot), Error::none);
    const int32_t second_place = slot.header.directory_offset;
    // The directory is not written over in place, so the one that the header on disk points to
    // stays whole until the new header is written. Afterwards its old place is a hole of exactly
    // the directory's size.
    EXPECT_NE(second_place, first_place);
    EXPECT_NE(std::find(slot.holes.begin(), slot.holes.end(), Hole{first_place, size}), slot.holes.end());

    // A third flush puts the directory back where the first one was, instead of growing the file.
    const int32_t end = rm_get_used_end(records_slot);
    // The deletion gives the third flush a change to write.
    rm_delete(user_record(2));
    ASSERT_EQ(rm_flush(records_slot), Error::none);
    EXPECT_EQ(slot.header.directory_offset, first_place);
    EXPECT_EQ(rm_get_used_end(records_slot), end);
}

TEST_F(RecordFiles, AFlushCutOffAnywhereLeavesTheOldStoreOrTheNewOne) {
    using Contents = std::vector<std::pair<uint16_t, std::string>>;
    const Contents old_contents{{1, "first session"}, {2, "scores"}, {3, "answers"}};
    const Contents new_contents{{1, "second session, longer"}, {3, "answers"}, {4, std::string(5000, 'm')}};
    bool finished = false;
    // Each round lets one more file operation through: with cut 0 the first one fails, with cut 3
    // the fourth. The rounds end when a flush gets all the operations it needs, so each possible
    // point of failure has been tried. The bound of 100 stops a loop that would not end.
    for (int cut = 0; !finished; ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_LT(cut, 100);
        (void)fs_delete(FileSpec{"C:\\cut.rec"});
        // Each round begins with a new file that has the old contents flushed into it, so no round
        // depends on what the one before left behind.
        ASSERT_EQ(open_user_records("C:\\cut.rec"), Error::none);
        for (const auto& [number, text] : old_contents)
            ASSERT_EQ(write_record_text(user_record(number), text), Error::none);
        ASSERT_EQ(rm_flush(records_slot), Error::none);
        ASSERT_EQ(rm_close_file(records_slot), Error::none);

        ASSERT_EQ(open_user_records("C:\\cut.rec"), Error::none);
        // One record grows, one is deleted and one is added, while record 3 is left alone and has
        // to survive in either outcome.
        ASSERT_EQ(write_record_text(user_record(1), "second session, longer"), Error::none);
        rm_delete(user_record(2));
        ASSERT_EQ(write_record_text(user_record(4), std::string(5000, 'm')), Error::none);
        int operations = 0;
        // From the cut on, nothing more reaches the disk: the machine stopped there.
        os::set_file_fault([&](os::FileOperation, std::string_view) {
            return operations++ >= cut ? Error::write_fault : Error::none;
        });
        finished = rm_flush(records_slot) == Error::none;
        (void)rm_close_file(records_slot);
        // Clearing the fault stands for the restart: the next open sees what reached the file and
        // nothing else. It must also happen before operations goes out of scope, since the fault
        // function refers to it.
        os::set_file_fault({});

        ASSERT_EQ(open_store("C:\\cut.rec", {.slot = records_slot, .type_code = store_type::user_records}),
                  Error::none);
        const Contents found = contents(records_slot);
        // While the flush fails either state will do, as the cut may come after the file has
        // switched over, but a mix of the two will not. Once the flush reports success the new
        // contents must be there.
        EXPECT_TRUE(found == old_contents || found == new_contents);
        if (finished) {
            EXPECT_EQ(found, new_contents);
        }
        ASSERT_EQ(rm_close_file(records_slot), Error::none);
    }
}

TEST_F(RecordFiles, AFailedCommitKeepsTheStoreModifiedForTheNextFlush) {
    ASSERT_EQ(open_user_records("C:\\retry.rec"), Error::none);
    ASSERT_EQ(write_record_text(user_record(1), "progress"), Error::none);
    // Writes go through and sync operations fail, so the flush cannot know that its data is on the
    // disk. The store has to stay modified, or the next flush could take it as saved already.
    os::set_file_fault([](os::FileOperation operation, std::string_view) {
        return operation == os::FileOperation::sync ? Error::write_fault : Error::none;
    });
    EXPECT_EQ(rm_flush(records_slot), Error::write_fault);
    EXPECT_EQ(rm_get_last_error(), Error::write_fault);
    EXPECT_TRUE(rm_slot(records_slot)->modified);
    os::set_file_fault({});
    EXPECT_EQ(rm_flush(records_slot), Error::none);
    EXPECT_FALSE(rm_slot(records_slot)->modified);
    ASSERT_EQ(rm_close_file(records_slot), Error::none);
    ASSERT_EQ(open_user_records("C:\\retry.rec"), Error::none);
    EXPECT_EQ(record_text(user_record(1)), "progress");
}

TEST_F(RecordFiles, AStoreWithoutAFileKeepsItsRecordsAndCopiesCompactly) {
    ASSERT_EQ(rm_open_memory_store(records_slot, store_type::user_records), Error::none);
    ASSERT_EQ(write_record_text(user_record(1), "session"), Error::none);
    ASSERT_EQ(write_record_text(user_record(2), "to be dropped"), Error::none);
    ASSERT_EQ(write_record_text(user_record(3), "scores"), Error::none);
    rm_delete(user_record(2));
    EXPECT_EQ(rm_get_file_handle(records_slot), FileHandle{});
    EXPECT_EQ(rm_flush(records_slot), Error::none);
    rm_set_lru_limit(0);
    // There is no file to read these records from again, so they stay pinned: even with a chain
    // limit of 0 there is no block to discard.
    EXPECT_EQ(os::discard_discardable_blocks(), 0u);
    EXPECT_EQ(record_text(user_record(1)), "session");

    FileSpec copy{"C:\\copy.rec"};
    ASSERT_EQ(fs_create_file(copy), Error::none);
    const Result<FileHandle> target = fs_open(copy, fs_mode::read_write);
    ASSERT_TRUE(target);
    // The copy goes to a handle that the caller has opened and that the caller closes.
    ASSERT_EQ(rm_save_copy(records_slot, *target), Error::none);
    ASSERT_EQ(fs_close(*target), Error::none);
    // The store that was copied keeps its records pinned: it never received them.
    EXPECT_TRUE(rm_cache_entry(rm_cache_find(user_record(3)))->modified);

    ASSERT_EQ(open_store("C:\\copy.rec", {.slot = 3, .type_code = store_type::user_records}), Error::none);
    // The extent of deleted record 2 is not copied, so the copy has no free bytes, and its used
    // end equals the size of its file.
    EXPECT_EQ(rm_slot(3)->header.free_bytes, 0);
    EXPECT_EQ(contents(3), (std::vector<std::pair<uint16_t, std::string>>{{1, "session"}, {3, "scores"}}));
    EXPECT_EQ(static_cast<size_t>(rm_get_used_end(3)), drives.read("copy.rec").size());
}

TEST_F(RecordFiles, APlayersPieceTakesWritesInMemoryOnly) {
    const Bytes piece = build_store({.records = {{1, copy_of(bytes_of("header"))}}});
    put("piece.qpp", piece);
    ASSERT_EQ(open_store("C:\\piece.qpp"), Error::none);
    EXPECT_TRUE(rm_is_read_only(1));
    // Writes to a read-only store succeed but live in memory alone. The file could not supply them
    // again, so they must outlast both the zero limit and the discard, and the flush reports
    // success without touching the file.
    ASSERT_EQ(write_record_text(record_id(1, 1), "replaced"), Error::none);
    ASSERT_EQ(write_record_text(record_id(1, 9), "added"), Error::none);
    rm_set_lru_limit(0);
    (void)os::discard_discardable_blocks();
    EXPECT_EQ(record_text(record_id(1, 1)), "replaced");
    EXPECT_EQ(record_text(record_id(1, 9)), "added");
    EXPECT_EQ(rm_flush(1), Error::none);
    ASSERT_EQ(rm_close_file(1), Error::none);
    EXPECT_EQ(drives.read("piece.qpp"), text_of(piece));
}

TEST_F(RecordFiles, APackagedPieceWithADenseDirectoryRefusesEveryChange) {
    put("course.exe",
        build_store({.dense = true, .records = {{1, copy_of(bytes_of("header"))}}, .program = windows_program(512)}));
    ASSERT_EQ(open_store("C:\\course.exe"), Error::none);
    // A dense directory takes no change even in memory, unlike the read-only piece in the test
    // above.
    EXPECT_EQ(write_record_text(record_id(1, 1), "replaced"), record_error::dense_directory);
    EXPECT_EQ(record_text(record_id(1, 1)), "header");
    // Record number 0 in the answer means that no record was made.
    EXPECT_EQ(rm_new_record(record_id(1, 1)), record_id(1, 0));
    EXPECT_FALSE(rm_resize(record_id(1, 2), 10));
    rm_delete(record_id(1, 1));
    // The refused deletion shows in that the record can still be read.
    EXPECT_EQ(record_text(record_id(1, 1)), "header");
    EXPECT_FALSE(rm_slot(1)->modified);
}

TEST_F(RecordFiles, OtherPlayersLearnHowAFileIsOpenHere) {
    put("piece.qpp", build_store({}));
    ASSERT_EQ(open_store("C:\\piece.qpp"), Error::none);
    ASSERT_EQ(open_user_records("C:\\piece.rec"), Error::none);
    // Paths are compared without regard to case, and just with the file in the slot asked about.
    // The file piece.rec is open in slot 23, so slot 1 answers not_here, as does slot 2, where
    // nothing is open.
    EXPECT_EQ(rm_is_open_here(1, FileSpec{"c:\\PIECE.QPP"}), open_here::read_only);
    EXPECT_EQ(rm_is_open_here(records_slot, FileSpec{"C:\\piece.rec"}), open_here::writable);
    EXPECT_EQ(rm_is_open_here(1, FileSpec{"C:\\piece.rec"}), open_here::not_here);
    EXPECT_EQ(rm_is_open_here(2, FileSpec{"C:\\piece.qpp"}), open_here::not_here);
}

}  // namespace
}  // namespace qs::test
