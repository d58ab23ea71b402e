/*
 * Records small made-up call trees with the real profiler on a clock that the tests move by hand,
 * so expected times are exact sums of milliseconds. Instrumented functions put scope edges into
 * the current frame, a calculation turns those into figures per point, and the tests read the
 * sorted rows, the laid-out overlay and the graph from them. Nearly everything passes through the
 * shared gProfilerGlobals, which the fixture creates and disposes around a test. A frame is
 * complete once the next one starts, so tests that show the newest frame stop recording first. The
 * last tests run the application and check key handling.
 */
#include "core/Profiler.h"
#include "core/ProfilerLocal.h"

#include "app/App.h"
#include "app/GameState.h"
#include "app/Input.h"
#include "render/Sprite.h"
#include "support/AssertCapture.h"
#include "support/MemoryFixture.h"
#include "support/TestApp.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// A thousandth of a millisecond absorbs the rounding of float figures, while an error of one step
// of the test clock, 1 ms, still fails.
constexpr float MS_TOLERANCE = 0.001f;

// Instrumented sites: each keeps its own point slot, as the engine's do.
void Leaf(int ms)
{
    // The static outlives the test and its profiler, so a later test can enter here with an index
    // from an earlier one. The profiler has to notice that and register the point again.
    static int sPerfSlot = -1;
    PerfEvent perf("Leaf", "", &sPerfSlot);
    TestClockAdvanceMs(ms);
}

// Its inside time is ms and its total is ms + leaves * leafMs, as the leaves run while this scope
// is open. Branch(3, 2, 2) gives 3 ms inside and 7 ms in total.
void Branch(int ms, int leaves, int leafMs)
{
    static int sPerfSlot = -1;
    PerfEvent perf("Branch", "", &sPerfSlot);
    TestClockAdvanceMs(ms);
    for (int i = 0; i < leaves; i++)
        Leaf(leafMs);
}

// Takes 3 ms without any time of its own: 2 ms in Branch, of which 1 ms is in the nested Leaf, and
// 1 ms in a Leaf called directly. Leaf thereby gets two different parents.
void Root()
{
    static int sPerfSlot = -1;
    PerfEvent perf("Root", "", &sPerfSlot);
    Branch(1, 1, 1);
    Leaf(1);
}

void Other()
{
    static int sPerfSlot = -1;
    PerfEvent perf("Other", "", &sPerfSlot);
    Leaf(1);
}

// One recorded frame; idleMs pass after its end, before the next frame starts.
void RunFrame(const std::function<void()>& body, int idleMs = 0)
{
    // ProfilerEndFrame opens the "idle" scope and the next ProfilerBeginFrame closes it, so idleMs
    // is charged to the frame that just ended. Until that next start the frame is incomplete and
    // is left out of the figures.
    ProfilerBeginFrame();
    body();
    ProfilerEndFrame();
    TestClockAdvanceMs(idleMs);
}

// Ends the frame being recorded at the next frame start, so every frame is complete.
void StopRecording()
{
    // The flag is only a request, which the next ProfilerBeginFrame carries out. That same call
    // closes the last frame's "idle" scope. A failed assertion here returns from this helper but
    // does not end the calling test.
    gProfilerGlobals->mToggleCollecting = true;
    ProfilerBeginFrame();
    ASSERT_FALSE(gProfilerGlobals->mCollecting);
}

// Finds the lowest index with exactly this name, letter case included, and ignores the suffix.
// Gives -1 when no site has registered it, which callers must rule out before indexing with the
// result.
int PointNamed(const char* name)
{
    for (int i = 0; i < gProfilerGlobals->mFuncPointCount; i++)
    {
        if (std::string(gProfilerGlobals->mFuncPoints[i].mName) == name)
            return i;
    }
    return -1;
}

const ProfilerFuncData& FrameData(int frameIndex, const char* name)
{
    // The name must be registered already and the frame calculated, because this neither checks
    // the index nor starts a calculation.
    return gProfilerGlobals->mFrames[frameIndex].mFuncData[PointNamed(name)];
}

std::vector<std::string> RowNames()
{
    std::vector<std::string> names;
    // mSortedIndex holds point indices in display order, and its entries count only up to
    // mCalculatedFunctionCount.
    for (int i = 0; i < gProfilerGlobals->mCalculatedFunctionCount; i++)
        names.push_back(gProfilerGlobals->mFuncPoints[gProfilerGlobals->mSortedIndex[i]].mName);
    return names;
}

// The profiler alone on the test clock: frames are begun and ended by the tests.
class ProfilerFixture : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        // The clock is started before the profiler and stopped after it, so that the profiler
        // finds the test clock for its whole life. TearDown undoes the steps in reverse order.
        TestClockStart();
        ProfilerInitForApp();
    }

    void TearDown() override
    {
        ProfilerDisposeForApp();
        TestClockStop();
        MemoryFixture::TearDown();
    }
};

using ProfilerRecording = ProfilerFixture;

TEST_F(ProfilerRecording, SiteRegistersItsPointOnceAtFirstUse)
{
    // Initialisation registers "idle" itself, so the first instrumented site gets index 1. Three
    // Leaf calls over two frames then still leave two points.
    ASSERT_EQ(gProfilerGlobals->mFuncPointCount, 1);
    EXPECT_STREQ(gProfilerGlobals->mFuncPoints[gProfilerGlobals->mIdlePoint].mName, "idle");
    RunFrame([] {
        Leaf(1);
        Leaf(1);
    });
    RunFrame([] { Leaf(1); });
    EXPECT_EQ(gProfilerGlobals->mFuncPointCount, 2);
    int leaf = PointNamed("Leaf");
    EXPECT_EQ(leaf, 1);
    EXPECT_STREQ(gProfilerGlobals->mFuncPoints[leaf].mSuffix, "");
}

TEST_F(ProfilerRecording, ScopesBeforeStartRecordNothingAndRegisterAfterIt)
{
    // Tests may dispose and start the profiler again in their body, as long as one is running at
    // the end for TearDown to dispose.
    ProfilerDisposeForApp();
    static int sPerfSlot = -1;
    {
        PerfEvent perf("Early", "", &sPerfSlot);
    }
    EXPECT_EQ(sPerfSlot, -1);

    ProfilerInitForApp();
    RunFrame([] {
        PerfEvent perf("Early", "", &sPerfSlot);
    });
    EXPECT_EQ(sPerfSlot, 1);
    // Three edges: the begin and end of "Early", then the begin of "idle". The end of "idle" comes
    // with the next frame start, which this test does not reach.
    EXPECT_EQ(gProfilerGlobals->mFrames[gProfilerGlobals->mCurrentFrame].mEventCount, 3);
}

