// Records of the game that have constructors, on the engine's guarded heap: the storage is
// zero-filled before the constructor runs, so members the constructor leaves start at zero.
#pragma once

#include "core/XMemory.h"

#include <new>
#include <utility>

template <typename T, typename... Args>
T* GameNew(Args&&... args)
{
    void* pStorage = XMallocZero((int)sizeof(T));
    return new (pStorage) T(std::forward<Args>(args)...);
}

template <typename T>
void GameDelete(T* pRecord)
{
    if (pRecord == nullptr)
        return;
    pRecord->~T();
    XFree(pRecord);
}
