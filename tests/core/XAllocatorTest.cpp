/*
 * Checks one fixed-size pool directly: where its items lie, how they are marked, and which
 * pointers and sizes it refuses. The pool takes blocks of several items from the heap, links the
 * blocks through their first word and hands items out from a free list, last released first.
 * Releasing checks the pointer, the size and the item's trace header, and a refused call must
 * leave the live count as it was. The tests compute item addresses themselves, so they depend on
 * the block layout.
 */
#include "core/XAllocator.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstring>
#include <set>
#include <string>

namespace
{

constexpr int GROW_COUNT = 4;
// Deliberately not a multiple of 16: the data takes 32 bytes in the block, while 25 is already too
// large a request.
constexpr int ITEM_SIZE = 24;
// Item data is padded to 16 bytes.
constexpr int ITEM_STRIDE = MEMORY_TRACE_HEADER_SIZE + 32;

// A small pool per test, disposed when the test ends.
class XAllocatorPool : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        // The base set-up comes first and the base tear-down last, so the pool has returned its
        // blocks before the fixture's leak check.
        mPool = XAllocator{};
        mPool.Initialize(GROW_COUNT, ITEM_SIZE);
    }
    void TearDown() override
    {
        mPool.Dispose();
        MemoryFixture::TearDown();
    }
    uint8_t* Item(const void* pBlock, int index)
    {
        // A block is its link, then GROW_COUNT slots, each a trace header followed by padded data.
        // Index 3 therefore lies three strides plus one header after the link. GROW_COUNT itself
        // gives the address one slot past the end, useful only for comparing.
        return (uint8_t*)pBlock + XALLOCATOR_BLOCK_LINK_SIZE + ITEM_STRIDE * index + MEMORY_TRACE_HEADER_SIZE;
    }
    int BlockCount()
    {
        int count = 0;
        // The first word of a block points to the next one, and null ends the list.
        for (void* pBlock = mPool.mpBlockList; pBlock != nullptr; pBlock = *(void**)pBlock)
            count++;
        return count;
    }

    XAllocator mPool;
};

TEST_F(XAllocatorPool, ItemsComeFromTheEndOfAFreshBlock)
{
    void* pFirst = mPool.Alloc(ITEM_SIZE);
    void* pSecond = mPool.Alloc(ITEM_SIZE);
    // A fresh block is used from its highest slot down: index 3 first, then index 2.
    EXPECT_EQ(pFirst, Item(mPool.mpBlockList, GROW_COUNT - 1));
    EXPECT_EQ(pSecond, Item(mPool.mpBlockList, GROW_COUNT - 2));
    EXPECT_EQ((uintptr_t)pFirst % 16, 0u);
    EXPECT_EQ(mPool.mLiveCount, 2);
    mPool.Free(pFirst, ITEM_SIZE);
    mPool.Free(pSecond, ITEM_SIZE);
    EXPECT_EQ(mPool.mLiveCount, 0);
}

TEST_F(XAllocatorPool, FreshZeroedAndReleasedMarks)
{
    uint8_t* pFresh = (uint8_t*)mPool.Alloc(ITEM_SIZE);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(pFresh[i], 0xCD);
    memset(pFresh, 0x11, ITEM_SIZE);
    mPool.Free(pFresh, 10);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(pFresh[i], 0xFD) << "byte " << i;
    EXPECT_EQ(pFresh[10], 0x11) << "only the given size is marked";
    // The header reads released except its first word, now the free-list link.
    const uint8_t* pHeader = pFresh - MEMORY_TRACE_HEADER_SIZE;
    for (int i = (int)sizeof(void*); i < MEMORY_TRACE_HEADER_SIZE; i++)
        ASSERT_EQ(pHeader[i], 0xFD) << "header byte " << i;

    // The item still holds ten 0xFD bytes and fourteen 0x11 bytes from above, so the zeroes must
    // come from this call.
    uint8_t* pZeroed = (uint8_t*)mPool.AllocZero(ITEM_SIZE);
    EXPECT_EQ(pZeroed, pFresh) << "last freed, first reused";
    for (int i = 0; i < ITEM_SIZE; i++)
        EXPECT_EQ(pZeroed[i], 0) << "byte " << i;
    mPool.Free(pZeroed, ITEM_SIZE);
}