TEST_F(ProfilerRecording, SlotFromAnEarlierProfilerRegistersAgain)
{
    RunFrame([] { Leaf(1); });
    ProfilerDisposeForApp();
    ProfilerInitForApp();
    // Other opens its own scope before it calls Leaf, so it takes index 1, the number Leaf's slot
    // still holds. Trusting the slot would count Leaf's time as Other's.
    RunFrame([] { Other(); });
    // Leaf's slot still says 1, which now names "Other".
    EXPECT_EQ(PointNamed("Other"), 1);
    EXPECT_EQ(PointNamed("Leaf"), 2);
}

TEST_F(ProfilerRecording, NestedScopesGiveInsideTotalAndCalled)
{
    // Branch takes 3 ms itself and 2 * 2 ms in its leaves, hence 7 in total and 3 inside. Leaf has
    // no nested scopes, so its two figures are equal.
    RunFrame([] { Branch(3, 2, 2); }, 5);
    int frame = gProfilerGlobals->mCurrentFrame;
    StopRecording();
    ProfilerCalcFuncData(frame);

    EXPECT_EQ(FrameData(frame, "Branch").mCalled, 1);
    EXPECT_NEAR(FrameData(frame, "Branch").mTotalMs, 7.0f, MS_TOLERANCE);
    EXPECT_NEAR(FrameData(frame, "Branch").mInsideMs, 3.0f, MS_TOLERANCE);
    EXPECT_EQ(FrameData(frame, "Leaf").mCalled, 2);
    EXPECT_NEAR(FrameData(frame, "Leaf").mTotalMs, 4.0f, MS_TOLERANCE);
    EXPECT_NEAR(FrameData(frame, "Leaf").mInsideMs, 4.0f, MS_TOLERANCE);
    // The time between the frame's end and the next start.
    EXPECT_EQ(FrameData(frame, "idle").mCalled, 1);
    EXPECT_NEAR(FrameData(frame, "idle").mTotalMs, 5.0f, MS_TOLERANCE);
}

TEST_F(ProfilerRecording, AverageOverTheSummedFramesLeavesOutTheFrameBeingRecorded)
{
    // One frame more than the ring holds, so the oldest is overwritten. With 40 slots, the one
    // still being recorded is left out and 39 are summed: 78 Leaf calls over 39 frames give 2.0.
    for (int i = 0; i < PROFILER_MAX_FRAMES + 1; i++)
    {
        RunFrame([] {
            Leaf(1);
            Leaf(1);
        });
    }
    ProfilerCalc();
    EXPECT_EQ(gProfilerGlobals->mFramesSummed, PROFILER_MAX_FRAMES - 1);
    const ProfilerFuncPoint& leaf = gProfilerGlobals->mFuncPoints[PointNamed("Leaf")];
    EXPECT_FLOAT_EQ((float)leaf.mCalled / (float)gProfilerGlobals->mFramesSummed, 2.0f);
}

TEST_F(ProfilerRecording, CalculationIsKeptUntilTheFrameIsRecordedAgain)
{
    RunFrame([] { Leaf(2); });
    int frame = gProfilerGlobals->mCurrentFrame;
    StopRecording();
    ProfilerCalcFuncData(frame);
    ASSERT_TRUE(gProfilerGlobals->mFrames[frame].mCalculated);
    // A later change to the events is not seen: the figures are cached.
    gProfilerGlobals->mFrames[frame].mEventCount = 0;
    ProfilerCalcFuncData(frame);
    EXPECT_EQ(FrameData(frame, "Leaf").mCalled, 1);
}

struct HesitationCase
{
    const char* mLabel;
    int mFrameMs;
    bool mTrigger;
    bool mStops;
};

TEST_F(ProfilerRecording, SlowFrameWithTheTriggerOnStopsRecordingAndIsShown)
{
    const HesitationCase cases[] = {
        {"41 ms with the trigger", 41, true, true},
        {"40 ms is not over the limit", 40, true, false},
        {"41 ms without the trigger", 41, false, false},
    };
    for (const HesitationCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // A fresh profiler for each case, since a case that trips the trigger leaves recording
        // stopped and changes the frame shown.
        ProfilerDisposeForApp();
        ProfilerInitForApp();
        gProfilerGlobals->mHesitationTrigger = c.mTrigger;
        RunFrame([] { Leaf(1); });
        // No idle time is added, so the frame's length is exactly mFrameMs. The limit is
        // exclusive: 40 ms passes and 41 ms stops recording.
        RunFrame([&] { Leaf(c.mFrameMs); });
        int slowFrame = gProfilerGlobals->mCurrentFrame;
        // The slow frame is judged here, at the start of the next one, when its full length is
        // known.
        ProfilerBeginFrame();
        EXPECT_EQ(gProfilerGlobals->mCollecting, !c.mStops);
        if (!c.mStops)
            continue;
        EXPECT_EQ(gProfilerGlobals->mFrameShown, PROFILER_FRAME_NEWEST);
        EXPECT_EQ(ProfilerFrameIndexOfAge(gProfilerGlobals->mFrameShown), slowFrame);
        ProfilerCalc();
        // The rows are Leaf and "idle". Recording has stopped, so the calculation's own scope does
        // not add a third.
        ASSERT_EQ(RowNames().size(), 2u);
        EXPECT_NEAR(FrameData(slowFrame, "Leaf").mTotalMs, 41.0f, MS_TOLERANCE);
    }
}

TEST_F(ProfilerRecording, CollectionToggleStopsAndResumesAtFrameStarts)
{
    RunFrame([] { Leaf(1); });
    int frame = gProfilerGlobals->mCurrentFrame;
    StopRecording();
    RunFrame([] { Leaf(1); });
    EXPECT_EQ(gProfilerGlobals->mCurrentFrame, frame);
    // Four edges: begin and end of Leaf, begin and end of "idle". The frame run while recording
    // was stopped added nothing, and the current index did not move.
    EXPECT_EQ(gProfilerGlobals->mFrames[frame].mEventCount, 4);

    gProfilerGlobals->mToggleCollecting = true;
    RunFrame([] { Leaf(1); });
    EXPECT_TRUE(gProfilerGlobals->mCollecting);
    EXPECT_EQ(gProfilerGlobals->mCurrentFrame, frame + 1);
}

