/*
 * Shows the three missions of gPlayer and plays the ceremony that retires finished ones.
 * MissionDialogUpdate drives a small state machine: from idle, once the delay has run out,
 * MissionDialogShowNext starts a row's animation, and its end returns the panel to idle. The panel
 * itself moves missions from completed to shown, and then replaces them through MissionLoadNew.
 * Each row keeps one animation instance by id, made on first use and freed by
 * MissionDialogDispose, which is separate from closing.
 */
#include "MissionDialog.h"

#include "Mission.h"
#include "Player.h"

#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "core/XString.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/Font.h"
#include "render/Sprite.h"

#include <cstdio>

static const ColorRgbaI MISSION_PANEL_TITLE_COLOR = {211, 124, 0, 255};
static const ColorRgbaI MISSION_PANEL_TEXT_COLOR = {0, 0, 0, 255};
static const int MISSION_PANEL_ALIGN_TOP_CENTRE = 2;
static const int MISSION_PANEL_ALIGN_LEFT_MIDDLE = 4;

// Row icons by the mission type's icon kind, 1..7.
static XAsset** const sMissionIcons[] = {
    &gTex_ui_mission_icon_skeleton, &gTex_ui_mission_icon_ogre,    &gTex_ui_mission_icon_wizard,
    &gTex_ui_mission_icon_bat,      &gTex_ui_mission_icon_heart,   &gTex_ui_mission_icon_candy,
    &gTex_ui_mission_icon_diamond,
};

void MissionDialogOpen(MissionDialog& panel)
{
    panel.mOpen = 1;
    panel.mShowState = MISSION_PANEL_IDLE;
    // Update lowers the delay before testing it, so the first animation can start in the 120th
    // update after opening.
    panel.mDelay = MISSION_PANEL_OPEN_DELAY;
}

void MissionDialogClose(MissionDialog& panel)
{
    panel.mOpen = 0;
    for (int i = 0; i < NUM_MISSIONS; i++)
    {
        int32_t state = gPlayer->mMissions[i].mState;
        // Nothing finished is left behind if the panel closes in the middle of a ceremony. Active
        // missions keep their progress.
        if (state == MISSION_STATE_COMPLETED || state == MISSION_STATE_SHOWN)
            MissionLoadNew(i);
    }
}

void MissionDialogDispose(MissionDialog& panel)
{
    for (DataId& id : panel.mRowFlanimIds)
    {
        if (FlanimInstance* pFlanim = FlanimTryToGet(id))
            FlanimDestroy(pFlanim);
        // With the id cleared, a second dispose finds nothing to destroy, and a later animation
        // makes a new instance.
        id = 0;
    }
}

bool MissionDialogAnyCompleted()
{
    for (const Mission& mission : gPlayer->mMissions)
    {
        if (mission.mState == MISSION_STATE_COMPLETED)
            return true;
    }
    return false;
}

static const char* sMissionDialogAction(int32_t showState)
{
    // These names must match the actions in the animation asset; MissionDialogRowFinished looks up
    // the same name that was played.
    return showState == MISSION_PANEL_SHOWING_COMPLETED ? "completed" : "new";
}

// A row whose instance could not be made (no content, a full pool) or whose action is missing
// would never end: it counts as played to its end, so the panel moves on.
bool MissionDialogRowFinished(const MissionDialog& panel, int row)
{
    const FlanimInstance* pFlanim = FlanimTryToGet(panel.mRowFlanimIds[row]);
    if (pFlanim == nullptr)
        return true;
    int startFrame = 0;
    int frameCount = 0;
    float fps = 0.0f;
    if (!FlanimFindAction(pFlanim->mAsset, sMissionDialogAction(panel.mShowState), &startFrame, &frameCount, &fps))
        return true;
    // Either sign ends the row: an animation that no longer steps, or one that has run through
    // once.
    return pFlanim->mStep == 0.0f || pFlanim->mLoopCount >= 1;
}

void MissionDialogPlayAnim(MissionDialog& panel, const char* name, int row)
{
    XASSERT(row >= 0 && row < MISSION_PANEL_ROWS);
    FlanimInstance* pFlanim = FlanimTryToGet(panel.mRowFlanimIds[row]);
    if (pFlanim == nullptr)
    {
        // The instance is kept for the row, so "new" later plays on the one that played
        // "completed". If none can be made the id stays as it was and the next call tries again.
        pFlanim = FlanimCreate(gFla_ui_mission);
        if (pFlanim == nullptr)
            return;
        panel.mRowFlanimIds[row] = FlanimGetId(pFlanim);
        FlanimSetLocator(pFlanim, "base");
    }
    FlanimPlayAction(pFlanim, name, FLANIM_PLAY_CLAMP, 1.0f);
}

