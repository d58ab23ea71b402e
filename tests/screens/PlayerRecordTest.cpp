/*
 * Checks how a player record is filled by Init, wound back by Reset and PlayerNewGame, equipped by
 * knight type, and read by slot. The shared state is the fixture's record: functions such as
 * PlayerNewGame take no record and work on the current player, while the tests read the result
 * through mpPlayer. Items are made by the doubles that SetUp installs, so an expected power is 100
 * plus the item level unless the game sets its own value afterwards. Slot numbers are written out
 * as literals, so a change to the record's layout of slots shows up here as a failure.
 */
#include "code/screens/Player.h"

#include "code/objects/GameObject.h"
#include "code/screens/Mission.h"

#include "PlayerTestItems.h"
#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{

// The record is the profile file's: a new one is all zero and not valid until initialised.
TEST(Player, NewRecordIsZeroAndNotValid)
{
    Player player;
    EXPECT_FALSE(player.IsValid());
    // Reading the object as raw bytes covers padding and fields not named here as well, so a
    // member that gets a non-zero default fails with its byte offset in the message.
    const uint8_t* pBytes = (const uint8_t*)&player;
    for (size_t i = 0; i < sizeof(Player); i++)
        ASSERT_EQ(pBytes[i], 0) << "byte " << i;
    player.mValidMarker = PLAYER_VALID_MARKER;
    EXPECT_TRUE(player.IsValid());
}

class PlayerTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        PlayerTestInstallItemRules();
    }

    // Quality 1 and no affixes are fixed here because default gear is plain. The level and power
    // are passed separately since the power does not follow from the level for the shield kid's
    // first gear. The trace names the slot, as the helper is called several times in a test.
    void ExpectItem(int slot, int type, int itemLevel, int power)
    {
        SCOPED_TRACE(slot);
        const GorbItem& item = mpPlayer->mSlots[slot];
        EXPECT_EQ(item.mGorbType, type);
        EXPECT_EQ(item.mQuality, 1);
        EXPECT_EQ(item.mNumAffixes, 0);
        EXPECT_EQ(item.mItemLevel, itemLevel);
        EXPECT_EQ(item.mPower, power);
    }

    int CountFilledSlots() const
    {
        int count = 0;
        for (const GorbItem& item : mpPlayer->mSlots)
            count += item.mGorbType != GORB_NONE;
        return count;
    }
};

