/*
 * Drives the star boss step by step and checks what it does in each phase, how it moves, and what
 * its laser and dots do. The boss takes actions one after another from a list held on the object:
 * the first phase shuffles laser and dots before a move, the second alternates a combined attack
 * with the move. Tests either let the boss fill that list and record the actions through Actions,
 * or plant a single one with QueueAction and step to the moment of interest. An action starts on
 * the step after it is queued and then runs for ACTION_STEPS, so step counts are written as one
 * step to start plus the steps into the action. Random choices come from gRandom, which is seeded
 * where the order matters.
 */
#include "BossKit.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/BoardCamera.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/MonsterTurns.h"
#include "code/objects/ObjectAnim.h"
#include "code/objects/StarBoss.h"
#include "math/Random.h"
#include "render/Attachment.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace
{

constexpr int ACTION_STEPS = 34;

class StarBossTest : public BossKit
{
public:
    // The pick rectangle spans 80 units to each side of the boss and 200 above its feet, since
    // negative y is up.
    GameObject* Boss(CombatPlace place)
    {
        GameObject* pBoss = Monster(GO_STAR_WUBBET, place, MONSTER_TYPE_BOSS);
        pBoss->mPickRect = RectF{-80.0f, -200.0f, 80.0f, 0.0f};
        return pBoss;
    }
    // The actions the boss takes, each as it starts, until it has started `count`.
    std::vector<int> Actions(GameObject* pBoss, int count)
    {
        std::vector<int> actions;
        int last = -100;
        // Each action gets two steps more than it lasts, so six actions have 6 * 36 = 216 steps to
        // start in. If the boss stalls, the loop ends with a short list and the caller's size or
        // content check fails instead of the test hanging.
        for (int i = 0; i < count * (ACTION_STEPS + 2) && (int)actions.size() < count; i++)
        {
            Step();
            // A changed state marks a start, but the same action twice in a row changes nothing,
            // so a timer back at the full duration counts as well. The range test below then drops
            // states such as GOSTATE_READY and relies on the boss's four actions being neighbours
            // in the enum.
            bool started = pBoss->mState != last || pBoss->mStateTimer == ObjAnimGetDuration(pBoss);
            if (started && pBoss->mState >= GOSTATE_STAR_LASER_AND_DOTS && pBoss->mState <= GOSTATE_STAR_MOVE)
                actions.push_back(pBoss->mState);
            last = pBoss->mState;
        }
        return actions;
    }
    // The next action is the one given.
    void QueueAction(GameObject* pBoss, int action)
    {
        pBoss->mRandomActions[0] = action;
        pBoss->mNumRandomActions = 1;
        // With a count of one and the index back at 0, the planted action is the next one taken,
        // and the boss has to build a fresh list after it.
        pBoss->mRandomActionIndex = 0;
    }
    std::vector<GameObject*> Dots() { return ObjectsOfType(GO_PROJECTILE2); }
};

TEST_F(StarBossTest, ItStartsReadyWithEightyHearts)
{
    GameObject* pBoss = Boss(Cell(3, 1));
    // Eighty hearts at 24 health each make 1920.
    EXPECT_EQ(pBoss->mHealthTotal, 1920);
    EXPECT_EQ(pBoss->mHealth, 1920);
    EXPECT_EQ(pBoss->mBaseDamage, 1);
    EXPECT_EQ(pBoss->mState, GOSTATE_READY);
    EXPECT_EQ(pBoss->mBossPhase, 0);
    // While the board is still walking in, the boss takes no action however long it waits. Other
    // tests use this state to keep it still.
    gBoard->mState = BOARD_STATE_WALK_IN;
    Step(200);
    EXPECT_EQ(pBoss->mState, GOSTATE_READY);
}

// Each list of the first phase holds the laser and the dots in a random order, then the move;
// over several seeds both orders come up, each action with its own animation.
TEST_F(StarBossTest, ThePhaseOneListShufflesLaserAndDotsAndEndsWithTheMove)
{
    std::set<std::vector<int>> orders;
    for (uint32_t seed = 1; seed <= 8; seed++)
    {
        SCOPED_TRACE(seed);
        RandomSeed(&gRandom, seed);
        GameObject* pBoss = Boss(Cell(3, 1));
        // Six actions are two full lists of three, so a list built after the first one ran out is
        // checked too.
        std::vector<int> actions = Actions(pBoss, 6);
        ASSERT_EQ(actions.size(), 6u);
        for (int list = 0; list < 2; list++)
        {
            std::vector<int> firstTwo = {actions[list * 3], actions[list * 3 + 1]};
            std::vector<int> sorted = firstTwo;
            std::sort(sorted.begin(), sorted.end());
            // Sorting removes the shuffled order, so this proves that both actions are present
            // once each; the order itself is kept in the set.
            EXPECT_EQ(sorted, (std::vector<int>{GOSTATE_STAR_LASER, GOSTATE_STAR_DOTS}));
            EXPECT_EQ(actions[list * 3 + 2], GOSTATE_STAR_MOVE);
            orders.insert(firstTwo);
        }
        pBoss->mRemove = 1;
        // Dots outlive the action that fired them, so they are cleared with the boss, and the step
        // after the flags lets the removal happen before the next seed.
        for (GameObject* pDot : Dots())
            pDot->mRemove = 1;
        Step();
    }
    EXPECT_EQ(orders.size(), 2u);
}

TEST_F(StarBossTest, EachActionPlaysItsAnimation)
{
    struct Case
    {
        int action;
        const char* animation;
    } cases[] = {{GOSTATE_STAR_LASER, "laser_attack"},
                 {GOSTATE_STAR_DOTS, "dots_attack"},
                 {GOSTATE_STAR_MOVE, "move"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.animation);
        GameObject* pBoss = Boss(Cell(3, 1));
        QueueAction(pBoss, c.action);
        Step();
        EXPECT_EQ(pBoss->mState, c.action);
        EXPECT_TRUE(FlanimIsPlayingAction(GameObjectGetFlanim(pBoss), c.animation));
        EXPECT_EQ(pBoss->mActionDuration, ACTION_STEPS);
        pBoss->mRemove = 1;
        Step();
    }
}

// The percent is rounded down: 50 % is already past the first phase, which then switches on
// the next step and starts the second list.
TEST_F(StarBossTest, HalfHealthOrLessSwitchesToTheSecondPhase)
{
    struct Case
    {
        const char* label;
        // Out of 1920, 980 is 51.04 % and counts as 51, while 979 is 50.99 % and counts as 50,
        // which is enough to switch.
        int health;
        int phase;
    } cases[] = {{"51 %", 980, 0}, {"50.99 %", 979, 1}, {"exactly 50 %", 960, 1}, {"a tenth", 192, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pBoss = Boss(Cell(3, 1));
        pBoss->mHealth = c.health;
        Step();
        EXPECT_EQ(pBoss->mBossPhase, c.phase);
        if (c.phase == 1)
        {
            // Phase 1 lasts a single step in which the boss stands ready. The next step moves it
            // to phase 2 and starts the combined attack at once.
            EXPECT_EQ(pBoss->mState, GOSTATE_READY);
            Step();
            EXPECT_EQ(pBoss->mBossPhase, 2);
            EXPECT_EQ(pBoss->mState, GOSTATE_STAR_LASER_AND_DOTS);
            EXPECT_TRUE(FlanimIsPlayingAction(GameObjectGetFlanim(pBoss), "laser_dots_attack"));
        }
        pBoss->mRemove = 1;
        Step();
    }
}

TEST_F(StarBossTest, TheSecondPhaseAlternatesLaserAndDotsWithTheMove)
{
    GameObject* pBoss = Boss(Cell(3, 1));
    // 900 of 1920 rounds down to 46 %. The single step below uses up the change of phase, so the
    // actions recorded after it start with the second list.
    pBoss->mHealth = 900;
    Step();
    EXPECT_EQ(Actions(pBoss, 6), (std::vector<int>{GOSTATE_STAR_LASER_AND_DOTS, GOSTATE_STAR_MOVE,
                                                   GOSTATE_STAR_LASER_AND_DOTS, GOSTATE_STAR_MOVE,
                                                   GOSTATE_STAR_LASER_AND_DOTS, GOSTATE_STAR_MOVE}));
}

// It moves beside a cloud platform in view onto a free cell; with no platform in view, or none
// with a free cell beside it, it stays where it is.
TEST_F(StarBossTest, AMoveGoesBesideACloudPlatformOrNowhere)
{
    struct Case
    {
        const char* label;
        bool platform;
        bool inView;
        bool cellsTaken;
        bool moves;
    } cases[] = {
        {"no platform", false, true, false, false},
        {"a platform out of view", true, false, false, false},
        {"a platform with both sides taken", true, true, true, false},
        {"a platform with free sides", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The boss starts in the row below the platform, so a move beside the platform always
        // changes its position. The two orcs take the cells left and right of the platform, the
        // only goals a move may have.
        GameObject* pBoss = Boss(Cell(4, 1));
        std::vector<GameObject*> others;
        if (c.platform)
            others.push_back(Spawn(GO_CLOUD_PLATFORM, Cell(2, 0)));
        if (c.cellsTaken)
        {
            others.push_back(MakeMonster(GO_ORC, Cell(1, 0), 3));
            others.push_back(MakeMonster(GO_ORC, Cell(3, 0), 3));
        }
        if (c.inView)
            ViewWholeRoom();
        else
            DoubleAnswer<BBox>("OrthogonalFrustumGet", BBox{});
        Vec3 start = pBoss->mPosition;
        QueueAction(pBoss, GOSTATE_STAR_MOVE);
        Step();
        // Even with nowhere to go the move still starts and runs its full time; only its end
        // equals its start.
        ASSERT_EQ(pBoss->mState, GOSTATE_STAR_MOVE);
        if (c.moves)
        {
            CombatPlace end = WorldToCombatPlace(pBoss->mStateEndPos);
            EXPECT_TRUE(end.mCoord == Cell(1, 0).mCoord || end.mCoord == Cell(3, 0).mCoord);
            EXPECT_EQ(pBoss->mStateEndPos, CombatPlaceToWorld(end));
        }
        else
            EXPECT_EQ(pBoss->mStateEndPos, start);
        // The facing is the same whether or not the boss moves, and whichever side of the platform
        // it picks.
        EXPECT_EQ(pBoss->mFacingSide, 1);
        Step(ACTION_STEPS);
        EXPECT_EQ(pBoss->mPosition, pBoss->mStateEndPos);
        pBoss->mRemove = 1;
        for (GameObject* pOther : others)
            pOther->mRemove = 1;
        Step();
    }
}

// The share of the move made is a fraction, so the boss glides the whole duration.
TEST_F(StarBossTest, AMoveLastsItsDuration)
{
    GameObject* pBoss = Boss(Cell(4, 1));
    // The platform is in the boss's own row, so the free cells beside it are at columns 1 and 3.
    // Either one differs from column 4 in x, which the checks on x below depend on.
    Spawn(GO_CLOUD_PLATFORM, Cell(2, 1));
    ViewWholeRoom();
    QueueAction(pBoss, GOSTATE_STAR_MOVE);
    Step();
    Vec3 start = pBoss->mStateStartPos;
    Vec3 end = pBoss->mStateEndPos;
    ASSERT_NE(start.x, end.x);
    float previous = start.x;
    for (int i = 1; i < ACTION_STEPS; i++)
    {
        Step();
        ASSERT_EQ(pBoss->mState, GOSTATE_STAR_MOVE) << "step " << i;
        // The position is interpolated from the fixed start, not added up: step 17 of 34 is
        // exactly halfway. Whole-number division of the step count would leave the boss at its
        // start until the last step.
        float expected = start.x + (end.x - start.x) * (float)i / ACTION_STEPS;
        EXPECT_NEAR(pBoss->mPosition.x, expected, 0.01f) << "step " << i;
        EXPECT_NE(pBoss->mPosition.x, previous);
        previous = pBoss->mPosition.x;
    }
    Step();
    EXPECT_EQ(pBoss->mPosition, end);
    // The queued list is used up here, and a new first-phase list opens with the laser or the
    // dots, so the state cannot be a second move.
    EXPECT_NE(pBoss->mState, GOSTATE_STAR_MOVE);
}

TEST_F(StarBossTest, TheDotsFlyOutDiagonallyFromItsEye)
{
    GameObject* pBoss = Boss(Cell(3, 1));
    QueueAction(pBoss, GOSTATE_STAR_DOTS);
    // One step starts the action and the rest stop just short of the contact step, so the dots
    // must appear on exactly the next one.
    Step(1 + KIT_CONTACT_STEP - 1);
    EXPECT_TRUE(Dots().empty());
    Step();
    std::vector<GameObject*> dots = Dots();
    ASSERT_EQ(dots.size(), 4u);
    const Vec3 directions[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    for (size_t i = 0; i < dots.size(); i++)
    {
        SCOPED_TRACE(i);
        // Scaling (1, 1) by the square root of 2 gives a vector of length 2. A dot therefore
        // starts about 141 units out on each axis, around an eye 55 above the boss's position, and
        // its end lies 2000 units further on. At one unit a step, the life of 1000 steps runs out
        // halfway there.
        Vec3 direction = directions[i] * std::sqrt(2.0f);
        Vec3 from = pBoss->mPosition + direction * 100.0f + Vec3{0.0f, -55.0f, 0.0f};
        EXPECT_NEAR(dots[i]->mPosition.x, from.x, 0.01f);
        EXPECT_NEAR(dots[i]->mPosition.y, from.y, 0.01f);
        EXPECT_EQ(dots[i]->mProjectileEnd, from + direction * 1000.0f);
        EXPECT_EQ(dots[i]->mProjectileSpeed, 1.0f);
        EXPECT_EQ(dots[i]->mProjectileLife, 1000);
        EXPECT_EQ(dots[i]->mProjectileHitSide, SIDE_KNIGHTS);
        EXPECT_NE(AttachmentFindParticleByAsset(&dots[i]->mAttachments[0], gPrt_monster_star_wubbet_eye_dot),
                  nullptr);
    }
    Step(ACTION_STEPS);
    EXPECT_EQ(Dots().size(), 4u);
}

TEST_F(StarBossTest, TheLaserShowsFromItsStartEvent)
{
    GameObject* pBoss = Boss(Cell(3, 1));
    QueueAction(pBoss, GOSTATE_STAR_LASER);
    // The steps stop one short of the laser's start event, so the particle is checked on both
    // sides of that event.
    Step(1 + BOSS_KIT_LASER_START_STEP - 1);
    EXPECT_EQ(AttachmentFindParticleByAsset(&pBoss->mAttachments[0], gPrt_monster_star_wubbet_eye_laser), nullptr);
    Step();
    EXPECT_NE(AttachmentFindParticleByAsset(&pBoss->mAttachments[0], gPrt_monster_star_wubbet_eye_laser), nullptr);
}

// A dot passes through monsters and ends on the first targetable knight it touches, hurting
// nobody.
TEST_F(StarBossTest, ADotEndsOnAKnightWithoutHarmAndPassesMonsters)
{
    GameObject* pBoss = Boss(Cell(4, 1));
    gBoard->mState = BOARD_STATE_WALK_IN;
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(2, 1), 3);
    pOrc->mPickRect = RectF{-40.0f, -150.0f, 40.0f, 0.0f};
    GameObject* pKnight = Knight(Cell(0, 1));
    // The dot starts at the boss's x, 50 units up, and flies left through the orc's rectangle,
    // which reaches from the ground to 150 up.
    GameObject* pDot = StarWubbetSpawnDot(pBoss, Vec3{0.0f, -50.0f, 0.0f}, Vec3{-1.0f, 0.0f, 0.0f});
    // The dot disappears during the loop, so it is followed by id: the lookup gives null once it
    // is gone, where a kept pointer would be stale.
    DataId dot = GameObjectGetId(pDot);
    float knightRight = pKnight->mPosition.x + pKnight->mPickRect.x1;
    int steps = 0;
    while (GameObjectTryToGet(dot) != nullptr && steps < 1000)
    {
        Step();
        steps++;
    }
    EXPECT_LT(steps, 1000);
    // At one unit a step, the steps counted are the distance flown. The dot must therefore have
    // ended at the right edge of the knight's pick rectangle, not at the centre.
    EXPECT_NEAR(pBoss->mPosition.x - 1.0f * steps, knightRight, 1.0f);
    EXPECT_EQ(pKnight->mHealth, pKnight->mHealthTotal);
    EXPECT_EQ(pOrc->mHealth, pOrc->mHealthTotal);
}

TEST_F(StarBossTest, ADotEndsAtItsEndOrItsLife)
{
    GameObject* pBoss = Boss(Cell(4, 1));
    gBoard->mState = BOARD_STATE_WALK_IN;
    GameObject* pShort = StarWubbetSpawnDot(pBoss, Vec3{}, Vec3{0.0f, -1.0f, 0.0f});
    // At one unit a step, ten steps leave half a unit of the 10.5 to go, and the eleventh reaches
    // the end. The other dot has flown 10 + 1 + 18 = 29 steps by the last check that finds it, and
    // its thirtieth uses up its life.
    pShort->mProjectileEnd = pShort->mPosition + Vec3{0.0f, -10.5f, 0.0f};
    GameObject* pLong = StarWubbetSpawnDot(pBoss, Vec3{}, Vec3{0.0f, -1.0f, 0.0f});
    pLong->mProjectileLife = 30;
    DataId shortId = GameObjectGetId(pShort);
    DataId longId = GameObjectGetId(pLong);
    Step(10);
    EXPECT_NE(GameObjectTryToGet(shortId), nullptr);
    Step();
    EXPECT_EQ(GameObjectTryToGet(shortId), nullptr);
    Step(18);
    EXPECT_NE(GameObjectTryToGet(longId), nullptr);
    Step();
    EXPECT_EQ(GameObjectTryToGet(longId), nullptr);
}

// Frozen, stunned or knocked back it waits like any monster, then takes up its list again.
TEST_F(StarBossTest, ATakenOutBossResumesItsList)
{
    struct Case
    {
        const char* label;
        int buff;
        int state;
    } cases[] = {{"frozen", BUFF_FROZEN, GOSTATE_FROZEN},
                 {"stunned", BUFF_STUNNED, GOSTATE_STUNNED},
                 {"knocked back", BUFF_NONE, GOSTATE_KNOCKED_BACK}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pBoss = Boss(Cell(3, 1));
        Step(5);
        if (c.buff != BUFF_NONE)
            BuffApply(pBoss, c.buff, 2);
        else
            KnockbackStart(pBoss);
        EXPECT_EQ(pBoss->mState, c.state);
        // Forty steps are more than a whole action, so a boss whose action clock still ran would
        // have left the state by now. A buff holds until it is removed by hand; the knockback has
        // to end by itself, which is why its state is not checked here.
        Step(40);
        if (c.buff != BUFF_NONE)
        {
            EXPECT_EQ(pBoss->mState, c.state);
            BuffRemove(pBoss, c.buff);
        }
        Step(2);
        EXPECT_GE(pBoss->mState, GOSTATE_STAR_LASER_AND_DOTS);
        EXPECT_LE(pBoss->mState, GOSTATE_STAR_MOVE);
        pBoss->mRemove = 1;
        for (GameObject* pDot : Dots())
            pDot->mRemove = 1;
        Step();
    }
}

// Its own actions run on their own clock and hold up nobody's turn; taken out of them it counts
// as any monster does.
TEST_F(StarBossTest, ItsOwnActionsKeepNoTurnWaiting)
{
    GameObject* pBoss = Boss(Cell(3, 1));
    for (int state : {GOSTATE_STAR_LASER_AND_DOTS, GOSTATE_STAR_LASER, GOSTATE_STAR_DOTS, GOSTATE_STAR_MOVE})
    {
        pBoss->mState = state;
        EXPECT_TRUE(MonsterIsBusy(pBoss)) << state;
    }
    for (int state : {GOSTATE_READY, GOSTATE_FROZEN, GOSTATE_KNOCKED_BACK})
    {
        pBoss->mState = state;
        EXPECT_FALSE(MonsterIsBusy(pBoss)) << state;
    }
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(2, 1), 3);
    // The same state on another monster type does not count: the check looks at the type as well
    // as the state.
    pOrc->mState = GOSTATE_STAR_LASER;
    EXPECT_FALSE(MonsterIsBusy(pOrc));
}

TEST_F(StarBossTest, TheActionListHasRoomForSevenShuffledAndOneMore)
{
    GameObject* pBoss = Boss(Cell(3, 1));
    const int actions[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The list holds eight entries. Shuffling takes at most seven, which leaves one place for the
    // action added after it; that one stays last, as the move does in the boss's first phase. A
    // ninth entry, or a shuffle of eight, asserts.
    RandomizeActions(pBoss, actions, 7);
    AddRandomAction(pBoss, 9);
    std::vector<int> listed(pBoss->mRandomActions, pBoss->mRandomActions + 7);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(pBoss->mRandomActions[7], 9);
    EXPECT_EQ(pBoss->mNumRandomActions, 8);
    EXPECT_XASSERT(AddRandomAction(pBoss, 10), "obj.mNumRandomActions < MAX_RANDOM_ACTIONS");
    EXPECT_XASSERT(RandomizeActions(pBoss, actions, 8), "numActions < MAX_RANDOM_ACTIONS");
}

} // namespace
