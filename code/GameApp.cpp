/*
 * Runs the game inside the engine: the engine calls the interface object's operations, which
 * forward to functions working on one global record. Scenes are switched by request: code sets
 * requestedMode, and the next update frees the old scene, builds the new one and updates it.
 * Drawing and input go to the scene named by the record's mode, so mode and the two scene pointers
 * must agree. The profiles are loaded when the record is set up, and the current one is saved when
 * it is shut down. The last part dresses buttons from a table of looks.
 */
#include "GameApp.h"

#include "AutoParticles.h"
#include "Board.h"
#include "BoardServices.h"
#include "Effects.h"
#include "GameAssets.h"
#include "GameNew.h"
#include "GameSettings.h"
#include "Music.h"
#include "screens/GameDialog.h"
#include "screens/Player.h"
#include "screens/PlayerManager.h"
#include "screens/Sheen.h"
#include "screens/TestJumps.h"
#include "screens/TitleScreen.h"
#include "app/App.h"
#include "app/Input.h"
#include "app/UIButton.h"
#include "core/XAssert.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "net/Analytics.h"
#include "render/Renderer.h"

GameApp* gGameApp = nullptr;   // from the application's start to its end

static AppInterfaceGameApp gGameAppInterface;

constexpr int GAME_KEY_D = 68;
constexpr ColorRgbaI GAME_CLEAR_COLOR = {220, 210, 210, 255};

void GameAppRegisterAppInterface()
{
    // The object is static, so the pointer handed over stays valid. The width and height set here
    // become the record's screenSize.
    AppSetInterface(&gGameAppInterface);
    gGameAppInterface.mPackFile = "Gorb.xpack";
    gGameAppInterface.mAppName = "Gorb";
    gGameAppInterface.mTitle = "Gorb Wubbet";
    gGameAppInterface.mVersion = "Build 5 (2/19/2015) Debug";
    gGameAppInterface.mWidth = 1024;
    gGameAppInterface.mHeight = 768;
}

// ---- The application's operations ----

void AppInterfaceGameApp::UpcallInitForApp()
{
    EffectsInitForApp();
    MusicInitForApp();
    SheenInitForApp();
    AppRequestStartGame(nullptr);
    XASSERT(gGameApp == NULL);
    // The same records as before start-up, unless the catalog was made anew since (a restart).
    GameAssetsBind();
    // Zero-filling matters: GameAppInit leaves board, titleScreen and saveFailed alone, and the
    // first update frees both scene pointers before any scene exists.
    gGameApp = (GameApp*)XMallocZero((int)sizeof(GameApp));
    GameAppInit(gGameApp);
}

void AppInterfaceGameApp::UpcallDisposeForApp()
{
    if (gGameApp != nullptr)
    {
        // Shutdown works through gGameApp, so the record is freed after it. The pointer is then
        // cleared for the check in the next initialisation and the null tests of the save
        // functions.
        GameAppShutdown();
        XFree(gGameApp);
        gGameApp = nullptr;
    }
    EffectsDisposeForApp();
    MusicDisposeForApp();
    SheenDisposeForApp();
    TitleScreenDisposeForApp();
}

void AppInterfaceGameApp::UpcallUpdate(int)
{
    GameAppUpdate();
    MusicUpdate();
}

bool AppInterfaceGameApp::UpcallHandleInput(InputData* pInput)
{
    return GameAppHandleInput(pInput);
}

void AppInterfaceGameApp::UpcallDrawSprites()
{
    GameAppDraw();
}

// ---- The application record ----

static void sGameAppLoadPlayers()
{
    gPlayerManager = GameNew<PlayerManager>();
    gPlayerManager->LoadAllPlayers();
    // Without a stored profile one is added, so that entry 0 exists for gPlayer. The manager owns
    // the profiles; gPlayer only points to one.
    if (gPlayerManager->mNumPlayers == 0)
        gPlayerManager->AddPlayer("Player");
    gPlayer = gPlayerManager->mPlayers[0];
}

void GameAppInit(GameApp* pGameApp)
{
    gGameApp = pGameApp;
    // Until the first update there is no scene; with this mode drawing and input pass over both
    // null pointers.
    pGameApp->mode = GAME_MODE_NONE;
    pGameApp->screenSize = Vec2{(float)gAppInterface->mWidth, (float)gAppInterface->mHeight};
    // The game covers every pixel itself; the colour shows only where nothing is drawn.
    gpRendererAppData->clearColor = GAME_CLEAR_COLOR;
    gpRendererAppData->clearTarget = false;
    // The developer flag belongs to a development tree, never to a packed game.
    pGameApp->debug = gCompilingMode && XFileGetKind(gAppInterface->mPackFile) != XFILE_KIND_REGULAR;
    pGameApp->requestedMode = GAME_MODE_TITLE;
    sGameAppLoadPlayers();
    GameSettingsLoad();
    AutoParticlesInitForApp();
}

