/*
 * Checks how loaded records live in a cache: held ones are pinned, and released ones wait on a
 * chain from which limits, purges and later loads may drop them. The fixture opens a piece of six
 * records in slot 1, with sizes and letters that follow the record numbers, so byte totals can be
 * worked out by hand. Tests load and release records, then look at the chain, the entry indexes
 * and the byte counts. This state belongs to no object the tests hold, so each one starts with
 * rm_init and ends with rm_close_all.
 */
#include "foundation/store/record_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/files/open_files.h"
#include "foundation/memory/memory.h"
#include "foundation/store/record_api.h"
#include "foundation/store/record_errors.h"
#include "platform/os/memory.h"
#include "support/scratch_drives.h"
#include "support/store_builder.h"
#include "support/store_files.h"

namespace qs::test {
namespace {

class RecordCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs_init());
        ASSERT_TRUE(rm_init());
        std::vector<StoredRecord> records;
        // Record n holds n * 10 copies of the letter n places after 'a': record 2 is 20 bytes of
        // 'c', record 6 is 60 of 'g', and the six make 210 bytes.
        for (uint16_t n = 1; n <= 6; ++n) records.push_back({n, Bytes(n * 10u, static_cast<uint8_t>('a' + n))});
        drives.put("piece.qpp", text_of(build_store({.records = records})));
        drives.put("library.qpl", text_of(build_store({.type = "WPLI", .records = records})));
        ASSERT_EQ(open_store("C:\\piece.qpp"), Error::none);
    }
    void TearDown() override {
        // Stores are closed while the file layer is still up, since their files are open in it.
        rm_close_all();
        fs_term();
    }

    // Collects the released records in walking order, the latest release in front; held records do
    // not appear. Returning true keeps the walk going.
    static std::vector<RecordId> chain() {
        std::vector<RecordId> found;
        (void)rm_lru_walk([&](uint16_t, const CacheEntry& entry) {
            found.push_back(entry.record);
            return true;
        });
        return found;
    }

    ScratchDrives drives;
};

const RecordId two = record_id(1, 2);
const RecordId three = record_id(1, 3);
const RecordId four = record_id(1, 4);

TEST_F(RecordCache, ReadersShareOneBlockThatGoesToTheChainWithTheLastRelease) {
    const MemHandle first = rm_load(two);
    ASSERT_NE(first, MemHandle::none);
    // Both loads return one handle and add one lock each, so the 20 bytes count once and it takes
    // the second release to put the block on the chain.
    EXPECT_EQ(rm_load(two), first);
    EXPECT_EQ(rm_lock_count(two), 2u);
    EXPECT_EQ(rm_peek(two), first);
    EXPECT_EQ(rm_get_cache_bytes(), 20);
    rm_release(two);
    EXPECT_TRUE(chain().empty());
    rm_release(two);
    EXPECT_EQ(chain(), std::vector<RecordId>{two});
    // The block is still cached, as the 20 chain bytes show, but rm_peek gives a handle only while
    // somebody holds the record.
    EXPECT_EQ(rm_peek(two), MemHandle::none);
    EXPECT_EQ(rm_lru_bytes(), 20);

    // Releasing what nobody holds changes nothing.
    rm_release(two);
    rm_release(three);
    rm_release(RecordId{2});
    EXPECT_EQ(chain(), std::vector<RecordId>{two});
    EXPECT_EQ(rm_lock_count(two), 0u);

    // Loading takes it off the chain again.
    EXPECT_EQ(rm_load(two), first);
    EXPECT_TRUE(chain().empty());
    rm_release(two, true);
    EXPECT_EQ(chain().size(), 1u);
}

