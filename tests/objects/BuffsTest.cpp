// Buffs on a real Board: the list, the turn events and their ticks, the states buffs force and
// how a buffed body is tinted.
#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/ObjectCombat.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/ObjectKit.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

class BuffsTest : public ObjectKit
{
protected:
    // A heart is 24 health, so the default orc starts at 72.
    GameObject* Orc(int hearts = 3) { return MakeMonster(GO_ORC, Cell(1, 1), hearts); }
    // Copies the list in its stored order, so one comparison checks the types, the turns left and
    // the order together.
    static std::vector<std::pair<int, int>> Buffs(const GameObject* pObject)
    {
        std::vector<std::pair<int, int>> buffs;
        for (int i = 0; i < pObject->mNumBuffs; i++)
            buffs.push_back({pObject->mBuffs[i].mType, pObject->mBuffs[i].mTurns});
        return buffs;
    }
    using Expected = std::vector<std::pair<int, int>>;
};

TEST_F(BuffsTest, ReapplyingKeepsTheLongerDuration)
{
    GameObject* pOrc = Orc();
    BuffApply(pOrc, BUFF_WEAKEN, 3);
    // The shorter duration is dropped and the 3 stays; the 5 below then replaces it. Either way
    // the type keeps a single entry.
    BuffApply(pOrc, BUFF_WEAKEN, 1);
    EXPECT_EQ(Buffs(pOrc), (Expected{{BUFF_WEAKEN, 3}}));
    BuffApply(pOrc, BUFF_WEAKEN, 5);
    EXPECT_EQ(Buffs(pOrc), (Expected{{BUFF_WEAKEN, 5}}));
    EXPECT_TRUE(BuffHas(pOrc, BUFF_WEAKEN));
    EXPECT_FALSE(BuffHas(pOrc, BUFF_BURN));
}

TEST_F(BuffsTest, AOneTurnBuffLastsToTheEndOfTheObjectsNextTurn)
{
    GameObject* pOrc = Orc();
    BuffApply(pOrc, BUFF_VULNERABLE, 1);
    // Relies on the order of the event values: the loop covers everything from the knights' half
    // start up to and including the turn start, and none of it may take the buff's one turn. Only
    // the turn end does.
    for (int event = BUFF_EVENT_KNIGHTS_HALF_START; event <= BUFF_EVENT_TURN_START; event++)
        BuffTurnUpdate(pOrc, event);
    EXPECT_TRUE(BuffHas(pOrc, BUFF_VULNERABLE));
    BuffTurnUpdate(pOrc, BUFF_EVENT_TURN_END);
    EXPECT_FALSE(BuffHas(pOrc, BUFF_VULNERABLE));
}

TEST_F(BuffsTest, TheRoundEventsReachTheListAndChangeNothing)
{
    GameObject* pOrc = Orc();
    BuffApply(pOrc, BUFF_BURN, 2);
    BuffApply(pOrc, BUFF_POISON, 2);
    // Stops at the last of the round events, short of the object's own turn start, so neither the
    // burn nor the poison may tick and both keep their 2 turns.
    for (int event = BUFF_EVENT_KNIGHTS_HALF_START; event <= BUFF_EVENT_MONSTERS_HALF_END; event++)
        BuffTurnUpdate(pOrc, event);
    EXPECT_EQ(pOrc->mHealth, 72);
    EXPECT_EQ(Buffs(pOrc), (Expected{{BUFF_BURN, 2}, {BUFF_POISON, 2}}));
}

TEST_F(BuffsTest, BurnTicksAtTheTurnStartAndPoisonAtItsEnd)
{
    GameObject* pOrc = Orc();
    BuffApply(pOrc, BUFF_BURN, 2);
    BuffApply(pOrc, BUFF_POISON, 3);
    // The burn takes 24 here, 72 to 48, but loses no turn yet. The turn end below ticks the
    // poison, 48 to 24, and takes one turn from both buffs: burn 2 to 1, poison 3 to 2.
    BuffTurnUpdate(pOrc, BUFF_EVENT_TURN_START);
    EXPECT_EQ(pOrc->mHealth, 48);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"Burned!"}));
    BuffTurnUpdate(pOrc, BUFF_EVENT_TURN_END);
    EXPECT_EQ(pOrc->mHealth, 24);
    EXPECT_EQ(Buffs(pOrc), (Expected{{BUFF_BURN, 1}, {BUFF_POISON, 2}}));
}

