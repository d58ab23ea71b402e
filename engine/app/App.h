// The application controller: start-up order, the fixed-step frame and shutdown.
#pragma once

struct AppData
{
    int mTimeMs;                    // controller clock at the latest frame
    int mSimulatedMs;               // clock value up to which steps have been run
    bool mActive;                   // the application's window is the active one
    bool mOneStepPerFrame;
    bool mGameRequestPending;       // a start or stop waits for the next AppUpdate
    void* mGameRequestContext;      // world asset handle for the start, or null
    int mGameRequestArg;            // handed to UpcallPostGameInitialize
    bool mGameRequestStop;
    bool mGameRunning;
    bool mQuitAtFirstScreen;        // "-quit_at_title": quit once a frame has shown it
    bool mFirstScreenShown;         // the game drew its first screen in the current frame
};

constexpr int APP_STEP_MS = 10;             // game time of one simulation step
constexpr int APP_MAX_STEPS_PER_FRAME = 100;
constexpr int APP_SLOW_FRAME_MS = 80;
constexpr int APP_INACTIVE_SLEEP_MS = 20;

extern AppData* gpAppData;

// Start-up's first steps, which a start refused before the rest needs for its line: compiling mode
// settled by the application's pack (only a regular file, or a link to one, is the pack), then the
// log in the save folder. AppInitialize takes them again, to the same end, and names anything else
// found at the pack's path, which is no pack.
void AppInitializeLog();
void AppInitialize();
void AppShutdown();
void AppUpdate();                   // one tick: from the message loop and the 100 ms timer

void AppRequestStartGame(void* pContext);
void AppRequestStartGameWithArg(int argument, void* pContext);
void AppRequestStopGame();

bool AppIsActive();
void AppSetActive(bool active);
void AppSetOneStepPerFrame(bool oneStep);
bool AppIsInEditMode();
// Timed starts: the program quits after the first presented frame in which the game marked its
// first screen as drawn (the edit mode its world or asset).
void AppSetQuitAtFirstScreen(bool quit);
void AppMarkFirstScreenShown();     // by the game while it draws its first screen, by the edit mode

// Hot keys F5, F6 and F10; they need a running game.
void AppResume();
void AppToggleFastForward();
void AppPauseOrStep();
