/*
 * Turns the begin and end events in a ring of frames into times and call counts per function
 * point, then into the sorted rows the overlay shows. ProfilerCalc resets the points, adds up the
 * frames, marks what the grouping lets through and sorts, leaving the result in gProfilerGlobals
 * for the drawing. A frame's own figures are kept once calculated, while sums, visibility and
 * order are rebuilt on each call. Both event walks follow the nesting with a stack.
 */
#include "Profiler.h"
#include "ProfilerLocal.h"

#include "XAscii.h"
#include "XAssert.h"
#include "XLog.h"
#include "XTime.h"

#include <algorithm>
#include <cstring>

// The slot after the current one is the oldest, so ages count on from there and wrap. With
// mCurrentFrame at 5, age 0 gives slot 6 and age 39 gives 45 % 40 = 5, the current frame itself.
int ProfilerFrameIndexOfAge(int age)
{
    return (age + gProfilerGlobals->mCurrentFrame + 1) % PROFILER_MAX_FRAMES;
}

bool ProfilerFrameHasData(int frameIndex)
{
    const ProfilerFrame* frame = &gProfilerGlobals->mFrames[frameIndex];
    return frame->mCalculated && !frame->mOverflowed;
}

// The open begins of a frame walk, with the time their finished children took.
struct ProfilerStack
{
    const ProfileEvent* mBegins[PROFILER_MAX_STACK_SIZE];
    float mChildMs[PROFILER_MAX_STACK_SIZE];
    int mSize;
};

static void sCalcBegin(ProfilerStack* pStack, const ProfileEvent* profileEvent)
{
    int stackSize = pStack->mSize;
    XASSERT(stackSize < PROFILER_MAX_STACK_SIZE);
    pStack->mBegins[stackSize] = profileEvent;
    pStack->mChildMs[stackSize] = 0.0f;
    pStack->mSize++;
}

static void sCheckPair(const ProfileEvent* eventStart, const ProfileEvent* profileEvent)
{
    if (eventStart->mFuncPointIndex == profileEvent->mFuncPointIndex)
        return;
    const ProfilerFuncPoint* pPoint = &gProfilerGlobals->mFuncPoints[eventStart->mFuncPointIndex];
    char message[XLOG_MESSAGE_SIZE];
    XSnprintf(message, (int)sizeof(message), "Mismatched profiler event '%s%s'", pPoint->mName, pPoint->mSuffix);
    XASSERTMSG(eventStart->mFuncPointIndex == profileEvent->mFuncPointIndex, message);
}

// Closes the innermost open scope and books it. For a scope of 10 ms with one child of 3 ms, the
// child books total 3 and inside 3 and passes 3 up; the outer scope then books total 10 and inside
// 10 - 3 = 7.
static void sCalcEnd(ProfilerStack* pStack, const ProfileEvent* profileEvent, ProfilerFuncData* pData)
{
    int stackSize = pStack->mSize;
    XASSERT(stackSize > 0);
    pStack->mSize--;
    const ProfileEvent* eventStart = pStack->mBegins[pStack->mSize];
    sCheckPair(eventStart, profileEvent);
    float durationMs = XTicksToMsFloat(eventStart->mTicks, profileEvent->mTicks);
    int point = profileEvent->mFuncPointIndex;
    XASSERT(point >= 0 && point < PROFILER_MAX_FUNC_POINTS);
    pData[point].mCalled++;
    pData[point].mTotalMs += durationMs;
    pData[point].mInsideMs += durationMs - pStack->mChildMs[pStack->mSize];
    if (pStack->mSize > 0)
        pStack->mChildMs[pStack->mSize - 1] += durationMs;
}

void ProfilerCalcFuncData(int frameIndex)
{
    XASSERT(frameIndex >= 0 && frameIndex < PROFILER_MAX_FRAMES);
    ProfilerFrame* frame = &gProfilerGlobals->mFrames[frameIndex];
    if (frame->mCalculated || frame->mOverflowed)
        return;
    // sCalcEnd only adds, so figures left from the slot's earlier recording would end up in the
    // new ones.
    memset(frame->mFuncData, 0, sizeof(ProfilerFuncData) * (size_t)gProfilerGlobals->mFuncPointCount);
    ProfilerStack stack;
    stack.mSize = 0;
    for (int i = 0; i < frame->mEventCount; i++)
    {
        const ProfileEvent* profileEvent = &frame->mEvents[i];
        if (profileEvent->mEventType == PROFILE_EVENT_BEGIN)
            sCalcBegin(&stack, profileEvent);
        else if (profileEvent->mEventType == PROFILE_EVENT_END)
            sCalcEnd(&stack, profileEvent, frame->mFuncData);
        else
            XASSERTFAIL("");
    }
    int stackSize = stack.mSize;
    XASSERT(stackSize == 0);
    frame->mCalculated = true;
}

