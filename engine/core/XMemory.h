// The guarded heap: the engine's only source of heap memory, and the memory trace every pool shares.
#pragma once

#include "XCallStack.h"

#include <cstdint>

// Memory marks read in a debugger and checked on release.
constexpr uint8_t MEMORY_GUARD_MARK = 0xEA;   // guard bytes around heap blocks
constexpr uint8_t MEMORY_LIVE_MARK = 0xCB;    // a tracking header on a trace list
constexpr uint8_t MEMORY_FRESH_MARK = 0xCD;   // first 4 bytes of a fresh pool item
constexpr uint8_t MEMORY_FREED_MARK = 0xFD;   // released memory

// Heads every heap block and pool item. Aligned so the data behind it stays 16-byte aligned.
struct alignas(16) MemoryTraceHeader
{
    MemoryTraceHeader* mpNext;   // older header; while a pool item is free, the free-list link
    MemoryTraceHeader* mpPrev;   // newer header; null for the list's first
    XCallStack mCallStack;       // frame count 0: no stack is recorded
    uint32_t mMark;              // MEMORY_LIVE_MARK bytes while listed, MEMORY_FREED_MARK bytes after
};

constexpr int MEMORY_TRACE_HEADER_SIZE = (int)sizeof(MemoryTraceHeader);
// Size word and front guard before the caller's data; the back guard after it.
constexpr int MEMORY_GUARD_SIZE = 16;
constexpr int MEMORY_DATA_OFFSET = MEMORY_TRACE_HEADER_SIZE + MEMORY_GUARD_SIZE;   // from a block's start
constexpr int MEMORY_FRAME_SIZE = MEMORY_DATA_OFFSET + MEMORY_GUARD_SIZE;          // bytes added per block

void XMemoryInitForApp();
void XMemoryDisposeForApp();   // reports leaks as "XMemory" and releases every block still out

void* XMalloc(int size);            // 1 .. 99,999,999 bytes, 16-byte aligned, not initialised
void* XMallocZero(int size);
void* XMallocOrNull(int size);      // null for size 0
void* XMallocZeroOrNull(int size);
void XFree(void* p);                // null is ignored
// Blocks XMalloc has handed out since the program started: tests bound a routine's allocations.
int64_t XMemoryGetAllocCount();

// A trace list is a pointer to its newest header, null when empty.
void MemoryTraceAdd(MemoryTraceHeader** ppList, MemoryTraceHeader* pHeader);
void MemoryTraceRemove(MemoryTraceHeader** ppList, MemoryTraceHeader* pHeader);
// True while the header is on a trace list; reads a header that may already have been released, so
// the address sanitizer lets this read through for the check to report a double release. Inline:
// every release asks it.
__attribute__((no_sanitize_address)) inline bool MemoryTraceIsLive(const MemoryTraceHeader* pHeader)
{
    return pHeader->mMark == 0x01010101u * MEMORY_LIVE_MARK;
}
// A banner on the debugger output when the list is not empty.
void MemoryTraceReportLeaks(const MemoryTraceHeader* pFirst, const char* name);
