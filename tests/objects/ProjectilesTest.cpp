/*
 * Fires projectiles between monsters and knights on a board and checks where they fly, whom they
 * hit and what the hit does. Shoot creates and aims a shot; a test then either steps the board
 * through the 30-step flight or calls ProjectileHitTarget at once to look at the hit alone.
 * Objects flagged with mRemove can disappear during a later step, so tests that step on keep a
 * shot's DataId and look it up instead of holding on to the pointer.
 */
#include "MonsterKit.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/Projectiles.h"
#include "render/Particle.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

// The health the tests expect of a knight that has not been hit; expected damage is subtracted
// from it.
constexpr int FULL = 10 * HEALTH_PER_HEART;

class ProjectilesTest : public MonsterKit
{
public:
    // Systems of the particle in the pool, finished or not (a definition without emitters ends at once).
    std::vector<ParticleSystem*> Created(XAsset* pParticle)
    {
        // Starting from a null pointer makes IterateNext begin at the front of the pool. Systems
        // are matched by asset pointer, so pParticle must be the handle bound by the current
        // set-up.
        std::vector<ParticleSystem*> systems;
        ParticleSystem* pSystem = nullptr;
        while (IterateNext(ParticleGetDataArray(), &pSystem))
        {
            if (pSystem->mAsset == pParticle)
                systems.push_back(pSystem);
        }
        return systems;
    }
    // Power and damage are written after aiming, so a hit has to read them from the shot when it
    // lands and not at launch. The shot is aimed at the knights' side, which decides whom it can
    // collide with.
    GameObject* Shoot(int type, int subtype, GameObject* pShooter, GameObject* pTarget)
    {
        GameObject* pShot = gBoard->CreateObject(type, subtype, 0);
        ProjectileAimAtObject(pShot, pShooter, pTarget, SIDE_KNIGHTS);
        pShot->mAttackPower = 10.0f;
        pShot->mBaseDamage = 24;
        return pShot;
    }
};

TEST_F(ProjectilesTest, ALaunchSetsOutFromAboveTheShooterTowardTheTargetsFront)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pOrc = Monster(GO_ORC, Cell(3, 1));
    GameObject* pShot = Shoot(GO_PROJECTILE, PROJECTILE_ARROW, pOrc, pKnight);
    // Negative y is up, so the arrow starts 80 units above the shooter's position and ends at the
    // same height over the target.
    EXPECT_EQ(pShot->mPosition, (pOrc->mPosition + Vec3{0.0f, -80.0f, 0.0f}));
    EXPECT_EQ(pShot->mStateStartPos, pShot->mPosition);
    EXPECT_EQ(pShot->mStateEndPos, (pKnight->mPosition + Vec3{-40.0f, -80.0f, 0.0f}));
    EXPECT_FALSE(pShot->mFlipped);
    EXPECT_EQ(pShot->mState, GOSTATE_PROJECTILE_FLIGHT);
    EXPECT_EQ(pShot->mStateTimer, 30);
    EXPECT_TRUE(CombatPlaceEquals(pShot->mAimPlace, Cell(1, 1)));
    EXPECT_EQ(pShot->mRoomInstanceId, pOrc->mRoomInstanceId);
    Step(15);
    // Fifteen of the 30 flight steps put a straight shot exactly half way between its stored start
    // and end.
    EXPECT_EQ(pShot->mPosition, Lerp(pShot->mStateStartPos, pShot->mStateEndPos, 0.5f));
}

struct ResolveCase
{
    const char* mLabel;
    // What happens to the target while the shot flies; the knight now in the aimed cell, if any.
    std::function<GameObject*(ProjectilesTest*, GameObject* pTarget)> mMeanwhile;
    // Checked only while the target still exists; for the cases where it is gone the value has no
    // effect.
    bool mTargetHit;
};

