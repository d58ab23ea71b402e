// Pool of fixed-size items carved from guarded heap blocks; each item carries a trace header.
#pragma once

#include "XMemory.h"

// A storage block starts with the link to the older block, padded so items stay 16-byte aligned.
constexpr int XALLOCATOR_BLOCK_LINK_SIZE = (int)((sizeof(void*) + 15) / 16 * 16);
// mItemSize of the small-block allocator's pass-through class: every request goes to XMalloc.
constexpr int XALLOCATOR_PASS_THROUGH = -1;

// Plain data: an all-zero XAllocator is an uninitialised pool, so globals need no constructor.
struct XAllocator
{
    MemoryTraceHeader* mpFreeList;   // linked through mpNext
    void* mpBlockList;               // newest block; its first word links to the older one
    int mGrowCount;                  // items added per Grow
    int mLiveCount;                  // items handed out and not yet freed
    int mItemSize;                   // bytes of caller data per item, or XALLOCATOR_PASS_THROUGH
    MemoryTraceHeader* mpTraceList;  // live items
    // The item areas of the blocks in ascending address order: a release finds its block by binary
    // search instead of walking the block list. Heap storage, doubled when full.
    uintptr_t* mpAreaStarts;
    int mAreaCount;
    int mAreaCapacity;
    mutable uintptr_t mLastArea;     // where the last checked pointer lay; releases come in runs
    uint64_t mStrideReciprocal;      // 2^64 / item stride, rounded up: offsets are tested without a division

    void Initialize(int growCount, int itemSize_arg);   // takes the first block at once
    void Grow();
    void* Alloc(int size);       // size <= mItemSize; the first 4 bytes read 0xCD
    void* AllocZero(int size);   // the first size bytes read 0
    void Free(void* pItem, int size);   // size as allocated: that many bytes are filled with 0xFD
    // Free in two steps, for owners that destroy the item between them: the checks, then the release.
    void CheckFree(const void* pItem, int size) const;
    void ReleaseChecked(void* pItem, int size);
    bool IsPointerFromAllocator(const void* pItem) const;
    // Reports leaks under leakName, then releases every block; the pool is all zero again.
    void Dispose(const char* leakName = "XAllocator");

private:
    void* AllocItem(int size);
};
