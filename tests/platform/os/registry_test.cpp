/*
 * Checks a registry that is kept in a text file. Keys are created or opened below a root or
 * another key and give handles, through which values are set and queried. The first test compares
 * the file byte for byte and then opens the key again to read the values back; the second covers
 * which keys exist and what a closed handle does.
 */
#include "platform/os/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/scratch_drives.h"

namespace qs::test {
namespace {

using os::RegistryKey;
using os::RegistryValue;

class Registry : public ::testing::Test {
protected:
    // Reading in binary keeps the line endings as they are, so the comparison covers the CRLF too.
    std::string stored() const {
        std::ifstream in{os::registry_file(), std::ios::binary};
        return {std::istreambuf_iterator<char>{in}, {}};
    }
    ScratchDrives drives;
};

TEST_F(Registry, KeepsValuesInItsFileForTheNextPlayer) {
    auto boa = os::registry_create_key(RegistryKey::local_machine, "Software\\Brightmoor\\BOA");
    ASSERT_TRUE(boa);
    // This value holds what the file must escape: the leading blank becomes %20, the percent sign
    // %25 and the newline %0A. The blank in the middle is written as it is.
    EXPECT_EQ(os::registry_set_value(*boa, "SharedAddonsDir", RegistryValue{" C:\\Addons\\ 100%\n"}), Error::none);
    EXPECT_EQ(os::registry_set_value(*boa, "Count", RegistryValue{42u}), Error::none);
    // The empty name stands for the key's default value, which the file writes as "@".
    EXPECT_EQ(os::registry_set_value(*boa, "", RegistryValue{"default"}), Error::none);
    // A name that begins with "=" would look like an empty name followed by its value, so the file
    // holds %3D in its place.
    EXPECT_EQ(os::registry_set_value(*boa, "=odd name", RegistryValue{0xFFFFFFFFu}), Error::none);
    EXPECT_EQ(os::registry_close_key(*boa), Error::none);

    EXPECT_EQ(stored(),
              "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\BOA]\r\n"
              "SharedAddonsDir=sz:%20C:\\Addons\\ 100%25%0A\r\n"
              "Count=dword:0000002a\r\n"
              "@=sz:default\r\n"
              "%3Dodd name=dword:ffffffff\r\n");

    // Key and value names are matched without regard to case.
    auto again = os::registry_open_key(RegistryKey::local_machine, "software\\BRIGHTMOOR\\boa");
    ASSERT_TRUE(again);
    EXPECT_EQ(*os::registry_query_value(*again, "shareDaddonsdir"), RegistryValue{" C:\\Addons\\ 100%\n"});
    EXPECT_EQ(*os::registry_query_value(*again, "count"), RegistryValue{42u});
    EXPECT_EQ(*os::registry_query_value(*again, ""), RegistryValue{"default"});
    EXPECT_EQ(*os::registry_query_value(*again, "=odd name"), RegistryValue{0xFFFFFFFFu});
    EXPECT_EQ(os::registry_query_value(*again, "Missing").error(), Error::file_not_found);
}

TEST_F(Registry, OpensOnlyKeysThatExist) {
    EXPECT_EQ(os::registry_open_key(RegistryKey::local_machine, "Software\\Brightmoor").error(), Error::file_not_found);
    auto made = os::registry_create_key(RegistryKey::local_machine, "Software\\Brightmoor\\BOA");
    ASSERT_TRUE(made);

    // Keys above a made key exist, and so does an empty one.
    auto software = os::registry_open_key(RegistryKey::local_machine, "Software");
    ASSERT_TRUE(software);
    // An opened key serves as the starting point for a path just as a root does.
    EXPECT_TRUE(os::registry_open_key(*software, "Brightmoor\\BOA"));
    EXPECT_TRUE(os::registry_open_key(RegistryKey::current_user, ""));
    // "Bright" is merely the beginning of an existing name; a path has to match whole components.
    EXPECT_EQ(os::registry_open_key(RegistryKey::local_machine, "Software\\Bright").error(), Error::file_not_found);

    // Key names are stored in a bracketed line of their own, which a "]" or a line break inside
    // the name would upset.
    EXPECT_EQ(os::registry_create_key(RegistryKey::current_user, "Bad]\nKey").error(), Error::invalid_parameter);

    EXPECT_EQ(os::registry_close_key(*software), Error::none);
    // A closed handle is refused by a second close and by a query alike.
    EXPECT_EQ(os::registry_close_key(*software), Error::invalid_handle);
    EXPECT_EQ(os::registry_query_value(*software, "x").error(), Error::invalid_handle);
}

}  // namespace
}  // namespace qs::test
