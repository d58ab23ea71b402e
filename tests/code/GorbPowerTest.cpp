/*
 * Checks the numbers behind gear: the power range of a type at a level, the rolls and expected
 * values taken from it, the slot where each type is worn, and what knights get from the gear they
 * wear. The range and slot tests need no game state and are plain tests. Those that roll items or
 * equip knights use the fixture, whose Equip fills a slot and returns the item so that a test can
 * set its power directly.
 */
#include "GorbFixture.h"

#include "code/GorbPower.h"
#include "code/screens/Player.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{

using GorbPowerTest = GorbFixture;

std::set<int> RolledPowers(int type, int itemLevel, int rolls)
{
    std::set<int> powers;
    for (int i = 0; i < rolls; i++)
    {
        // A fresh zeroed item for each roll means that a type without power reports 0 and not a
        // leftover. The level must be stored for such types too.
        GorbItem item = {};
        item.mGorbType = type;
        GorbRollStatsForItem(&item, itemLevel);
        EXPECT_EQ(item.mItemLevel, itemLevel);
        powers.insert(item.mPower);
    }
    return powers;
}

// From level 2 a weapon's low end is 9.1 * 1.15^(level - 1), and its high end is the next level's
// low end less 1: at level 2, 10.465 and 12.034 - 1 = 11.034. Level 1 is fixed at 8 to 9. Candy
// and hearts run one level behind, so hearts at 3 equal a bat at 2.
TEST(GorbPower, RangesGrowFifteenPercentALevel)
{
    struct Case
    {
        int type;
        int itemLevel;
        float lo;
        float hi;
    } cases[] = {
        {GORB_BAT, 1, 8.0f, 9.0f},          {GORB_SPORT_ARMOR, 1, 8.0f, 9.0f},   {GORB_CANDY, 1, 6.0f, 7.0f},
        {GORB_CANDY, 2, 8.0f, 9.0f},        {GORB_BAT, 2, 10.465f, 11.034f},     {GORB_BOW, 2, 10.465f, 11.034f},
        {GORB_HEALING_HEARTS, 3, 10.465f, 11.034f}, {GORB_SHIELD, 10, 32.012f, 35.813f},
        {GORB_SCIENCE_ARMOR, 10, 32.012f, 35.813f},
    };
    for (const Case& c : cases)
    {
        float lo = 0.0f, hi = 0.0f;
        GorbGetPowerRange(c.type, c.itemLevel, &lo, &hi);
        EXPECT_NEAR(lo, c.lo, 0.001f) << "type " << c.type << " at " << c.itemLevel;
        EXPECT_NEAR(hi, c.hi, 0.001f) << "type " << c.type << " at " << c.itemLevel;
    }
}

TEST_F(GorbPowerTest, WeaponsAndArmourButTheBowRollAPower)
{
    EXPECT_EQ(RolledPowers(GORB_BAT, 2, 500), (std::set<int>{10, 11}));
    // Powers are rounded to the nearest integer: 36 can appear although the range ends at 35.813,
    // while the bat above gets 10 from 10.465 and no 12 from 11.034.
    EXPECT_EQ(RolledPowers(GORB_ANKH, 10, 2000), (std::set<int>{32, 33, 34, 35, 36}));
    EXPECT_EQ(RolledPowers(GORB_SPORT_ARMOR, 1, 500), (std::set<int>{8, 9}));
    EXPECT_EQ(RolledPowers(GORB_BOW, 7, 20), (std::set<int>{0}));
    EXPECT_EQ(RolledPowers(GORB_CANDY, 7, 20), (std::set<int>{0}));
    GorbItem item = {};
    EXPECT_XASSERT(GorbRollStatsForItem(&item, 0), "aItemLevel > 0");
}

