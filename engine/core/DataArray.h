// Handle pools: fixed-capacity pools of records named by 32-bit ids instead of pointers.
#pragma once

#include "core/XAssert.h"
#include "core/XMemory.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

// Slot index in the low 16 bits, the serial (never 0) in the high 16 bits.
typedef uint32_t DataId;
constexpr DataId DATAID_NULL = 0;
constexpr int DATA_ARRAY_MAX_SIZE = 0x10000;

// Every live pool hands out serials from a range of its own, so an id of one pool never names a
// record of another, whatever their names. A range carries on past every serial the pools before
// held in it, so ids of a disposed pool do not resolve in the next; within its range a pool's
// serial wraps. The first range taken is 0xD000..0xD7FF.
constexpr int DATA_ARRAY_SERIAL_RANGES = 32;                                     // live pools at most
constexpr int DATA_ARRAY_SERIAL_RANGE_SIZE = 0x10000 / DATA_ARRAY_SERIAL_RANGES;
int DataArrayTakeSerialRange(int* pFirstSerial);       // the range; its next serial into *pFirstSerial
void DataArrayReturnSerialRange(int range, int nextSerial);

// The serial after this one in its range; never 0.
inline int DataArraySerialAfter(int serial)
{
    int next = serial + 1;
    if (next % DATA_ARRAY_SERIAL_RANGE_SIZE == 0)
        next -= DATA_ARRAY_SERIAL_RANGE_SIZE;
    return next == 0 ? 1 : next;
}

template <typename T> struct DataArray;
template <typename T> void DataArrayDispose(DataArray<T>* pArray);

template <typename T>
struct DataArray
{
    DataArray() = default;
    ~DataArray() { DataArrayDispose(this); }
    DataArray(const DataArray&) = delete;
    DataArray& operator=(const DataArray&) = delete;

    uint8_t* mpBlock = nullptr;     // mMaxSize slots; null while not initialised
    int mMaxUsedCount = 0;          // slots at or beyond it were never handed out since the last reset
    int mMaxSize = 0;
    int mFreeListHead = 0;          // first free slot below mMaxUsedCount, or mMaxUsedCount when none
    int mUsedCount = 0;
    int mNextSerial = 1;            // 1 .. 0xFFFF, inside mSerialRange
    const char* mpName = nullptr;   // not copied: the text must outlive the pool's initialisation
    int mSerialRange = -1;          // while initialised
};

// A slot is the record, then its id word on a 4-byte boundary, padded so the next record is aligned.
// A free slot's id word links to the next free slot (at most 0xFFFF, never a live id). The last one
// links to itself rather than to the slot count, which at the full 65536 slots would read as live.
template <typename T>
struct DataArraySlot
{
    static_assert(alignof(T) <= 16, "pool blocks are 16-byte aligned");
    static constexpr size_t ALIGN = alignof(T) > alignof(uint32_t) ? alignof(T) : alignof(uint32_t);
    static constexpr size_t ID_OFFSET = (sizeof(T) + alignof(uint32_t) - 1) & ~(alignof(uint32_t) - 1);
    static constexpr size_t SIZE = (ID_OFFSET + sizeof(uint32_t) + ALIGN - 1) & ~(ALIGN - 1);
};

template <typename T>
uint32_t* DataArrayIdWord(const T* pRecord)
{
    return (uint32_t*)((uint8_t*)pRecord + DataArraySlot<T>::ID_OFFSET);
}

template <typename T>
T* DataArrayRecordAt(const DataArray<T>* pArray, int index)
{
    return (T*)(pArray->mpBlock + (size_t)index * DataArraySlot<T>::SIZE);
}

template <typename T>
DataId DataArrayGetId(const T* pRecord)
{
    return *DataArrayIdWord(pRecord);
}

template <typename T>
void DataArrayInitialize(DataArray<T>* pArray, int maxSize, const char* pName)
{
    XASSERT_CHECK(pArray->mpBlock == NULL, "mpBlock == NULL", "");
    XASSERT_CHECK(maxSize <= DATA_ARRAY_MAX_SIZE, "maxSize <= DATA_ARRAY_MAX_SIZE", "");
    XASSERT(maxSize > 0 && pName != NULL);
    size_t bytes = (size_t)maxSize * DataArraySlot<T>::SIZE;
    XASSERT(bytes <= INT_MAX);
    pArray->mSerialRange = DataArrayTakeSerialRange(&pArray->mNextSerial);
    pArray->mpBlock = (uint8_t*)XMalloc((int)bytes);
    pArray->mMaxSize = maxSize;
    pArray->mpName = pName;
}

// The last freed slot below the mark, else the slot at the mark, which moves up.
template <typename T>
int DataArrayTakeSlot(DataArray<T>* pArray)
{
    int index = pArray->mFreeListHead;
    if (index == pArray->mMaxUsedCount)
    {
        pArray->mMaxUsedCount = index + 1;
        pArray->mFreeListHead = index + 1;
        return index;
    }
    uint32_t link = *DataArrayIdWord(DataArrayRecordAt(pArray, index));
    pArray->mFreeListHead = link == (uint32_t)index ? pArray->mMaxUsedCount : (int)link;
    return index;
}

