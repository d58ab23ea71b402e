// Pools of records of one type: the pool allocator's blocks and traced items, with the record's
// constructor and destructor run on the way in and out.
#pragma once

#include "core/XAllocator.h"

#include <new>

template <typename T>
struct XTypedAllocator
{
    static_assert(alignof(T) <= 16, "pool items are 16-byte aligned");
    // The free-list link lives in the item's header, but the pool wants room for a pointer.
    static constexpr int ITEM_SIZE = sizeof(T) < sizeof(void*) ? (int)sizeof(void*) : (int)sizeof(T);

    XTypedAllocator() = default;
    XTypedAllocator(const XTypedAllocator&) = delete;
    XTypedAllocator& operator=(const XTypedAllocator&) = delete;

    // Takes the first block of growCount records at once.
    void Initialize(int growCount) { mPool.Initialize(growCount, ITEM_SIZE); }
    void Grow() { mPool.Grow(); }

    // The first 4 bytes read 0xCD until the constructor writes them.
    T* Alloc() { return new (mPool.Alloc((int)sizeof(T))) T; }
    T* AllocZero() { return new (mPool.AllocZero((int)sizeof(T))) T(); }

    // The destructor runs before the record is filled with 0xFD.
    void Free(T* pItem)
    {
        mPool.CheckFree(pItem, (int)sizeof(T));
        pItem->~T();
        mPool.ReleaseChecked(pItem, (int)sizeof(T));
    }

    // Reports leaks as "XTypedAllocator" and releases every block. The free and trace lists are
    // cleared with them, so a later Initialize cannot link new items into released memory.
    void Dispose() { mPool.Dispose("XTypedAllocator"); }

    bool IsPointerFromAllocator(const void* pItem) const { return mPool.IsPointerFromAllocator(pItem); }
    int GetLiveCount() const { return mPool.mLiveCount; }

    XAllocator mPool;
};
