// The Board: the in-run scene. One record, made when the Board scene mode is applied and
// reachable through gBoard while it lives. It owns the game-object and room pools, the in-run
// screens and dialogs, three buttons, the run layout, the camera, the state machine and the
// combat turn bookkeeping. Its operations are spread over the Board* modules named below.
#pragma once

#include "code/BoardHover.h"
#include "code/RoomInstance.h"
#include "code/RunLayout.h"
#include "code/objects/CombatPlace.h"
#include "code/objects/GameObject.h"
#include "app/UIButton.h"
#include "core/DataArray.h"
#include "core/XString.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Vector.h"

#include <cstdint>

struct AdventureCompleteScreen;
struct CheatDialog;
struct EntranceScreen;
struct GameDialog;
struct GameOverScreen;
struct InputData;
struct InventoryScreen;
struct ParticleSystem;
struct PickLeagueScreen;
struct QuestsScreen;
struct WorldQuest;
struct WorldScreen;
struct XAsset;

constexpr int BOARD_POOL_SIZE = 1024;                 // objects, and rooms
constexpr int BOARD_MAX_CREATED_QUEUE_PASSES = 10;

// Board states (mState).
enum BoardState : int32_t
{
    BOARD_STATE_NONE = 0,               // no run yet
    BOARD_STATE_COUNTDOWN = 1,          // before the party walks into a room
    BOARD_STATE_WALK_IN = 2,
    BOARD_STATE_COMBAT = 3,
    BOARD_STATE_ROOM_ENDING = 4,        // a room's end waits on the state timer
    BOARD_STATE_WALK_OUT = 5,
    BOARD_STATE_RUN_ENDING = 6,
    BOARD_STATE_WALK_ON = 7,            // on to the next room within the view
    BOARD_STATE_WALK_ON_TO_BOSS = 8,
    BOARD_STATE_RUN_ENDED = 10,
    BOARD_STATE_FULL_MAP = 11,          // the full map between rooms
    BOARD_STATE_PEDESTAL_CLEARED = 12,
    BOARD_STATE_DEFEAT = 13,
    BOARD_STATE_END_ROOM = 14,
    BOARD_STATE_TOWN = 15,
    BOARD_STATE_BOSS_CHEST = 16,        // boss beaten, its chest shown
    BOARD_STATE_CLEARED_CENTRE = 17,    // a room cleared in run type 6
    BOARD_STATE_CLEARED = 18
};

// How a run ended (mRunResult).
enum RunResult : int32_t
{
    RUN_RESULT_RUNNING = 0,
    RUN_RESULT_DEFEAT = 1,
    RUN_RESULT_LEFT = 2,                // End Adventure while paused
    RUN_RESULT_COMPLETED = 3,
    RUN_RESULT_QUIT = 4                 // main menu, or the Board destroyed
};

// Run types the Board treats apart (mRunType).
constexpr int32_t RUN_TYPE_QUICK = 1;               // ends in the "Run Finished" dialog, as type 3 does
constexpr int32_t RUN_TYPE_QUICK_ENDLESS = 3;
constexpr int32_t RUN_TYPE_CHEST_ROOMS = 6;         // a cleared room shows the centre button
constexpr int32_t RUN_TYPE_OPEN_VIEW = 8;           // every room continues the view
constexpr int32_t RUN_TYPE_FIRST_QUEST = 10;
constexpr int32_t RUN_TYPE_TOWN = 12;

// Phases of a combat turn (mCombatPhase).
enum CombatPhase : int32_t
{
    COMBAT_PHASE_CHOOSE = 0,            // the knight's turn waits for the player
    COMBAT_PHASE_MOVING = 1,            // the knight moves on the move pad
    COMBAT_PHASE_MOVED = 2,             // moved, and may still act
    COMBAT_PHASE_ACTION = 3,            // an action runs; the turn ends once combat is idle
    COMBAT_PHASE_MONSTER_ADVANCED = 4   // the monster stepped forward; it acts once combat is idle
};

struct BoardCameraSmooth
{
    Vec3 current;
    Vec3 target;
};