TEST_F(BuffsTest, TicksPassShieldsButArmourTakesAWholeTick)
{
    GameObject* pOrc = Orc();
    // Two shield blocks and one point of armour: the first tick uses up the armour and none of its
    // 24 spills over to health, which stays at 72. The second tick finds no armour and takes
    // health to 48, with the blocks still at 2.
    pOrc->mShieldBlocks = 2;
    pOrc->mArmor = pOrc->mArmorTotal = 1;
    BuffApply(pOrc, BUFF_BURN, 2);
    BuffTurnUpdate(pOrc, BUFF_EVENT_TURN_START);
    EXPECT_EQ(pOrc->mShieldBlocks, 2);
    EXPECT_EQ(pOrc->mArmor, 0);
    EXPECT_EQ(pOrc->mHealth, 72);
    BuffTurnUpdate(pOrc, BUFF_EVENT_TURN_START);
    EXPECT_EQ(pOrc->mHealth, 48);
}

TEST_F(BuffsTest, ASwallowedBuffNeverRunsOut)
{
    GameObject* pKnight = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 1), 3);
    // A duration of -1 has no end, so turn ends leave it in place. While it lasts the knight is
    // held in the stunned state.
    BuffApply(pKnight, BUFF_SWALLOWED, -1);
    for (int turn = 0; turn < 5; turn++)
        BuffTurnUpdate(pKnight, BUFF_EVENT_TURN_END);
    EXPECT_TRUE(BuffHas(pKnight, BUFF_SWALLOWED));
    EXPECT_EQ(pKnight->mState, GOSTATE_STUNNED);
}

// Removing an entry moves the later ones down while the list is walked: none is skipped and
// none loses a turn twice.
TEST_F(BuffsTest, ABuffRunningOutMidWalkSkipsNoOther)
{
    GameObject* pOrc = Orc();
    BuffApply(pOrc, BUFF_WEAKEN, 1);
    BuffApply(pOrc, BUFF_VULNERABLE, 3);
    BuffApply(pOrc, BUFF_CHILLED, 1);
    BuffApply(pOrc, BUFF_BURN, 2);
    // The buffs that run out are the first and third, each directly followed by one that stays. A
    // walk that stepped its index on after a removal would pass over those followers, leaving
    // vulnerable at 3 and burn at 2 instead of 2 and 1.
    BuffTurnUpdate(pOrc, BUFF_EVENT_TURN_END);
    EXPECT_EQ(Buffs(pOrc), (Expected{{BUFF_VULNERABLE, 2}, {BUFF_BURN, 1}}));
}

// An ooze that splits loses its burn while its poison ticks: the walk over a copy of the types
// still gives each remaining buff its turn, the right one.
TEST_F(BuffsTest, ATickThatChangesTheListTakesTheRightTurns)
{
    // The replacement row's handler changes the list from inside a tick. The ooze has one heart,
    // so a single poison tick of 24 brings it to zero health and calls the handler in the middle
    // of the turn-end walk.
    StandInRow(GO_OOZE, GameObjectTypeRow{.mName = "GO_OOZE", .mOnZeroHealth = [](GameObject* pOoze, int) {
                                              BuffRemove(pOoze, BUFF_BURN);
                                              pOoze->mState = GOSTATE_OOZE_MORPH;
                                          }});
    GameObject* pOoze = MakeMonster(GO_OOZE, Cell(1, 1), 1);
    BuffApply(pOoze, BUFF_BURN, 3);
    BuffApply(pOoze, BUFF_POISON, 2);
    BuffApply(pOoze, BUFF_WEAKEN, 2);
    BuffTurnUpdate(pOoze, BUFF_EVENT_TURN_END);
    EXPECT_EQ(pOoze->mState, GOSTATE_OOZE_MORPH);
    // Burn stood first, so its removal moved poison and weaken down one place during the walk.
    // Both still go from 2 turns to 1, exactly once each.
    EXPECT_EQ(Buffs(pOoze), (Expected{{BUFF_POISON, 1}, {BUFF_WEAKEN, 1}}));
}

