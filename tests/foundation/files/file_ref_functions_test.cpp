/*
 * Tests the function interface to file references, where callers hold plain pointers and get error
 * codes back. Path references come from a provider's pool, while memory-based ones own a data
 * block and live outside it. The provider must exist before the first pooled reference is made and
 * must go after the last one is returned. Text results go into the caller's buffer, cut to fit and
 * terminated.
 */
#include "foundation/files/file_ref_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "foundation/files/file_errors.h"
#include "foundation/memory/memory.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// Creates the provider for each test and destroys it afterwards.
class FileRefFunctionsTest : public testing::Test {
protected:
    FileRefFunctionsTest() { EXPECT_TRUE(fsp_create_provider()); }
    ~FileRefFunctionsTest() override {
        // Members are destroyed only after this body has run, so the specs must go back to the
        // pool here, while the provider still exists.
        held_.clear();
        fsp_destroy_provider();
    }

    // A spec from the pool that goes back when the test ends.
    FileSpec* spec(std::string_view path) {
        FileSpec* made = nullptr;
        EXPECT_EQ(fsp_new_from_path(path, made), Error::none);
        // The fixture takes ownership, so tests must not free these pointers. They stay valid when
        // the vector grows, since only the owners move.
        held_.emplace_back(made);
        return made;
    }

    ScratchDrives drives;
    std::vector<OwnedSpec> held_;
};

TEST_F(FileRefFunctionsTest, ExtensionsTravelInAWordOfThreeCharacters) {
    uint32_t word = 0xFFFFFFFF;
    EXPECT_EQ(fsp_pack_ext(word, "EXE"), 0x00455845u);
    EXPECT_EQ(word, 0x00455845u);
    // The first character goes into the lowest byte: 'h' is 0x68, 't' 0x74 and 'm' 0x6D. The
    // fourth is dropped.
    EXPECT_EQ(fsp_pack_ext(word, "html"), 0x006D7468u);
    EXPECT_EQ(fsp_pack_ext(word, "a"), 0x61u);

    std::array<char, 4> code{};
    EXPECT_EQ(fsp_get_ext_code(spec("C:\\Web\\report.html"), code), Error::none);
    EXPECT_STREQ(code.data(), "htm");
    // Without an extension the call fails and also clears the old "htm" from the buffer.
    EXPECT_EQ(fsp_get_ext_code(spec("C:\\Web\\"), code), Error::file_not_found);
    EXPECT_STREQ(code.data(), "");

    FileSpec* folder_only = spec("C:\\Tools\\");
    // An extension can be set without a name, which leaves just the dot and the letters after the
    // folder.
    EXPECT_EQ(fsp_set_ext_code(folder_only, fsp_pack_ext(word, "EXE")), Error::none);
    EXPECT_EQ(folder_only->GetText(), "C:\\Tools\\.EXE");
    // Zero removes the extension together with its dot.
    EXPECT_EQ(fsp_set_ext_code(folder_only, 0), Error::none);
    EXPECT_EQ(folder_only->GetText(), "C:\\Tools\\");
}

