/*
 * Checks what the specials of the five knight classes do to foes and friends, with and without
 * affixes. A test places its objects on cells, starts the special, steps the Board where the
 * effect needs time, and reads hits, buffs, health and states. Foes are counted through the kit,
 * which records survived hits only, so they get plenty of hearts. Cells are written column first,
 * with the foes on the higher columns.
 */
#include "KnightKit.h"

#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/KnightSpecials.h"
#include "code/objects/Knights.h"
#include "code/objects/ObjectCombat.h"

#include <vector>

namespace
{

class KnightSpecialsTest : public KnightKit
{
public:
    // Runs the special as the Board's button does and waits for its end.
    void Special(GameObject* pKnight)
    {
        DefaultKnightStartSpecial(pKnight);
        StepUntilWaiting(pKnight);
    }
    // The order of this list is the order of `hits` in the table below, so a new foe needs a new
    // number in each row.
    std::vector<GameObject*> FoesInFront()
    {
        // Relative to a knight at (0, 0): three rows of the first column, then two columns on.
        return {Foe(Cell(1, 0)), Foe(Cell(1, 1)), Foe(Cell(1, 2)), Foe(Cell(2, 0)), Foe(Cell(3, 0))};
    }
};

// The dagger alone hits (1, 0); Wild Punches adds (1, 1) and (2, 0), the sides of that target that
// hold foes. The sword takes (1, 0) and (1, 1); Cleave adds (1, 2) and Reach adds (2, 0). Backstab
// alone moves the hit to (2, 0), while Backstab with Reach hits the same cells as Reach alone.
TEST_F(KnightSpecialsTest, EachClassAndAffixSetHitsItsCells)
{
    struct Case
    {
        const char* label;
        int type;
        std::vector<int> affixes;
        std::vector<int> hits;   // by foe: (1,0), (1,1), (1,2), (2,0), (3,0)
    };
    const std::vector<Case> cases = {
        {"dagger", GO_KNIGHT_DAGGER, {}, {1, 0, 0, 0, 0}},
        {"dagger, Overtime", GO_KNIGHT_DAGGER, {AFFIX_OVERTIME}, {2, 0, 0, 0, 0}},
        {"dagger, Wild Punches", GO_KNIGHT_DAGGER, {AFFIX_WILD_PUNCHES}, {1, 1, 0, 1, 0}},
        {"dagger, Backstab", GO_KNIGHT_DAGGER, {AFFIX_BACKSTAB}, {0, 0, 0, 1, 0}},
        {"sword", GO_KNIGHT_SWORD, {}, {1, 1, 0, 0, 0}},
        {"sword, Empowered", GO_KNIGHT_SWORD, {AFFIX_EMPOWERED}, {2, 2, 0, 0, 0}},
        {"sword, Reach", GO_KNIGHT_SWORD, {AFFIX_REACH}, {1, 1, 0, 1, 0}},
        {"sword, Cleave", GO_KNIGHT_SWORD, {AFFIX_CLEAVE}, {1, 1, 1, 0, 0}},
        {"sword, Reach and Cleave", GO_KNIGHT_SWORD, {AFFIX_REACH, AFFIX_CLEAVE}, {1, 1, 1, 1, 0}},
        {"sword, Backstab", GO_KNIGHT_SWORD, {AFFIX_BACKSTAB}, {0, 0, 0, 1, 0}},
        {"sword, Backstab and Reach", GO_KNIGHT_SWORD, {AFFIX_BACKSTAB, AFFIX_REACH}, {1, 1, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = Hero(c.type, Cell(0, 0));
        for (int affix : c.affixes)
            GiveAffix(pKnight, affix);
        std::vector<GameObject*> foes = FoesInFront();
        // Ids and recorded calls run on from row to row, so the checks compare with values taken
        // just before the special.
        int damageIds = gBoard->mNextDamageId;
        int missions = DoubleCount("MissionOnKnightSpecial");
        // A new foe may sit at the address of one from an earlier row, whose old hits would then
        // be counted as its own.
        mHitsTaken.clear();
        Special(pKnight);
        EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
        EXPECT_EQ(pKnight->mStateTimer, SPECIAL_END_WAIT);
        EXPECT_EQ(pKnight->mBackstabbing, 0);
        // Every hit of the special carries the one id it took at its start.
        EXPECT_EQ(gBoard->mNextDamageId, damageIds + 1);
        EXPECT_EQ(pKnight->mSpecialDamageId, damageIds);
        EXPECT_EQ(DoubleCount("MissionOnKnightSpecial"), missions + 1);
        // Looking up a foe that was not hit adds an empty list, so its count reads as 0.
        for (size_t i = 0; i < foes.size(); i++)
            EXPECT_EQ(mHitsTaken[foes[i]].size(), (size_t)c.hits[i]) << "foe " << i;
        foes.push_back(pKnight);
        // Marked objects leave on the next step, which clears the cells for the next row.
        for (GameObject* pObject : foes)
            pObject->mRemove = 1;
        Step();
    }
}

// Foe 0 on (1, 0) is the target and foe 1 on (1, 1) stands beside it. Both are hit once, and the
// one beside takes strictly less.
TEST_F(KnightSpecialsTest, WildPunchesHitTheSidesWithTheKnightsSplashDamage)
{
    GameObject* pKnight = Hero(GO_KNIGHT_DAGGER, Cell(0, 0));
    GiveAffix(pKnight, AFFIX_WILD_PUNCHES);
    std::vector<GameObject*> foes = FoesInFront();
    Special(pKnight);
    ASSERT_EQ(mHitsTaken[foes[0]].size(), 1u);
    ASSERT_EQ(mHitsTaken[foes[1]].size(), 1u);
    EXPECT_LT(mHitsTaken[foes[1]][0], mHitsTaken[foes[0]][0]);
}

// The foe is on (2, 1), so the knight's place is one column further, (3, 1). This lasts only as
// long as the special: afterwards mBackstabbing is 0 and the knight can be targeted again.
TEST_F(KnightSpecialsTest, ABackstabbingKnightStandsBehindItsTargetAndCannotBeTargeted)
{
    GameObject* pKnight = Hero(GO_KNIGHT_DAGGER, Cell(0, 0));
    GiveAffix(pKnight, AFFIX_BACKSTAB);
    GameObject* pFoe = Foe(Cell(2, 1));
    pFoe->mShieldCovers = 1;
    EXPECT_EQ(DaggerSpecialTarget(pKnight), pFoe);
    DefaultKnightStartSpecial(pKnight);
    EXPECT_EQ(pKnight->mBackstabbing, 1);
    EXPECT_TRUE(CombatPlaceEquals(pKnight->mBackstabPlace, Cell(3, 1)));
    EXPECT_FALSE(IsTargetable(pKnight));
    EXPECT_EQ(KnightSpecialDamageFlags(pKnight) & DAMAGE_UNBLOCKABLE, DAMAGE_UNBLOCKABLE);
    StepUntilWaiting(pKnight);
    // Unblockable: the cover stays and the hit lands.
    EXPECT_EQ(pFoe->mShieldCovers, 1);
    EXPECT_EQ(mHitsTaken[pFoe].size(), 1u);
    EXPECT_EQ(pKnight->mBackstabbing, 0);
    EXPECT_TRUE(IsTargetable(pKnight));
}

// It is the knight's turn and 5 mana covers the cost of 2, so only the missing target fails the
// first check. Starting anyway drops back to waiting with the ready timer instead of
// SPECIAL_END_WAIT. A foe one row off, on (1, 1), is target enough; with 1 mana the cost is what
// fails.
TEST_F(KnightSpecialsTest, ADaggerWithoutATargetWastesTheSpecial)
{
    GameObject* pKnight = Hero(GO_KNIGHT_DAGGER, Cell(0, 0));
    MakeActing(pKnight);
    DoubleAnswer<int>("KidActionGetManaCost", 2);
    gBoard->mMana = 5;
    EXPECT_FALSE(KnightCanUseSpecial(pKnight));
    DefaultKnightStartSpecial(pKnight);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
    EXPECT_EQ(pKnight->mStateTimer, KNIGHT_READY_CHECK_STEPS);
    EXPECT_EQ(pKnight->mTargetId, DATAID_NULL);
    Foe(Cell(1, 1));
    EXPECT_TRUE(KnightCanUseSpecial(pKnight));
    gBoard->mMana = 1;
    EXPECT_FALSE(KnightCanUseSpecial(pKnight));
}

// Contact comes 17 steps into a swing of 34. The first hit therefore lands at step 17 and the
// second at 34 + 17 = 51, just where the second Step call ends.
TEST_F(KnightSpecialsTest, EmpoweredSwingsTwiceAndOnlyTheLastIsCharged)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 0));
    GiveAffix(pKnight, AFFIX_EMPOWERED);
    // Frostbrand freezes only on a charged hit.
    GiveAffix(pKnight, AFFIX_FROSTBRAND);
    GameObject* pFoe = Foe(Cell(1, 0));
    DefaultKnightStartSpecial(pKnight);
    EXPECT_EQ(pKnight->mSpecialHitsLeft, 2);
    Step(KIT_CONTACT_STEP);
    EXPECT_EQ(mHitsTaken[pFoe].size(), 1u);
    EXPECT_FALSE(BuffHas(pFoe, BUFF_FROZEN));
    Step(KIT_ACTION_STEPS);
    EXPECT_EQ(mHitsTaken[pFoe].size(), 2u);
    EXPECT_TRUE(BuffHas(pFoe, BUFF_FROZEN));
}

