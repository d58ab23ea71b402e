/*
 * Checks the layout of heap blocks, their guard bytes, the list of live blocks and the leak
 * report, mostly by reading the raw memory around the pointers XMalloc returns. HeaderOf steps
 * back from such a pointer to the trace header, and ExpectLiveHeader checks how that header is
 * filled. EXPECT_XASSERT names the assertion a call must raise, while AssertRecorder collects
 * assertion texts so that a test can count them. Two tests call the MemoryTrace functions on
 * headers of their own and a local list head, apart from the heap's list.
 */
#include "core/XMemory.h"

#include "core/XAssert.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Records every assertion and lets the code go on, as a developer continuing in a debugger would.
class AssertRecorder
{
public:
    AssertRecorder() { XAssertSetHook(sRecord); gExpressions.clear(); }
    // Sets the hook to null and does not restore an earlier one, so recorders must not be nested.
    ~AssertRecorder() { XAssertSetHook(nullptr); }
    const std::vector<std::string>& Expressions() const { return gExpressions; }

private:
    // The hook is a plain function with no parameter for an object, so the texts go to a static
    // list. The constructor empties it, or one test would see the texts of another.
    static void sRecord(const char* expression, const char*, const char*, int, const char*)
    {
        gExpressions.push_back(expression);
    }
    static inline std::vector<std::string> gExpressions;
};

// Takes only a pointer to the caller's data in a live or just released heap block; null is not
// handled.
MemoryTraceHeader* HeaderOf(void* p)
{
    return (MemoryTraceHeader*)((uint8_t*)p - MEMORY_DATA_OFFSET);
}

// Every byte but the two links and the frame count carries the live mark.
void ExpectLiveHeader(const MemoryTraceHeader* pHeader)
{
    const uint8_t* bytes = (const uint8_t*)pHeader;
    for (int i = 0; i < MEMORY_TRACE_HEADER_SIZE; i++)
    {
        // Relies on the links being the only fields before mCallStack and on the frame count being
        // its first int.
        bool isLink = i < (int)offsetof(MemoryTraceHeader, mCallStack);
        bool isFrameCount = i >= (int)offsetof(MemoryTraceHeader, mCallStack) &&
                            i < (int)(offsetof(MemoryTraceHeader, mCallStack) + sizeof(int));
        if (!isLink && !isFrameCount)
        {
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_EQ(bytes[i], 0xCB) << "header byte " << i;
        }
    }
    EXPECT_EQ(pHeader->mCallStack.mNumFrames, 0);
}

class XMemory : public MemoryFixture
{
};

