// The object record's life on a real Board: creation through the dispatch, the update's common
// steps and their order, ids, taps and the clean-up.
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/GameObjectTypes.h"
#include "code/objects/RigidBody.h"
#include "math/Mat3.h"
#include "math/Plane.h"
#include "sound/Sound.h"

#include "support/AssertCapture.h"
#include "support/ObjectKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

class ObjectLifeTest : public ObjectKit
{
};

TEST_F(ObjectLifeTest, CreationSetsTheArgumentsThenRunsTheTypesInit)
{
    // The third argument lands in mMonsterType whatever the type is, so even a popup carries the
    // 7. The scale of 1, the identity rotation, the zero room id and the age of 0 are what a new
    // object holds before its first update.
    GameObject* pText = gBoard->CreateObject(GO_FLOATING_TEXT, EFFECT_OUCH, 7);
    EXPECT_EQ(pText->mObjectType, GO_FLOATING_TEXT);
    EXPECT_EQ(pText->mSubtype, EFFECT_OUCH);
    EXPECT_EQ(pText->mMonsterType, 7);
    EXPECT_EQ(pText->mScale, 1.0f);
    EXPECT_EQ(pText->mRotation.w, 1.0f);
    EXPECT_EQ(pText->mRoomInstanceId, 0u);
    EXPECT_EQ(pText->mObjectAge, 0);
    // The type's own init: the popup's layer and life.
    EXPECT_EQ(pText->mDrawLayer, 400000);
    EXPECT_EQ(pText->mStateTimer, FLOATING_TEXT_STEPS);
    // A type without one keeps the constructor's layer.
    EXPECT_EQ(gBoard->CreateObjectOfType(GO_SUMMON_SMOKE)->mDrawLayer, 130000);
}

// A save holding an item in slot 24 makes the Board create one at a run start: it must neither
// stop the run nor do anything.
TEST_F(ObjectLifeTest, ReservedTypeSixIsInertThroughInitUpdateAndDraw)
{
    // The capture stays in scope to the end of the test, so creation, the three updates and both
    // draws all run under it.
    AssertCapture noAssertions;
    GameObject* pReserved = Spawn(GO_RESERVED_6, Cell(1, 1));
    // The steps must come before the draws, since drawing an object whose age is still 0 raises an
    // assertion of its own.
    Step(3);
    pReserved->GameObjectDraw(0);
    pReserved->GameObjectDrawShadow();
    EXPECT_EQ(pReserved->mObjectAge, 3);
    EXPECT_EQ(pReserved->mState, GOSTATE_NORMAL);
    EXPECT_FALSE(pReserved->mRemove);
    EXPECT_FALSE(pReserved->IsClickable());
}

TEST_F(ObjectLifeTest, TypesWithoutARowAreAssertionsWithoutAnExpression)
{
    // The three values cover the none type, the count itself and a negative number, so the type
    // check is tried at both ends of the range.
    for (int type : {(int)GO_NONE, (int)GO_TYPE_COUNT, -1})
    {
        EXPECT_XASSERT(gBoard->CreateObject(type, 0, 0), "");
        // CreateObject asserts on a bad type, so the object is made with a good one and its type
        // is overwritten afterwards. That is how an object with a bad type gets as far as the
        // update and the draw.
        GameObject* pObject = gBoard->CreateObjectOfType(GO_SUMMON_SMOKE);
        pObject->mObjectType = type;
        // The update goes before the draw: at age 0 the draw would raise "mObjectAge != 0" instead
        // of the assertion with an empty expression expected here.
        EXPECT_XASSERT(pObject->GameObjectUpdate(), "");
        EXPECT_XASSERT(pObject->GameObjectDraw(0), "");
        // The object stays on the Board after this round, so it gets a type with a row back before
        // anything else handles it.
        pObject->mObjectType = GO_SUMMON_SMOKE;
    }
}

TEST_F(ObjectLifeTest, AnObjectIsDrawnOnlyAfterItsFirstUpdate)
{
    GameObject* pInert = Spawn(GO_RESERVED_6, Cell(1, 1));
    EXPECT_XASSERT(pInert->GameObjectDraw(0), "mObjectAge != 0");
    Step();
    AssertCapture noAssertions;
    pInert->GameObjectDraw(0);
}