// Allocated zero-filled: every field not set by the constructor starts at 0. Counters and
// timers count Board steps of 10 ms.
struct Board
{
    // Record, pools and life (Board.cpp).
    Board();
    ~Board();
    void Init();
    void Start();
    GameObject* CreateObject(int type, int subtype, int initArg);   // the pool asserts when full
    GameObject* CreateObjectOfType(int type);
    GameObject* AddObjectInRoom3(int type, int subtype, uint32_t roomId, Vec3 roomPos);
    GameObject* AddObjectInRoom2(int type, int subtype, uint32_t roomId, Vec2 roomPoint);
    ParticleSystem* CreateParticle(Vec3 position, int drawLayer, XAsset* pParticle);   // null: pool full
    ParticleSystem* CreateParticleXY(float x, float y, int drawLayer, XAsset* pParticle);
    bool IterateNextObject(GameObject** ppCursor);   // null starts; skips objects flagged for removal
    GameObject* FindObjectOfType(int type);
    GameObject* FindObjectOfTypeAtPlace(int x, int y, int z, int type);
    GameObject* FindObjectAtPlace(CombatPlace place, int layers);   // layers: a side, or 3 for either
    int CountRemainingMonsters();
    bool IsHeartFlyingToScore();
    bool IsDialogShown();               // the game dialog or the cheat dialog, which alone take input
    void ClearAllObjects();
    void FreeRemovedObjects();
    void ProcessCreatedQueue();

    // Services for game objects (BoardServices.cpp).
    RoomInstance* GetRoomInstance(uint32_t roomId);   // the id must be live
    int GetRoomBackground(uint32_t roomId);
    int GetCurrentRoomKind();
    void AddRunCandy(int amount);
    void AddMana(int amount);
    void HoldCombatEnd(int steps);
    void CollectAllGorb();
    void EndRunAfterBossChest();

    // Projection and combat grid (BoardGrid.cpp).
    Vec3 GetRoomWorldOrigin(uint32_t roomId);
    Vec2 GetRoomSize2D();
    Vec2 GetRoomOrigin2D(uint32_t roomId);
    float GetZoom();
    Mat4 GetWorldToScreenMatrix();
    Mat3 GetWorldToScreen2D();

    // Frame update, fixed step and input (BoardUpdate.cpp).
    void Update();
    void Step();
    void UpdateCursor();
    void ChanneledSoundsPause();
    void ChanneledSoundsResume();
    void StopLowHealthSound();
    bool CurrentRunIsARepeater();
    bool RunShowsRunFinishedDialog();
    void UpdateBagIndicator();
    void DrawBagOpen();
    void DrawBag();
    void AppendDebugInfo(XString* pText);

    // Input and the developer keys (BoardInput.cpp).
    bool HandleInput(const InputData& event);

    // State machine (BoardState.cpp).
    void UpdateState();
    void StartDefeat();
    void ArriveInRoom();
    void RoomCleared();
    bool IsBossRoomNext();
    int GetCountdownLength();

    // Combat turns (BoardCombat.cpp).
    void StartCombat();
    void NextTurn();
    bool IsCombatIdle();
    GameObject* GetActingObject();
    // Null when nobody acts. A room without foes is cleared here once the party has arrived in it.
    GameObject* PickNextActor();
    GameObject* PickBestActor();
    bool IsRoomCleared();               // nothing in flight and no live monster in the party's room

    // Run flow (BoardRun.cpp).
    void StartRunAtMapLocation(int locationIndex);
    void StartRunOfType(int runType);
    void StartRun(int runType);
    void ClearGorbFoundThisRun();
    void EnterRoom();
    void AdvanceRoom();
    void RoomReset();
    void KnightsWalkIn();
    void PullKnightsForward();
    void RemoveRoomObjects(bool keepNearView);
    void ScoreFlyingGorb();
    void EndRun(int result);
    void ShowRunResults();
    void MarkMapLocationDone();
    void InitRunCounters();

    // Camera and shake (BoardCamera.cpp).
    void UpdateCamera();
    void ShakeCamera(int duration, int period, Vec2 amplitude);
    void StartScreenShake(XAsset* pParticle);
    Vec3 GetRoomCamera(uint32_t roomId);