TEST_F(PlayerTest, InitGivesTheRecordOfANewProfile)
{
    // Cleared first so that the check after Init proves that Init itself makes the record the
    // current one.
    gPlayer = nullptr;
    mpPlayer->Init();
    EXPECT_EQ(gPlayer, mpPlayer);
    EXPECT_TRUE(mpPlayer->IsValid());
    EXPECT_EQ(mpPlayer->mLevel, 1);
    EXPECT_EQ(mpPlayer->mHeartContainers, 3);
    EXPECT_EQ(mpPlayer->mTeamPlaced, 1);
    EXPECT_EQ(mpPlayer->mMapPlaceUnlocked[PLAYER_MAP_PLACE_FIELDS], 1);

    // The party: Dagger Kid, Bat Kid and Hammer Kid, each with default gear of item level 1.
    EXPECT_EQ(mpPlayer->mSlots[7].mGorbType, GORB_BAT_KID);
    EXPECT_EQ(mpPlayer->mSlots[8].mGorbType, GORB_DAGGER_KID);
    EXPECT_EQ(mpPlayer->mSlots[9].mGorbType, GORB_HAMMER_KID);
    // Power 101 is the double's 100 + item level 1, so it also proves that the stats were rolled
    // for level 1.
    ExpectItem(0, GORB_BAT, 1, 101);
    ExpectItem(2, GORB_BOXING_GLOVES, 1, 101);
    ExpectItem(4, GORB_HAMMER, 1, 101);
    for (int slot : {237, 238, 239})
        ExpectItem(slot, GORB_SPORT_ARMOR, 1, 101);

    // The shop: four entries, each with its display item.
    const ShopItem kStock[] = {{GORB_HEART_CONTAINER, 215, 100, 1, 0, 0},
                               {GORB_DIAMOND_CANDIES, 216, 200, 1, 0, 0},
                               {GORB_HERB_BAG, 217, 400, 1, 0, 0},
                               {GORB_HEALING_HEARTS, 218, 600, 1, 0, 0}};
    ASSERT_EQ(mpPlayer->mNumShopItems, 4);
    for (int i = 0; i < 4; i++)
    {
        SCOPED_TRACE(i);
        // The whole entry is compared bytewise, so each field of the stock must match, including
        // those that start at zero.
        EXPECT_EQ(memcmp(&mpPlayer->mShopItems[i], &kStock[i], sizeof(ShopItem)), 0);
        EXPECT_EQ(mpPlayer->mSlots[kStock[i].mSlot].mGorbType, kStock[i].mGorbType);
    }
    // Three kids, two pieces of gear for each and four shop display items make 13. The total
    // catches an item left in a slot that no line above looks at.
    EXPECT_EQ(CountFilledSlots(), 3 + 6 + 4);

    // The first quest at place 1, with the starter map of level 1.
    const WorldQuest& quest = mpPlayer->mWorldQuests[0];
    EXPECT_EQ(quest.questState, QS_OPEN);
    EXPECT_EQ(quest.mIndex, 0);
    EXPECT_EQ(quest.mRunType, 10);
    EXPECT_EQ(quest.mLevel, 1);
    EXPECT_EQ(quest.mKind, 0);
    EXPECT_EQ(quest.mBossType, 24);
    EXPECT_EQ(quest.mRewardType, 0);
    EXPECT_EQ(quest.mMapPlace, 1);
    // The expected list has one entry, so a second call fails as well as a missing one. The first
    // argument must be the address of the minimap inside this quest, which shows that the map is
    // built in place.
    EXPECT_EQ(DoubleCallTexts("Minimap2MakeStarterMap"),
              (std::vector<std::string>{"Minimap2MakeStarterMap(" + DoubleArgText(&quest.mMinimap) + ", 1)"}));
    for (int i = 1; i < MAX_WORLD_QUESTS; i++)
        EXPECT_EQ(mpPlayer->mWorldQuests[i].questState, QS_NONE);

    // The set drops duplicates, so its size of 3 means that no two missions share a type. Being
    // sorted, its first and last elements bound all the types to 1..MISSION_TYPE_COUNT.
    std::set<int> types;
    for (const Mission& mission : mpPlayer->mMissions)
    {
        EXPECT_EQ(mission.mState, MISSION_STATE_ACTIVE);
        EXPECT_EQ(mission.mProgress, 0);
        types.insert(mission.mType);
    }
    EXPECT_EQ(types.size(), 3u);
    EXPECT_GE(*types.begin(), 1);
    EXPECT_LE(*types.rbegin(), MISSION_TYPE_COUNT);
}

TEST_F(PlayerTest, ResetKeepsOnlyTheIdentity)
{
    // With every byte at 0x5A, a four-byte field that Reset leaves alone reads 0x5A5A5A5A, and a
    // field that it forgets to clear differs from the fresh record below.
    memset((void*)mpPlayer, 0x5A, sizeof(Player));
    strcpy(mpPlayer->mName, "Ada");
    mpPlayer->Reset();
    EXPECT_EQ(mpPlayer->mFileNumber, 0x5A5A5A5A);
    EXPECT_EQ(mpPlayer->mCreationTime, 0x5A5A5A5Au);
    EXPECT_STREQ(mpPlayer->mName, "Ada");

    // The reference record goes through the helper because a plain Init would leave gPlayer
    // pointing at this local.
    Player fresh;
    PlayerTestInitRecord(&fresh);
    // Missions are drawn anew; everything else behind the name is what Init gives.
    memcpy(fresh.mMissions, mpPlayer->mMissions, sizeof(fresh.mMissions));
    // The comparison runs from mPennies to the end of the record. Fields placed before mPennies
    // are outside it and need a check of their own, as the three above have.
    size_t kept = offsetof(Player, mPennies);
    EXPECT_EQ(memcmp((char*)&fresh + kept, (char*)mpPlayer + kept, sizeof(Player) - kept), 0);
}

