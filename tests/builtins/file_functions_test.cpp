// The file functions, called from a calculation icon of a piece whose drive C: is a scratch folder.
#include "builtins/file_functions.h"

#include "builtins/system_variable_table.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/files/open_files.h"
#include "language/parser.h"
#include "language/values.h"
#include "language/variable_names.h"
#include "language/variable_store.h"
#include "platform/os/file_faults.h"
#include "support/language_world.h"
#include "support/scratch_drives.h"

namespace qs {
namespace {

// Evaluates calls of the file functions and compares their answers with the files left on a
// scratch drive. Functions that change files answer 0 or the platform's error number, those that
// read answer text, which is empty on failure, and FileType answers a kind. The compile flags, the
// fault hook and the records-file query are shared by all tests, so the fixture puts them back
// after each one.
class FileFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        saved_flags_ = ev_set_compile_flags(compile_flag::calculation_icon);
        world.add_variable("t");
        world.use_system_functions();
    }
    void TearDown() override {
        (void)ev_set_compile_flags(saved_flags_);
        sf_set_records_file_query({});
        os::set_file_fault({});
        fs_term();
    }

    // The text reaches the function through the variable t, so carriage returns and other control
    // characters arrive as they are, without passing through the parser as part of a literal.
    std::string eval_with(std::string_view text, const char* source) {
        Value value;
        EXPECT_TRUE(ev_value_set_text(value, text));
        world.set_value("t", std::move(value));
        return world.eval(source);
    }

    test::ScratchDrives drives;
    test::LanguageWorld world;

private:
    uint8_t saved_flags_ = 0;
};

TEST_F(FileFunctions, WrittenLinesEndWithCrLfAndReadBackAsCr) {
    // Each CR gains an LF, while a lone LF is written as it is, so "\n\r" becomes "\n\r\n".
    // Reading drops the LF after a CR and so gives the first text back.
    EXPECT_EQ(eval_with("one\rtwo\n\rthree", "WriteExtFile(\"C:\\\\notes\\\\a.txt\", t)"), "0");
    EXPECT_EQ(drives.read("notes/a.txt"), "one\r\ntwo\n\r\nthree");
    EXPECT_EQ(world.eval("ReadExtFile(\"C:\\\\notes\\\\a.txt\")"), "one\rtwo\n\rthree");

    // A shorter text replaces the whole file; a bare name is in the current folder.
    EXPECT_EQ(eval_with("x\r", "WriteExtFile(\"notes\\\\a.txt\", t)"), "0");
    EXPECT_EQ(drives.read("notes/a.txt"), "x\r\n");
}

TEST_F(FileFunctions, ReadingStopsAtThirtyThousandBytesOrANul) {
    std::string content;
    for (int i = 0; i < 4000; ++i) content += "abcdefgh\r\n";
    drives.put("long.txt", content);
    ASSERT_EQ(content.size(), 40000u);
    // 30,000 bytes hold 3,000 lines, each shortened by its LF.
    EXPECT_EQ(world.eval("CharCount(ReadExtFile(\"long.txt\"))"), "27000");

    // The length is given because a plain literal would end at the NUL, and the file would hold
    // two bytes instead of five.
    drives.put("nul.txt", std::string("ab\0cd", 5));
    EXPECT_EQ(world.eval("ReadExtFile(\"nul.txt\")"), "ab");
    EXPECT_EQ(world.eval("ReadExtFile(\"missing.txt\")"), "");
}

TEST_F(FileFunctions, EveryOutcomeIsLeftInIOStatus) {
    // IOStatus has a value to read only within a session, which is opened on the piece's name
    // table; the end of the test takes them down in reverse order.
    world.open_piece();
    ASSERT_EQ(var_build_name_table(1), Error::none);
    ASSERT_EQ(var_open_session(1), Error::none);
    const auto io_status = [] {
        Value value;
        var_get_runtime_value(sv_id(SysVar::io_status), value);
        return ev_value_text(value);
    };
    EXPECT_EQ(world.eval("ReadExtFile(\"missing.txt\")"), "");
    // 2 is the platform's "file not found". The successful write that follows must replace it with
    // 0.
    EXPECT_EQ(io_status(), "2");
    EXPECT_EQ(world.eval("WriteExtFile(\"there.txt\", \"x\")"), "0");
    EXPECT_EQ(io_status(), "0");
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\nowhere\")"), "");
    EXPECT_NE(io_status(), "0");
    // FileType leaves it alone.
    EXPECT_EQ(world.eval("FileType(\"missing.txt\")"), "0");
    EXPECT_NE(io_status(), "0");
    var_close_session();
    var_drop_name_table(1);
}