TEST_F(FileRefFunctionsTest, PartsGoIntoTheCallersBufferCutToFit) {
    FileSpec* lesson = spec("C:\\Courses\\intro.q3w");
    char small[6];
    // Cutting is no error: five characters and the terminator fill the six bytes.
    EXPECT_EQ(fsp_get_folder(lesson, small), Error::none);
    EXPECT_STREQ(small, "C:\\Co");
    char buffer[64];
    EXPECT_EQ(fsp_get_root(lesson, buffer), Error::none);
    EXPECT_STREQ(buffer, "C:\\");
    EXPECT_EQ(fsp_get_base_name(lesson, buffer), Error::none);
    EXPECT_STREQ(buffer, "intro");

    FileSpec* name_only = spec("intro.q3w");
    // Old text in the buffer shows that a failing call empties it, so a caller who ignores the
    // error does not use a stale folder.
    std::strcpy(buffer, "left over");
    EXPECT_EQ(fsp_get_folder(name_only, buffer), Error::file_not_found);
    EXPECT_STREQ(buffer, "");

    FileSpec* empty = spec("");
    EXPECT_EQ(empty->GetText(), "");
    EXPECT_EQ(fsp_get_path(empty, buffer), Error::file_not_found);
    // An empty reference has no path but can still be displayed, under a fixed text.
    EXPECT_EQ(fsp_get_display_name(empty, buffer, display_mode::menu_item), Error::none);
    EXPECT_STREQ(buffer, "Unknown");
    // A mode that does not exist leaves the buffer as it was.
    EXPECT_EQ(fsp_get_display_name(lesson, buffer, 9), Error::none);
    EXPECT_STREQ(buffer, "Unknown");

    MemHandle block = MemHandle::none;
    int32_t size = 0;
    ASSERT_EQ(fsp_get_folder_handle(lesson, block, size), Error::none);
    // The size is larger than the 11 characters of "C:\Courses\", so it does not tell the length
    // of the text.
    EXPECT_EQ(size, 261);
    // Only the folder is replaced. The block stays with the caller, who frees it below.
    EXPECT_EQ(fsp_set_folder_handle(name_only, block), Error::none);
    EXPECT_EQ(name_only->GetText(), "C:\\Courses\\intro.q3w");
    mem_free(block);
}

TEST_F(FileRefFunctionsTest, ComparisonsTakeANullSecondReference) {
    FileSpec* folder_only = spec("C:\\Data\\");
    FileSpec* file = spec("C:\\Data\\a.txt");
    // A null second reference counts as one without parts: it matches a missing name or extension,
    // but not one that is there.
    EXPECT_TRUE(fsp_same_name(folder_only, nullptr));
    EXPECT_FALSE(fsp_same_name(file, nullptr));
    EXPECT_TRUE(fsp_same_extension(folder_only, nullptr));
    EXPECT_FALSE(fsp_same_folder(file, nullptr));
    EXPECT_TRUE(fsp_same_folder(file, folder_only));
    EXPECT_FALSE(fsp_equal(file, nullptr));
    // Equality differs: two nulls are not equal.
    EXPECT_FALSE(fsp_equal(nullptr, nullptr));
    EXPECT_TRUE(fsp_equal(file, spec("c:\\DATA\\A.txt")));

    MemoryFileRef memory;
    // References of different kinds never match, even when the memory-based one is empty.
    EXPECT_FALSE(fsp_equal(file, &memory));
    EXPECT_FALSE(fsp_same_folder(&memory, nullptr));
    EXPECT_FALSE(fsp_same_folder(file, &memory));
}

TEST_F(FileRefFunctionsTest, ANullHandleGivesTheNullReferenceCode) {
    char buffer[16];
    bool converted = false;
    FileRefSet set;
    const Error null_reference = file_error::null_file_reference;
    EXPECT_EQ(fsp_get_name(nullptr, buffer), null_reference);
    EXPECT_EQ(fsp_set_folder(nullptr, "C:\\"), null_reference);
    EXPECT_EQ(fsp_assign_text(nullptr, "C:\\"), null_reference);
    EXPECT_EQ(fsp_set_ext_code(nullptr, 0), null_reference);
    EXPECT_EQ(fsp_set_file_type(nullptr, 0x54455854), null_reference);
    EXPECT_EQ(fsp_get_display_name(nullptr, buffer, display_mode::name), null_reference);
    EXPECT_EQ(fsp_set_from_ref_set(&set, nullptr, converted), null_reference);
    // The path getters report a missing file for null, not the null reference code used above.
    EXPECT_EQ(fsp_get_path(nullptr, buffer), Error::file_not_found);
    EXPECT_EQ(fsp_get_short_path(nullptr, buffer), Error::file_not_found);
    EXPECT_EQ(fsp_root_length(nullptr), 0);
    EXPECT_EQ(fsp_get_free_space(nullptr), 0);
    EXPECT_FALSE(fsp_has_drive(nullptr));
    EXPECT_FALSE(fsp_is_memory_file(nullptr));
    EXPECT_EQ(fsp_dup(nullptr), nullptr);
    // Freeing or converting null must simply do nothing.
    fsp_free(nullptr);
    fsp_free_ref_set(nullptr);
    fsp_to_long_names(nullptr);
}

