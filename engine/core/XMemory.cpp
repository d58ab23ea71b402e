#include "XMemory.h"

#include "XAssert.h"

#include <cstdlib>
#include <cstring>

// Plain aligned blocks until the guards and the trace come.
void XMemoryInitForApp() {}
void XMemoryDisposeForApp() {}

void* XMalloc(int size)
{
    XASSERT(size > 0);
    XASSERT(size < 100000000);
    void* pBuffer = aligned_alloc(16, ((size_t)size + 15) & ~(size_t)15);
    XASSERT(pBuffer);
    return pBuffer;
}

void* XMallocZero(int size)
{
    void* p = XMalloc(size);
    memset(p, 0, (size_t)size);
    return p;
}

void* XMallocOrNull(int size)
{
    return size == 0 ? nullptr : XMalloc(size);
}

void* XMallocZeroOrNull(int size)
{
    return size == 0 ? nullptr : XMallocZero(size);
}

void XFree(void* p)
{
    free(p);
}
