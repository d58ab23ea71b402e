/*
 * Sets up and tears down the in-run scene and keeps its pool of game objects. The constructor
 * publishes gBoard and makes the screens, Init prepares the pools, interactions and physics that
 * objects need, and Start opens the first screen. Objects are found by walking the pool; removal
 * only flags them, and the walks skip flagged ones until FreeRemovedObjects gives their slots
 * back. ProcessCreatedQueue gives new objects their first update, along with whatever those
 * updates create.
 */
#include "Board.h"

#include "BoardGrid.h"
#include "BoardServices.h"
#include "GameApp.h"
#include "GameNew.h"
#include "objects/InteractionOld.h"
#include "objects/Physics.h"
#include "objects/RigidBody.h"
#include "screens/AdventureCompleteScreen.h"
#include "screens/CheatDialog.h"
#include "screens/EntranceScreen.h"
#include "screens/GameDialog.h"
#include "screens/GameOverScreen.h"
#include "screens/InventoryScreen.h"
#include "screens/PickLeagueScreen.h"
#include "screens/Player.h"
#include "screens/QuestsScreen.h"
#include "screens/WorldScreen.h"
#include "app/Interaction.h"
#include "core/XAssert.h"
#include "math/Plane.h"
#include "render/Flanim.h"
#include "render/Particle.h"

Board* gBoard = nullptr;
const Vec2 gBagPosition = {870.0f, 609.0f};
const Vec2 gKidActionButtonSize = {96.0f, 90.0f};

// World y grows downward, so gravity is positive and the ground's normal in Init is negative.
constexpr Vec3 BOARD_GRAVITY = {0.0f, 98.0f, 0.0f};
constexpr Vec3 BOARD_ANGULAR_MASK = {0.0f, 0.0f, 1.0f};

// The screens in the order they are made and deleted.
static void sBoardCreateScreens(Board* pBoard)
{
    pBoard->mGameDialog = GameNew<GameDialog>();
    pBoard->mCheatDialog = GameNew<CheatDialog>();
    pBoard->mInventoryScreen = GameNew<InventoryScreen>();
    pBoard->mInventoryScreen->Init();
    pBoard->mEntranceScreen = GameNew<EntranceScreen>();
    pBoard->mEntranceScreen->EntranceScreenInit();
    pBoard->mWorldScreen = GameNew<WorldScreen>();
    pBoard->mWorldScreen->Init();
    pBoard->mAdventureCompleteScreen = GameNew<AdventureCompleteScreen>();
    pBoard->mAdventureCompleteScreen->AdventureCompleteScreenInit();
    pBoard->mPickLeagueScreen = GameNew<PickLeagueScreen>();
    PickLeagueScreenInit(*pBoard->mPickLeagueScreen);
    pBoard->mGameOverScreen = GameNew<GameOverScreen>();
    GameOverScreenInit(*pBoard->mGameOverScreen);
    pBoard->mQuestsScreen = GameNew<QuestsScreen>();
    QuestsScreenInit(*pBoard->mQuestsScreen);
}

static void sBoardDeleteScreens(Board* pBoard)
{
    GameDelete(pBoard->mGameDialog);
    GameDelete(pBoard->mCheatDialog);
    GameDelete(pBoard->mInventoryScreen);
    // The entrance screen holds nothing that needs its destructor.
    XFree(pBoard->mEntranceScreen);
    GameDelete(pBoard->mWorldScreen);
    GameDelete(pBoard->mAdventureCompleteScreen);
    GameDelete(pBoard->mPickLeagueScreen);
    GameDelete(pBoard->mGameOverScreen);
    GameDelete(pBoard->mQuestsScreen);
}

Board::Board()
{
    XASSERT(gGameApp != nullptr);
    // Set before the screens are made, so their constructors and init calls can already reach the
    // Board; the screen size below is ready for them as well.
    gBoard = this;
    mWidth = gGameApp->screenSize.x;
    mHeight = gGameApp->screenSize.y;
    mStepAccumulator = 0;
    mSpeed = 100;
    mRunType = 0;
    sBoardCreateScreens(this);
    mKnightsCannotDie = false;
    GameButtonSetup(&mMenuButton, GAME_BUTTON_STYLE_GREY_PLAIN, "Menu", 922.0f, 2.0f, 100.0f, 40.0f);
    GameButtonSetup(&mEndAdventureButton, GAME_BUTTON_STYLE_GOLD, "End\rAdventure", 50.0f, 626.0f, 150.0f, 120.0f);
    GameButtonSetup(&mCloseButton, GAME_BUTTON_STYLE_GREY_PLAIN, "CLOSE", 824.0f, 686.0f, 150.0f, 60.0f);
    mCloseButton.mHidden = true;
}