TEST_F(FileFunctions, AppendingWritesOverAnEndOfFileMark) {
    // The mark is the eighth byte, and the new text starts on it. Written after the mark, the text
    // would be lost to a reader that stops there. The second append finds no mark and starts at
    // the very end.
    drives.put("log.txt", "first\r\n\x1A");
    EXPECT_EQ(eval_with("second\r", "AppendExtFile(\"log.txt\", t)"), "0");
    EXPECT_EQ(drives.read("log.txt"), "first\r\nsecond\r\n");
    EXPECT_EQ(eval_with("third", "AppendExtFile(\"log.txt\", t)"), "0");
    EXPECT_EQ(drives.read("log.txt"), "first\r\nsecond\r\nthird");

    // Appending to a file that is not there creates it.
    EXPECT_EQ(eval_with("new", "AppendExtFile(\"fresh.txt\", t)"), "0");
    EXPECT_EQ(drives.read("fresh.txt"), "new");
}

// A file that is there but will not open is never replaced.
TEST_F(FileFunctions, AFileThatCannotBeOpenedKeepsItsContent) {
    drives.put("held.txt", "precious");
    // While this handle is open, other openings fail with 32, the platform's sharing violation. It
    // is closed before the content is read back.
    const Result<FileHandle> holder = fs_open(FileSpec{"C:\\held.txt"}, fs_mode::read_write);
    ASSERT_TRUE(holder);
    EXPECT_EQ(eval_with("more", "AppendExtFile(\"held.txt\", t)"), "32");
    EXPECT_EQ(eval_with("other", "WriteExtFile(\"held.txt\", t)"), "32");
    (void)fs_close(*holder);
    EXPECT_EQ(drives.read("held.txt"), "precious");

    drives.make_folder("box");
    drives.put("box/inside.txt", "kept");
    // The name belongs to a folder, which cannot be opened for writing: 5 is "access denied".
    EXPECT_EQ(eval_with("x", "WriteExtFile(\"box\", t)"), "5");
    EXPECT_EQ(drives.read("box/inside.txt"), "kept");
}

TEST_F(FileFunctions, AShortWriteAnswersThePlatformsError) {
    // Only writes fail, so the file opens normally and the error comes up halfway through the
    // call. 112 is the platform's "disk full".
    os::set_file_fault([](os::FileOperation operation, std::string_view) {
        return operation == os::FileOperation::write ? Error::disk_full : Error::none;
    });
    EXPECT_EQ(eval_with("text", "WriteExtFile(\"full.txt\", t)"), "112");
}

TEST_F(FileFunctions, CatalogListsNamesInOrderLeavingOutDotNames) {
    drives.make_folder("course");
    drives.put("course/.profile", "x");
    drives.put("course/b.txt");
    drives.put("course/A.txt");
    drives.put("course/" + std::string(60, 'n') + ".dat");
    drives.make_folder("course/Media");
    // Names are sorted without regard to case and folders are mixed in with files, so Media falls
    // between b.txt and the long name.
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\course\")"), "A.txt\rb.txt\rMedia\r" + std::string(60, 'n') + ".dat");
    // D keeps folders and f keeps files; a letter that is neither gives an empty list. The
    // backslash at the end of the path makes no difference.
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\course\\\\\", \"D\")"), "Media");
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\course\", \"f\")"), "A.txt\rb.txt\r" + std::string(60, 'n') + ".dat");
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\course\", \"x\")"), "");
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\nowhere\")"), "");
    drives.make_folder("empty");
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\empty\")"), "");
}

