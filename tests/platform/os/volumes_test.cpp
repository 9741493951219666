/*
 * Mounts drives with chosen properties and checks what the volume queries report about them. D: is
 * a CD with known values, A: is a drive that is not ready, and Q: is not mounted, so the tests
 * tell a usable drive, an empty one and an absent one apart.
 */
#include "platform/os/volumes.h"

#include <gtest/gtest.h>

#include "support/scratch_drives.h"

namespace qs::test {
namespace {

TEST(Volumes, DescribeEachDrive) {
    ScratchDrives drives;
    os::mount_drive('D', {.host_folder = drives.extra_folder("cd"),
                          .type = os::DriveType::cd_rom,
                          .label = "BIOLOGY",
                          .serial = 0x1234ABCD,
                          .max_component_length = 110,
                          .free_bytes = 3 * 4096});
    EXPECT_EQ(os::drive_type("C:\\"), os::DriveType::fixed);
    EXPECT_EQ(os::drive_type("d:\\Lessons\\one.q3w"), os::DriveType::cd_rom);
    EXPECT_EQ(os::drive_type("Q:\\"), os::DriveType::no_root);
    // An empty path names no drive, yet it gets a type and not no_root.
    EXPECT_EQ(os::drive_type(""), os::DriveType::fixed);

    const auto cd = os::volume_information("D:\\");
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->name, "BIOLOGY");
    EXPECT_EQ(cd->serial, 0x1234ABCDu);
    EXPECT_EQ(cd->max_component_length, 110u);
    EXPECT_EQ(cd->file_system, "CDFS");
    EXPECT_EQ(os::volume_information("C:\\")->max_component_length, 255u);

    const auto space = os::disk_free_space("D:\\");
    ASSERT_TRUE(space);
    // The split into clusters and sectors is left open; the product must be 12288 bytes. Widening
    // the first factor keeps the multiplication in 64 bits.
    EXPECT_EQ(uint64_t{space->free_clusters} * space->sectors_per_cluster * space->bytes_per_sector, 3u * 4096);
    EXPECT_EQ(os::disk_free_space("Q:\\").error(), Error::path_not_found);

    os::mount_drive('A',
                    {.host_folder = drives.extra_folder("floppy"), .type = os::DriveType::removable, .ready = false});
    EXPECT_EQ(os::volume_information("A:\\").error(), Error::not_ready);
    EXPECT_EQ(os::disk_free_space("A:\\").error(), Error::not_ready);
    // The type comes from the mount, so it is known even while the drive is not ready.
    EXPECT_EQ(os::drive_type("A:\\"), os::DriveType::removable);
}

}  // namespace
}  // namespace qs::test
