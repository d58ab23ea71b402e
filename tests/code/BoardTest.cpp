/*
 * Checks the Board itself, apart from any run: the order in which it builds and tears down its
 * screens, how it makes objects and puts them in rooms, and how it walks, searches, counts, frees
 * and updates the objects in its pool. Much of this is read from the log of calls to test doubles,
 * so a DoubleReset marks the point from which calls count. The derived fixtures add one room, or
 * doubles that give objects a combat place.
 */
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/screens/GameDialog.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

class BoardTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mpBoard = MakeBoard();
        // Building the board records a long list of calls; without this reset they would mix with
        // those a test causes.
        DoubleReset();
    }

    // The flag is set after creation, so a flagged object has still taken its pool slot and its
    // place in the created queue.
    GameObject* Add(int type, uint8_t remove = 0)
    {
        GameObject* pObject = mpBoard->CreateObjectOfType(type);
        pObject->mRemove = remove;
        return pObject;
    }

    // Collects a whole walk in its order. The cursor starts at null, which asks for the first
    // object, and each call moves it on until the walk returns false.
    std::vector<GameObject*> Iterated(const std::function<bool(GameObject**)>& next)
    {
        std::vector<GameObject*> objects;
        GameObject* pCursor = nullptr;
        while (next(&pCursor))
            objects.push_back(pCursor);
        return objects;
    }

    Board* mpBoard = nullptr;
};

TEST_F(BoardTest, ConstructionMakesTheScreensInOrderAndTheButtons)
{
    // The board from SetUp goes first, so the log holds exactly one construction and gBoard can be
    // seen to point at the new board.
    DeleteBoard();
    DoubleReset();
    Board* pBoard = MakeBoard();
    EXPECT_EQ(gBoard, pBoard);
    std::vector<std::string> expected = {
        "GameDialog::GameDialog",
        "CheatDialog::CheatDialog",
        "InventoryScreen::InventoryScreen",
        "InventoryScreen::Init",
        "EntranceScreen::EntranceScreenInit",
        "WorldScreen::WorldScreen",
        "WorldScreen::Init",
        "AdventureCompleteScreen::AdventureCompleteScreen",
        "AdventureCompleteScreen::AdventureCompleteScreenInit",
        "PickLeagueScreen::PickLeagueScreen",
        "PickLeagueScreenInit",
        "GameOverScreen::GameOverScreen",
        "GameOverScreenInit",
        "QuestsScreen::QuestsScreen",
        "QuestsScreenInit",
        "InteractionsOldInit",
        "PhysicsInit",
        "RigidBodyCreatePlane",
    };
    std::vector<std::string> names;
    for (const DoubleCall& call : DoubleCalls())
        names.push_back(call.mName);
    // Equal lists mean the right order and no extra calls: screens first, then interactions and
    // physics, with the plane made once physics is up.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(DoubleCallTexts("PhysicsInit")[0], "PhysicsInit((0, 98, 0), (0, 0, 1))");
    EXPECT_EQ(pBoard->mWidth, 1024.0f);
    EXPECT_EQ(pBoard->mHeight, 768.0f);
    EXPECT_EQ(pBoard->mSpeed, 100);
    EXPECT_EQ(pBoard->mZoom, 1.0f);
    EXPECT_EQ(pBoard->mGameObjects.mMaxSize, BOARD_POOL_SIZE);
    EXPECT_STREQ(pBoard->mRoomInstances.mpName, "RoomInstances");

    struct Case
    {
        const UIButton* pButton;
        const char* label;
        // Holds position and size, not two corners: {922, 2, 100, 40} is a button at (922, 2), 100
        // wide and 40 high.
        RectF rect;
        XAsset* pFont;
        bool hidden;
    } buttons[] = {
        {&pBoard->mMenuButton, "Menu", {922, 2, 100, 40}, gFnt_font_button15nooutline, false},
        {&pBoard->mEndAdventureButton, "End\rAdventure", {50, 626, 150, 120}, gFnt_font_manatee18nooutline, false},
        {&pBoard->mCloseButton, "CLOSE", {824, 686, 150, 60}, gFnt_font_button15nooutline, true},
    };
    for (const Case& c : buttons)
    {
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(c.pButton->mLabel.CStr(), c.label);
        EXPECT_EQ(c.pButton->mPos, (Vec2{c.rect.x0, c.rect.y0}));
        EXPECT_EQ(c.pButton->mDims, (Vec2{c.rect.x1, c.rect.y1}));
        EXPECT_EQ(c.pButton->mLabelFont, c.pFont);
        EXPECT_EQ(c.pButton->mHidden, c.hidden);
    }
}

