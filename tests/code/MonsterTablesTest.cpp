/*
 * Pins down the strength and health of monsters and the lists that GetMonsters, GetFrontMonsters
 * and GetBackMonsters build for a run type and level. The list functions fill the fixture's mList
 * and return a count, and Describe turns that many entries into text for comparison. The first
 * entry of each list has type 0, and the front and back lists keep it even though its strengths
 * are zero. League mode is read from the board, so its test has to make one first.
 */
#include "code/Board.h"
#include "code/MonsterTables.h"
#include "code/objects/GameObject.h"

#include "support/AssertCapture.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class MonsterTablesTest : public GameFixture
{
protected:
    // "type", or "type/front/back" with the strengths in quarters, per entry: a failure shows the
    // whole list.
    static std::vector<std::string> Describe(const MonsterDef* pList, int count, bool withStrengths = false)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < count; i++)
        {
            // Strengths are multiples of a quarter, so the cast to int loses nothing: 3.5 becomes
            // 14, and "36/14/14" is type 36 with 3.5 in front and at the back.
            std::string text = std::to_string(pList[i].type);
            if (withStrengths)
                text += "/" + std::to_string((int)(pList[i].front * 4)) + "/" + std::to_string((int)(pList[i].back * 4));
            texts.push_back(text);
        }
        return texts;
    }

    // Overwritten by each list call and not cleared in between, so only the first entries, up to
    // the returned count, mean anything.
    MonsterDef mList[MAX_MONSTERS];
};

TEST_F(MonsterTablesTest, StrengthsComeFromTheTableAndSubtype45DoublesThem)
{
    struct Case
    {
        int type, subtype;
        float front, back;
    } cases[] = {
        {GO_NONE, 0, 0, 0},           {GO_SKELETON, 0, 1, 1},      {GO_SKELETON_ARCHER, 0, 0, 2},
        {GO_SKELETON_SHIELD, 0, 1.25f, 1.25f}, {GO_SKELETON_KING, 0, 4, 0}, {GO_ORC_SPEAR, 44, 3.5f, 3.5f},
        {GO_BAT_GUY, 43, 6, 6},       {GO_ORC_WITCH, 0, 0, 6},     {GO_OGRE, 0, 12, 0},
        {GO_OOZE, 45, 12, 12},        {GO_ORC_WIZARD, 45, 0, 16},  {GO_LEAF_MONSTER, 0, 4, 4},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so an output that is left unwritten fails even where the expected
        // strength is 0.
        float front = -1, back = -1;
        MonsterGetStrength(c.type, c.subtype, &front, &back);
        // The expected values are exact in binary, so the floats can be compared without a
        // tolerance.
        EXPECT_EQ(front, c.front) << c.type << "/" << c.subtype;
        EXPECT_EQ(back, c.back) << c.type << "/" << c.subtype;
    }
    EXPECT_EQ(GetMonsterFrontStrength(GO_ORC_AXE), 6.0f);
    EXPECT_EQ(GetMonsterBackStrength(GO_ORC_AXE), 0.0f);
    float front, back;
    EXPECT_XASSERT(MonsterGetStrength(GO_SCARECROW, 0, &front, &back), "");
}

// 72 is three hearts of 24, and 336 is fourteen. The third argument picks the variant and must be
// 1, 2 or 3; the calls with 0 and 4 sit just outside that range and assert.
TEST_F(MonsterTablesTest, HealthIsHeartsByVariantTimes24)
{
    struct Case
    {
        int type, subtype, monsterType, health;
    } cases[] = {
        {GO_SKELETON_ARCHER, 0, 1, 24}, {GO_OGRE, 0, 3, 288},      {GO_OOZE, 45, 2, 336},
        {GO_SKELETON, 0, 2, 72},        {GO_SKELETON_KING, 0, 2, 168}, {GO_ORC_WIZARD, 0, 3, 240},
        {GO_LEAF_MONSTER, 0, 1, 24},    {GO_SNAKEDEUSA, 45, 1, 144},   {GO_BUNNY, 0, 3, 168},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonsterGetHP(c.type, c.subtype, c.monsterType), c.health) << c.type << "/" << c.monsterType;
    // For these types there is no health to look up: MonsterHasHearts says so, and MonsterGetHP
    // asserts, so a caller has to ask the first before using the second.
    for (int type : {26, 27, 28, 29, 30, 43, 45, 1, 58})
    {
        EXPECT_FALSE(MonsterHasHearts(type)) << type;
        EXPECT_XASSERT(MonsterGetHP(type, 0, 1), "");
    }
    EXPECT_XASSERT(MonsterGetHP(GO_SKELETON, 0, 0), "");
    EXPECT_XASSERT(MonsterGetHP(GO_SKELETON, 0, 4), "");
}

