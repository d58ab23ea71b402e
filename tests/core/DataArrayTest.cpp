/*
 * Pins down the rules of DataArray, a pool of fixed capacity whose records are named by ids. An id
 * joins a serial in its high 16 bits to a slot number in its low 16 and resolves only while both
 * fit the live record, so an id kept past a free finds nothing. The tests follow records through
 * allocation, free and reuse, walk pools with gaps in them, and check that pools alive together
 * draw their serials from separate ranges.
 */
#include "core/DataArray.h"

#include "support/AssertCapture.h"
#include "support/MemoryFixture.h"
#include "support/RecordProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Fresh allocators per test; a container that keeps anything fails the leak check.
class DataArrayTest : public MemoryFixture
{
};

struct Plain
{
    int mA;
    float mB;
};

// Id 0xD0010002 has serial 0xD001 and, by SlotOf below, slot 2.
uint32_t SerialOf(DataId id)
{
    return id >> 16;
}

int SlotOf(DataId id)
{
    return (int)(id & 0xFFFF);
}

// The serial counts the pool's allocations, not the uses of one slot, so it rises although the
// slot is new.
TEST_F(DataArrayTest, FirstIdsTakeSlotsInOrderWithConsecutiveSerials)
{
    DataArray<Plain> pool;
    DataArrayInitialize(&pool, 8, "FirstIds");
    DataId first = DataArrayGetId(DataArrayAlloc(&pool));
    DataId second = DataArrayGetId(DataArrayAlloc(&pool));
    EXPECT_EQ(SlotOf(first), 0);
    EXPECT_GE(SerialOf(first), 0xD000u);
    EXPECT_LE(SerialOf(first), 0xDFFFu);
    EXPECT_EQ(SlotOf(second), 1);
    EXPECT_EQ(SerialOf(second), SerialOf(first) + 1);
}

// Reuse gives the same address, so only the serial tells old from new. TryToGet answers null for
// the old id; Get asserts.
TEST_F(DataArrayTest, StaleIdResolvesToNothingAfterReuse)
{
    DataArray<Plain> pool;
    DataArrayInitialize(&pool, 8, "StaleId");
    Plain* pOld = DataArrayAlloc(&pool);
    DataId oldId = DataArrayGetId(pOld);
    DataArrayFree(&pool, pOld);
    Plain* pNew = DataArrayAlloc(&pool);
    DataId newId = DataArrayGetId(pNew);
    EXPECT_EQ(pNew, pOld);
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(DataArrayTryToGet(&pool, oldId), nullptr);
    EXPECT_EQ(DataArrayTryToGet(&pool, newId), pNew);
    EXPECT_XASSERT(DataArrayGet(&pool, oldId), "DataArrayTryToGet(id) != NULL");
}

