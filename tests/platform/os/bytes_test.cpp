/*
 * Checks the byte writer and reader that lay out and parse binary records.
 */
#include "platform/os/bytes.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qs::test {
namespace {

TEST(ByteWriter, WritesLittleEndianAndOverwritesAfterASeek) {
    ByteWriter out;
    // The leading zero is a placeholder that the seek lets 0xABCD overwrite; the 4-byte text field
    // keeps three characters and a terminating zero.
    out.u16(0).i32(-2).text_field("abcdef", 4).u16_big_endian(0x1234).seek(0).u16(0xABCD);
    EXPECT_EQ(out.take(), hex("CDAB FEFFFFFF 'abc' 00 1234"));
}

TEST(ByteReader, StaysFailedOnceItHasRunOut) {
    const Bytes data = hex("3412 'ab' 00 'c'");
    ByteReader in{data};
    EXPECT_EQ(in.u16(), 0x1234);
    EXPECT_EQ(in.c_string(), "ab");
    EXPECT_TRUE(in.ok());

    // The last 'c' has no terminator, so this read fails, and seeking back does not clear the
    // failure.
    EXPECT_EQ(in.c_string(), "");
    in.seek(0);
    EXPECT_EQ(in.u8(), 0);
    EXPECT_FALSE(in.ok());
}

}  // namespace
}  // namespace qs::test