// Both Empowered swings carry one damage id, so a single piece of armour answers for both. With an
// id for each swing, the second would go through to health.
TEST_F(KnightSpecialsTest, ArmourTakesTheWholeSpecialThroughItsSharedId)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 0));
    GiveAffix(pKnight, AFFIX_EMPOWERED);
    GameObject* pFoe = Foe(Cell(1, 0));
    pFoe->mArmor = pFoe->mArmorTotal = 1;
    int health = pFoe->mHealth;
    Special(pKnight);
    EXPECT_EQ(pFoe->mArmor, 0);
    EXPECT_EQ(pFoe->mHealth, health);
}

// The stun flag is offered until mUsedFirstSpecial is set. The sword reads its flags before that
// mark and stuns. The dagger sets the mark first, so its own hit carries plain DAMAGE_SPECIAL,
// even though the flags read before the start include the stun.
TEST_F(KnightSpecialsTest, BashStunsOnlyOnTheSwordsFirstSpecial)
{
    struct Case
    {
        const char* label;
        int type;
        bool stunsFirst;
    };
    const Case cases[] = {
        {"sword", GO_KNIGHT_SWORD, true},
        {"dagger marks its first special before its flags", GO_KNIGHT_DAGGER, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = Hero(c.type, Cell(0, 0));
        GiveAffix(pKnight, AFFIX_FIRST_SPECIAL_STUN);
        GameObject* pFoe = Foe(Cell(1, 0));
        EXPECT_EQ(KnightSpecialDamageFlags(pKnight), DAMAGE_SPECIAL | DAMAGE_STUN);
        Special(pKnight);
        EXPECT_EQ(BuffHas(pFoe, BUFF_STUNNED), c.stunsFirst);
        EXPECT_EQ(pKnight->mUsedFirstSpecial, 1);
        EXPECT_EQ(KnightSpecialDamageFlags(pKnight), DAMAGE_SPECIAL);
        // Without this the last check would still see the stun from the first special.
        BuffRemove(pFoe, BUFF_STUNNED);
        Special(pKnight);
        EXPECT_FALSE(BuffHas(pFoe, BUFF_STUNNED));
        pKnight->mRemove = 1;
        pFoe->mRemove = 1;
        Step();
    }
}

// Around the knight on (0, 1), pNear is on a diagonal, pFull next to it, pSwallowed directly
// behind and pFar two columns back. The knight itself is filled up. Its neighbours gain 24, so
// pNear goes from 30 to 54, while pFull, 5 short, stops at its total. Being too far or swallowed
// rules a knight out.
TEST_F(KnightSpecialsTest, FirstSpecialHealingComesOncePerKnightAndStaysUnderTheMaximum)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1), 5);
    GiveAffix(pKnight, AFFIX_REJUVINATE);
    GiveAffix(pKnight, AFFIX_REJUVINATE_NEIGHBORS);
    GameObject* pNear = Hero(GO_KNIGHT_DAGGER, Cell(-1, 2), 5);
    GameObject* pFull = Hero(GO_KNIGHT_HEAL, Cell(0, 0), 5);
    GameObject* pFar = Hero(GO_KNIGHT_HAMMER, Cell(-2, 1), 5);
    GameObject* pSwallowed = Hero(GO_KNIGHT_SHIELD, Cell(-1, 1), 5);
    BuffApply(pSwallowed, BUFF_SWALLOWED, -1);
    for (GameObject* pHurt : {pKnight, pNear, pFar, pSwallowed})
        pHurt->mHealth = 30;
    pFull->mHealth = pFull->mHealthTotal - 5;
    KnightSpecialFirstUse(pKnight);
    EXPECT_EQ(pKnight->mHealth, pKnight->mHealthTotal);
    EXPECT_EQ(pNear->mHealth, 54);
    EXPECT_EQ(pFull->mHealth, pFull->mHealthTotal);
    EXPECT_EQ(pFar->mHealth, 30);
    EXPECT_EQ(pSwallowed->mHealth, 30);
    // Hurt again so that a second heal would show; the first use is spent and both stay at 30.
    pKnight->mHealth = 30;
    pNear->mHealth = 30;
    KnightSpecialFirstUse(pKnight);
    EXPECT_EQ(pKnight->mHealth, 30);
    EXPECT_EQ(pNear->mHealth, 30);
}

