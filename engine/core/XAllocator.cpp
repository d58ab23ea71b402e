#include "XAllocator.h"

#include "XAssert.h"

#include <algorithm>
#include <cstring>

// Item data is rounded up to 16 bytes so every item's data stays 16-byte aligned.
static size_t sXAllocatorItemStride(int itemSize)
{
    return (size_t)MEMORY_TRACE_HEADER_SIZE + (((size_t)itemSize + 15) & ~(size_t)15);
}

static MemoryTraceHeader* sXAllocatorHeader(const void* pItem)
{
    return (MemoryTraceHeader*)((const uint8_t*)pItem - MEMORY_TRACE_HEADER_SIZE);
}

static void* sXAllocatorOlderBlock(const void* pBlock)
{
    void* pOlder;
    memcpy(&pOlder, pBlock, sizeof(pOlder));
    return pOlder;
}

void XAllocator::Initialize(int growCount, int itemSize_arg)
{
    XASSERT(itemSize_arg >= (int)sizeof(void*));
    *this = XAllocator{};
    mGrowCount = growCount;
    mItemSize = itemSize_arg;
    mStrideReciprocal = UINT64_MAX / sXAllocatorItemStride(itemSize_arg) + 1;
    Grow();
}

// Keeps the item areas sorted; the index grows by doubling, once per many blocks.
static void sXAllocatorIndexArea(XAllocator* pAllocator, uintptr_t areaStart)
{
    if (pAllocator->mAreaCount == pAllocator->mAreaCapacity)
    {
        int capacity = pAllocator->mAreaCapacity > 0 ? 2 * pAllocator->mAreaCapacity : 8;
        uintptr_t* pStarts = (uintptr_t*)XMalloc(capacity * (int)sizeof(uintptr_t));
        if (pAllocator->mAreaCount > 0)
            memcpy(pStarts, pAllocator->mpAreaStarts, (size_t)pAllocator->mAreaCount * sizeof(uintptr_t));
        XFree(pAllocator->mpAreaStarts);
        pAllocator->mpAreaStarts = pStarts;
        pAllocator->mAreaCapacity = capacity;
    }
    uintptr_t* pEnd = pAllocator->mpAreaStarts + pAllocator->mAreaCount;
    uintptr_t* pAt = std::upper_bound(pAllocator->mpAreaStarts, pEnd, areaStart);
    memmove(pAt + 1, pAt, (size_t)(pEnd - pAt) * sizeof(uintptr_t));
    *pAt = areaStart;
    pAllocator->mAreaCount++;
}

void XAllocator::Grow()
{
    XASSERT(mGrowCount > 0);
    XASSERT(mItemSize >= (int)sizeof(void*));
    size_t stride = sXAllocatorItemStride(mItemSize);
    size_t bytes = stride * (size_t)mGrowCount + XALLOCATOR_BLOCK_LINK_SIZE;
    XASSERTMSG(bytes < 100000000, "XAllocator::Grow: block too large for the heap");
    uint8_t* pBlock = (uint8_t*)XMalloc((int)bytes);
    memcpy(pBlock, &mpBlockList, sizeof(mpBlockList));
    mpBlockList = pBlock;

    // Items never handed out read as released; the last item of the block is handed out first.
    uint8_t* pItems = pBlock + XALLOCATOR_BLOCK_LINK_SIZE;
    sXAllocatorIndexArea(this, (uintptr_t)pItems);
    mLastArea = (uintptr_t)pItems;
    memset(pItems, MEMORY_FREED_MARK, stride * (size_t)mGrowCount);
    for (int i = 0; i < mGrowCount; i++)
    {
        MemoryTraceHeader* pHeader = (MemoryTraceHeader*)(pItems + stride * (size_t)i);
        pHeader->mpNext = mpFreeList;
        mpFreeList = pHeader;
    }
}

void* XAllocator::AllocItem(int size)
{
    XASSERT(size >= 0 && size <= mItemSize);
    if (mpFreeList == nullptr)
        Grow();
    MemoryTraceHeader* pHeader = mpFreeList;
    mpFreeList = pHeader->mpNext;
    MemoryTraceAdd(&mpTraceList, pHeader);
    mLiveCount++;
    return (uint8_t*)pHeader + MEMORY_TRACE_HEADER_SIZE;
}