// A loading frame: more scope edges than a frame holds.
TEST_F(ProfilerRecording, OverflowedFrameIsLeftOutOfEveryFigure)
{
    RunFrame([] { Leaf(1); });
    int fullFrame = 0;
    // The store fills inside Branch, so its end and its last Leaf's end are lost.
    RunFrame([&] {
        fullFrame = gProfilerGlobals->mCurrentFrame;
        // Branch's begin takes one place and the leaves ask for a begin and an end each, which is
        // one edge more than fits even before Branch ends.
        Branch(0, PROFILER_MAX_EVENTS_PER_FRAME / 2, 0);
    });
    RunFrame([] { Leaf(1); });
    StopRecording();

    EXPECT_TRUE(gProfilerGlobals->mFrames[fullFrame].mOverflowed);
    EXPECT_EQ(gProfilerGlobals->mFrames[fullFrame].mEventCount, PROFILER_MAX_EVENTS_PER_FRAME);
    // The full frame holds begins without ends, which would fail the balance check if it were
    // calculated. The calculation must therefore skip it and not merely drop its figures
    // afterwards.
    AssertCapture noAssertion;
    ProfilerCalc();
    // The two calls are from the frames before and after the full one. Its thousands of leaves
    // would show here if it were summed in part.
    EXPECT_EQ(gProfilerGlobals->mFuncPoints[PointNamed("Leaf")].mCalled, 2);
    EXPECT_FALSE(ProfilerFrameHasData(fullFrame));

    // Shown on its own, it has no rows.
    gProfilerGlobals->mFrameShown = PROFILER_FRAME_NEWEST - 1;
    // Ages count up to the newest frame, so one less than PROFILER_FRAME_NEWEST is the middle one
    // of the three recorded.
    ASSERT_EQ(ProfilerFrameIndexOfAge(gProfilerGlobals->mFrameShown), fullFrame);
    ProfilerCalc();
    EXPECT_EQ(gProfilerGlobals->mCalculatedFunctionCount, 0);
}

TEST_F(ProfilerRecording, FrameStillBeingRecordedShowsNoRows)
{
    // The first frame is calculated once; 40 frames later its slot is recorded again and still
    // holds those old figures.
    RunFrame([] { Leaf(1); });
    RunFrame([] { Leaf(1); });
    ProfilerCalc();
    // Two frames before this loop and 38 in it fill the 40 slots, so the Other frame below is the
    // 41st and lands in the slot of the first.
    for (int i = 0; i < PROFILER_MAX_FRAMES - 2; i++)
        RunFrame([] { Leaf(1); });
    RunFrame([] { Other(); });
    gProfilerGlobals->mFrameShown = PROFILER_FRAME_NEWEST;
    ProfilerCalc();
    // Rows here would be the first frame's cached figures, shown under a frame that in fact called
    // Other.
    EXPECT_TRUE(RowNames().empty());

    // The first calculation was timed into the frames too.
    gProfilerGlobals->mFrameShown = PROFILER_FRAME_NEWEST - 1;
    ProfilerCalc();
    // ProfilerCalc is a row although the shown frame did not call it: it ran in the second frame,
    // which is among the summed ones. Other is missing because it ran only in the frame being
    // recorded. ProfilerCalc and "idle" tie at 0 ms, and the higher index goes first.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Leaf", "ProfilerCalc", "idle"}));
}

struct FaultyFrameCase
{
    // Label for the trace. The expression and message below are compared as whole texts, so
    // rewording an assertion in the profiler means changing the case as well.
    const char* mLabel;
    std::vector<ProfileEvent> mEvents;
    const char* mExpression;
    const char* mMessage;
};

// Begin and End build edges by hand. Their ticks default to 0 because the faulty cases depend on
// the order and kind of edges, not on time.
ProfileEvent Begin(int point, uint64_t ticks = 0)
{
    return ProfileEvent{ticks, point, PROFILE_EVENT_BEGIN};
}

ProfileEvent End(int point, uint64_t ticks = 0)
{
    return ProfileEvent{ticks, point, PROFILE_EVENT_END};
}

TEST_F(ProfilerRecording, FaultyRecordingsAreAssertions)
{
    int a = ProfilerAddFuncPoint("Alpha", ":one");
    int b = ProfilerAddFuncPoint("Beta", "");
    std::vector<ProfileEvent> deep;
    // The bound is inclusive: one begin more than the stack holds, so that the last push is the
    // one that fails.
    for (int i = 0; i <= PROFILER_MAX_STACK_SIZE; i++)
        deep.push_back(Begin(a));
    const FaultyFrameCase cases[] = {
        {"mismatched", {Begin(a), End(b)}, "eventStart->mFuncPointIndex == profileEvent->mFuncPointIndex",
         "Mismatched profiler event 'Alpha:one'"},
        {"end without begin", {End(a)}, "stackSize > 0", ""},
        {"begin without end", {Begin(a)}, "stackSize == 0", ""},
        {"deeper than the stack", deep, "stackSize < PROFILER_MAX_STACK_SIZE", ""},
        {"unknown type", {ProfileEvent{0, a, 3}}, "", ""},
    };
    // The test begins no frame of its own, so slot 0 can be filled by hand without the recorder
    // writing to it.
    ProfilerFrame* frame = &gProfilerGlobals->mFrames[0];
    for (const FaultyFrameCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::copy(c.mEvents.begin(), c.mEvents.end(), frame->mEvents);
        frame->mEventCount = (int)c.mEvents.size();
        // Without this reset a frame marked as calculated would return its kept figures and its
        // edges would not be looked at.
        frame->mCalculated = false;
        AssertCapture capture;
        try
        {
            ProfilerCalcFuncData(0);
            // Reached only when the calculation returns normally. A failed assertion leaves the
            // try block as an XAssertFailure while the capture is alive.
            ADD_FAILURE() << "no assertion";
        }
        catch (const XAssertFailure& failure)
        {
            EXPECT_EQ(failure.mExpression, c.mExpression);
            EXPECT_EQ(failure.mMessage, c.mMessage);
        }
    }
    // One past the last slot is the smallest index that is too large.
    EXPECT_XASSERT(ProfilerCalcFuncData(PROFILER_MAX_FRAMES), "frameIndex >= 0 && frameIndex < PROFILER_MAX_FRAMES");
}