// mIntroDone decides: while it is 0 Start opens the league choice, afterwards the inventory
// screen. The reset between the two calls keeps the first opening out of the second count.
TEST_F(BoardTest, StartOpensTheHubOnlyAfterTheFirstQuest)
{
    mpBoard->Start();
    EXPECT_EQ(DoubleCallTexts(), std::vector<std::string>{"PickLeagueScreenOpen(" + DoubleArgText(mpBoard->mPickLeagueScreen) + ")"});
    DoubleReset();
    gPlayer->mIntroDone = 1;
    mpBoard->Start();
    EXPECT_EQ(DoubleCount("InventoryScreen::Open"), 1);
    EXPECT_EQ(DoubleCount("PickLeagueScreenOpen"), 0);
}

// The run ends as quit first, then everything goes: objects, pools, screens, and the world's modules.
TEST_F(BoardTest, DestructionClearsEverythingAndTheGlobals)
{
    Add(GO_BARREL);
    // Points the global at this board's screen, so that null afterwards proves destruction cleared
    // it.
    gInvScreen = mpBoard->mInventoryScreen;
    DoubleReset();
    DeleteBoard();
    EXPECT_EQ(gBoard, nullptr);
    EXPECT_EQ(gInvScreen, nullptr);
    std::vector<std::string> names;
    for (const DoubleCall& call : DoubleCalls())
        names.push_back(call.mName);
    // The barrel is asked whether it is flying to the score before it is destroyed, the same
    // question ClearAllObjects asserts on. The screens then go in the order they were made, not in
    // reverse.
    std::vector<std::string> expected = {
        "GameObject::IsGorbFlyingToScore",
        "GameObject::GameObjectDestroy",
        "GameDialog::~GameDialog",
        "CheatDialog::~CheatDialog",
        "InventoryScreen::~InventoryScreen",
        "WorldScreen::~WorldScreen",
        "AdventureCompleteScreen::~AdventureCompleteScreen",
        "PickLeagueScreen::~PickLeagueScreen",
        "GameOverScreen::~GameOverScreen",
        "QuestsScreen::~QuestsScreen",
        "InteractionsOldDestroy",
        "PhysicsShutdown",
    };
    EXPECT_EQ(names, expected);
}

TEST_F(BoardTest, CreatedObjectsAreInitialisedByTheirType)
{
    GameObject* pObject = mpBoard->CreateObject(GO_ORC, 45, MONSTER_TYPE_ELITE);
    // The arguments reach GameObjectInit in the order type, subtype, monster type. The last check
    // below takes the object's id and looks it up again, so the id must lead back to the same
    // object.
    EXPECT_EQ(DoubleCallTexts(),
              std::vector<std::string>{"GameObject::GameObjectInit(" + DoubleArgText(pObject) + ", 33, 45, 2)"});
    EXPECT_EQ(pObject->mObjectType, GO_ORC);
    EXPECT_EQ(pObject->mObjectAge, 0);
    EXPECT_EQ(pObject->mDrawLayer, GAME_OBJECT_DRAW_LAYER_START);
    EXPECT_EQ(GameObjectTryToGet(GameObjectGetId(pObject)), pObject);
}

TEST_F(BoardTest, FullPoolAsserts)
{
    for (int i = 0; i < BOARD_POOL_SIZE; i++)
        Add(GO_VASE);
    EXPECT_XASSERT(Add(GO_VASE), "mUsedCount < mMaxSize");
}

class BoardRoomTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // Allocated straight from the pool, so the test sets the room's grid position and
        // background without a run layout. Tests then refer to it by id.
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        pRoom->mPosition = Vec3I{1, 0, 0};
        pRoom->mBackground = 2;
        mRoomId = DataArrayGetId(pRoom);
        mpBoard->mCurrentRoomID = mRoomId;
        mpBoard->mDepthFactor = 0.5f;
        DoubleReset();
    }

    uint32_t mRoomId = 0;
};

TEST_F(BoardRoomTest, ObjectsInARoomStandOnItsOrigin)
{
    GameObject* pObject = mpBoard->AddObjectInRoom3(GO_VASE, 27, mRoomId, Vec3{100, -20, 50});
    EXPECT_EQ(pObject->mRoomInstanceId, mRoomId);
    // The room at grid x 1 has its origin at world x 1344, so room x 100 becomes 1444. Its y and z
    // origins are 0 and leave -20 and 50 unchanged.
    EXPECT_EQ(pObject->mPosition, (Vec3{1444, -20, 50}));
    EXPECT_EQ(pObject->mSubtype, 27);
    std::vector<std::string> names;
    for (const DoubleCall& call : DoubleCalls())
        names.push_back(call.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"GameObject::GameObjectInit", "GameObject::GameObjectPostInit"}));
}

// A point of the room's picture: its height above the grid's ground line becomes depth.
TEST_F(BoardRoomTest, ScreenPointsBecomeGroundPositions)
{
    GameObject* pObject = mpBoard->AddObjectInRoom2(GO_CHEST, 33, mRoomId, Vec2{766, 490});
    // With a depth factor of 0.5, picture y 490 becomes a depth of 490 / 0.5 = 980, stored as
    // negative z, while the height stays 0.
    EXPECT_EQ(pObject->mPosition, (Vec3{1344 + 766, 0, -980}));
    Vec3 screen;
    // The way back: with the room's origin taken off, the board's own matrix must return the
    // picture point that was passed in.
    Mat4TransformPoint(&screen, mpBoard->GetWorldToScreenMatrix(), pObject->mPosition - Vec3{1344, 0, 0});
    EXPECT_FLOAT_EQ(screen.x, 766);
    EXPECT_FLOAT_EQ(screen.y, 490);
}

TEST_F(BoardRoomTest, RoomPositionsOutsideOneAndAHalfScreensAssert)
{
    // Both ends are allowed: 0 and 1024 * 1.5 = 1536. Half a unit beyond either end asserts.
    mpBoard->AddObjectInRoom3(GO_VASE, 0, mRoomId, Vec3{0, 0, 0});
    mpBoard->AddObjectInRoom3(GO_VASE, 0, mRoomId, Vec3{1536, 0, 0});
    EXPECT_XASSERT(mpBoard->AddObjectInRoom3(GO_VASE, 0, mRoomId, Vec3{-0.5f, 0, 0}), "aRoomPos.x >= 0.0f");
    EXPECT_XASSERT(mpBoard->AddObjectInRoom3(GO_VASE, 0, mRoomId, Vec3{1536.5f, 0, 0}), "mWidth * 1.5f");
}

TEST_F(BoardTest, IterationSkipsFlaggedObjectsAndKnightsRunningAway)
{
    GameObject* pSword = Add(GO_KNIGHT_SWORD);
    GameObject* pOrc = Add(GO_ORC);
    Add(GO_KNIGHT_HEAL, 1);
    GameObject* pRunner = Add(GO_KNIGHT_DAGGER);
    pRunner->mIsRunningAway = 1;
    GameObject* pShield = Add(GO_KNIGHT_SHIELD);
    // The runner is in the general walk but not among the knights; the flagged healer is in
    // neither.
    auto objects = Iterated([&](GameObject** ppCursor) { return mpBoard->IterateNextObject(ppCursor); });
    EXPECT_EQ(objects, (std::vector<GameObject*>{pSword, pOrc, pRunner, pShield}));
    EXPECT_EQ(Iterated(IterateNextKnight), (std::vector<GameObject*>{pSword, pShield}));
    pShield->mRemove = 1;
    EXPECT_EQ(Iterated(IterateNextKnight), (std::vector<GameObject*>{pSword}));
    EXPECT_EQ(mpBoard->FindObjectOfType(GO_KNIGHT_SHIELD), nullptr);
    EXPECT_EQ(mpBoard->FindObjectOfType(GO_ORC), pOrc);
}

