/*
 * Checks the texts for two ranges of error codes. err_text covers file and record errors, while
 * err_os_text has its own texts for system codes and asks err_text about the others. A number
 * known to neither is put into a general text.
 */
#include "foundation/messages/error_text.h"

#include <gtest/gtest.h>

namespace qs::test {
namespace {

TEST(ErrorText, FileAndRecordCodes) {
    EXPECT_EQ(err_text(0), "no error");
    EXPECT_EQ(err_text(error_code::damaged_file), "file is damaged or not a Quillscape file");
    // Two codes may share one text, so a text does not identify its code.
    EXPECT_EQ(err_text(error_code::package_format_too_old), err_text(error_code::package_format_unknown));
    EXPECT_EQ(err_text(error_code::record_too_big), "internal error (ERR_REC_TOO_BIG)");
    EXPECT_EQ(err_text(5006), "unknown error (5006)");
    EXPECT_EQ(err_text(-3), "unknown error (-3)");
}

TEST(ErrorText, SystemCodesFallBackOnTheFileLayersTexts) {
    EXPECT_EQ(err_os_text(2), "no such file or directory");
    EXPECT_EQ(err_os_text(4), err_text(4));
    // Codes 6 and 30 are different system errors that read the same.
    EXPECT_EQ(err_os_text(6), err_os_text(30));
    EXPECT_EQ(err_os_text(14), "computer memory is full");
    EXPECT_EQ(err_os_text(108), "disk is write-protected");
    EXPECT_EQ(err_os_text(5000), err_text(5000));
    EXPECT_EQ(err_os_text(87), "unknown error (87)");
    // Longer than the 100 characters an error text once had room for, and given whole.
    EXPECT_EQ(err_os_text(1118),
              "The filename format is incorrect, probably because long filenames are not supported on this volume. "
              "Please use a valid name.");
}

}  // namespace
}  // namespace qs::test