TEST_F(XMemory, SizeLimits)
{
    struct Case
    {
        const char* mLabel;
        int mSize;
        const char* mAssertion;
    };
    // The upper limit is exclusive: 100000000 is refused here, and 99999999 is allocated below.
    const Case cases[] = {
        {"zero", 0, "size > 0"},
        {"negative", -8, "size > 0"},
        {"one hundred million", 100000000, "size < 100000000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_XASSERT(XMalloc(c.mSize), c.mAssertion);
    }
    void* pLargest = XMalloc(99999999);
    ASSERT_NE(pLargest, nullptr);
    XFree(pLargest);
}

TEST_F(XMemory, OrNullFormsTurnZeroIntoNull)
{
    AssertRecorder recorder;
    EXPECT_EQ(XMallocOrNull(0), nullptr);
    EXPECT_EQ(XMallocZeroOrNull(0), nullptr);
    EXPECT_TRUE(recorder.Expressions().empty());

    uint8_t* p = (uint8_t*)XMallocZeroOrNull(40);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(p[i], 0);
    XFree(p);
    XFree(XMallocOrNull(3));
}

TEST_F(XMemory, BlockFrameAroundTheCallersData)
{
    for (int size : {1, 12, 16, 17, 1000})
    {
        SCOPED_TRACE(size);
        uint8_t* p = (uint8_t*)XMalloc(size);
        EXPECT_EQ((uintptr_t)p % 16, 0u);
        int32_t sizeWord;
        // The 16 bytes before the data are a 4-byte size at p - 16 and a 12-byte guard from p - 12
        // to p - 1.
        memcpy(&sizeWord, p - 16, sizeof(sizeWord));
        EXPECT_EQ(sizeWord, size);
        for (int i = -12; i < 0; i++)
            EXPECT_EQ(p[i], 0xEA) << "front guard " << i;
        // The back guard starts right after the requested size, with no rounding up: for 17 bytes
        // it is p[17] to p[32].
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(p[size + i], 0xEA) << "back guard " << i;
        ExpectLiveHeader(HeaderOf(p));
        XFree(p);
    }
}

TEST_F(XMemory, EachOverwrittenGuardByteGivesOneReport)
{
    struct Case
    {
        const char* mLabel;
        // Not below -12, or the write would reach the size word instead of the guard.
        int mFirst;    // offset from the caller's pointer
        int mCount;
        const char* mAssertion;
    };
    const int size = 24;
    const Case cases[] = {
        {"one byte past the end", size, 1, "start[MEMORY_GUARD_SIZE + size + i] == 0xEA"},
        {"three bytes past the end", size, 3, "start[MEMORY_GUARD_SIZE + size + i] == 0xEA"},
        {"the byte just before the data", -1, 1, "start[i] == 0xEA"},
        {"the whole front guard", -12, 12, "start[i] == 0xEA"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        uint8_t* p = (uint8_t*)XMalloc(size);
        memset(p + c.mFirst, 0, (size_t)c.mCount);
        // Created after the damage and just before the release, so it holds only what XFree
        // reports.
        AssertRecorder recorder;
        XFree(p);
        // Compares the whole list, so both the number and the texts must match: three cleared
        // bytes, p[24] to p[26], give three equal entries and nothing else.
        EXPECT_EQ(recorder.Expressions(), std::vector<std::string>((size_t)c.mCount, c.mAssertion));
    }
}

TEST_F(XMemory, FreeOfNullDoesNothing)
{
    AssertRecorder recorder;
    XFree(nullptr);
    EXPECT_TRUE(recorder.Expressions().empty());
}

TEST_F(XMemory, SecondReleaseIsReportedBeforeAnythingIsUnlinked)
{
    // The block released twice is the middle one, so it has a neighbour on each side whose links a
    // second unlinking could spoil.
    void* pOlder = XMalloc(32);
    void* p = XMalloc(32);
    void* pNewer = XMalloc(32);
    XFree(p);
    EXPECT_XASSERT(XFree(p), "MemoryTraceIsLive(pHeader)");
    // The neighbours are still linked to each other and release normally.
    EXPECT_EQ(HeaderOf(pNewer)->mpNext, HeaderOf(pOlder));
    EXPECT_EQ(HeaderOf(pOlder)->mpPrev, HeaderOf(pNewer));
    XFree(pNewer);
    XFree(pOlder);
}

// mpPrev leads to the newer block and mpNext to the older one. The null at A's end holds only if
// no older block is live when the test starts.
TEST_F(XMemory, HeapBlocksAreListedNewestFirst)
{
    void* pA = XMalloc(8);
    void* pB = XMalloc(8);
    void* pC = XMalloc(8);
    XFree(pB);
    EXPECT_EQ(HeaderOf(pC)->mpPrev, nullptr);
    EXPECT_EQ(HeaderOf(pC)->mpNext, HeaderOf(pA));
    EXPECT_EQ(HeaderOf(pA)->mpPrev, HeaderOf(pC));
    EXPECT_EQ(HeaderOf(pA)->mpNext, nullptr);
    XFree(pA);
    XFree(pC);
}

TEST_F(XMemory, TraceRemoveRelinksNeighboursAndMarksTheHeader)
{
    MemoryTraceHeader headers[3];
    MemoryTraceHeader* pList = nullptr;
    // Each add puts the header in front, giving the order 2, 1, 0. The removals below then cover a
    // middle header, the head and the last one left.
    for (MemoryTraceHeader& header : headers)
        MemoryTraceAdd(&pList, &header);
    EXPECT_EQ(pList, &headers[2]);
    ExpectLiveHeader(&headers[1]);
    EXPECT_TRUE(MemoryTraceIsLive(&headers[1]));

    MemoryTraceRemove(&pList, &headers[1]);
    EXPECT_EQ(headers[2].mpNext, &headers[0]);
    EXPECT_EQ(headers[0].mpPrev, &headers[2]);
    const uint8_t* bytes = (const uint8_t*)&headers[1];
    // Removal overwrites the links too, so the neighbours must be joined before the mark is
    // written. The mark is what makes the second removal assert.
    for (int i = 0; i < MEMORY_TRACE_HEADER_SIZE; i++)
        ASSERT_EQ(bytes[i], 0xFD) << "byte " << i;
    EXPECT_FALSE(MemoryTraceIsLive(&headers[1]));
    EXPECT_XASSERT(MemoryTraceRemove(&pList, &headers[1]), "MemoryTraceIsLive(pHeader)");

    MemoryTraceRemove(&pList, &headers[2]);
    EXPECT_EQ(pList, &headers[0]);
    EXPECT_EQ(headers[0].mpPrev, nullptr);
    MemoryTraceRemove(&pList, &headers[0]);
    EXPECT_EQ(pList, nullptr);
}

TEST_F(XMemory, LeakReportOnlyForAListWithHeaders)
{
    MemoryTraceHeader header;
    MemoryTraceHeader* pList = nullptr;
    DebugOutputCapture capture;
    MemoryTraceReportLeaks(pList, "Empty");
    EXPECT_EQ(capture.Text(), "");
    MemoryTraceAdd(&pList, &header);
    MemoryTraceReportLeaks(pList, "Pool");
    EXPECT_EQ(capture.Text(), MemoryLeakBanner("Pool"));
}

TEST_F(XMemory, DisposeReportsOnceAndReleasesEveryBlock)
{
    // The pointers are dropped on purpose: these three blocks are the leak, and they give one
    // banner, not three.
    XMalloc(16);
    XMalloc(2000);
    XMallocZero(5);
    DebugOutputCapture capture;
    XMemoryDisposeForApp();
    EXPECT_EQ(capture.Text(), MemoryLeakBanner("XMemory"));
    // Without this the first banner would still be in the text. Silence from the second call shows
    // that the first one emptied the list.
    capture.Clear();
    XMemoryDisposeForApp();
    EXPECT_EQ(capture.Text(), "");
}

} // namespace
