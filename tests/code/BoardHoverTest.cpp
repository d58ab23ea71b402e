/*
 * Checks what the board finds under the mouse and what a left click then does. Object hit tests
 * are replaced by doubles that answer from mPicks, so each test decides which objects the point
 * touches without real sprites or geometry. UpdateHover fills a HoverTarget and LeftMouseDown acts
 * on the same point, which lets one setup drive both questions. Later tests cover the full map,
 * where a click on a place can move the party to another layout.
 */
#include "RunFixture.h"

#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/MinimapDraw.h"
#include "code/RoomInstance.h"
#include "code/objects/ItemPickups.h"
#include "code/screens/Player.h"
#include "code/screens/WorldQuest.h"
#include "app/Input.h"

#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// The doubles ignore where the mouse is, so this point matters only for what the board itself
// places on the screen. It has to stay clear of the panels and buttons tested below.
constexpr Vec2 POINT = {500.0f, 300.0f};

// How an object answers the picking questions.
struct Pick
{
    bool exact;             // its bounds hold the point
    bool rect;              // its pick rectangle holds it
    bool clickable = true;
};

// Picks are looked up with the map's operator[], so an object that was not made through Add gets a
// default entry: not hit in either way, but clickable.
class BoardHoverTest : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        EnterOneRoom(ROOM_KIND_ENCOUNTER);
        // The lambdas capture the fixture and read mPicks at call time, so a test may change an
        // object's entry after creating it.
        DoubleAnswerWith<bool, const GameObject*, Vec2>("GameObject::HitTestScreenPoint",
                                                        [this](const GameObject* p, Vec2) { return mPicks[p].exact; });
        DoubleAnswerWith<bool, const GameObject*>("GameObject::IsClickable",
                                                  [this](const GameObject* p) { return mPicks[p].clickable; });
        // The point maps to (0, 0) in every object; a pick rectangle holds it or lies elsewhere.
        DoubleAnswerWith<void, const GameObject*, RectF*>("GameObject::GetPickRect", [this](const GameObject* p, RectF* pOut) {
            *pOut = mPicks[p].rect ? RectF{-10.0f, -10.0f, 10.0f, 10.0f} : RectF{40.0f, 40.0f, 60.0f, 60.0f};
        });
    }

    // The pick is stored after creation but before any hover or click, so the doubles have an
    // answer ready. The age of 100 is well past the 25 that the candy sweep asks for; tests that
    // care about age overwrite it afterwards.
    GameObject* Add(int type, float depth, Pick pick)
    {
        GameObject* pObject = mpBoard->CreateObjectOfType(type);
        pObject->mPosition = Vec3{0.0f, 0.0f, depth};
        pObject->mObjectAge = 100;
        mPicks[pObject] = pick;
        return pObject;
    }

    // Returns null both when nothing is hit and when the target is something other than an object,
    // such as a button or the map.
    GameObject* Hovered(Vec2 point = POINT)
    {
        HoverTarget target = {};
        mpBoard->UpdateHover(point, &target);
        return target.kind == HOVER_OBJECT ? target.object : nullptr;
    }

    // The result tells whether the board consumed the click, not whether something was hovered.
    bool Click(Vec2 point = POINT)
    {
        InputData click = {};
        click.mType = INPUT_LBUTTON_DOWN;
        click.mPos = point;
        return mpBoard->LeftMouseDown(click);
    }

    std::map<const GameObject*, Pick> mPicks;
};

