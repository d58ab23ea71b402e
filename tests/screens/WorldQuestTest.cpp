/*
 * Checks the world map's quests from their tables up to their generation: places, boss
 * definitions, difficulty, unlocks, refresh, levels, rewards and bosses. Tests set up the player's
 * quest records, unlock flags, party slots and highest level by hand, call a WorldScreen method or
 * a lookup function, and read the records back. All of it works on the one player of the fixture,
 * so looping tests clear the arrays a case depends on before filling them again. Where gRandom
 * decides, a fixed seed makes the outcome repeatable.
 */
#include "code/screens/WorldQuest.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/GorbPower.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "code/screens/WorldScreen.h"
#include "math/Rand.h"
#include "math/Random.h"
#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <string>
#include <vector>

namespace
{

class WorldQuestTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpBoard = MakeQuietBoard();
        // The screen belongs to the board, so the fixture only borrows it.
        mpScreen = mpBoard->mWorldScreen;
    }

    // A quest in record i at the place, as the map would have made it.
    WorldQuest* PutQuest(int i, int placeId, int level, int state = QS_OPEN, int age = 0)
    {
        // Writes six fields and leaves the rest, such as the reward, as the record had them, so
        // loops clear the records first. The returned pointer leads into the player's own array,
        // and a caller can use it to add a reward.
        WorldQuest& quest = mpPlayer->mWorldQuests[i];
        quest.questState = state;
        quest.mMapPlace = placeId;
        quest.mLevel = level;
        quest.mAge = age;
        quest.mIndex = i;
        quest.mBossType = GO_BAT_GUY;
        return &quest;
    }

    // The fields and the tower are not in the list because they do not hang on these flags: the
    // fields are open from the start and the tower goes by the highest level.
    void Unlock()
    {
        for (int id : {MAP_PLACE_WOODS, MAP_PLACE_CAVES, MAP_PLACE_LAKE})
            mpPlayer->mMapPlaceUnlocked[id] = 1;
    }

    void GiveKids(std::initializer_list<int> knightTypes)
    {
        // Fills the team slots from the first one on and does not empty the slots after the list.
        // A shorter party after a longer one would keep some old kids unless the slots are cleared
        // before.
        int slot = PLAYER_SLOT_TEAM_FIRST;
        for (int knightType : knightTypes)
            mpPlayer->mSlots[slot++].mGorbType = KnightTypeToKidGorbType(knightType);
    }

    Board* mpBoard = nullptr;
    WorldScreen* mpScreen = nullptr;
};

TEST_F(WorldQuestTest, MapPlacesAreFoundByIdAndAnUnknownIdIsRefused)
{
    const MapPlace* pTower = GetMapPlace(MAP_PLACE_TOWER);
    EXPECT_STREQ(pTower->mName, "BOSS\rTOWER");
    EXPECT_EQ(pTower->mX, 530.0f);
    EXPECT_EQ(pTower->mMarkerKind, 7);
    EXPECT_STREQ(FindMapPlace(PLAYER_MAP_PLACE_FIELDS)->mName, "Fields");
    // The two lookups differ on an unknown id: FindMapPlace answers null, while GetMapPlace treats
    // it as a broken precondition and asserts.
    EXPECT_EQ(FindMapPlace(3), nullptr);
    EXPECT_EQ(FindMapPlace(0), nullptr);
    EXPECT_XASSERT(GetMapPlace(3), "pPlace != nullptr");
}