void* XAllocator::Alloc(int size)
{
    if (mItemSize == XALLOCATOR_PASS_THROUGH)
    {
        mLiveCount++;
        return XMalloc(size);
    }
    void* pItem = AllocItem(size);
    memset(pItem, MEMORY_FRESH_MARK, 4);
    return pItem;
}

void* XAllocator::AllocZero(int size)
{
    if (mItemSize == XALLOCATOR_PASS_THROUGH)
    {
        mLiveCount++;
        return XMallocZero(size);
    }
    void* pItem = AllocItem(size);
    memset(pItem, 0, (size_t)size);
    return pItem;
}

void XAllocator::Free(void* pItem, int size)
{
    if (mItemSize == XALLOCATOR_PASS_THROUGH)
    {
        XFree(pItem);
        mLiveCount--;
        return;
    }
    CheckFree(pItem, size);
    ReleaseChecked(pItem, size);
}

// Every check comes before the first change, so a bad release leaves the pool intact.
void XAllocator::CheckFree(const void* pItem, int size) const
{
    XASSERT(size >= 0 && size <= mItemSize);
    XASSERT(IsPointerFromAllocator(pItem));
    const MemoryTraceHeader* pHeader = sXAllocatorHeader(pItem);
    XASSERTMSG(MemoryTraceIsLive(pHeader), "item already released");
}

void XAllocator::ReleaseChecked(void* pItem, int size)
{
    MemoryTraceHeader* pHeader = sXAllocatorHeader(pItem);
    mLiveCount--;
    memset(pItem, MEMORY_FREED_MARK, (size_t)size);
    MemoryTraceRemove(&mpTraceList, pHeader);
    pHeader->mpNext = mpFreeList;
    mpFreeList = pHeader;
}

// The last of the ascending starts at or below p, or the first when none is. Branch-free: a release
// that misses the last block can come from any block, so a branch per step would be mispredicted
// half the time.
static const uintptr_t* sXAllocatorLastAreaAtOrBelow(const uintptr_t* pStarts, int count, uintptr_t p)
{
    while (count > 1)
    {
        int half = count / 2;
        pStarts = pStarts[half] <= p ? pStarts + half : pStarts;
        count -= half;
    }
    return pStarts;
}

// A caller pointer lies one trace header past an item's start, and items follow each other at the
// stride: the offset from the area's start less a header must be a multiple of the stride. For
// offsets below 2^32, n is a multiple of d exactly when n * ceil(2^64 / d), taken modulo 2^64, is
// below ceil(2^64 / d).
bool XAllocator::IsPointerFromAllocator(const void* pItem) const
{
    if (mItemSize < (int)sizeof(void*) || mAreaCount == 0)
        return false;
    uintptr_t p = (uintptr_t)pItem;
    size_t areaSize = sXAllocatorItemStride(mItemSize) * (size_t)mGrowCount;
    if (p - mLastArea >= areaSize)
    {
        uintptr_t area = *sXAllocatorLastAreaAtOrBelow(mpAreaStarts, mAreaCount, p);
        if (area > p || p - area >= areaSize)
            return false;
        mLastArea = area;
    }
    uintptr_t offset = p - mLastArea;
    if (offset < MEMORY_TRACE_HEADER_SIZE)
        return false;
    static_assert(100000000 < UINT32_MAX, "block offsets fit 32 bits");
    return (uint64_t)(offset - MEMORY_TRACE_HEADER_SIZE) * mStrideReciprocal < mStrideReciprocal;
}

void XAllocator::Dispose(const char* leakName)
{
    MemoryTraceReportLeaks(mpTraceList, leakName);
    XFree(mpAreaStarts);
    void* pBlock = mpBlockList;
    while (pBlock != nullptr)
    {
        void* pOlder = sXAllocatorOlderBlock(pBlock);
        XFree(pBlock);
        pBlock = pOlder;
    }
    *this = XAllocator{};
}
