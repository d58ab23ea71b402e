// Effect objects on a real Board: popup texts, effect carriers, the hammer smash cloud and the
// missile; and the small operations every object family shares.
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/HammerSmash.h"
#include "code/objects/ObjectAnim.h"
#include "code/objects/ObjectCombat.h"
#include "render/Particle.h"
#include "sound/Sound.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/FlanimFixture.h"
#include "support/ObjectKit.h"

#include <gtest/gtest.h>

namespace
{

const std::string HAMMER_HIT = "res/sound_new/player_hammer_hit.sound";

class EffectObjectsTest : public ObjectKit
{
protected:
    GameObject* Popup(int subtype)
    {
        GameObject* pText = Spawn(GO_FLOATING_TEXT, Cell(1, 1), subtype);
        pText->mText = "text";
        return pText;
    }
};

TEST_F(EffectObjectsTest, PopupsOfTheStatusWordsRiseTheOthersStay)
{
    GameObject* pPoisoned = Popup(EFFECT_POISONED);
    GameObject* pOuch = Popup(EFFECT_OUCH);
    Vec3 start = pPoisoned->mPosition;
    // Stops one step short so that both popups still exist. The last update is then called on the
    // object itself, which lets the test read mRemove before a board step sweeps the popup away.
    // The full rise is 0.14 times 120 steps, 16.8.
    Step(FLOATING_TEXT_STEPS - 1);
    EXPECT_NEAR(start.y - pPoisoned->mPosition.y, 0.14f * (FLOATING_TEXT_STEPS - 1), 1e-3f);
    EXPECT_EQ(pOuch->mPosition, start);
    EXPECT_FALSE(pPoisoned->mRemove);
    pPoisoned->GameObjectUpdate();
    EXPECT_NEAR(start.y - pPoisoned->mPosition.y, 16.8f, 1e-3f);
    EXPECT_TRUE(pPoisoned->mRemove);
    Step();
    EXPECT_TRUE(ObjectsOfType(GO_FLOATING_TEXT).empty());
}

TEST_F(EffectObjectsTest, HudPopupsDrawAboveEverything)
{
    EXPECT_EQ(Popup(FLOATING_TEXT_PENNY)->mDrawLayer, 700000);
    EXPECT_EQ(Popup(FLOATING_TEXT_MANA)->mDrawLayer, 700000);
    // The herb popup is not one of the HUD popups: it keeps 400000, the layer a linked effect also
    // has while its owner lives.
    EXPECT_EQ(Popup(FLOATING_TEXT_HERB)->mDrawLayer, 400000);
}

struct AlphaCase
{
    int mSubtype;
    int mTimer;
    int mAlpha;
};

// Opaque until the fade steps, then linear down to half on the last step drawn.
TEST_F(EffectObjectsTest, APopupFadesToHalfOverItsLastSteps)
{
    // The timer counts down to 0. EFFECT_OUCH and the unlisted subtype 99 fade over ten steps,
    // EFFECT_BLOCKED over five. With 5 of 10 steps left the share is 0.5 + 0.5 * 5 / 10 = 0.75,
    // and 255 times that is 191.25, expected as 192; with 4 of 5 left it is 229.5, expected as
    // 230.
    const AlphaCase cases[] = {
        {EFFECT_OUCH, 120, 255}, {EFFECT_OUCH, 10, 255}, {EFFECT_OUCH, 5, 192}, {EFFECT_OUCH, 0, 128},
        {EFFECT_BLOCKED, 5, 255}, {EFFECT_BLOCKED, 4, 230}, {EFFECT_BLOCKED, 0, 128}, {99, 1, 141},
    };
    for (const AlphaCase& c : cases)
    {
        GameObject* pText = Popup(c.mSubtype);
        pText->mStateTimer = c.mTimer;
        EXPECT_EQ(FloatingTextGetAlpha(pText), c.mAlpha) << c.mSubtype << " at " << c.mTimer;
    }
}

struct ScaleCase
{
    int mSubtype;
    int mTimer;
    float mScale;
};

// A pop: up to 1.2 over the first ten steps, back to 1 over the next fifteen.
TEST_F(EffectObjectsTest, APopupPopsOnceAtItsStart)
{
    // The timer starts at 120, so 115 is step 5 of the rise, halfway to 1.2. At 100 the popup is
    // ten steps into the fifteen back: 1.2 - 0.2 * 10 / 15 = 1.0667. The penny popup follows the
    // same curve times 0.8, so its peak is 0.96.
    const ScaleCase cases[] = {
        {EFFECT_OUCH, 120, 1.0f}, {EFFECT_OUCH, 115, 1.1f}, {EFFECT_OUCH, 110, 1.2f}, {EFFECT_OUCH, 100, 1.0666667f},
        {EFFECT_OUCH, 95, 1.0f},  {EFFECT_OUCH, 40, 1.0f},  {FLOATING_TEXT_PENNY, 110, 0.96f},
        {FLOATING_TEXT_PENNY, 50, 0.8f},
    };
    for (const ScaleCase& c : cases)
    {
        GameObject* pText = Popup(c.mSubtype);
        pText->mStateTimer = c.mTimer;
        EXPECT_NEAR(FloatingTextGetScale(pText), c.mScale, 1e-5f) << c.mSubtype << " at " << c.mTimer;
    }
}

TEST_F(EffectObjectsTest, BlockedPopupsPlayTheirClang)
{
    GameObject* pKnight = MakeKnight(GO_KNIGHT_SHIELD, Cell(0, 1), 3);
    PlayEffect(pKnight, EFFECT_BLOCKED);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"res/sound_new/shield_metal_hit_big.sound"}));
    // Without this the clang would still be on record and hide whether EFFECT_FROZEN plays
    // anything.
    ForgetSounds();
    PlayEffect(pKnight, EFFECT_FROZEN);
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_EQ(Popups(), (std::vector<std::string>{"Blocked!", "Frozen!"}));
}

