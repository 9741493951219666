/*
 * Loads real and broken modules from scratch drives and checks the reason kept for a failure, the
 * lifetime of a loaded library, and the lookup of procedures and resources. Paths go in as
 * FileSpec objects; what comes back is a module id, a DllLibrary or the bytes of a resource.
 * Modules loaded by id are given back with dll_free, while a DllLibrary lives as long as something
 * holds it. The byte swapping functions are checked at the end.
 */
#include "foundation/files/module_loading.h"

#include <gtest/gtest.h>

#include "foundation/files/byte_swap.h"
#include "platform/os/windows_paths.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

class ModuleLoading : public ::testing::Test {
protected:
    // SAMPLE_MODULE is a path on the host, so it is turned into the platform's form before a spec
    // can hold it.
    FileSpec sample_module() const { return FileSpec{*os::windows_path_of_host(SAMPLE_MODULE)}; }
    ScratchDrives drives;
};

// A missing file and a missing folder give the same reason. A file that is there but can't be
// loaded gives another, whether it is plain text or starts with "MZ".
TEST_F(ModuleLoading, RemembersWhyAModuleDidNotLoad) {
    drives.put("NOTES.U32", "a text file named like a module");
    drives.put("WINDOWS.DLL", "MZ\x90\0\3\0\0\0\4\0\0\0\xFF\xFF\0\0");
    struct Case {
        const char* path;
        int32_t reason;
    };
    for (const Case& c :
         {Case{"C:\\MISSING.U32", dll_error::file_missing}, Case{"C:\\NO\\X.U32", dll_error::file_missing},
          Case{"C:\\NOTES.U32", dll_error::not_loadable}, Case{"C:\\WINDOWS.DLL", dll_error::not_loadable}}) {
        EXPECT_EQ(dll_load(FileSpec{c.path}), os::ModuleId::none) << c.path;
        // The reason is read straight after its own load, before the next one can replace it.
        EXPECT_EQ(dll_last_error(), c.reason) << c.path;
    }
    EXPECT_FALSE(dll_check_image(FileSpec{"C:\\WINDOWS.DLL"}));
    EXPECT_TRUE(dll_check_image(sample_module()));

    const os::ModuleId module = dll_load(sample_module());
    ASSERT_NE(module, os::ModuleId::none);
    dll_free(module);
}

TEST_F(ModuleLoading, ProceduresKeepTheirLibrary) {
    std::optional<DllProc> add;
    {
        auto library = DllLibrary::create();
        // A failed load leaves the object usable for the next attempt.
        EXPECT_EQ(library->load(FileSpec{"C:\\MISSING.U32"}), dll_error::file_missing);
        ASSERT_EQ(library->load(sample_module()), dll_error::none);
        EXPECT_EQ(library->get_proc("sample_subtract"), std::nullopt);
        add = library->get_proc("sample_add");
        ASSERT_TRUE(add);
    }
    // The library object is gone from here, but the procedure still holds it.
    EXPECT_EQ(reinterpret_cast<int (*)(int, int)>(add->address())(40, 2), 42);
}

TEST_F(ModuleLoading, FindsTheResourcesAModuleCarries) {
    const os::ModuleId module = dll_load(sample_module());
    ASSERT_NE(module, os::ModuleId::none);
    // The type is found in either letter case: it is asked for here in small letters and below in
    // capitals.
    const auto list = res_load(module, res_id(1), "dll_header");
    ASSERT_TRUE(list);
    // The length is given because a string_view built from the literal alone would stop at the
    // first NUL, after "Add". All 24 bytes count, with both closing NULs.
    EXPECT_EQ(text_of(*list), std::string_view("Add\0Count=sample_loads\0\0", 24));
    const auto add = res_load(module, "add", "DLL_HEADER");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->size(), 6u);
    EXPECT_EQ(res_load(module, res_id(2), "DLL_HEADER"), std::nullopt);
    dll_free(module);
}

TEST(ByteSwap, ReversesTheBytes) {
    EXPECT_EQ(ut_swap16(0x1234), 0x3412);
    EXPECT_EQ(ut_swap32(0x12345678), 0x78563412u);
}

}  // namespace
}  // namespace qs::test
