/*
 * Checks that a tree of folder and file dictionaries is encoded to exact bytes, is read back into
 * the same tree, and is refused with the right result when the bytes are damaged. A tree's
 * dictionaries share one SymbolTable, which numbers their keys in the file and must outlive them.
 * Reading starts from an empty table and an empty list, so names and values can come from the
 * bytes alone.
 */
#include "plugins/cache_file.h"

#include <gtest/gtest.h>

#include "plugins/cache_keys.h"
#include "support/hex.h"

namespace qs::test {
namespace {

// A folder list of one folder holding one file, built as the registry cache builds it.
struct Tree {
    Tree() {
        Dictionary* folder = Dictionary::create(keys, 1);
        // Six bytes: the five characters of the path and its terminating zero.
        EXPECT_EQ(folder->put(BOA_TYPE_BLOB, "C:\\A\\", 6, cache_key::folder_path), PLG_OK);
        Dictionary* file = Dictionary::create(keys, 6);
        EXPECT_EQ(file->put(BOA_TYPE_STRING, "X", 0, cache_key::file_name), PLG_OK);
        EXPECT_EQ(file->put_byte(cache_key::keep_in_cache, 1), PLG_OK);
        DictList* files = DictList::create();
        files->push(file);
        EXPECT_EQ(folder->put_object(BOA_TYPE_OBJECT, cache_key::file_list, files), PLG_OK);
        folders->push(folder);
        // These releases give up the constructor's own references. From here on the folder list
        // holds the folder, the folder holds the file list, and that list holds the file.
        file->release();
        files->release();
        folder->release();
    }
    ~Tree() {
        // The folders are reached through the list, so they have to be cleared before it is
        // released.
        for (Dictionary* folder : folders->items()) folder->clear();
        folders->release();
    }
    Dictionary& file() const { return *DictList::of(folders->items()[0]->object(cache_key::file_list))->items()[0]; }