TEST_F(ObjectLifeTest, EachUpdateCountsTheTimersDownToZero)
{
    // Summon smoke serves as a plain object here: it has no init of its own, so the fields set
    // below change only through the common steps.
    GameObject* pObject = Spawn(GO_SUMMON_SMOKE, Cell(1, 1));
    pObject->mStateTimer = 2;
    // One step takes this timer to 0 and the second must leave it there. The block flash starts at
    // 0 and must not go below it either, while the state timer of 2 reaches 0 exactly on the last
    // step.
    pObject->mQuickAttackTimer = 1;
    pObject->mHitShakeTime = 15;
    pObject->mFlashTime = 10;
    pObject->mBlockFlashTime = 0;
    pObject->mAttackTimer = 5;
    Step(2);
    EXPECT_EQ(pObject->mObjectAge, 2);
    EXPECT_EQ(pObject->mStateTimer, 0);
    EXPECT_EQ(pObject->mQuickAttackTimer, 0);
    EXPECT_EQ(pObject->mHitShakeTime, 13);
    EXPECT_EQ(pObject->mFlashTime, 8);
    EXPECT_EQ(pObject->mBlockFlashTime, 0);
    EXPECT_EQ(pObject->mAttackTimer, 3);
    // The attack cooldown runs in combat only.
    gBoard->mState = BOARD_STATE_WALK_IN;
    // Two more steps in combat would take the cooldown from 3 to 1; in the walk-in state it stays
    // at 3. The state timer, already at 0, is held there for four steps in all.
    Step(2);
    EXPECT_EQ(pObject->mAttackTimer, 3);
    EXPECT_EQ(pObject->mStateTimer, 0);
}

TEST_F(ObjectLifeTest, TheOffsetAnimationEasesOverTwentySteps)
{
    GameObject* pObject = Spawn(GO_SUMMON_SMOKE, Cell(1, 1));
    pObject->mOffsetAnimFrom = Vec3{0.0f, 0.0f, 0.0f};
    pObject->mOffsetAnimTo = Vec3{20.0f, -40.0f, 0.0f};
    pObject->mOffsetAnimSteps = 20;
    // After one step of twenty, t is 0.05. A single smooth step t*t*(3-2t) gives 0.00725, or 0.145
    // of the 20 units, which is over the 0.1 allowed below; applied twice it gives about 0.00016,
    // or 0.003 units.
    Step();
    EXPECT_GT(pObject->mOffsetAnim.x, 0.0f);
    EXPECT_LT(pObject->mOffsetAnim.x, 0.1f);    // the doubled smooth step starts slowly
    // Ten steps in all make t 0.5, which the smooth step maps to itself however often it is
    // applied, so both axes stand exactly halfway.
    Step(9);
    EXPECT_FLOAT_EQ(pObject->mOffsetAnim.x, 10.0f);
    EXPECT_FLOAT_EQ(pObject->mOffsetAnim.y, -20.0f);
    // The end is compared for equality, not nearness: the last step has to land on the target
    // itself. The further step below shows that a finished animation leaves the offset where it is
    // and does not return it to the start.
    Step(10);
    EXPECT_EQ(pObject->mOffsetAnim, (Vec3{20.0f, -40.0f, 0.0f}));
    EXPECT_EQ(pObject->mOffsetAnimSteps, 0);
    Step();
    EXPECT_EQ(pObject->mOffsetAnim, (Vec3{20.0f, -40.0f, 0.0f}));
}

// The type's update sees the timers already counted down: a popup on its last step goes in that
// same update.
TEST_F(ObjectLifeTest, TheTypesUpdateRunsAfterTheCommonSteps)
{
    GameObject* pText = Spawn(GO_FLOATING_TEXT, Cell(1, 1), EFFECT_OUCH);
    pText->mStateTimer = 1;
    // The update is called directly and not through Step, because Step also clears away objects
    // marked for removal, and pText could then no longer be read.
    pText->GameObjectUpdate();
    EXPECT_TRUE(pText->mRemove);
}

TEST_F(ObjectLifeTest, IdsOfRemovedObjectsResolveToNothing)
{
    GameObject* pCarrier = Spawn(GO_LINKED_EFFECT, Cell(1, 1));
    GameObject* pPartner = Spawn(GO_SUMMON_SMOKE, Cell(2, 1));
    // The id is taken while the partner lives. After the Step that clears it away only the id may
    // still be used, as pPartner then points at a freed object.
    DataId partnerId = GameObjectGetId(pPartner);
    pCarrier->mOwnerId = partnerId;
    EXPECT_EQ(GameObjectTryToGet(partnerId), pPartner);
    EXPECT_EQ(GameObjectGet(partnerId), pPartner);
    pPartner->mRemove = 1;
    Step();
    EXPECT_EQ(GameObjectTryToGet(partnerId), nullptr);
    // The null id is a normal input for GameObjectTryToGet and gives null, just as a stale id
    // does. GameObjectGet is for callers sure that the object exists, and it asserts when the id
    // no longer resolves.
    EXPECT_EQ(GameObjectTryToGet(DATAID_NULL), nullptr);
    EXPECT_XASSERT(GameObjectGet(partnerId), "DataArrayTryToGet(id) != NULL");
    // The carrier carries on without it.
    Step();
    // This is one below the 130000 that the constructor gives, so the linked effect still holds a
    // layer of its own after its partner has gone.
    EXPECT_EQ(pCarrier->mDrawLayer, 129999);
}