static void sMarkVisible(int point)
{
    XASSERT(point >= 0 && point < gProfilerGlobals->mFuncPointCount);
    gProfilerGlobals->mFuncPoints[point].mVisible = true;
}

// Children: what the group point calls directly. Parents: what calls it directly.
static void sGroupByPair(int parentPoint, int childPoint)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    // With A calling B calling C and B as the group point, the pairs are (A, B) and (B, C):
    // children mode marks C, parents mode marks A.
    if (g->mGroupMode == PROFILER_GROUP_CHILDREN && parentPoint == g->mGroupPoint)
        sMarkVisible(childPoint);
    else if (g->mGroupMode == PROFILER_GROUP_PARENTS && childPoint == g->mGroupPoint)
        sMarkVisible(parentPoint);
}

// Walks the events again, because the per-frame figures do not keep who called whom. It sets
// mVisible and never clears it, so the caller resets it first and the marks of several frames add
// up.
void ProfilerCalcGroupBy(int frameIndex)
{
    XASSERT(frameIndex >= 0 && frameIndex < PROFILER_MAX_FRAMES);
    const ProfilerFrame* frame = &gProfilerGlobals->mFrames[frameIndex];
    if (frame->mOverflowed)
        return;
    int stack[PROFILER_MAX_STACK_SIZE];
    int stackSize = 0;
    for (int i = 0; i < frame->mEventCount; i++)
    {
        const ProfileEvent* profileEvent = &frame->mEvents[i];
        if (profileEvent->mEventType == PROFILE_EVENT_END)
        {
            // Pairing is the calculation's check; this walk only follows the nesting.
            stackSize = stackSize > 0 ? stackSize - 1 : 0;
            continue;
        }
        if (stackSize > 0)
            sGroupByPair(stack[stackSize - 1], profileEvent->mFuncPointIndex);
        XASSERT(stackSize < PROFILER_MAX_STACK_SIZE);
        stack[stackSize++] = profileEvent->mFuncPointIndex;
    }
}

static void sResetPoints()
{
    ProfilerGlobals* g = gProfilerGlobals;
    for (int i = 0; i < g->mFuncPointCount; i++)
    {
        ProfilerFuncPoint* pPoint = &g->mFuncPoints[i];
        pPoint->mTotalMs = 0.0f;
        pPoint->mInsideMs = 0.0f;
        pPoint->mCalled = 0;
        // The group point is visible from the start, since the event walk marks it only where it
        // calls itself directly.
        pPoint->mVisible = g->mGroupMode == PROFILER_GROUP_NONE || i == g->mGroupPoint;
    }
}

static void sSumFrames()
{
    ProfilerGlobals* g = gProfilerGlobals;
    g->mFramesSummed = 0;
    for (int f = 0; f < PROFILER_MAX_FRAMES; f++)
    {
        // While collecting, the current frame can still have open scopes, and calculating it now
        // would also set mCalculated on half a recording.
        if (g->mCollecting && f == g->mCurrentFrame)
            continue;
        ProfilerCalcFuncData(f);
        if (!ProfilerFrameHasData(f))
            continue;
        const ProfilerFuncData* pData = g->mFrames[f].mFuncData;
        for (int i = 0; i < g->mFuncPointCount; i++)
        {
            g->mFuncPoints[i].mTotalMs += pData[i].mTotalMs;
            g->mFuncPoints[i].mInsideMs += pData[i].mInsideMs;
            g->mFuncPoints[i].mCalled += pData[i].mCalled;
        }
        g->mFramesSummed++;
    }
}

// A single frame that holds no figures (still being recorded, or overflowed) shows no rows.
static bool sShownFrameHasRows()
{
    int shown = gProfilerGlobals->mFrameShown;
    return shown == PROFILER_FRAME_AVERAGE || ProfilerFrameHasData(ProfilerFrameIndexOfAge(shown));
}

