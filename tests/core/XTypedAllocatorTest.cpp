/*
 * Checks a typed pool through the bytes it leaves in its records and the order in which it hands
 * them out. Memory carries one fill pattern when fresh and another after release, which shows when
 * constructors, destructors and clearing run. Freed records go to a list that later allocations
 * draw from, and blocks stay with the pool until Dispose, so tests may look at a record after
 * freeing it.
 */
#include "core/XTypedAllocator.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"
#include "support/RecordProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

class XTypedAllocatorTest : public MemoryFixture
{
};

struct Plain
{
    uint32_t mFirst;
    uint32_t mSecond;
};

TEST_F(XTypedAllocatorTest, AllocLeavesTheFreshMarkAndAllocZeroClearsBeforeTheConstructor)
{
    XTypedAllocator<Plain> plain;
    plain.Initialize(4);
    Plain* pPlain = plain.Alloc();
    // Plain has no constructor that sets its fields, so the fill of fresh memory is still visible
    // after Alloc.
    EXPECT_EQ(pPlain->mFirst, 0xCDCDCDCDu);
    plain.Free(pPlain);
    plain.Dispose();

    XTypedAllocator<TrackedRecord> tracked;
    tracked.Initialize(4);
    tracked.Free(tracked.AllocZero());
    TrackedRecord* pRecord = tracked.AllocZero();   // the slot just filled with 0xFD
    // Clearing has to come before construction: in the other order the constructor's value would
    // be wiped, and without clearing mRest would still hold 0xFD bytes.
    EXPECT_EQ(pRecord->mValue, TRACKED_RECORD_CONSTRUCTED_VALUE);
    for (int rest : pRecord->mRest)
        EXPECT_EQ(rest, 0);
    tracked.Free(pRecord);
    tracked.Dispose();
}

TEST_F(XTypedAllocatorTest, FreeRunsTheDestructorBeforeFillingWith0xFD)
{
    XTypedAllocator<TrackedRecord> pool;
    pool.Initialize(4);
    TrackedRecord* pRecord = pool.Alloc();
    pRecord->mValue = 42;
    // Reset first, so that 42 can only come from the destructor run by this Free. If the fill came
    // earlier, the destructor would record 0xFD bytes instead.
    gTrackedRecordDestroyedValue = 0;
    pool.Free(pRecord);
    EXPECT_EQ(gTrackedRecordDestroyedValue, 42);
    EXPECT_TRUE(AllBytesAre(pRecord, sizeof(TrackedRecord), 0xFD));
    EXPECT_EQ(pool.GetLiveCount(), 0);
    pool.Dispose();
}

TEST_F(XTypedAllocatorTest, PoolGrowsByBlocksAndReusesTheLastFreedFirst)
{
    XTypedAllocator<Plain> pool;
    // Blocks hold two records, so the third Alloc needs a second block, and the ownership test
    // must search both.
    pool.Initialize(2);
    Plain* records[3];
    for (Plain*& pRecord : records)
        pRecord = pool.Alloc();
    for (Plain* pRecord : records)
        EXPECT_TRUE(pool.IsPointerFromAllocator(pRecord));
    pool.Free(records[0]);
    pool.Free(records[2]);
    // The free list works as a stack: records[2] went in last and comes out first.
    EXPECT_EQ(pool.Alloc(), records[2]);
    EXPECT_EQ(pool.Alloc(), records[0]);
    EXPECT_EQ(pool.GetLiveCount(), 3);
    for (Plain* pRecord : records)
        pool.Free(pRecord);
    pool.Dispose();
}

TEST_F(XTypedAllocatorTest, FreeingWhatThePoolDoesNotHoldAsserts)
{
    XTypedAllocator<Plain> pool;
    pool.Initialize(2);
    XTypedAllocator<Plain> other;
    other.Initialize(2);
    Plain* pForeign = other.Alloc();
    EXPECT_XASSERT(pool.Free(pForeign), "IsPointerFromAllocator(pItem)");
    // Four bytes into a record lies inside a block but not at the start of an item, so a test of
    // the block's range alone would let it pass.
    EXPECT_XASSERT(pool.Free((Plain*)((uint8_t*)pool.Alloc() + 4)), "IsPointerFromAllocator(pItem)");
    Plain* pRecord = pool.Alloc();
    pool.Free(pRecord);
    // The pointer does belong to the pool, so the ownership check passes and the second check, on
    // the record's live mark, has to catch the repeated release.
    EXPECT_XASSERT(pool.Free(pRecord), "MemoryTraceIsLive(pHeader)");
    other.Free(pForeign);
    DebugOutputCapture capture;   // the pool still holds the record the bad release left out
    pool.Dispose();
    other.Dispose();
}

// Game-lifetime pools are disposed and initialised again: the new pool must not hand out items of
// the blocks the last one released (the address sanitizer sees any use of them).
TEST_F(XTypedAllocatorTest, InitializeAfterDisposeStartsFromNothing)
{
    XTypedAllocator<Plain> pool;
    pool.Initialize(2);
    pool.Free(pool.Alloc());
    pool.Dispose();
    EXPECT_EQ(pool.mPool.mpFreeList, nullptr);
    EXPECT_EQ(pool.mPool.mpTraceList, nullptr);
    EXPECT_EQ(pool.mPool.mpBlockList, nullptr);

    pool.Initialize(2);
    // Four records need two blocks again, so both the first block and growth are tried after the
    // restart. Writing to each record touches its memory, which a leftover pointer would not
    // survive.
    Plain* records[4];
    for (Plain*& pRecord : records)
    {
        pRecord = pool.Alloc();
        pRecord->mSecond = 1;
    }
    for (Plain* pRecord : records)
        pool.Free(pRecord);
    pool.Dispose();
}

TEST_F(XTypedAllocatorTest, DisposeReportsRecordsStillOutAndReleasesThem)
{
    XTypedAllocator<Plain> pool;
    pool.Initialize(2);
    pool.Alloc();
    pool.Alloc();
    pool.Alloc();
    DebugOutputCapture capture;
    pool.Dispose();
    EXPECT_NE(capture.Text().find("Memory Leaks Detected In XTypedAllocator"), std::string::npos);
    // First and last match are the same place, so the heading appears once although three records
    // in two blocks were still out.
    EXPECT_EQ(capture.Text().find("Memory Leaks Detected In XTypedAllocator"),
              capture.Text().rfind("Memory Leaks Detected In XTypedAllocator"));
    EXPECT_EQ(pool.GetLiveCount(), 0);
}

}   // namespace