// Distance does not matter to this heal: the sword five columns back gains 24, from 50 to 74. The
// healer, 10 short, stops at its total, and the swallowed knight is passed over.
TEST_F(KnightSpecialsTest, TheHealReachesEveryStandingKnight)
{
    GameObject* pHealer = Hero(GO_KNIGHT_HEAL, Cell(0, 1), 5);
    GameObject* pFar = Hero(GO_KNIGHT_SWORD, Cell(-5, 0), 5);
    GameObject* pSwallowed = Hero(GO_KNIGHT_DAGGER, Cell(0, 0), 5);
    BuffApply(pSwallowed, BUFF_SWALLOWED, -1);
    pHealer->mHealth = pHealer->mHealthTotal - 10;
    pFar->mHealth = 50;
    pSwallowed->mHealth = 50;
    Special(pHealer);
    EXPECT_EQ(pHealer->mHealth, pHealer->mHealthTotal);
    EXPECT_EQ(pFar->mHealth, 74);
    EXPECT_EQ(pSwallowed->mHealth, 50);
    EXPECT_EQ(pHealer->mUsedFirstSpecial, 1);
}

// Two actions follow each other: 34 steps of lifting, then the smash, whose contact 17 steps later
// makes the GO_NOVA. No foe is needed, as the flags and the charge level are read from the nova.
TEST_F(KnightSpecialsTest, TheHammerLiftsThenSmashesWithItsCharge)
{
    GameObject* pKnight = Hero(GO_KNIGHT_HAMMER, Cell(0, 1));
    GiveAffix(pKnight, AFFIX_KNOCK_OUT);
    GiveAffix(pKnight, AFFIX_SHIELDING);
    DefaultKnightStartSpecial(pKnight);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_CHARGEUP);
    EXPECT_EQ(pKnight->mChargeLevel, 2);
    Step(KIT_ACTION_STEPS);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_SPECIAL);
    // The lift fires a "contact" of its own at step 17, and that one must not make a nova.
    EXPECT_TRUE(ObjectsOfType(GO_NOVA).empty());
    Step(KIT_CONTACT_STEP);
    std::vector<GameObject*> smashes = ObjectsOfType(GO_NOVA);
    ASSERT_EQ(smashes.size(), 1u);
    EXPECT_EQ(smashes[0]->mDamageFlags, DAMAGE_SPECIAL | DAMAGE_CHARGED | DAMAGE_KNOCKOUT);
    EXPECT_EQ(smashes[0]->mChargeLevel, 2);
    EXPECT_EQ(pKnight->mShieldCovers, 1);
    StepUntilWaiting(pKnight);
    EXPECT_EQ(pKnight->mStateTimer, SPECIAL_END_WAIT);
}