TEST(GorbPower, ExpectedPowersAreTheMiddleOfTheRange)
{
    EXPECT_FLOAT_EQ(GetExpectedPlayerAttackPower(1), 8.5f);
    // The range at level 10 is 32.012 to 35.813, whose middle is 33.91.
    EXPECT_NEAR(GetExpectedPlayerAttackPower(10), 33.91f, 0.005f);
    EXPECT_FLOAT_EQ(GetExpectedPlayerDefensePower(1), 8.5f);
    EXPECT_NEAR(GetExpectedPlayerDefensePower(10), 33.91f, 0.005f);
    EXPECT_FLOAT_EQ(GorbExpectedPower(1, GORB_HEALING_HEARTS), 6.5f);
    // Candy has a range but its expected power is 0, and types 37 and 38 give a flat 10 at level 5
    // instead of a middle.
    EXPECT_FLOAT_EQ(GorbExpectedPower(5, GORB_CANDY), 0.0f);
    EXPECT_FLOAT_EQ(GorbExpectedPower(5, 37), 10.0f);
    EXPECT_FLOAT_EQ(GorbExpectedPower(5, 38), 10.0f);
    EXPECT_XASSERT(GetExpectedPlayerAttackPower(0), "aPlayerLevel > 0");
    EXPECT_XASSERT(GetExpectedPlayerDefensePower(-1), "aPlayerLevel > 0");
    // Stored items carry any level: the top of the range is computed without an int overflow.
    EXPECT_GT(GorbExpectedPower(INT32_MAX, GORB_HEALING_HEARTS), 0.0f);
}

// Several types may share a slot, as 11 and 12 share 16, so a slot does not tell the type. A
// result of -1 means that the type is not worn anywhere.
TEST(GorbPower, EveryEquippableTypeHasItsSlot)
{
    struct Case
    {
        int type;
        int slot;
    } cases[] = {
        {20, 0},    {23, 1},    {22, 2},    {21, 4},    {24, 5},    {25, 6},    {11, 16},   {12, 16},
        {9, 17},    {10, 17},   {6, 18},    {55, 19},   {34, 20},   {36, 20},   {35, 22},   {51, 26},
        {56, 27},   {33, 33},   {38, 162},  {50, 162},  {37, 163},  {46, 163},  {42, 164},  {49, 164},
        {40, 165},  {48, 165},  {39, 166},  {47, 166},  {43, 167},  {44, 168},  {41, 169},  {45, 170},
        {15, 192},  {16, 192},  {53, 194},  {54, 195},  {52, 228},  {13, 248},  {14, 248},  {17, 249},
        {0, -1},    {2, -1},    {7, -1},    {18, -1},   {28, -1},   {32, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetEquipSlotForGorbType(c.type), c.slot) << "type " << c.type;
    // Each knight has slots of its own, so an armour type alone cannot name one; callers must ask
    // for the knight's slot instead.
    EXPECT_XASSERT(GetEquipSlotForGorbType(GORB_SPORT_ARMOR), "!GorbTypeIsArmor(aGorbType)");
}

TEST(GorbPower, KnightsHaveThreeSlotsAndKidCards)
{
    // Rows are knight types 1 to 5 and columns are slot kinds 1 to 3. The order is irregular:
    // knight 5 has slot 1 and card 30, so neither can be computed from the knight type.
    const int slots[5][3] = {{0, 237, 242}, {2, 238, 243}, {4, 239, 244}, {5, 240, 245}, {1, 241, 246}};
    const int kids[5] = {28, 29, 31, 32, 30};
    for (int knight = 1; knight <= 5; knight++)
    {
        SCOPED_TRACE(knight);
        for (int kind = 1; kind <= 3; kind++)
        {
            EXPECT_EQ(KnightGetGorbSlotType(knight, kind), slots[knight - 1][kind - 1]);
            EXPECT_EQ(KnightGetTypeFromSlotType(slots[knight - 1][kind - 1]), knight);
        }
        EXPECT_EQ(KnightTypeToKidGorbType(knight), kids[knight - 1]);
        EXPECT_EQ(GorbTypeToKnightType(kids[knight - 1]), knight);
    }
    // The card lookups answer 0 for a value outside their table, while the slot lookups below
    // assert.
    EXPECT_EQ(GorbTypeToKnightType(27), 0);
    EXPECT_EQ(KnightTypeToKidGorbType(6), 0);
    for (auto [knight, kind] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 4}})
        EXPECT_XASSERT(KnightGetGorbSlotType(knight, kind), "known");
    EXPECT_XASSERT(KnightGetTypeFromSlotType(3), "");
}

