// The display fixture with the game's state on the shell: the game started unless it runs
// already (its state lives as long as the program), and the application's screen the window's.
#pragma once

#include "GraphicsDisplay.h"

#include "code/GameApp.h"
#include "app/GameState.h"

class GameDisplay : public GraphicsDisplay
{
protected:
    // After the shell has started and the asset handles are bound.
    void StartGameState()
    {
        if (gpGameData == nullptr)
        {
            GameInitialize(nullptr);
            mStartedGame = true;
        }
        mGameApp.screenSize = Vec2{(float)mApp.mWidth, (float)mApp.mHeight};
        gGameApp = &mGameApp;
    }

    // After the fixture's own game objects are gone.
    void StopGameState()
    {
        gGameApp = nullptr;
        if (mStartedGame)
            GameDispose();
        mStartedGame = false;
    }

    GameApp mGameApp = {};
    bool mStartedGame = false;
};
