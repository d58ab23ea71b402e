/*
 * Handles the profiler's keys: Ctrl+P shows or hides the overlay, and while it shows, a table maps
 * further keys to small actions. The actions change settings in gProfilerGlobals and mostly leave
 * the recalculation to the next ProfilerCalc. ProfilerHandleKey returns true for a key it has
 * taken.
 */
#include "Profiler.h"
#include "ProfilerLocal.h"

#include "app/GameState.h"
#include "app/Input.h"

#include "WinUser.h"

#include <algorithm>

static void sCycleSort()
{
    gProfilerGlobals->mSortMode = (gProfilerGlobals->mSortMode + 1) % PROFILER_SORT_COUNT;
}

static void sRequestCollectionToggle()
{
    // Sets a request and does not flip it, so two presses before the next frame start still count
    // as one toggle.
    gProfilerGlobals->mToggleCollecting = true;
}

static void sFlipHesitationTrigger()
{
    gProfilerGlobals->mHesitationTrigger = !gProfilerGlobals->mHesitationTrigger;
}

// Going up from row 0 gives -1, no selection, while the scroll position stops at 0.
static void sSelectUp()
{
    ProfilerGlobals* g = gProfilerGlobals;
    g->mSelectedRow = std::max(g->mSelectedRow - 1, -1);
    if (g->mSelectedRow < g->mScrollRow)
        g->mScrollRow = std::max(g->mSelectedRow, 0);
}

// From no selection this goes to row 0, or stays at -1 when the list is empty. The page follows by
// the least it can: with 10 rows a page and scroll 0, selecting row 10 scrolls to 1.
static void sSelectDown()
{
    ProfilerGlobals* g = gProfilerGlobals;
    g->mSelectedRow = std::min(g->mSelectedRow + 1, g->mCalculatedFunctionCount - 1);
    if (g->mSelectedRow >= g->mScrollRow + g->mPageRows)
        g->mScrollRow = g->mSelectedRow - g->mPageRows + 1;
}

static void sGroupBySelected(int groupMode)
{
    ProfilerGlobals* g = gProfilerGlobals;
    if (g->mSelectedRow < 0)
        return;
    g->mGroupMode = groupMode;
    // Must be read before the selection is reset. Row 0 then holds this same point, because the
    // sort puts the group point first.
    g->mGroupPoint = g->mSortedIndex[g->mSelectedRow];
    g->mSelectedRow = 0;
    g->mScrollRow = 0;
}

static void sGroupByParents()
{
    sGroupBySelected(PROFILER_GROUP_PARENTS);
}

static void sGroupByChildren()
{
    sGroupBySelected(PROFILER_GROUP_CHILDREN);
}

static void sGroupOneLevelUp()
{
    ProfilerGroupByParent(gProfilerGlobals->mGroupPoint);
}

static void sEndGrouping()
{
    gProfilerGlobals->mGroupMode = PROFILER_GROUP_NONE;
    gProfilerGlobals->mSelectedRow = -1;
    gProfilerGlobals->mScrollRow = 0;
}

// Stops at the ends: the oldest frame, and the average after the newest.
static void sShowOlderFrame()
{
    gProfilerGlobals->mFrameShown = std::max(gProfilerGlobals->mFrameShown - 1, 0);
}

static void sShowNewerFrame()
{
    gProfilerGlobals->mFrameShown = std::min(gProfilerGlobals->mFrameShown + 1, PROFILER_FRAME_AVERAGE);
}

// Type and key must both match, so the character event of a letter listed as a key press is not
// taken.
struct ProfilerKey
{
    int mType;   // INPUT_KEY_DOWN or INPUT_CHAR
    int mKey;
    void (*mAct)();
};

// Taken while the overlay shows, with any modifiers.
static const ProfilerKey kProfilerKeys[] = {
    {INPUT_KEY_DOWN, 'S', sCycleSort},
    {INPUT_KEY_DOWN, 'C', sRequestCollectionToggle},
    {INPUT_KEY_DOWN, 'H', sFlipHesitationTrigger},
    {INPUT_KEY_DOWN, VK_UP, sSelectUp},
    {INPUT_KEY_DOWN, VK_DOWN, sSelectDown},
    {INPUT_KEY_DOWN, VK_HOME, sGroupByParents},
    {INPUT_KEY_DOWN, VK_RIGHT, sGroupByChildren},
    {INPUT_KEY_DOWN, VK_LEFT, sGroupOneLevelUp},
    {INPUT_KEY_DOWN, VK_ESCAPE, sEndGrouping},
    {INPUT_CHAR, '[', sShowOlderFrame},
    {INPUT_CHAR, ']', sShowNewerFrame},
};

static bool sIsToggleKey(const InputData* pEvent)
{
    return pEvent->mType == INPUT_KEY_DOWN && pEvent->mKey == 'P' && (pEvent->mModifiers & INPUT_MOD_CTRL_ANY) != 0;
}

// A new game clears the debug flag but not mDisplay: a hidden overlay takes no keys.
static bool sOverlayShows()
{
    return gProfilerGlobals->mDisplay && GameTestDebugFlag(GAME_DEBUG_PROFILER);
}

bool ProfilerHandleKey(const InputData* pEvent)
{
    if (gProfilerGlobals == nullptr || gpGameData == nullptr)
        return false;
    if (sIsToggleKey(pEvent))
    {
        // mDisplay is copied from the flag and not flipped on its own. If the flag was cleared
        // while mDisplay stayed true, one press turns both on, where two separate flips would
        // leave them opposed.
        gpGameData->mDebugFlags ^= GAME_DEBUG_PROFILER;
        gProfilerGlobals->mDisplay = (gpGameData->mDebugFlags & GAME_DEBUG_PROFILER) != 0;
        return true;
    }
    if (!sOverlayShows())
        return false;
    for (const ProfilerKey& key : kProfilerKeys)
    {
        if (key.mType == pEvent->mType && key.mKey == pEvent->mKey)
        {
            key.mAct();
            return true;
        }
    }
    return false;
}