static void sSortRows()
{
    ProfilerGlobals* g = gProfilerGlobals;
    int count = 0;
    int points = sShownFrameHasRows() ? g->mFuncPointCount : 0;
    for (int i = 0; i < points; i++)
    {
        // mCalled is the sum over the frames even when a single frame is shown, so a function that
        // did not run in that frame keeps its row.
        if (g->mFuncPoints[i].mCalled != 0 && g->mFuncPoints[i].mVisible)
            g->mSortedIndex[count++] = i;
    }
    std::sort(g->mSortedIndex, g->mSortedIndex + count, ProfilerSortFunc);
    g->mCalculatedFunctionCount = count;
    // With no rows this gives -1, which also means no selection. The page start is limited in a
    // similar way: 25 rows at 10 a page let it reach 15, while 4 rows give -6 and so 0.
    g->mSelectedRow = std::min(g->mSelectedRow, count - 1);
    // Rows can go while scrolled (their frames left the ring): the page stays within them.
    g->mScrollRow = std::max(0, std::min(g->mScrollRow, count - g->mPageRows));
}

void ProfilerCalc()
{
    static int sPerfSlot = -1;
    PerfEvent perf("ProfilerCalc", "", &sPerfSlot);
    sResetPoints();
    sSumFrames();
    if (gProfilerGlobals->mGroupMode != PROFILER_GROUP_NONE)
    {
        // The frame being recorded is walked too, but a function that ran only there has a summed
        // mCalled of zero and gets no row.
        for (int f = 0; f < PROFILER_MAX_FRAMES; f++)
            ProfilerCalcGroupBy(f);
    }
    sSortRows();
}

// The figures a row is sorted by: sums for the average, else the shown frame's.
static ProfilerFuncData sSortValues(int point)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    if (g->mFrameShown == PROFILER_FRAME_AVERAGE)
    {
        const ProfilerFuncPoint* pPoint = &g->mFuncPoints[point];
        return ProfilerFuncData{pPoint->mTotalMs, pPoint->mInsideMs, pPoint->mCalled};
    }
    return g->mFrames[ProfilerFrameIndexOfAge(g->mFrameShown)].mFuncData[point];
}

// Negative when a comes first.
static int sCompareByMode(int a, int b)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    ProfilerFuncData va = sSortValues(a);
    ProfilerFuncData vb = sSortValues(b);
    switch (g->mSortMode)
    {
    case PROFILER_SORT_INSIDE:
        // Larger figures come first: 2 ms against 5 ms gives 1 - 0 = 1, so b goes ahead.
        return (va.mInsideMs < vb.mInsideMs) - (va.mInsideMs > vb.mInsideMs);
    case PROFILER_SORT_TOTAL:
        return (va.mTotalMs < vb.mTotalMs) - (va.mTotalMs > vb.mTotalMs);
    case PROFILER_SORT_CALLED:
        return (va.mCalled < vb.mCalled) - (va.mCalled > vb.mCalled);
    }
    const ProfilerFuncPoint* pa = &g->mFuncPoints[a];
    const ProfilerFuncPoint* pb = &g->mFuncPoints[b];
    int byName = XAsciiCompareNoCase(pa->mName, pb->mName);
    return byName != 0 ? byName : XAsciiCompareNoCase(pa->mSuffix, pb->mSuffix);
}

// std::sort needs a strict order, so a point compared with itself must give false, as a > b does.
// The group point goes ahead of the others in each sort mode. Equal figures fall back to the
// higher point index, which keeps tied rows from trading places.
bool ProfilerSortFunc(int a, int b)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    if (g->mGroupMode != PROFILER_GROUP_NONE && (a == g->mGroupPoint) != (b == g->mGroupPoint))
        return a == g->mGroupPoint;
    int order = sCompareByMode(a, b);
    return order != 0 ? order < 0 : a > b;
}

// Moves the grouping one caller up. It borrows mVisible and the parents mode to find who calls the
// point, looking at ring slot 0 alone, then groups by the children of the lowest-numbered caller.
// The point itself does not count as its caller, and with none found the grouping ends.
void ProfilerGroupByParent(int point)
{
    ProfilerGlobals* g = gProfilerGlobals;
    for (int i = 0; i < g->mFuncPointCount; i++)
        g->mFuncPoints[i].mVisible = false;
    g->mGroupMode = PROFILER_GROUP_PARENTS;
    g->mGroupPoint = point;
    ProfilerCalcGroupBy(0);
    g->mGroupMode = PROFILER_GROUP_NONE;
    for (int i = 0; i < g->mFuncPointCount; i++)
    {
        if (i != point && g->mFuncPoints[i].mVisible)
        {
            g->mGroupMode = PROFILER_GROUP_CHILDREN;
            g->mGroupPoint = i;
            return;
        }
    }
}
