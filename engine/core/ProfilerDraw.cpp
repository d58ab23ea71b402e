/*
 * Lays out the profiler's table and its bar graph as plain lists of rectangles and texts, then
 * draws those lists. The table layout runs ProfilerCalc first, and its rows and the graph's bars
 * are then read from the results in gProfilerGlobals. The graph does not calculate anything
 * itself, which is why ProfilerDraw puts the table first. The output structs have fixed room, so
 * the layout has to stay within one page of rows.
 */
#include "Profiler.h"
#include "ProfilerLocal.h"

#include "XAssert.h"
#include "XLog.h"
#include "XTime.h"

#include "app/AppInterface.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "render/Alignment.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/TextWrap.h"

#include <algorithm>

static const char* const kProfilerFontPath = "sys/debugfont.font";

constexpr float PANEL_WIDTH = 400.0f;
constexpr float ROW_HEIGHT = 15.0f;
constexpr float CALLS_X = 3.0f;
constexpr float TOTAL_X = 43.0f;
constexpr float INSIDE_X = 83.0f;
constexpr float NAME_X = 123.0f;
constexpr float NAME_INDENT = 10.0f;

// The graph: 5 pixels a millisecond, a bar every 4 pixels, as high as a frame at 60 Hz.
constexpr float GRAPH_PIXELS_PER_MS = 5.0f;
constexpr float GRAPH_BAR_SPACING = 4.0f;
constexpr float GRAPH_BAR_WIDTH = 3.0f;
constexpr float GRAPH_MARGIN = 2.0f;
constexpr float GRAPH_REFERENCE_RATE = 60.0f;
// 5 * 1000 / 60 is about 83.3 pixels, the height of a frame of 16.7 ms.
constexpr float GRAPH_HEIGHT = GRAPH_PIXELS_PER_MS * 1000.0f / GRAPH_REFERENCE_RATE;
// 4 * 40 bars plus a margin of 2 on both sides makes 164 pixels.
constexpr float GRAPH_WIDTH = GRAPH_BAR_SPACING * PROFILER_MAX_FRAMES + 2.0f * GRAPH_MARGIN;

static const ColorRgbaI kPanelColor = {0, 0, 0, 64};
static const ColorRgbaI kSelectedRowColor = {255, 0, 0, 64};
static const ColorRgbaI kOddRowColor = {255, 255, 255, 63};
static const ColorRgbaI kTextColor = {255, 255, 255, 255};
static const ColorRgbaI kBarColor = {255, 255, 255, 192};
static const ColorRgbaI kShownBarColor = {255, 92, 92, 192};

// Indexed by mSortMode, so the order must follow ProfilerSortMode.
static const char* const kSortNames[PROFILER_SORT_COUNT] = {"Inside", "Total", "Called", "Name"};

// Does not check for room: mFills holds the panel and one fill per row of a full page, so a row
// may add one at most.
static void sAddFill(ProfilerOverlay* pOut, RectF rect, ColorRgbaI color)
{
    pOut->mFills[pOut->mFillCount++] = ProfilerFill{rect, color};
}

// Hands back the slot with mText still unset, and the caller must print into it. There is room for
// the header and four texts per row, 1 + 4 * 10 = 41.
static ProfilerText* sAddText(ProfilerOverlay* pOut, float x, float y, bool wrapped)
{
    ProfilerText* pText = &pOut->mTexts[pOut->mTextCount++];
    pText->mRect = RectSet(x, y, PANEL_WIDTH, y + ROW_HEIGHT);
    pText->mWrapped = wrapped;
    return pText;
}

static void sLayoutHeader(ProfilerOverlay* pOut)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    ProfilerText* pText = sAddText(pOut, NAME_X, 0.0f, false);
    XSnprintf(pText->mText, PROFILER_TEXT_SIZE, "Profiler settings: Sort=%s Collecting=%d HesitationTrigger=%d",
              kSortNames[g->mSortMode], g->mCollecting ? 1 : 0, g->mHesitationTrigger ? 1 : 0);
}

struct ProfilerRowFigures
{
    float mCalls;
    float mTotalMs;
    float mInsideMs;
};

