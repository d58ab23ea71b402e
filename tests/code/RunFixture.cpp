/*
 * Plays runs on a real Board while doubles stand in for the knights' and monsters' behaviour.
 * SetUp installs the answers; after that a test builds a team or a room, calls Steps to run the
 * Board's update, and reads the objects' states and places. The doubles work through two fields,
 * mState and mStateTimer: an action sets both, and sUpdateObject counts the timer down and
 * finishes the action. PlayedSounds is a separate helper that takes the place of the sound
 * interface between Start and Stop and keeps what was played.
 */
#include "RunFixture.h"

#include "code/BoardGrid.h"
#include "code/RoomInstance.h"
#include "code/RunLayout.h"
#include "code/screens/Player.h"
#include "code/screens/WorldQuest.h"
#include "app/Input.h"
#include "math/Random.h"
#include "sound/Sound.h"

#include "support/DoubleRecorder.h"

#include <algorithm>
#include <cstdio>
#include <functional>

// DefaultKnightWalk lasts this many steps whatever the distance, so tests can tell in advance when
// it ends.
constexpr int WALK_OUT_TEST_STEPS = 40;

// Indexed by formation position, which must be 0 to 5. Position 0 is the place itself, 1 and 2 are
// beside it in z, and 3 to 5 repeat that row one place back in x.
static const Vec3I kFormationOffsets[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {-1, 0, 1}, {-1, 0, -1}};

static CombatPlace sRoomPlace(uint32_t roomId, int x, int z)
{
    // Rooms lie side by side in x, so a room at position 2 starts at 2 * ROOM_PLACE_DIMS.x and x
    // is counted from there. It may be negative, as for the entrance.
    Vec3I room = gBoard->GetRoomInstance(roomId)->mPosition;
    return CombatPlaceMake(room.x * ROOM_PLACE_DIMS.x + x, 0, z);
}

static void sWalk(GameObject* pKnight, CombatPlace place, int steps)
{
    // Only the goal and the time are stored. The knight stays where it is until the timer runs
    // out, then sUpdateObject puts it on the goal.
    pKnight->mState = GOSTATE_KNIGHT_WALK;
    pKnight->mStateTimer = steps;
    pKnight->mStateEndPos = CombatPlaceToWorld(place);
}

static GameObject* sSpawnKnight(int type)
{
    GameObject* pKnight = gBoard->CreateObjectOfType(type);
    pKnight->mSide = SIDE_KNIGHTS;
    pKnight->mState = GOSTATE_KNIGHT_WAIT;
    return pKnight;
}

// A monster in its death state no longer counts, even while it is still on the Board. The update,
// Kill and IsCombatant answers share this rule.
static bool sIsLiveMonster(const GameObject* pObject)
{
    return pObject->mSide == SIDE_MONSTERS && pObject->IsMonsterType() && pObject->mState != GOSTATE_DEATH;
}

// One step of the doubles' objects: walks and waits run down, actions end in readiness.
static void sUpdateObject(GameObject* pObject)
{
    // A timer of zero means that nothing is under way, so the object keeps its state.
    if (pObject->mStateTimer <= 0)
        return;
    // The step that brings the timer to zero also finishes the action: a walk of 40 ends on the
    // 40th update.
    if (--pObject->mStateTimer > 0)
        return;
    // Has to come before the state is overwritten below, since the state is what tells a finished
    // walk from a finished wait.
    if (pObject->mState == GOSTATE_KNIGHT_WALK)
        pObject->mPosition = pObject->mStateEndPos;
    // Dead monsters match neither branch and stay in GOSTATE_DEATH.
    if (IsKnight(pObject))
        pObject->mState = GOSTATE_KNIGHT_WAIT;
    else if (sIsLiveMonster(pObject))
        pObject->mState = GOSTATE_READY;
}

static void sAnswerPlaces()
{
    DoubleAnswerWith<CombatPlace, uint32_t, int>(
        "CombatPlaceFromZoneSlotXZ", [](uint32_t roomId, int slot) { return sRoomPlace(roomId, 3 + slot / 3, slot % 3); });
    // The height is ignored, so places in these rooms are on the ground.
    DoubleAnswerWith<CombatPlace, uint32_t, int, int, int>(
        "RoomGetPlace", [](uint32_t roomId, int x, int, int z) { return sRoomPlace(roomId, 3 + x, z); });
    DoubleAnswerWith<CombatPlace, uint32_t>("RoomGetEntrancePlace",
                                            [](uint32_t roomId) { return sRoomPlace(roomId, -4, 1); });
    DoubleAnswerWith<CombatPlace, uint32_t>("RoomGetCenterPlace",
                                            [](uint32_t roomId) { return sRoomPlace(roomId, 0, 1); });
    DoubleAnswerWith<CombatPlace, const GameObject*>(
        "GameObjectGetCombatPlace", [](const GameObject* pObject) { return WorldToCombatPlace(pObject->mPosition); });
    DoubleAnswerWith<Vec3I, int>("GetFormationOffset", [](int position) { return kFormationOffsets[position]; });
}

