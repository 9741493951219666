/*
 * Feeds FileRefSet hand-written bytes and checks which forms come out, which error damaged input
 * gives and which path the set then names. The newer layout is a first word of 1, a count, and
 * that many forms, each behind its own little-endian size; a form's index decides how its bytes
 * are read. The tests go from bytes through Read to the forms, then back through Write or on
 * through ConvertTo and GetBestPath. A shared fixture keeps scratch drives and the spec provider
 * alive around each test.
 */
#include "foundation/files/file_ref_set.h"

#include <gtest/gtest.h>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_ref_functions.h"
#include "foundation/memory/memory.h"
#include "platform/os/scope.h"
#include "support/hex.h"
#include "support/scratch_drives.h"

namespace qs::test {
namespace {

// A set with each kind of form: a path, a pair, the other platform's colon path, and a form of a later player.
const Bytes every_form =
    hex("01000000 04000000"
        "09000000 'C:\\a.q3w' 00"
        "38000000 1A000000 'C:\\Course Files\\intro.q3w' 00 16000000 'C:\\COURSE~1\\intro.q3w' 00"
        "21000000 12345678 0001 'Macintosh HD:Courses:intro' 00"
        "05000000 DEADBEEF01");

// The drives member is built before the constructor body creates the provider, and it is destroyed
// only after the destructor body has taken the provider down. The provider therefore exists only
// while the drives do.
class FileRefSetTest : public testing::Test {
protected:
    FileRefSetTest() { EXPECT_TRUE(fsp_create_provider()); }
    ~FileRefSetTest() override { fsp_destroy_provider(); }

    // Compares Size with the number of bytes Write puts out, so a test that writes a set through
    // here also checks that the two agree.
    static Bytes written(const FileRefSet& set) {
        ByteWriter out;
        set.Write(out);
        EXPECT_EQ(out.size(), set.Size());
        return out.take();
    }

    // The path a set names best, and whether it came in the older layout.
    static std::string best_path(FileRefSet& set, bool* converted = nullptr) {
        // A local receives the flag, so callers that don't care can leave the pointer out. The set
        // is taken non-const because asking for the best path changes what the next call reports.
        bool was_converted = false;
        const OwnedSpec spec = set.GetBestPath(was_converted);
        if (converted) *converted = was_converted;
        return spec ? spec->GetText() : "<none>";
    }

