/*
 * Runs a list of rows over the title screen, filled from either the test encounters or a small
 * table of test modes, as mMode says. Mouse and keys both select through PickEncounterSelectIndex
 * and confirm through PickEncounterScreenChoose, which hides the list and requests a scene mode.
 * In the encounter mode the selection is also written to gGameSettings, and that is how it
 * outlives the list. Update handles hover, the cursor and the double-click time, while hit test
 * and drawing share one row geometry.
 */
#include "PickEncounterScreen.h"

#include "ScreenKeys.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameSettings.h"
#include "code/TestEncounters.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "render/Alignment.h"
#include "render/Font.h"
#include "render/Sprite.h"

#include <algorithm>
#include <cmath>

// At 18 units a row, the height of 568 holds 31 full rows and a little over half of another.
constexpr RectF PICK_LIST_RECT = {100.0f, 100.0f, 924.0f, 668.0f};
constexpr float PICK_ROW_HEIGHT = 18.0f;
constexpr ColorRgbaI PICK_BACK_COLOR = {0, 0, 0, 192};
constexpr ColorRgbaI PICK_SELECTED_COLOR = {255, 0, 0, 192};
constexpr ColorRgbaI PICK_HOVER_COLOR = {255, 255, 255, 64};
constexpr ColorRgbaI PICK_TEXT_COLOR = {255, 255, 255, 255};

struct PickTestMode
{
    const char* mName;
    int32_t mSceneMode;
};

static const PickTestMode sPickTestModes[PICK_TEST_MODE_COUNT] = {
    {"Repeater", 9},
    {"Town", GAME_MODE_TOWN_TEST},
    {"Vacuum", 12},
};

void PickEncounterScreenOpen(PickEncounterScreen& screen, int mode)
{
    screen.mVisible = true;
    screen.mStepCount = 0;
    screen.mMode = mode == PICK_MODE_TEST_MODES;
    // Encounters reopen on the row last stored in the settings; test modes are not stored and
    // start at the top.
    screen.mSelected = screen.mMode ? 0 : gGameSettings->mTestEncounterIndex;
}

void PickEncounterScreenClose(PickEncounterScreen& screen)
{
    screen.mVisible = false;
}

int PickEncounterScreenNumItems(const PickEncounterScreen& screen)
{
    return screen.mMode ? PICK_TEST_MODE_COUNT : TEST_ENCOUNTER_COUNT;
}

const char* PickEncounterScreenItemName(const PickEncounterScreen& screen, int row)
{
    // The row is not checked here, so it must lie below PickEncounterScreenNumItems for the same
    // mode.
    return screen.mMode ? sPickTestModes[row].mName : gTestEncounters[row].name;
}

void PickEncounterSelectIndex(PickEncounterScreen& pickScreen, int index)
{
    XASSERT(index >= 0 && index < PickEncounterScreenNumItems(pickScreen));
    pickScreen.mSelected = index;
    // The setting follows each selection, not just the final choice, so closing with Esc keeps the
    // row last selected. A test mode's row must not get in, as it would be read as an encounter
    // index.
    if (!pickScreen.mMode)
        gGameSettings->mTestEncounterIndex = index;
}

// Edges belong to the list; the last encounter row is cut by its bottom edge.
int PickEncounterScreenHitTest(const PickEncounterScreen& screen, float x, float y)
{
    if (x < PICK_LIST_RECT.x0 || x > PICK_LIST_RECT.x1 || y < PICK_LIST_RECT.y0 || y > PICK_LIST_RECT.y1)
        return PICK_ROW_NONE;
    // A y of 140 is 40 below the top, and 40 / 18 gives row 2. Space under the last item yields a
    // row beyond the count and is reported as none.
    int row = (int)floorf((y - PICK_LIST_RECT.y0) / PICK_ROW_HEIGHT);
    return row < PickEncounterScreenNumItems(screen) ? row : PICK_ROW_NONE;
}

