/*
 * Checks the size-based front end over the pooled allocators, from before main to after disposal.
 * A request's size selects a class with a fixed item size, and anything above 1024 bytes passes
 * through to the heap. The release looks up the class again from the size it is given, so callers
 * must pass one that selects the same class. The allocators are shared state, created on first use
 * and dropped by the dispose call.
 */
#include "core/XAlloc.h"

#include "core/XAllocator.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Inside the tests this class name hides the function of the same name, which is why allocations
// are written ::XAlloc.
class XAlloc : public MemoryFixture
{
};

// Asset globals allocate from their static initialisers, before main and before any init call.
const bool gHeapUsableBeforeMain = [] {
    void* pBlock = XMalloc(64);
    uint8_t* pSmall = (uint8_t*)XAllocZero(24);
    bool usable = pSmall[23] == 0 && !XAllocIsDisposed();
    XAllocFree(pSmall, 24);
    XFree(pBlock);
    return usable;
}();

TEST_F(XAlloc, UsableBeforeMain)
{
    EXPECT_TRUE(gHeapUsableBeforeMain);
}

TEST_F(XAlloc, SizeSelectsItsClass)
{
    struct Case
    {
        const char* mLabel;
        int mSize;
        int mItemSize;
    };
    // A size equal to an item size stays in that class and one byte more moves up: 64 gives 64, 65
    // gives 128. Negative sizes select the smallest class here; it is the allocator that refuses
    // them later.
    const Case cases[] = {
        {"negative", -5, 16},   {"zero", 0, 16},         {"16", 16, 16},     {"17", 17, 32},
        {"64", 64, 64},         {"65", 65, 128},         {"1024", 1024, 1024},
        {"1025 passes through", 1025, XALLOCATOR_PASS_THROUGH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(XAllocGetAllocator(c.mSize)->mItemSize, c.mItemSize);
    }
}

TEST_F(XAlloc, EveryClassHandsOutAlignedItemsOfItsOwn)
{
    for (int size : {1, 16, 32, 33, 100, 256, 512, 1000, 1024})
    {
        SCOPED_TRACE(size);
        uint8_t* p = (uint8_t*)::XAlloc(size);
        EXPECT_EQ((uintptr_t)p % 16, 0u);
        EXPECT_TRUE(XAllocGetAllocator(size)->IsPointerFromAllocator(p));
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(p[i], 0xCD);
        ::XAllocFree(p, size);
    }
}

TEST_F(XAlloc, ZeroedItemAndReleaseMarks)
{
    uint8_t* p = (uint8_t*)XAllocZero(100);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(p[i], 0);
    XAllocFree(p, 100);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(p[i], 0xFD);
    EXPECT_EQ(::XAlloc(100), p) << "last freed, first reused";
    XAllocFree(p, 100);
}

TEST_F(XAlloc, LargeRequestsAreGuardedHeapBlocks)
{
    uint8_t* p = (uint8_t*)::XAlloc(1025);
    int32_t sizeWord;
    memcpy(&sizeWord, p - MEMORY_GUARD_SIZE, sizeof(sizeWord));
    EXPECT_EQ(sizeWord, 1025);
    EXPECT_EQ(p[1025], 0xEA);
    EXPECT_EQ(XAllocGetAllocator(1025)->mLiveCount, 1);
    // 1024 selects the largest pooled class, which does not own this heap block. The refusal
    // leaves the block live, so the release with 1025 still works.
    EXPECT_XASSERT(XAllocFree(p, 1024), "IsPointerFromAllocator(pItem)");
    XAllocFree(p, 1025);
    EXPECT_EQ(XAllocGetAllocator(1025)->mLiveCount, 0);

    uint8_t* pZero = (uint8_t*)XAllocZero(5000);
    EXPECT_EQ(pZero[4999], 0);
    XAllocFree(pZero, 5000);
}

TEST_F(XAlloc, LargestClassTakesASecondBlockAfterSixtyFour)
{
    XAllocator* pClass = XAllocGetAllocator(1024);
    // The list head changes only when the class grows, so comparing it shows that 64 items fit the
    // first block and the 65th does not.
    void* pFirstBlock = pClass->mpBlockList;
    std::vector<void*> items;
    for (int i = 0; i < 64; i++)
        items.push_back(::XAlloc(1024));
    EXPECT_EQ(pClass->mpBlockList, pFirstBlock);
    items.push_back(::XAlloc(1024));
    EXPECT_NE(pClass->mpBlockList, pFirstBlock);
    EXPECT_EQ(pClass->mGrowCount, 64);
    for (void* p : items)
        XAllocFree(p, 1024);
}

TEST_F(XAlloc, NegativeSizesAssertInsteadOfMarking)
{
    EXPECT_XASSERT(XAllocZero(-1), "size >= 0 && size <= mItemSize");
    void* p = ::XAlloc(8);
    EXPECT_XASSERT(XAllocFree(p, -8), "size >= 0 && size <= mItemSize");
    XAllocFree(p, 8);
}

TEST_F(XAlloc, CreatedOnDemandAndKeptByInit)
{
    EXPECT_TRUE(XAllocIsDisposed());
    void* p = ::XAlloc(16);
    EXPECT_FALSE(XAllocIsDisposed());
    XAllocator* pClass = XAllocGetAllocator(16);
    // Replacing the existing allocators here would orphan p, whose release needs the class that
    // handed it out.
    XAllocInitForApp();
    EXPECT_EQ(XAllocGetAllocator(16), pClass);
    EXPECT_TRUE(pClass->IsPointerFromAllocator(p));
    XAllocFree(p, 16);
}

TEST_F(XAlloc, DisposeReportsLeakedClassesAndLaterReleasesDoNothing)
{
    void* pLeaked = ::XAlloc(16);
    void* pLeakedLarge = ::XAlloc(4000);
    DebugOutputCapture capture;
    XAllocDisposeForApp();
    EXPECT_EQ(capture.Text(), MemoryLeakBanner("XAllocator"));
    EXPECT_TRUE(XAllocIsDisposed());

    // A static object released at exit: the allocator stays gone.
    XAllocFree(pLeaked, 16);
    XAllocFree(pLeakedLarge, 4000);
    EXPECT_TRUE(XAllocIsDisposed());
    // Drops the first banner so that the next comparison sees only what the heap reports.
    capture.Clear();
    XMemoryDisposeForApp();
    EXPECT_EQ(capture.Text(), MemoryLeakBanner("XMemory"))
        << "the large block belongs to the heap";
}

} // namespace