    ScratchDrives drives;
};

// The pair's size of 0x38 is 56 bytes: a 4-byte size, 26 bytes of long path with its NUL, another
// 4-byte size and 22 bytes of short path.
TEST_F(FileRefSetTest, ReadsEachFormAndWritesItBackUnchanged) {
    FileRefSet set;
    ASSERT_EQ(set.Read(every_form), Error::none);
    ASSERT_EQ(set.UsedCount(), 4u);
    EXPECT_EQ(set.Form(0)->GetString(), "C:\\a.q3w");
    EXPECT_EQ(set.Form(1)->GetString(), "C:\\Course Files\\intro.q3w");
    EXPECT_EQ(set.Form(1)->GetShortString(), "C:\\COURSE~1\\intro.q3w");
    EXPECT_EQ(set.Form(2)->GetString(), "Macintosh HD:Courses:intro");
    // The cast is unchecked and holds only because a form at index 3 is read as a BlobForm, which
    // keeps its bytes as they came.
    EXPECT_EQ(static_cast<const BlobForm*>(set.Form(3))->bytes(), hex("DEADBEEF01"));
    EXPECT_EQ(written(set), every_form);
    // The pair's long path wins although index 0 holds a path of its own.
    EXPECT_EQ(best_path(set), "C:\\Course Files\\intro.q3w");
}

// Only index 1 is filled, yet two forms are counted, since UsedCount runs up to the last form held
// and includes the gap before it. The pair's size of 0x12 is 4 + 9 + 4 + 1 = 18.
TEST_F(FileRefSetTest, WritesAnEmptyIndexAsAZeroSize) {
    FileRefSet set;
    ASSERT_EQ(set.SetForm(std::make_unique<PathPairForm>("C:\\a.q3w", ""), form_kind::path_pair), Error::none);
    // An empty short path still has a byte counted for its NUL.
    EXPECT_EQ(written(set), hex("01000000 02000000 00000000 12000000 09000000 'C:\\a.q3w' 00 00000000 00"));
    // A null form is refused before index 5 can stretch the set.
    EXPECT_EQ(set.SetForm(nullptr, 5), Error::out_of_memory);
    EXPECT_EQ(set.UsedCount(), 2u);
}

// Here the numbers are stored high byte first: FFFE at byte 6 is the signed 16-bit volume -2, and
// 00000102 at byte 8 is folder 258. The name starts at byte 12, and zeros fill the rest of the 76
// bytes.
TEST_F(FileRefSetTest, TheOtherPlatformsSpecificationIsBigEndian) {
    const Bytes stored = hex("00000007 0000 FFFE 00000102 'intro' 00");
    Bytes field = stored;
    field.resize(76);
    MacSpecForm form;
    ASSERT_EQ(form.Read(field), Error::none);
    EXPECT_EQ(form.volume(), -2);
    EXPECT_EQ(form.folder(), 0x102);
    EXPECT_EQ(form.name(), "intro");
    EXPECT_EQ(form.GetDisplayText(), "intro");
    EXPECT_EQ(form.Size(), 76u);
    ByteWriter out;
    form.Write(out);
    EXPECT_EQ(out.view().size(), 76u);
    EXPECT_TRUE(std::equal(field.begin(), field.end(), out.view().begin()));
    // The name itself would fit in 70 bytes, but the field has to be complete.
    EXPECT_EQ(form.Read(ByteSpan{field}.first(70)), file_error::null_file_reference);
}

// The older layout has no first word or count, just three sizes with their forms. Here 4 + 9 + 4 +
// 9 + 4 is the whole 30 bytes.
TEST_F(FileRefSetTest, TheOlderLayoutIsReadOnceAsConverted) {
    FileRefSet set;
    ASSERT_EQ(set.Read(hex("09000000 'C:\\a.q3w' 00 09000000 'C:\\b.q3w' 00 00000000")), Error::none);
    bool converted = false;
    // The older pair holds its full path alone.
    EXPECT_EQ(best_path(set, &converted), "C:\\b.q3w");
    EXPECT_TRUE(converted);
    // The first call used the flag up, so a second call names the same path but no longer reports
    // a conversion.
    EXPECT_EQ(best_path(set, &converted), "C:\\b.q3w");
    EXPECT_FALSE(converted);

    // Sizes that add up to the length make the older layout, even with a first word of 1.
    ASSERT_EQ(set.Read(hex("01000000 00 00000000 00000000")), Error::none);
    EXPECT_EQ(set.Form(0)->GetString(), "");
    // The comma operator makes the call run first and then tests the flag it has just set.
    EXPECT_TRUE((best_path(set, &converted), converted));
}

// Forms read before the fault stay in the set. In the first case 'abcd' is kept, then a size of 5
// meets only 2 remaining bytes. An empty index 0 ahead of a faulty pair counts for nothing, so
// those cases keep 0.
TEST_F(FileRefSetTest, ADamagedSetReportsItsFirstFault) {
    const struct {
        const char* what;
        Bytes bytes;
        Error error;
        size_t forms_kept;
    } cases[] = {
        {"a size past what remains", hex("01000000 02000000 05000000 'abcd' 00 05000000 'x' 00"),
         file_error::null_file_reference, 1},
        {"a count past the sizes", hex("01000000 03000000 02000000 'a' 00"), file_error::null_file_reference, 1},
        {"a negative size", hex("01000000 01000000 FFFFFFFF 'abcd'"), file_error::null_file_reference, 0},
        {"a path without its NUL", hex("01000000 01000000 04000000 'abcd'"), file_error::null_file_reference, 0},
        {"a pair's first text too long", hex("01000000 02000000 00000000 08000000 09000000 'ab' 00 00"),
         file_error::pair_text_too_long, 0},
        {"a pair's second text too long", hex("01000000 02000000 00000000 0C000000 02000000 'a' 00 09000000 'b' 00"),
         file_error::null_file_reference, 0},
        {"a pair without its second size", hex("01000000 02000000 00000000 06000000 02000000 'a' 00"),
         file_error::null_file_reference, 0},
        {"a short specification", hex("01000000 03000000 00000000 00000000 08000000 00000000 0000 FFFE"),
         file_error::null_file_reference, 0},
        {"the first of two faults", hex("01000000 02000000 02000000 'ab' 08000000 09000000 'ab' 00 00"),
         file_error::null_file_reference, 0},
        {"an older layout that runs out", hex("09000000 'C:' 00"), file_error::null_file_reference, 0},
    };
    for (const auto& test : cases) {
        FileRefSet set;
        EXPECT_EQ(set.Read(test.bytes), test.error) << test.what;
        EXPECT_EQ(set.UsedCount(), test.forms_kept) << test.what;
    }
}

// Each case puts a single form in a fresh set. A pair with no long path falls back on its short
// one, while an empty path and a blob yield no spec at all.
TEST_F(FileRefSetTest, TheBestPathComesThroughAPair) {
    const struct {
        std::unique_ptr<FileRefForm> form;
        size_t index;
        std::string_view path;
    } cases[] = {
        {std::make_unique<PathForm>("C:\\Courses\\intro.q3w"), form_kind::path, "C:\\Courses\\intro.q3w"},
        {std::make_unique<PathForm>(""), form_kind::path, "<none>"},
        {std::make_unique<PathPairForm>("", "C:\\COURSE~1\\a.q3w"), form_kind::path_pair, "C:\\COURSE~1\\a.q3w"},
        {std::make_unique<MacSpecForm>("Macintosh HD:Courses:intro"), form_kind::mac_spec,
         "\\\\Macintosh HD\\Courses\\intro"},
        {std::make_unique<MacSpecForm>("intro"), form_kind::mac_spec, "intro"},
        {std::make_unique<BlobForm>(), form_kind::blob, "<none>"},
    };
    for (const auto& test : cases) {
        FileRefSet set;
        // The table is const, so its unique_ptr can't be moved from; the set gets a clone to own.
        ASSERT_EQ(set.SetForm(test.form->Clone(), test.index), Error::none);
        EXPECT_EQ(best_path(set), test.path) << test.form->GetDisplayText();
    }
    FileRefSet empty;
    EXPECT_EQ(best_path(empty), "<none>");
}

// Converting to the colon form drops a drive letter but keeps a server and share as the leading
// parts. Converting to a form's own kind gives null, not a copy.
TEST_F(FileRefSetTest, FormsConvertIntoEachOther) {
    const PathForm drive_path{"C:\\Courses\\intro.q3w"};
    EXPECT_EQ(drive_path.ConvertTo(form_kind::mac_spec)->GetString(), "Courses:intro.q3w");
    EXPECT_EQ(PathForm{"\\\\srv\\share\\x"}.ConvertTo(form_kind::mac_spec)->GetString(), "srv:share:x");
    EXPECT_EQ(PathForm{"/a/b"}.ConvertTo(form_kind::mac_spec)->GetString(), "a:b");
    EXPECT_EQ(drive_path.ConvertTo(form_kind::path), nullptr);
    EXPECT_EQ(drive_path.ConvertTo(form_kind::path_pair)->GetString(), "C:\\Courses\\intro.q3w");

    const PathPairForm pair{"C:\\Course Files\\a.q3w", "C:\\COURSE~1\\a.q3w"};
    // A plain path takes the pair's short text, and the long one only if the short is empty. The
    // colon form takes the long text instead.
    EXPECT_EQ(pair.ConvertTo(form_kind::path)->GetString(), "C:\\COURSE~1\\a.q3w");
    EXPECT_EQ(PathPairForm("C:\\b.q3w", "").ConvertTo(form_kind::path)->GetString(), "C:\\b.q3w");
    EXPECT_EQ(pair.ConvertTo(form_kind::mac_spec)->GetString(), "Course Files:a.q3w");
    EXPECT_EQ(pair.ConvertTo(form_kind::blob), nullptr);
    EXPECT_EQ(pair.GetDisplayText(), "C:\\Course Files\\a.q3w (C:\\COURSE~1\\a.q3w)");
    EXPECT_EQ(PathPairForm{}.GetDisplayText(), "");

    const MacSpecForm mac{"Macintosh HD:Courses:intro"};
    EXPECT_EQ(mac.ConvertTo(form_kind::path)->GetString(), "\\\\Macintosh HD\\Courses\\intro");
    EXPECT_EQ(mac.ConvertTo(form_kind::path_pair)->GetShortString(), "");
    EXPECT_EQ(mac.ConvertTo(form_kind::mac_spec), nullptr);
    EXPECT_EQ(BlobForm{}.ConvertTo(form_kind::path), nullptr);
    EXPECT_EQ(BlobForm{}.GetDisplayText(), "Unknown");
}

TEST_F(FileRefSetTest, ASpecIsStoredWithItsDriveLetterFormBeside) {
    fsp_system_network_drives() = {{"N:", "\\\\server\\courses"}};
    const ScopeExit disconnect{[] { fsp_system_network_drives().clear(); }};
    // The drive table was changed directly, so the provider has to be told before the spec is
    // resolved; N: then stands for the server and share.
    fsp_mark_network_stale();
    FileRefSet set;
    ASSERT_EQ(set.SetFromSpec(FileSpec{"N:\\Lessons\\intro.q3w"}), Error::none);
    EXPECT_EQ(set.Form(form_kind::path_pair)->GetString(), "\\\\server\\courses\\Lessons\\intro.q3w");
    EXPECT_EQ(set.Form(form_kind::path_pair)->GetShortString(), "N:\\Lessons\\intro.q3w");
}

// The set returned belongs to the caller and goes back through fsp_free_ref_set. The block stays
// the caller's too, which is why it can be read again and is freed last.
TEST_F(FileRefSetTest, ASetIsMadeFromABlockOfStoredBytes) {
    const MemHandle block = mem_alloc_copy(every_form);
    FileRefSet* set = fsp_ref_set_from_handle(block, static_cast<int32_t>(every_form.size()));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->UsedCount(), 4u);
    fsp_free_ref_set(set);
    EXPECT_EQ(fsp_ref_set_from_handle(block, static_cast<int32_t>(every_form.size()) + 1), nullptr);
    EXPECT_EQ(fsp_ref_set_from_handle(block, 20), nullptr);  // cut inside the pair
    EXPECT_EQ(fsp_ref_set_from_handle(MemHandle::none, 0), nullptr);
    mem_free(block);
}

}  // namespace
}  // namespace qs::test
