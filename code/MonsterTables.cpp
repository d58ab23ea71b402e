/*
 * Answers from constant tables how strong or healthy a monster type is and which types may appear
 * in a run at a given level. GetMonsters picks a table by run type, copies the rows whose level
 * has been reached into the caller's list and fills in their strengths through MonsterGetStrength.
 * The front and back variants then filter that same list in place. Health has a table of its own
 * and does not touch the lists. gBoard is read just for league mode.
 */
#include "MonsterTables.h"

#include "Board.h"
#include "objects/GameObject.h"
#include "core/XAssert.h"

#include <iterator>

struct MonsterStrengthRow
{
    int32_t type;
    float front;
    float back;
};

// Searched by type, so the row order is free. A strength of 0 keeps a type out of the matching
// list: the archer is in the back list but not the front one, the ogre the other way round.
static const MonsterStrengthRow kStrengths[] = {
    {GO_NONE, 0.0f, 0.0f},        {GO_SKELETON, 1.0f, 1.0f},   {GO_SKELETON_ARCHER, 0.0f, 2.0f},
    {GO_SKELETON_SHIELD, 1.25f, 1.25f}, {GO_SKELETON_KING, 4.0f, 0.0f}, {GO_PUNCHING_BAG, 4.0f, 4.0f},
    {GO_TURTLE, 4.0f, 4.0f},      {GO_ORC, 3.0f, 3.0f},        {GO_ORC_ARMOR, 4.0f, 4.0f},
    {GO_ORC_AXE, 6.0f, 0.0f},     {GO_ORC_SPEAR, 3.5f, 3.5f},  {GO_BAT_GUY, 6.0f, 6.0f},
    {GO_ORC_WITCH, 0.0f, 6.0f},   {GO_OGRE, 12.0f, 0.0f},      {GO_SNAKEDEUSA, 12.0f, 0.0f},
    {GO_SWALLIGATOR, 4.0f, 4.0f}, {GO_OOZE, 6.0f, 6.0f},       {GO_OOZE_POISON, 8.0f, 8.0f},
    {GO_LEAF_MONSTER, 4.0f, 4.0f}, {GO_ORC_WIZARD, 0.0f, 8.0f},
};

// Hearts of a normal, an elite and a boss monster.
struct MonsterHeartsRow
{
    int32_t type;
    int32_t hearts[3];
};

// GO_BUNNY has hearts but no row in kStrengths, so asking for its strength asserts.
static const MonsterHeartsRow kHearts[] = {
    {GO_SKELETON, {2, 3, 5}},      {GO_SKELETON_ARCHER, {1, 3, 5}}, {GO_SKELETON_SHIELD, {1, 2, 4}},
    {GO_SKELETON_KING, {2, 7, 7}}, {GO_PUNCHING_BAG, {3, 5, 7}},    {GO_TURTLE, {2, 3, 5}},
    {GO_ORC, {3, 5, 7}},           {GO_ORC_ARMOR, {3, 5, 7}},       {GO_ORC_AXE, {4, 5, 7}},
    {GO_ORC_SPEAR, {3, 5, 7}},     {GO_BAT_GUY, {3, 5, 7}},         {GO_ORC_WITCH, {3, 5, 7}},
    {GO_OGRE, {5, 8, 12}},         {GO_SNAKEDEUSA, {3, 5, 7}},      {GO_SWALLIGATOR, {3, 5, 7}},
    {GO_OOZE, {4, 7, 10}},         {GO_OOZE_POISON, {4, 7, 10}},    {GO_LEAF_MONSTER, {1, 2, 3}},
    {GO_ORC_WIZARD, {3, 5, 10}},   {GO_BUNNY, {3, 5, 7}},
};

// The run-type tables; a duplicated row doubles that type's chance.
static const MonsterTableEntry kTableA[] = {
    {1, GO_SKELETON, 0}, {1, GO_SKELETON_SHIELD, 0}, {2, GO_SKELETON_ARCHER, 0},
    {3, GO_BAT_GUY, 0},  {4, GO_OOZE, 0},            {5, GO_BAT_GUY, 43},
    {5, GO_BAT_GUY, 43}, {7, GO_OOZE_POISON, 0},     {8, GO_OGRE, 0},
};
static const MonsterTableEntry kTableB[] = {
    {1, GO_ORC, 0},  {1, GO_ORC_SPEAR, 0},   {2, GO_SWALLIGATOR, 0}, {3, GO_ORC_SPEAR, 44},
    {4, GO_OOZE, 0}, {7, GO_OOZE_POISON, 0}, {8, GO_SNAKEDEUSA, 0},
};
static const MonsterTableEntry kTableC[] = {
    {1, GO_ORC, 0},       {1, GO_ORC_SPEAR, 0},  {2, GO_ORC_AXE, 0}, {3, GO_ORC_SPEAR, 44},
    {6, GO_ORC_WITCH, 0}, {7, GO_ORC_WIZARD, 0}, {8, GO_OGRE, 0},
};
static const MonsterTableEntry kTableD[] = {
    {1, GO_SKELETON, 0},  {1, GO_SKELETON_SHIELD, 0}, {2, GO_SKELETON_ARCHER, 0}, {3, GO_BAT_GUY, 0},
    {4, GO_LEAF_MONSTER, 0}, {5, GO_BAT_GUY, 43},     {5, GO_BAT_GUY, 43},        {6, GO_ORC_WITCH, 0},
    {7, GO_ORC_WIZARD, 0}, {8, GO_OGRE, 0},
};

// A borrowed view of a static table, cheap to return by value; it owns nothing.
struct MonsterTable
{
    const MonsterTableEntry* pRows;
    int count;
};

