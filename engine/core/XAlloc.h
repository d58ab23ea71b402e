// The small-block allocator: size classes of 16 to 1024 bytes; larger blocks go to XMalloc.
#pragma once

struct XAllocator;

constexpr int XALLOC_CLASS_COUNT = 8;          // seven item pools and the pass-through class
constexpr int XALLOC_LARGEST_ITEM = 1024;

// Creates the allocator unless the first allocation already did.
void XAllocInitForApp();
// Reports leaks per class as "XAllocator" and releases everything; later releases do nothing.
void XAllocDisposeForApp();
bool XAllocIsDisposed();                       // true while the allocator does not exist

XAllocator* XAllocGetAllocator(int size);      // creates the allocator when it does not exist
void* XAlloc(int size);                        // the first 4 bytes read 0xCD
void* XAllocZero(int size);
void XAllocFree(void* p, int size);            // the size given to XAlloc; a no-op once disposed