TEST_F(XAllocatorPool, GrowsByWholeBlocksWhenEmpty)
{
    void* pItems[GROW_COUNT + 1];
    for (void*& pItem : pItems)
        pItem = mPool.Alloc(ITEM_SIZE);
    EXPECT_EQ(BlockCount(), 2);
    // Four items use up the first block. The fifth comes from a new one, which is put at the head
    // of the list.
    EXPECT_EQ(pItems[GROW_COUNT], Item(mPool.mpBlockList, GROW_COUNT - 1));
    std::set<void*> distinct(std::begin(pItems), std::end(pItems));
    EXPECT_EQ(distinct.size(), (size_t)GROW_COUNT + 1);
    for (void* pItem : pItems)
        mPool.Free(pItem, ITEM_SIZE);
    EXPECT_EQ(BlockCount(), 2) << "blocks stay until the pool is disposed";
}

TEST_F(XAllocatorPool, RecognisesOnlyItsOwnItemPointers)
{
    XAllocator other{};
    // Configured exactly like mPool, so that only the addresses can tell the two pools' items
    // apart.
    other.Initialize(GROW_COUNT, ITEM_SIZE);
    uint8_t* pItem = (uint8_t*)mPool.Alloc(ITEM_SIZE);
    void* pOtherItem = other.Alloc(ITEM_SIZE);
    void* pHeap = XMalloc(ITEM_SIZE);

    struct Case
    {
        const char* mLabel;
        const void* mPointer;
        bool mExpected;
    };
    const Case cases[] = {
        {"an item", pItem, true},
        {"an item never handed out", Item(mPool.mpBlockList, 0), true},
        {"inside an item", pItem + 1, false},
        {"an item's header", pItem - MEMORY_TRACE_HEADER_SIZE, false},
        {"another pool's item", pOtherItem, false},
        {"a heap block", pHeap, false},
        {"null", nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(mPool.IsPointerFromAllocator(c.mPointer), c.mExpected);
    }
    EXPECT_XASSERT(mPool.Free(pOtherItem, ITEM_SIZE), "IsPointerFromAllocator(pItem)");
    // Sixteen bytes in is still aligned, so alignment alone cannot pass for an item's start.
    EXPECT_XASSERT(mPool.Free(pItem + 16, ITEM_SIZE), "IsPointerFromAllocator(pItem)");
    EXPECT_EQ(mPool.mLiveCount, 1) << "a refused release changes nothing";

    XFree(pHeap);
    other.Free(pOtherItem, ITEM_SIZE);
    other.Dispose();
    mPool.Free(pItem, ITEM_SIZE);
}

// The check finds a pointer's block by address, whatever order the heap gave the blocks in: every
// item of every block is recognised, and every other place in and around the blocks is refused.
TEST_F(XAllocatorPool, RecognisesItemsOfEveryBlockAndNothingAroundThem)
{
    std::vector<void*> heapBlocks;   // between the pool's blocks, so their order is the heap's
    std::vector<void*> items;
    // Each round takes exactly one block's worth of items, 48 in all for 12 blocks. The heap
    // blocks between them vary from one to three strides, so the pool's blocks are not evenly
    // spaced.
    for (int block = 0; block < 12; block++)
    {
        heapBlocks.push_back(XMalloc(ITEM_STRIDE * (1 + block % 3)));
        for (int i = 0; i < GROW_COUNT; i++)
            items.push_back(mPool.Alloc(ITEM_SIZE));
    }
    ASSERT_EQ(BlockCount(), 12);
    for (void* pBlock = mPool.mpBlockList; pBlock != nullptr; pBlock = *(void**)pBlock)
    {
        uint8_t* pArea = (uint8_t*)pBlock + XALLOCATOR_BLOCK_LINK_SIZE;
        for (int i = 0; i < GROW_COUNT; i++)
            EXPECT_TRUE(mPool.IsPointerFromAllocator(Item(pBlock, i)));
        // The slot past the last is a whole number of strides from a real item, so the check needs
        // the block's bounds as well as the spacing.
        struct Case
        {
            const char* mLabel;
            const void* mPointer;
        } refused[] = {
            {"the block's link", pBlock},
            {"the first item's header", pArea},
            {"just before the first item", Item(pBlock, 0) - 1},
            {"just after an item's start", Item(pBlock, 1) + 1},
            {"where an item past the last would be", Item(pBlock, GROW_COUNT)},
            {"the area's last byte", pArea + ITEM_STRIDE * GROW_COUNT - 1},
        };
        for (const Case& c : refused)
        {
            SCOPED_TRACE(c.mLabel);
            EXPECT_FALSE(mPool.IsPointerFromAllocator(c.mPointer));
        }
    }
    for (void* pHeap : heapBlocks)
    {
        EXPECT_FALSE(mPool.IsPointerFromAllocator(pHeap));
        XFree(pHeap);
    }
    for (void* pItem : items)
        mPool.Free(pItem, ITEM_SIZE);
}

TEST_F(XAllocatorPool, SecondReleaseIsRefusedAndThePoolStaysSound)
{
    void* pItem = mPool.Alloc(ITEM_SIZE);
    void* pKept = mPool.Alloc(ITEM_SIZE);
    mPool.Free(pItem, ITEM_SIZE);
    // The address is still that of a real item and passes the ownership check; only the header,
    // marked by the first release, shows that it is no longer live.
    EXPECT_XASSERT(mPool.Free(pItem, ITEM_SIZE), "MemoryTraceIsLive(pHeader)");
    EXPECT_EQ(mPool.mLiveCount, 1);
    // The item is on the free list once: two allocations give two different items.
    void* pA = mPool.Alloc(ITEM_SIZE);
    void* pB = mPool.Alloc(ITEM_SIZE);
    EXPECT_EQ(pA, pItem);
    EXPECT_NE(pB, pItem);
    for (void* p : {pA, pB, pKept})
        mPool.Free(p, ITEM_SIZE);
}

TEST_F(XAllocatorPool, SizesOutsideTheItemAreRefused)
{
    void* pItem = mPool.Alloc(ITEM_SIZE);
    EXPECT_XASSERT(mPool.Alloc(-1), "size >= 0 && size <= mItemSize");
    EXPECT_XASSERT(mPool.AllocZero(-16), "size >= 0 && size <= mItemSize");
    EXPECT_XASSERT(mPool.AllocZero(ITEM_SIZE + 1), "size >= 0 && size <= mItemSize");
    EXPECT_XASSERT(mPool.Free(pItem, -1), "size >= 0 && size <= mItemSize");
    EXPECT_XASSERT(mPool.Free(pItem, ITEM_SIZE + 1), "size >= 0 && size <= mItemSize");
    EXPECT_EQ(mPool.mLiveCount, 1);
    mPool.Free(pItem, ITEM_SIZE);
}

TEST_F(XAllocatorPool, ConfigurationErrorsAssert)
{
    XAllocator bad{};
    EXPECT_XASSERT(bad.Initialize(GROW_COUNT, (int)sizeof(void*) - 1), "itemSize_arg >= (int)sizeof(void*)");
    EXPECT_XASSERT(bad.Initialize(0, ITEM_SIZE), "mGrowCount > 0");
    // The total is at least 2 to the power 40 bytes, beyond a 32-bit int, so it has to be reckoned
    // in a wider type for this check to be dependable.
    EXPECT_XASSERT(bad.Initialize(1 << 20, 1 << 20), "bytes < 100000000");
    // Each check comes before the allocation, so a refused configuration leaves nothing to
    // dispose.
    EXPECT_EQ(bad.mpBlockList, nullptr);
}

TEST_F(XAllocatorPool, DisposeReportsLeaksOnceAndEmptiesThePool)
{
    mPool.Alloc(ITEM_SIZE);
    mPool.Alloc(ITEM_SIZE);
    DebugOutputCapture capture;
    mPool.Dispose("TestPool");
    // Two items are leaked but the banner appears once. TearDown disposes this pool again, so
    // disposing an emptied pool must be harmless.
    EXPECT_EQ(capture.Text(), MemoryLeakBanner("TestPool"));
    EXPECT_EQ(mPool.mpBlockList, nullptr);
    EXPECT_EQ(mPool.mpFreeList, nullptr);
    EXPECT_EQ(mPool.mpTraceList, nullptr);
    EXPECT_EQ(mPool.mLiveCount, 0);
}

} // namespace