TEST_F(GorbPowerTest, KnightPowerIsTheirGearsOrSixWithout)
{
    EXPECT_FLOAT_EQ(KnightGetWeaponPower(KNIGHTTYPE_HAMMER), 6.0f);
    EXPECT_FLOAT_EQ(KnightGetArmorPower(KNIGHTTYPE_HAMMER), 6.0f);
    Equip(KNIGHTTYPE_HAMMER, GORB_SLOT_KIND_WEAPON, GORB_HAMMER, {})->mPower = 17;
    // A power of 3 is below the default of 6 and must still count: the default replaces missing
    // gear and is not a minimum.
    Equip(KNIGHTTYPE_HAMMER, GORB_SLOT_KIND_ARMOR, GORB_SPORT_ARMOR, {})->mPower = 3;
    EXPECT_FLOAT_EQ(KnightGetWeaponPower(KNIGHTTYPE_HAMMER), 17.0f);
    EXPECT_FLOAT_EQ(KnightGetArmorPower(KNIGHTTYPE_HAMMER), 3.0f);
    EXPECT_FLOAT_EQ(KnightGetWeaponPower(KNIGHTTYPE_SWORD), 6.0f);
}

TEST_F(GorbPowerTest, AKnightHasTheAffixesOfItsWeaponAndArmour)
{
    GameObject* pSword = AddKnight(GO_KNIGHT_SWORD);
    GorbItem* pWeapon = Equip(KNIGHTTYPE_SWORD, GORB_SLOT_KIND_WEAPON, GORB_BAT, {12, 31});
    Equip(KNIGHTTYPE_SWORD, GORB_SLOT_KIND_ARMOR, GORB_SPORT_ARMOR, {26});
    // The third slot is filled to show that its affix 33 is not searched.
    Equip(KNIGHTTYPE_SWORD, GORB_SLOT_KIND_THIRD, GORB_BAT, {33});
    pWeapon->mAffixes[2] = 34;      // not in use
    struct Case
    {
        int affix;
        bool has;
    } cases[] = {{12, true}, {31, true}, {26, true}, {33, false}, {34, false}, {1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(KnightHasAffix(pSword, c.affix), c.has) << "affix " << c.affix;

    // A record that was never checked cannot send the search past the six ids.
    pWeapon->mNumAffixes = 1000;
    // Id 34 lies at index 2, outside the count of 2 above but inside the six places that are now
    // searched.
    EXPECT_TRUE(KnightHasAffix(pSword, 34));
    // The ids and the count stay in the record, so the empty type alone must stop the search.
    pWeapon->mGorbType = GORB_NONE;
    EXPECT_FALSE(KnightHasAffix(pSword, 12)) << "an empty slot carries nothing";

    GameObject* pBarrel = mpBoard->CreateObjectOfType(GO_BARREL);
    EXPECT_XASSERT(KnightHasAffix(pBarrel, 12), "knightType != KNIGHTTYPE_NONE");
}

TEST_F(GorbPowerTest, AnyLiveKnightCanCarryTheAffix)
{
    AddKnight(GO_KNIGHT_SWORD);
    GameObject* pDagger = AddKnight(GO_KNIGHT_DAGGER);
    // Asking a barrel for an affix asserts in the test above, so the search over the board has to
    // pass over objects that are not knights.
    mpBoard->CreateObjectOfType(GO_SKELETON);
    EXPECT_FALSE(AnyKnightHasAffix(32));
    Equip(KNIGHTTYPE_DAGGER, GORB_SLOT_KIND_ARMOR, GORB_SCIENCE_ARMOR, {32});
    EXPECT_TRUE(AnyKnightHasAffix(32));
    // The armour stays equipped; only the object's flag changes the answer.
    pDagger->mRemove = 1;
    EXPECT_FALSE(AnyKnightHasAffix(32)) << "a knight on its way out is not counted";
}

}   // namespace