void Board::Init()
{
    DataArrayInitialize(&mGameObjects, BOARD_POOL_SIZE, "GameObjects");
    DataArrayInitialize(&mRoomInstances, BOARD_POOL_SIZE, "RoomInstances");
    // The function itself is handed over as the clock, not the current tick count.
    InteractionsInitialize(GameGetTicks);
    InteractionsOldInit();
    mZoom = 1.0f;
    PhysicsInit(BOARD_GRAVITY, BOARD_ANGULAR_MASK);
    // The ground passes through the origin and faces up, against gravity, so bodies come to rest
    // at y = 0.
    RigidBodyCreatePlane(PlaneFromPointNormal(Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}));
}

void Board::Start()
{
    // A player whose intro is done lands in the hub; any other picks a league first. gPlayer must
    // be set by now.
    if (gPlayer->mIntroDone)
        mInventoryScreen->Open();
    else
        PickLeagueScreenOpen(*mPickLeagueScreen);
}

Board::~Board()
{
    // The run ends while its objects and screens still exist. The objects go next, before their
    // pools, so that each gets its GameObjectDestroy.
    EndRun(RUN_RESULT_QUIT);
    ClearAllObjects();
    DataArrayDispose(&mGameObjects);
    DataArrayDispose(&mRoomInstances);
    // Cleared before the inventory screen is deleted, so the global does not outlive it.
    gInvScreen = nullptr;
    sBoardDeleteScreens(this);
    // Kept until the screens are gone, since their destructors may still use it.
    gBoard = nullptr;
    InteractionsDispose();
    InteractionsOldDestroy();
    PhysicsShutdown();
}

// ---- Object pool ----

GameObject* Board::CreateObject(int type, int subtype, int initArg)
{
    // The object has no room or position yet and has not had its post-init; AddObjectInRoom3
    // supplies these, and direct callers must do so themselves where needed.
    GameObject* pObject = DataArrayAlloc(&mGameObjects);
    pObject->GameObjectInit(type, subtype, initArg);
    return pObject;
}

GameObject* Board::CreateObjectOfType(int type)
{
    return CreateObject(type, 0, 0);
}

GameObject* Board::AddObjectInRoom3(int type, int subtype, uint32_t roomId, Vec3 roomPos)
{
    // Rooms may reach half a screen past the right edge: at a width of 1024, x may run from 0 to
    // 1536.
    XASSERT_CHECK(roomPos.x >= 0.0f && roomPos.x <= mWidth * 1.5f, "aRoomPos.x >= 0.0f && aRoomPos.x <= mWidth * 1.5f",
                  "");
    GameObject* pObject = CreateObject(type, subtype, 0);
    // Room and position are set before the post-init, so that it can rely on both.
    pObject->mRoomInstanceId = roomId;
    pObject->mPosition = roomPos + GetRoomWorldOrigin(roomId);
    pObject->GameObjectPostInit();
    return pObject;
}

// A point of the room's screen picture stands on the ground: y stays the grid's, and the
// picture's height above that line becomes depth.
GameObject* Board::AddObjectInRoom2(int type, int subtype, uint32_t roomId, Vec2 roomPoint)
{
    float groundY = CombatCoordToWorld(Vec3{0.0f, 0.0f, 0.0f}).y;
    // With the ground at 600, a depth factor of 0.5 and a point at y 500, z becomes 200; a point
    // below the line gets a negative z. The factor is 0 until a run starts, so this must not be
    // called earlier.
    Vec3 roomPos = {roomPoint.x, groundY, -(roomPoint.y - groundY) / mDepthFactor};
    return AddObjectInRoom3(type, subtype, roomId, roomPos);
}

static ParticleSystem* sBoardOwnParticle(ParticleSystem* pSystem, int drawLayer)
{
    // A null from a full pool passes through unmarked, so callers must test the result.
    if (pSystem != nullptr)
    {
        pSystem->mSortKey = drawLayer;
        pSystem->mOwnerMode = PARTICLE_OWNER_BOARD;
    }
    return pSystem;
}

ParticleSystem* Board::CreateParticle(Vec3 position, int drawLayer, XAsset* pParticle)
{
    return sBoardOwnParticle(ParticleCreateAtVec3(pParticle, position), drawLayer);
}

ParticleSystem* Board::CreateParticleXY(float x, float y, int drawLayer, XAsset* pParticle)
{
    return sBoardOwnParticle(ParticleCreateAtVec2(pParticle, Vec2{x, y}), drawLayer);
}

bool Board::IterateNextObject(GameObject** ppCursor)
{
    // A loop body may flag the current object: its slot stays in use until FreeRemovedObjects, so
    // the cursor can go on from it.
    while (IterateNext(&mGameObjects, ppCursor))
    {
        if (!(*ppCursor)->mRemove)
            return true;
    }
    return false;
}