TEST_F(ProfilerRecording, PointTableHoldsFourThousand)
{
    // Adding a point does not look for an existing name: repeated calls with "Many" each take a
    // new entry. Sharing one entry per site is the work of the slot, not of the table.
    while (gProfilerGlobals->mFuncPointCount < PROFILER_MAX_FUNC_POINTS)
        ProfilerAddFuncPoint("Many", "");
    EXPECT_XASSERT(ProfilerAddFuncPoint("OneTooMany", ""), "mFuncPointCount < PROFILER_MAX_FUNC_POINTS");
}

struct SortPoint
{
    const char* mName;
    const char* mSuffix;
    float mInsideMs;
    float mTotalMs;
    int mCalled;
};

struct SortCase
{
    const char* mLabel;
    int mSortMode;
    std::vector<std::string> mOrder;   // name and suffix
};

using ProfilerSort = ProfilerFixture;

TEST_F(ProfilerSort, ModesOrderTheSumsAndTiesGoToTheHigherIndex)
{
    // Indices follow from this order: beta is 1, Alpha:b 2, alpha:a 3 and Beta 4. The equal
    // figures are deliberate, so that each mode meets a tie: both 5.0 inside, both 9.0 in total,
    // both called 3 times, and beta against Beta by name.
    const SortPoint points[] = {
        {"beta", "", 5.0f, 9.0f, 1},
        {"Alpha", ":b", 5.0f, 7.0f, 3},
        {"alpha", ":a", 2.0f, 9.0f, 3},
        {"Beta", "", 1.0f, 1.0f, 8},
    };
    // "idle" is point 0, with nothing summed.
    const SortCase cases[] = {
        {"inside", PROFILER_SORT_INSIDE, {"Alpha:b", "beta", "alpha:a", "Beta", "idle"}},
        {"total", PROFILER_SORT_TOTAL, {"alpha:a", "beta", "Alpha:b", "Beta", "idle"}},
        {"called", PROFILER_SORT_CALLED, {"Beta", "alpha:a", "Alpha:b", "beta", "idle"}},
        {"name, letter case folded", PROFILER_SORT_NAME, {"alpha:a", "Alpha:b", "Beta", "beta", "idle"}},
    };
    for (const SortPoint& p : points)
    {
        // The sums are written straight into the points, with no frames recorded, so the
        // comparison is tested apart from the calculation.
        ProfilerFuncPoint* pPoint = &gProfilerGlobals->mFuncPoints[ProfilerAddFuncPoint(p.mName, p.mSuffix)];
        pPoint->mInsideMs = p.mInsideMs;
        pPoint->mTotalMs = p.mTotalMs;
        pPoint->mCalled = p.mCalled;
    }
    for (const SortCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        gProfilerGlobals->mSortMode = c.mSortMode;
        std::vector<int> order = {0, 1, 2, 3, 4};
        // std::sort needs a strict weak ordering. Breaking ties by index also makes the result
        // definite: by name the suffix puts alpha:a before Alpha:b, while beta and Beta are equal
        // once folded and index 4 precedes 1.
        std::sort(order.begin(), order.end(), ProfilerSortFunc);
        std::vector<std::string> names;
        for (int point : order)
            names.push_back(std::string(gProfilerGlobals->mFuncPoints[point].mName) +
                            gProfilerGlobals->mFuncPoints[point].mSuffix);
        EXPECT_EQ(names, c.mOrder);
    }
}

TEST_F(ProfilerSort, GroupPointComesFirstAndAFrameSortsByItsOwnFigures)
{
    // Branch totals 6 ms here and 10 ms in the second frame, Leaf 5 ms and 1 ms. The older frame
    // is shown first, so its order rests on 6, 5 and 0 ms.
    RunFrame([] { Branch(1, 1, 5); });
    RunFrame([] { Branch(9, 1, 1); });
    StopRecording();
    gProfilerGlobals->mSortMode = PROFILER_SORT_TOTAL;

    gProfilerGlobals->mFrameShown = PROFILER_FRAME_NEWEST - 1;
    ProfilerCalc();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Branch", "Leaf", "idle"}));

    gProfilerGlobals->mFrameShown = PROFILER_FRAME_AVERAGE;
    gProfilerGlobals->mGroupMode = PROFILER_GROUP_CHILDREN;
    gProfilerGlobals->mGroupPoint = PointNamed("Leaf");
    gProfilerGlobals->mSortMode = PROFILER_SORT_CALLED;
    ProfilerCalc();
    // Branch and Leaf are both called twice over the two frames. Leaf leads because it is the
    // group point, which comes before the sort order is considered.
    EXPECT_EQ(RowNames().front(), "Leaf");
}

// Root → Branch → Leaf, Root → Leaf, Other → Leaf.
void RunTreeFrames()
{
    // Registration follows the order in which scopes open: Root 1, Branch 2, Leaf 3, Other 4,
    // after "idle" at 0. The tests on parents depend on these indices.
    RunFrame([] {
        Root();
        Other();
    });
    StopRecording();
}

struct GroupCase
{
    const char* mLabel;
    int mGroupMode;
    const char* mGroupPoint;
    std::vector<std::string> mRows;   // by name
};

using ProfilerGroup = ProfilerFixture;

TEST_F(ProfilerGroup, ChildrenAndParentsOfTheGroupPoint)
{
    RunTreeFrames();
    gProfilerGlobals->mSortMode = PROFILER_SORT_NAME;
    // The group point heads its list and the others follow by name, so "parents of Leaf" starts
    // with Leaf, not Branch. Root has no caller and is left alone with itself.
    const GroupCase cases[] = {
        {"no grouping", PROFILER_GROUP_NONE, "Leaf", {"Branch", "idle", "Leaf", "Other", "Root"}},
        {"children of Root", PROFILER_GROUP_CHILDREN, "Root", {"Root", "Branch", "Leaf"}},
        {"children of Branch", PROFILER_GROUP_CHILDREN, "Branch", {"Branch", "Leaf"}},
        {"parents of Leaf", PROFILER_GROUP_PARENTS, "Leaf", {"Leaf", "Branch", "Other", "Root"}},
        {"parents of Root", PROFILER_GROUP_PARENTS, "Root", {"Root"}},
    };
    for (const GroupCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        gProfilerGlobals->mGroupMode = c.mGroupMode;
        gProfilerGlobals->mGroupPoint = PointNamed(c.mGroupPoint);
        ProfilerCalc();
        EXPECT_EQ(RowNames(), c.mRows);
    }
}

