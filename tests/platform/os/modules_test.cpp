/*
 * Loads native shared objects through Windows-style paths and checks how their handles, symbols
 * and errors behave. A working sample module is loaded, called and freed by count, then files with
 * unfit contents are turned away. Errors are reported both in the returned result and through
 * last_module_error, and the tests look at both.
 */
#include "platform/os/modules.h"

#include <gtest/gtest.h>

#include "platform/os/integers.h"
#include "platform/os/windows_paths.h"
#include "support/hex.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// The sample module as the player names it, on the host's drive.
std::string sample_module() { return *os::windows_path_of_host(SAMPLE_MODULE); }

TEST(Modules, LoadsASharedObjectAndFindsItsExports) {
    ScratchDrives drives;
    auto module = os::load_module(sample_module());
    ASSERT_TRUE(module) << raw(module.error());
    // The name lookup cannot check the function's type, so this cast has to match the signature
    // that the sample exports.
    auto add = reinterpret_cast<int (*)(int, int)>(os::module_symbol(*module, "sample_add"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    EXPECT_EQ(os::module_symbol(*module, "sample_subtract"), nullptr);
    EXPECT_EQ(os::last_module_error(), Error::proc_not_found);

    // Loaded twice, it stays until the second free.
    auto loads = reinterpret_cast<int (*)()>(os::module_symbol(*module, "sample_loads"));
    // A second load gives back the same handle and adds a reference, so two frees are needed.
    EXPECT_EQ(*os::load_module(sample_module()), *module);
    EXPECT_EQ(os::free_module(*module), Error::none);
    // This call runs code inside the module, so it depends on the reference still held after the
    // first free. After the second free the pointer must not be called.
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(os::free_module(*module), Error::none);
    EXPECT_EQ(os::free_module(*module), Error::invalid_handle);
}

TEST(Modules, RefusesWhatIsNotAModuleOfThisMachine) {
    ScratchDrives drives;
    struct Case {
        const char* name;
        Bytes contents;
    };
    // All five files exist when they are tried, so bad_exe_format comes from their contents and
    // not from a failed lookup.
    const Case cases[] = {
        {"windows.dll", hex("'MZ' 9000 0300 0000 0400 0000 FFFF 0000 B800 0000 0000 0000")},
        {"text.u32", copy_of(bytes_of("just some text that is long enough"))},
        {"elf32.so", hex("7F 'ELF' 01 01 01 00 0000000000000000 0300 0300 01000000")},
        {"program.so", hex("7F 'ELF' 02 01 01 00 0000000000000000 0200 3E00 01000000")},
        {"short.so", hex("7F 'ELF' 02 01")},
    };
    for (const Case& c : cases) {
        drives.put(c.name, text_of(c.contents));
        const std::string file = std::string{"C:\\"} + c.name;
        EXPECT_EQ(os::check_module_image(file), Error::bad_exe_format) << c.name;
        EXPECT_EQ(os::load_module(file).error(), Error::bad_exe_format) << c.name;
        EXPECT_EQ(os::last_module_error(), Error::bad_exe_format);
    }
    // A missing file in an existing folder and a missing folder give different errors.
    EXPECT_EQ(os::load_module("C:\\missing.u32").error(), Error::file_not_found);
    EXPECT_EQ(os::load_module("C:\\NO\\missing.u32").error(), Error::path_not_found);
    EXPECT_EQ(os::check_module_image(sample_module()), Error::none);
}

}  // namespace
}  // namespace qs::test