void GameAppShutdown()
{
    AutoParticlesDisposeForApp();
    // The scenes are freed while the settings and the profiles still exist.
    GameAppFreeScenes();
    GameSettingsFree();
    // Has to come before the manager is deleted, since it saves through the manager and gPlayer is
    // one of its profiles.
    SaveCurrentPlayer();
    GameDelete(gPlayerManager);
    gPlayerManager = nullptr;
    // The list's destructor deleted the current profile with the others.
    gPlayer = nullptr;
}

// Modes other than the title screen and the plain Board are test scenarios on a Board that is
// initialised but not started; JumpToTest refuses values it has none for.
static void sGameAppCreateScene(GameApp* pGameApp)
{
    if (pGameApp->mode == GAME_MODE_TITLE)
    {
        pGameApp->titleScreen = GameNew<TitleScreen>();
        pGameApp->titleScreen->Init();
        return;
    }
    // Kept because mode becomes GAME_MODE_BOARD before the test is set up, which makes updates,
    // drawing and input go to the board. A request for 8 ends as mode 2 with JumpToTest(8).
    int scenario = pGameApp->mode;
    pGameApp->board = GameNew<Board>();
    pGameApp->board->Init();
    pGameApp->mode = GAME_MODE_BOARD;
    if (scenario == GAME_MODE_BOARD)
        pGameApp->board->Start();
    else
        JumpToTest(scenario);
}

void GameAppFreeScenes()
{
    // At most one of the two scenes exists at a time. Both pointers are cleared because this runs
    // again at the next change of scene and at shutdown.
    GameDelete(gGameApp->board);
    gGameApp->board = nullptr;
    GameDelete(gGameApp->titleScreen);
    gGameApp->titleScreen = nullptr;
}

// A request made while a scene runs is applied here, at the start of the next step, so no scene
// is freed while its own code runs.
void GameAppUpdate()
{
    AnalyticsUpdate();
    if (gGameApp->requestedMode != GAME_MODE_NONE)
    {
        GameAppFreeScenes();
        gGameApp->mode = gGameApp->requestedMode;
        // Cleared before the scene is built, so a request made during the building is kept for the
        // next step.
        gGameApp->requestedMode = GAME_MODE_NONE;
        sGameAppCreateScene(gGameApp);
    }
    // A scene made just above gets its first update in this same step.
    if (gGameApp->mode == GAME_MODE_TITLE)
        gGameApp->titleScreen->Update();
    else if (gGameApp->mode == GAME_MODE_BOARD)
        gGameApp->board->Update();
    AutoParticlesUpdate(GameGetTicks());
}

void GameAppDraw()
{
    if (gGameApp->mode == GAME_MODE_TITLE)
        gGameApp->titleScreen->Draw();
    else if (gGameApp->mode == GAME_MODE_BOARD)
        gGameApp->board->Draw();
    AutoParticlesEndFrame(GameGetTicks());
}

// Ctrl+D toggles the developer flag in every mode, before any scene sees the key.
bool GameAppHandleInput(InputData* pInput)
{
    if (pInput->mType == INPUT_KEY_DOWN && pInput->mKey == GAME_KEY_D && (pInput->mModifiers & INPUT_MOD_CTRL) != 0)
    {
        gGameApp->debug = !gGameApp->debug;
        return true;
    }
    if (gGameApp->mode == GAME_MODE_TITLE)
        return gGameApp->titleScreen->HandleInput(*pInput);
    if (gGameApp->mode == GAME_MODE_BOARD)
        return gGameApp->board->HandleInput(*pInput);
    return false;
}

void SaveCurrentPlayer()
{
    bool saved = gPlayerManager->SavePlayerFile(gPlayer);
    // A later successful save clears the flag again, so an old failure that has been made good is
    // not reported.
    if (gGameApp != nullptr)
        gGameApp->saveFailed = !saved;
}

void GameAppTellSaveFailure(GameDialog* pDialog)
{
    // With the dialog in use the flag stays set, and a later call can show the notice.
    if (gGameApp == nullptr || !gGameApp->saveFailed || pDialog->mVisible)
        return;
    gGameApp->saveFailed = false;
    pDialog->GameDialogShow(GAME_DIALOG_INFO, "Not Saved",
                            "Your progress could not be saved. It stays in the game and is saved again "
                            "at the next chance.",
                            "Ok", "", 1);
}

// ---- Button looks ----

// Fields a look leaves unnamed keep their values; a null image is named as none.
struct GameButtonStyle
{
    // A pointer to the asset variable, not to the asset: the table can be constant, and the
    // variable's current value is read each time a button is set up.
    XAsset** ppFont;
    ColorRgbaI labelColor;
    ColorRgbaI labelColorHover;
    const ColorRgbaI* pLabelColorDisabled;    // null: unchanged
    XAsset** ppImageNormal;                   // null: no image
    XAsset** ppImageHover;
    XAsset** ppImagePressed;
    XAsset** ppImageDisabled;
    const Vec2* pPressedOffset;               // null: unchanged
    Vec2 labelOffset;
    const Vec2* pPressedContentOffset;        // null: unchanged
    // False leaves the button's own setting alone; it does not switch it off.
    bool clickOnPress;
};