    // Drawing (BoardDraw.cpp).
    void Draw();
    void DrawSortedObjects();
    void DrawBackgrounds();
    void DrawBackgroundOverlays();
    bool UsesParallaxBackground();
    void DrawHud();
    void DrawContinueArrow();
    void DrawVacuumCursor();
    bool IsFullMapShown();
    void DrawDebug();
    void DrawDebugGrid(const RoomInstance* pRoom);

    // The small minimap panel (MinimapDraw.cpp).
    bool IsSmallMapShown();

    // Kid action buttons (KidButtons.cpp).
    void DrawActionArea();
    void DrawCentreButton();

    // Hover, picking and mouse actions (BoardHover.cpp).
    bool UpdateHover(Vec2 point, HoverTarget* pTarget);
    bool HitTestKidButtons(Vec2 point, HoverTarget* pTarget);
    bool LeftMouseDown(const InputData& event);
    bool LeftMouseUp(const InputData& event);
    int FindGorbItemsAtPoint(Vec2 point, GameObject** ppOut, int maximum);
    void TravelToMapLocation(int locationIndex);

    // Room clutter and monster spawning (BoardSpawn.cpp).
    GameObject* CreateMonster(int type, int subtype, int monsterType, float scaling, int level, uint32_t roomId,
                              int slot, int zone);
    GameObject* CreateMonsterInCombatPlace(int type, int subtype, int monsterType, float scaling, int level,
                                           CombatPlace place, uint32_t roomId, int zone);
    void RoomAddClutter(uint32_t roomId);
    void RoomAddVases(uint32_t roomId);
    void RoomAddHerbField(uint32_t roomId);
    void RoomSpawnHook(uint32_t roomId);
    void StartSkipToGorbRun(WorldQuest* pQuest);

    // Item banks and HUD counters (BoardHud.cpp).
    int ScrollTypeInSlot(int scrollSlot);
    int ScrollFindSlotByType(int itemType);
    Vec2 GetManaBankPos();
    void DrawManaBank();
    void DrawCandyBank(float x, float y, int count);
    void DrawPennyBank(float x, float y, int count);
    void AddPennies(int amount);
    Vec2 GetBagFlyTarget(int bagSlot);
    bool IsItemFlyingToSlot(int bagSlot);
    int CountNewBagItems();
    void DrawTopHud();