TEST_F(ObjectLifeTest, KnightTypesAndCombatants)
{
    // The skeleton and the gorb are there to show that a type which is no knight gives
    // KNIGHTTYPE_NONE and not the value of some knight.
    const std::pair<int, int> cases[] = {{GO_KNIGHT_SWORD, KNIGHTTYPE_SWORD}, {GO_KNIGHT_DAGGER, KNIGHTTYPE_DAGGER},
                                         {GO_KNIGHT_HAMMER, KNIGHTTYPE_HAMMER}, {GO_KNIGHT_HEAL, KNIGHTTYPE_HEAL},
                                         {GO_KNIGHT_SHIELD, KNIGHTTYPE_SHIELD}, {GO_SKELETON, KNIGHTTYPE_NONE},
                                         {GO_GORB, KNIGHTTYPE_NONE}};
    for (auto [type, knightType] : cases)
        EXPECT_EQ(KnightGetType(gBoard->CreateObjectOfType(type)), knightType) << type;
    // A barrel counts as a combatant although it is no creature, while an oozling does not, so
    // code that loops over combatants passes oozlings by.
    GameObject* pKnight = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 1), 3);
    GameObject* pSkeleton = MakeMonster(GO_SKELETON, Cell(1, 1), 2);
    GameObject* pBarrel = MakeMonster(GO_BARREL, Cell(2, 1), 6);
    GameObject* pOozling = MakeMonster(GO_OOZLING, Cell(3, 1), 1);
    EXPECT_TRUE(IsCombatant(pKnight));
    EXPECT_TRUE(IsCombatant(pSkeleton));
    EXPECT_TRUE(IsCombatant(pBarrel));
    EXPECT_FALSE(IsCombatant(pOozling));
    // Each object loses its standing for a different reason, one by the running-away flag and one
    // by its state. Both still exist on the Board, so being present is not enough to count as a
    // combatant.
    pKnight->mIsRunningAway = 1;
    pSkeleton->mState = GOSTATE_DEATH;
    EXPECT_FALSE(IsCombatant(pKnight));
    EXPECT_FALSE(IsCombatant(pSkeleton));
}

// One row of the tap table. mSubtype stands last with a default so that most rows can leave it
// out; a field added before it would shift the values of the rows that give one.
struct ClickCase
{
    const char* mName;
    int mType;
    std::function<void(GameObject*)> mSetUp;
    bool mClickable;
    int mSubtype = 0;
};

TEST_F(ObjectLifeTest, WhatATapMayActOnByTypeAndState)
{
    // The inner lambda captures s by value because it is called long after state() has returned; a
    // reference would dangle by then.
    auto state = [](int s) { return [s](GameObject* p) { p->mState = s; }; };
    auto nothing = [](GameObject*) {};
    // Rows for one type mostly differ in a single field, so a wrong answer points at the field
    // that decides it. The hiding state counts for a skeleton as it does for a turtle, although
    // its name speaks of the turtle only.
    const ClickCase cases[] = {
        {"vase at rest", GO_VASE, nothing, true},
        {"broken vase", GO_VASE, state(72), false},
        {"pedestal", GO_PEDESTAL, nothing, true},
        {"taken pedestal", GO_PEDESTAL, state(86), false},
        {"rat", GO_GORB_RAT, nothing, true},
        {"hit rat", GO_GORB_RAT, state(74), false},
        {"crow", GO_CROW, nothing, false},
        {"tappable crow", GO_CROW, [](GameObject* p) { p->mCrowClickable = 1; }, true},
        {"candy egg", GO_CANDY_EGG, nothing, true},
        {"haybale", GO_HAYBALE, nothing, true},
        {"warning icon", GO_WARNING_ICON, nothing, true},
        {"hovering bat", GO_BAT2, state(45), false},
        {"threatening bat", GO_BAT2, state(46), true},
        {"rising bat", GO_BAT2, state(50), true},
        {"bat flying away", GO_BAT2, state(GOSTATE_BAT2_FLY_AWAY), false},
        {"cloud platform", GO_CLOUD_PLATFORM, nothing, true},
        {"healing well", GO_HEALING_WELL, nothing, true, 35},
        {"used well", GO_HEALING_WELL, [](GameObject* p) { p->mWellUsed = 1; }, false, 35},
        {"hiding turtle", GO_TURTLE, state(GOSTATE_TURTLE_HIDING), true},
        {"turtle", GO_TURTLE, state(GOSTATE_READY), false},
        {"hiding skeleton", GO_SKELETON, state(GOSTATE_TURTLE_HIDING), true},
        {"item on the ground", GO_GORB, state(26), true},
        {"item box", GO_GORB_BOX, nothing, true},
        {"chest", GO_CHEST, nothing, true},
        {"opened chest", GO_CHEST, [](GameObject* p) { p->mChestOpened = 1; }, false},
        {"landing chest", GO_CHEST, state(27), false},
        {"herb without the herb bag", GO_CLUTTER, nothing, false, 25},
        {"waiting oozling", GO_OOZLING, state(89), true},
        {"jumping oozling", GO_OOZLING, state(88), false},
        {"crawling oozling", GO_OOZLING_POISON, state(90), false},
        {"skeleton", GO_SKELETON, state(GOSTATE_READY), false},
        {"knight", GO_KNIGHT_SWORD, nothing, false},
        {"barrel", GO_BARREL, nothing, false},
    };
    for (const ClickCase& c : cases)
    {
        // Every row gets a new object, and its set-up runs after creation, so it overrides
        // whatever state the type's init chose and nothing carries over from the row before.
        GameObject* pObject = gBoard->CreateObject(c.mType, c.mSubtype, 0);
        c.mSetUp(pObject);
        EXPECT_EQ(pObject->IsClickable(), c.mClickable) << c.mName;
    }
    GameObject* pItem = gBoard->CreateObjectOfType(GO_GORB);
    // The Board's state is changed last, after the table has run, because the item rows above
    // expect a tap to work.
    gBoard->mState = BOARD_STATE_DEFEAT;
    EXPECT_FALSE(pItem->IsClickable()) << "items while the party is beaten";
}