void PickEncounterScreenClick(PickEncounterScreen& screen, float x, float y)
{
    int row = PickEncounterScreenHitTest(screen, x, y);
    if (row == PICK_ROW_NONE)
        return;
    // The timer runs only after a click, so a row selected on opening or by the keys alone still
    // takes two clicks. A click on another row selects that one and starts the time afresh.
    if (screen.mDoubleClickTimer > 0 && row == screen.mSelected)
    {
        PickEncounterScreenChoose(screen);
        return;
    }
    PickEncounterSelectIndex(screen, row);
    screen.mDoubleClickTimer = PICK_DOUBLE_CLICK_STEPS;
}

void PickEncounterScreenChoose(PickEncounterScreen& screen)
{
    PickEncounterScreenClose(screen);
    // The encounter itself is not passed on here: its index is already in gGameSettings, and the
    // scene mode is the same for each encounter.
    gGameApp->requestedMode = screen.mMode ? sPickTestModes[screen.mSelected].mSceneMode : PICK_ENCOUNTER_SCENE_MODE;
}

void PickEncounterScreenUpdate(PickEncounterScreen& screen)
{
    screen.mStepCount++;
    if (screen.mDoubleClickTimer > 0)
        screen.mDoubleClickTimer--;
    Vec2 mouse;
    // Without a mouse position no row is hovered, which also brings back the arrow cursor.
    screen.mHoverRow = XGetMousePosition(&mouse) ? PickEncounterScreenHitTest(screen, mouse.x, mouse.y) : PICK_ROW_NONE;
    screen.mHover = screen.mHoverRow != PICK_ROW_NONE;
    XSetCursor(screen.mHover ? XCURSOR_HAND : XCURSOR_ARROW);
}

static RectF sPickRowBand(int row)
{
    // This must mirror the division in PickEncounterScreenHitTest, or the highlighted row would
    // differ from the one a click selects.
    return RectSetXYWH(PICK_LIST_RECT.x0, PICK_LIST_RECT.y0 + PICK_ROW_HEIGHT * (float)row,
                       PICK_LIST_RECT.x1 - PICK_LIST_RECT.x0, PICK_ROW_HEIGHT);
}

void PickEncounterScreenDraw(const PickEncounterScreen& screen)
{
    if (!screen.mVisible)
        return;
    SpriteFillRect(PICK_LIST_RECT, PICK_BACK_COLOR);
    // The order matters: the translucent hover band goes over the selection, so both show on the
    // same row, and the names come last to stay readable.
    SpriteFillRect(sPickRowBand(screen.mSelected), PICK_SELECTED_COLOR);
    if (screen.mHover)
        SpriteFillRect(sPickRowBand(screen.mHoverRow), PICK_HOVER_COLOR);
    for (int row = 0; row < PickEncounterScreenNumItems(screen); row++)
    {
        RectF band = sPickRowBand(row);
        DrawString(PickEncounterScreenItemName(screen, row), band.x0, band.y0, gFnt_sys_debugfont, PICK_TEXT_COLOR,
                   TA_TOP_LEFT);
    }
}

bool PickEncounterScreenHandleInput(PickEncounterScreen& screen, const InputData& event)
{
    if (!screen.mVisible)
        return false;
    if (ScreenIsChar(event, SCREEN_KEY_SPACE) || ScreenIsChar(event, SCREEN_KEY_ENTER))
        PickEncounterScreenChoose(screen);
    else if (ScreenIsChar(event, SCREEN_KEY_ESC))
        PickEncounterScreenClose(screen);
    else if (ScreenIsKeyDown(event, SCREEN_KEY_UP))
        PickEncounterSelectIndex(screen, std::max(screen.mSelected - 1, 0));
    else if (ScreenIsKeyDown(event, SCREEN_KEY_DOWN))
        PickEncounterSelectIndex(screen, std::min(screen.mSelected + 1, PickEncounterScreenNumItems(screen) - 1));
    else if (event.mType == INPUT_LBUTTON_DOWN)
        PickEncounterScreenClick(screen, event.mPos.x, event.mPos.y);
    else
        return false;
    // Each handled event is reported as used, even a click that hits no row, while other events
    // and those arriving with the list hidden return false.
    return true;
}