TEST_F(FileFunctions, CatalogGrowsForAnyNumberOfLongNames) {
    drives.make_folder("many");
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        // Counting from 100 gives every name three digits, so sorted order is the order of the
        // loop. The list comes to 100 names of 153 characters and 99 separators, 15,399 characters
        // in all.
        const std::string name = std::to_string(100 + i) + std::string(150, 'x');
        drives.put("many/" + name);
        expected += (i ? "\r" : "") + name;
    }
    EXPECT_EQ(world.eval("Catalog(\"C:\\\\many\")"), expected);
}

TEST_F(FileFunctions, CreateFolderMakesEveryLevel) {
    EXPECT_EQ(world.eval("CreateFolder(\"C:\\\\one\\\\two\\\\three\")"), "0");
    EXPECT_TRUE(drives.exists("one/two/three"));
    // Folders that already exist are no error, nor is a backslash at the end.
    EXPECT_EQ(world.eval("CreateFolder(\"C:\\\\one\\\\two\\\\three\\\\\")"), "0");
    EXPECT_EQ(world.eval("FileType(\"C:\\\\one\\\\two\")"), "1");
}

TEST_F(FileFunctions, BareNamesOfDeleteAndCreateGoIntoTheRecordsFolder) {
    // Without a records file the bare name is not looked for in the records folder, and nothing is
    // found.
    EXPECT_EQ(world.eval("DeleteFile(\"scores.txt\")"), "2");
    drives.make_folder("records");
    drives.put("records/scores.txt", "1");
    // Only the folder of this path is used; learner.rec itself is never created here.
    sf_set_records_file_query([] { return std::optional<FileSpec>{FileSpec{"C:\\records\\learner.rec"}}; });
    EXPECT_EQ(world.eval("CreateFolder(\"saved\")"), "0");
    EXPECT_TRUE(drives.exists("records/saved"));
    EXPECT_EQ(world.eval("DeleteFile(\"scores.txt\")"), "0");
    EXPECT_FALSE(drives.exists("records/scores.txt"));
    // DeleteFile removes a folder too, here an empty one. A full path is taken as given, whatever
    // the records folder is.
    EXPECT_EQ(world.eval("DeleteFile(\"C:\\\\records\\\\saved\")"), "0");
    EXPECT_FALSE(drives.exists("records/saved"));
    EXPECT_EQ(world.eval("DeleteFile(\"C:\\\\records\\\\gone.txt\")"), "2");
}

TEST_F(FileFunctions, RenamingKeepsTheFileInItsFolder) {
    drives.put("a/old.txt", "content");
    // Only new.txt is taken from the second path; its drive and folder are dropped, so the file
    // stays in C:\a.
    EXPECT_EQ(world.eval("RenameFile(\"C:\\\\a\\\\old.txt\", \"D:\\\\b\\\\new.txt\")"), "0");
    EXPECT_EQ(drives.read("a/new.txt"), "content");
    EXPECT_FALSE(drives.exists("a/old.txt"));
    EXPECT_EQ(world.eval("RenameFile(\"C:\\\\a\\\\old.txt\", \"other.txt\")"), "2");
}

TEST_F(FileFunctions, FileTypeNamesKinds) {
    drives.make_folder("media");
    drives.put("media/voice.wav");
    drives.put("media/notes.txt");
    // 1 is a folder, and 0 means that nothing was found. Both files are empty, so their kinds, 5
    // and 9, cannot come from their content.
    EXPECT_EQ(world.eval("FileType(\"C:\\\\media\")"), "1");
    EXPECT_EQ(world.eval("FileType(\"C:\\\\media\\\\voice.wav\")"), "5");
    EXPECT_EQ(world.eval("FileType(\"C:\\\\media\\\\notes.txt\")"), "9");
    EXPECT_EQ(world.eval("FileType(\"C:\\\\media\\\\missing.txt\")"), "0");
    // The path has 265 characters, more than the 260 of the classic Windows limit, and is answered
    // like a missing file.
    EXPECT_EQ(eval_with("C:\\" + std::string(262, 'a'), "FileType(t)"), "0");
}

}  // namespace
}  // namespace qs