TEST_F(EffectObjectsTest, ACarrierOutlivesItsObjectBehindTheScene)
{
    GameObject* pCarrier = Spawn(GO_LINKED_EFFECT, Cell(1, 1));
    GameObject* pOwner = MakeMonster(GO_ORC, Cell(1, 1), 3);
    // The link is an id and not a pointer, so the carrier can find out that its owner has gone.
    pCarrier->mOwnerId = GameObjectGetId(pOwner);
    Step(10);
    EXPECT_EQ(pCarrier->mDrawLayer, 400000);
    // Only marks the orc; the steps below take it off the board and let the carrier notice, which
    // moves it to the layer behind.
    pOwner->mRemove = 1;
    Step(2);
    EXPECT_EQ(pCarrier->mDrawLayer, 129999);
    // 10 + 2 + 27 makes 39 steps, one short of the carrier's whole life. Losing the owner neither
    // shortens nor restarts it.
    Step(27);
    EXPECT_FALSE(pCarrier->mRemove);
    Step();
    EXPECT_TRUE(ObjectsOfType(GO_LINKED_EFFECT).empty());   // 40 steps in all
}

// The knight stands at column 0 of the middle row, so his smash starts at (1, 1) and a second wave
// reaches (2, 1).
class HammerSmashTest : public EffectObjectsTest
{
protected:
    void SetUp() override
    {
        EffectObjectsTest::SetUp();
        mpKnight = MakeKnight(GO_KNIGHT_HAMMER, Cell(0, 1), 3);
    }
    // The charge is set on the knight because the smash takes it from him when it starts.
    GameObject* Smash(int chargeLevel)
    {
        mpKnight->mChargeLevel = chargeLevel;
        return HammerSmashStart(mpKnight);
    }
    GameObject* mpKnight = nullptr;
};

TEST_F(HammerSmashTest, TheSmashCarriesTheKnightsCharge)
{
    // The affixes and the answered weapon power have to be in place before the smash starts, since
    // it takes its damage, power and flags at that moment. The base damage here is 36; the waves
    // in the tests below, without affixes, take 24 from an orc.
    GiveAffix(mpKnight, AFFIX_WHACKER);
    GiveAffix(mpKnight, AFFIX_KNOCK_OUT);
    DoubleAnswer<float>("KnightGetWeaponPower", 9.0f);
    GameObject* pSmash = Smash(2);
    EXPECT_EQ(pSmash->mObjectType, GO_NOVA);
    EXPECT_EQ(pSmash->mSubtype, NOVA_SUBTYPE);
    EXPECT_EQ(pSmash->mState, GOSTATE_NOVA);
    EXPECT_EQ(pSmash->mChargeLevel, 2);
    EXPECT_EQ(pSmash->mNovaStep, 1);
    EXPECT_EQ(pSmash->mBaseDamage, 36);
    EXPECT_FLOAT_EQ(pSmash->mAttackPower, 9.0f);
    EXPECT_EQ(pSmash->mDamageFlags, DAMAGE_SPECIAL | DAMAGE_CHARGED | DAMAGE_KNOCKOUT);
    EXPECT_EQ(pSmash->mOwnerId, GameObjectGetId(mpKnight));
    EXPECT_EQ(pSmash->mZone, COMBATZONE_ROOM);
    EXPECT_EQ(pSmash->mNovaOrigin, CombatPlaceToWorld(Cell(1, 1)));
    EXPECT_EQ(DoubleCallTexts("Board::ShakeCamera").size(), 1u);
}