template <typename T>
T* DataArrayAlloc(DataArray<T>* pArray)
{
    XASSERT_CHECK(pArray->mUsedCount < pArray->mMaxSize, "mUsedCount < mMaxSize", "");
    XASSERT_CHECK(pArray->mFreeListHead <= pArray->mMaxUsedCount, "mFreeListHead <= mMaxUsedCount", "");
    int index = DataArrayTakeSlot(pArray);
    T* pRecord = DataArrayRecordAt(pArray, index);
    memset((void*)pRecord, 0, sizeof(T));
    new (pRecord) T();
    *DataArrayIdWord(pRecord) = (uint32_t)index | (uint32_t)pArray->mNextSerial << 16;
    pArray->mNextSerial = DataArraySerialAfter(pArray->mNextSerial);
    pArray->mUsedCount++;
    return pRecord;
}

template <typename T>
T* DataArrayTryToGet(const DataArray<T>* pArray, DataId id)
{
    int index = (int)(id & 0xFFFF);
    if ((id >> 16) == 0 || index >= pArray->mMaxUsedCount)
        return nullptr;
    T* pRecord = DataArrayRecordAt(pArray, index);
    return *DataArrayIdWord(pRecord) == id ? pRecord : nullptr;
}

template <typename T>
T* DataArrayGet(const DataArray<T>* pArray, DataId id)
{
    T* pRecord = DataArrayTryToGet(pArray, id);
    XASSERT_CHECK(pRecord != NULL, "DataArrayTryToGet(id) != NULL", "");
    return pRecord;
}

// Only live records of this pool may be freed: a second free would loop the free list.
template <typename T>
void DataArrayFree(DataArray<T>* pArray, T* pRecord)
{
    XASSERT_CHECK(DataArrayTryToGet(pArray, DataArrayGetId(pRecord)) == pRecord,
                  "DataArrayTryToGet(DataArrayGetId(pRecord)) == pRecord", "");
    int index = (int)(DataArrayGetId(pRecord) & 0xFFFF);
    pRecord->~T();
    memset((void*)pRecord, 0xFD, sizeof(T));
    bool listEmpty = pArray->mFreeListHead == pArray->mMaxUsedCount;
    *DataArrayIdWord(pRecord) = listEmpty ? (uint32_t)index : (uint32_t)pArray->mFreeListHead;
    pArray->mFreeListHead = index;
    pArray->mUsedCount--;
}

// All ones: the walk is over.
template <typename T>
T* DataArrayIterEnd()
{
    return (T*)~(uintptr_t)0;
}

template <typename T>
DataId DataArrayFindUsedId(const DataArray<T>* pArray, int index)
{
    for (; index < pArray->mMaxUsedCount; index++)
    {
        DataId id = *DataArrayIdWord(DataArrayRecordAt(pArray, index));
        if (id > 0xFFFF)
            return id;
    }
    return DATAID_NULL;
}

// Walk by position: null starts it; the cursor's own record may be freed on the way.
template <typename T>
bool IterateNext(const DataArray<T>* pArray, T** ppCursor)
{
    if (*ppCursor == DataArrayIterEnd<T>())
        return false;
    int index = 0;
    if (*ppCursor != nullptr)
        index = (int)(((uint8_t*)*ppCursor - pArray->mpBlock) / DataArraySlot<T>::SIZE) + 1;
    DataId id = DataArrayFindUsedId(pArray, index);
    *ppCursor = id != DATAID_NULL ? DataArrayRecordAt(pArray, (int)(id & 0xFFFF)) : DataArrayIterEnd<T>();
    return id != DATAID_NULL;
}

template <typename T>
DataId DataArrayFirstId(const DataArray<T>* pArray)
{
    return DataArrayFindUsedId(pArray, 0);
}

// Walk by id: *pId moves on before the record is returned, so the caller may free that record
// (and no other) before the next call.
template <typename T>
T* DataArrayNextItemById(const DataArray<T>* pArray, DataId* pId)
{
    T* pRecord = DataArrayGet(pArray, *pId);
    *pId = DataArrayFindUsedId(pArray, (int)(*pId & 0xFFFF) + 1);
    return pRecord;
}

template <typename T>
void DataArrayFreeAll(DataArray<T>* pArray)
{
    DataId id = DataArrayFirstId(pArray);
    while (id != DATAID_NULL)
        DataArrayFree(pArray, DataArrayNextItemById(pArray, &id));
    pArray->mMaxUsedCount = 0;
    pArray->mFreeListHead = 0;
}

template <typename T>
void DataArrayDispose(DataArray<T>* pArray)
{
    if (pArray->mpBlock == nullptr)
        return;
    DataArrayFreeAll(pArray);
    XFree(pArray->mpBlock);
    DataArrayReturnSerialRange(pArray->mSerialRange, pArray->mNextSerial);
    pArray->mSerialRange = -1;
    pArray->mpBlock = nullptr;
    pArray->mMaxSize = 0;
    pArray->mUsedCount = 0;
    pArray->mpName = nullptr;
}