void MissionDialogShowNext(MissionDialog& panel)
{
    // Completed missions come first, so every "completed" animation has played before the first
    // replacement appears. If neither loop finds a row the panel stays idle and searches again in
    // the next update.
    for (int i = 0; i < NUM_MISSIONS; i++)
    {
        if (gPlayer->mMissions[i].mState == MISSION_STATE_COMPLETED)
        {
            panel.mShowState = MISSION_PANEL_SHOWING_COMPLETED;
            panel.mRow = i;
            MissionDialogPlayAnim(panel, sMissionDialogAction(panel.mShowState), i);
            return;
        }
    }
    for (int i = 0; i < NUM_MISSIONS; i++)
    {
        if (gPlayer->mMissions[i].mState == MISSION_STATE_SHOWN)
        {
            // The mission is replaced before its animation starts, so the row already draws the
            // new text under "new". Loading also makes it active, which keeps this loop from
            // picking it again.
            MissionLoadNew(i);
            panel.mShowState = MISSION_PANEL_SHOWING_NEW;
            panel.mRow = i;
            MissionDialogPlayAnim(panel, sMissionDialogAction(panel.mShowState), i);
            return;
        }
    }
}

void MissionDialogUpdate(MissionDialog& panel)
{
    if (panel.mDelay > 0)
        panel.mDelay--;
    for (DataId id : panel.mRowFlanimIds)
    {
        // All rows are stepped, not just the current one.
        if (FlanimInstance* pFlanim = FlanimTryToGet(id))
            FlanimUpdate(pFlanim);
    }
    if (panel.mShowState == MISSION_PANEL_IDLE)
    {
        if (panel.mDelay == 0)
            MissionDialogShowNext(panel);
    }
    else if (MissionDialogRowFinished(panel, panel.mRow))
    {
        if (panel.mShowState == MISSION_PANEL_SHOWING_COMPLETED)
        {
            // The state has to change before MissionDialogAnyCompleted is asked, or this row would
            // count itself. With two completed rows, the first leaves a delay of 0 and the second
            // follows in the next update; after the second, 50 steps pass before "new".
            gPlayer->mMissions[panel.mRow].mState = MISSION_STATE_SHOWN;
            panel.mDelay = MissionDialogAnyCompleted() ? 0 : MISSION_PANEL_NEW_DELAY;
        }
        // After a "new" animation the delay is already 0, so the next shown mission is replaced in
        // the following update.
        panel.mShowState = MISSION_PANEL_IDLE;
    }
}

void MissionDialogDraw(MissionDialog& panel, Vec2 pos)
{
    SpriteDraw(gTex_ui_misson_box, pos.x, pos.y);
    for (int row = 0; row < MISSION_PANEL_ROWS; row++)
        MissionDialogDrawItem(panel, row, pos + Vec2{86.0f, 78.0f + 70.0f * (float)row});
    // The animations get a second pass so that one reaching beyond its row lies over the boxes of
    // all three. Both passes must use the same positions: rows at 78, 148 and 218 below the
    // panel's top.
    for (int row = 0; row < MISSION_PANEL_ROWS; row++)
        MissionDialogDrawItemAnim(panel, row, pos + Vec2{86.0f, 78.0f + 70.0f * (float)row});
    DrawString("YOUR QUESTS:", pos.x + 287.0f, pos.y + 32.0f, gFnt_font_manatee22, MISSION_PANEL_TITLE_COLOR,
               MISSION_PANEL_ALIGN_TOP_CENTRE);
}

void MissionDialogDrawItem(MissionDialog&, int row, Vec2 pos)
{
    SpriteDraw(gTex_ui_mission_item_box, pos.x, pos.y);
    const Mission& mission = gPlayer->mMissions[row];
    // An empty slot shows only its box; MissionDataGet accepts no type 0.
    if (mission.mType == 0)
        return;
    const MissionData* pData = MissionDataGet(mission.mType);
    XASSERT(pData->mIconKind >= 1 && pData->mIconKind <= (int)(sizeof(sMissionIcons) / sizeof(sMissionIcons[0])));
    // Icon kinds start at 1 while the array starts at 0.
    SpriteDraw(*sMissionIcons[pData->mIconKind - 1], pos.x + 18.0f, pos.y + 6.0f);
    char count[16];
    char total[16];
    snprintf(count, sizeof(count), "%d", mission.mProgress);
    snprintf(total, sizeof(total), "%d", pData->mTotal);
    // Texts without the placeholders pass through unchanged. With a progress of 250, the candy
    // text becomes "Collect 1000 candy (250/1000)".
    XString text = StringReplace(StringReplace(pData->mText, "{COUNT}", count), "{TOTAL}", total);
    RectF rect = {pos.x + 67.0f, pos.y, pos.x + 385.0f, pos.y + 50.0f};
    DrawStringInRect(text, gFnt_font_franklin16, rect, MISSION_PANEL_TEXT_COLOR, MISSION_PANEL_ALIGN_LEFT_MIDDLE);
}

void MissionDialogDrawItemAnim(MissionDialog& panel, int row, Vec2 pos)
{
    // A row that has not played an animation yet has no instance and draws nothing here.
    if (FlanimInstance* pFlanim = FlanimTryToGet(panel.mRowFlanimIds[row]))
    {
        Mat4 placed;
        Mat4FromTranslation(&placed, Vec3{pos.x, pos.y, 0.0f});
        FlanimDrawGroup(pFlanim, 0, placed);
    }
}