// Charge 2 whose cloud animation ends before the second wave (here: no body flanim at all):
// both waves land, 15 steps apart, and the cloud goes only after the second.
TEST_F(HammerSmashTest, EveryWaveIsDealtFifteenStepsApartBeforeTheCloudGoes)
{
    GameObject* pFirst = MakeMonster(GO_ORC, Cell(1, 1), 3);
    GameObject* pSecond = MakeMonster(GO_ORC, Cell(2, 1), 3);
    Smash(2);
    Step();
    EXPECT_EQ(pFirst->mHealth, 48);
    EXPECT_EQ(pSecond->mHealth, 72);
    EXPECT_FALSE(ObjectsOfType(GO_NOVA).empty());
    // The first wave landed on step 1. These fourteen bring the count to 15 with the second orc
    // still unhurt, and the next one, step 16, deals the second wave and removes the cloud.
    Step(14);
    EXPECT_EQ(pSecond->mHealth, 72);
    Step();
    EXPECT_EQ(pSecond->mHealth, 48);
    EXPECT_EQ(pFirst->mHealth, 48);
    EXPECT_TRUE(ObjectsOfType(GO_NOVA).empty());
}

// A cloud animation longer than the waves keeps the cloud until it has played once.
TEST_F(HammerSmashTest, TheCloudStaysUntilItsAnimationHasPlayed)
{
    // Has to be in place before the smash is made, and stays for the whole test. 59 frames at 30
    // fps last almost two seconds, close to 200 steps, far longer than the waves need.
    FlanimFixture cloud(gFla_knight_hammer_knight_dust_cloud, {{"cloud", 0, 59, 30.0f}}, 60);
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    GameObject* pSmash = Smash(1);
    ASSERT_NE(GameObjectGetFlanim(pSmash), nullptr);
    int duration = ObjAnimGetDuration(pSmash);
    ASSERT_GT(duration, 2 * NOVA_WAVE_STEPS);
    Step();
    EXPECT_EQ(pOrc->mHealth, 48);
    // Starts at 1 for the step already taken above. The limit of twice the duration ends the loop
    // even if the cloud never goes, and the checks below then fail.
    int steps = 1;
    while (!ObjectsOfType(GO_NOVA).empty() && steps < 2 * duration)
    {
        Step();
        steps++;
    }
    EXPECT_GE(steps, duration - 1);
    EXPECT_LE(steps, duration + 1);
    EXPECT_EQ(pOrc->mHealth, 48);
}

TEST_F(HammerSmashTest, ChargeOneHitsOnlyItsFirstCell)
{
    GameObject* pFirst = MakeMonster(GO_ORC, Cell(1, 1), 3);
    GameObject* pSecond = MakeMonster(GO_ORC, Cell(2, 1), 3);
    Smash(1);
    // Well past step 16, when a second wave would land, so the untouched second orc shows that
    // charge 1 has one wave only.
    Step(40);
    EXPECT_EQ(pFirst->mHealth, 48);
    EXPECT_EQ(pSecond->mHealth, 72);
    EXPECT_TRUE(ObjectsOfType(GO_NOVA).empty());
    EXPECT_EQ(SoundsPlayed().size(), 2u);   // the wave's hammer and the orc's hit
}