TEST_F(ObjectLifeTest, ATapHitsTheClickableObjectsPickRectangleOnScreen)
{
    GameObject* pEgg = Spawn(GO_CANDY_EGG, Cell(2, 1));
    GameObject* pSmoke = Spawn(GO_SUMMON_SMOKE, Cell(3, 1));
    // Both objects get the same rectangle, 50 wide and 50 high with the origin at the middle of
    // its y = 0 edge, so only their types can make the answers differ.
    pEgg->mPickRect = pSmoke->mPickRect = RectF{-25.0f, -50.0f, 25.0f, 0.0f};
    Mat3 eggToScreen;
    pEgg->GetObjectToScreenMatrix(&eggToScreen);
    Vec2 inside = Mat3TransformPoint2D(eggToScreen, Vec2{10.0f, -40.0f});
    // x = 30 lies 5 units past the right edge at 25, with y unchanged, so only the x range rejects
    // this point.
    Vec2 outside = Mat3TransformPoint2D(eggToScreen, Vec2{30.0f, -40.0f});
    EXPECT_TRUE(pEgg->HitTestScreenPoint(inside));
    EXPECT_FALSE(pEgg->HitTestScreenPoint(outside));
    Vec2 back = pEgg->ScreenToObject(inside);
    EXPECT_NEAR(back.x, 10.0f, 1e-3f);
    EXPECT_NEAR(back.y, -40.0f, 1e-3f);
    Mat3 smokeToScreen;
    pSmoke->GetObjectToScreenMatrix(&smokeToScreen);
    // The point (0, -10) is well inside the smoke's rectangle; the miss comes from the smoke not
    // being clickable.
    EXPECT_FALSE(pSmoke->HitTestScreenPoint(Mat3TransformPoint2D(smokeToScreen, Vec2{0.0f, -10.0f})));
    // The world point under a screen point, on the ground plane.
    Vec2 world = pEgg->ScreenToWorld2D(Mat3TransformPoint2D(gBoard->GetWorldToScreen2D(), Vec2{500.0f, 20.0f}));
    EXPECT_NEAR(world.x, 500.0f, 1e-3f);
    EXPECT_NEAR(world.y, 20.0f, 1e-3f);
}

TEST_F(ObjectLifeTest, DestroyStopsTheChannelSoundAndFreesTheBody)
{
    GameObject* pObject = Spawn(GO_SUMMON_SMOKE, Cell(1, 1));
    pObject->mChannelingSound = SoundPlayLooping(gSnd_sound_new_fireball_loop);
    // If no sound had started, the check at the end would pass without proving anything, so the
    // test stops here.
    ASSERT_NE(pObject->mChannelingSound, DATAID_NULL);
    RigidBody* pBody = RigidBodyCreatePlane(PlaneFromPointNormal(Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}));
    pObject->mRigidBodyId = RigidBodyGetId(pBody);
    // Both ids are copied out because Step frees the object that holds them, and they must be
    // looked up after that.
    DataId channel = pObject->mChannelingSound;
    DataId body = pObject->mRigidBodyId;
    pObject->mRemove = 1;
    Step();
    EXPECT_FALSE(SoundInstanceIsPlaying(channel));
    EXPECT_EQ(RigidBodyFromId(body), nullptr);
}

}   // namespace
