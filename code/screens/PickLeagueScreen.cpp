/*
 * Drives the screen that leads into a player's first adventure. Opening it makes it visible,
 * starts the music and opens the mission panel. Button clicks polled in the update and keys from
 * the input handler end in the same two exits, one asking for the title mode and the other
 * starting a run. Both exits test and clear mVisible, so the first one taken wins. Init must have
 * set up the buttons before they are updated or drawn.
 */
#include "PickLeagueScreen.h"

#include "Mission.h"
#include "Player.h"
#include "ScreenKeys.h"
#include "WorldQuest.h"
#include "WorldScreen.h"

#include "code/Board.h"
#include "code/BoardSpawn.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/Minimap.h"
#include "code/Music.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "render/Sprite.h"

PickLeagueScreen::PickLeagueScreen() {}

PickLeagueScreen::~PickLeagueScreen() { MissionDialogDispose(mMissionPanel); }

void PickLeagueScreenInit(PickLeagueScreen& screen)
{
    GameButtonSetup(&screen.mGoButton, GAME_BUTTON_STYLE_GOLD, "Let's Go!", 362.0f, 290.0f, 300.0f, 120.0f);
    GameButtonSetup(&screen.mBackButton, GAME_BUTTON_STYLE_GOLD, "Back", 5.0f, 723.0f, 100.0f, 40.0f);
}

void PickLeagueScreenOpen(PickLeagueScreen& screen)
{
    screen.mVisible = 1;
    screen.mFrame = 0;
    MissionDialogOpen(screen.mMissionPanel);
    MusicPlay(gSnd_music_bard_in_the_valley, true, MUSIC_MODE_FADE);
}

void PickLeagueScreenBack(PickLeagueScreen& screen)
{
    if (!screen.mVisible)
        return;
    screen.mVisible = 0;
    gGameApp->requestedMode = GAME_MODE_TITLE;
    MissionDialogClose(screen.mMissionPanel);
}

void PickLeagueScreenStartAdventure(PickLeagueScreen& screen)
{
    if (!screen.mVisible)
        return;
    screen.mVisible = 0;
    gPlayer->mAdventureStarted = 1;
    MissionDialogClose(screen.mMissionPanel);
    MissionOnAdventureStart();
    // League mode starts through its own function, so the intro flag, the map page and the quest
    // look-up below are left alone.
    if (gBoard->mLeagueMode)
    {
        StartLeagueQuestAdventure();
        return;
    }
    gPlayer->mIntroDone = 1;
    gBoard->mWorldScreen->SetPage(MAP_PLACE_PAGE_WORLD);
    gBoard->mWorldScreen->RefreshQuests();
    // The quest at this place must exist, because its minimap supplies the entrance where the run
    // begins.
    WorldQuest* pQuest = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
    XASSERT(pQuest != nullptr && "quest");
    StartAdventureAtQuestLocation(pQuest, MinimapGetEntranceLocationIndex(&pQuest->mMinimap));
}

void PickLeagueScreenUpdate(PickLeagueScreen& screen)
{
    screen.mFrame++;
    screen.mGoButton.Update();
    screen.mBackButton.Update();
    // Go is tested first: if both buttons report a click in one step, the adventure starts.
    if (screen.mGoButton.mClicked)
        PickLeagueScreenStartAdventure(screen);
    else if (screen.mBackButton.mClicked)
        PickLeagueScreenBack(screen);
    // Still runs in the step in which an exit above has closed the panel.
    MissionDialogUpdate(screen.mMissionPanel);
    XSetCursor(XCURSOR_ARROW);
}

bool PickLeagueScreenHandleInput(PickLeagueScreen& screen, const InputData& event)
{
    if (!screen.mVisible || event.mType != INPUT_CHAR)
        return false;
    if (event.mKey == SCREEN_KEY_SPACE || event.mKey == SCREEN_KEY_ENTER)
    {
        PickLeagueScreenStartAdventure(screen);
        return true;
    }
    if (event.mKey == SCREEN_KEY_ESC)
    {
        PickLeagueScreenBack(screen);
        return true;
    }
    // The developer's shortcut to the panel's ceremony; the key still reaches the rest.
    if (event.mKey == 'c' && gGameApp->debug)
    {
        // Marks each mission completed whatever state it was in.
        for (Mission& mission : gPlayer->mMissions)
            mission.mState = MISSION_STATE_COMPLETED;
    }
    return false;
}

void PickLeagueScreenDraw(PickLeagueScreen& screen)
{
    SpriteDraw(gBoard->mLeagueMode ? gTex_ui_splash_one_life : gTex_ui_splash_at_start, 0.0f, 0.0f);
    screen.mGoButton.Draw();
    screen.mBackButton.Draw();
}
