// The guarded heap: the engine's only source of heap memory.
#pragma once

void XMemoryInitForApp();
void XMemoryDisposeForApp();
void* XMalloc(int size);            // 1 .. 99,999,999 bytes, 16-byte aligned
void* XMallocZero(int size);
void* XMallocOrNull(int size);      // null for size 0
void* XMallocZeroOrNull(int size);
void XFree(void* p);                // null is ignored