TEST_F(BuffsTest, ASeventeenthBuffIsRefusedWithAMessage)
{
    GameObject* pOrc = Orc();
    // The types must all differ, since applying one already carried would reuse its entry and the
    // list would never fill.
    for (int type = 100; type < 100 + MAX_BUFFS; type++)
        BuffApply(pOrc, type, 1);
    DebugOutputCapture output;
    BuffApply(pOrc, BUFF_BURN, 2);
    EXPECT_EQ(pOrc->mNumBuffs, MAX_BUFFS);
    EXPECT_FALSE(BuffHas(pOrc, BUFF_BURN));
    EXPECT_NE(output.Text().find("too many buffs"), std::string::npos);
    // One already carried still takes a longer duration.
    BuffApply(pOrc, 100, 4);
    EXPECT_EQ(pOrc->mBuffs[0].mTurns, 4);
}

TEST_F(BuffsTest, BuffsThatHoldForceTheirStates)
{
    GameObject* pOrc = Orc();
    BuffApply(pOrc, BUFF_STUNNED, 1);
    EXPECT_EQ(pOrc->mState, GOSTATE_STUNNED);
    // The two orders are not alike: freezing a stunned object changes its state to frozen, while
    // stunning the frozen one below leaves it frozen.
    BuffApply(pOrc, BUFF_FROZEN, 1);
    EXPECT_EQ(pOrc->mState, GOSTATE_FROZEN);
    GameObject* pFrozen = MakeMonster(GO_ORC, Cell(2, 1), 3);
    BuffApply(pFrozen, BUFF_FROZEN, 2);
    BuffApply(pFrozen, BUFF_STUNNED, 2);
    EXPECT_EQ(pFrozen->mState, GOSTATE_FROZEN);   // a frozen object stays frozen
}

TEST_F(BuffsTest, AMorphingOozeCannotBeFrozenOrStunned)
{
    GameObject* pOoze = MakeMonster(GO_OOZE, Cell(1, 1), 3);
    pOoze->mState = GOSTATE_OOZE_MORPH;
    // Both buffs would force a state and so break off the morph; they are turned away before an
    // entry is made. Chilled forces no state and is taken as usual.
    BuffApply(pOoze, BUFF_FROZEN, 2);
    BuffApply(pOoze, BUFF_STUNNED, 2);
    EXPECT_EQ(pOoze->mNumBuffs, 0);
    EXPECT_EQ(pOoze->mState, GOSTATE_OOZE_MORPH);
    BuffApply(pOoze, BUFF_CHILLED, 2);
    EXPECT_TRUE(BuffHas(pOoze, BUFF_CHILLED));
}

TEST_F(BuffsTest, RemovingKeepsTheOrderAndADyingObjectTakesNoBuff)
{
    GameObject* pOrc = Orc();
    BuffApply(pOrc, BUFF_WEAKEN, 1);
    BuffApply(pOrc, BUFF_BURN, 2);
    BuffApply(pOrc, BUFF_POISON, 3);
    BuffRemove(pOrc, BUFF_BURN);
    EXPECT_EQ(Buffs(pOrc), (Expected{{BUFF_WEAKEN, 1}, {BUFF_POISON, 3}}));
    // The state is set by hand because the assert looks at the state, not at health, which is
    // still full here.
    pOrc->mState = GOSTATE_DEATH;
    EXPECT_XASSERT(BuffApply(pOrc, BUFF_BURN, 1), "target.mState != GOSTATE_DEATH");
}