// Among exact bounds the smallest depth wins; pick rectangles are tried only when no bounds hold
// the point, and there the largest depth wins. Oozlings have their depth reduced first: 900 - 1000
// = -100 beats a skeleton at 0, and a poison oozling at 850 - 900 = -50 does too, but at 950 - 900
// = 50 it loses.
TEST_F(BoardHoverTest, TheNearestBoundsWinElseTheFarthestPickRectangle)
{
    struct Obj
    {
        int type;
        float depth;
        Pick pick;
    };
    struct Case
    {
        const char* label;
        std::vector<Obj> objects;
        int expected;   // index into objects; -1 none, -2 the first in pool order
    } cases[] = {
        {"nearer bounds", {{GO_SKELETON, 5.0f, {true, true}}, {GO_ORC, 2.0f, {true, true}}}, 1},
        {"equal depth: the earlier slot", {{GO_SKELETON, 2.0f, {true, false}}, {GO_ORC, 2.0f, {true, false}}}, -2},
        {"an oozling counts 1000 nearer", {{GO_SKELETON, 0.0f, {true, false}}, {GO_OOZLING, 900.0f, {true, false}}}, 1},
        {"a poison oozling 900 nearer", {{GO_SKELETON, 0.0f, {true, false}}, {GO_OOZLING_POISON, 850.0f, {true, false}}}, 1},
        {"not quite enough", {{GO_SKELETON, 0.0f, {true, false}}, {GO_OOZLING_POISON, 950.0f, {true, false}}}, 0},
        {"farther pick rectangle", {{GO_SKELETON, 1.0f, {false, true}}, {GO_ORC, 7.0f, {false, true}}}, 1},
        {"bounds before rectangles", {{GO_SKELETON, 9.0f, {false, true}}, {GO_ORC, 1.0f, {true, false}}}, 1},
        {"an unclickable rectangle", {{GO_SKELETON, 9.0f, {false, true, false}}}, -1},
        {"nothing under the point", {{GO_SKELETON, 9.0f, {false, false}}}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The pool is emptied for each case, so an earlier case's objects cannot win the pick and
        // Objects()[0] belongs to the current case.
        mpBoard->ClearAllObjects();
        mpBoard->FreeRemovedObjects();
        std::vector<GameObject*> objects;
        for (const Obj& o : c.objects)
            objects.push_back(Add(o.type, o.depth, o.pick));
        GameObject* pExpected = c.expected >= 0 ? objects[(size_t)c.expected] : nullptr;
        // With equal depths the winner is the earlier pool slot, which need not be the object
        // created first, so the expected one is read from the pool.
        if (c.expected == -2)
            pExpected = Objects()[0];
        EXPECT_EQ(Hovered(), pExpected);
    }
}

// The order is shown in two steps. The swing button is hovered while no object is hit, then loses
// to an item whose bounds hold the point. That item still answers yes everywhere, so when the map
// panel is hovered afterwards, the map has beaten it.
TEST_F(BoardHoverTest, TheSmallMapWinsOverObjectsAndObjectsOverTheButtons)
{
    mpBoard->mState = BOARD_STATE_COMBAT;
    GameObject* pKid = AddKnight(GO_KNIGHT_SWORD, Vec3I{0, 0, 1});
    // The action button needs an acting knight, and the doubles for KnightCanAct and
    // KnightCanSwing make the swing available to it.
    mpBoard->mActingKnightId = GameObjectGetId(pKid);
    DoubleAnswer<bool>("KnightCanAct", true);
    DoubleAnswer<bool>("KnightCanSwing", true);
    Vec2 onSwing = {400.0f, 700.0f};
    HoverTarget target = {};
    mpBoard->UpdateHover(onSwing, &target);
    EXPECT_EQ(target.kind, HOVER_KID_ACTION);
    // The knight stands in the pool as well, so it is made to miss and only the item can take the
    // point from the button.
    mPicks[pKid] = {false, false};
    GameObject* pItem = Add(GO_GORB, 0.0f, {true, false});
    EXPECT_EQ(Hovered(onSwing), pItem);

    mpBoard->mState = BOARD_STATE_END_ROOM;
    Vec2 onPanel = RectCenter(MinimapPanelRect());
    mpBoard->UpdateHover(onPanel, &target);
    EXPECT_EQ(target.kind, HOVER_SMALL_MINIMAP);
    EXPECT_TRUE(Click(onPanel));
    EXPECT_TRUE(mpBoard->mShowFullMap);
}

// Defeat gives no target and a false result. Pick mode differs: UpdateHover returns true with a
// blocked target, yet the click is still not consumed, so a caller cannot take a true hover to
// mean that a click will act.
TEST_F(BoardHoverTest, NothingIsHoveredInDefeatAndEverythingIsBlockedInPickMode)
{
    Add(GO_GORB, 0.0f, {true, true});
    mpBoard->mState = BOARD_STATE_DEFEAT;
    // The target starts with stale contents, to show that UpdateHover resets the kind even when it
    // finds nothing.
    HoverTarget target = {HOVER_OBJECT, nullptr, 3, 4};
    EXPECT_FALSE(mpBoard->UpdateHover(POINT, &target));
    EXPECT_EQ(target.kind, HOVER_NONE);
    EXPECT_FALSE(Click());
    EXPECT_EQ(DoubleCount("GameObject::GorbCollect"), 0);
    mpBoard->mState = BOARD_STATE_COMBAT;
    mpBoard->mGorbPickMode = true;
    EXPECT_TRUE(mpBoard->UpdateHover(POINT, &target));
    EXPECT_EQ(target.kind, HOVER_BLOCKED);
    EXPECT_FALSE(Click());
}

// The continue area includes its corner at (920, 420), while x = 919 is already outside. It
// answers in both cleared states, but the button at (452, 623) only in the centre cleared one.
TEST_F(BoardHoverTest, TheContinueAreaAndTheCentreButtonOfClearedRooms)
{
    struct Case
    {
        const char* label;
        int state;
        Vec2 point;
        int kind;
    } cases[] = {
        {"cleared, on the arrow", BOARD_STATE_CLEARED, {960.0f, 370.0f}, HOVER_CONTINUE},
        {"cleared, the area's corner", BOARD_STATE_CLEARED, {920.0f, 420.0f}, HOVER_CONTINUE},
        {"cleared, outside", BOARD_STATE_CLEARED, {919.0f, 370.0f}, HOVER_NONE},
        {"in combat", BOARD_STATE_COMBAT, {960.0f, 370.0f}, HOVER_NONE},
        {"centre cleared, on the arrow", BOARD_STATE_CLEARED_CENTRE, {960.0f, 370.0f}, HOVER_CONTINUE},
        {"centre cleared, on the button", BOARD_STATE_CLEARED_CENTRE, {452.0f, 623.0f}, HOVER_CENTRE_BUTTON},
        {"cleared, on the button", BOARD_STATE_CLEARED, {452.0f, 623.0f}, HOVER_NONE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mState = c.state;
        HoverTarget target = {};
        mpBoard->UpdateHover(c.point, &target);
        EXPECT_EQ(target.kind, c.kind);
    }
    PlayedSounds sounds;
    sounds.Start();
    mpBoard->mState = BOARD_STATE_CLEARED_CENTRE;
    // Clicking the centre button starts the vacuum timer at 300 and plays its sound once.
    EXPECT_TRUE(Click(Vec2{452.0f, 623.0f}));
    sounds.Stop();
    EXPECT_EQ(mpBoard->mVacuumTimer, 300);
    EXPECT_EQ(sounds.Count(gSnd_sound_new_vacuum), 1);
}

// Each type goes to its own handler, and both oozling types share one. The skeleton row is the
// opposite case: it is hovered by its bounds, but the click is left unconsumed.
TEST_F(BoardHoverTest, AClickActsByTheObjectsType)
{
    struct Case
    {
        int type;
        const char* call;   // null: not consumed
    } cases[] = {
        {GO_HEALING_WELL, "HealingWellClick"}, {GO_BAT2, "GameObject::Bat2Click"}, {GO_TURTLE, "TurtleClick"},
        {GO_HAYBALE, "HaybaleClick"},          {GO_CROW, "CrowClick"},             {GO_GORB_BOX, "GameObject::GorbBoxClick"},
        {GO_CANDY_EGG, "CandyEggBreak"},       {GO_GORB, "GameObject::GorbCollect"}, {GO_VASE, "GameObject::ContainerOpen"},
        {GO_PEDESTAL, "GameObject::PedestalOpen"}, {GO_GORB_RAT, "GameObject::GorbRatHit"}, {GO_OOZLING, "OozlingClick"},
        {GO_OOZLING_POISON, "OozlingClick"},   {GO_CHEST, "GameObject::ChestOpen"}, {GO_SKELETON, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        mpBoard->ClearAllObjects();
        mpBoard->FreeRemovedObjects();
        Add(c.type, 0.0f, {true, false});
        // Counts add up over the whole test, and OozlingClick appears in two rows, so the check is
        // for one more call than before the click.
        int before = c.call != nullptr ? DoubleCount(c.call) : 0;
        EXPECT_EQ(Click(), c.call != nullptr);
        if (c.call != nullptr)
        {
            EXPECT_EQ(DoubleCount(c.call), before + 1);
        }
    }
}

// Both clicks hit the same herb, and a single HerbCollect call after the second shows that the
// first did not gather it.
TEST_F(BoardHoverTest, AHerbIsGatheredOnlyWithTheHerbBag)
{
    GameObject* pHerb = Add(GO_CLUTTER, 0.0f, {true, false});
    DoubleAnswerWith<bool, const GameObject*>("GameObject::IsHerb", [pHerb](const GameObject* p) { return p == pHerb; });
    EXPECT_FALSE(Click());
    DoubleAnswer<bool>("PlayerCanGatherHerbs", true);
    EXPECT_TRUE(Click());
    EXPECT_EQ(DoubleCount("GameObject::HerbCollect"), 1);
}

TEST_F(BoardHoverTest, InTheSilverChestRoomACandyClickSweepsUpTheCandyAround)
{
    mpBoard->mRunLayout.rooms[0].content = ROOM_CONTENT_CHEST;
    // Add sets an age of 100 and its own defaults, so the helper writes age, state and item type
    // after it.
    auto candy = [&](int age, int state, int itemType, Pick pick) {
        GameObject* pItem = Add(GO_GORB, 0.0f, pick);
        pItem->mObjectAge = age;
        pItem->mState = state;
        pItem->mItem.mGorbType = itemType;
        return pItem;
    };
    // Only this candy has exact bounds, so it is the one clicked. The others are reached through
    // their pick rectangles, and each of those left behind fails just one condition.
    GameObject* pClicked = candy(30, 0, GORB_CANDY, {true, true});
    // Age 25 is the youngest that is swept up; the next one, at 24, stays.
    GameObject* pOld = candy(25, 0, GORB_CANDY, {false, true});
    candy(24, 0, GORB_CANDY, {false, true});                    // too fresh
    candy(60, GORB_STATE_TO_SCORE, GORB_CANDY, {false, true});  // flying to the score
    candy(60, GORB_STATE_TO_KNIGHT, GORB_CANDY, {false, true}); // a copy flying to a knight
    candy(60, 0, 34, {false, true});                            // not candy
    candy(60, 0, GORB_CANDY, {false, false});                   // elsewhere
    candy(60, 0, GORB_CANDY, {false, true, false});             // not clickable
    EXPECT_TRUE(Click());
    // The list is compared in order: the clicked candy is collected first, then its neighbour.
    EXPECT_EQ(DoubleCallTexts("GameObject::GorbCollect"),
              (std::vector<std::string>{"GameObject::GorbCollect(" + DoubleArgText(pClicked) + ")",
                                        "GameObject::GorbCollect(" + DoubleArgText(pOld) + ")"}));
    EXPECT_EQ(DoubleCount("GameObject::GorbPickupEffect"), 2);

    // A clicked ring is collected alone.
    mpBoard->ClearAllObjects();
    mpBoard->FreeRemovedObjects();
    GameObject* pRing = candy(60, 0, 34, {true, true});
    candy(60, 0, GORB_CANDY, {false, true});
    EXPECT_TRUE(Click());
    std::vector<std::string> collected = DoubleCallTexts("GameObject::GorbCollect");
    // The two calls from the first click are still recorded, so the ring is the third. The candy
    // beside it would pass every sweep condition and is still left alone.
    ASSERT_EQ(collected.size(), 3u);
    EXPECT_EQ(collected[2], "GameObject::GorbCollect(" + DoubleArgText(pRing) + ")");
}

TEST_F(BoardHoverTest, TravellingToAnotherPlaceEntersItsLayoutFromTheFirstRoom)
{
    mpPlayer->mLastRunQuestIndex = 0;
    WorldQuest& quest = mpPlayer->mWorldQuests[0];
    quest.questState = QS_OPEN;
    quest.mMinimap.numLocations = 3;
    for (int i = 1; i < 3; i++)
    {
        quest.mMinimap.locations[i].runType = 14;
        quest.mMinimap.locations[i].roomCount = 3;
        quest.mMinimap.locations[i].level = 2;
    }
    // The board starts deep in another layout, with nonzero room counters, so the zeros checked
    // below must come from the travel itself.
    mpBoard->mRunType = 14;
    mpBoard->mRoomLayoutIndex = 3;
    mpBoard->mRoomsPassed = 4;
    mpBoard->mMapLocationIndex = 1;
    mpBoard->TravelToMapLocation(2);
    EXPECT_EQ(mpBoard->mMapLocationIndex, 2);
    EXPECT_EQ(mpBoard->mRoomsPassed, 0);
    EXPECT_EQ(mpBoard->mRoomLayoutIndex, 0);
    // The current room is replaced too, not just the board's index: its instance must belong to
    // layout room 0.
    EXPECT_EQ(mpBoard->GetRoomInstance(mpBoard->mCurrentRoomID)->mRoomLayoutIndex, 0);
    EXPECT_GT(mpBoard->mRunLayout.numRooms, 1);
}

// All three clicks close the map and end the pause, but only the last one travels. A refused place
// leaves both the location and the layout room as they were, so index 2 must survive.
TEST_F(BoardHoverTest, APlaceOnTheFullMapIsTravelledToUnlessItIsTheTownOrHere)
{
    mpPlayer->mLastRunQuestIndex = 0;
    WorldQuest& quest = mpPlayer->mWorldQuests[0];
    quest.questState = QS_OPEN;
    quest.mMinimap.numLocations = 3;
    for (int i = 0; i < 3; i++)
    {
        quest.mMinimap.locations[i].position = Vec2{100.0f + 200.0f * (float)i, 100.0f};
        quest.mMinimap.locations[i].runType = 14;
        quest.mMinimap.locations[i].roomCount = 3;
        quest.mMinimap.locations[i].revealState = MINIMAP_REVEAL_SEEN;
    }
    struct Case
    {
        const char* label;
        int location;
        int here;
        bool travels;
    } cases[] = {{"the town", 0, 1, false}, {"where the party is", 1, 1, false}, {"another place", 2, 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mPaused = true;
        mpBoard->mMapLocationIndex = c.here;
        // The index is put at 2 in a three room layout for each case, since a travel resets it to
        // 0 and a refusal must keep it.
        mpBoard->mRoomLayoutIndex = 2;
        mpBoard->mRunLayout.numRooms = 3;
        // The full map lays its field out centred; find the place where it draws it.
        HoverTarget target = {};
        Vec2 point = {};
        bool found = false;
        // The scan steps 4 pixels at a time until the wanted place is hovered. Both loops stop on
        // found, so point keeps the position that hit.
        for (float y = 0.0f; y < 768.0f && !found; y += 4.0f)
        {
            for (float x = 0.0f; x < 1024.0f && !found; x += 4.0f)
            {
                found = mpBoard->UpdateHover(Vec2{x, y}, &target) && target.kind == HOVER_MINIMAP_LOCATION &&
                        target.locationIndex == c.location;
                point = Vec2{x, y};
            }
        }
        ASSERT_TRUE(found);
        EXPECT_TRUE(Click(point));
        EXPECT_FALSE(mpBoard->mPaused);
        EXPECT_FALSE(mpBoard->mShowFullMap);
        EXPECT_EQ(mpBoard->mMapLocationIndex, c.travels ? c.location : c.here);
        EXPECT_EQ(mpBoard->mRoomLayoutIndex, c.travels ? 0 : 2);
    }
}

} // namespace
