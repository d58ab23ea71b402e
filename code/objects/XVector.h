// The physics' growable array: storage doubles when full. Zeroed it is empty and unusable until
// VectorInitialize. Owners remove an element by moving the last one into its slot.
#pragma once

#include "core/XAssert.h"
#include "core/XMemory.h"

#include <cstdint>
#include <cstring>

template <typename T>
struct XVector
{
    T* mpArray = nullptr;
    int32_t mCount = 0;
    int32_t mCapacity = 0;

    void VectorInitialize(int n)
    {
        XASSERT_CHECK(mpArray == nullptr, "mpArray == NULL", "");
        XASSERT_CHECK(mCapacity == 0, "mCapacity == 0", "");
        XASSERT_CHECK(mCount == 0, "mCount == 0", "");
        mpArray = (T*)XMalloc((int)(n * sizeof(T)));
        mCapacity = n;
    }

    // The next element, not cleared.
    T* VectorAlloc()
    {
        XASSERT(mCapacity > 0);
        if (mCount == mCapacity)
        {
            T* pGrown = (T*)XMalloc((int)(2 * mCapacity * sizeof(T)));
            memcpy((void*)pGrown, mpArray, mCount * sizeof(T));
            XFree(mpArray);
            mpArray = pGrown;
            mCapacity *= 2;
        }
        return &mpArray[mCount++];
    }

    void VectorRemoveSwap(int index)
    {
        (*this)[index] = mpArray[mCount - 1];
        mCount--;
    }

    T& operator[](int index)
    {
        XASSERT(index >= 0);
        XASSERT(index < mCount);
        XASSERT(mpArray);
        return mpArray[index];
    }

    const T& operator[](int index) const { return const_cast<XVector*>(this)->operator[](index); }

    // The count is left as it was.
    void VectorDispose()
    {
        XASSERT(mpArray != NULL);
        XASSERT(mCapacity != 0);
        XFree(mpArray);
        mpArray = nullptr;
        mCapacity = 0;
    }
};