// The cover goes to the shield and to the cells above and below it, but not to the one behind.
// Only the shield enters the holding state, and it stays there, here through 100 steps, until its
// own cover is used up.
TEST_F(KnightSpecialsTest, TheShieldCoversItsNeighboursWhoKeepTheirState)
{
    GameObject* pShield = Hero(GO_KNIGHT_SHIELD, Cell(0, 1));
    GameObject* pAbove = Hero(GO_KNIGHT_SWORD, Cell(0, 0));
    GameObject* pBelow = Hero(GO_KNIGHT_HEAL, Cell(0, 2));
    GameObject* pBehind = Hero(GO_KNIGHT_DAGGER, Cell(-1, 1));
    Step();
    DefaultKnightStartSpecial(pShield);
    EXPECT_EQ(pShield->mState, GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD);
    EXPECT_EQ(pShield->mShieldCovers, 1);
    EXPECT_EQ(pAbove->mShieldCovers, 1);
    EXPECT_EQ(pBelow->mShieldCovers, 1);
    EXPECT_EQ(pBehind->mShieldCovers, 0);
    EXPECT_EQ(pAbove->mState, GOSTATE_KNIGHT_WAIT);
    EXPECT_GE(gBoard->mCombatEndHold, SHIELD_HOLD_COMBAT_END);
    Step(100);
    EXPECT_EQ(pShield->mState, GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD);
    ShieldBlockConsume(pAbove);
    EXPECT_EQ(pAbove->mShieldCovers, 0);
    EXPECT_EQ(pAbove->mState, GOSTATE_KNIGHT_WAIT);
    ShieldBlockConsume(pShield);
    EXPECT_EQ(pShield->mState, GOSTATE_KNIGHT_WAIT);
    EXPECT_EQ(pShield->mStateTimer, SPECIAL_END_WAIT);
    // With no cover left, another call leaves the count at 0 and not below.
    ShieldBlockConsume(pShield);
    EXPECT_EQ(pShield->mShieldCovers, 0);
}