TEST_F(ProfilerGroup, OneLevelUpGroupsByTheFirstParentOrEnds)
{
    // The move up reads ring frame 0, the one recorded after the wrap.
    for (int i = 0; i < PROFILER_MAX_FRAMES - 1; i++)
        RunFrame([] {});
    RunTreeFrames();
    ASSERT_GT(gProfilerGlobals->mFrames[0].mEventCount, 0);

    ProfilerGroupByParent(PointNamed("Branch"));
    EXPECT_EQ(gProfilerGlobals->mGroupMode, PROFILER_GROUP_CHILDREN);
    EXPECT_EQ(gProfilerGlobals->mGroupPoint, PointNamed("Root"));

    // Leaf has three parents; the first registered wins.
    ProfilerGroupByParent(PointNamed("Leaf"));
    EXPECT_EQ(gProfilerGlobals->mGroupMode, PROFILER_GROUP_CHILDREN);
    // Leaf's parents are Root at 1, Branch at 2 and Other at 4, so the lowest index gives Root,
    // although Branch is the first to call it.
    EXPECT_EQ(gProfilerGlobals->mGroupPoint, PointNamed("Root"));

    // Nothing calls Root, so going up from it ends the grouping.
    ProfilerGroupByParent(PointNamed("Root"));
    EXPECT_EQ(gProfilerGlobals->mGroupMode, PROFILER_GROUP_NONE);
}

TEST_F(ProfilerGroup, RowsThatLeaveWhileScrolledKeepThePageWithinThem)
{
    RunTreeFrames();
    // The tree has five rows, "idle" included, which fit on one page, so the scroll returns to 0.
    // Row 4 is the last one and stays selected.
    gProfilerGlobals->mScrollRow = 3;
    gProfilerGlobals->mSelectedRow = 4;
    ProfilerCalc();
    EXPECT_EQ(gProfilerGlobals->mScrollRow, 0);
    EXPECT_EQ(gProfilerGlobals->mSelectedRow, 4);

    gProfilerGlobals->mPageRows = 2;
    // With two rows to a page the last valid start is 5 - 2 = 3.
    gProfilerGlobals->mScrollRow = 4;
    ProfilerCalc();
    EXPECT_EQ(gProfilerGlobals->mScrollRow, 3);
}

// The overlay and the graph as records, on a 768-pixel-high screen.
class ProfilerOverlayLayout : public ProfilerFixture
{
protected:
    void SetUp() override
    {
        ProfilerFixture::SetUp();
        mApp.mHeight = 768;
        // The application interface keeps a pointer to this member, so TearDown clears it before
        // the fixture is destroyed.
        AppSetInterface(&mApp);
    }

    void TearDown() override
    {
        AppSetInterface(nullptr);
        ProfilerFixture::TearDown();
    }

    void Layout()
    {
        ProfilerLayoutOverlay(&mOverlay);
        ProfilerLayoutGraph(&mGraph);
    }

    // The texts of one row: calls, total, inside, name.
    std::vector<std::string> RowTexts(int row) const
    {
        std::vector<std::string> texts;
        // Text 0 is the header line, so row r starts at text 1 + 4 * r. Rows count from the top of
        // the page, not from the first row of the list.
        for (int i = 0; i < PROFILER_ROW_TEXTS; i++)
            texts.push_back(mOverlay.mTexts[1 + PROFILER_ROW_TEXTS * row + i].mText);
        return texts;
    }

    RecordingApp mApp;
    ProfilerOverlay mOverlay;
    ProfilerGraph mGraph;
};

void ExpectRect(RectF rect, float x0, float y0, float x1, float y1)
{
    // A failure is reported with a line in this helper. Tests that check several rectangles need
    // the values in the message to tell which one it was.
    EXPECT_FLOAT_EQ(rect.x0, x0);
    EXPECT_FLOAT_EQ(rect.y0, y0);
    EXPECT_FLOAT_EQ(rect.x1, x1);
    EXPECT_FLOAT_EQ(rect.y1, y1);
}

bool SameColor(ColorRgbaI a, ColorRgbaI b)
{
    // Alpha is compared too, since some panel colours differ from others mainly in it.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(ProfilerOverlayLayout, PanelHeaderAndRowsOfTheAverage)
{
    for (int i = 0; i < PROFILER_MAX_FRAMES + 1; i++)
    {
        RunFrame(
            [] {
                Leaf(1);
                Leaf(1);
            },
            3);
    }
    gProfilerGlobals->mSelectedRow = 0;
    Layout();

    ASSERT_EQ(mOverlay.mFillCount, 3);
    // Lines are 15 pixels high: the header and a page of ten rows make 11 * 15 = 165, however few
    // rows there are. Row r lies at 15 * (r + 1), so the selected row 0 fills 15 to 30 and the
    // tinted odd row 30 to 45.
    ExpectRect(mOverlay.mFills[0].mRect, 0, 0, 400, 165);
    EXPECT_TRUE(SameColor(mOverlay.mFills[0].mColor, ColorRgbaI{0, 0, 0, 64}));
    ExpectRect(mOverlay.mFills[1].mRect, 0, 15, 400, 30);
    EXPECT_TRUE(SameColor(mOverlay.mFills[1].mColor, ColorRgbaI{255, 0, 0, 64}));
    ExpectRect(mOverlay.mFills[2].mRect, 0, 30, 400, 45);
    EXPECT_TRUE(SameColor(mOverlay.mFills[2].mColor, ColorRgbaI{255, 255, 255, 63}));

    // Two rows only. The layout's calculation is itself timed, but into the frame being recorded,
    // which is not summed.
    ASSERT_EQ(mOverlay.mTextCount, 1 + 2 * PROFILER_ROW_TEXTS);
    EXPECT_STREQ(mOverlay.mTexts[0].mText, "Profiler settings: Sort=Inside Collecting=1 HesitationTrigger=0");
    EXPECT_FLOAT_EQ(mOverlay.mTexts[0].mRect.x0, 123.0f);
    EXPECT_FLOAT_EQ(mOverlay.mTexts[0].mRect.y0, 0.0f);
    // Per frame over the 39 summed frames: idle 3 ms once, Leaf 1 ms twice.
    EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"1.0", "3.00", "3.00", "idle"}));
    EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"2.0", "2.00", "2.00", "Leaf"}));
    const float columns[PROFILER_ROW_TEXTS] = {3.0f, 43.0f, 83.0f, 123.0f};
    for (int i = 0; i < PROFILER_ROW_TEXTS; i++)
    {
        // The second row's texts, one per column. Only the name, the last column, wraps; the three
        // figures are 40 pixels apart.
        const ProfilerText& text = mOverlay.mTexts[1 + PROFILER_ROW_TEXTS + i];
        EXPECT_FLOAT_EQ(text.mRect.x0, columns[i]);
        EXPECT_FLOAT_EQ(text.mRect.y0, 30.0f);
        EXPECT_EQ(text.mWrapped, i == 3);
    }
    ExpectRect(mOverlay.mTexts[4].mRect, 123, 15, 400, 30);
}