TEST_F(RecordCache, WithALimitOfZeroEachReleaseDropsThePreviousOne) {
    rm_set_lru_limit(0);
    for (const RecordId id : {two, three, four}) {
        // The record just released stays although it exceeds a limit of zero; the next release
        // pushes it out. After the last round the 40 bytes of record 4 are left.
        ASSERT_NE(rm_load(id), MemHandle::none);
        rm_release(id);
        EXPECT_EQ(chain(), std::vector<RecordId>{id});
    }
    EXPECT_EQ(rm_cache_find(two), 0);
    EXPECT_EQ(rm_get_cache_bytes(), 40);
    // A negative limit, unlike zero, empties the chain at once, the newest record included.
    rm_set_lru_limit(-3);
    EXPECT_TRUE(chain().empty());
    EXPECT_EQ(rm_get_cache_bytes(), 0);
}

TEST_F(RecordCache, ADiscardedRecordIsReadAgainFromTheFile) {
    ASSERT_NE(rm_load(two), MemHandle::none);
    ASSERT_NE(rm_load(three), MemHandle::none);
    rm_release(two);
    // Only the released record may go; the held one is pinned.
    EXPECT_EQ(os::discard_discardable_blocks(), 1u);
    EXPECT_EQ(record_text(two), std::string(20, 'c'));
    EXPECT_EQ(record_text(three), std::string(30, 'd'));

    rm_release(three);
    // Record 2 got a block again when it was read, so with the last hold gone both records can be
    // discarded. Their entries outlast the blocks until rm_compact_cache removes them.
    EXPECT_EQ(os::discard_discardable_blocks(), 2u);
    EXPECT_EQ(rm_compact_cache(), 2);
    EXPECT_TRUE(chain().empty());
    EXPECT_EQ(rm_get_cache_bytes(), 0);
}

TEST_F(RecordCache, ADetachedRecordIsTheCallersOwnOrACopy) {
    const MemHandle held = rm_load(two);
    // A block that a reader holds cannot be given away, so the caller gets a copy, which it must
    // free, and the lock count stays at 1.
    const MemHandle copy = rm_load_detached(two);
    ASSERT_NE(copy, MemHandle::none);
    EXPECT_NE(copy, held);
    EXPECT_EQ(rm_lock_count(two), 1u);
    mem_free(copy);
    rm_release(two);

    // Nobody holds the record now, so the cached block itself changes owner: the handle is the
    // same, the entry and its bytes leave the cache, and the caller has to free it.
    const MemHandle taken = rm_load_detached(two);
    EXPECT_EQ(taken, held);
    EXPECT_EQ(rm_cache_find(two), 0);
    EXPECT_EQ(rm_get_cache_bytes(), 0);
    EXPECT_EQ(mem_size(taken), 20u);
    mem_free(taken);
}

TEST_F(RecordCache, SlotsSixteenApartShareABucketAndSurviveEachOthersRemoval) {
    ASSERT_EQ(open_store("C:\\library.qpl", {.slot = 17, .type_code = store_type::library}), Error::none);
    const RecordId library_two = record_id(17, 2);
    ASSERT_NE(rm_load(two), MemHandle::none);
    ASSERT_NE(rm_load(library_two), MemHandle::none);
    // Index 0 means not cached, 1 to cache_bucket_count are the buckets, and higher indexes are
    // overflow entries reached through next. The record loaded first has the bucket; the second is
    // linked behind it.
    const uint16_t bucket = rm_cache_find(two);
    EXPECT_LE(bucket, cache_bucket_count);
    EXPECT_GT(rm_cache_find(library_two), cache_bucket_count);
    EXPECT_EQ(rm_cache_entry(bucket)->next, rm_cache_find(library_two));

    ASSERT_NE(rm_load(three), MemHandle::none);
    rm_release(library_two);
    rm_release(three);
    rm_release(two);
    EXPECT_EQ(chain(), (std::vector<RecordId>{two, three, library_two}));
    // Dropping the bucket's own record moves its neighbour into the bucket, chain links and all.
    EXPECT_TRUE(rm_discard(two));
    EXPECT_EQ(rm_cache_find(library_two), bucket);
    EXPECT_EQ(chain(), (std::vector<RecordId>{three, library_two}));
    EXPECT_EQ(rm_cache_overflow_in_use(), 0u);
    EXPECT_EQ(record_text(library_two), std::string(20, 'c'));
    // A count of 0 and a goal of 0 set no bound, and 17 limits the purge to that slot, so record 3
    // of slot 1 stays.
    EXPECT_EQ(rm_lru_purge(0, 17, false, 0), 1);
    EXPECT_EQ(chain(), std::vector<RecordId>{three});
}