TEST_F(BuffsTest, OnlyWeakeningHasAnIconBesideTheBar)
{
    EXPECT_EQ(BuffGetImage(BUFF_WEAKEN), gTex_ui_buff_armor_decreased);
    for (int type : {BUFF_FROZEN, BUFF_CHILLED, BUFF_STUNNED, BUFF_BURN, BUFF_VULNERABLE, BUFF_POISON})
        EXPECT_EQ(BuffGetImage(type), nullptr) << type;
    // These assert instead of answering null, unlike the types above that merely have no icon, so
    // a caller may not ask about them.
    EXPECT_XASSERT(BuffGetImage(BUFF_SWALLOWED), "");
    EXPECT_XASSERT(BuffGetImage(9), "");
}

// One row of the tint table; the buffs are applied in the order listed.
struct TintCase
{
    const char* mName;
    std::vector<int> mBuffs;
    ColorRgbaI mColor;
};

TEST_F(BuffsTest, TheBodyTintFollowsTheFirstMatchingBuff)
{
    // In the last two rows the losing buff is applied first, so the winner comes from the tint's
    // own ranking and not from the order of the list. Burn beats frozen, and chilled beats frozen.
    const TintCase cases[] = {
        {"plain", {}, {255, 255, 255, 255}},
        {"burning", {BUFF_BURN}, {255, 100, 100, 255}},
        {"chilled", {BUFF_CHILLED}, {100, 100, 255, 255}},
        {"frozen", {BUFF_FROZEN}, {150, 150, 255, 255}},
        {"vulnerable", {BUFF_VULNERABLE}, {255, 255, 100, 255}},
        {"poisoned", {BUFF_POISON}, {128, 100, 210, 255}},
        {"weakened only", {BUFF_WEAKEN}, {255, 255, 255, 255}},
        {"burning and frozen", {BUFF_FROZEN, BUFF_BURN}, {255, 100, 100, 255}},
        {"chilled before frozen", {BUFF_FROZEN, BUFF_CHILLED}, {100, 100, 255, 255}},
    };
    for (const TintCase& c : cases)
    {
        GameObject* pOrc = Orc();
        for (int buff : c.mBuffs)
            BuffApply(pOrc, buff, 2);
        SpriteColor tint = GameObjectGetBodyTint(pOrc);
        EXPECT_TRUE(ColorRgbaIEqual(tint.mColorNormal, c.mColor)) << c.mName;
        EXPECT_TRUE(ColorRgbaIEqual(tint.mColorAdditive, ColorRgbaI{0, 0, 0, 0})) << c.mName;
        // Every case puts its orc on the same cell, so the board is emptied before the next one.
        gBoard->ClearAllObjects();
    }
}

TEST_F(BuffsTest, TheAddedTintShowsTheHoverTheFlashAndTheHit)
{
    GameObject* pOrc = Orc();
    GameObject* pSkeleton = MakeMonster(GO_SKELETON, Cell(2, 1), 2);
    // The same hit shake adds 128 to the orc but 192 to the skeleton, so the strength depends on
    // the object. The steps below stack causes on the orc without clearing the earlier ones: the
    // flash replaces the shake, and the hover replaces both.
    pOrc->mHitShakeTime = pSkeleton->mHitShakeTime = 5;
    EXPECT_TRUE(ColorRgbaIEqual(GameObjectGetBodyTint(pOrc).mColorAdditive, ColorRgbaI{128, 128, 128, 0}));
    EXPECT_TRUE(ColorRgbaIEqual(GameObjectGetBodyTint(pSkeleton).mColorAdditive, ColorRgbaI{192, 192, 192, 0}));
    pOrc->mFlashTime = 1;
    EXPECT_TRUE(ColorRgbaIEqual(GameObjectGetBodyTint(pOrc).mColorAdditive, ColorRgbaI{255, 255, 255, 0}));
    gBoard->mHover.kind = HOVER_OBJECT;
    gBoard->mHover.object = pOrc;
    EXPECT_TRUE(ColorRgbaIEqual(GameObjectGetBodyTint(pOrc).mColorAdditive, ColorRgbaI{0, 0, 0, 128}));
    EXPECT_TRUE(ColorRgbaIEqual(GameObjectGetBodyTint(pSkeleton).mColorAdditive, ColorRgbaI{192, 192, 192, 0}));
}

}   // namespace