    DataArray<GameObject> mGameObjects;                 // "GameObjects"
    DataArray<RoomInstance> mRoomInstances;             // "RoomInstances"
    GameDialog* mGameDialog;
    CheatDialog* mCheatDialog;
    InventoryScreen* mInventoryScreen;                  // the hub
    EntranceScreen* mEntranceScreen;
    WorldScreen* mWorldScreen;
    AdventureCompleteScreen* mAdventureCompleteScreen;  // the results screen
    PickLeagueScreen* mPickLeagueScreen;
    GameOverScreen* mGameOverScreen;
    QuestsScreen* mQuestsScreen;
    uint32_t mCurrentRoomID;            // ROOMINSTANCEID_NONE before the first room
    uint32_t mPreviousRoomID;           // the room being left; 0 after a run start and a walk-out
    UIButton mMenuButton;               // "Menu"
    UIButton mEndAdventureButton;       // "End\rAdventure", updated while paused
    UIButton mCloseButton;              // "CLOSE", updated while paused
    int32_t mStepCount;                 // Board steps since the Board was made
    float mWidth;                       // screen size in virtual pixels
    float mHeight;
    int32_t mState;                     // BoardState
    int32_t mStateTimer;
    int32_t mTapTimer;                  // the pickup wait: steps the Board waits for items to be collected
    HoverTarget mHover;
    int32_t mDebugDrawMode;             // developer overlay 0..3
    int32_t mRunCandy;                  // banked into the profile when the run ends
    int32_t mRunPennies;
    int32_t mRoomsEnteredThisRun;       // rooms moved on in the run
    int32_t mRoomsPassed;
    int32_t mRunType;
    int32_t mVacuumTimer;
    bool mGorbPickMode;                 // blocks the hover; false in the running game
    int32_t mTutorialStep;              // the hint step: 0, 1, 3, 4 or 5
    int32_t mTutorialTimer;
    int32_t mSpeed;                     // percent of the simulation steps, 100
    int32_t mRunResult;                 // RunResult
    int32_t mStepAccumulator;
    bool mBossIntroRunning;             // while the skeleton king's intro runs
    int32_t mMana;
    float mPickupCombo;                 // the pickup pitch 0..10 of quick pickups
    int32_t mPickupComboTimer;          // its countdown; at 0 the pitch drops back to 0
    bool mKnightsCannotDie;             // the cave flag: a knight at 0 health keeps 1
    Vec3 mCamera;                       // added to world positions by the projection
    Vec2 mShakeOffset;
    int32_t mCombatSteps;               // Board steps in combat in the current room
    int32_t mWhistleCount;              // 0 from run start; shown by the debug view
    int32_t mShakeDuration;
    int32_t mShakeRemaining;
    int32_t mShakePeriod;
    Vec2 mShakeAmplitude;               // the negated amplitude given to ShakeCamera
    uint32_t mShakeParticleId;
    int32_t mDefeatTimer;               // fade of a defeat, from 150
    int32_t mBagState;                  // the bag indicator: 0 hidden, 1 open, 2 closed
    int32_t mBagBounceTimer;
    int32_t mPennyPopAmount;            // HUD pop-ups of the last amounts added
    int32_t mPennyPopTimer;
    int32_t mCandyPopAmount;
    int32_t mCandyPopTimer;
    bool mSkipToGorbRun;                // skip-to-treasure mode
    bool mLeagueMode;                   // league play
    float mDepthFactor;                 // oblique projection factor, 0.5 from run start
    int32_t mSkipToGorbQuestIndex;      // 0..5
    int32_t mCombatEndHold;             // steps during which combat counts as busy
    Vec3 mRoomStartCamera;              // mCamera when the party last left a room
    int32_t mNumRecentGorbDrops;        // ring of recent gear drops
    int32_t mRecentGorbDrops[MAX_RECENT_GORB_DROPS];
    int32_t mNextRecentGorbDrop;
    int32_t mPathChoice;                // the opened pedestal's path value in this room; 0 none
    RunLayout mRunLayout;
    int32_t mRoomLayoutIndex;           // the current room's index in mRunLayout
    uint32_t mQueuedRoomInstanceIDToSpawn;   // spawned when the party next enters a room
    uint32_t mSpawningRoomInstanceID;   // the room whose content is being spawned
    bool mPaused;                       // run paused by the player
    bool mShowFullMap;                  // full map shown; pauses the run like mPaused
    XString mTopHudText;                // texts of the top HUD; empty unless a caller sets them
    XString mTopHudText2;
    int32_t mMapLocationIndex;          // minimap location of the current run
    float mZoom;                        // 1.0
    BoardCameraSmooth mCameraSmooth;
    int32_t mNextDamageId;
    int32_t mCombatPhase;               // the input phase 0..4; 0 and 2 allow the kid action buttons
    bool mWaitForIdle;                  // the kid-action block: the next input waits for idle combat
    uint32_t mActingKnightId;           // whose turn it is; 0 none
    uint32_t mActingMonsterId;
    bool mKnightsHalf;                  // the knights' half of a combat round runs
};

extern Board* gBoard;                   // the Board, or null
extern const Vec2 gBagPosition;         // target of flying items
extern const Vec2 gKidActionButtonSize; // face of a kid action button

// Live knights neither flagged for removal nor running away.
bool IterateNextKnight(GameObject** ppCursor);

// State machine (BoardState.cpp).
bool AreKnightsDoneWalking();           // no knight still walking with steps left

// Combat turns (BoardCombat.cpp).
int GetTurnPriority(const GameObject* pObject);   // lower goes first
void CombatStateUpdate();               // once per Board step; acts only in combat

// Run flow (BoardRun.cpp).
bool AreKnightsOnePerRow();             // also true without knights
GameObject* SpawnKnightByType(int cardType);      // a kid card 28..32
