// The mission panel: the player's three missions, and the ceremony of a finished one ("completed"
// on its row, then a new mission with "new"). It lives inside the quests, league-start and
// game-over screens, which update it and destroy its row animations with themselves.
#pragma once

#include "core/DataArray.h"
#include "math/Vector.h"

#include <cstdint>

constexpr int32_t MISSION_PANEL_IDLE = 0;
constexpr int32_t MISSION_PANEL_SHOWING_COMPLETED = 1;
constexpr int32_t MISSION_PANEL_SHOWING_NEW = 2;
constexpr int32_t MISSION_PANEL_OPEN_DELAY = 120;     // steps of rest after opening
constexpr int32_t MISSION_PANEL_NEW_DELAY = 50;       // steps after the last "completed"
constexpr int MISSION_PANEL_ROWS = 3;

struct MissionDialog
{
    int32_t mOpen;              // set by open, cleared by close
    int32_t mShowState;         // MISSION_PANEL_*
    int32_t mDelay;             // steps before the next animation starts
    int32_t mRow;               // the row whose animation plays
    DataId mRowFlanimIds[MISSION_PANEL_ROWS];   // 0 until the row's first animation
};

void MissionDialogOpen(MissionDialog& panel);
// Every completed or shown mission is replaced at once, whether or not its animation was seen.
void MissionDialogClose(MissionDialog& panel);
void MissionDialogDispose(MissionDialog& panel);      // destroys the row animations
void MissionDialogUpdate(MissionDialog& panel);       // once per step while its screen is open
void MissionDialogShowNext(MissionDialog& panel);
bool MissionDialogAnyCompleted();
void MissionDialogPlayAnim(MissionDialog& panel, const char* name, int row);
// The row's animation of the current state has played to its end; a missing one counts as ended.
bool MissionDialogRowFinished(const MissionDialog& panel, int row);
void MissionDialogDraw(MissionDialog& panel, Vec2 pos);
void MissionDialogDrawItem(MissionDialog& panel, int row, Vec2 pos);
void MissionDialogDrawItemAnim(MissionDialog& panel, int row, Vec2 pos);