TEST_F(RecordCache, PurgingStopsAtItsCountOrItsGoal) {
    for (uint16_t n = 1; n <= 6; ++n) (void)record_text(record_id(1, n));
    EXPECT_EQ(rm_lru_bytes(), 210);
    // Oldest first: 10 and 20 bytes reach a goal of 25.
    EXPECT_EQ(rm_lru_purge(0, 0, false, 25), 2);
    // A count of 1 stops after the oldest record left, number 3 with 30 bytes: 210 - 30 - 30 =
    // 150.
    EXPECT_EQ(rm_lru_purge(1, 0, false, 0), 1);
    EXPECT_EQ(rm_lru_bytes(), 150);
    EXPECT_EQ(rm_lru_purge(0, 0, true, 0), 0);
    // The cached records belong to slot 1, so a purge limited to slot 2 finds nothing. Slot 0 in
    // the last call sets no such limit, and records 4, 5 and 6 go.
    EXPECT_EQ(rm_lru_purge(0, 2, false, 0), 0);
    EXPECT_EQ(rm_lru_purge(0, 0, false, 0), 3);
}

TEST_F(RecordCache, RecordsAndBitmapsShareOneMemoryBudget) {
    mem_init_budget();
    for (uint16_t n = 1; n <= 5; ++n) (void)record_text(record_id(1, n));
    int64_t asked = 0;
    // The bitmaps now fill the budget: whatever the records hold is too much.
    rm_set_memory_partner({.held_bytes = [] { return mem_budget(); }, .free_bytes = [&](int32_t n) { asked += n; }});
    // Loading 60 bytes over 150 held: released records go from the oldest until 105 bytes are freed, which takes
    // all five; the bitmaps are asked for the other 60.
    EXPECT_EQ(record_text(record_id(1, 6)), std::string(60, 'g'));
    // Records 1 to 4 give 100 bytes, short of 105, so record 5 goes too and 150 are freed. The
    // excess was 150 + 60 = 210, which leaves 60 for the bitmaps.
    EXPECT_EQ(asked, 60);
    EXPECT_EQ(chain(), std::vector<RecordId>{record_id(1, 6)});
    // The free_bytes callback refers to the local variable asked, so the partner has to be removed
    // before the test returns.
    rm_set_memory_partner({});
}

TEST_F(RecordCache, FourThousandOverflowEntriesAreTheMostItHolds) {
    ASSERT_EQ(rm_open_memory_store(23, store_type::user_records), Error::none);
    // Written records are pinned; only the released record of the piece can make room.
    const int capacity = cache_bucket_count + 4000;
    // Writes one record fewer than there are entries; reading record 3 then takes the last entry.
    for (int n = 1; n < capacity; ++n) {
        ASSERT_EQ(write_record_text(record_id(23, static_cast<uint16_t>(n)), "x"), Error::none) << n;
    }
    EXPECT_EQ(record_text(three), std::string(30, 'd'));
    EXPECT_EQ(rm_cache_overflow_in_use(), 4000u);
    // Dropping record 3, the one entry that is not pinned, makes room for this write.
    EXPECT_EQ(write_record_text(record_id(23, capacity), "x"), Error::none);
    EXPECT_EQ(rm_cache_find(three), 0);
    EXPECT_EQ(write_record_text(record_id(23, capacity + 1), "x"), record_error::too_many_records);
    EXPECT_EQ(rm_get_last_error(), record_error::too_many_records);
    // The refused write leaves nothing of its record, and a plain read fails in the same way,
    // since it needs a cache entry too.
    EXPECT_EQ(rm_get_size(record_id(23, capacity + 1)), 0);
    EXPECT_EQ(rm_load(two), MemHandle::none);
    EXPECT_EQ(rm_get_last_error(), record_error::too_many_records);
}

}  // namespace
}  // namespace qs::test