constexpr ColorRgbaI GAME_BUTTON_RED = {218, 11, 20, 255};
constexpr ColorRgbaI GAME_BUTTON_RED_HOVER = {238, 23, 33, 255};
constexpr ColorRgbaI GAME_BUTTON_BLACK = {0, 0, 0, 255};
constexpr ColorRgbaI GAME_BUTTON_GREY = {80, 80, 80, 255};
constexpr ColorRgbaI GAME_BUTTON_WHITE = {255, 255, 255, 255};
constexpr ColorRgbaI GAME_BUTTON_LINK_HOVER = {192, 192, 255, 255};
constexpr Vec2 GAME_BUTTON_PRESSED_OFFSET = {1.0f, 1.0f};
constexpr Vec2 GAME_BUTTON_GOLD_PRESSED_SHIFT = {0.0f, 2.0f};

// Indexed by GAME_BUTTON_STYLE_*, so the rows must keep that order: grey, grey plain, yellow,
// gold, link.
static const GameButtonStyle sGameButtonStyles[GAME_BUTTON_STYLE_COUNT] = {
    {&gFnt_font_manatee22, GAME_BUTTON_RED, GAME_BUTTON_RED_HOVER, nullptr, &gTex_dialog_grey_button,
     &gTex_dialog_grey_button_over, nullptr, &gTex_dialog_grey_button_dark, &GAME_BUTTON_PRESSED_OFFSET,
     {0.0f, 1.0f}, nullptr, false},
    {&gFnt_font_button15nooutline, GAME_BUTTON_BLACK, GAME_BUTTON_BLACK, &GAME_BUTTON_GREY, &gTex_dialog_grey_button,
     &gTex_dialog_grey_button_over, nullptr, &gTex_dialog_grey_button_dark, &GAME_BUTTON_PRESSED_OFFSET,
     {0.0f, 1.0f}, nullptr, false},
    {&gFnt_font_manatee22, GAME_BUTTON_RED, GAME_BUTTON_RED_HOVER, nullptr, &gTex_ui_yellow_button_normal,
     &gTex_ui_yellow_button_over, nullptr, &gTex_ui_yellow_button_refresh, &GAME_BUTTON_PRESSED_OFFSET,
     {0.0f, 1.0f}, nullptr, true},
    {&gFnt_font_manatee18nooutline, GAME_BUTTON_BLACK, GAME_BUTTON_BLACK, &GAME_BUTTON_GREY, &gTex_dialog_gold_button,
     &gTex_dialog_gold_button_over, &gTex_dialog_gold_button_down, &gTex_dialog_gold_button_dark, nullptr,
     {0.0f, -3.0f}, &GAME_BUTTON_GOLD_PRESSED_SHIFT, false},
    {&gFnt_font_franklin16, GAME_BUTTON_WHITE, GAME_BUTTON_LINK_HOVER, &GAME_BUTTON_GREY, nullptr, nullptr, nullptr,
     nullptr, nullptr, {0.0f, -2.0f}, nullptr, true},
};

static XAsset* sGameButtonImage(XAsset** ppImage)
{
    return ppImage != nullptr ? *ppImage : nullptr;
}

void GameButtonSetup(UIButton* pButton, int style, const XString& label, float x, float y, float w, float h)
{
    XASSERT(style >= 0 && style < GAME_BUTTON_STYLE_COUNT);
    const GameButtonStyle& look = sGameButtonStyles[style];
    pButton->mLabelFont = *look.ppFont;
    pButton->mLabelColor = look.labelColor;
    pButton->mLabelColorHover = look.labelColorHover;
    // A button set up a second time with another look keeps the values the new look leaves
    // unnamed, such as the pressed offset when gold follows grey.
    if (look.pLabelColorDisabled != nullptr)
        pButton->mLabelColorDisabled = *look.pLabelColorDisabled;
    // Images are assigned in every case, so a look without one removes an earlier image.
    pButton->mImageNormal = sGameButtonImage(look.ppImageNormal);
    pButton->mImageHover = sGameButtonImage(look.ppImageHover);
    pButton->mImagePressed = sGameButtonImage(look.ppImagePressed);
    pButton->mImageDisabled = sGameButtonImage(look.ppImageDisabled);
    if (look.pPressedOffset != nullptr)
        pButton->mPressedOffset = *look.pPressedOffset;
    pButton->mLabelOffset = look.labelOffset;
    if (look.pPressedContentOffset != nullptr)
        pButton->mPressedContentOffset = *look.pPressedContentOffset;
    if (look.clickOnPress)
        pButton->mClickOnPress = true;
    pButton->mClickSound = gSnd_sound_new_button_click;
    pButton->mLabel = label;
    pButton->mPos = Vec2{x, y};
    pButton->mDims = Vec2{w, h};
}