// Per frame for the average, else the shown frame's own figures.
static ProfilerRowFigures sRowFigures(int point)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    if (g->mFrameShown != PROFILER_FRAME_AVERAGE)
    {
        const ProfilerFuncData& data = g->mFrames[ProfilerFrameIndexOfAge(g->mFrameShown)].mFuncData[point];
        return ProfilerRowFigures{(float)data.mCalled, data.mTotalMs, data.mInsideMs};
    }
    const ProfilerFuncPoint* pPoint = &g->mFuncPoints[point];
    // Not zero for a listed row: a row needs a summed mCalled other than zero, which takes at
    // least one summed frame. 20 calls over 40 frames show as 0.5.
    float frames = (float)g->mFramesSummed;
    return ProfilerRowFigures{(float)pPoint->mCalled / frames, pPoint->mTotalMs / frames, pPoint->mInsideMs / frames};
}

// The callee is the one set in. In children mode that is each row but the group point; in parents
// mode it is the group point, although it is sorted to the top.
static bool sNameIsIndented(int point)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    bool isGroupPoint = point == g->mGroupPoint;
    return (g->mGroupMode == PROFILER_GROUP_CHILDREN && !isGroupPoint) ||
           (g->mGroupMode == PROFILER_GROUP_PARENTS && isGroupPoint);
}

static void sLayoutMs(ProfilerOverlay* pOut, float x, float y, float ms)
{
    // Dropping a decimal from 100 ms on keeps the column narrow: 123.4 takes as many characters as
    // 12.34.
    XSnprintf(sAddText(pOut, x, y, false)->mText, PROFILER_TEXT_SIZE, ms < 100.0f ? "%0.2f" : "%0.1f", (double)ms);
}

static void sLayoutRow(ProfilerOverlay* pOut, int sortIndex, float y)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    // Selection wins over striping, which keeps a row to one fill. The stripes go by the index in
    // the sorted list and not by the place on screen, so they move along with their rows when the
    // page scrolls.
    if (sortIndex == g->mSelectedRow)
        sAddFill(pOut, RectSet(0.0f, y, PANEL_WIDTH, y + ROW_HEIGHT), kSelectedRowColor);
    else if (sortIndex % 2 == 1)
        sAddFill(pOut, RectSet(0.0f, y, PANEL_WIDTH, y + ROW_HEIGHT), kOddRowColor);

    int point = g->mSortedIndex[sortIndex];
    ProfilerRowFigures figures = sRowFigures(point);
    XSnprintf(sAddText(pOut, CALLS_X, y, false)->mText, PROFILER_TEXT_SIZE, figures.mCalls < 10.0f ? "%0.1f" : "%0.0f",
              (double)figures.mCalls);
    sLayoutMs(pOut, TOTAL_X, y, figures.mTotalMs);
    sLayoutMs(pOut, INSIDE_X, y, figures.mInsideMs);
    float nameX = NAME_X + (sNameIsIndented(point) ? NAME_INDENT : 0.0f);
    const ProfilerFuncPoint* pPoint = &g->mFuncPoints[point];
    XSnprintf(sAddText(pOut, nameX, y, true)->mText, PROFILER_TEXT_SIZE, "%s%s", pPoint->mName, pPoint->mSuffix);
}

void ProfilerLayoutOverlay(ProfilerOverlay* pOut)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    XASSERT(g->mPageRows <= PROFILER_PAGE_ROWS);
    pOut->mFillCount = 0;
    pOut->mTextCount = 0;
    sAddFill(pOut, RectSet(0.0f, 0.0f, PANEL_WIDTH, (float)(g->mPageRows + 1) * ROW_HEIGHT), kPanelColor);
    // Has to run before the rows are read, since it rebuilds mSortedIndex and brings the selection
    // and the scroll position back into range.
    ProfilerCalc();
    sLayoutHeader(pOut);
    // ProfilerCalc keeps mScrollRow at or below count - mPageRows, or at 0 for a short list, so a
    // page never runs past the end: 25 rows scrolled to 15 show 15 to 24.
    int rows = std::min(g->mCalculatedFunctionCount, g->mPageRows);
    for (int i = 0; i < rows; i++)
    {
        int sortIndex = g->mScrollRow + i;
        XASSERT(sortIndex >= 0 && sortIndex < gProfilerGlobals->mCalculatedFunctionCount);
        sLayoutRow(pOut, sortIndex, ROW_HEIGHT * (float)(i + 1));
    }
}

