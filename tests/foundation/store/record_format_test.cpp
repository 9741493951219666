/*
 * Pins the stored layout byte by byte and checks which files are refused and with which error.
 * Files come from hand-written bytes or from build_store, and the two are compared so that other
 * tests can rely on the builder. The files are opened through open_store and their records read
 * back; one test goes the other way and compares the bytes that a flush writes. Two short tests at
 * the end need no file and cover the order of levels and the cutting of elements from a table.
 */
#include "foundation/store/record_format.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/files/open_files.h"
#include "foundation/memory/memory.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_errors.h"
#include "foundation/store/store_locator.h"
#include "support/hex.h"
#include "support/scratch_drives.h"
#include "support/store_builder.h"
#include "support/store_files.h"

namespace qs::test {
namespace {

class StoredFormat : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        ASSERT_TRUE(rm_init());
    }
    void TearDown() override {
        rm_close_all();
        fs_term();
    }

    void put(std::string_view name, const Bytes& bytes) const { drives.put(name, text_of(bytes)); }

    ScratchDrives drives;
};

// A piece with record 7 holding "abc": signature, header, directory right after it, then the record.
const Bytes small_piece =
    hex("'WPCR' A8AFBCAD 16000000 FBFFFFFF 00000000000000000000000000000000"
        "04000000 7D000000 03000000 10000000 01000000 6A000000 00000000 03000000 00000000"
        "000000000000000000000000000000000000 0000 000000000000000000000000000000000000"
        "0700 0000 00000000 7A000000 03000000"
        "'abc'");

TEST_F(StoredFormat, AHandWrittenPieceReadsAndTheBuilderWritesTheSameBytes) {
    // The record starts at 122, or 0x7A, after 32 bytes of signature block, 74 of header and one
    // 16-byte entry. Its 3 bytes bring the end to 125, the 0x7D in the header.
    EXPECT_EQ(build_store({.records = {{7, copy_of(bytes_of("abc"))}}}), small_piece);
    put("small.qpp", small_piece);
    ASSERT_EQ(open_store("C:\\small.qpp"), Error::none);
    EXPECT_EQ(record_text(record_id(1, 7)), "abc");
    EXPECT_EQ(rm_get_size(record_id(1, 7)), 3);
    EXPECT_EQ(rm_get_size(record_id(1, 8)), 0);
    // A record that the directory lacks has size 0 and gives no text, but asking for it is no
    // error: the last error stays none.
    EXPECT_EQ(record_text(record_id(1, 8)), "<none>");
    EXPECT_EQ(rm_get_last_error(), Error::none);
}

TEST_F(StoredFormat, AFlushWritesTheSignatureHeaderAndDirectoryAsStored) {
    ASSERT_EQ(open_user_records("C:\\new.rec"), Error::none);
    ASSERT_EQ(write_record_text(record_id(23, 7), "abc"), Error::none);
    ASSERT_EQ(rm_flush(23), Error::none);
    ASSERT_EQ(rm_close_file(23), Error::none);
    // The first entry grows the directory to room for itself and 512 bytes more, placed before the record.
    const std::string file = drives.read("new.rec");
    const Bytes expected =
        hex("'WSTU' A8ACABAA 16000000 FCFFFFFF 00000000000000000000000000000000"
            "04000000 7D020000 03000000 10020000 01000000 6A000000 00000000 03000000 00000000"
            "000000000000000000000000000000000000 0000 000000000000000000000000000000000000"
            "0700 0000 00000000 7A020000 03000000");
    // The directory takes 16 + 512 = 528 bytes, or 0x210, from 0x6A on. That puts the record at
    // 0x27A and the end of the file 3 bytes later at 0x27D.
    ASSERT_EQ(file.size(), 0x27Du);
    // The comparison ends with the first entry; the spare room behind it is left out.
    EXPECT_EQ(file.substr(0, expected.size()), text_of(expected));
    EXPECT_EQ(file.substr(0x27A), "abc");
}

