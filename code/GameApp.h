// The game as the engine's application: its application record with the current and requested
// scene mode, the five operations it overrides, and the game's button looks.
#pragma once

#include "app/AppInterface.h"
#include "math/Vector.h"

#include <cstdint>

struct Board;
struct GameDialog;
struct InputData;
struct TitleScreen;
struct UIButton;
class XString;

// Scene modes (GameApp::mode and requestedMode).
constexpr int32_t GAME_MODE_NONE = 0;
constexpr int32_t GAME_MODE_TITLE = 1;
constexpr int32_t GAME_MODE_BOARD = 2;
constexpr int32_t GAME_MODE_TEST_FIRST = 3;         // 3..12: a Board set up by JumpToTest
constexpr int32_t GAME_MODE_TOWN_TEST = 4;          // the title screen's town button
constexpr int32_t GAME_MODE_NORMAL_START = 8;       // the title screen's start button
constexpr int32_t GAME_MODE_TEST_LAST = 12;

// The game's five button looks.
constexpr int GAME_BUTTON_STYLE_GREY = 0;
constexpr int GAME_BUTTON_STYLE_GREY_PLAIN = 1;
constexpr int GAME_BUTTON_STYLE_YELLOW = 2;
constexpr int GAME_BUTTON_STYLE_GOLD = 3;
constexpr int GAME_BUTTON_STYLE_LINK = 4;
constexpr int GAME_BUTTON_STYLE_COUNT = 5;

// One record from the application's start to its end, allocated zero-filled.
struct GameApp
{
    int32_t mode;                   // GAME_MODE_TITLE or GAME_MODE_BOARD once a scene exists
    Board* board;                   // while the mode is the Board
    TitleScreen* titleScreen;       // while the mode is the title screen
    int32_t requestedMode;          // applied at the next update; 0: none
    Vec2 screenSize;                // virtual pixels
    bool debug;                     // developer keys and buttons; Ctrl+D toggles it
    bool saveFailed;                // the current profile's last save failed and is not yet told
};

extern GameApp* gGameApp;

// The game's application object: five operations of the base class, in slot order.
class AppInterfaceGameApp : public AppInterface
{
public:
    void UpcallInitForApp() override;
    void UpcallDisposeForApp() override;
    void UpcallUpdate(int stepMs) override;
    bool UpcallHandleInput(InputData* pInput) override;
    void UpcallDrawSprites() override;
};

// Makes the game's application object current and sets its description; before AppInitialize.
void GameAppRegisterAppInterface();

void GameAppInit(GameApp* pGameApp);
void GameAppShutdown();
void GameAppUpdate();                       // once per simulation step
void GameAppDraw();                         // once per frame, in the sprite layer
bool GameAppHandleInput(InputData* pInput); // true: consumed
void GameAppFreeScenes();

// A failure keeps the profile in memory as it is, for the next save, and is told to the player by
// the next game dialog free for it (GameAppTellSaveFailure).
void SaveCurrentPlayer();
// Shows the failed save's notice on the dialog when one is waiting and the dialog is closed.
void GameAppTellSaveFailure(GameDialog* pDialog);

// One of the game's looks, the label (copied) and the rectangle at (x, y) of size (w, h).
void GameButtonSetup(UIButton* pButton, int style, const XString& label, float x, float y, float w, float h);