    // Members outlast the destructor's body, so the table is still there while the folders are
    // cleared and released.
    SymbolTable keys;
    DictList* folders = DictList::create();
};

// Bytes as hexadecimal digits, so that a failure shows where they differ.
std::string digits(ByteSpan bytes) {
    std::string text;
    // The high half of the byte comes first: 0x58 is written as "58".
    for (const uint8_t byte : bytes) text += "0123456789ABCDEF"[byte >> 4], text += "0123456789ABCDEF"[byte & 15];
    return text;
}

TEST(CacheFile, WritesTheTagTheNumberedKeysAndTheTreeWithoutRunTimeKeys) {
    Tree tree;
    // Keys are numbered in the order of their hash buckets; the run-time keys are named but never stored. The folder
    // grew by four entries for its list of files, and says so.
    EXPECT_EQ(digits(encode_cache_tree(*tree.folders, tree.keys)),
              digits(hex("'BoaCacheWin32_32' 04000000"
                         "01000000 0800 'DirSpec' 00"
                         "02000000 1000 '_rt_KeepInCache' 00"
                         "03000000 0900 'FileName' 00"
                         "04000000 1100 '_rt_FileDictList' 00"
                         "01000000 05000000  01000000 00000000 0600 08 01"
                         "'C:\\A\\' 00"
                         "01000000 06000000  03000000 58000000 0200 09 01"
                         "FFFFFFFF FFFFFFFF FFFFFFFF")));
}

TEST(CacheFile, ReadsBackWhatItWrote) {
    Tree tree;
    // A child dictionary, a five-byte blob after the entries and a four-byte value in its entry.
    IBoaDict* child = nullptr;
    // Called through the function table, as a plugin would, so the object is passed again as the
    // first argument.
    ASSERT_EQ(tree.file().vtbl->AddChild(&tree.file(), &child, "Extra"), PLG_OK);
    ASSERT_EQ(Dictionary::of(child)->put(BOA_TYPE_BLOB, "12345", 5, "Five"), PLG_OK);
    const int32_t four = -7;
    ASSERT_EQ(Dictionary::of(child)->put(BOA_TYPE_INT32, &four, 4, "Four"), PLG_OK);
    const Bytes file = encode_cache_tree(*tree.folders, tree.keys);

    // A fresh table makes sure the key names are taken from the file and not left over from
    // writing.
    SymbolTable keys;
    DictList* folders = DictList::create();
    ASSERT_EQ(decode_cache_tree(file, keys, *folders), PLG_OK);
    ASSERT_EQ(folders->items().size(), 1u);
    Dictionary& folder = *folders->items()[0];
    EXPECT_EQ(folder.string(cache_key::folder_path), "C:\\A\\");
    Dictionary& read_file = *DictList::of(folder.object(cache_key::file_list))->items()[0];
    EXPECT_EQ(read_file.string(cache_key::file_name), "X");
    // The tree set this flag to 1, but run-time keys are not stored, so after reading it is unset.
    EXPECT_FALSE(read_file.byte_set(cache_key::keep_in_cache));
    IBoaDict* read_child = nullptr;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): a dictionary value is read as the pointer to it
    ASSERT_EQ(read_file.get(BOA_TYPE_DICT, &read_child, sizeof read_child, "Extra"), PLG_OK);
    EXPECT_EQ(Dictionary::of(read_child)->string("Five"), "12345");
    int32_t read_four = 0;
    EXPECT_EQ(Dictionary::of(read_child)->get(BOA_TYPE_INT32, &read_four, 4, "Four"), PLG_OK);
    EXPECT_EQ(read_four, -7);
    // Writing again gives the same bytes.
    EXPECT_EQ(digits(encode_cache_tree(*folders, keys)), digits(file));
    for (Dictionary* each : folders->items()) each->clear();
    folders->release();
}

TEST(CacheFile, RefusesDamagedFiles) {
    // A sound beginning with a single key, numbered 1. The cases add a dictionary's count, its
    // capacity and then its entries, so the fault lies in what is added.
    const std::string_view head = "'BoaCacheWin32_32' 01000000 01000000 0500 'Name' 00";
    struct Case {
        const char* what;
        std::string bytes;
        BoaResult result;
    };
    for (const Case& c : {
             // Running out of bytes has its own result; the other faults, where the bytes are
             // there but make no sense, give PLG_E_IO. The last case states a length of 0x0105 =
             // 261, one more than is allowed.
             Case{"wrong tag", "'BoaCacheWin16_16' 00000000 FFFFFFFF", PLG_E_IO},
             Case{"cut short", std::string(head) + " 01000000 01000000 01000000", PLG_E_END_OF_DATA},
             Case{"capacity below count", std::string(head) + " 02000000 01000000", PLG_E_IO},
             Case{"live object", std::string(head) + " 01000000 01000000 01000000 00000000 0800 02 01", PLG_E_IO},
             Case{"end marker as child", std::string(head) + " 01000000 01000000 01000000 00000000 0400 01 01 FFFFFFFF",
                  PLG_E_IO},
             Case{"unknown key number", std::string(head) + " 01000000 01000000 09000000 07000000 0400 03 01",
                  PLG_E_IO},
             Case{"size unlike its type", std::string(head) + " 01000000 01000000 01000000 07000000 0200 03 01",
                  PLG_E_IO},
             Case{"one key twice",
                  std::string(head) + " 02000000 02000000 01000000 07000000 0400 03 01 01000000 07000000 0400 03 01",
                  PLG_E_IO},
             Case{"name too long", "'BoaCacheWin32_32' 01000000 01000000 0501 'x'", PLG_E_IO},
         }) {
        // Each case gets its own table and list, so keys from one refused file cannot affect the
        // next.
        SymbolTable keys;
        DictList* folders = DictList::create();
        EXPECT_EQ(decode_cache_tree(hex(c.bytes), keys, *folders), c.result) << c.what;
        // After a refusal the list still belongs to the caller and has to be released.
        folders->release();
    }
}

TEST(CacheFile, NamesUpTo260BytesAreKeys) {
    // 259 letters and the terminating zero make 260, the longest length accepted.
    const std::string name(259, 'n');
    SymbolTable keys;
    DictList* folders = DictList::create();
    ByteWriter file;
    // After the key comes the end marker at once: a file with no folders is valid.
    file.text(cache_file_tag).u32(1).u32(1).u16(260).c_string(name).u32(0xFFFFFFFF);
    EXPECT_EQ(decode_cache_tree(file.view(), keys, *folders), PLG_OK);
    // The name enters the table although no dictionary uses it.
    EXPECT_NE(keys.find_name(name), nullptr);
    folders->release();
}

}  // namespace
}  // namespace qs::test