TEST_F(StoredFormat, VersionTwoDirectoriesCountOffsetsFromTheSignatureBlock) {
    // Behind a 64-byte program: the block is at 64, so the record at file offset 170 is stored as 106.
    Bytes piece = windows_program(64);
    // Writing starts at 64, right behind the program.
    ByteWriter out{std::move(piece), 64};
    // The record lies at 64 + 32 + 74 = 170, with the directory after it. A version 2 entry takes
    // 10 bytes, the number and two 4-byte values without padding, where version 4 takes 16.
    out.bytes(
        hex("'WPCR' A8AFBCAD 16000000 FBFFFFFF 00000000000000000000000000000000"
            "02000000 B7000000 03000000 0A000000 01000000 00000000 00000000 03000000 00000000"
            "000000000000000000000000000000000000 0000 000000000000000000000000000000000000"
            "'abc'"
            "0700 6A000000 03000000"));
    Bytes bytes = out.take();
    ByteWriter stamp{std::move(bytes), 0x20};
    // The program carries the offset of the signature block at 0x20, so the second writer starts
    // there and overwrites four bytes in place.
    stamp.i32(64);
    const Bytes file = stamp.take();
    EXPECT_EQ(build_store({.version = 2, .records = {{7, copy_of(bytes_of("abc"))}}, .program = windows_program(64)}),
              file);
    put("old.exe", file);
    ASSERT_EQ(open_store("C:\\old.exe"), Error::none);
    EXPECT_EQ(record_text(record_id(1, 7)), "abc");
}

