// The player record: the whole saved state of one profile (identity, currencies, the 247 item
// slots, progress flags, shop stock, missions and world quests), and the current profile.
#pragma once

#include "code/Gorb.h"
#include "code/Minimap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int NUM_CHARACTER_SLOTS = 247;
constexpr int NUM_MISSIONS = 3;
constexpr int MAX_GORB_LAST_RUN = 20;
constexpr int MAX_WORLD_QUESTS = 6;
constexpr int MAX_SHOP_ITEMS = 100;
constexpr int NUM_RUN_TYPES = 32;
constexpr int NUM_MAP_PLACES = 12;
constexpr int MAX_PLAYER_NAME_LENGTH = 32;
constexpr int32_t PLAYER_VALID_MARKER = 57;
constexpr int PLAYER_NEW_GAME_HEART_CONTAINERS = 3;
constexpr int PLAYER_MAX_LEVEL = 10;
constexpr int PLAYER_MAP_PLACE_FIRST_QUEST = 1;     // where the first quest is offered
constexpr int PLAYER_MAP_PLACE_FIELDS = 6;          // open from the start

// Slot numbers of the slot map.
constexpr int PLAYER_SLOT_TEAM_FIRST = 7;          // 7..12: the party's kid cards
constexpr int PLAYER_SLOT_TEAM_LAST = 12;
constexpr int PLAYER_SLOT_HEALTH_BONUS = 13;
constexpr int PLAYER_SLOT_RESERVED_24 = 24;
constexpr int PLAYER_SLOT_SCROLL_FIRST = 28;        // 28..32
constexpr int PLAYER_SLOT_BAG_FIRST = 34;           // 34..161: the backpack
constexpr int PLAYER_SLOT_BAG_LAST = 161;
constexpr int PLAYER_SLOT_RECIPE_FIRST = 194;       // 194..201: the brewing recipes
constexpr int PLAYER_SLOT_RECIPE_LAST = 201;
constexpr int PLAYER_SLOT_HERB_FIRST = 202;         // 202..213: one stack per herb kind
constexpr int PLAYER_SLOT_HERB_LAST = 213;
constexpr int PLAYER_SLOT_WAITING = 214;            // an item waiting for the hub's chest dialog
constexpr int PLAYER_SLOT_BENCH_FIRST = 229;        // 229..236: kid cards not in the team
constexpr int PLAYER_SLOT_BENCH_LAST = 236;
constexpr int PLAYER_SLOT_ARMOR_FIRST = 237;        // 237..241: armour of knight types 1..5
constexpr int PLAYER_SLOT_ARMOR_LAST = 241;

// World quest states.
constexpr int32_t QS_NONE = 0;
constexpr int32_t QS_OPEN = 1;
constexpr int32_t QS_COMPLETED = 2;

struct ShopItem
{
    int32_t mGorbType;
    int32_t mSlot;              // shop display slot 215..226
    int32_t mPrice;             // candy
    int32_t mStock;
    int32_t mViewCreated;
    int32_t mTimesBought;       // raises drop chances and upgrade rolls
};

struct Mission
{
    int32_t mType;              // 1..13, 0 none
    int32_t mProgress;
    int32_t mState;             // 1 active, 2 completed and not yet shown, 3 shown
};

// An item the last skip-to-treasure run put into the backpack.
struct GorbLastRunEntry
{
    int32_t mSlot;
    int32_t mZone;
};

struct WorldQuest
{
    int32_t mLevel;             // 1..10
    int32_t mRunType;
    int32_t mKind;              // 20 ordinary, 21 boss tower, 0 the first quest
    int32_t mBossType;          // object type of the boss
    int32_t mBossVariant;
    int32_t mRewardType;        // item type
    int32_t questState;         // QS_*
    Minimap2 mMinimap;
    int32_t mMapPlace;
    int32_t mAge;               // runs started since it was last played
    int32_t mIndex;             // 0..5 in mWorldQuests
};

// 26,832 bytes, written to and read from the profile file byte for byte.
struct Player
{
    Player() { memset((void*)this, 0, sizeof(*this)); }
    bool IsValid() const { return mValidMarker == PLAYER_VALID_MARKER; }
    void Init();                // makes it gPlayer with the defaults of a new profile
    void Reset();               // keeps the identity, initialises the rest

