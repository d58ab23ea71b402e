#include "XAllocator.h"

#include "XAssert.h"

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
    Grow();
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

// Whether p lies in the block's item area; *pIsItem: whether it is an item's caller pointer.
static bool sXAllocatorBlockHolds(const void* pBlock, uintptr_t p, size_t stride, size_t area, bool* pIsItem)
{
    uintptr_t first = (uintptr_t)pBlock + XALLOCATOR_BLOCK_LINK_SIZE;
    if (p < first || p - first >= area)
        return false;
    // A block is below the heap's limit, so the offset fits the faster 32-bit division.
    *pIsItem = (uint32_t)(p - first) % (uint32_t)stride == (uint32_t)MEMORY_TRACE_HEADER_SIZE;
    return true;
}

// Items are mostly released in runs from one block, so the block of the last check goes first:
// a pool of many blocks does not walk its whole block list for every release.
bool XAllocator::IsPointerFromAllocator(const void* pItem) const
{
    if (mItemSize < (int)sizeof(void*))
        return false;
    size_t stride = sXAllocatorItemStride(mItemSize);
    size_t area = stride * (size_t)mGrowCount;
    uintptr_t p = (uintptr_t)pItem;
    bool isItem = false;
    if (mpLastBlock != nullptr && sXAllocatorBlockHolds(mpLastBlock, p, stride, area, &isItem))
        return isItem;
    for (const void* pBlock = mpBlockList; pBlock != nullptr; pBlock = sXAllocatorOlderBlock(pBlock))
    {
        if (sXAllocatorBlockHolds(pBlock, p, stride, area, &isItem))
        {
            mpLastBlock = pBlock;
            return isItem;
        }
    }
    return false;
}

void XAllocator::Dispose(const char* leakName)
{
    MemoryTraceReportLeaks(mpTraceList, leakName);
    void* pBlock = mpBlockList;
    while (pBlock != nullptr)
    {
        void* pOlder = sXAllocatorOlderBlock(pBlock);
        XFree(pBlock);
        pBlock = pOlder;
    }
    *this = XAllocator{};
}
