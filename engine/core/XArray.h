// Arrays whose capacity is fixed when they are made: running out is an assertion, never a copy.
#pragma once

#include "core/XAlloc.h"
#include "core/XAssert.h"

#include <cstring>
#include <cstddef>
#include <new>

template <typename T>
class XArray
{
public:
    XArray() = default;

    explicit XArray(int capacity)
    {
        XASSERT(capacity >= 0);
        mpData = capacity > 0 ? (T*)XAllocZero(StorageSize(capacity)) : nullptr;
        mSizeReserved = capacity;
    }

    ~XArray() { Release(); }

    XArray(const XArray&) = delete;
    XArray& operator=(const XArray&) = delete;

    // An empty array gets its capacity by taking over a new one: array = XArray<T>(n).
    XArray(XArray&& other) noexcept { TakeOver(other); }

    XArray& operator=(XArray&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            TakeOver(other);
        }
        return *this;
    }

    int GetSize() const { return mSize; }
    int GetSizeReserved() const { return mSizeReserved; }

    // Added elements start zeroed and default-constructed; dropped ones are destroyed and read 0xFD.
    void SetSize(int size_arg)
    {
        XASSERT(size_arg >= 0 && size_arg <= mSizeReserved);
        for (int i = mSize; i < size_arg; i++)
        {
            memset((void*)&mpData[i], 0, sizeof(T));
            new (&mpData[i]) T();
        }
        Destroy(size_arg, mSize);
        mSize = size_arg;
    }

    void Append(const T& value)
    {
        XASSERT(mSize < mSizeReserved);
        new (&mpData[mSize]) T(value);
        mSize++;
    }

    // Not cleared: a slot never used reads zero, one used and cleared reads 0xFD until constructed over.
    T& Alloc()
    {
        XASSERT(mSize < mSizeReserved);
        T* pElement = new (&mpData[mSize]) T;
        mSize++;
        return *pElement;
    }

    T& operator[](int index) { return GetAt(index); }
    const T& operator[](int index) const { return GetAt(index); }

    T& GetAt(int index)
    {
        XASSERT(index >= 0 && index < mSize);
        return mpData[index];
    }

    const T& GetAt(int index) const
    {
        XASSERT(index >= 0 && index < mSize);
        return mpData[index];
    }

    void Clear()
    {
        Destroy(0, mSize);
        mSize = 0;
    }

    T* mpData = nullptr;
    int mSize = 0;
    int mSizeReserved = 0;

private:
    static int StorageSize(int count) { return (int)((size_t)count * sizeof(T)); }

    void Destroy(int from, int to)
    {
        for (int i = from; i < to; i++)
        {
            mpData[i].~T();
            memset((void*)&mpData[i], 0xFD, sizeof(T));
        }
    }

    // Arrays of static lifetime die after the allocator, which has already taken their storage back.
    void Release()
    {
        if (mpData == nullptr || XAllocIsDisposed())
            return;
        Clear();
        XAllocFree(mpData, StorageSize(mSizeReserved));
        mpData = nullptr;
        mSizeReserved = 0;
    }

    void TakeOver(XArray& other)
    {
        mpData = other.mpData;
        mSize = other.mSize;
        mSizeReserved = other.mSizeReserved;
        other.mpData = nullptr;
        other.mSize = 0;
        other.mSizeReserved = 0;
    }
};
