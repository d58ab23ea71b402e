// The small-block allocator: size classes of 16 to 1024 bytes; larger blocks go to XMalloc.
#pragma once

void XAllocInitForApp();
void XAllocDisposeForApp();
void* XAlloc(int size);
void* XAllocZero(int size);
void XAllocFree(void* p, int size);   // the size given to XAlloc
