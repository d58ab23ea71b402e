// The profiler's records and steps, shared by its own files; its tests and bench read them too.
#pragma once

#include "math/Rect.h"
#include "render/Color.h"

#include <cstdint>

constexpr int PROFILER_MAX_FRAMES = 40;
constexpr int PROFILER_MAX_EVENTS_PER_FRAME = 100000;
constexpr int PROFILER_MAX_FUNC_POINTS = 4000;
constexpr int PROFILER_MAX_STACK_SIZE = 100;
constexpr int PROFILER_FRAME_AVERAGE = PROFILER_MAX_FRAMES;   // mFrameShown: the summed frames
constexpr int PROFILER_FRAME_NEWEST = PROFILER_MAX_FRAMES - 1;
constexpr int PROFILER_PAGE_ROWS = 10;
constexpr float PROFILER_HESITATION_MS = 40.0f;

enum ProfileEventType
{
    PROFILE_EVENT_BEGIN = 1,
    PROFILE_EVENT_END = 2,
};

enum ProfilerSortMode
{
    PROFILER_SORT_INSIDE,
    PROFILER_SORT_TOTAL,
    PROFILER_SORT_CALLED,
    PROFILER_SORT_NAME,
    PROFILER_SORT_COUNT
};

enum ProfilerGroupMode
{
    PROFILER_GROUP_NONE,
    PROFILER_GROUP_CHILDREN,   // the group point and what it calls
    PROFILER_GROUP_PARENTS,    // the group point and what calls it
};

struct ProfileEvent
{
    uint64_t mTicks;           // performance counter
    int32_t mFuncPointIndex;
    int32_t mEventType;        // ProfileEventType
};
static_assert(sizeof(ProfileEvent) == 16, "one 16-byte store per scope edge");

struct ProfilerFuncData
{
    float mTotalMs;            // children included
    float mInsideMs;           // children left out
    int mCalled;
};

struct ProfilerFrame
{
    ProfileEvent mEvents[PROFILER_MAX_EVENTS_PER_FRAME];
    int mEventCount;
    ProfilerFuncData mFuncData[PROFILER_MAX_FUNC_POINTS];
    bool mCalculated;          // mFuncData holds this recording
    bool mOverflowed;          // events were dropped, so its scopes do not pair up: no figures
};

struct ProfilerFuncPoint
{
    const char* mName;         // borrowed: the scope's literals
    const char* mSuffix;
    float mTotalMs;            // sums over the frames of the latest calculation
    float mInsideMs;
    int mCalled;
    bool mVisible;             // passes the grouping
};

struct ProfilerGlobals
{
    ProfilerFrame mFrames[PROFILER_MAX_FRAMES];   // a ring
    int mCurrentFrame;                            // the frame being recorded
    ProfilerFuncPoint mFuncPoints[PROFILER_MAX_FUNC_POINTS];
    int mSortedIndex[PROFILER_MAX_FUNC_POINTS];   // point indexes in display order
    int mFuncPointCount;
    int mFramesSummed;                            // by the latest calculation
    bool mCollecting;
    bool mHesitationTrigger;                      // stop recording after a frame over 40 ms
    bool mToggleCollecting;                       // flip mCollecting at the next frame start
    int mSortMode;                                // ProfilerSortMode
    bool mDisplay;                                // set with debug flag 0x80 by Ctrl+P
    int mFrameShown;                              // age 0 (oldest) to 39 (newest), or the average
    int mSelectedRow;                             // in display order; -1 for none
    int mIdlePoint;                               // books the time between frames
    int mPageRows;
    int mScrollRow;                               // first row shown
    int mCalculatedFunctionCount;                 // rows in mSortedIndex
    int mGroupMode;                               // ProfilerGroupMode
    int mGroupPoint;
};

extern ProfilerGlobals* gProfilerGlobals;   // from ProfilerInitForApp to ProfilerDisposeForApp

void ProfileAddEvent(int type, int pointIndex);   // only while collecting

// Calculation: cached per frame, redone only for frames recorded since.
int ProfilerFrameIndexOfAge(int age);   // 0 oldest .. 39 newest → ring index
bool ProfilerFrameHasData(int frameIndex);   // calculated from a complete recording
void ProfilerCalcFuncData(int frameIndex);
void ProfilerCalcGroupBy(int frameIndex);   // marks the points the grouping shows
void ProfilerCalc();
bool ProfilerSortFunc(int a, int b);        // a is shown before b
void ProfilerGroupByParent(int point);

// What the overlay draws, laid out apart from the drawing: fills, then texts over them.
struct ProfilerFill
{
    RectF mRect;
    ColorRgbaI mColor;
};

constexpr int PROFILER_TEXT_SIZE = 128;
constexpr int PROFILER_ROW_TEXTS = 4;   // calls, total, inside, name

// One line from the rect's top left, or wrapped into the rect.
struct ProfilerText
{
    RectF mRect;
    bool mWrapped;
    char mText[PROFILER_TEXT_SIZE];
};

struct ProfilerOverlay
{
    ProfilerFill mFills[1 + PROFILER_PAGE_ROWS];   // the panel first
    int mFillCount;
    ProfilerText mTexts[1 + PROFILER_ROW_TEXTS * PROFILER_PAGE_ROWS];   // the header first
    int mTextCount;
};

struct ProfilerGraph
{
    ProfilerFill mPanel;
    ProfilerFill mBars[PROFILER_MAX_FRAMES];   // oldest first
    int mBarCount;
};

void ProfilerLayoutOverlay(ProfilerOverlay* pOut);   // calculates first
void ProfilerLayoutGraph(ProfilerGraph* pOut);       // from the latest calculation