static constexpr MonsterTable kLeagueStartTable = {kTableD, (int)std::size(kTableD)};
constexpr int LEAGUE_START_MAX_LEVEL = 2;

struct MonsterTableOfRun
{
    int32_t runType;
    MonsterTable table;
};

// Tables are shared: run types 16, 19 and 20 use kTableA, 1 and 14 the league start table.
static const MonsterTableOfRun kTablesByRun[] = {
    {1, kLeagueStartTable},
    {14, kLeagueStartTable},
    {15, {kTableC, (int)std::size(kTableC)}},
    {16, {kTableA, (int)std::size(kTableA)}},
    {17, {kTableB, (int)std::size(kTableB)}},
    {19, {kTableA, (int)std::size(kTableA)}},
    {20, {kTableA, (int)std::size(kTableA)}},
};

static const MonsterStrengthRow* sFindStrengths(int type)
{
    for (const MonsterStrengthRow& row : kStrengths)
    {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

static const MonsterHeartsRow* sFindHearts(int type)
{
    for (const MonsterHeartsRow& row : kHearts)
    {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

// The outputs are written even for an unknown type, as 0. Subtype 45 alone changes the result: it
// takes an ogre's front from 12 to 24, while a bat guy of subtype 43 keeps 6.
void MonsterGetStrength(int type, int subtype, float* pFront, float* pBack)
{
    const MonsterStrengthRow* pRow = sFindStrengths(type);
    if (pRow == nullptr)
    {
        XASSERTFAIL("");
        *pFront = *pBack = 0.0f;
        return;
    }
    float factor = subtype == MONSTER_SUBTYPE_DOUBLED ? 2.0f : 1.0f;
    *pFront = pRow->front * factor;
    *pBack = pRow->back * factor;
}

float GetMonsterFrontStrength(int type)
{
    float front, back;
    MonsterGetStrength(type, 0, &front, &back);
    return front;
}

float GetMonsterBackStrength(int type)
{
    float front, back;
    MonsterGetStrength(type, 0, &front, &back);
    return back;
}

// Unlike MonsterGetHP this does not assert, so it can be asked first about any object type.
bool MonsterHasHearts(int objectType)
{
    return sFindHearts(objectType) != nullptr;
}

int MonsterGetHP(int objectType, int subtype, int monsterType)
{
    const MonsterHeartsRow* pRow = sFindHearts(objectType);
    // The variant test also guards the array index below, where 1 to 3 becomes 0 to 2.
    if (pRow == nullptr || monsterType < MONSTER_TYPE_NORMAL || monsterType > MONSTER_TYPE_BOSS)
    {
        XASSERTFAIL("MonsterGetHP");
        return 0;
    }
    int hearts = pRow->hearts[monsterType - MONSTER_TYPE_NORMAL];
    if (subtype == MONSTER_SUBTYPE_DOUBLED)
        hearts *= 2;
    // A boss ogre has 12 hearts, so 12 × 24 = 288 health, and 576 when doubled.
    return hearts * MONSTER_HEART_HEALTH;
}

static MonsterTable sTableOfRun(int runType, int level)
{
    // Comes before the search, so league mode overrides the run type up to level 2. There may be
    // no Board, hence the null test.
    if (gBoard != nullptr && gBoard->mLeagueMode && level <= LEAGUE_START_MAX_LEVEL)
        return kLeagueStartTable;
    for (const MonsterTableOfRun& row : kTablesByRun)
    {
        if (row.runType == runType)
            return row.table;
    }
    XASSERTFAIL("");
    return kLeagueStartTable;
}

// The entry has no field for the subtype, which leaves its mark just in the strengths. Two rows of
// one type give two entries.
static int sTryAddMonsterDef(MonsterDef* pList, int count, const MonsterTableEntry& row)
{
    XASSERT_CHECK(count < MAX_MONSTERS - 1, "numMonsters < MAX_MONSTERS - 1", "");
    MonsterDef* pDef = &pList[count];
    pDef->type = row.type;
    MonsterGetStrength(row.type, row.subtype, &pDef->front, &pDef->back);
    return count + 1;
}

// The none entry makes the count at least 1. Run type 17 at level 3 takes the first four rows of
// kTableB, which gives 5 entries.
int GetMonsters(int runType, int level, MonsterDef* pList)
{
    MonsterTable table = sTableOfRun(runType, level);
    pList[0] = MonsterDef{GO_NONE, 0.0f, 0.0f};
    int count = 1;
    for (int i = 0; i < table.count; i++)
    {
        if (table.pRows[i].minLevel <= level)
            count = sTryAddMonsterDef(pList, count, table.pRows[i]);
    }
    return count;
}

// The none entry at 0 always stays.
static int sRemoveWithoutStrength(MonsterDef* pList, int count, float MonsterDef::*strength)
{
    // For run type 16 at level 2 the front list starts with 4 entries and loses the archer,
    // leaving 3.
    int i = 1;
    while (i < count)
    {
        // An exact test works because the zeros are literals in kStrengths and doubling leaves
        // them 0.
        if (pList[i].*strength == 0.0f)
            pList[i] = pList[--count];
        else
            i++;
    }
    return count;
}

// The full list is built in pList first, so it needs room for all entries and not just for those
// kept.
int GetFrontMonsters(int runType, int level, MonsterDef* pList)
{
    return sRemoveWithoutStrength(pList, GetMonsters(runType, level, pList), &MonsterDef::front);
}

int GetBackMonsters(int runType, int level, MonsterDef* pList)
{
    return sRemoveWithoutStrength(pList, GetMonsters(runType, level, pList), &MonsterDef::back);
}