// Pixels: the frame's length with no row selected, else the selected function's figure.
static float sBarHeight(int frameIndex)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    const ProfilerFrame* frame = &g->mFrames[frameIndex];
    // Reads the first and the last event, so the frame must hold at least one; ProfilerLayoutGraph
    // skips empty frames before it asks.
    if (g->mSelectedRow < 0)
    {
        uint64_t first = frame->mEvents[0].mTicks;
        uint64_t last = frame->mEvents[frame->mEventCount - 1].mTicks;
        return XTicksToMsFloat(first, last) * GRAPH_PIXELS_PER_MS;
    }
    const ProfilerFuncData& data = frame->mFuncData[g->mSortedIndex[g->mSelectedRow]];
    if (g->mSortMode == PROFILER_SORT_INSIDE)
        return data.mInsideMs * GRAPH_PIXELS_PER_MS;
    // Calls are drawn at one pixel each, without the scale for milliseconds. Sorting by name falls
    // through to the total time.
    if (g->mSortMode == PROFILER_SORT_CALLED)
        return (float)data.mCalled;
    return data.mTotalMs * GRAPH_PIXELS_PER_MS;
}

void ProfilerLayoutGraph(ProfilerGraph* pOut)
{
    const ProfilerGlobals* g = gProfilerGlobals;
    float bottom = (float)gAppInterface->mHeight;
    pOut->mPanel = ProfilerFill{RectSet(0.0f, bottom - GRAPH_HEIGHT, GRAPH_WIDTH, bottom), kPanelColor};
    pOut->mBarCount = 0;
    for (int age = 0; age < PROFILER_MAX_FRAMES; age++)
    {
        int frameIndex = ProfilerFrameIndexOfAge(age);
        // A skipped frame leaves a gap, because the bar's place comes from its age and not from
        // the number of bars so far.
        if (!ProfilerFrameHasData(frameIndex) || g->mFrames[frameIndex].mEventCount == 0)
            continue;
        // Bars may rise above the panel, up to twice its height, which is about 33.3 ms; longer
        // frames are cut there.
        float height = std::min(sBarHeight(frameIndex), 2.0f * GRAPH_HEIGHT);
        float x = GRAPH_MARGIN + GRAPH_BAR_SPACING * (float)age;
        RectF bar = RectSet(x, bottom - height, x + GRAPH_BAR_WIDTH, bottom);
        // With the average shown, mFrameShown is 40 and matches no age, so no bar is highlighted.
        pOut->mBars[pOut->mBarCount++] = ProfilerFill{bar, age == g->mFrameShown ? kShownBarColor : kBarColor};
    }
}

static void sDrawFills(const ProfilerFill* pFills, int count)
{
    for (int i = 0; i < count; i++)
        SpriteFillRect(pFills[i].mRect, pFills[i].mColor);
}

static void sDrawText(const ProfilerText* pText, XAsset* pFont)
{
    if (pText->mWrapped)
        DrawStringWrapped(pText->mText, pText->mRect, pFont, kTextColor, TA_TOP_LEFT);
    else
        DrawString(pText->mText, pText->mRect.x0, pText->mRect.y0, pFont, kTextColor, TA_TOP_LEFT);
}

void ProfilerDraw()
{
    static int sPerfSlot = -1;
    PerfEvent perf("ProfilerDraw", "", &sPerfSlot);
    ProfilerOverlay overlay;
    ProfilerLayoutOverlay(&overlay);
    sDrawFills(overlay.mFills, overlay.mFillCount);
    // Looked up per draw: the catalog, and so any kept handle, lives only as long as the application.
    XAsset* pFont = AssetPtrFromPath(kProfilerFontPath, ASSET_TYPE_FONT);
    for (int i = 0; i < overlay.mTextCount; i++)
        sDrawText(&overlay.mTexts[i], pFont);
    ProfilerDrawGraph();
}

// Uses the selection and order of the latest ProfilerCalc, so a caller that draws the graph alone
// gets the figures from that calculation.
void ProfilerDrawGraph()
{
    static int sPerfSlot = -1;
    PerfEvent perf("ProfilerDrawGraph", "", &sPerfSlot);
    ProfilerGraph graph;
    ProfilerLayoutGraph(&graph);
    sDrawFills(&graph.mPanel, 1);
    sDrawFills(graph.mBars, graph.mBarCount);
}
