/*
 * Checks the copying of text and bytes into memory blocks and the loading of resource strings into
 * fixed buffers. Block copies end with an added NUL and are freed by the test.
 */
#include "foundation/strings/string_blocks.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation/memory/memory.h"
#include "foundation/strings/bounded_strings.h"

namespace qs {
namespace {

// Views the whole block by its size, so embedded and final NULs take part in the comparison. The
// view is good only until the block is freed.
std::string_view contents(MemHandle block) {
    return {reinterpret_cast<const char*>(os::global_address(block)), mem_size(block)};
}

TEST(StringBlocks, CopiesEndWithANul) {
    // Text stops at its first NUL, giving a block of four bytes.
    const MemHandle text = str_to_handle(std::string_view{"abc\0def", 7});
    EXPECT_EQ(contents(text), std::string_view("abc\0", 4));
    mem_free(text);

    // Bytes are taken by count, across the NUL: four of them and the added one make five.
    const MemHandle bytes = str_bytes_to_handle(bytes_of(std::string_view{"a\0bcd", 5}), 4);
    EXPECT_EQ(contents(bytes), std::string_view("a\0bc\0", 5));
    mem_free(bytes);
}

TEST(StringBlocks, ResourceStringsLoadCutToTheBuffer) {
    std::array<char, 4> buffer;
    EXPECT_EQ(str_load(buffer, 1408, 2), 3u);  // a key name
    EXPECT_EQ(str_view(buffer), "Alt");
    EXPECT_EQ(str_load(buffer, 1408, 0), 3u);
    EXPECT_EQ(str_view(buffer), "Shi");
    // An identifier with no string empties the buffer instead of leaving "Shi" in it.
    EXPECT_EQ(str_load(buffer, 65000, 0), 0u);
    EXPECT_EQ(str_view(buffer), "");
    EXPECT_EQ(str_load(std::span<char>{}, 1408, 0), 0u);
}

}  // namespace
}  // namespace qs