TEST_F(PlayerTest, NewGameRestartsTheLeagueAndKeepsTheRest)
{
    mpPlayer->Init();
    // Each value set here differs from what a new profile has, so the checks after PlayerNewGame
    // can tell a field that was restarted from one that was kept.
    mpPlayer->mLevel = 7;
    mpPlayer->mCandy = 900;
    mpPlayer->mPennies = 40;
    mpPlayer->mHeartContainers = 6;
    mpPlayer->mLeagueRunActive = 1;
    mpPlayer->mIntroDone = 1;
    mpPlayer->mRunSteps[3] = 1234;
    mpPlayer->mHighestQuestLevel = 4;
    mpPlayer->mShopItems[1].mTimesBought = 3;
    mpPlayer->mSlots[40].mGorbType = GORB_BOW;
    mpPlayer->mSlots[230].mGorbType = GORB_HEALER_KID;
    Mission missions[NUM_MISSIONS];
    memcpy(missions, mpPlayer->mMissions, sizeof(missions));
    WorldQuest quest = mpPlayer->mWorldQuests[0];

    // This works on the current player, which the Init above has made mpPlayer.
    PlayerNewGame();
    EXPECT_EQ(mpPlayer->mLevel, 1);
    EXPECT_EQ(mpPlayer->mCandy, 0);
    EXPECT_EQ(mpPlayer->mPennies, 0);
    EXPECT_EQ(mpPlayer->mHeartContainers, 3);
    EXPECT_EQ(mpPlayer->mLeagueRunActive, 0);
    EXPECT_EQ(mpPlayer->mSlots[40].mGorbType, GORB_NONE);
    EXPECT_EQ(mpPlayer->mSlots[230].mGorbType, GORB_NONE);
    EXPECT_EQ(mpPlayer->mNumShopItems, 4);
    EXPECT_EQ(mpPlayer->mShopItems[1].mTimesBought, 0);
    // The same 13 items as after Init: the bow and the healer are gone and the starting set is
    // back.
    EXPECT_EQ(CountFilledSlots(), 3 + 6 + 4);
    EXPECT_EQ(mpPlayer->mIntroDone, 1);
    EXPECT_EQ(mpPlayer->mRunSteps[3], 1234);
    EXPECT_EQ(mpPlayer->mHighestQuestLevel, 4);
    EXPECT_EQ(memcmp(missions, mpPlayer->mMissions, sizeof(missions)), 0);
    EXPECT_EQ(memcmp(&quest, &mpPlayer->mWorldQuests[0], sizeof(quest)), 0);
}

TEST_F(PlayerTest, DefaultGearByKnightType)
{
    // One row for each knight type 1..5: the slot and type of its weapon and the type of its
    // armor. The armor slot is not listed because it follows from the type, 236 + 1 = 237 up to
    // 236 + 5 = 241.
    struct Case
    {
        int mKnightType;
        int mWeaponSlot;
        int mWeaponType;
        int mArmorType;
    } cases[] = {
        {1, 0, GORB_BAT, GORB_SPORT_ARMOR},           {2, 2, GORB_BOXING_GLOVES, GORB_SPORT_ARMOR},
        {3, 4, GORB_HAMMER, GORB_SPORT_ARMOR},        {4, 5, GORB_ANKH, GORB_SCIENCE_ARMOR},
        {5, 1, GORB_SHIELD, GORB_SPORT_ARMOR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mKnightType);
        PlayerGiveDefaultGearForKnight(c.mKnightType, 6);
        ExpectItem(c.mWeaponSlot, c.mWeaponType, 6, 106);
        ExpectItem(236 + c.mKnightType, c.mArmorType, 6, 106);
        EXPECT_EQ(PlayerGetDefaultArmorType(c.mKnightType), c.mArmorType);
    }
    // 0 and 6 are the nearest values outside the range 1..5, so both ends of the check are
    // covered.
    EXPECT_XASSERT(PlayerGiveDefaultGearForKnight(0, 1), "knightType");
    EXPECT_XASSERT(PlayerGiveDefaultGearForKnight(6, 1), "knightType");
}