bool IterateNextKnight(GameObject** ppCursor)
{
    // Reads gBoard without a null test, so a Board must exist.
    while (gBoard->IterateNextObject(ppCursor))
    {
        if (IsKnight(*ppCursor) && !(*ppCursor)->mIsRunningAway)
            return true;
    }
    return false;
}

GameObject* Board::FindObjectOfType(int type)
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        // The first match in pool order wins, which need not be the oldest or newest object.
        if (pObject->mObjectType == type)
            return pObject;
    }
    return nullptr;
}

GameObject* Board::FindObjectOfTypeAtPlace(int x, int y, int z, int type)
{
    CombatPlace place = CombatPlaceMake(x, y, z);
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        // Only the place where the object stands counts here, while FindObjectAtPlace also accepts
        // its target place.
        if (pObject->mObjectType == type && IsInCombatZone(pObject) &&
            CombatPlaceEquals(GameObjectGetCombatPlace(pObject), place))
            return pObject;
    }
    return nullptr;
}

// Layers 3 takes either side.
static bool sBoardSideMatches(int side, int layers)
{
    return side == layers || (layers == 3 && (side == SIDE_MONSTERS || side == SIDE_KNIGHTS));
}

GameObject* Board::FindObjectAtPlace(CombatPlace place, int layers)
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (pObject->mZone != COMBATZONE_ROOM || !sBoardSideMatches(pObject->mSide, layers))
            continue;
        // An object on its way to another place answers for both, so neither looks free to a
        // caller.
        if (CombatPlaceEquals(pObject->mTargetPlace, place) ||
            CombatPlaceEquals(GameObjectGetCombatPlace(pObject), place))
            return pObject;
    }
    return nullptr;
}

int Board::CountRemainingMonsters()
{
    int count = 0;
    GameObject* pObject = nullptr;
    // A monster stops counting as soon as it is flagged, before it is freed.
    while (IterateNextObject(&pObject))
        count += pObject->IsLiveMonster() ? 1 : 0;
    return count;
}

bool Board::IsHeartFlyingToScore()
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == GO_GORB && pObject->mItem.mGorbType == GORB_HEALING_HEARTS &&
            pObject->IsGorbFlyingToScore())
            return true;
    }
    return false;
}

bool Board::IsDialogShown()
{
    return mGameDialog->mVisible || mCheatDialog->mVisible;
}

void Board::ClearAllObjects()
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        // An item still on its way to the score would be lost with its object, so this must not
        // run while one is in flight.
        XASSERT_CHECK(!pObject->IsGorbFlyingToScore(), "!aGameObject->IsGorbFlyingToScore()", "");
        pObject->mRemove = 1;
    }
    FreeRemovedObjects();
    ParticleSystem* pSystem = nullptr;
    // Takes every active system, not just the Board's own. Entries of the auto particles keep
    // their ids, which then resolve to null and are dropped at their next walk.
    while (ParticleIterateNextActive(&pSystem))
        ParticleDestroy(pSystem);
    FlanimInstance* pFlanim = nullptr;
    while (FlanimIterateNextActive(&pFlanim))
        FlanimDestroy(pFlanim);
}

void Board::FreeRemovedObjects()
{
    GameObject* pObject = nullptr;
    // Walks the raw pool, because IterateNextObject skips exactly the objects wanted here.
    // Pointers to flagged objects are invalid after this call.
    while (IterateNext(&mGameObjects, &pObject))
    {
        if (!pObject->mRemove)
            continue;
        pObject->GameObjectDestroy();
        DataArrayFree(&mGameObjects, pObject);
    }
}

// One pass: every object never updated gets its first update, in slot order. Objects those
// updates create wait for the next pass, so each pass takes one generation. Nothing is freed
// during a pass, so the pointers gathered first stay valid. True when any was found.
static bool sBoardUpdateNewObjects(DataArray<GameObject>* pObjects)
{
    // As large as the pool, so even a pool full of new objects fits.
    GameObject* newObjects[BOARD_POOL_SIZE];
    int count = 0;
    GameObject* pObject = nullptr;
    while (IterateNext(pObjects, &pObject))
    {
        // The first update must raise the age, or the object would be found again in every pass.
        // Objects flagged before their first update are still included.
        if (pObject->mObjectAge == 0)
            newObjects[count++] = pObject;
    }
    for (int i = 0; i < count; i++)
        newObjects[i]->GameObjectUpdate();
    return count > 0;
}

void Board::ProcessCreatedQueue()
{
    // If a new object's update creates one more, pass one updates the first, pass two the second,
    // and pass three finds none and returns. Nine generations in a chain still end quietly; a
    // tenth uses up the last pass and reaches the assert, even if it creates nothing.
    for (int pass = 0; pass < BOARD_MAX_CREATED_QUEUE_PASSES; pass++)
    {
        if (!sBoardUpdateNewObjects(&mGameObjects))
            return;
    }
    // Objects keep creating objects.
    XASSERTFAIL("");
}