TEST_F(ProfilerOverlayLayout, LargeFiguresLoseADecimalAndGroupedNamesIndent)
{
    // Twelve leaves of 10 ms give Leaf 120 ms, all inside, and Branch the same total with nothing
    // inside. The larger numbers are printed with one decimal less: 12 against 1.0, and 120.0
    // against 0.00.
    RunFrame([] { Branch(0, 12, 10); });
    StopRecording();
    gProfilerGlobals->mFrameShown = PROFILER_FRAME_NEWEST;
    gProfilerGlobals->mSortMode = PROFILER_SORT_TOTAL;
    Layout();
    // Equal totals: the later point first.
    EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"12", "120.0", "120.0", "Leaf"}));
    EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"1.0", "120.0", "0.00", "Branch"}));

    struct IndentCase
    {
        int mGroupMode;
        const char* mGroupPoint;
        float mBranchX;
        float mLeafX;
    };
    // The called function is the indented one in both modes. Grouped by parents, Leaf is therefore
    // set 10 pixels to the right of Branch although it is the group point and its row comes first.
    const IndentCase cases[] = {
        {PROFILER_GROUP_CHILDREN, "Branch", 123.0f, 133.0f},
        {PROFILER_GROUP_PARENTS, "Leaf", 123.0f, 133.0f},
    };
    for (const IndentCase& c : cases)
    {
        SCOPED_TRACE(c.mGroupPoint);
        gProfilerGlobals->mGroupMode = c.mGroupMode;
        gProfilerGlobals->mGroupPoint = PointNamed(c.mGroupPoint);
        Layout();
        ASSERT_EQ(mOverlay.mTextCount, 1 + 2 * PROFILER_ROW_TEXTS);
        for (int row = 0; row < 2; row++)
        {
            const ProfilerText& name = mOverlay.mTexts[1 + PROFILER_ROW_TEXTS * row + 3];
            EXPECT_FLOAT_EQ(name.mRect.x0, std::string(name.mText) == "Branch" ? c.mBranchX : c.mLeafX);
        }
    }
}