TEST_F(StoredFormat, EveryVersionAndADenseDirectoryReadAlike) {
    const std::vector<StoredRecord> records = {
        {1, copy_of(bytes_of("header"))}, {2, copy_of(bytes_of("icons"))}, {3, {}}, {4, copy_of(bytes_of("names"))}};
    struct Case {
        const char* name;
        StoreImage image;
    };
    const Case cases[] = {
        {"v2.qpp", {.version = 2, .records = records}},
        {"v3.qpp", {.version = 3, .records = records}},
        {"v4.qpp", {.version = 4, .records = records}},
        {"dense.exe", {.dense = true, .spare_entries = 3, .records = records, .program = windows_program(4096)}},
        {"dense-elf.bin", {.dense = true, .records = records, .program = elf_program(300)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.name, build_store(c.image));
        ASSERT_EQ(open_store(std::string{"C:\\"} + c.name), Error::none);
        EXPECT_EQ(record_text(record_id(1, 1)), "header");
        EXPECT_EQ(record_text(record_id(1, 2)), "icons");
        EXPECT_EQ(record_text(record_id(1, 3)), "");
        EXPECT_EQ(rm_get_size(record_id(1, 4)), 5);
        EXPECT_EQ(record_text(record_id(1, 4)), "names");
        EXPECT_EQ(rm_get_last_error(), Error::none);
        // The cases share slot 1, so it is closed before the next one opens.
        EXPECT_EQ(rm_close_file(1), Error::none);
    }
}

TEST_F(StoredFormat, SignaturesAndHeadersThatCannotBeReadTellWhy) {
    const auto with = [](const StoreImage& image) { return build_store(image); };
    Bytes not_zero = with({});
    // The header begins at 32, so this sets a byte 32 bytes into it, in a word that must be zero.
    not_zero[32 + 32] = 1;
    Bytes copyright = with({});
    std::copy_n("Copyrigh", 8, copyright.begin());
    Bytes bad_complement = with({});
    // Bytes 4 to 7 are the complement of the type in bytes 0 to 3, so a single flipped bit breaks
    // the match.
    bad_complement[4] ^= 1;
    Bytes version_5 = with({});
    version_5[32] = 5;
    Bytes version_1 = with({});
    version_1[32] = 1;
    Bytes past_the_end = with({.records = {{1, copy_of(bytes_of("x"))}}});
    // The record is the last thing in the file, so with one byte gone the end stored in the header
    // lies one byte past the file.
    past_the_end.pop_back();
    Bytes short_header = with({});
    // The signature block is whole, but 28 of the header's 74 bytes are left, which gives
    // short_read. A file too short for the signature itself gives damaged.
    short_header.resize(60);
    struct Case {
        const char* name;
        Bytes file;
        uint32_t type;
        Error error;
    };
    // Which level is accepted depends on the type: -4 suits user records but is too old for a
    // piece, whose level is -5.
    const Case cases[] = {
        {"newer level", with({.level = -6}), store_type::piece, record_error::too_new},
        {"user-record level in a piece", with({.level = -4}), store_type::piece, record_error::too_old},
        {"positive level", with({.level = 3}), store_type::piece, record_error::too_old},
        {"user records level", with({.type = "WSTU", .level = -4}), store_type::user_records, Error::none},
        {"user records opened as a piece", with({.type = "WSTU"}), store_type::piece, record_error::wrong_type},
        {"cross-platform file", copyright, store_type::piece, record_error::cross_platform_too_old},
        {"bad complement", bad_complement, store_type::piece, record_error::damaged},
        {"program without a store", windows_program(200), store_type::piece, record_error::damaged},
        {"short signature", hex("'WPCR' A8AFBCAD"), store_type::piece, record_error::damaged},
        {"short header", short_header, store_type::piece, record_error::short_read},
        {"store version 5", version_5, store_type::piece, record_error::too_new},
        {"store version 1", version_1, store_type::piece, record_error::too_old},
        {"reserved word set", not_zero, store_type::piece, record_error::damaged},
        {"end past the file", past_the_end, store_type::piece, record_error::damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes over the same file and opens it in slot 1, so the slot is closed after
        // each round. Where the open was refused there is nothing to close, and the result is
        // dropped.
        put("case.qpp", c.file);
        EXPECT_EQ(open_store("C:\\case.qpp", {.type_code = c.type}), c.error);
        (void)rm_close_file(1);
    }
}

TEST_F(StoredFormat, RecordsOutsideTheStoreAreRefusedWhenTheyLoad) {
    // An ordinary directory refuses the store at once; a dense one, never checked whole, refuses the one record.
    for (const bool dense : {false, true}) {
        SCOPED_TRACE(dense ? "dense" : "sorted");
        Bytes file = build_store({.dense = dense,
                                  .records = {{1, copy_of(bytes_of("one"))}, {2, copy_of(bytes_of("two"))}},
                                  .program = dense ? windows_program(64) : Bytes{}});
        // Record 2's length, in the directory that follows the header, now runs past the end.
        const size_t directory = (dense ? 64u : 0u) + 32 + 74;
        // The 16 steps over the entry of record 1, and 12 more bytes lead to the length in the
        // entry of record 2.
        ByteWriter patch{std::move(file), directory + 16 + 12};
        patch.i32(1000);
        put("bad.exe", patch.take());
        if (!dense) {
            EXPECT_EQ(open_store("C:\\bad.exe"), record_error::damaged);
            continue;
        }
        ASSERT_EQ(open_store("C:\\bad.exe"), Error::none);
        EXPECT_EQ(record_text(record_id(1, 1)), "one");
        EXPECT_EQ(rm_load(record_id(1, 2)), MemHandle::none);
        EXPECT_EQ(rm_get_last_error(), record_error::damaged);
    }
}

TEST_F(StoredFormat, TheLastRecordOfAFullDenseDirectoryIsFound) {
    // Without spare entries record 2 has the very last place, where a lookup that stops one entry
    // early would miss it. Record 3 lies beyond the end and counts as missing.
    put("full.exe", build_store({.dense = true,
                                 .records = {{1, copy_of(bytes_of("a"))}, {2, copy_of(bytes_of("b"))}},
                                 .program = windows_program(64)}));
    ASSERT_EQ(open_store("C:\\full.exe"), Error::none);
    EXPECT_EQ(record_text(record_id(1, 2)), "b");
    EXPECT_EQ(rm_get_size(record_id(1, 3)), 0);
}

TEST(StoreLevels, LevelsCountDown) {
    EXPECT_EQ(rm_compare_level(-5, -5), Error::none);
    // A lower level is a newer one: -6 comes after -5, while -4 and 0 are older.
    EXPECT_EQ(rm_compare_level(-6, -5), record_error::too_new);
    EXPECT_EQ(rm_compare_level(-4, -5), record_error::too_old);
    EXPECT_EQ(rm_compare_level(0, -5), record_error::too_old);
    EXPECT_EQ(rm_get_program_version(), 22);
}

TEST(StoreTables, AnElementIsTheBytesBetweenTwoOffsets) {
    // Offsets 12, 15, 15: element 0 is "abc", element 1 is empty, element 2 runs past the offsets.
    const MemHandle table = mem_alloc_copy(hex("0C000000 0F000000 0F000000 'abc'"));
    // The three offsets take 12 bytes, so the text starts at 12. Element 0 runs from 12 to 15 and
    // element 1 from 15 to 15. Element 2 would need a fourth offset, and the text already begins
    // where that would be.
    const MemHandle first = rm_get_table_item(table, 0);
    ASSERT_NE(first, MemHandle::none);
    {
        // The lock ends with this inner scope, before the handle is freed below.
        const MemLock lock{first};
        EXPECT_EQ(text_of(lock.bytes()), "abc");
    }
    // An empty element gives none just as an index out of range does, so the handle alone does not
    // tell the two apart.
    EXPECT_EQ(rm_get_table_item(table, 1), MemHandle::none);
    EXPECT_EQ(rm_get_table_item(table, 2), MemHandle::none);
    EXPECT_EQ(rm_get_table_item(table, -1), MemHandle::none);
    // The element is a block of its own, freed separately from the table.
    mem_free(first);
    mem_free(table);
}

}  // namespace
}  // namespace qs::test
