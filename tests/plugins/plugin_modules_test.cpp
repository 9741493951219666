/*
 * Checks how the class table picks one record among several for the same class, what a module
 * answers when its file cannot be loaded, and how the pool allocator reuses memory. The table
 * tests insert records under one of two modules and see through find which module won; insert's
 * own answer tells whether the record was a duplicate.
 */
#include "plugins/plugin_modules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "plugins/pool_allocator.h"

namespace qs::test {
namespace {

PLG_DEFINE_GUID(lesson_class, 0x4C000001u);
PLG_DEFINE_GUID(other_interface, 0x4C000002u);

// Two modules standing for two plug-in files; the table only compares them.
struct Modules {
    ClassTable* table = nullptr;
    // Holds the address of the table pointer above, and the modules below are made from this
    // context, so the members have to stay in this order.
    ModuleContext context{nullptr, nullptr, &table};
    PluginModule* first = PluginModule::for_file(context, "C:\\A.X32");
    PluginModule* second = PluginModule::for_file(context, "C:\\B.X32");
    ~Modules() {
        first->release();
        second->release();
    }
};

BoaClassInfo record(const BoaGuid& iid, int32_t version, int32_t second_number = 0) {
    return {lesson_class, version, iid, second_number};
}

TEST(ClassTable, TheHighestVersionOfAClassStandsAlone) {
    Modules m;
    ClassTable table;
    EXPECT_FALSE(table.insert(record(IID_IClassFactory, 2), m.first));
    EXPECT_FALSE(table.insert(record(other_interface, 2), m.first));
    EXPECT_FALSE(table.insert(record(IID_IClassFactory, 3), m.second));
    EXPECT_EQ(table.find(lesson_class, IID_IClassFactory)->entry->module, m.second);
    EXPECT_FALSE(table.find(lesson_class, other_interface));  // gone with version 2, whatever its interface
    // A late record of a lower version is dropped and is not called a duplicate.
    EXPECT_FALSE(table.insert(record(other_interface, 2), m.first));
    EXPECT_FALSE(table.find(lesson_class, other_interface));
}

TEST(ClassTable, EqualFactoriesAreDuplicatesAndTheLaterServes) {
    Modules m;
    ClassTable table;
    EXPECT_FALSE(table.insert(record(IID_IClassFactory, 3, 1), m.first));
    // Class, interface and both numbers are equal, so this counts as a duplicate, yet the second
    // module still takes over.
    EXPECT_TRUE(table.insert(record(IID_IClassFactory, 3, 1), m.second));
    EXPECT_EQ(table.find(lesson_class, IID_IClassFactory)->entry->module, m.second);
}

TEST(ClassTable, UnversionedRecordsReplaceByKeyUnlessTheFirstHasTheHigherSecondNumber) {
    Modules m;
    ClassTable table;
    EXPECT_FALSE(table.insert(record(IID_IClassFactory, 0, 5), m.first));
    // With version 0 the second numbers decide: 4 does not displace 5. An equal 5 below does, and
    // without being reported as a duplicate.
    EXPECT_FALSE(table.insert(record(IID_IClassFactory, 0, 4), m.second));
    EXPECT_EQ(table.find(lesson_class, IID_IClassFactory)->entry->module, m.first);
    EXPECT_FALSE(table.insert(record(IID_IClassFactory, 0, 5), m.second));
    EXPECT_EQ(table.find(lesson_class, IID_IClassFactory)->entry->module, m.second);
}

TEST(ClassTable, AnInterfaceUnderTheReservedClassServesEveryClass) {
    Modules m;
    ClassTable table;
    EXPECT_FALSE(table.insert({PLG_ANY_CLASS, 0, other_interface, 0}, m.first));
    const auto found = table.find(lesson_class, other_interface);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->entry->module, m.first);
    // The answer names the class the record stands under, not the one that was asked for.
    EXPECT_TRUE(plg_guid_equal(found->class_id, PLG_ANY_CLASS));
}

TEST(PluginModule, AFileThatIsNoModuleFailsToLoad) {
    Modules m;
    EXPECT_EQ(m.first->load(), PLG_E_LOAD_FAILED);
    EXPECT_EQ(m.first->is_loaded(), PLG_E_NOT_LOADED);
    EXPECT_EQ(m.first->can_unload_now(), PLG_OK);
    // A lock counts even though the module never loaded, and holds off unloading until it is
    // undone.
    m.first->lock();
    EXPECT_EQ(m.first->can_unload_now(), PLG_E_CANNOT_UNLOAD);
    m.first->unlock();
}

TEST(PoolAllocator, HandsOutZeroedChunksAndReusesFreedOnes) {
    IBoaAllocator* pool = plg_create_pool_allocator(symbol_pool);
    const IBoaAllocatorVtbl& ops = *pool->vtbl;
    // A request for no bytes still gets an address, so null is left to mean failure.
    void* empty = ops.Alloc(pool, 0);
    EXPECT_NE(empty, nullptr);
    auto* small = static_cast<uint8_t*>(ops.Alloc(pool, 10));
    ASSERT_NE(small, nullptr);
    // Dirties the chunk, so that the zero found at its last byte later proves it was cleared.
    std::memset(small, 0xAB, 10);
    ops.Free(pool, small);
    // The freed chunk comes back, cleared, once the free front of the block before it is used up.
    uint8_t* again = nullptr;
    // The bound ends the search if the chunk never returns; the chunks taken on the way are not
    // freed one by one.
    for (int i = 0; i < 1000 && again != small; ++i) again = static_cast<uint8_t*>(ops.Alloc(pool, 10));
    ASSERT_EQ(again, small);
    EXPECT_EQ(again[9], 0);
    // Larger than the threshold, and larger than a block: blocks of their own, returned when freed.
    void* large = ops.Alloc(pool, 300);
    void* huge = ops.Alloc(pool, 10000);
    EXPECT_NE(large, nullptr);
    EXPECT_NE(huge, nullptr);
    ops.Free(pool, large);
    ops.Free(pool, huge);
    ops.Free(pool, nullptr);
    // Plug-ins keep pointers in what they get.
    for (const uint32_t size : {1u, 4u, 12u, 100u, 255u, 256u, 5000u}) {
        void* memory = ops.Alloc(pool, size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % alignof(void*), 0u) << size;
        ops.Free(pool, memory);
    }
    // The pool itself had a single reference, whatever chunks are still out.
    EXPECT_EQ(ops.Release(pool), 0u);
}

}  // namespace
}  // namespace qs::test
