#include "foundation/utilities/block_splice.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"
#include "foundation/utilities/checksum.h"
#include "support/hex.h"

namespace qs {
namespace {

std::string_view contents(MemHandle block) {
    return {reinterpret_cast<const char*>(os::global_address(block)), mem_size(block)};
}

class BlockSplice : public testing::Test {
protected:
    void TearDown() override { mem_free(block); }
    MemHandle block = mem_alloc_copy(bytes_of("abcdefgh"));
};

TEST_F(BlockSplice, InsertsReplacesAndDeletes) {
    EXPECT_EQ(ut_splice_handle(block, std::nullopt, 2, 0, bytes_of("XY"), 2), 4);
    EXPECT_EQ(contents(block), "abXYcdefgh");
    EXPECT_EQ(ut_splice_handle(block, std::nullopt, 0, 4, bytes_of("Z"), 1), 1);
    EXPECT_EQ(contents(block), "Zcdefgh");
    EXPECT_EQ(ut_splice_handle(block, std::nullopt, 1, 3, std::nullopt, 0), 1);
    EXPECT_EQ(contents(block), "Zfgh");
}

TEST_F(BlockSplice, ZerosWithoutBytesAndHoldsTheRunToTheData) {
    EXPECT_EQ(ut_splice_handle(block, std::nullopt, 8, 0, std::nullopt, 2), 10);
    EXPECT_EQ(contents(block), std::string_view("abcdefgh\0\0", 10));
    // The old run ends at the data: an offset past it is held to its end.
    EXPECT_EQ(ut_splice_handle(block, 4, 3, 100, bytes_of("!"), 1), 4);
    EXPECT_EQ(contents(block).substr(0, 4), "abc!");
}

TEST(BlockSpliceBytes, RefusesWhatWouldNotFit) {
    Bytes buffer = test::hex("'abcd' 0000");
    EXPECT_EQ(ut_splice_bytes(buffer, 4, 1, 1, bytes_of("XYZW"), 4), -1);
    EXPECT_EQ(ut_splice_bytes(buffer, 4, 1, 1, bytes_of("XY"), 2), 3);
    EXPECT_EQ(buffer, test::hex("'aXYcd' 00"));
}

TEST(Checksum, LeavesOutTheLastOneToFourBytes) {
    EXPECT_EQ(ut_checksum({}, 0), 0u);
    EXPECT_EQ(ut_checksum(test::hex("FFFFFFFF"), 4), 4u);
    // 8 bytes: (8 + 0x04030201) | 8; the second word is never read.
    EXPECT_EQ(ut_checksum(test::hex("01020304 FFFFFFFF"), 8), 0x04030209u | 8u);
    // 9 bytes: two words count, each followed by OR with the count left (9, then 5).
    const uint32_t first = (9u + 0x00000010u) | 9u;
    EXPECT_EQ(ut_checksum(test::hex("10000000 20000000 FF"), 9), (first + 0x20u) | 5u);
}

}  // namespace
}  // namespace qs
