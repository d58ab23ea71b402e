/*
 * Checks the rules of the combat grid: which cells count as taken, which cell a slot number stands
 * for, where a knight looks for a foe and where a foe may step. Cells are written as column and
 * row; monsters advance towards lower columns, and row 0 lies above row 2. The tests place knights
 * and foes by hand, then mostly ask the grid directly, with few steps or none. Step picks draw
 * from the shared gRandom, so a test that counts them seeds it first.
 */
#include "KnightKit.h"

#include "support/AssertCapture.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/objects/CombatPlace.h"
#include "code/objects/GameObject.h"
#include "math/Random.h"

#include <set>
#include <vector>

namespace
{

class CombatPlaceTest : public KnightKit
{
};

TEST_F(CombatPlaceTest, AReservedCellIsOccupiedBeforeTheMoverArrives)
{
    GameObject* pFoe = Foe(Cell(3, 1));
    EXPECT_FALSE(IsCombatSlotEmpty(COMBATZONE_ROOM, Cell(3, 1)));
    EXPECT_TRUE(IsCombatSlotEmpty(COMBATZONE_ROOM, Cell(2, 1)));
    // No step runs between this call and the check, so the cell is taken by the claim alone, while
    // the foe has yet to move.
    pFoe->DoReform(Cell(2, 1));
    EXPECT_FALSE(IsCombatSlotEmpty(COMBATZONE_ROOM, Cell(2, 1)));
    EXPECT_EQ(pFoe->mState, GOSTATE_REFORM);
    // A dying object no longer stands on its cell.
    pFoe->mTargetZone = COMBATZONE_NONE;
    // The cleared target zone has already dropped the claim on the other cell. The dying state now
    // frees the cell the foe stands on.
    pFoe->mState = GOSTATE_DEATH;
    EXPECT_TRUE(IsCombatSlotEmpty(COMBATZONE_ROOM, Cell(3, 1)));
    EXPECT_XASSERT(IsCombatSlotEmpty(COMBATZONE_NONE, Cell(3, 1)), "zone != COMBATZONE_NONE");
}

TEST_F(CombatPlaceTest, MonsterSlotsFillTheBlockFrontColumnFirst)
{
    // Three slots to a column, starting at column 1, with rows in the order 1, 0, 2. Slot 7 is the
    // second of the third group: column 3, row 0.
    const Vec2I expected[NUM_MONSTER_SLOTS] = {{1, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {2, 2},
                                               {3, 1}, {3, 0}, {3, 2}, {4, 1}, {4, 0}, {4, 2}};
    for (int slot = 0; slot < NUM_MONSTER_SLOTS; slot++)
    {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(CombatPlaceEquals(CombatPlaceFromZoneSlotXZ(mRoomId, slot), Cell(expected[slot].x, expected[slot].y)));
    }
    EXPECT_XASSERT(CombatPlaceFromZoneSlotXZ(mRoomId, NUM_MONSTER_SLOTS), "aSlot >= 0 && aSlot < aArraySize");
    EXPECT_XASSERT(CombatPlaceFromZoneSlotXZ(mRoomId, -1), "aSlot >= 0 && aSlot < aArraySize");
}

TEST_F(CombatPlaceTest, FormationSlotsStandInTwoColumnsMiddleRowFirst)
{
    // Offsets from the formation's own origin, the second column lying one behind it. Slot 4 is
    // therefore one column back and one row down.
    const Vec3I expected[NUM_FORMATION_SLOTS] = {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {-1, 0, 1}, {-1, 0, -1}};
    for (int slot = 0; slot < NUM_FORMATION_SLOTS; slot++)
        EXPECT_EQ(GetFormationOffset(slot), expected[slot]) << slot;
    EXPECT_XASSERT(GetFormationOffset(NUM_FORMATION_SLOTS), "");
    EXPECT_XASSERT(GetFormationOffset(-1), "");
}

TEST_F(CombatPlaceTest, AKnightLooksAheadThenAboveBelowThenBehind)
{
    struct Case
    {
        const char* label;
        std::vector<Vec2I> foes;   // cells relative to the knight (dx, dz)
        Vec2I expected;            // {0, 0}: none
    };
    // Wherever a foe should be found, it is the last one listed and so the last created. A search
    // that took the first neighbour in creation order would fail the rows with several foes.
    const std::vector<Case> cases = {
        {"straight ahead wins", {{-1, 0}, {1, 1}, {1, -1}, {1, 0}}, {1, 0}},
        {"then the row above", {{-1, 0}, {1, 1}, {1, -1}}, {1, -1}},
        {"then the row below", {{-1, 0}, {1, 1}}, {1, 1}},
        {"then behind", {{-1, 1}, {-1, 0}}, {-1, 0}},
        {"behind above before behind below", {{-1, 1}, {-1, -1}}, {-1, -1}},
        {"two columns away is not adjacent", {{2, 0}}, {0, 0}},
        {"nothing around", {}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CombatPlace here = Cell(1, 1);
        GameObject* pKnight = Hero(GO_KNIGHT_SWORD, here);
        std::vector<GameObject*> made;
        GameObject* pExpected = nullptr;
        for (Vec2I foe : c.foes)
        {
            made.push_back(Foe(CombatPlaceOffset(here, foe.x, 0, foe.y)));
            // No foe is placed at {0, 0}, so in the rows that expect none the pointer stays null.
            if (foe == c.expected)
                pExpected = made.back();
        }
        EXPECT_EQ(pKnight->FindAdjacentTarget(), pExpected);
        made.push_back(pKnight);
        // Marking only flags the objects; the step below takes them off the board, so the next
        // case starts with free cells.
        for (GameObject* pObject : made)
            pObject->mRemove = 1;
        Step();
    }
}

TEST_F(CombatPlaceTest, AnUntargetableNeighbourIsPassedOver)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    GameObject* pDying = Foe(Cell(1, 1));
    GameObject* pBelow = Foe(Cell(1, 2));
    // The dying foe is straight ahead, the first place looked at, so the search has to go on to
    // the row below.
    pDying->mState = GOSTATE_DEATH;
    EXPECT_EQ(pKnight->FindAdjacentTarget(), pBelow);
}

TEST_F(CombatPlaceTest, NothingStepsOntoOrPastTheKnightsColumn)
{
    Hero(GO_KNIGHT_SWORD, Cell(1, 1));
    // Only columns count: the knight is in row 1, yet cells in rows 0 and 2 are refused once they
    // are level with him or behind.
    EXPECT_FALSE(IsAheadOfKnights(Cell(1, 0)));
    EXPECT_FALSE(IsAheadOfKnights(Cell(0, 2)));
    EXPECT_TRUE(IsAheadOfKnights(Cell(2, 2)));
    GameObject* pFoe = Foe(Cell(2, 1));
    // Every cell a step ahead is on the knights' column, and the sides are taken.
    Foe(Cell(2, 0));
    Foe(Cell(2, 2));
    CombatPlace picked = {};
    EXPECT_FALSE(PickFreeStepCell(pFoe, &picked));
}

TEST_F(CombatPlaceTest, AStepCellIsPickedAmongTheFreeOnesWithEqualChances)
{
    Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    GameObject* pFoe = Foe(Cell(3, 1));
    Foe(Cell(2, 1));   // straight ahead is taken
    std::multiset<int> picks;
    RandomSeed(&gRandom, 7);
    // The foe never moves, so every draw starts from the same choice. A pick is stored as ten
    // times its column change plus its row change: (-1, +1) becomes -9.
    for (int i = 0; i < 400; i++)
    {
        CombatPlace picked = {};
        ASSERT_TRUE(PickFreeStepCell(pFoe, &picked));
        picks.insert((picked.mCoord.x - Cell(3, 1).mCoord.x) * 10 + (picked.mCoord.z - Cell(3, 1).mCoord.z));
    }
    // (-1, -1), (-1, +1), (0, -1), (0, +1): four free cells.
    const int expected[] = {-11, -9, -1, 1};
    EXPECT_EQ(picks.size(), 400u);
    for (int cell : expected)
    {
        SCOPED_TRACE(cell);
        // Equal chances give about 100 picks a cell, so 60 leaves room for chance, and the fixed
        // seed keeps the counts the same from run to run.
        EXPECT_GT(picks.count(cell), 60u);
    }
    // -10 is the cell straight ahead, which the second foe holds.
    EXPECT_EQ(picks.count(-10), 0u);
    // The same seed gives the same picks.
    RandomSeed(&gRandom, 7);
    CombatPlace first = {};
    PickFreeStepCell(pFoe, &first);
    RandomSeed(&gRandom, 7);
    CombatPlace again = {};
    PickFreeStepCell(pFoe, &again);
    EXPECT_TRUE(CombatPlaceEquals(first, again));
}

} // namespace
