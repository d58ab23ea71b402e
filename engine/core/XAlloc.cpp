#include "XAlloc.h"

#include "XAllocator.h"

#include <bit>

struct XAllocAppData
{
    XAllocator mClasses[XALLOC_CLASS_COUNT];
};

constexpr int XALLOC_SMALLEST_ITEM = 16;
constexpr int XALLOC_PASS_THROUGH_CLASS = XALLOC_CLASS_COUNT - 1;
static_assert(XALLOC_SMALLEST_ITEM << (XALLOC_PASS_THROUGH_CLASS - 1) == XALLOC_LARGEST_ITEM,
              "the item classes double from the smallest to the largest");
// Each block of an item class carries 64 KiB of caller data.
constexpr int XALLOC_BLOCK_DATA_SIZE = 65536;

// Constant-initialised: static initialisers allocate before main and create the allocator.
static XAllocAppData* gpXAllocAppData = nullptr;

static void sXAllocCreate()
{
    gpXAllocAppData = (XAllocAppData*)XMallocZero(sizeof(XAllocAppData));
    for (int i = 0; i < XALLOC_PASS_THROUGH_CLASS; i++)
    {
        int itemSize = XALLOC_SMALLEST_ITEM << i;
        gpXAllocAppData->mClasses[i].Initialize(XALLOC_BLOCK_DATA_SIZE / itemSize, itemSize);
    }
    gpXAllocAppData->mClasses[XALLOC_PASS_THROUGH_CLASS].mItemSize = XALLOCATOR_PASS_THROUGH;
}

void XAllocInitForApp()
{
    if (gpXAllocAppData == nullptr)
        sXAllocCreate();
}

void XAllocDisposeForApp()
{
    if (gpXAllocAppData == nullptr)
        return;
    for (XAllocator& allocator : gpXAllocAppData->mClasses)
        allocator.Dispose();
    XFree(gpXAllocAppData);
    gpXAllocAppData = nullptr;
}

bool XAllocIsDisposed()
{
    return gpXAllocAppData == nullptr;
}

// Sizes up to 16, zero and negative ones included, take the first class.
static int sXAllocClass(int size)
{
    if (size <= XALLOC_SMALLEST_ITEM)
        return 0;
    if (size > XALLOC_LARGEST_ITEM)
        return XALLOC_PASS_THROUGH_CLASS;
    return std::bit_width((unsigned)size - 1) - std::bit_width((unsigned)XALLOC_SMALLEST_ITEM - 1);
}

XAllocator* XAllocGetAllocator(int size)
{
    XAllocInitForApp();
    return &gpXAllocAppData->mClasses[sXAllocClass(size)];
}

void* XAlloc(int size)
{
    return XAllocGetAllocator(size)->Alloc(size);
}

void* XAllocZero(int size)
{
    return XAllocGetAllocator(size)->AllocZero(size);
}

// Static objects may release their blocks at exit, after the allocator freed them all.
void XAllocFree(void* p, int size)
{
    if (gpXAllocAppData == nullptr)
        return;
    gpXAllocAppData->mClasses[sXAllocClass(size)].Free(p, size);
}
