/*
 * Runs the missions screen on one step counter, mFrame: opening sets it to zero, each update
 * advances it, and drawing works out the panel's place from it. The button and the keyboard both
 * leave through QuestsScreenClose, which hides this screen and makes sure the inventory screen is
 * showing.
 */
#include "QuestsScreen.h"

#include "InventoryScreen.h"
#include "ScreenKeys.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "core/XCursor.h"
#include "math/XCurve.h"
#include "render/Sprite.h"

// The panel waits above the screen for 30 steps, then eases down to y 200 by step 50.
static const int QUESTS_PANEL_SLIDE_START = 30;
static const int QUESTS_PANEL_SLIDE_END = 50;
static const float QUESTS_PANEL_X = 225.0f;
static const float QUESTS_PANEL_Y_ABOVE = -330.0f;
static const float QUESTS_PANEL_Y = 200.0f;
static const int QUESTS_PANEL_CURVE = 2;

QuestsScreen::QuestsScreen() {}

QuestsScreen::~QuestsScreen() { MissionDialogDispose(mMissionPanel); }

void QuestsScreenInit(QuestsScreen& screen)
{
    GameButtonSetup(&screen.mContinueButton, GAME_BUTTON_STYLE_GOLD, "Continue", 400.0f, 700.0f, 224.0f, 60.0f);
}

void QuestsScreenOpen(QuestsScreen& screen)
{
    screen.mVisible = 1;
    screen.mFrame = 0;
    MissionDialogOpen(screen.mMissionPanel);
}

void QuestsScreenClose(QuestsScreen& screen)
{
    screen.mVisible = 0;
    MissionDialogClose(screen.mMissionPanel);
    // Open is called only while the inventory screen is hidden, so one already showing is not
    // opened a second time.
    if (!gBoard->mInventoryScreen->mVisible)
        gBoard->mInventoryScreen->Open();
}

void QuestsScreenUpdate(QuestsScreen& screen)
{
    screen.mFrame++;
    screen.mContinueButton.Update();
    if (screen.mContinueButton.mClicked)
        QuestsScreenClose(screen);
    MissionDialogUpdate(screen.mMissionPanel);
    XSetCursor(XCURSOR_ARROW);
}

bool QuestsScreenHandleInput(QuestsScreen& screen, const InputData& event)
{
    // Only character events count, so a key-down of Enter alone returns false and closes nothing.
    if (!ScreenIsGoChar(event))
        return false;
    QuestsScreenClose(screen);
    return true;
}

Vec2 QuestsScreenPanelPos(const QuestsScreen& screen)
{
    // The place is computed afresh on each call, never stored, so setting mFrame to 0 is enough to
    // replay the slide.
    float y = XCurveEvalFloat(QUESTS_PANEL_SLIDE_START, QUESTS_PANEL_SLIDE_END, screen.mFrame, QUESTS_PANEL_Y_ABOVE,
                              QUESTS_PANEL_Y, QUESTS_PANEL_CURVE);
    return Vec2{QUESTS_PANEL_X, y};
}

void QuestsScreenDraw(QuestsScreen& screen)
{
    // Drawn first so that the panel and the button lie over it.
    SpriteDraw(gTex_gohome_background, 0.0f, 0.0f);
    MissionDialogDraw(screen.mMissionPanel, QuestsScreenPanelPos(screen));
    screen.mContinueButton.Draw();
}