TEST_F(ProjectilesTest, TheHitGoesToWhoeverStandsInTheAimedCellElseTheTargetElseNobody)
{
    // Changes the position directly between two steps, while the shot keeps the cell it recorded
    // at launch in mAimPlace.
    auto moveAway = [](ProjectilesTest* t, GameObject* p) { p->mPosition = CombatPlaceToWorld(t->Cell(0, 2)); };
    const ResolveCase cases[] = {
        {"the target stays", [](ProjectilesTest*, GameObject*) -> GameObject* { return nullptr; }, true},
        {"moved, another in its cell",
         [&](ProjectilesTest* t, GameObject* p) {
             moveAway(t, p);
             return t->Knight(t->Cell(1, 1));
         },
         false},
        {"moved, its cell empty",
         [&](ProjectilesTest* t, GameObject* p) -> GameObject* {
             moveAway(t, p);
             return nullptr;
         },
         true},
        {"gone, another in its cell",
         [](ProjectilesTest* t, GameObject* p) {
             p->mRemove = 1;
             return t->Knight(t->Cell(1, 1));
         },
         false},
        {"gone, its cell empty",
         [](ProjectilesTest*, GameObject* p) -> GameObject* {
             p->mRemove = 1;
             return nullptr;
         },
         false},
    };
    for (const ResolveCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Each case needs a fresh board, because the knights and damage of the previous one would
        // otherwise stand in the cells under test.
        TearDown();
        SetUp();
        GameObject* pTarget = Knight(Cell(1, 1));
        GameObject* pOrc = Monster(GO_ORC, Cell(3, 1));
        GameObject* pShot = Shoot(GO_PROJECTILE_ARC, PROJECTILE_SPEAR, pOrc, pTarget);
        DataId shotId = GameObjectGetId(pShot);
        // Ten steps before the change and twenty after add up to the 30-step flight, so the change
        // happens in mid-air and the shot lands on the last step.
        Step(10);
        GameObject* pInCell = c.mMeanwhile(this, pTarget);
        // Read before stepping on: a target flagged for removal may no longer exist afterwards, so
        // its health is looked at only when this is false.
        bool targetGone = pTarget->mRemove != 0;
        Step(20);
        EXPECT_EQ(GameObjectTryToGet(shotId), nullptr);
        if (!targetGone)
        {
            EXPECT_EQ(pTarget->mHealth, c.mTargetHit ? FULL - 24 : FULL);
        }
        if (pInCell != nullptr)
        {
            EXPECT_EQ(pInCell->mHealth, FULL - 24);
        }
    }
}

// A knight in the way stops the shot; the hit is still the aimed one's.
TEST_F(ProjectilesTest, AnOverlapOnTheWayEndsTheFlightButTheAimedKnightTakesTheHit)
{
    GameObject* pTarget = Knight(Cell(0, 1));
    GameObject* pInTheWay = Knight(Cell(2, 1));
    GameObject* pOrc = Monster(GO_ORC, Cell(4, 1));
    GameObject* pShot = Shoot(GO_PROJECTILE, PROJECTILE_ARROW, pOrc, pTarget);
    DataId shotId = GameObjectGetId(pShot);
    // An unobstructed flight takes 30 steps. The knight in the way stands half way along, so the
    // shot must end after more than 5 and fewer than 25; the cap of 40 keeps the loop finite if it
    // never ends.
    int steps = 0;
    while (GameObjectTryToGet(shotId) != nullptr && steps < 40)
    {
        Step();
        steps++;
    }
    EXPECT_LT(steps, 25);
    EXPECT_GT(steps, 5);
    EXPECT_EQ(pTarget->mHealth, FULL - 24);
    EXPECT_EQ(pInTheWay->mHealth, FULL);
}

TEST_F(ProjectilesTest, AShotAtTheKnightsPassesOverMonsters)
{
    GameObject* pTarget = Knight(Cell(0, 1));
    // With an empty pick rectangle the aimed knight cannot end the flight early by overlap, while
    // the orc in the path gets a large one. If monsters stopped the shot, it would be gone before
    // step 29; instead it lasts until arrival at step 30.
    pTarget->mPickRect = RectF{};
    GameObject* pOrc = Monster(GO_ORC, Cell(4, 1));
    GameObject* pOther = Monster(GO_ORC, Cell(2, 1));
    pOther->mPickRect = RectF{-40.0f, -150.0f, 40.0f, 0.0f};
    GameObject* pShot = Shoot(GO_PROJECTILE, PROJECTILE_ARROW, pOrc, pTarget);
    DataId shotId = GameObjectGetId(pShot);
    Step(29);
    EXPECT_NE(GameObjectTryToGet(shotId), nullptr);
    Step();
    EXPECT_EQ(GameObjectTryToGet(shotId), nullptr);
    EXPECT_EQ(pOther->mHealth, pOther->mHealthTotal);
}

// One direct hit on a knight: what is fired, how the knight is protected, and the health, buff and
// particle expected afterwards.
struct HitCase
{
    const char* mLabel;
    int mSubtype;
    bool mShielded;
    bool mFireproof;
    int mDamage;
    int mBuff;          // BUFF_NONE: none
    XAsset** mpStuck;   // the particle left in the shield, or null (handles are bound anew by each set-up)
};