    int32_t mFileNumber;        // the N of "player%d.sav"
    uint32_t mCreationTime;     // seconds since 1970
    char mName[MAX_PLAYER_NAME_LENGTH];
    int32_t mPennies;
    int32_t mCandy;
    int32_t mHeartContainers;
    int32_t mLevel;             // league level 1..10
    GorbItem mSlots[NUM_CHARACTER_SLOTS];
    uint8_t mAdventureStarted;
    uint8_t mIntroDone;         // the first-quest-done flag
    uint8_t mCollectedCurrency; // the candy-picked flag
    uint8_t mFirstDropHintDone;
    uint8_t mReserved1;
    uint8_t mTeamPlaced;
    uint8_t mLeagueRunActive;   // the run-in-progress flag
    uint8_t mReserved2;
    int32_t mValidMarker;
    int32_t mRunSteps[NUM_RUN_TYPES];     // steps spent in runs of each run type
    int32_t mHubFrames[NUM_RUN_TYPES];
    ShopItem mShopItems[MAX_SHOP_ITEMS];
    int32_t mNumShopItems;
    Mission mMissions[NUM_MISSIONS];
    int32_t mGorbLastRunCount;
    GorbLastRunEntry mGorbLastRun[MAX_GORB_LAST_RUN];
    uint8_t mMapPlaceUnlocked[NUM_MAP_PLACES];
    WorldQuest mWorldQuests[MAX_WORLD_QUESTS];
    int32_t mLastRunQuestIndex; // 0..5
    int32_t mHighestQuestLevel;
};

static_assert(sizeof(ShopItem) == 24 && sizeof(Mission) == 12, "records of the profile file");
static_assert(sizeof(WorldQuest) == 1840 && offsetof(WorldQuest, questState) == 24 &&
                  offsetof(WorldQuest, mMinimap) == 28 && offsetof(WorldQuest, mMapPlace) == 1828 &&
                  offsetof(WorldQuest, mIndex) == 1836,
              "WorldQuest is part of the profile file");
static_assert(sizeof(Player) == 26832, "Player is the profile file's record");
static_assert(offsetof(Player, mName) == 8 && offsetof(Player, mPennies) == 40 && offsetof(Player, mLevel) == 52 &&
                  offsetof(Player, mSlots) == 56 && offsetof(Player, mAdventureStarted) == 12900 &&
                  offsetof(Player, mIntroDone) == 12901 && offsetof(Player, mLeagueRunActive) == 12906 &&
                  offsetof(Player, mValidMarker) == 12908 && offsetof(Player, mRunSteps) == 12912 &&
                  offsetof(Player, mHubFrames) == 13040 && offsetof(Player, mShopItems) == 13168 &&
                  offsetof(Player, mNumShopItems) == 15568 && offsetof(Player, mMissions) == 15572 &&
                  offsetof(Player, mGorbLastRunCount) == 15608 && offsetof(Player, mGorbLastRun) == 15612 &&
                  offsetof(Player, mMapPlaceUnlocked) == 15772 && offsetof(Player, mWorldQuests) == 15784 &&
                  offsetof(Player, mLastRunQuestIndex) == 26824 && offsetof(Player, mHighestQuestLevel) == 26828,
              "Player offsets are the profile file's layout");

extern Player* gPlayer;   // the current profile; owned by gPlayerManager

// A new game's party, in the order the kids join it.
struct PlayerStartingKid
{
    int mSlot;
    int32_t mKidType;
};
constexpr int PLAYER_STARTING_KID_COUNT = 3;
extern const PlayerStartingKid gPlayerStartingKids[PLAYER_STARTING_KID_COUNT];

// Level, currencies, items and shop start again; missions, quests, unlocked places and counters
// carry over.
void PlayerNewGame();                               // on gPlayer
GorbItem* PlayerGetGorbItemInSlot(int slot);        // a slot of gPlayer, 0..246
int PlayerGetGorbTypeInSlot(int slot);
bool PlayerHasKnightType(int knightType);           // a kid of it in a team or bench slot
// The knight type's default weapon and armour, quality 1, rolled for the item level.
void PlayerGiveDefaultGearForKnight(int knightType, int itemLevel);
int PlayerGetDefaultArmorType(int knightType);      // the only armour type the knight wears