TEST_F(HammerSmashTest, ASmashStunsAndKnocksWhatItHits)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    GameObject* pSmash = Smash(1);
    // Calls the impact directly, so no wave has to be stepped to.
    SmashImpactAt(pSmash, Cell(1, 1));
    ASSERT_EQ(pOrc->mNumBuffs, 1);
    EXPECT_EQ(pOrc->mBuffs[0].mType, BUFF_STUNNED);
    EXPECT_EQ(pOrc->mBuffs[0].mTurns, 1);
    pSmash->mDamageFlags |= DAMAGE_KNOCKOUT;
    // A plain hit stuns for 1 turn and a knockout for 2. The longer duration goes into the entry
    // already there.
    SmashKnock(pSmash, pOrc);
    EXPECT_EQ(pOrc->mBuffs[0].mTurns, 2);
    // Hiding and dying objects are not knocked.
    GameObject* pTurtle = MakeMonster(GO_TURTLE, Cell(2, 1), 3);
    pTurtle->mState = GOSTATE_TURTLE_HIDING;
    SmashKnock(pSmash, pTurtle);
    EXPECT_EQ(pTurtle->mNumBuffs, 0);
}

// The smash's dust lies under and over whatever stands at the cell, sorted by its depth.
TEST_F(HammerSmashTest, EachImpactLaysDustUnderAndOverItsCell)
{
    GameObject* pSmash = Smash(1);
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(2, 1), 3);
    // Moves the orc off its cell's own depth, so the checks below can tell dust placed by the
    // object from dust placed by the cell. The empty cell (3, 2) has only its own position to go
    // by.
    pOrc->mPosition.z -= 3.5f;
    SmashImpactAt(pSmash, Cell(2, 1));
    SmashImpactAt(pSmash, Cell(3, 2));
    std::vector<ParticleSystem*> under = ParticlesOf(gPrt_particle_hammer_smash_underlay);
    std::vector<ParticleSystem*> over = ParticlesOf(gPrt_particle_hammer_smash_overlay);
    ASSERT_EQ(under.size(), 2u);
    ASSERT_EQ(over.size(), 2u);
    EXPECT_EQ(under[0]->mMatrix.m34, pOrc->mPosition.z);
    // The keys lie one to either side of the depth plus 130000, which puts the object's own place
    // between the two layers of dust. The cast drops the fraction of the depth.
    EXPECT_EQ(under[0]->mSortKey, (int)pOrc->mPosition.z + 130001);
    EXPECT_EQ(over[0]->mSortKey, (int)pOrc->mPosition.z + 129999);
    Vec3 empty = CombatPlaceToWorld(Cell(3, 2));
    EXPECT_EQ(under[1]->mMatrix.m14, empty.x);
    EXPECT_EQ(over[1]->mSortKey, (int)empty.z + 129999);
    // Row 3 is outside the room's rows 0 to 2, so the impact leaves no dust and the count stays at
    // 2.
    SmashImpactAt(pSmash, Cell(3, 3));
    EXPECT_EQ(ParticlesOf(gPrt_particle_hammer_smash_underlay).size(), 2u);
}

TEST_F(HammerSmashTest, SmashesStayInTheRoomsRowsAndSkipWhatCannotBeHit)
{
    GameObject* pSmash = Smash(1);
    // Stands on the very cell that is struck, so only the row check can spare it.
    GameObject* pOutside = MakeMonster(GO_ORC, Cell(1, 3), 3);
    SmashImpactAt(pSmash, Cell(1, 3));
    EXPECT_EQ(pOutside->mHealth, 72);
    GameObject* pOozling = MakeMonster(GO_OOZLING, Cell(2, 1), 1);
    // Within the rows, but an oozling cannot be hit: it keeps its 24 health and is not stunned
    // either. The knight below is spared on the same kind of cell.
    SmashImpactAt(pSmash, Cell(2, 1));
    EXPECT_EQ(pOozling->mHealth, 24);
    EXPECT_EQ(pOozling->mNumBuffs, 0);
    GameObject* pKnight = MakeKnight(GO_KNIGHT_SWORD, Cell(3, 1), 3);
    SmashImpactAt(pSmash, Cell(3, 1));
    EXPECT_EQ(pKnight->mHealth, 72);
}

class MissileTest : public EffectObjectsTest
{
};

TEST_F(MissileTest, TheMissileFliesThenBlastsWhatLiesAheadOfTheRoom)
{
    GameObject* pMissile = gBoard->CreateObjectOfType(GO_MISSILE);
    EXPECT_EQ(pMissile->mPosition, (Vec3{0.0f, 250.0f, 0.0f}));
    EXPECT_EQ(pMissile->mDrawLayer, 500000);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"res/sound_new/missile_launch.sound"}));
    // The missile covers 10 units a step: x is 250 after 25 steps and 500 after 50, where it
    // explodes.
    Step(25);
    EXPECT_NEAR(pMissile->mPosition.x, 250.0f, 1e-3f);
    Step(25);
    EXPECT_EQ(pMissile->mState, GOSTATE_MISSILE_EXPLODE);
    // The timer still reads its full 30 on the step of arrival, so exactly 30 more steps remove
    // the missile.
    EXPECT_EQ(pMissile->mStateTimer, 30);
    EXPECT_EQ(pMissile->mPosition, (Vec3{500.0f, 250.0f, 0.0f}));
    EXPECT_EQ(DoubleCallTexts("Board::ShakeCamera").size(), 1u);
    Step(30);
    EXPECT_TRUE(ObjectsOfType(GO_MISSILE).empty());
}