// Level-1 gear of the shield kid starts at powers 7 and 6; a new kid of another type leaves a
// levelled shield kid's gear alone.
TEST_F(PlayerTest, OnlyTheShieldKidsLevelOneGearIsWeakened)
{
    // Level 5 gives the shield kid's gear power 105. If giving another kid level 1 gear weakened
    // it, the power would change in the loop below.
    PlayerGiveDefaultGearForKnight(KNIGHTTYPE_SHIELD, 5);
    for (int knightType : {1, 2, 3, 4})
    {
        PlayerGiveDefaultGearForKnight(knightType, 1);
        ExpectItem(1, GORB_SHIELD, 5, 105);
        ExpectItem(241, GORB_SPORT_ARMOR, 5, 105);
    }
    // Level 1 would roll 101 for both pieces; 7 and 6 show that the powers are set after the roll.
    PlayerGiveDefaultGearForKnight(KNIGHTTYPE_SHIELD, 1);
    ExpectItem(1, GORB_SHIELD, 1, 7);
    ExpectItem(241, GORB_SPORT_ARMOR, 1, 6);
}

TEST_F(PlayerTest, KnightTypesAreFoundInTheTeamAndOnTheBench)
{
    mpPlayer->mSlots[12].mGorbType = GORB_SHIELD_KID;
    mpPlayer->mSlots[229].mGorbType = GORB_HEALER_KID;
    mpPlayer->mSlots[236].mGorbType = GORB_DAGGER_KID;
    mpPlayer->mSlots[40].mGorbType = GORB_BAT_KID;       // the backpack does not count
    mpPlayer->mSlots[214].mGorbType = GORB_HAMMER_KID;   // nor does a waiting card
    EXPECT_TRUE(PlayerHasKnightType(KNIGHTTYPE_SHIELD));
    EXPECT_TRUE(PlayerHasKnightType(KNIGHTTYPE_HEAL));
    EXPECT_TRUE(PlayerHasKnightType(KNIGHTTYPE_DAGGER));
    EXPECT_FALSE(PlayerHasKnightType(KNIGHTTYPE_SWORD));
    // The hammer kid is in the record, at slot 214, so the false answer depends on where the card
    // lies and not on its being absent.
    EXPECT_FALSE(PlayerHasKnightType(KNIGHTTYPE_HAMMER));
}

TEST_F(PlayerTest, SlotAccessIsLimitedToTheRecord)
{
    // 246 is the highest slot that the installed rules give a knight: 241 + type 5.
    mpPlayer->mSlots[246].mGorbType = GORB_BOW;
    EXPECT_EQ(PlayerGetGorbTypeInSlot(246), GORB_BOW);
    // Comparing addresses shows that the caller gets the record's own item, so a write through the
    // pointer changes the player.
    EXPECT_EQ(PlayerGetGorbItemInSlot(0), &mpPlayer->mSlots[0]);
    // -1 and NUM_CHARACTER_SLOTS are the first values outside the range at either end.
    EXPECT_XASSERT(PlayerGetGorbItemInSlot(-1), "slot");
    EXPECT_XASSERT(PlayerGetGorbTypeInSlot(NUM_CHARACTER_SLOTS), "slot");
}

}   // namespace
