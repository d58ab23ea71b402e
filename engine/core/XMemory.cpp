/*
 * Wraps the C heap so that each block carries a trace header, its size and guard bytes around the
 * caller's data. XMalloc lays out this frame and links the header into a doubly linked list; XFree
 * steps back from the data pointer to the same header, checks the marks and guards, then unlinks
 * and frees. The trace functions take the list head as a parameter, so they work on any list, not
 * just the heap's. Shutdown walks whatever is still linked, so blocks must not be used or released
 * after it.
 */
#include "XMemory.h"

#include "Profiler.h"
#include "XAssert.h"
#include "XLog.h"

#include <cstdlib>
#include <cstring>

static_assert(MEMORY_DATA_OFFSET % 16 == 0, "the caller's data must stay 16-byte aligned");

// The size word takes the first 4 of the 16 front guard bytes, which leaves 12 bytes of marks
// before the data.
constexpr int MEMORY_SIZE_WORD_SIZE = (int)sizeof(int32_t);

// What intact guards compare against.
static const uint8_t gMemoryGuardPattern[MEMORY_GUARD_SIZE] = {
    0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA,
};

// Constant-initialised: static initialisers allocate before main.
static MemoryTraceHeader* gMemoryTraceList = nullptr;
static int64_t gMemoryAllocCount = 0;   // never reset

// Nothing to set up: the list and counter are ready before any code runs.
void XMemoryInitForApp() {}

void XMemoryDisposeForApp()
{
    MemoryTraceReportLeaks(gMemoryTraceList, "XMemory");
    MemoryTraceHeader* pHeader = gMemoryTraceList;
    while (pHeader != nullptr)
    {
        // Read before the free, since the link lives inside the block. Guards are not checked on
        // this path.
        MemoryTraceHeader* pNext = pHeader->mpNext;
        free(pHeader);
        pHeader = pNext;
    }
    gMemoryTraceList = nullptr;
}

void* XMalloc(int size)
{
    static int sPerfSlot = -1;
    PerfEvent perfEvent("XMalloc", "", &sPerfSlot);
    XASSERT(size > 0);
    XASSERT(size < 100000000);
    // aligned_alloc wants a multiple of the alignment.
    size_t bytes = ((size_t)size + MEMORY_FRAME_SIZE + 15) & ~(size_t)15;
    // With header size H, a 20-byte request needs H + 52 bytes and gets H + 64, as H is itself a
    // multiple of 16.
    uint8_t* pBuffer = (uint8_t*)aligned_alloc(16, bytes);
    XASSERT(pBuffer);
    gMemoryAllocCount++;
    MemoryTraceAdd(&gMemoryTraceList, (MemoryTraceHeader*)pBuffer);

    uint8_t* start = pBuffer + MEMORY_TRACE_HEADER_SIZE;
    int32_t sizeWord = size;
    memcpy(start, &sizeWord, sizeof(sizeWord));
    memset(start + MEMORY_SIZE_WORD_SIZE, MEMORY_GUARD_MARK, MEMORY_GUARD_SIZE - MEMORY_SIZE_WORD_SIZE);
    // Starts right at the requested size, not at the rounded one, so an overrun of a single byte
    // hits a mark.
    memset(start + MEMORY_GUARD_SIZE + size, MEMORY_GUARD_MARK, MEMORY_GUARD_SIZE);
    return pBuffer + MEMORY_DATA_OFFSET;
}

void* XMallocZero(int size)
{
    void* p = XMalloc(size);
    memset(p, 0, (size_t)size);
    return p;
}

void* XMallocOrNull(int size)
{
    // Only zero is let off; a negative size still reaches the range assert in XMalloc.
    return size == 0 ? nullptr : XMalloc(size);
}

void* XMallocZeroOrNull(int size)
{
    return size == 0 ? nullptr : XMallocZero(size);
}


// One report per overwritten byte, so the extent of an overrun shows; intact guards cost two compares.
static void sXMemoryCheckGuards(const uint8_t* start, int size)
{
    const int frontLength = MEMORY_GUARD_SIZE - MEMORY_SIZE_WORD_SIZE;
    if (memcmp(start + MEMORY_SIZE_WORD_SIZE, gMemoryGuardPattern, frontLength) != 0)
    {
        for (int i = MEMORY_SIZE_WORD_SIZE; i < MEMORY_GUARD_SIZE; i++)
            XASSERT(start[i] == 0xEA);
    }
    if (memcmp(start + MEMORY_GUARD_SIZE + size, gMemoryGuardPattern, MEMORY_GUARD_SIZE) != 0)
    {
        for (int i = 0; i < MEMORY_GUARD_SIZE; i++)
            XASSERT(start[MEMORY_GUARD_SIZE + size + i] == 0xEA);
    }
}

void XFree(void* p)
{
    if (p == nullptr)
        return;
    MemoryTraceHeader* pHeader = (MemoryTraceHeader*)((uint8_t*)p - MEMORY_DATA_OFFSET);
    // A second release finds the header already marked as released; nothing is unlinked twice.
    XASSERTMSG(MemoryTraceIsLive(pHeader), "XFree: block already released or not from XMalloc");

    const uint8_t* start = (const uint8_t*)p - MEMORY_GUARD_SIZE;
    int32_t size;
    memcpy(&size, start, sizeof(size));
    // The stored size locates the back guard, so its range is tested before it is used as an
    // offset.
    XASSERT(size > 0 && size < 100000000);
    sXMemoryCheckGuards(start, size);

    MemoryTraceRemove(&gMemoryTraceList, pHeader);
    free(pHeader);
}

int64_t XMemoryGetAllocCount()
{
    return gMemoryAllocCount;
}

void MemoryTraceAdd(MemoryTraceHeader** ppList, MemoryTraceHeader* pHeader)
{
    static int sPerfSlot = -1;
    PerfEvent perfEvent("MemoryTraceAdd", "", &sPerfSlot);
    // Fills mMark along with the rest, giving the 0xCBCBCBCB that MemoryTraceIsLive compares with;
    // the fields set below overwrite their part.
    memset((void*)pHeader, MEMORY_LIVE_MARK, sizeof(MemoryTraceHeader));
    pHeader->mCallStack.mNumFrames = 0;
    pHeader->mpNext = *ppList;
    pHeader->mpPrev = nullptr;
    if (*ppList != nullptr)
        (*ppList)->mpPrev = pHeader;
    *ppList = pHeader;
}

void MemoryTraceRemove(MemoryTraceHeader** ppList, MemoryTraceHeader* pHeader)
{
    static int sPerfSlot = -1;
    PerfEvent perfEvent("MemoryTraceRemove", "", &sPerfSlot);
    XASSERT(MemoryTraceIsLive(pHeader));
    // A header without a newer neighbour is the first, so the list pointer itself moves on.
    if (pHeader->mpPrev != nullptr)
        pHeader->mpPrev->mpNext = pHeader->mpNext;
    else
        *ppList = pHeader->mpNext;
    if (pHeader->mpNext != nullptr)
        pHeader->mpNext->mpPrev = pHeader->mpPrev;
    // Comes last because it wipes the links used above.
    memset((void*)pHeader, MEMORY_FREED_MARK, sizeof(MemoryTraceHeader));
}

void MemoryTraceReportLeaks(const MemoryTraceHeader* pFirst, const char* name)
{
    if (pFirst == nullptr)
        return;
    static const char stars[] = "***********************************************************";
    static_assert(sizeof(stars) == 60, "the banner line has 59 stars");
    XDebugPrintf("%s", stars);
    XDebugPrintf("Memory Leaks Detected In %s", name);
    XDebugPrintf("%s", stars);
}