static void sAnswerKnights()
{
    DoubleAnswerWith<GameObject*>("SpawnKnightSword", [] { return sSpawnKnight(GO_KNIGHT_SWORD); });
    DoubleAnswerWith<GameObject*>("SpawnKnightDagger", [] { return sSpawnKnight(GO_KNIGHT_DAGGER); });
    DoubleAnswerWith<GameObject*>("SpawnKnightShield", [] { return sSpawnKnight(GO_KNIGHT_SHIELD); });
    DoubleAnswerWith<GameObject*>("SpawnKnightHammer", [] { return sSpawnKnight(GO_KNIGHT_HAMMER); });
    DoubleAnswerWith<GameObject*>("SpawnKnightHeal", [] { return sSpawnKnight(GO_KNIGHT_HEAL); });
    // The number of steps is rounded to the nearest: a distance of 100 at speed 8 gives 12.5 +
    // 0.5, so 13 steps. The test on speed avoids a division by zero.
    DoubleAnswerWith<void, GameObject*, CombatPlace, float, const char*>(
        "DefaultKnightWalkParams", [](GameObject* pKnight, CombatPlace place, float speed, const char*) {
            float distance = Dist(CombatPlaceToWorld(place), pKnight->mPosition);
            sWalk(pKnight, place, speed > 0.0f ? (int)(distance / speed + 0.5f) : 0);
        });
    DoubleAnswerWith<void, GameObject*, CombatPlace>(
        "DefaultKnightWalk", [](GameObject* pKnight, CombatPlace place) { sWalk(pKnight, place, WALK_OUT_TEST_STEPS); });
    DoubleAnswerWith<void, GameObject*, int>("DefaultKnightWaitStart", [](GameObject* pKnight, int steps) {
        pKnight->mState = GOSTATE_KNIGHT_WAIT;
        pKnight->mStateTimer = steps;
    });
}

void RunFixture::SetUp()
{
    GameFixture::SetUp();
    InputInitForApp();
    mpBoard = MakeBoard();
    mpBoard->mDepthFactor = 0.5f;
    mpPlayer->mLevel = 3;
    RandomSeed(&gRandom, 7);
    // Calls recorded while the Board was made are dropped, and the answers are installed only
    // afterwards so that they remain.
    DoubleReset();
    sAnswerPlaces();
    sAnswerKnights();
    DoubleAnswerWith<void, GameObject*>("GameObject::GameObjectUpdate", sUpdateObject);
    // Relies on the side having been set before this call; objects of other sides keep their
    // state.
    DoubleAnswerWith<void, GameObject*>("GameObject::GameObjectPostInit", [](GameObject* pObject) {
        if (pObject->mSide == SIDE_MONSTERS)
            pObject->mState = GOSTATE_READY;
    });
    DoubleAnswerWith<bool, const GameObject*>("GameObject::IsLiveMonster", sIsLiveMonster);
    DoubleAnswerWith<bool, const GameObject*>("IsCombatant", [](const GameObject* pObject) {
        return IsActiveKnight(pObject) || sIsLiveMonster(pObject);
    });
    // Knights and monsters already dying are left alone, so a second kill changes nothing. mRemove
    // marks the object for removal.
    DoubleAnswerWith<void, GameObject*>("GameObject::Kill", [](GameObject* pObject) {
        if (!sIsLiveMonster(pObject))
            return;
        pObject->mState = GOSTATE_DEATH;
        pObject->mRemove = 1;
    });
    // Reads mMonstersAct at each call, so a test can switch the monsters on or off in the middle
    // of a run. An attack started here ends after 30 updates.
    DoubleAnswerWith<bool, GameObject*>("MonsterCombatActionStart", [this](GameObject* pMonster) {
        if (!mMonstersAct)
            return false;
        pMonster->mState = GOSTATE_MONSTER_BASIC_ATTACK;
        pMonster->mStateTimer = 30;
        return true;
    });
    // The quest index is stored before the run starts, so code that runs during the start already
    // finds the right quest.
    DoubleAnswerWith<void, WorldQuest*, int>("StartAdventureAtQuestLocation", [](WorldQuest* pQuest, int location) {
        gPlayer->mLastRunQuestIndex = pQuest->mIndex;
        gBoard->StartRunAtMapLocation(location);
    });
}

