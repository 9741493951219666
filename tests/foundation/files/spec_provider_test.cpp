/*
 * Checks the provider that lends out path objects from a fixed pool and rewrites paths between
 * drive letters and server roots. The system's list of network drives is a global that the tests
 * fill through connect. The provider takes the list over when paths are first made and again after
 * fsp_mark_network_stale, so the order of connecting and building a path decides the result. The
 * two rewriting functions are also tested alone, with their own list.
 */
#include "foundation/files/spec_provider.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/files/file_ref_functions.h"
#include "platform/os/drives.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// The provider as the player has it between start-up and shutdown, with no network drive connected.
class SpecProviderTest : public testing::Test {
protected:
    SpecProviderTest() {
        // The list is global, so it is emptied before the provider exists and again after it is
        // destroyed. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a
        // constructor.
        fsp_system_network_drives().clear();
        EXPECT_TRUE(fsp_create_provider());
    }
    ~SpecProviderTest() override {
        fsp_destroy_provider();
        fsp_system_network_drives().clear();
    }

    static void connect(std::string local, std::string remote) {
        fsp_system_network_drives().push_back({std::move(local), std::move(remote)});
    }

    // Turns a failure into text with the error's number, so a table can hold good and failing
    // results in one column. The buffer has one place more than the longest path, for the
    // terminator.
    std::string short_path(const FileSpec& spec) {
        char buffer[FileSpec::max_path + 1];
        const Error error = fsp_get_short_path(&spec, buffer);
        return failed(error) ? "<error " + std::to_string(static_cast<int>(error)) + ">" : std::string{buffer};
    }

    ScratchDrives drives;
};

TEST_F(SpecProviderTest, HandsOutPoolEntriesLowestFreeFirst) {
    FileSpecProvider& provider = *fsp_provider();
    std::vector<FileSpec*> taken;
    for (size_t i = 0; i < FileSpecProvider::pool_size; ++i) taken.push_back(provider.NewSpec());
    for (FileSpec* spec : taken) EXPECT_TRUE(provider.InPool(spec));

    // With the pool used up, a spec is still handed out, but from outside the pool. It goes back
    // through the same ReleaseSpec.
    FileSpec* beyond = provider.NewSpec();
    ASSERT_NE(beyond, nullptr);
    EXPECT_FALSE(provider.InPool(beyond));
    provider.ReleaseSpec(beyond);

    (void)taken[2]->SetPath("C:\\Data\\a.txt");
    // The entry gets a path and loses its long-name option, so the checks below can show that it
    // comes back reset.
    taken[2]->ToShortNames();
    // Entry 5 is released before entry 2, yet 2 must be handed out first.
    provider.ReleaseSpec(taken[5]);
    provider.ReleaseSpec(taken[2]);
    FileSpec* again = provider.NewSpec();
    EXPECT_EQ(again, taken[2]);
    EXPECT_EQ(again->GetText(), "");
    EXPECT_TRUE(again->long_name_option());
    EXPECT_EQ(provider.NewSpec(), taken[5]);
    // Entries 2 and 5 were taken again above, so each pool entry is released once here.
    for (FileSpec* spec : taken) provider.ReleaseSpec(spec);
}

TEST_F(SpecProviderTest, APathOnANetworkDriveIsHeldWithItsServerRoot) {
    os::mount_drive('N', {.host_folder = drives.extra_folder("share"), .type = os::DriveType::remote});
    connect("N:", "\\\\server\\courses");
    FileSpec spec{"n:\\Course Files\\introduction.q3w"};
    EXPECT_EQ(spec.GetText(), "\\\\server\\courses\\Course Files\\introduction.q3w");
    EXPECT_FALSE(spec.HasDrive());
    // The root runs through the separator after the share: 2 + 6 + 1 + 7 + 1 = 17.
    EXPECT_EQ(spec.RootLength(), 17u);
    EXPECT_EQ(short_path(spec), "N:\\Course Files\\introduction.q3w");

    // Without the option the drive letter stays.
    FileSpec drive_form{"N:\\x.q3w"};
    // ToDrivePath also switches the network-root option off. Otherwise SetFolder would turn the
    // new folder into its server form again.
    ASSERT_EQ(drive_form.ToDrivePath(), Error::none);
    EXPECT_FALSE(drive_form.network_root_option());
    EXPECT_EQ(drive_form.SetFolder("N:\\Course Files"), Error::none);
    EXPECT_EQ(drive_form.GetText(), "N:\\Course Files\\x.q3w");
}

TEST_F(SpecProviderTest, AShareIsMatchedOnlyUpToASeparator) {
    connect("N:", "\\\\srv\\share");
    const struct {
        std::string_view path, short_form;
    } cases[] = {
        {"\\\\SRV\\Share\\Lessons\\a.q3w", "N:\\Lessons\\a.q3w"},
        {"\\\\srv\\share2\\Lessons\\a.q3w", "\\\\srv\\share2\\Lessons\\a.q3w"},
        {"\\\\other\\share\\a.q3w", "\\\\other\\share\\a.q3w"},
        {"C:\\Lessons\\a.q3w", "C:\\Lessons\\a.q3w"},
        {"a.q3w", "<error 2>"},
    };
    for (const auto& test : cases) EXPECT_EQ(short_path(FileSpec{test.path}), test.short_form) << test.path;
}

TEST_F(SpecProviderTest, DrivesMappedMeanwhileAreSeenAfterTheNextActivation) {
    // Building this path makes the provider take over the list while it is still empty. M: is
    // connected afterwards and stays unknown until the list is marked stale.
    EXPECT_EQ(FileSpec{"M:\\Lessons\\a.q3w"}.GetText(), "M:\\Lessons\\a.q3w");
    connect("M:", "\\\\srv\\media");
    EXPECT_EQ(FileSpec{"M:\\Lessons\\a.q3w"}.GetText(), "M:\\Lessons\\a.q3w");
    fsp_mark_network_stale();
    EXPECT_EQ(FileSpec{"M:\\Lessons\\a.q3w"}.GetText(), "\\\\srv\\media\\Lessons\\a.q3w");
}

TEST(NetworkDrives, RewriteBetweenDriveAndNetworkForms) {
    // A pair with an empty side is no connection and must be passed over in both directions.
    const std::vector<NetworkPair> pairs = {
        {"", "\\\\srv\\nothing"}, {"N:", "\\\\srv\\share"}, {"M:", "\\\\srv\\share2"}, {"p:", ""}};
    EXPECT_EQ(fsp_drive_to_unc("n:\\a\\b.txt", pairs), "\\\\srv\\share\\a\\b.txt");
    EXPECT_EQ(fsp_drive_to_unc("N:\\", pairs), "\\\\srv\\share\\");
    EXPECT_EQ(fsp_drive_to_unc("P:\\a.txt", pairs), std::nullopt);
    EXPECT_EQ(fsp_drive_to_unc("Q:\\a.txt", pairs), std::nullopt);
    // The share of N: is a prefix of this one and stands earlier in the list, but it must not win.
    EXPECT_EQ(fsp_unc_to_drive("\\\\srv\\share2\\x\\", pairs), "M:\\x\\");
    EXPECT_EQ(fsp_unc_to_drive("\\\\SRV\\SHARE\\", pairs), "N:\\");
    EXPECT_EQ(fsp_unc_to_drive("\\\\srv\\nothing\\x\\", pairs), std::nullopt);
    // Without a separator after the share there is no match.
    EXPECT_EQ(fsp_unc_to_drive("\\\\srv\\share", pairs), std::nullopt);
}

}  // namespace
}  // namespace qs::test
