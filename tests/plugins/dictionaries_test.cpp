/*
 * Checks a plug-in dictionary through its function table: which type and size pairs a put accepts,
 * how reads report a mismatch, which keys reach the same entry and how many references are kept on
 * a child. Each test builds its own symbol table and dictionary, so no entry carries over.
 */
#include "plugins/dictionaries.h"

#include <gtest/gtest.h>

namespace qs::test {
namespace {

struct Dict {
    // Declared before dict, because the dictionary is created over it and has to be released
    // before it goes.
    SymbolTable keys;
    Dictionary* dict = Dictionary::create(keys, 4);
    IBoaDict* operator->() const { return dict; }
    ~Dict() { dict->release(); }
};

TEST(Dictionary, StoresValuesBySizeAndType) {
    Dict d;
    const IBoaDictVtbl& ops = *d->vtbl;
    const uint32_t word = 0x01020304;
    struct Case {
        uint32_t type;
        const void* data;
        uint32_t size;
        BoaResult result;
    };
    // The accepted case comes last, so the value read back below is its work. Size 0 means the
    // type's own size for a number, but is refused for a blob, whose length nothing else tells.
    for (const Case& c : {Case{0, &word, 4, PLG_E_WRONG_TYPE}, Case{13, &word, 4, PLG_E_WRONG_TYPE},
                          Case{BOA_TYPE_BLOB, &word, 0, PLG_E_BAD_SIZE}, Case{BOA_TYPE_INT32, &word, 2, PLG_E_BAD_SIZE},
                          Case{BOA_TYPE_STRING, "long", 3, PLG_E_BAD_SIZE}, Case{BOA_TYPE_INT32, &word, 0, PLG_OK}}) {
        EXPECT_EQ(ops.Put(d.dict, c.type, c.data, c.size, "Key"), c.result) << c.type << " " << c.size;
    }
    uint32_t read = 0;
    EXPECT_EQ(ops.Get(d.dict, BOA_TYPE_INT32, &read, 4, "Key"), PLG_OK);
    EXPECT_EQ(read, word);
    EXPECT_EQ(ops.Get(d.dict, BOA_TYPE_UINT32, &read, 4, "Key"), PLG_E_WRONG_TYPE);
    EXPECT_EQ(ops.Get(d.dict, BOA_TYPE_INT32, &read, 4, "Other"), PLG_E_NO_KEY);

    // A string under the same key replaces the number, type and all; a short buffer is refused.
    EXPECT_EQ(ops.Put(d.dict, BOA_TYPE_STRING, "text", 0, "Key"), PLG_OK);
    uint32_t type = 0, size = 0;
    EXPECT_EQ(ops.GetInfo(d.dict, &type, &size, "Key"), PLG_OK);
    EXPECT_EQ(type, uint32_t{BOA_TYPE_STRING});
    // Four letters and the terminator: the put with size 0 measured the string itself.
    EXPECT_EQ(size, 5u);
    char text[8];
    EXPECT_EQ(ops.Get(d.dict, BOA_TYPE_STRING, text, 4, "Key"), PLG_E_BAD_SIZE);
    EXPECT_EQ(ops.Get(d.dict, BOA_TYPE_STRING, text, sizeof text, "Key"), PLG_OK);
    EXPECT_STREQ(text, "text");
}

TEST(Dictionary, KeysAreNamesOrTheirSymbols) {
    Dict d;
    const char* symbol = d->vtbl->Symbol(d.dict, "Name");
    const uint8_t one = 1;
    ASSERT_EQ(d->vtbl->Put(d.dict, BOA_TYPE_BYTE, &one, 1, symbol), PLG_OK);
    EXPECT_EQ(d->vtbl->GetInfo(d.dict, nullptr, nullptr, "Name"), PLG_OK);
    EXPECT_EQ(d->vtbl->GetInfo(d.dict, nullptr, nullptr, "NAME"), PLG_E_NO_KEY);  // keys keep their case
    EXPECT_EQ(d->vtbl->Symbol(d.dict, std::string(260, 'x').c_str()), nullptr);
    EXPECT_EQ(d->vtbl->Remove(d.dict, "Name"), PLG_OK);
    EXPECT_EQ(d->vtbl->Remove(d.dict, "Name"), PLG_E_NO_KEY);
    int32_t count = -1;
    EXPECT_EQ(d->vtbl->Count(d.dict, &count), PLG_OK);
    EXPECT_EQ(count, 0);
}

TEST(Dictionary, ChildrenAndObjectsAreHeldOnce) {
    Dict d;
    IBoaDict* child = nullptr;
    ASSERT_EQ(d->vtbl->AddChild(d.dict, &child, "Child"), PLG_OK);
    // With this second reference the child outlives clear(), and the release below can then answer
    // 0.
    child->vtbl->AddRef(child);
    d.dict->clear();
    EXPECT_EQ(child->vtbl->Release(child), 0u);  // the parent's reference went with the entry
}

}  // namespace
}  // namespace qs::test
