/*
 * Steps and draws the screen and ends it. The button's click and the go key meet in one close,
 * which resets and saves the player, and the visible flag makes that happen once per opening. The
 * mission panel is opened, updated and closed together with the screen.
 */
#include "GameOverScreen.h"

#include "GameDialog.h"
#include "Player.h"
#include "ScreenKeys.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "core/XCursor.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/TextWrap.h"

#include <cstdio>

static const ColorRgbaI GAME_OVER_BAND_COLOR = {0, 0, 0, 64};
static const ColorRgbaI GAME_OVER_TITLE_COLOR = {251, 195, 0, 255};
static const int GAME_OVER_ALIGN_TOP_CENTRE = 2;

GameOverScreen::GameOverScreen() {}

GameOverScreen::~GameOverScreen() { MissionDialogDispose(mMissionPanel); }

void GameOverScreenInit(GameOverScreen& screen)
{
    GameButtonSetup(&screen.mMainMenuButton, GAME_BUTTON_STYLE_GOLD, "Main Menu", 400.0f, 700.0f, 224.0f, 60.0f);
}

void GameOverScreenOpen(GameOverScreen& screen)
{
    screen.mVisible = 1;
    screen.mFrame = 0;
    MissionDialogOpen(screen.mMissionPanel);
}

void GameOverScreenClose(GameOverScreen& screen)
{
    // A click and a key can both ask for the close; without this test the second would start and
    // save another new game.
    if (!screen.mVisible)
        return;
    screen.mVisible = 0;
    MissionDialogClose(screen.mMissionPanel);
    gGameApp->requestedMode = GAME_MODE_TITLE;
    // The new game must come before the save, so that the file holds the fresh player and not the
    // finished one.
    PlayerNewGame();
    SaveCurrentPlayer();
}

void GameOverScreenUpdate(GameOverScreen& screen)
{
    screen.mFrame++;
    screen.mMainMenuButton.Update();
    if (screen.mMainMenuButton.mClicked)
        GameOverScreenClose(screen);
    MissionDialogUpdate(screen.mMissionPanel);
    XSetCursor(XCURSOR_ARROW);
}

bool GameOverScreenHandleInput(GameOverScreen& screen, const InputData& event)
{
    if (!screen.mVisible || !ScreenIsGoChar(event))
        return false;
    GameOverScreenClose(screen);
    return true;
}

void GameOverScreenDraw(GameOverScreen& screen)
{
    SpriteDraw(gTex_gohome_background, 0.0f, 0.0f);
    SpriteFillRect(RectF{0.0f, 36.0f, gBoard->mWidth, 276.0f}, GAME_OVER_BAND_COLOR);
    DrawStringScaled("ADVENTURE COMPLETE!", 512.0f, 48.0f, gFnt_font_manatee36, GAME_OVER_TITLE_COLOR,
                     GAME_OVER_ALIGN_TOP_CENTRE, 0.8f);
    char text[48];
    // The tag picks the "gameover" row of gGameDialogTextStyles. With the longest int the text
    // takes 28 characters, well within the buffer.
    snprintf(text, sizeof(text), "{gameover}Level: %d", gPlayer->mLevel);
    DrawStringFancy(text, RectF{312.0f, 135.0f, 712.0f, 235.0f}, gGameDialogTextStyles);
    screen.mMainMenuButton.Draw();
}