TEST_F(ProfilerOverlayLayout, PageShowsTenRowsFromTheScrolledRow)
{
    // Eleven points: "idle" and ten registered below.
    const char* const names[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
    RunFrame([&] {
        for (const char* name : names)
        {
            // A fresh slot per pass, not a static: this one site stands for ten different points,
            // and a kept index would belong to the previous name.
            int slot = -1;
            PerfEvent perf(name, "", &slot);
        }
    });
    StopRecording();
    gProfilerGlobals->mSortMode = PROFILER_SORT_NAME;
    gProfilerGlobals->mScrollRow = 1;
    Layout();
    // Scrolling by one hides "idle", which sorts first, and leaves exactly the ten rows of a page.
    EXPECT_EQ(mOverlay.mTextCount, 1 + PROFILER_ROW_TEXTS * PROFILER_PAGE_ROWS);
    EXPECT_EQ(RowTexts(0)[3], "p0");
    EXPECT_EQ(RowTexts(PROFILER_PAGE_ROWS - 1)[3], "p9");
    // The second row in display order is odd, whatever the scroll.
    EXPECT_FLOAT_EQ(mOverlay.mFills[1].mRect.y0, 15.0f);
}

TEST_F(ProfilerOverlayLayout, GraphBarsShowFrameLengthsOrTheSelectedFunction)
{
    // Lengths include the idle time: 4 + 2 = 6 ms, then 1 + 3 * 2 + 1 = 8 ms, then 60 ms and 1 ms.
    RunFrame([] { Leaf(4); }, 2);
    RunFrame([] { Branch(1, 3, 2); }, 1);
    RunFrame([] { Branch(60, 0, 0); });
    RunFrame([] { Leaf(1); });
    StopRecording();
    gProfilerGlobals->mFrameShown = PROFILER_FRAME_NEWEST;

    Layout();
    // Bars are drawn at 5 pixels per millisecond, so the panel's height of 5000 / 60 pixels stands
    // for a sixtieth of a second. Its width is 40 bars 4 pixels apart with a margin of 2 on both
    // sides.
    ExpectRect(mGraph.mPanel.mRect, 0, 768.0f - 5000.0f / 60.0f, 164, 768);
    EXPECT_TRUE(SameColor(mGraph.mPanel.mColor, ColorRgbaI{0, 0, 0, 64}));
    // The four frames are the newest: ages 36 to 39. 6 ms, 8 ms, 60 ms (cut at twice the panel).
    ASSERT_EQ(mGraph.mBarCount, 4);
    // The bar of age a starts at 2 + 4 * a and is 3 wide: age 36 gives 146 to 149. Its 6 ms make
    // 30 pixels.
    ExpectRect(mGraph.mBars[0].mRect, 146, 768 - 30, 149, 768);
    ExpectRect(mGraph.mBars[1].mRect, 150, 768 - 40, 153, 768);
    EXPECT_NEAR(mGraph.mBars[2].mRect.y0, 768.0f - 2.0f * 5000.0f / 60.0f, 0.01f);
    EXPECT_TRUE(SameColor(mGraph.mBars[2].mColor, ColorRgbaI{255, 255, 255, 192}));
    // The frame chosen for display has its own bar colour. Here that is the newest one, the last
    // bar.
    EXPECT_TRUE(SameColor(mGraph.mBars[3].mColor, ColorRgbaI{255, 92, 92, 192}));

    struct SelectedCase
    {
        int mSortMode;
        float mSecondBarHeight;   // Branch in the second frame: 1 ms inside, 7 ms in all, called once
    };
    const SelectedCase cases[] = {
        {PROFILER_SORT_INSIDE, 5.0f},
        {PROFILER_SORT_TOTAL, 35.0f},
        {PROFILER_SORT_CALLED, 1.0f},
        {PROFILER_SORT_NAME, 35.0f},
    };
    for (const SelectedCase& c : cases)
    {
        SCOPED_TRACE(c.mSortMode);
        gProfilerGlobals->mSortMode = c.mSortMode;
        gProfilerGlobals->mGroupMode = PROFILER_GROUP_CHILDREN;
        gProfilerGlobals->mGroupPoint = PointNamed("Branch");
        // Grouping by Branch puts it in row 0, so the selection means Branch whichever sort mode
        // is on.
        gProfilerGlobals->mSelectedRow = 0;
        Layout();
        ASSERT_EQ(mGraph.mBarCount, 4);
        // Times are scaled by 5, so 7 ms gives 35 pixels, while calls count one pixel each.
        // Sorting by name has no figure of its own and falls back to the total.
        EXPECT_NEAR(768.0f - mGraph.mBars[1].mRect.y0, c.mSecondBarHeight, 0.01f);
        // The first frame never calls Branch. It keeps its bar, with no height, unlike a frame
        // without figures, which has none.
        EXPECT_FLOAT_EQ(mGraph.mBars[0].mRect.y0, 768.0f);
    }
}

TEST_F(ProfilerOverlayLayout, FramesWithoutFiguresHaveNoBar)
{
    RunFrame([] { Leaf(1); });
    RunFrame([] { Branch(0, PROFILER_MAX_EVENTS_PER_FRAME / 2, 0); });
    RunFrame([] { Leaf(1); });
    Layout();
    // The first frame only: the second overflowed, the third is still being recorded.
    ASSERT_EQ(mGraph.mBarCount, 1);
    // Three frames have the ages 37, 38 and 39, so the one bar left is that of age 37. It keeps
    // its place instead of moving up to the right edge.
    EXPECT_FLOAT_EQ(mGraph.mBars[0].mRect.x0, 2.0f + 4.0f * 37.0f);
}

// With the application and a game running: the drawing step and the keys.
using ProfilerInApp = RunningAppTest;

TEST_F(ProfilerInApp, DrawingIsTimedByItsOwnScopes)
{
    TestAppRunSteps(1);
    ProfilerBeginFrame();
    SpriteDrawBegin();
    ProfilerDraw();
    SpriteDrawEnd();
    std::vector<std::string> names;
    // Read before ProfilerEndFrame, while this is still the frame that the drawing was recorded
    // into.
    const ProfilerFrame& frame = gProfilerGlobals->mFrames[gProfilerGlobals->mCurrentFrame];
    for (int i = 0; i < frame.mEventCount; i++)
    {
        // rfind from position 0 tests for a prefix. Begin edges come in the order the scopes open,
        // so the list shows when each part of the drawing started.
        std::string name = gProfilerGlobals->mFuncPoints[frame.mEvents[i].mFuncPointIndex].mName;
        // The first draw also makes the font's catalog record, which allocates.
        if (frame.mEvents[i].mEventType == PROFILE_EVENT_BEGIN && name.rfind("Profiler", 0) == 0)
            names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ProfilerDraw", "ProfilerCalc", "ProfilerDrawGraph"}));
    ProfilerEndFrame();
}

// What a key may change, as one comparable record.
struct KeyState
{
    int mSortMode;
    bool mToggleCollecting;
    bool mHesitationTrigger;
    int mFrameShown;
    int mSelectedRow;
    int mScrollRow;
    int mGroupMode;
    int mGroupPoint;

    // The comparison covers the fields by itself, but the braces in ReadKeyState and in the start
    // state go by position. A new field has to be added there in the same place, and in
    // WriteKeyState.
    bool operator==(const KeyState&) const = default;
};

KeyState ReadKeyState()
{
    const ProfilerGlobals* g = gProfilerGlobals;
    return KeyState{g->mSortMode,   g->mToggleCollecting, g->mHesitationTrigger, g->mFrameShown,
                    g->mSelectedRow, g->mScrollRow,        g->mGroupMode,         g->mGroupPoint};
}

void WriteKeyState(const KeyState& s)
{
    ProfilerGlobals* g = gProfilerGlobals;
    g->mSortMode = s.mSortMode;
    g->mToggleCollecting = s.mToggleCollecting;
    g->mHesitationTrigger = s.mHesitationTrigger;
    g->mFrameShown = s.mFrameShown;
    g->mSelectedRow = s.mSelectedRow;
    g->mScrollRow = s.mScrollRow;
    g->mGroupMode = s.mGroupMode;
    g->mGroupPoint = s.mGroupPoint;
}

struct KeyCase
{
    const char* mLabel;
    KeyState mBefore;
    InputData mEvent;
    bool mConsumed;
    KeyState mAfter;
};

// 15 rows, a page of 10; rows in display order are points 20 to 34.
TEST_F(ProfilerInApp, KeysWhileTheOverlayShows)
{
    // The state that the cases vary: the average is shown, no row is selected and nothing is
    // grouped.
    const KeyState start = {PROFILER_SORT_INSIDE, false, false, PROFILER_FRAME_AVERAGE, -1, 0, PROFILER_GROUP_NONE, 0};
    // Gives a copy of start with the change applied, so a case names just the fields in which it
    // differs.
    auto with = [&](std::function<void(KeyState*)> change) {
        KeyState s = start;
        change(&s);
        return s;
    };
    // Letters and arrows act as key-downs and the brackets as characters. The last cases send them
    // the other way round and expect them to pass through untouched.
    const KeyCase cases[] = {
        {"S cycles the sort", with([](KeyState* s) { s->mSortMode = 3; }), TestKeyDown('S'), true, start},
        {"Ctrl+S is S too", start, TestKeyDown('S', INPUT_MOD_CTRL), true, with([](KeyState* s) { s->mSortMode = 1; })},
        {"C asks for a toggle", start, TestKeyDown('C'), true, with([](KeyState* s) { s->mToggleCollecting = true; })},
        {"H flips the trigger", start, TestKeyDown('H'), true, with([](KeyState* s) { s->mHesitationTrigger = true; })},
        {"[ at 40 shows the newest frame", start, TestChar('['), true, with([](KeyState* s) { s->mFrameShown = 39; })},
        {"[ at 0 stays", with([](KeyState* s) { s->mFrameShown = 0; }), TestChar('['), true,
         with([](KeyState* s) { s->mFrameShown = 0; })},
        {"] at 40 stays", start, TestChar(']'), true, start},
        {"] from 39 is the average", with([](KeyState* s) { s->mFrameShown = 39; }), TestChar(']'), true, start},
        {"Down selects the first row", start, TestKeyDown(VK_DOWN), true,
         with([](KeyState* s) { s->mSelectedRow = 0; })},
        {"Down past the page scrolls", with([](KeyState* s) { s->mSelectedRow = 9; }), TestKeyDown(VK_DOWN), true,
         with([](KeyState* s) {
             // Row 10 is one past a page that starts at 0, so the page moves down just far enough:
             // rows 1 to 10.
             s->mSelectedRow = 10;
             s->mScrollRow = 1;
         })},
        {"Down stops at the last row",
         with([](KeyState* s) {
             // Row 14 is the last of 15 and 15 - 10 = 5 is the last page start, so neither may
             // grow.
             s->mSelectedRow = 14;
             s->mScrollRow = 5;
         }),
         TestKeyDown(VK_DOWN), true,
         with([](KeyState* s) {
             s->mSelectedRow = 14;
             s->mScrollRow = 5;
         })},
        {"Up above the page scrolls",
         with([](KeyState* s) {
             // The selection leaves the page at its top, so the scroll follows it from 5 to 4.
             s->mSelectedRow = 5;
             s->mScrollRow = 5;
         }),
         TestKeyDown(VK_UP), true,
         with([](KeyState* s) {
             s->mSelectedRow = 4;
             s->mScrollRow = 4;
         })},
        {"Up from the first row selects none", with([](KeyState* s) { s->mSelectedRow = 0; }), TestKeyDown(VK_UP), true,
         start},
        {"Home without a selection", start, TestKeyDown(VK_HOME), true, start},
        {"Home groups by parents",
         with([](KeyState* s) {
             s->mSelectedRow = 12;
             s->mScrollRow = 5;
         }),
         TestKeyDown(VK_HOME), true,
         with([](KeyState* s) {
             // The selected row 12 holds point 20 + 12 = 32, which becomes the group point. As the
             // list changes, selection and scroll return to the top.
             s->mSelectedRow = 0;
             s->mGroupMode = PROFILER_GROUP_PARENTS;
             s->mGroupPoint = 32;
         })},
        {"Right groups by children", with([](KeyState* s) { s->mSelectedRow = 3; }), TestKeyDown(VK_RIGHT), true,
         with([](KeyState* s) {
             s->mSelectedRow = 0;
             s->mGroupMode = PROFILER_GROUP_CHILDREN;
             s->mGroupPoint = 23;
         })},
        {"Esc ends grouping",
         with([](KeyState* s) {
             s->mSelectedRow = 2;
             s->mScrollRow = 1;
             s->mGroupMode = PROFILER_GROUP_CHILDREN;
             s->mGroupPoint = 21;
         }),
         TestKeyDown(VK_ESCAPE), true, with([](KeyState* s) { s->mGroupPoint = 21; })},
        {"another key", start, TestKeyDown('X'), false, start},
        {"a key-up", start, InputData{INPUT_KEY_UP, 'S', 0, 0, {}, false}, false, start},
        {"S as a character", start, TestChar('S'), false, start},
        {"[ as a key", start, TestKeyDown('['), false, start},
    };
    // Keys are taken only while the overlay is shown, so it has to be switched on before the cases
    // run.
    InputData toggle = TestKeyDown('P', INPUT_MOD_CTRL);
    ASSERT_TRUE(ProfilerHandleKey(&toggle));
    ASSERT_TRUE(GameTestDebugFlag(GAME_DEBUG_PROFILER));
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        WriteKeyState(c.mBefore);
        // The row list is filled by hand, so Home and Right can turn a row into a point without a
        // recorded frame. Points 20 and up keep a row number from passing for a point index.
        gProfilerGlobals->mCalculatedFunctionCount = 15;
        for (int i = 0; i < 15; i++)
            gProfilerGlobals->mSortedIndex[i] = 20 + i;
        // Both the return value and the whole state are checked, so a key that is passed on must
        // not have changed anything either.
        EXPECT_EQ(ProfilerHandleKey(&c.mEvent), c.mConsumed);
        EXPECT_TRUE(ReadKeyState() == c.mAfter);
    }
}

TEST_F(ProfilerInApp, CtrlPTogglesTheOverlayAndAHiddenOverlayTakesNoKeys)
{
    // Holding Shift as well does not stop Ctrl+P from being recognised.
    const InputData toggles[] = {TestKeyDown('P', INPUT_MOD_CTRL), TestKeyDown('P', 0x08),
                                 TestKeyDown('P', INPUT_MOD_CTRL | INPUT_MOD_SHIFT)};
    for (const InputData& toggle : toggles)
    {
        InputData event = toggle;
        EXPECT_TRUE(ProfilerHandleKey(&event));
        EXPECT_TRUE(gProfilerGlobals->mDisplay);
        EXPECT_TRUE(GameTestDebugFlag(GAME_DEBUG_PROFILER));
        // The same event sent again hides the overlay, so each case starts from a hidden one. The
        // profiler's own state and the game's debug flag have to change together.
        EXPECT_TRUE(ProfilerHandleKey(&event));
        EXPECT_FALSE(gProfilerGlobals->mDisplay);
        EXPECT_FALSE(GameTestDebugFlag(GAME_DEBUG_PROFILER));
    }
    InputData plainP = TestKeyDown('P');
    EXPECT_FALSE(ProfilerHandleKey(&plainP));

    // A new game clears the flag; the overlay is hidden, so S reaches the application.
    InputData event = toggles[0];
    ASSERT_TRUE(ProfilerHandleKey(&event));
    AppRequestStartGame(nullptr);
    // The request takes effect in the update, so the flag is not read before it.
    AppUpdate();
    ASSERT_FALSE(GameTestDebugFlag(GAME_DEBUG_PROFILER));
    InputData s = TestKeyDown('S');
    AppPostInputEvent(&s);
    TestAppRunSteps(1);
    // The one input is S. The sort mode below is unchanged, so the key was not used twice.
    ASSERT_EQ(mApp.mInputs.size(), 1u);
    EXPECT_EQ(gProfilerGlobals->mSortMode, PROFILER_SORT_INSIDE);

    // Ctrl+P shows it again, and S is the profiler's.
    AppPostInputEvent(&event);
    AppPostInputEvent(&s);
    // Both events are handled in this one step, in the order posted: Ctrl+P has to take effect
    // before S is offered. A single press must be enough after the new game hid the overlay.
    TestAppRunSteps(1);
    // Still the one input from before, as the profiler consumed both of the new ones.
    EXPECT_EQ(mApp.mInputs.size(), 1u);
    EXPECT_EQ(gProfilerGlobals->mSortMode, PROFILER_SORT_TOTAL);
}

} // namespace
