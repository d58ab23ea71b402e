// Death and drops on a real Board: bursts, removal, the treasure, candy and mana berries a dying
// object drops, hit puffs, and the candy a beaten party spills.
#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/ObjectDeath.h"
#include "code/screens/Player.h"
#include "math/Random.h"
#include "render/Particle.h"
#include "sound/Sound.h"

#include "support/DoubleRecorder.h"
#include "support/ObjectKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

// Kills monsters, scenery and a knight's party on the kit's board, then reads back what the deaths
// left there. Dropped items are GO_GORB objects told apart by mItem.mGorbType, while bursts and
// hit puffs are both GO_DECORATION, so those checks rest on how many decorations there are. Drops
// are rolled from gRandom, so tests that compare rolls reseed it before each death and clear the
// board between deaths to keep earlier drops out of the count. Sounds, particles and calls into
// doubled functions are read from the kit's records.
const std::string FLIPPY = "res/sound_new/gorb_flippy.sound";

class ObjectDeathTest : public ObjectKit
{
protected:
    // Counts what lies on the board now, so drops of earlier deaths are included until
    // ClearAllObjects runs.
    int ItemsOfType(int itemType)
    {
        int count = 0;
        for (GameObject* pItem : ObjectsOfType(GO_GORB))
            count += pItem->mItem.mGorbType == itemType ? 1 : 0;
        return count;
    }
    std::vector<GameObject*> Bursts() { return ObjectsOfType(GO_DECORATION); }
};

TEST_F(ObjectDeathTest, AMonsterBurstsGoesAndDropsItsTreasure)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    // Copied before the death, so the expected burst place does not depend on what dying does to
    // the body.
    Vec3 position = pOrc->mPosition;
    pOrc->Die();
    EXPECT_TRUE(pOrc->mRemove);
    std::vector<GameObject*> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->mSubtype, DECORATION_EFFECT_CARRIER);
    // Lower z is nearer to the viewer, so the burst stands 2 in front of the body.
    EXPECT_EQ(bursts[0]->mPosition, (position + Vec3{0.0f, 0.0f, -2.0f}));
    EXPECT_EQ(bursts[0]->mRoomInstanceId, mRoomId);
    EXPECT_EQ(ItemsOfType(GORB_BAT), 1);
    EXPECT_EQ(DoubleCallTexts("GorbCreateForDrop").size(), 1u);
    EXPECT_EQ(DoubleCount("MissionOnObjectKilled"), 1);
    // The whole list is compared: a second sound would fail this as surely as a wrong one.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{FLIPPY}));
}

TEST_F(ObjectDeathTest, ABarrelBreaksWithoutConfettiOrDrops)
{
    GameObject* pBarrel = MakeMonster(GO_BARREL, Cell(1, 1), 6);
    // The blow of 6 equals the barrel's six hearts, so this one hit kills it and leaves both the
    // hit's effects and the death's on the board.
    pBarrel->TakeDamage(MakeKnight(GO_KNIGHT_SWORD, Cell(0, 1), 3), 6.0f, 200, 0, NextDamageId());
    EXPECT_TRUE(pBarrel->mRemove);
    EXPECT_EQ(ItemsOfType(GORB_BAT), 0);
    EXPECT_EQ(ItemsOfType(GORB_MANA_BERRIES), 0);
    EXPECT_EQ(DoubleCount("GorbCreateForDrop"), 0);
    std::vector<std::string> sounds = SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "res/sound_new/crate_breaking.sound"), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), FLIPPY), sounds.end());
    // Hit puffs and the hit's candy are the hit's; a death burst would be one more decoration.
    EXPECT_EQ(Bursts().size(), 2u);
    std::vector<ParticleSystem*> pieces = ParticlesOf(gPrt_particle_barrel_breaking);
    ASSERT_EQ(pieces.size(), 1u);
    // One above the barrel's own key, so the pieces draw over it. The barrel is only marked for
    // removal and can still be asked for its key.
    EXPECT_EQ(pieces[0]->mSortKey, pBarrel->GetSortKey() + 1);
}

TEST_F(ObjectDeathTest, ABatBurstsWhereItIsAndDropsNothing)
{
    GameObject* pBat = MakeMonster(GO_BAT2, Cell(1, 1), 1);
    pBat->Die();
    EXPECT_TRUE(pBat->mRemove);
    ASSERT_EQ(Bursts().size(), 1u);
    EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
    EXPECT_TRUE(SoundsPlayed().empty());
    // The kill is still reported to the missions, although this death gives no item and no sound.
    EXPECT_EQ(DoubleCount("MissionOnObjectKilled"), 1);
}