// The double's places: an object stands where its mHomePlace says, in combat while mZone is set.
class BoardPlaceTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        DoubleAnswerWith<CombatPlace, const GameObject*>("GameObjectGetCombatPlace", [](const GameObject* pObject) {
            return CombatPlace{pObject->mHomePlace};
        });
        DoubleAnswerWith<bool, const GameObject*>("IsInCombatZone", [](const GameObject* pObject) {
            return pObject->mZone != COMBATZONE_NONE;
        });
    }

    GameObject* Fighter(int type, int side, Vec3I place, int zone = COMBATZONE_ROOM)
    {
        GameObject* pObject = Add(type);
        pObject->mSide = side;
        pObject->mHomePlace = place;
        // A place no case asks for, so a fighter is not found by a target it was never given.
        pObject->mTargetPlace = CombatPlace{Vec3I{-99, -99, -99}};
        pObject->mZone = zone;
        return pObject;
    }
};

TEST_F(BoardPlaceTest, PlacesAreFoundBySideAndTarget)
{
    GameObject* pOrc = Fighter(GO_ORC, SIDE_MONSTERS, Vec3I{3, 0, 1});
    GameObject* pKnight = Fighter(GO_KNIGHT_SWORD, SIDE_KNIGHTS, Vec3I{2, 0, 1});
    pKnight->mTargetPlace = CombatPlaceMake(3, 0, 1);
    Fighter(GO_SKELETON, SIDE_MONSTERS, Vec3I{4, 0, 1}, COMBATZONE_NONE);
    struct Case
    {
        const char* label;
        CombatPlace place;
        // A mask of sides, 3 meaning both. An object matches by the place it stands on or the one
        // it is heading for, and the first match in the pool wins.
        int layers;
        GameObject* pExpected;
    } cases[] = {
        {"monster standing there", CombatPlaceMake(3, 0, 1), SIDE_MONSTERS, pOrc},
        {"knight walking there", CombatPlaceMake(3, 0, 1), SIDE_KNIGHTS, pKnight},
        {"either: the first in slot order", CombatPlaceMake(3, 0, 1), 3, pOrc},
        {"knight standing there", CombatPlaceMake(2, 0, 1), SIDE_KNIGHTS, pKnight},
        {"not on the monsters' side", CombatPlaceMake(2, 0, 1), SIDE_MONSTERS, nullptr},
        {"out of the combat zone", CombatPlaceMake(4, 0, 1), 3, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(mpBoard->FindObjectAtPlace(c.place, c.layers), c.pExpected);
    }
    EXPECT_EQ(mpBoard->FindObjectOfTypeAtPlace(3, 0, 1, GO_ORC), pOrc);
    // The knight is heading for this place but stands on (2, 0, 1): the search by type goes by
    // where an object stands.
    EXPECT_EQ(mpBoard->FindObjectOfTypeAtPlace(3, 0, 1, GO_KNIGHT_SWORD), nullptr);
    EXPECT_EQ(mpBoard->FindObjectOfTypeAtPlace(4, 0, 1, GO_SKELETON), nullptr);
}

TEST_F(BoardTest, MonstersAndFlyingHeartsAreCounted)
{
    GameObject* pOrc = Add(GO_ORC);
    Add(GO_SKELETON);
    Add(GO_ORC, 1);
    GameObject* pHeart = Add(GO_GORB);
    pHeart->mItem.mGorbType = GORB_HEALING_HEARTS;
    GameObject* pCandy = Add(GO_GORB);
    pCandy->mItem.mGorbType = GORB_CANDY;
    // The live check answers no for the first orc, and the second orc is flagged, which leaves the
    // skeleton as the one monster counted.
    DoubleAnswerWith<bool, const GameObject*>("GameObject::IsLiveMonster", [&](const GameObject* pObject) {
        return pObject->IsMonsterType() && pObject != pOrc;
    });
    EXPECT_EQ(mpBoard->CountRemainingMonsters(), 1);
    DoubleAnswer("GameObject::IsGorbFlyingToScore", true);
    EXPECT_TRUE(mpBoard->IsHeartFlyingToScore());
    // Every gorb now reports that it is flying, so once the heart is flagged the candy alone must
    // give false: the type matters, not just the flight.
    pHeart->mRemove = 1;
    EXPECT_FALSE(mpBoard->IsHeartFlyingToScore());
}

TEST_F(BoardTest, ClearingRefusesAnItemFlyingToTheScore)
{
    Add(GO_GORB);
    DoubleAnswer("GameObject::IsGorbFlyingToScore", true);
    EXPECT_XASSERT(mpBoard->ClearAllObjects(), "!aGameObject->IsGorbFlyingToScore()");
}

TEST_F(BoardTest, ClearingDestroysEveryObject)
{
    for (int type : {GO_ORC, GO_VASE, GO_KNIGHT_HEAL})
        Add(type);
    // Walks skip a flagged object, clearing does not: three plain objects and this one make four
    // destructions.
    Add(GO_BARREL, 1);
    mpBoard->ClearAllObjects();
    EXPECT_EQ(mpBoard->mGameObjects.mUsedCount, 0);
    EXPECT_EQ(DoubleCount("GameObject::GameObjectDestroy"), 4);
}

// A flagged object is out of every walk at once, yet stays in the pool: the queue still gives it
// its first update, and the end of the Board's update frees it.
TEST_F(BoardTest, FlaggedObjectIsSkippedYetUpdatedThenFreed)
{
    GameObject* pOld = Add(GO_VASE);
    // Age 0 means still waiting for the first update; at 7 this object is past it, so the queue
    // leaves it alone.
    pOld->mObjectAge = 7;
    GameObject* pFlagged = Add(GO_BARREL, 1);
    EXPECT_EQ(mpBoard->FindObjectOfType(GO_BARREL), nullptr);
    mpBoard->ProcessCreatedQueue();
    EXPECT_EQ(pFlagged->mObjectAge, 1);
    EXPECT_EQ(pOld->mObjectAge, 7);
    mpBoard->FreeRemovedObjects();
    EXPECT_EQ(mpBoard->mGameObjects.mUsedCount, 1);
    EXPECT_EQ(DoubleCallTexts("GameObject::GameObjectDestroy"),
              std::vector<std::string>{"GameObject::GameObjectDestroy(" + DoubleArgText(pFlagged) + ")"});
}

// Each pass takes one generation: what an update creates waits for the next pass.
TEST_F(BoardTest, CreatedQueueUpdatesEachGenerationInTheNextPass)
{
    std::vector<std::string> order;
    DoubleAnswerWith<void, GameObject*>("GameObject::GameObjectUpdate", [&](GameObject* pObject) {
        order.push_back(std::to_string(pObject->mObjectType));
        if (pObject->mObjectType < GO_KNIGHT_HEAL)
            mpBoard->CreateObjectOfType(pObject->mObjectType + 1);
    });
    Add(GO_KNIGHT_DAGGER);
    Add(GO_KNIGHT_HAMMER);
    mpBoard->ProcessCreatedQueue();
    // Traced by pass: 1 and 4 run and create 2 and 5; then 2 and 5 run and 2 creates 3; then 3, 4
    // and 5 each take a pass of their own. Updating a new object at once would begin with 1, 2, 3
    // instead.
    EXPECT_EQ(order, (std::vector<std::string>{"1", "4", "2", "5", "3", "4", "5"}));
}

TEST_F(BoardTest, TenthBusyPassAsserts)
{
    int updates = 0;
    DoubleAnswerWith<void, GameObject*>("GameObject::GameObjectUpdate", [&](GameObject*) {
        // There is one new object per pass, and it creates the next, so this count equals the
        // number of passes made before the assertion stops them.
        updates++;
        mpBoard->CreateObjectOfType(GO_FLOATING_TEXT);
    });
    Add(GO_FLOATING_TEXT);
    EXPECT_XASSERT(mpBoard->ProcessCreatedQueue(), "");
    EXPECT_EQ(updates, BOARD_MAX_CREATED_QUEUE_PASSES);
}

}   // namespace
