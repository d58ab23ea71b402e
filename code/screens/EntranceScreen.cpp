#include "EntranceScreen.h"

#include "InventoryScreen.h"
#include "Player.h"
#include "ScreenKeys.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "sound/Sound.h"

void EntranceScreen::EntranceScreenInit() {}

void EntranceScreen::EntranceScreenOpen()
{
    mVisible = true;
    mStepCount = 0;
}

void EntranceScreen::EntranceScreenUpdate()
{
    int runType = gBoard->mRunType;
    XASSERT(runType >= 0 && runType < NUM_RUN_TYPES);
    // The pause counts as time spent in the run.
    gPlayer->mRunSteps[runType]++;
    mStepCount++;
    if (mStepCount % ENTRANCE_FOOTSTEP_STEPS == 0)
        SoundPlay(gSnd_sound_new_footstep_grass);
    if (mStepCount > ENTRANCE_LAST_STEP)
        EntranceScreenClose();
    XSetCursor(XCURSOR_ARROW);
}

// In skip-to-treasure mode no run follows; the hub takes over, so the Board is never left with
// neither a run nor a screen.
void EntranceScreen::EntranceScreenClose()
{
    mVisible = false;
    if (!gBoard->mSkipToGorbRun)
        gBoard->StartRun(gBoard->mRunType);
    else
        gBoard->mInventoryScreen->Open();
}

bool EntranceScreen::EntranceScreenHandleInput(const InputData& event)
{
    if (!ScreenIsGoChar(event) && event.mType != INPUT_LBUTTON_DOWN)
        return false;
    if (!gBoard->mSkipToGorbRun)
        EntranceScreenClose();
    return true;
}