// Raising the level adds rows but does not sort them. Below the lowest row, at level 0, just the
// first entry is left.
TEST_F(MonsterTablesTest, TablesListTheTypesUpToTheLevelInRowOrder)
{
    struct Case
    {
        const char* label;
        int runType, level;
        std::vector<std::string> list;
    } cases[] = {
        {"table A at level 5: the duplicated bat guy row twice", 16, 5,
         {"0/0/0", "22/4/4", "24/5/5", "23/0/8", "37/24/24", "42/24/24", "37/24/24", "37/24/24"}},
        {"table A for run type 20", 20, 1, {"0/0/0", "22/4/4", "24/5/5"}},
        {"table B", 17, 3, {"0/0/0", "33/12/12", "36/14/14", "41/16/16", "36/14/14"}},
        {"table C", 15, 6, {"0/0/0", "33/12/12", "36/14/14", "35/24/0", "36/14/14", "38/0/24"}},
        {"table D for run type 14", 14, 2, {"0/0/0", "22/4/4", "24/5/5", "23/0/8"}},
        {"table D for run type 1 below every row", 1, 0, {"0/0/0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        int count = GetMonsters(c.runType, c.level, mList);
        EXPECT_EQ(Describe(mList, count, true), c.list);
    }
    // Run type 2 has no table and asserts here; in league mode the same call works, as the last
    // test shows.
    EXPECT_XASSERT(GetMonsters(2, 1, mList), "");
}

// Removal does not keep the order. At level 8 the front list drops 23 and moves the last entry,
// 39, into its slot; then it drops 38 and moves 48 in, which has no front strength either. The
// filled slot must therefore be tested again before moving on, or 48 would stay in the list.
TEST_F(MonsterTablesTest, FrontAndBackListsDropZeroStrengthsByMovingTheLastEntryIn)
{
    struct Case
    {
        const char* label;
        bool back;
        int level;
        std::vector<std::string> list;
    } cases[] = {
        {"the archer is last at level 2", false, 2, {"0", "22", "24"}},
        {"the ogre fills the archer's place; the wizard moved into the witch's is dropped too", false, 8,
         {"0", "22", "24", "39", "37", "46", "37", "37"}},
        {"the ogre has no back strength", true, 8, {"0", "22", "24", "23", "37", "46", "37", "37", "38", "48"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        int count = c.back ? GetBackMonsters(14, c.level, mList) : GetFrontMonsters(14, c.level, mList);
        EXPECT_EQ(Describe(mList, count), c.list);
    }
}

// Levels 2 and 3 are the two sides of the limit: at 2, run type 17 gets the early list instead of
// its own, and at 3 it is back to table B.
TEST_F(MonsterTablesTest, LeagueModeTakesTheFirstTableUpToLevel2)
{
    MakeBoard()->mLeagueMode = true;
    EXPECT_EQ(Describe(mList, GetMonsters(17, 2, mList)), (std::vector<std::string>{"0", "22", "24", "23"}));
    EXPECT_EQ(Describe(mList, GetMonsters(17, 3, mList)),
              (std::vector<std::string>{"0", "33", "36", "41", "36"}));
    // Any run type, even one without a table of its own.
    EXPECT_EQ(GetMonsters(2, 1, mList), 3);
}

} // namespace