TEST_F(EffectObjectsTest, HealingIsClampedAndSettersAreRaw)
{
    GameObject* pKnight = MakeKnight(GO_KNIGHT_HEAL, Cell(0, 1), 3);
    // A negative amount takes health away but stops at 0, and the last heal, 30 + 100, stops at
    // the 72 of three hearts. SetHealth below has no such limit and stores 500 as given.
    pKnight->Heal(-100);
    EXPECT_EQ(pKnight->mHealth, 0);
    pKnight->Heal(30);
    EXPECT_EQ(pKnight->mHealth, 30);
    pKnight->Heal(100);
    EXPECT_EQ(pKnight->mHealth, 72);
    pKnight->SetHealth(500);
    pKnight->SetArmor(3);
    EXPECT_EQ(pKnight->mHealth, 500);
    EXPECT_EQ(pKnight->mArmor, 3);
}

TEST_F(EffectObjectsTest, StoppingTheChannelSilencesItOnce)
{
    GameObject* pWizard = MakeMonster(GO_ORC_WIZARD, Cell(1, 1), 2);
    pWizard->mChannelingSound = SoundPlayLooping(gSnd_sound_new_fireball_loop);
    // Keeps the id, because stopping the sound nulls the field and the instance could no longer be
    // asked about.
    DataId channel = pWizard->mChannelingSound;
    pWizard->StopChannelingSound();
    EXPECT_FALSE(SoundInstanceIsPlaying(channel));
    EXPECT_EQ(pWizard->mChannelingSound, DATAID_NULL);
    // With the id already null, a second call has to do nothing.
    pWizard->StopChannelingSound();
}

struct LiveMonsterCase
{
    int mType;
    bool mLive;
};

TEST_F(EffectObjectsTest, WhoCountsAsALiveMonster)
{
    const LiveMonsterCase cases[] = {
        {GO_BARREL, true},   {GO_SKELETON, true},  {GO_SCARECROW, true},   {GO_WARNING_ICON, false},
        {GO_HAYBALE, false}, {GO_CROW, false},     {GO_PUNCHING_BAG, true}, {GO_OOZLING, false},
        {GO_OOZE, true},     {GO_OOZLING_POISON, false}, {GO_ORC_WIZARD, true}, {GO_VASE, false},
        {GO_BAT2, false},
    };
    for (const LiveMonsterCase& c : cases)
        EXPECT_EQ(gBoard->CreateObjectOfType(c.mType)->IsLiveMonster(), c.mLive) << c.mType;
    EXPECT_FALSE(gBoard->CreateObject(GO_CLUTTER, 25, 0)->IsLiveMonster());
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    EXPECT_TRUE(pOrc->IsTargetableMonster());
    // Each change below is put back before the next, so every check fails for one reason alone:
    // first the state, then the side.
    pOrc->mState = GOSTATE_BAT2_FLY_AWAY;
    EXPECT_FALSE(pOrc->IsLiveMonster());
    pOrc->mState = GOSTATE_READY;
    pOrc->mSide = SIDE_KNIGHTS;
    EXPECT_FALSE(pOrc->IsLiveMonster());
    pOrc->mSide = SIDE_MONSTERS;
    // Being targetable asks for more than being live: a backstabbing orc still counts as a live
    // monster but cannot be picked as a target.
    pOrc->mBackstabbing = 1;
    EXPECT_TRUE(pOrc->IsLiveMonster());
    EXPECT_FALSE(pOrc->IsTargetableMonster());
    // The offset is the size times the anchor, negated: 40 * 0.5 and 20 * 1 both give -20.
    EXPECT_EQ(OverlayAnchorOffset(Vec2{40.0f, 20.0f}, Vec2{0.5f, 1.0f}), (Vec2{-20.0f, -20.0f}));
}

}   // namespace
