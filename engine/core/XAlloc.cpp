#include "XAlloc.h"

#include "XMemory.h"

// Every size passes to the heap until the size classes come.
void XAllocInitForApp() {}
void XAllocDisposeForApp() {}

void* XAlloc(int size)
{
    return XMalloc(size);
}

void* XAllocZero(int size)
{
    return XMallocZero(size);
}

void XAllocFree(void* p, int)
{
    XFree(p);
}