TEST_F(WorldQuestTest, BossDefinitionsAreFoundByMonsterTypeWhateverTheVariant)
{
    struct Case
    {
        const char* mLabel;
        int mType;
        int mVariant;
        const char* mName;
        const char* mTitle;
        // The address of the global, so the image is read when the case runs and not when the
        // table is built.
        XAsset** mpImage;
        std::vector<std::string> mAbilities;
        std::vector<std::string> mQuote;
    };
    // The batmaster row asks for variant 43 and still gets the ordinary definition. The last row
    // has a quote of a single line with no attribution, so a caller must go by the count and not
    // expect two lines.
    const Case cases[] = {
        {"the star keeps its own attribution", GO_STAR_WUBBET, 0, "STARBLO", "THE FALLEN",
         &gTex_monster_star_wubbet_star_wubbet,
         {"- Laser Eyebeam", "- Little white dots that will mess you up"},
         {"Starblo was never meant to see the light of day", "- The Night Sky"}},
        {"the first batmaster row answers every variant", GO_BAT_GUY, 43, "NIGHTDOOM", "THE BATMASTER",
         &gTex_bossimage_batmaster_with_bat,
         {"- Pet Bat", "- Gets Angry when Bat Dies"},
         {"This Bat is my only Friend", "- The Batmaster"}},
        {"a quoted line keeps its quote marks", GO_ORC_WIZARD, 0, "KURO", "THE ARCHETYPAL MAGE",
         &gTex_bossimage_wizard,
         {"- Channels a giant fireball"},
         {"\"I swear I've seen that guy somewhere before\"", "- Everyone"}},
        {"the scarecrow borrows the bunny's lines", GO_SCARECROW, 0, "ROSS", "THE SCARECROW",
         &gTex_bossimage_bunny,
         {"- Vicious Bunny", "- Eats a carrot to heal"},
         {"AAAARRRRRGGGGGHHHH!", "- Aaaarrrrrggggghhhh"}},
        {"the last armoured orc row", GO_TURTLE, 0, "SCALES", "THE ARMORED ORC", &gTex_bossimage_ogre,
         {"- Reforms from Ooze droplets", "- Droplets explode into poisonous clouds"},
         {"\"Ogres aren't known for their creativity, particularly with names\""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Everything but the type and the variant stays zero, as these two alone are meant to
        // choose the definition.
        WorldQuest quest = {};
        quest.mBossType = c.mType;
        quest.mBossVariant = c.mVariant;
        EXPECT_STREQ(WorldQuestGetBossName(&quest).CStr(), c.mName);
        EXPECT_STREQ(WorldQuestGetBossTitle(&quest).CStr(), c.mTitle);
        EXPECT_EQ(WorldQuestGetBossImage(&quest), *c.mpImage);
        EXPECT_EQ(BossDefGetImage(c.mType, c.mVariant), *c.mpImage);
        // A value no call would give, so a count that was not written cannot pass for a real one.
        int count = -1;
        const char* const* pLines = WorldQuestGetBossAbilities(&quest, &count);
        // The lines are an array of count pointers; the vector copies them as strings so that the
        // texts are compared and not the addresses.
        EXPECT_EQ(std::vector<std::string>(pLines, pLines + count), c.mAbilities);
        pLines = WorldQuestGetBossQuote(&quest, &count);
        EXPECT_EQ(std::vector<std::string>(pLines, pLines + count), c.mQuote);
    }
    // The definition returned for variant 42 is the row of variant 0: the type was matched and the
    // variant ignored.
    EXPECT_EQ(BossDefGet(GO_BAT_GUY, 42)->mVariant, 0);
}

TEST_F(WorldQuestTest, EveryQuestBossHasADefinitionAndOtherMonstersHaveNone)
{
    for (int type : {24, 25, 26, 27, 31, 32, 34, 35, 37, 38, 39, 41, 42, 44, 47, 48})
        EXPECT_TRUE(BossDefExists(type)) << type;
    // Values from the gaps in the list above, such as 33 and 36, and from beyond both its ends.
    for (int type : {0, 1, 33, 36, 43, 45, 46, 49})
    {
        EXPECT_FALSE(BossDefExists(type)) << type;
        // Asking for the image of a type without a definition is allowed and gives null, unlike
        // BossDefGet, which asserts.
        EXPECT_EQ(BossDefGetImage(type, 0), nullptr) << type;
    }
    EXPECT_XASSERT(BossDefGet(GO_ORC, 0), "pDef != nullptr");
}

TEST_F(WorldQuestTest, MinimapDifficultyFallsWithTheLevel)
{
    // Indexed by level: 2 for levels 0 and 1, 1 for levels 2 to 4, and 0 from level 5 on.
    const int expected[] = {2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    for (int level = 0; level <= 10; level++)
    {
        WorldQuest quest = {};
        quest.mLevel = level;
        EXPECT_EQ(WorldQuestGetMinimapDifficulty(&quest), expected[level]) << "level " << level;
    }
}

TEST_F(WorldQuestTest, PlacesShowAndOpenByUnlocksAndTheHighestLevel)
{
    struct Case
    {
        const char* mLabel;
        int mHighest;
        bool mUnlocked;
        bool mUnlockAll;
        int mId;
        bool mVisible;
        bool mOpen;
    };
    // Showing and opening are separate: the tower shows at highest level 0 but opens only from 6,
    // unless mUnlockAll is set. The woods do neither before their unlock. Ids 3 and 0 stay hidden
    // and shut even with everything unlocked.
    const Case cases[] = {
        {"the fields from the start", 0, false, false, PLAYER_MAP_PLACE_FIELDS, true, true},
        {"the tower shows from the start", 0, false, false, MAP_PLACE_TOWER, true, false},
        {"the tower stays shut at 5", 5, true, false, MAP_PLACE_TOWER, true, false},
        {"the tower opens at 6", 6, true, false, MAP_PLACE_TOWER, true, true},
        {"the woods wait for their unlock", 3, false, false, MAP_PLACE_WOODS, false, false},
        {"the lake once unlocked", 0, true, false, MAP_PLACE_LAKE, true, true},
        {"the developer's unlock opens the tower", 0, false, true, MAP_PLACE_TOWER, true, true},
        {"id 3 has no place", 9, true, true, 3, false, false},
        {"id 0 is never a place", 9, true, true, 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        mpPlayer->mHighestQuestLevel = c.mHighest;
        // Unlock only ever sets flags, so those of the previous case have to be cleared here.
        memset(mpPlayer->mMapPlaceUnlocked, 0, sizeof(mpPlayer->mMapPlaceUnlocked));
        if (c.mUnlocked)
            Unlock();
        mpScreen->mUnlockAll = c.mUnlockAll;
        EXPECT_EQ(mpScreen->IsMapPlaceVisible(MAP_PLACE_PAGE_WORLD, c.mId), c.mVisible);
        EXPECT_EQ(mpScreen->IsMapPlaceOpen(c.mId), c.mOpen);
        // The same place is asked for on another page, where it must not show, whatever the
        // unlocks say.
        EXPECT_FALSE(mpScreen->IsMapPlaceVisible(1, c.mId));
    }
}

TEST_F(WorldQuestTest, AFreshProfileGetsTheFieldsAndTowerQuests)
{
    mpScreen->RefreshQuests();
    const WorldQuest* pFields = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
    const WorldQuest* pTower = WorldQuestAtMapPlace(MAP_PLACE_TOWER);
    // Both pointers are followed below, so a missing quest has to end the test here.
    ASSERT_NE(pFields, nullptr);
    ASSERT_NE(pTower, nullptr);
    EXPECT_EQ(pFields->mIndex, 0);
    EXPECT_EQ(pTower->mIndex, 1);
    EXPECT_EQ(WorldQuestGetByIndex(1), pTower);
    // Only two records are in use; an index without an active quest gives null.
    EXPECT_EQ(WorldQuestGetByIndex(2), nullptr);
    EXPECT_EQ(WorldQuestAtMapPlace(MAP_PLACE_WOODS), nullptr);
    EXPECT_EQ(pFields->mLevel, 1);
    EXPECT_EQ(pFields->mKind, WORLD_QUEST_KIND_ORDINARY);
    EXPECT_EQ(pFields->mRunType, 14);
    EXPECT_EQ(pTower->mLevel, 10);
    EXPECT_EQ(pTower->mKind, WORLD_QUEST_KIND_TOWER);
    EXPECT_EQ(pTower->mBossType, GO_SCARECROW);
    EXPECT_EQ(pTower->mRewardType, GORB_GOLDEN_CHEST);
    EXPECT_TRUE(WorldQuestOffersReward(GORB_GOLDEN_CHEST));
    // The expected texts hold the address of each quest's own mMinimap, so they also prove that
    // the maps were built into the player's records. The fields get a generated map, the tower a
    // single-boss map, in that order.
    EXPECT_EQ(CallsOf({"Minimap2Generate", "Minimap2MakeSingleBossMap"}),
              (std::vector<std::string>{
                  "Minimap2Generate(" + DoubleArgumentsText(&pFields->mMinimap, 14, 2, 1, pFields->mBossType,
                                                            pFields->mRewardType) + ")",
                  "Minimap2MakeSingleBossMap(" + DoubleArgumentsText(&pTower->mMinimap, 10, 27, 14) + ")"}));
    // The tower's quest arrives without the new-quest blink.
    EXPECT_EQ(mpScreen->mNewQuest[PLAYER_MAP_PLACE_FIELDS], 1);
    EXPECT_EQ(mpScreen->mNewQuest[MAP_PLACE_TOWER], 0);
    // The caves need a completed quest first, which a fresh profile does not have.
    EXPECT_FALSE(mpPlayer->mMapPlaceUnlocked[MAP_PLACE_CAVES]);
}

TEST_F(WorldQuestTest, TheFirstCompletedQuestUnlocksThreePlacesAtTheNextRefresh)
{
    mpScreen->RefreshQuests();
    // Completing the quest unlocks nothing by itself; the flags are set by the refresh below.
    mpPlayer->mWorldQuests[0].questState = QS_COMPLETED;
    mpPlayer->mHighestQuestLevel = 1;
    // The first refresh has marked the fields as new. Without this the last check would see that
    // old mark and not what the second refresh did.
    memset(mpScreen->mNewQuest, 0, sizeof(mpScreen->mNewQuest));
    mpScreen->RefreshQuests();
    for (int id : {MAP_PLACE_WOODS, MAP_PLACE_CAVES, MAP_PLACE_LAKE})
    {
        EXPECT_TRUE(mpPlayer->mMapPlaceUnlocked[id]) << id;
        ASSERT_NE(WorldQuestAtMapPlace(id), nullptr) << id;
    }
    EXPECT_EQ(WorldQuestAtMapPlace(MAP_PLACE_WOODS)->mRunType, 15);
    EXPECT_EQ(WorldQuestAtMapPlace(MAP_PLACE_CAVES)->mRunType, 14);
    // The woods get their quest quietly; caves and lake blink.
    EXPECT_EQ(mpScreen->mNewQuest[MAP_PLACE_WOODS], 0);
    EXPECT_EQ(mpScreen->mNewQuest[MAP_PLACE_CAVES], 1);
    EXPECT_EQ(mpScreen->mNewQuest[MAP_PLACE_LAKE], 1);
    // The completed quest is at the highest level and not yet a run old: it stays.
    EXPECT_EQ(mpPlayer->mWorldQuests[0].questState, QS_COMPLETED);
    EXPECT_EQ(mpScreen->mNewQuest[PLAYER_MAP_PLACE_FIELDS], 0);
}

TEST_F(WorldQuestTest, RefreshReplacesOnlyStaleQuestsAndNeverLevelsNineAndTen)
{
    struct Case
    {
        const char* mLabel;
        int mLevel;
        int mState;
        int mAge;
        int mHighest;
        bool mReplaced;
    };
    // A completed quest at the highest level stays at age 1 and goes at age 2; below the highest
    // level it goes at age 0. An open quest goes only when it is both below the highest level and
    // at least one run old. Levels 9 and 10 stay at age 5 in either state.
    const Case cases[] = {
        {"completed at the highest level, one run old", 3, QS_COMPLETED, 1, 3, false},
        {"completed at the highest level, two runs old", 3, QS_COMPLETED, 2, 3, true},
        {"completed below the highest level", 2, QS_COMPLETED, 0, 3, true},
        {"open below the highest level, not yet aged", 2, QS_OPEN, 0, 3, false},
        {"open below the highest level, aged", 2, QS_OPEN, 1, 3, true},
        {"open at the highest level however old", 3, QS_OPEN, 7, 3, false},
        {"level 9 completed long ago", 9, QS_COMPLETED, 5, 10, false},
        {"level 10 open and aged", 10, QS_OPEN, 5, 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The cast tells the compiler that clearing a class type byte by byte is intended.
        memset((void*)mpPlayer->mWorldQuests, 0, sizeof(mpPlayer->mWorldQuests));
        mpPlayer->mHighestQuestLevel = c.mHighest;
        Unlock();
        PutQuest(0, PLAYER_MAP_PLACE_FIELDS, c.mLevel, c.mState, c.mAge);
        int i = 1;
        // The other four places get level 10 quests, which a refresh leaves alone, so a call of
        // Minimap2Generate can come only from record 0.
        for (int id : {MAP_PLACE_WOODS, MAP_PLACE_CAVES, MAP_PLACE_LAKE, MAP_PLACE_TOWER})
            PutQuest(i++, id, 10);
        DoubleReset();
        mpScreen->RefreshQuests();
        EXPECT_EQ(DoubleCount("Minimap2Generate"), c.mReplaced ? 1 : 0);
        // A replaced quest is open again in the same record and at the same place, which is why
        // the state can be read from record 0 in both outcomes.
        EXPECT_EQ(mpPlayer->mWorldQuests[0].questState, c.mReplaced ? QS_OPEN : c.mState);
        EXPECT_EQ(mpPlayer->mWorldQuests[0].mMapPlace, PLAYER_MAP_PLACE_FIELDS);
    }
}

TEST_F(WorldQuestTest, TheNextLevelIsTheLowestNotOfferedFromTheHighest)
{
    struct Case
    {
        const char* mLabel;
        int mHighest;
        std::vector<std::pair<int, int>> mQuests;   // {place, level}
        bool mUnlocked;
        int mExpected;
    };
    const int fields = PLAYER_MAP_PLACE_FIELDS;
    // The search starts at the highest level, but not below 1, and takes the first level no open
    // place offers: from 2 with 2, 3 and 4 taken it gives 5. In the locked row the woods hold
    // level 1, yet 1 is still the answer. From 7, the offers of 1 and 2 do not matter and 7 is
    // free.
    const Case cases[] = {
        {"levels 2, 3 and 4 offered from 2", 2, {{fields, 2}, {MAP_PLACE_WOODS, 3}, {MAP_PLACE_CAVES, 4}}, true, 5},
        {"nothing offered on a fresh profile", 0, {}, false, 1},
        {"a gap below is taken", 1, {{fields, 2}, {MAP_PLACE_LAKE, 3}}, true, 1},
        {"a locked place's level does not count", 0, {{MAP_PLACE_WOODS, 1}}, false, 1},
        {"everything up to 8 offered", 5,
         {{fields, 5}, {MAP_PLACE_WOODS, 6}, {MAP_PLACE_CAVES, 7}, {MAP_PLACE_LAKE, 8}}, true, 9},
        {"levels below the highest are not offered again", 7, {{fields, 1}, {MAP_PLACE_LAKE, 2}}, true, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        memset((void*)mpPlayer->mWorldQuests, 0, sizeof(mpPlayer->mWorldQuests));
        memset(mpPlayer->mMapPlaceUnlocked, 0, sizeof(mpPlayer->mMapPlaceUnlocked));
        if (c.mUnlocked)
            Unlock();
        mpPlayer->mHighestQuestLevel = c.mHighest;
        for (size_t i = 0; i < c.mQuests.size(); i++)
            PutQuest((int)i, c.mQuests[i].first, c.mQuests[i].second);
        // Record 5 lies beyond the four records a case can fill. The tower's level 10 is present
        // in every case, as on a real map.
        PutQuest(5, MAP_PLACE_TOWER, 10);
        EXPECT_EQ(mpScreen->GetNextQuestLevel(), c.mExpected);
    }
}

TEST_F(WorldQuestTest, LevelTwoAlwaysRewardsAHeartContainer)
{
    for (int seed = 0; seed < 20; seed++)
    {
        RandomSeed(&gRandom, (uint32_t)seed);
        // Runs through 2, 3, 4 and 5 hearts, so the reward is shown not to depend on the count.
        mpPlayer->mHeartContainers = seed % 4 + 2;
        EXPECT_EQ(mpScreen->PickQuestReward(2), GORB_HEART_CONTAINER) << seed;
        // Comes after the check, so seed 0 is tried with an empty party and the later seeds with
        // three kids.
        GiveKids({1, 2, 3});
    }
}

TEST_F(WorldQuestTest, RewardsOfferMissingKidsAsTheRulesAllow)
{
    struct Case
    {
        const char* mLabel;
        std::initializer_list<int> mKids;   // knight types of the party
        int mOfferedCard;                   // a card an active quest offers; 0 none
        int mLevel;
        int mHearts;
        std::set<int> mExpected;            // every reward the draws may give
    };
    // With kids 1, 2 and 3 in the party the healer and the shield are missing, and a card that
    // another quest offers is left out as if owned. A heart container is possible at level 6 with
    // 3 hearts, but not at level 5 with 6 or at level 8 with 9.
    const Case cases[] = {
        {"level 1 gives a missing kid", {1, 2, 3}, 0, 1, 3, {GORB_HEALER_KID, GORB_SHIELD_KID}},
        {"a card already offered counts as had", {1, 2, 3}, GORB_HEALER_KID, 1, 3, {GORB_SHIELD_KID}},
        {"level 1 with every kid had gives candy", {1, 2, 3, 4, 5}, 0, 1, 3, {GORB_BAG_OF_CANDY}},
        {"level 6 with three kids: hearts or candy", {1, 2, 3}, 0, 6, 3, {GORB_HEART_CONTAINER, GORB_BAG_OF_CANDY}},
        {"level 8 with three kids adds a missing kid", {1, 2, 3}, 0, 8, 9,
         {GORB_HEALER_KID, GORB_SHIELD_KID, GORB_BAG_OF_CANDY}},
        {"level 5 below the heart count: candy only", {1, 2, 3}, 0, 5, 6, {GORB_BAG_OF_CANDY}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // GiveKids does not empty slots, so without this the party of five from one case would
        // remain in the next.
        memset((void*)mpPlayer->mSlots, 0, sizeof(mpPlayer->mSlots));
        memset((void*)mpPlayer->mWorldQuests, 0, sizeof(mpPlayer->mWorldQuests));
        GiveKids(c.mKids);
        if (c.mOfferedCard != 0)
            PutQuest(0, PLAYER_MAP_PLACE_FIELDS, 1)->mRewardType = c.mOfferedCard;
        mpPlayer->mHeartContainers = c.mHearts;
        RandomSeed(&gRandom, 5);
        // A set compared for equality works both ways: a reward outside the rules fails, and so
        // does an allowed one that 200 draws never gave.
        std::set<int> seen;
        for (int draw = 0; draw < 200; draw++)
            seen.insert(mpScreen->PickQuestReward(c.mLevel));
        EXPECT_EQ(seen, c.mExpected);
    }
}

// The boss comes from the easy four after a level-1 quest, from the weighted ten otherwise, each
// by one draw of gRandom before the reward's.
TEST_F(WorldQuestTest, SeededBossDrawsFollowTheTables)
{
    const int firstBosses[] = {37, 24, 35, 38};
    // A repeated entry is a weight: 37 stands three times among the ten, so it comes up in 3 draws
    // of 10, the others in 1 of 10.
    const int laterBosses[] = {37, 24, 35, 38, 37, 37, 25, 48, 47, 39};
    // With this many hearts and all five kids in the party, candy is the only reward left, which
    // keeps the reward check below free of chance.
    mpPlayer->mHeartContainers = 20;
    GiveKids({1, 2, 3, 4, 5});
    for (int previousLevel : {1, 3})
    {
        SCOPED_TRACE(previousLevel);
        for (uint32_t seed = 1; seed <= 30; seed++)
        {
            // The seed is set twice: once to draw here what the boss draw should give, and once
            // more so that GenerateQuest starts from the same state. The two agree only while the
            // boss is its first draw; another draw put before it would break this test.
            RandomSeed(&gRandom, seed);
            int draw = RandInt(previousLevel == 1 ? 4 : 10);
            int expected = previousLevel == 1 ? firstBosses[draw] : laterBosses[draw];
            WorldQuest quest = {};
            // GenerateQuest overwrites the record it is given, but first reads the old level from
            // it to choose between the two tables.
            quest.mLevel = previousLevel;
            RandomSeed(&gRandom, seed);
            mpScreen->GenerateQuest(&quest, PLAYER_MAP_PLACE_FIELDS);
            ASSERT_EQ(quest.mBossType, expected) << "seed " << seed;
            EXPECT_EQ(quest.mRewardType, GORB_BAG_OF_CANDY);
            EXPECT_EQ(quest.questState, QS_OPEN);
        }
    }
}

} // namespace