// Serials wrap within blocks of 0x800: 0xD7FF goes back to 0xD000. The lowest block goes back to
// 1, since a free slot's link is a bare slot number and would read as an id of serial 0.
TEST_F(DataArrayTest, SerialWrapsInsideItsRangeAndIsNeverZero)
{
    struct Case
    {
        int mSerial;
        int mNext;
    } cases[] = {
        {1, 2}, {0x7FE, 0x7FF}, {0x7FF, 1}, {0xD000, 0xD001}, {0xD7FF, 0xD000}, {0xFFFE, 0xFFFF}, {0xFFFF, 0xF800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataArraySerialAfter(c.mSerial), c.mNext) << std::hex << c.mSerial;

    DataArray<Plain> pool;
    DataArrayInitialize(&pool, 8, "SerialWrap");
    pool.mNextSerial = 0xD7FE;
    std::vector<uint32_t> serials;
    for (int i = 0; i < 3; i++)
        serials.push_back(SerialOf(DataArrayGetId(DataArrayAlloc(&pool))));
    EXPECT_EQ(serials, (std::vector<uint32_t>{0xD7FE, 0xD7FF, 0xD000}));
}

// The engine's and the game's interaction pools are both "Interactions" and live together; every
// id either hands out, through many wraps of its serials, must name nothing in the other.
TEST_F(DataArrayTest, LivePoolsNeverShareAnIdWhateverTheirNames)
{
    // Separate arrays give equal text at different addresses, which two equal literals need not
    // do.
    char engineName[] = "Interactions";
    char gameName[] = "Interactions";
    DataArray<Plain> pools[2];
    DataArrayInitialize(&pools[0], 4, engineName);
    DataArrayInitialize(&pools[1], 4, gameName);
    for (int round = 0; round < 3 * DATA_ARRAY_SERIAL_RANGE_SIZE; round++)
    {
        for (int p = 0; p < 2; p++)
        {
            Plain* pRecord = DataArrayAlloc(&pools[p]);
            DataId id = DataArrayGetId(pRecord);
            ASSERT_EQ(DataArrayTryToGet(&pools[1 - p], id), nullptr) << "round " << round;
            // Even rounds keep their record, so the live set changes while serials wrap; the
            // fourth kept one fills the pool, and FreeAll must empty it before the next
            // allocation.
            if (round % 2 == 1)
                DataArrayFree(&pools[p], pRecord);
            if (pools[p].mUsedCount == 4)
                DataArrayFreeAll(&pools[p]);
        }
    }
}

TEST_F(DataArrayTest, TryToGetRejectsIdsThatNameNoLiveRecord)
{
    DataArray<Plain> pool;
    DataArrayInitialize(&pool, 8, "TryToGet");
    for (int i = 0; i < 4; i++)
        DataArrayAlloc(&pool);
    DataId live = DataArrayFindUsedId(&pool, 2);
    // Slot 1 goes before slot 3, so slot 3's link names slot 1.
    DataArrayFree(&pool, DataArrayRecordAt(&pool, 1));
    DataArrayFree(&pool, DataArrayRecordAt(&pool, 3));
    DataId link = *DataArrayIdWord(DataArrayRecordAt(&pool, 3));   // the free slot's link: slot 1
    struct Case
    {
        const char* mLabel;
        DataId mId;
    } cases[] = {
        {"none", DATAID_NULL},
        {"slot at the high-water mark", (live & 0xFFFF0000u) | 4},
        {"other serial", live + 0x10000},
        {"free slot's link", link},
        {"freed slot", (live & 0xFFFF0000u) | 3},
    };
    EXPECT_EQ(link, 1u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(DataArrayTryToGet(&pool, c.mId), nullptr);
    }
    EXPECT_NE(DataArrayTryToGet(&pool, live), nullptr);
}

// Reuse takes 5, then 3, and leaves the mark at 6; slot 6 is opened only once the free list is
// empty. In use are then 6 - 2 + 3 = 7.
TEST_F(DataArrayTest, FreedSlotsComeBackLastFreedFirstBelowTheMark)
{
    DataArray<Plain> pool;
    DataArrayInitialize(&pool, 8, "FreeOrder");
    std::vector<Plain*> records;
    for (int i = 0; i < 6; i++)
        records.push_back(DataArrayAlloc(&pool));
    DataArrayFree(&pool, records[3]);
    DataArrayFree(&pool, records[5]);
    EXPECT_EQ(SlotOf(DataArrayGetId(DataArrayAlloc(&pool))), 5);
    EXPECT_EQ(SlotOf(DataArrayGetId(DataArrayAlloc(&pool))), 3);
    EXPECT_EQ(pool.mMaxUsedCount, 6);
    EXPECT_EQ(SlotOf(DataArrayGetId(DataArrayAlloc(&pool))), 6);
    EXPECT_EQ(pool.mUsedCount, 7);
}

class DataArrayWalk : public DataArrayTest
{
protected:
    // Live records in slots 0, 2 and 4.
    void SetUp() override
    {
        DataArrayTest::SetUp();
        DataArrayInitialize(&mPool, 8, "Walk");
        // mA holds the slot number, so the walks' results read as slots.
        for (int i = 0; i < 5; i++)
            DataArrayAlloc(&mPool)->mA = i;
        DataArrayFree(&mPool, DataArrayRecordAt(&mPool, 1));
        DataArrayFree(&mPool, DataArrayRecordAt(&mPool, 3));
    }

    void TearDown() override
    {
        // The member outlives TearDown, so its memory must go back before the base class tears
        // down.
        DataArrayDispose(&mPool);
        DataArrayTest::TearDown();
    }

    DataArray<Plain> mPool;
};

TEST_F(DataArrayWalk, IterateNextVisitsLiveSlotsThenEnds)
{
    std::vector<int> seen;
    Plain* pCursor = nullptr;
    while (IterateNext(&mPool, &pCursor))
        seen.push_back(pCursor->mA);
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
    // The end is all bits set, not null: a null cursor would start the walk again.
    EXPECT_EQ((uintptr_t)pCursor, ~(uintptr_t)0);
    EXPECT_FALSE(IterateNext(&mPool, &pCursor));
}

TEST_F(DataArrayWalk, IterateNextGoesOnPastTheCursorsFreedRecord)
{
    std::vector<int> seen;
    Plain* pCursor = nullptr;
    while (IterateNext(&mPool, &pCursor))
    {
        seen.push_back(pCursor->mA);
        // The cursor's own record may be freed: the next step goes on from its slot.
        DataArrayFree(&mPool, pCursor);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(mPool.mUsedCount, 0);
}

TEST_F(DataArrayWalk, WalkByIdFreeingEveryRecordEmptiesThePool)
{
    std::vector<int> seen;
    DataId id = DataArrayFirstId(&mPool);
    while (id != DATAID_NULL)
    {
        // Moves id on to the next live record before this one is freed, so no freed id is ever
        // looked up.
        Plain* pRecord = DataArrayNextItemById(&mPool, &id);
        seen.push_back(pRecord->mA);
        DataArrayFree(&mPool, pRecord);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(mPool.mUsedCount, 0);
    EXPECT_EQ(DataArrayFirstId(&mPool), DATAID_NULL);
}

TEST_F(DataArrayWalk, FreeAllResetsTheMarkAndStartsAgainAtSlotZero)
{
    DataArrayFreeAll(&mPool);
    EXPECT_EQ(mPool.mUsedCount, 0);
    EXPECT_EQ(mPool.mMaxUsedCount, 0);
    Plain* pCursor = nullptr;
    EXPECT_FALSE(IterateNext(&mPool, &pCursor));
    // Had the mark and free list stayed, slot 3, the last one freed, would come first.
    EXPECT_EQ(SlotOf(DataArrayGetId(DataArrayAlloc(&mPool))), 0);
}

TEST_F(DataArrayTest, FreeRunsTheDestructorBeforeFillingWith0xFD)
{
    DataArray<TrackedRecord> pool;
    DataArrayInitialize(&pool, 4, "Destructor");
    TrackedRecord* pRecord = DataArrayAlloc(&pool);
    pRecord->mValue = 42;
    // Cleared after the allocation, so 42 can come only from the destructor of this free; a fill
    // before it would have left 0xFD bytes to read.
    gTrackedRecordDestroyedValue = 0;
    DataArrayFree(&pool, pRecord);
    EXPECT_EQ(gTrackedRecordDestroyedValue, 42);
    EXPECT_TRUE(AllBytesAre(pRecord, sizeof(TrackedRecord), 0xFD));
}

TEST_F(DataArrayTest, RecordsStartZeroedBeforeTheirConstructorEvenInAReusedSlot)
{
    DataArray<TrackedRecord> pool;
    DataArrayInitialize(&pool, 4, "Zeroed");
    // Leaves slot 0 full of 0xFD for the next allocation to take again.
    DataArrayFree(&pool, DataArrayAlloc(&pool));
    TrackedRecord* pRecord = DataArrayAlloc(&pool);
    // Zeroing after the constructor would wipe this value.
    EXPECT_EQ(pRecord->mValue, TRACKED_RECORD_CONSTRUCTED_VALUE);
    for (int rest : pRecord->mRest)
        EXPECT_EQ(rest, 0);
}

TEST_F(DataArrayTest, MisuseIsAsserted)
{
    DataArray<Plain> pool;
    DataArrayInitialize(&pool, 2, "Misuse");
    Plain* pFreed = DataArrayAlloc(&pool);
    DataArrayAlloc(&pool);
    EXPECT_XASSERT(DataArrayAlloc(&pool), "mUsedCount < mMaxSize");
    EXPECT_XASSERT(DataArrayInitialize(&pool, 2, "Misuse"), "mpBlock == NULL");
    DataArrayFree(&pool, pFreed);
    // The freed slot's id word now holds a link, which does not resolve to the record.
    EXPECT_XASSERT(DataArrayFree(&pool, pFreed), "DataArrayTryToGet(DataArrayGetId(pRecord)) == pRecord");

    DataArray<Plain> other;
    DataArrayInitialize(&other, 2, "MisuseOther");
    Plain* pForeign = DataArrayAlloc(&other);
    // The foreign record's serial comes from the other pool's range, so its id names nothing here.
    EXPECT_XASSERT(DataArrayFree(&pool, pForeign), "DataArrayTryToGet(DataArrayGetId(pRecord)) == pRecord");

    DataArray<Plain> tooLarge;
    EXPECT_XASSERT(DataArrayInitialize(&tooLarge, DATA_ARRAY_MAX_SIZE + 1, "TooLarge"),
                   "maxSize <= DATA_ARRAY_MAX_SIZE");
}

// Game pools are rebuilt at every game start; ids kept from the last game must not find new records.
TEST_F(DataArrayTest, PoolInitialisedAgainCarriesOnPastItsFormerIds)
{
    static const char* const kName = "Reinitialised";
    std::vector<DataId> formerIds;
    {
        DataArray<Plain> pool;
        DataArrayInitialize(&pool, 4, kName);
        for (int i = 0; i < 3; i++)
            formerIds.push_back(DataArrayGetId(DataArrayAlloc(&pool)));
        DataArrayDispose(&pool);
        // The same slots 0 to 2 are filled again, so only new serials keep the former ids from
        // resolving.
        DataArrayInitialize(&pool, 4, kName);
        for (int i = 0; i < 3; i++)
            DataArrayAlloc(&pool);
        for (DataId id : formerIds)
            EXPECT_EQ(DataArrayTryToGet(&pool, id), nullptr);
        // An id of the second life joins the list, so the third pool is checked against both.
        formerIds.push_back(DataArrayFindUsedId(&pool, 2));
    }
    DataArray<Plain> rebuilt;
    DataArrayInitialize(&rebuilt, 4, kName);
    for (int i = 0; i < 3; i++)
        DataArrayAlloc(&rebuilt);
    for (DataId id : formerIds)
        EXPECT_EQ(DataArrayTryToGet(&rebuilt, id), nullptr);
}

// A range freed by one pool and taken by another, of any name, goes on where the first stopped.
TEST_F(DataArrayTest, APoolTakingAFreedRangeGoesOnPastItsIds)
{
    DataArray<Plain> first;
    DataArrayInitialize(&first, 4, "FirstOwner");
    DataArrayAlloc(&first);
    DataId lastId = DataArrayGetId(DataArrayAlloc(&first));
    DataArrayDispose(&first);

    DataArray<Plain> next;
    DataArrayInitialize(&next, 4, "NextOwner");
    EXPECT_EQ(SerialOf(DataArrayGetId(DataArrayAlloc(&next))), SerialOf(lastId) + 1);
    EXPECT_EQ(DataArrayTryToGet(&next, lastId), nullptr);
}

TEST_F(DataArrayTest, MoreLivePoolsThanRangesAssert)
{
    // A pool holds its range from Initialize on, even while empty, so no records are needed.
    std::vector<DataArray<Plain>> pools(DATA_ARRAY_SERIAL_RANGES);
    for (DataArray<Plain>& pool : pools)
        DataArrayInitialize(&pool, 1, "Many");
    DataArray<Plain> oneTooMany;
    EXPECT_XASSERT(DataArrayInitialize(&oneTooMany, 1, "OneTooMany"), "");
}

// At 65536 slots a free-list end stored as the slot count would read as a live id.
TEST_F(DataArrayTest, FullCapacityPoolWalksOnlyLiveRecords)
{
    DataArray<int> pool;
    DataArrayInitialize(&pool, DATA_ARRAY_MAX_SIZE, "FullCapacity");
    for (int i = 0; i < DATA_ARRAY_MAX_SIZE; i++)
        *DataArrayAlloc(&pool) = i;
    // Slot 0, freed first, ends the free list. An end mark of 65536 is 0x10000, which reads as
    // serial 1, slot 0, and the walk would count it.
    DataArrayFree(&pool, DataArrayRecordAt(&pool, 0));
    DataArrayFree(&pool, DataArrayRecordAt(&pool, DATA_ARRAY_MAX_SIZE - 1));
    int* pCursor = nullptr;
    int visited = 0;
    while (IterateNext(&pool, &pCursor))
        visited++;
    EXPECT_EQ(visited, DATA_ARRAY_MAX_SIZE - 2);
    EXPECT_EQ(SlotOf(DataArrayGetId(DataArrayAlloc(&pool))), DATA_ARRAY_MAX_SIZE - 1);
    EXPECT_EQ(SlotOf(DataArrayGetId(DataArrayAlloc(&pool))), 0);
    EXPECT_XASSERT(DataArrayAlloc(&pool), "mUsedCount < mMaxSize");
}

template <typename T>
void ExpectAlignedSlotsKeepTheirIds()
{
    DataArray<T> pool;
    DataArrayInitialize(&pool, 3, "Aligned");
    // Three records, because a wrong slot size leaves the first aligned and shifts only those
    // after it.
    for (int i = 0; i < 3; i++)
    {
        T* pRecord = DataArrayAlloc(&pool);
        EXPECT_EQ((uintptr_t)pRecord % alignof(T), 0u);
        EXPECT_EQ(DataArrayTryToGet(&pool, DataArrayGetId(pRecord)), pRecord);
    }
}

struct OneByte
{
    char mC;
};
struct Pointers
{
    void* mP;
    char mC;
};
// An id on top of these 16 bytes takes a slot to at least 32, or the second record would be
// misaligned.
struct alignas(16) Wide
{
    double mD;
};

TEST_F(DataArrayTest, SlotsRespectTheRecordsAlignment)
{
    ExpectAlignedSlotsKeepTheirIds<OneByte>();
    ExpectAlignedSlotsKeepTheirIds<Pointers>();
    ExpectAlignedSlotsKeepTheirIds<Wide>();
}

}   // namespace
