// A game: the period between GameInitialize and GameDispose, with its pools, clocks and flags.
#pragma once

#include "render/World.h"

#include <cstdint>

struct GameData
{
    void* mStructures;      // pools owned by their modules; this record only holds them
    void* mAnimPools;
    void* mLights;
    void* mWorlds;
    void* mMarkerSets;
    void* mSkyBox;
    void* mFlanims;
    void* mParticles;
    void* mAttachments;
    uint32_t mDebugFlags;   // GAME_DEBUG_* bits
    bool mPaused;
    bool mSingleStep;       // run one step while paused, then clear
    bool mFastForward;
    WorldID mCurrentWorld;  // 0 when none
    int mTotalTimeMs;       // sum of all step lengths since the game started
    int mGameTimeMs;
    float mFps;
    int mFastStepMs;        // real time per step while fast-forwarding
};

constexpr uint32_t GAME_DEBUG_STRUCTURES = 0x01;
constexpr uint32_t GAME_DEBUG_F2 = 0x02;
constexpr uint32_t GAME_DEBUG_STRUCTURES_2 = 0x04;
constexpr uint32_t GAME_DEBUG_STRUCTURES_3 = 0x08;
constexpr uint32_t GAME_DEBUG_F7 = 0x10;
constexpr uint32_t GAME_DEBUG_FPS = 0x20;
constexpr uint32_t GAME_DEBUG_DRAW_STATS = 0x40;
constexpr uint32_t GAME_DEBUG_PROFILER = 0x80;
constexpr uint32_t GAME_DEBUG_SPRITE_SWAP_TRACE = 0x100;

constexpr int GAME_FAST_STEP_MS = 4;

extern GameData* gpGameData;

void GameInitialize(void* pStartContext);   // a world asset handle, or null
void GameDispose();
bool GameIsInitialized();
GameData* GetGameData();
bool GameTestDebugFlag(uint32_t bits);
WorldID GameGetCurrentWorld();
int GameGetTotalTime();
int GameGetGameTime();
bool GameTotalTimeReached(int timeMs);
bool GameGameTimeReached(int timeMs);
void GameUpdateSimulation(int steps);
void GameUpdateRender();