TEST_F(ProjectilesTest, EachKindLandsItsOwnHit)
{
    // A shield stops arrows and spears completely, poison included, and leaves a particle behind.
    // Being fireproof cancels a fireball's damage, but spares a fire arrow's victim only the burn:
    // the 24 damage still lands.
    const HitCase cases[] = {
        {"lightning", PROJECTILE_LIGHTNING, false, false, 24, BUFF_NONE, nullptr},
        {"arrow", PROJECTILE_ARROW, false, false, 24, BUFF_NONE, nullptr},
        {"arrow into a shield", PROJECTILE_ARROW, true, false, 0, BUFF_NONE, &gPrt_arrow_into_shield},
        {"fire arrow", PROJECTILE_FIRE_ARROW, false, false, 24, BUFF_BURN, nullptr},
        {"fire arrow on the fireproof", PROJECTILE_FIRE_ARROW, false, true, 24, BUFF_NONE, nullptr},
        {"spear", PROJECTILE_SPEAR, false, false, 24, BUFF_NONE, nullptr},
        {"spear into a shield", PROJECTILE_SPEAR, true, false, 0, BUFF_NONE, &gPrt_spear_into_shield},
        {"poisoned spear", PROJECTILE_POISON_SPEAR, false, false, 24, BUFF_POISON, nullptr},
        {"poisoned spear into a shield", PROJECTILE_POISON_SPEAR, true, false, 0, BUFF_NONE, &gPrt_spear_into_shield},
        {"fireball", PROJECTILE_FIREBALL, false, false, 24, BUFF_NONE, nullptr},
        {"fireball on the fireproof", PROJECTILE_FIREBALL, false, true, 0, BUFF_NONE, nullptr},
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        TearDown();
        SetUp();
        GameObject* pKnight = Knight(Cell(1, 1));
        pKnight->mShieldCovers = c.mShielded ? 1 : 0;
        if (c.mFireproof)
            GiveAffix(pKnight, AFFIX_FIREPROOF);
        GameObject* pOrc = Monster(GO_ORC, Cell(3, 1));
        GameObject* pShot = Shoot(GO_PROJECTILE, c.mSubtype, pOrc, pKnight);
        // Skips the flight, so the outcome depends on the subtype and the knight's protection
        // alone. No step follows, which is why the shot can still be read after it is flagged for
        // removal.
        ProjectileHitTarget(pShot);
        EXPECT_TRUE(pShot->mRemove);
        EXPECT_EQ(pKnight->mHealth, FULL - c.mDamage);
        // Checks both buffs in each case, so a hit that gives the wrong one fails as well as a hit
        // that gives none.
        for (int buff : {BUFF_BURN, BUFF_POISON})
            EXPECT_EQ(BuffHas(pKnight, buff), buff == c.mBuff) << buff;
        if (c.mpStuck != nullptr)
        {
            std::vector<ParticleSystem*> stuck = Created(*c.mpStuck);
            ASSERT_EQ(stuck.size(), 1u);
            bool poisoned = c.mSubtype == PROJECTILE_POISON_SPEAR;
            // Both spears leave the same particle asset in the shield; only the image override
            // tells the poisoned one apart.
            EXPECT_EQ(stuck[0]->mImageOverride, poisoned ? gTex_spear_poisoned : nullptr);
        }
    }
}

TEST_F(ProjectilesTest, ADartPutsTheTargetToSleepUnlessItIsMoving)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pOrc = Monster(GO_ORC, Cell(3, 1));
    ProjectileHitTarget(Shoot(GO_PROJECTILE, PROJECTILE_DART, pOrc, pKnight));
    EXPECT_EQ(pKnight->mState, GOSTATE_ASLEEP);
    EXPECT_EQ(pKnight->mStateTimer, 300);
    // The dart carries the same base damage of 24 from Shoot, yet it takes no health.
    EXPECT_EQ(pKnight->mHealth, FULL);
    // Overwrites the sleep from the first dart, so a second one that took effect would show as a
    // change back to GOSTATE_ASLEEP.
    pKnight->mState = GOSTATE_REFORM;
    ProjectileHitTarget(Shoot(GO_PROJECTILE, PROJECTILE_DART, pOrc, pKnight));
    EXPECT_EQ(pKnight->mState, GOSTATE_REFORM);
}

TEST_F(ProjectilesTest, AStarDotHasNoHitOfItsOwn)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pOrc = Monster(GO_ORC, Cell(3, 1));
    GameObject* pDot = Shoot(GO_PROJECTILE, PROJECTILE_DOT, pOrc, pKnight);
    // Landing a dot through this routine counts as a programming error and asserts instead of
    // doing nothing.
    EXPECT_XASSERT(ProjectileHitTarget(pDot), "");
}

} // namespace