TEST_F(KnightSpecialsTest, AShieldAloneGetsOneCover)
{
    GameObject* pShield = Hero(GO_KNIGHT_SHIELD, Cell(0, 1));
    DefaultKnightStartSpecial(pShield);
    EXPECT_EQ(pShield->mShieldCovers, 1);
}

// No step runs here, so both affixes do their work inside the start call and not on contact. The
// stun passes over a foe with a shield block, a dying one and one a column further back.
TEST_F(KnightSpecialsTest, ShatterKillsTheFrozenInFrontAndBashStunsTheUnshielded)
{
    GameObject* pShield = Hero(GO_KNIGHT_SHIELD, Cell(0, 1));
    GiveAffix(pShield, AFFIX_SHATTER);
    GiveAffix(pShield, AFFIX_SHIELD_BASH);
    GameObject* pFrozen = Foe(Cell(1, 0));
    GameObject* pShielded = Foe(Cell(1, 1));
    GameObject* pDying = Foe(Cell(1, 2));
    GameObject* pBehind = Foe(Cell(2, 1));
    BuffApply(pFrozen, BUFF_FROZEN, 2);
    pShielded->mShieldBlocks = 1;
    // A corpse still in front (a swalligator's death keeps its body) takes no stun.
    pDying->mState = GOSTATE_DEATH;
    DefaultKnightStartSpecial(pShield);
    EXPECT_EQ(pFrozen->mHealth, 0);
    EXPECT_EQ(pFrozen->mRemove, 1);
    EXPECT_EQ(ParticlesOf(gPrt_particle_shatter).size(), 1u);
    EXPECT_FALSE(BuffHas(pShielded, BUFF_STUNNED));
    EXPECT_FALSE(BuffHas(pDying, BUFF_STUNNED));
    EXPECT_FALSE(BuffHas(pBehind, BUFF_STUNNED));
    // Takes the block away and puts the knight back where it can start again. The same foe is now
    // stunned, so the block was what had kept the stun off.
    pShielded->mShieldBlocks = 0;
    pShield->mShieldCovers = 0;
    pShield->mState = GOSTATE_KNIGHT_WAIT;
    DefaultKnightStartSpecial(pShield);
    EXPECT_TRUE(BuffHas(pShielded, BUFF_STUNNED));
}

} // namespace