void RunFixture::TearDown()
{
    // Undoes SetUp in reverse order, so input is shut down before the base fixture.
    InputDisposeForApp();
    GameFixture::TearDown();
}

void RunFixture::GiveTeam(std::initializer_list<int> cardTypes)
{
    // Cards go into consecutive slots from the first team slot. Slots after the last card keep
    // what they had.
    int slot = PLAYER_SLOT_TEAM_FIRST;
    for (int type : cardTypes)
        mpPlayer->mSlots[slot++].mGorbType = type;
}

GameObject* RunFixture::AddKnight(int type, Vec3I home)
{
    GameObject* pKnight = sSpawnKnight(type);
    // Sets the home place only; the knight's position is left as created.
    pKnight->mHomePlace = home;
    pKnight->mObjectAge = 1;
    return pKnight;
}

GameObject* RunFixture::AddMonster(int type, uint32_t roomId)
{
    GameObject* pMonster = mpBoard->CreateObjectOfType(type);
    pMonster->mSide = SIDE_MONSTERS;
    pMonster->mState = GOSTATE_READY;
    // A roomId of 0 stands for the current room, which must then already be set.
    pMonster->mRoomInstanceId = roomId != 0 ? roomId : mpBoard->mCurrentRoomID;
    pMonster->mObjectAge = 1;
    return pMonster;
}

std::vector<GameObject*> RunFixture::Objects(int type)
{
    std::vector<GameObject*> objects;
    GameObject* pObject = nullptr;
    while (mpBoard->IterateNextObject(&pObject))
    {
        if (type == GO_NONE || pObject->mObjectType == type)
            objects.push_back(pObject);
    }
    return objects;
}

std::vector<GameObject*> RunFixture::Knights()
{
    std::vector<GameObject*> knights;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
        knights.push_back(pKnight);
    return knights;
}

uint32_t RunFixture::EnterOneRoom(int kind, int content, int runType)
{
    mpBoard->mRunType = runType;
    mpBoard->mRunResult = RUN_RESULT_RUNNING;
    mpBoard->mRunLayout.numRooms = 1;
    // Replacing the whole entry removes a formation or parameter left by an earlier call.
    mpBoard->mRunLayout.rooms[0] = RoomLayout{};
    mpBoard->mRunLayout.rooms[0].kind = kind;
    mpBoard->mRunLayout.rooms[0].background = 14;
    mpBoard->mRunLayout.rooms[0].content = content;
    mpBoard->mRoomLayoutIndex = 0;
    // The instance needs the layout above, and EnterRoom needs the current room id, so these steps
    // can't change places.
    mpBoard->mCurrentRoomID = RoomInstanceCreate(ROOMINSTANCEID_NONE, 0);
    mpBoard->EnterRoom();
    return mpBoard->mCurrentRoomID;
}

void RunFixture::Steps(int count)
{
    for (int i = 0; i < count; i++)
        mpBoard->Update();
}

std::string RunFixture::PlaceText(const GameObject* pObject)
{
    Vec3I c = WorldToCombatPlace(pObject->mPosition).mCoord;
    char text[64];
    snprintf(text, sizeof(text), "(%d, %d, %d)", c.x, c.y, c.z);
    return text;
}

bool PlayedSounds::SoundInterfacePlay(SoundInstance& instance, float, float, float, bool, int)
{
    // Repeated plays are kept as separate entries, so Count gives the number of plays and not just
    // whether a sound was heard.
    mPlayed.push_back(instance.mSound);
    return true;
}

void PlayedSounds::Start()
{
    // Must be paired with Stop. A second Start in a row would save this object as the previous
    // interface and lose the real one. Earlier entries in mPlayed aren't cleared.
    mpPrevious = gSoundInterface;
    gSoundInterface = this;
}

void PlayedSounds::Stop()
{
    gSoundInterface = mpPrevious;
}

int PlayedSounds::Count(XAsset* pSound) const
{
    // Compares asset pointers, so the caller must pass the same asset object that was played.
    return (int)std::count(mPlayed.begin(), mPlayed.end(), pSound);
}
