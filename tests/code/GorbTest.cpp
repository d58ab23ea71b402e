/*
 * Checks item records from creation to use: the affix table and which types may carry which affix,
 * the random roll of affixes, upgrades earned by shop purchases, creation in the player's slots,
 * and the check applied to stored items. Random results are tested in two ways. Large samples from
 * the fixture's seeded gRandom must meet exactly the expected set or fall between bounds, and
 * where order matters a test reseeds and repeats the draws itself. Places that must not draw
 * compare the generator's next word before and after.
 */
#include "GorbFixture.h"

#include "code/Gorb.h"
#include "code/screens/Player.h"
#include "math/Rand.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

using GorbTest = GorbFixture;

// Collects the distinct ids over many rolls. Only the first count places are read, since the rest
// of ids is not part of the result.
std::set<int> RolledAffixes(int itemLevel, int itemType, int quality, int rolls)
{
    std::set<int> seen;
    for (int i = 0; i < rolls; i++)
    {
        int32_t ids[MAX_GORB_AFFIXES] = {};
        int count = GorbAffixRoll(itemLevel, itemType, quality, ids);
        for (int a = 0; a < count; a++)
            seen.insert(ids[a]);
    }
    return seen;
}

// A name does not identify an affix: Lifesteal is both 12 and 15, and Bash both 24 and 28. Code
// has to go by id.
TEST_F(GorbTest, EveryAffixIdHasOneRowAndRepeatedNamesDifferByText)
{
    struct Case
    {
        int id;
        const char* name;
        const char* text;
        const char* longText;
        int minItemLevel;
    } cases[] = {
        {0, "", "", "", 0},
        {1, "Empowered", "Double slash", "", 5},
        {7, "Knock Out", "Foes are stunned for a longer time",
         "Foes are stunned for 1 turn longer when they are knocked up by the Hammer.", 0},
        {12, "Lifesteal", "Attacks steal life", "", 5},
        {13, "Whacker", "50% more {special} damage", "", 5},
        {15, "Lifesteal", "{special} steals life", "", 5},
        {22, "Rejuvinate", "First {special} on each run fully heals you", "", 5},
        {24, "Bash", "First {special} on each run stuns foes", "", 5},
        {26, "Thorns", "Damages Attacking Foes", "Foes take {8H} reflected damage when they attack you.", 0},
        {28, "Bash", "Blocking stuns foes", "Foes in the front get stunned when you block.", 0},
        {29, "Thorns", "Reflects attacks when Blocking", "", 0},
        {30, "Shatter", "Blocking shatters frozen foes", "", 5},
        {31, "Toughness", "Extra Health", "You have {8H} extra health.", 0},
        {32, "Treasure Hunting", "Extra Gorb", "Foes drop more gorb", 0},
        {37, "Permafrost", "Cold effects last longer", "Chill or Freeze effects last twice as long.", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const GorbAffixDef* pDef = GorbAffixDefGet(c.id);
        ASSERT_NE(pDef, nullptr);
        EXPECT_EQ(pDef->mId, c.id);
        EXPECT_STREQ(pDef->mName, c.name);
        EXPECT_STREQ(pDef->mText, c.text);
        EXPECT_STREQ(pDef->mLongText, c.longText);
        EXPECT_EQ(pDef->mMinItemLevel, c.minItemLevel);
        EXPECT_EQ(pDef->mFlags, 0);
    }
    // Rows are gathered by address, so two ids that shared one row would make the set smaller than
    // the table.
    std::set<const GorbAffixDef*> rows;
    for (int id = 0; id <= MAX_AFFIX_ID; id++)
        rows.insert(GorbAffixDefGet(id));
    EXPECT_EQ(rows.size(), (size_t)NUM_GORB_AFFIX_DEFS);
    EXPECT_XASSERT(GorbAffixDefGet(38), "");
    EXPECT_XASSERT(GorbAffixDefGet(-1), "");
}

// This question ignores the item's level: a bat may have affix 1, though a roll offers it only
// from level 5. Types 2, 56 and 0 show that ids 31, 37 and 33 are not tied to gear.
TEST_F(GorbTest, AffixesBelongToTheirItemTypes)
{
    struct Case
    {
        int itemType;
        int id;
        bool allowed;
    } cases[] = {
        {20, 1, true},   {21, 1, false},  {22, 4, true},   {20, 6, false},  {21, 9, true},   {25, 10, true},
        {25, 23, true},  {26, 12, false}, {22, 13, true},  {23, 15, false}, {24, 24, false}, {22, 16, true},
        {21, 16, false}, {21, 20, true},  {22, 17, false}, {27, 25, true},  {23, 27, false}, {23, 28, true},
        {20, 30, false}, {2, 31, true},   {56, 37, true},  {0, 33, true},   {26, 21, false}, {20, 14, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemCanHaveAffix(c.itemType, c.id), c.allowed) << "type " << c.itemType << ", affix " << c.id;
    // Id 0 has a row in the table but is no affix, so asking about it asserts instead of answering
    // false.
    EXPECT_XASSERT(ItemCanHaveAffix(20, 0), "affixId >= 1");
    EXPECT_XASSERT(ItemCanHaveAffix(20, 38), "affixId <= MAX_AFFIX_ID");
}

// Seeded rolls meet every candidate and nothing else.
TEST_F(GorbTest, RolledAffixesComeFromTheCandidatesOfTypeAndLevel)
{
    // The candidates are the affixes allowed for the type whose minimum level is at most the
    // item's. The limit is inclusive: a bat at 3 lacks 12 and 13, which need level 5, and a bat at
    // 5 has them.
    struct Case
    {
        const char* label;
        int itemLevel;
        int itemType;
        int quality;
        std::set<int> candidates;
    } cases[] = {
        {"bat at 3", 3, 20, 4, {10, 14, 16, 17, 18, 19, 20, 21, 31, 32, 33, 34}},
        {"shield at 5", 5, 23, 4, {10, 11, 12, 21, 22, 23, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37}},
        {"bat at 5", 5, 20, 5, {1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                31, 32, 33, 34, 35, 36, 37}},
        {"armour at 1", 1, 26, 5, {25, 26, 27, 31, 32, 33, 34}},
        {"bow at 4", 4, 25, 4, {10, 21, 31, 32, 33, 34}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // With 2000 rolls over at most 25 candidates, missing one by chance is practically
        // impossible, so the sets can be compared exactly.
        EXPECT_EQ(RolledAffixes(c.itemLevel, c.itemType, c.quality, 2000), c.candidates);
    }
}

TEST_F(GorbTest, QualitiesGiveTheirAffixCounts)
{
    for (int quality = 4; quality <= 9; quality++)
        EXPECT_EQ(GorbQualityNumAffixes(quality), quality - 3);
    EXPECT_XASSERT(GorbQualityNumAffixes(3), "quality >= 4");
    EXPECT_XASSERT(GorbQualityNumAffixes(10), "quality <= 9");

    int32_t ids[MAX_GORB_AFFIXES] = {};
    // The next word is noted before the call; a single draw inside the roll would move the
    // generator on and change it.
    uint32_t next = GorbPeekNextRandom();
    EXPECT_EQ(GorbAffixRoll(9, 20, 1, ids), 0);
    EXPECT_EQ(GorbPeekNextRandom(), next) << "a plain item draws nothing";
    EXPECT_EQ(GorbAffixRoll(9, 20, 4, ids), 1);
    EXPECT_EQ(GorbAffixRoll(9, 20, 5, ids), 2);
    // The count is defined up to quality 9, but rolling takes only 4 and 5 above plain items.
    EXPECT_XASSERT(GorbAffixRoll(9, 20, 6, ids), "quality == 4 || quality == 5");
}

// The shuffle swaps place i with a draw from i to the end, then the first n are sorted.
TEST_F(GorbTest, TwoAffixesAreAPartialShuffleSortedById)
{
    // An armour at level 1 has the candidates 25, 26, 27, 31, 32, 33, 34.
    const std::vector<int> candidates = {25, 26, 27, 31, 32, 33, 34};
    // Many seeds are tried so that different pairs of swaps occur, including those that swap a
    // place with itself.
    for (uint32_t seed = 1; seed <= 200; seed++)
    {
        SCOPED_TRACE(seed);
        RandomSeed(&gRandom, seed);
        std::vector<int> expected = candidates;
        // The second draw starts at 1, so the affix chosen first stays chosen. If both draws are
        // 4, 32 goes to place 0 and 25 to place 4, then 25 comes to place 1, and sorting gives 25,
        // 32.
        for (int i = 0; i < 2; i++)
            std::swap(expected[i], expected[RandIntRange(i, (int)expected.size() - 1)]);
        std::sort(expected.begin(), expected.begin() + 2);

        // Seeding again makes the roll see the same draws. It must therefore make as many draws as
        // the loop above, with the same ranges and in the same order.
        RandomSeed(&gRandom, seed);
        int32_t ids[MAX_GORB_AFFIXES] = {};
        ASSERT_EQ(GorbAffixRoll(1, 26, 5, ids), 2);
        EXPECT_EQ(ids[0], expected[0]);
        EXPECT_EQ(ids[1], expected[1]);
        // Strictly less also rules out the same affix twice.
        EXPECT_LT(ids[0], ids[1]);
    }
}

TEST_F(GorbTest, AnItemWithoutEnoughCandidatesGetsNoAffix)
{
    DebugOutputCapture output;
    int32_t ids[MAX_GORB_AFFIXES] = {};
    uint32_t next = GorbPeekNextRandom();
    // Level -1 is below even the minimum of 0, which leaves no candidate for the two affixes
    // wanted. The roll then reports it and returns 0 without drawing or asserting.
    EXPECT_EQ(GorbAffixRoll(-1, 20, 5, ids), 0);
    EXPECT_NE(output.Text().find("There aren't affixes to put on this item."), std::string::npos);
    EXPECT_EQ(GorbPeekNextRandom(), next);
}

// Purchases from the shop upgrade items as they are made.
TEST_F(GorbTest, UpgradeRollsFollowTheShopPurchases)
{
    // The chances behind the bounds: 30 diamond purchases give about 30 %. For power-ups and
    // shields each purchase past the third adds 20 %, so 4 give 20 %, 5 give 40 % and 8 give 100
    // %. Candy depends on the purchases of another type, the other two on their own.
    struct Case
    {
        const char* label;
        int shopType;
        int timesBought;
        int itemType;
        int upgradedType;
        int lowest;     // upgrades of 10,000 items
        int highest;
    } cases[] = {
        {"no diamond purchase", 0, 0, GORB_CANDY, GORB_DIAMOND, 0, 0},
        {"30 diamond purchases", GORB_DIAMOND_CANDIES, 30, GORB_CANDY, GORB_DIAMOND, 2800, 3200},
        {"3 power-up purchases", GORB_WEAPON_POWERUPS, 3, GORB_WEAPON_POWERUPS, GORB_SUPER_WEAPON_POWERUPS, 0, 0},
        {"4 power-up purchases", GORB_WEAPON_POWERUPS, 4, GORB_WEAPON_POWERUPS, GORB_SUPER_WEAPON_POWERUPS, 1800, 2200},
        {"8 power-up purchases", GORB_WEAPON_POWERUPS, 8, GORB_WEAPON_POWERUPS, GORB_SUPER_WEAPON_POWERUPS, 10000, 10000},
        {"5 shield purchases", GORB_SHIELD_CHARGES, 5, GORB_SHIELD_CHARGES, GORB_FULL_SHIELD_CHARGES, 3800, 4200},
        {"hearts have no upgrade", GORB_HEALING_HEARTS, 9, GORB_HEALING_HEARTS, GORB_FULL_HEART, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Dropping the count forgets the previous case's record. With shop type 0 nothing is
        // added, the lookup finds null and no upgrade may happen.
        gPlayer->mNumShopItems = 0;
        if (c.shopType != 0)
            AddShopItem(c.shopType, c.timesBought);
        int upgrades = 0;
        for (int i = 0; i < 10000; i++)
        {
            GorbItem item;
            GorbItemInitOfType(c.itemType, &item);
            EXPECT_TRUE(item.mGorbType == c.itemType || item.mGorbType == c.upgradedType);
            upgrades += item.mGorbType == c.upgradedType ? 1 : 0;
        }
        // The bounds lie 200 to either side of the mean, at least four standard deviations (about
        // 46 for 30 % of 10,000), so a correct chance passes with room to spare.
        EXPECT_GE(upgrades, c.lowest);
        EXPECT_LE(upgrades, c.highest);
    }
}

TEST_F(GorbTest, InitialisationSetsTheRecordAndNothingElse)
{
    GorbItem item;
    // The record is filled with a pattern first, so a byte that initialisation leaves unset shows
    // up in the comparison below.
    memset(&item, 0xAB, sizeof(item));
    const int32_t ids[] = {12, 31};
    GorbItemInit(GORB_HAMMER, 5, 2, ids, &item);
    GorbItem expected = {};
    expected.mGorbType = GORB_HAMMER;
    expected.mQuality = 5;
    expected.mAffixes[0] = 12;
    expected.mAffixes[1] = 31;
    expected.mNumAffixes = 2;
    // All bytes are compared, so power, level and the four unused affix places must be zero as
    // well.
    EXPECT_EQ(memcmp(&item, &expected, sizeof(item)), 0);

    GorbItemInitOfType(GORB_BLUE_KEY, &item);
    EXPECT_EQ(item.mGorbType, GORB_BLUE_KEY);
    EXPECT_EQ(item.mQuality, GORB_QUALITY_PLAIN);
    EXPECT_EQ(item.mNumAffixes, 0);

    GorbItemInitPoisonPotion(&item);
    EXPECT_EQ(item.mGorbType, GORB_POISON_POTION);
    EXPECT_EQ(item.mQuality, GORB_QUALITY_PLAIN) << "only the type is set";
    // The count is checked against the six places of a record, and ids here holds only two, so the
    // assertion must come before any copying.
    EXPECT_XASSERT(GorbItemInit(GORB_BAT, 4, 7, ids, &item), "numAffixes <= MAX_GORB_AFFIXES");
}

TEST_F(GorbTest, CreatedItemsLandInTheirSlotsRolledForTheirLevel)
{
    // The slot follows from the type, and without a level given the item is rolled for level 1,
    // where weapons get 8 or 9.
    GorbItem* pGloves = GorbCreateEquipped(GORB_BOXING_GLOVES);
    ASSERT_EQ(pGloves, &gPlayer->mSlots[2]);
    EXPECT_EQ(pGloves->mGorbType, GORB_BOXING_GLOVES);
    EXPECT_EQ(pGloves->mItemLevel, 1);
    EXPECT_TRUE(pGloves->mPower == 8 || pGloves->mPower == 9);

    GorbItem* pKey = GorbCreateInSlot(GORB_BLUE_KEY, 40);
    EXPECT_EQ(pKey, &gPlayer->mSlots[40]);
    const int32_t ids[] = {33};
    // Armour needs its slot named, because the type alone does not give one. Slot 240 is one of
    // knight 4's.
    GorbItem* pArmor = GorbCreate(GORB_SCIENCE_ARMOR, 240, 4, 1, ids, 10);
    ASSERT_EQ(pArmor, &gPlayer->mSlots[240]);
    EXPECT_EQ(pArmor->mAffixes[0], 33);
    // At level 10 the range 32.012 to 35.813 rounds to 32 to 36.
    EXPECT_GE(pArmor->mPower, 32);
    EXPECT_LE(pArmor->mPower, 36);
}

// Bags of candy, golden chests and the herb bag go to slots past the player's, which the hub
// consumes on landing: creating one there touches no slot.
TEST_F(GorbTest, CreatingWhereNoPlayerSlotIsTouchesNothing)
{
    // The copy is taken before the failing calls and compared byte by byte after them, so the slot
    // has to be checked before anything is written.
    Player before = *gPlayer;
    for (int type : {GORB_BAG_OF_CANDY, GORB_GOLDEN_CHEST, GORB_HERB_BAG, GORB_BAT_KID})
    {
        SCOPED_TRACE(type);
        // One assertion covers both failures: a type with no slot, and a type whose slot number
        // lies past the player's array.
        EXPECT_XASSERT(GorbCreateEquipped(type), "slot != GORBSLOT_NONE && slot < NUM_CHARACTER_SLOTS");
    }
    // NUM_CHARACTER_SLOTS is the first index past the end, the tightest case for the check.
    EXPECT_XASSERT(GorbCreateInSlot(GORB_BAT, NUM_CHARACTER_SLOTS), "slot < NUM_CHARACTER_SLOTS");
    EXPECT_EQ(memcmp(&before, gPlayer, sizeof(Player)), 0);
}

TEST_F(GorbTest, TheBackpackIsSearchedInOrder)
{
    EXPECT_EQ(FindEmptyBackpackSlot(), PLAYER_SLOT_BAG_FIRST);
    gPlayer->mSlots[33].mGorbType = GORB_MAP_TENT;
    // Filling up to 49 makes 50 the lowest free slot, which shows that the search goes upwards and
    // returns the first gap.
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot < 50; slot++)
        gPlayer->mSlots[slot].mGorbType = GORB_CANDY;
    EXPECT_EQ(FindEmptyBackpackSlot(), 50);
    for (int slot = 50; slot <= PLAYER_SLOT_BAG_LAST; slot++)
        gPlayer->mSlots[slot].mGorbType = GORB_CANDY;
    // A full backpack gives -1, so callers must test the result before using it as an index.
    EXPECT_EQ(FindEmptyBackpackSlot(), -1) << "slot 162 is not in the backpack";
}

TEST_F(GorbTest, CurrenciesAndBerriesHaveTheirValues)
{
    // Values are counted in candies: a diamond is worth 10 and a bag 100.
    for (auto [type, candy] : {std::pair{GORB_CANDY, 1}, {GORB_DIAMOND, 10}, {GORB_BAG_OF_CANDY, 100}})
    {
        GorbItem item = {};
        item.mGorbType = type;
        EXPECT_EQ(GorbGetCandyValue(&item), candy);
    }
    for (auto [type, mana] : {std::pair{GORB_MANA_BERRIES, 1}, {GORB_SUPER_MANA_BERRIES, 3}})
    {
        GorbItem item = {};
        item.mGorbType = type;
        EXPECT_EQ(GorbGetManaValue(&item), mana);
    }
    GorbItem penny = {};
    penny.mGorbType = GORB_PENNY;
    // A penny is neither candy nor mana. Both functions assert instead of returning 0, so callers
    // must sort by type first.
    EXPECT_XASSERT(GorbGetCandyValue(&penny), "");
    EXPECT_XASSERT(GorbGetManaValue(&penny), "");
}

TEST(GorbTypes, TheBackpackTakesWhatTheHubDoesNotConsume)
{
    // Only the exceptions are listed. A new type up to MAX_GORB_TYPE is expected in the backpack
    // unless it is added here, so adding one forces a decision.
    std::set<int> notInBackpack = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 18, 19, 28, 29, 30, 31, 32, 33};
    for (int type = 1; type <= MAX_GORB_TYPE; type++)
        EXPECT_EQ(GorbTypeGoesInBackpack(type), notInBackpack.count(type) == 0) << "type " << type;
}

// Items from a save are outside input: the check names the first thing that is wrong.
TEST(GorbItemCheck, StoredItemsAreCheckedBeforeUse)
{
    // Each case starts from a zeroed record, which is itself sound as an empty slot, so the reason
    // can only come from what the case changes.
    struct Case
    {
        const char* label;
        std::function<void(GorbItem*)> change;
        const char* reason;     // null: sound
    } cases[] = {
        {"empty slot", [](GorbItem*) {}, nullptr},
        {"last type, six affixes",
         [](GorbItem* p) {
             // This is the largest sound record: last type, full count, and the lowest and highest
             // ids. Id 37 appears five times, so repeated affixes are accepted.
             p->mGorbType = 56;
             p->mNumAffixes = 6;
             for (int i = 0; i < 6; i++)
                 p->mAffixes[i] = i == 0 ? 1 : 37;
         },
         nullptr},
        {"quality 10", [](GorbItem* p) { p->mQuality = 10; }, nullptr},
        {"unused ids are not read",
         [](GorbItem* p) {
             // Only the first mNumAffixes ids are examined, so 999 in the second place does no
             // harm.
             p->mNumAffixes = 1;
             p->mAffixes[0] = 31;
             p->mAffixes[1] = 999;
         },
         nullptr},
        {"type 57", [](GorbItem* p) { p->mGorbType = 57; }, "item type is not 0..56"},
        {"negative type", [](GorbItem* p) { p->mGorbType = -1; }, "item type is not 0..56"},
        {"quality 11", [](GorbItem* p) { p->mQuality = 11; }, "quality is not 0..10"},
        {"negative quality", [](GorbItem* p) { p->mQuality = -1; }, "quality is not 0..10"},
        {"seven affixes", [](GorbItem* p) { p->mNumAffixes = 7; }, "affix count is not 0..6"},
        {"negative count", [](GorbItem* p) { p->mNumAffixes = -1; }, "affix count is not 0..6"},
        {"affix 0 in use",
         [](GorbItem* p) {
             // The count is 2 but only the first id is set; the second is still 0, which is not
             // allowed for an affix in use.
             p->mNumAffixes = 2;
             p->mAffixes[0] = 5;
         },
         "affix id is not 1..37"},
        {"affix 38 in use",
         [](GorbItem* p) {
             p->mNumAffixes = 1;
             p->mAffixes[0] = 38;
         },
         "affix id is not 1..37"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GorbItem item = {};
        c.change(&item);
        const char* pReason = GorbItemCheck(&item);
        if (c.reason == nullptr)
            EXPECT_EQ(pReason, nullptr) << pReason;
        else
            EXPECT_STREQ(pReason, c.reason);
    }
}

}   // namespace