TEST_F(FileRefFunctionsTest, MemoryBasedReferencesCopyTheirBlocks) {
    MemoryFileRef original{mem_alloc_copy(bytes_of("lesson")), 6, 16};
    // The copy is not kept by the fixture, so the test has to free it.
    FileRef* copy = fsp_dup(&original);
    ASSERT_TRUE(fsp_is_memory_file(copy));
    EXPECT_FALSE(fsp_provider()->InPool(copy));
    MemHandle data = MemHandle::none;
    int32_t length = 0;
    int32_t allocation = 0;
    ASSERT_EQ(fsp_get_memory_data(copy, data, length, allocation), Error::none);
    // A different handle with equal contents shows that the block itself was copied, so either
    // reference can be freed without harming the other.
    EXPECT_NE(data, original.data());
    EXPECT_EQ(mem_compare(data, original.data()), 0);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(allocation, 16);
    char name[64];
    EXPECT_EQ(fsp_get_display_name(copy, name, display_mode::path), Error::none);
    EXPECT_STREQ(name, "Memory Based File");

    // Copies go between references of one kind only.
    FileSpec* path = spec("C:\\a.txt");
    // The call has no result, so a mismatch is silent and the path stays as it was.
    fsp_copy(path, copy);
    EXPECT_EQ(path->GetText(), "C:\\a.txt");
    // Setting memory data on a path reference gives the same code as a null one.
    EXPECT_EQ(fsp_set_memory_data(path, MemHandle::none, 0, 0), file_error::null_file_reference);
    MemoryFileRef target;
    fsp_copy(&target, copy);
    EXPECT_EQ(target.length(), 6);
    EXPECT_NE(target.data(), data);
    fsp_free(copy);

    FileRef* path_copy = fsp_dup(path);
    // Copies of path references do come from the pool, so this one must be freed before the
    // provider goes.
    EXPECT_TRUE(fsp_provider()->InPool(path_copy));
    EXPECT_TRUE(fsp_equal(path_copy, path));
    fsp_free(path_copy);
}

TEST_F(FileRefFunctionsTest, NewSpecsComeFromFoldersAndStoredSets) {
    FileSpec* folder = nullptr;
    EXPECT_EQ(fsp_new_from_folder("C:\\Courses", folder), Error::none);
    held_.emplace_back(folder);
    // The folder gets its closing backslash, without which "Courses" would read as a name.
    EXPECT_EQ(folder->GetText(), "C:\\Courses\\");

    FileRefSet set;
    ASSERT_EQ(set.SetForm(std::make_unique<PathForm>("C:\\Courses\\intro.q3w"), form_kind::path), Error::none);
    FileSpec* from_set = nullptr;
    // Starts as true so that the check below proves the call writes it.
    bool converted = true;
    EXPECT_EQ(fsp_new_from_ref_set(&set, from_set, converted), Error::none);
    held_.emplace_back(from_set);
    EXPECT_EQ(from_set->GetText(), "C:\\Courses\\intro.q3w");
    EXPECT_FALSE(converted);

    FileRefSet empty;
    // An empty set is no error and leaves the spec's old path in place.
    EXPECT_EQ(fsp_set_from_ref_set(&empty, from_set, converted), Error::none);
    EXPECT_EQ(from_set->GetText(), "C:\\Courses\\intro.q3w");
}

}  // namespace
}  // namespace qs::test