// Every seed takes one branch of the berry rolls; a monster of more than two hearts takes the
// same branch with one more berry.
TEST_F(ObjectDeathTest, ABigMonsterDropsOneMoreBerryInEveryBranch)
{
    std::set<int> smallCounts;
    for (uint32_t seed = 1; seed <= 40; seed++)
    {
        RandomSeed(&gRandom, seed);
        MakeMonster(GO_ORC, Cell(1, 1), 2)->Die();
        int small = ItemsOfType(GORB_MANA_BERRIES);
        // Removes the small monster's berries; otherwise they would be added to the big one's
        // count below.
        gBoard->ClearAllObjects();
        // The same seed again makes the second death roll as the first did, leaving the hearts, 2
        // against 3, as the one difference.
        RandomSeed(&gRandom, seed);
        MakeMonster(GO_ORC, Cell(1, 1), 3)->Die();
        EXPECT_EQ(ItemsOfType(GORB_MANA_BERRIES), small + 1) << "seed " << seed;
        gBoard->ClearAllObjects();
        smallCounts.insert(small);
    }
    // Shows that the forty seeds reached each outcome from no berry to three; without this the
    // loop could pass on a single branch.
    EXPECT_EQ(smallCounts, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(ObjectDeathTest, TheLastMonsterOfABossRoomDropsNoBerries)
{
    gBoard->GetRoomInstance(mRoomId)->mKind = ROOM_KIND_BOSS;
    // This orc stays alive through the loop, so none of the ten deaths there is the room's last.
    // The board is not cleared, so the drops add up.
    MakeMonster(GO_ORC, Cell(2, 1), 3);
    for (uint32_t seed = 1; seed <= 10; seed++)
    {
        RandomSeed(&gRandom, seed);
        GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
        pOrc->Die();
    }
    int whileOneRemains = ItemsOfType(GORB_MANA_BERRIES);
    EXPECT_GT(whileOneRemains, 0);
    for (GameObject* pOrc : ObjectsOfType(GO_ORC))
        pOrc->Die();
    EXPECT_EQ(ItemsOfType(GORB_MANA_BERRIES), whileOneRemains);
    // Ten from the loop and one from the survivor: the last monster loses its berries but still
    // drops its treasure.
    EXPECT_EQ(ItemsOfType(GORB_BAT), 11);
}

TEST_F(ObjectDeathTest, SweetnessAndBerryAddOnATenthOfTheDeaths)
{
    // Items of a type dropped by 60 deaths over 60 seeds.
    auto dropsOver60Deaths = [this](int itemType) {
        int count = 0;
        for (uint32_t seed = 1; seed <= 60; seed++)
        {
            RandomSeed(&gRandom, seed);
            MakeMonster(GO_ORC, Cell(1, 1), 2)->Die();
            count += ItemsOfType(itemType);
            gBoard->ClearAllObjects();
        }
        return count;
    };
    // The baseline without affixes. Later calls replay the same 60 seeds, so a difference in the
    // totals comes from the affix.
    int berries = dropsOver60Deaths(GORB_MANA_BERRIES);
    EXPECT_EQ(dropsOver60Deaths(GORB_CANDY), 0);
    // Each death rolls as before up to the berry affix's roll, which can only add.
    GiveAnyKnightAffix(AFFIX_BERRY);
    EXPECT_GT(dropsOver60Deaths(GORB_MANA_BERRIES), berries);
    GiveAnyKnightAffix(AFFIX_SWEETNESS);
    int candies = dropsOver60Deaths(GORB_CANDY);
    EXPECT_GT(candies, 0);
    // A tenth of 60 deaths is about 6 candies; the bound of 20 leaves room for luck but catches a
    // drop on every death.
    EXPECT_LT(candies, 20);
}

TEST_F(ObjectDeathTest, TheFirstLeagueRunHintsAtTheFirstDrop)
{
    gBoard->mRunType = 10;
    MakeMonster(GO_ORC, Cell(1, 1), 2)->Die();
    EXPECT_EQ(gBoard->mTutorialStep, 3);
    EXPECT_EQ(gBoard->mTutorialTimer, 200);
    // Put back by hand, so that a second hint would show as a change from 0.
    gBoard->mTutorialStep = 0;
    // With this flag set on the player, the next drop leaves the tutorial step alone.
    gPlayer->mFirstDropHintDone = 1;
    MakeMonster(GO_ORC, Cell(1, 1), 2)->Die();
    EXPECT_EQ(gBoard->mTutorialStep, 0);
}

// A type whose own death plays out (the swalligator's) keeps its body for it.
TEST_F(ObjectDeathTest, ATypeThatPlaysItsOwnDeathKeepsItsBody)
{
    // The replaced row's mOnDie only sets GOSTATE_DEATH, which is enough to show that Die leaves
    // such a body on the board.
    StandInRow(GO_SWALLIGATOR,
               GameObjectTypeRow{.mName = "GO_SWALLIGATOR",
                                 .mOnDie = [](GameObject* pSwalligator) { pSwalligator->mState = GOSTATE_DEATH; },
                                 .mConfetti = CONFETTI_SWALLIGATOR});
    GameObject* pSwalligator = MakeMonster(GO_SWALLIGATOR, Cell(1, 1), 4);
    pSwalligator->mChannelingSound = SoundPlayLooping(gSnd_sound_new_fireball_loop);
    // The handle is kept apart from the object, so the check after Die does not rely on what the
    // field then holds.
    DataId channel = pSwalligator->mChannelingSound;
    pSwalligator->Die();
    EXPECT_FALSE(pSwalligator->mRemove);
    EXPECT_EQ(pSwalligator->mState, GOSTATE_DEATH);
    EXPECT_FALSE(SoundInstanceIsPlaying(channel));
    EXPECT_EQ(Bursts().size(), 1u);
    // The body is still on the board but no longer counts as a live monster.
    EXPECT_FALSE(pSwalligator->IsLiveMonster());
}

TEST_F(ObjectDeathTest, MonsterHitsAndVasesPuffTheirTwoRings)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    GameObjectSpawnHitPuffs(pOrc);
    std::vector<GameObject*> rings = Bursts();
    ASSERT_EQ(rings.size(), 2u);
    Vec3 ground = pOrc->mPosition;
    // One ring lies 2 behind the body and the other 2 in front, so the body stands between them.
    EXPECT_EQ(rings[0]->mPosition, (ground + Vec3{0.0f, 0.0f, 2.0f}));
    EXPECT_EQ(rings[1]->mPosition, (ground + Vec3{0.0f, 0.0f, -2.0f}));
    GameObjectSpawnHitPuffs(Spawn(GO_VASE, Cell(2, 1)));
    EXPECT_EQ(Bursts().size(), 4u);
    GameObjectSpawnHitPuffs(MakeKnight(GO_KNIGHT_SWORD, Cell(0, 1), 3));
    GameObjectSpawnHitPuffs(Spawn(GO_PEDESTAL, Cell(3, 1)));
    // Still 4: neither the knight nor the pedestal adds a ring.
    EXPECT_EQ(Bursts().size(), 4u);
}

TEST_F(ObjectDeathTest, ABeatenPartySpillsATenthOfItsRunCandy)
{
    GameObject* pKnight = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 1), 3);
    gBoard->mRunCandy = 35;
    KnightSpillCandy(pKnight);
    std::vector<GameObject*> candies = ObjectsOfType(GO_GORB);
    // A tenth of 35, rounded down, is 3.
    ASSERT_EQ(candies.size(), 3u);
    // The whole purse is emptied, not just the three candies' worth.
    EXPECT_EQ(gBoard->mRunCandy, 0);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"res/sound_new/coin_land.sound"}));
    // Fanned out evenly: the middle one straight up, the outer two mirrored.
    EXPECT_NEAR(candies[1]->mArcHeight, 250.0f, 1e-3f);
    EXPECT_NEAR(candies[1]->mStateEndPos.x - candies[1]->mStateStartPos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(candies[0]->mStateEndPos.x - candies[0]->mStateStartPos.x,
                -(candies[2]->mStateEndPos.x - candies[2]->mStateStartPos.x), 1e-3f);
    EXPECT_GT(candies[0]->mStateEndPos.x - candies[0]->mStateStartPos.x, 0.0f);
    for (GameObject* pCandy : candies)
    {
        EXPECT_EQ(pCandy->mItem.mGorbType, GORB_CANDY);
        EXPECT_GE(pCandy->mMoveDuration, 70);
        EXPECT_LE(pCandy->mMoveDuration, 90);
        // The timer starts at the full flight time, which is rolled per candy between 70 and 90.
        EXPECT_EQ(pCandy->mStateTimer, pCandy->mMoveDuration);
        EXPECT_LE(std::abs(pCandy->mStateEndPos.z - pCandy->mStateStartPos.z), 20.0f);
    }
    gBoard->ClearAllObjects();
    gBoard->mRunCandy = 250;
    KnightSpillCandy(MakeKnight(GO_KNIGHT_SWORD, Cell(0, 1), 3));
    // A tenth of 250 would be 25, but a spill stops at ten candies.
    EXPECT_EQ(ObjectsOfType(GO_GORB).size(), 10u);
}

}   // namespace
