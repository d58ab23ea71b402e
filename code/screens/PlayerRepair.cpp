#include "PlayerRepair.h"

#include "Mission.h"
#include "Player.h"
#include "PlayerManager.h"
#include "WorldQuest.h"

#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/Minimap.h"
#include "code/objects/GameObject.h"
#include "core/XLog.h"

#include <cstring>

// Large enough for any honest game, small enough that the game's additions cannot overflow.
constexpr int32_t PLAYER_MAX_AMOUNT = 1000000000;
constexpr int32_t PLAYER_MAX_HEART_CONTAINERS = 1000;
constexpr int32_t PLAYER_MAX_TIMES_BOUGHT = 1000000;
constexpr int32_t PLAYER_LAST_RUN_ZONES = 10;
constexpr int32_t QUEST_KIND_FIRST = 0;
constexpr int32_t QUEST_KIND_ORDINARY = 20;
constexpr int32_t QUEST_KIND_BOSS_TOWER = 21;
constexpr int PLAYER_SLOT_SHOP_FIRST = 215;
constexpr int PLAYER_SLOT_SHOP_LAST = 226;
constexpr int PLAYER_SLOT_SCROLL_LAST = 32;

// The changes made so far to one record.
struct PlayerRepairLog
{
    const char* mPath;
    int mCount;
    const char* mFirstReason;
};

// "<path>: <what>: <reason> - <action>"; index -1 leaves the number out of <what>.
static void sPlayerRepairReport(PlayerRepairLog* pLog, const char* what, int index, const char* reason,
                                const char* action)
{
    char where[64];
    if (index < 0)
        XSnprintf(where, sizeof(where), "%s", what);
    else
        XSnprintf(where, sizeof(where), "%s %d", what, index);
    char text[XLOG_MESSAGE_SIZE];
    XSnprintf(text, sizeof(text), "%s: %s: %s - %s", pLog->mPath, where, reason, action);
    PlayerFileError(text);
    if (pLog->mCount++ == 0)
        pLog->mFirstReason = reason;
}

static bool sInRange(int32_t value, int32_t min, int32_t max)
{
    return value >= min && value <= max;
}

static void sPlayerRepairClamp(PlayerRepairLog* pLog, int32_t* pValue, int32_t min, int32_t max, const char* what,
                               int index)
{
    if (sInRange(*pValue, min, max))
        return;
    sPlayerRepairReport(pLog, what, index, "out of range", "clamped");
    *pValue = *pValue < min ? min : max;
}

// ---- Identity and amounts ----

static void sPlayerRepairName(PlayerRepairLog* pLog, Player* pPlayer)
{
    if (strnlen(pPlayer->mName, sizeof(pPlayer->mName)) <= MAX_PLAYER_NAME_LENGTH - 2)
        return;
    sPlayerRepairReport(pLog, "name", -1, "longer than 30 bytes or unterminated", "cut");
    memset(pPlayer->mName + MAX_PLAYER_NAME_LENGTH - 2, 0, 2);
}

struct PlayerAmountRule
{
    int32_t Player::*mpField;
    int32_t mMin;
    int32_t mMax;
    const char* mWhat;
};

static const PlayerAmountRule sPlayerAmountRules[] = {
    {&Player::mPennies, 0, PLAYER_MAX_AMOUNT, "pennies"},
    {&Player::mCandy, 0, PLAYER_MAX_AMOUNT, "candy"},
    {&Player::mHeartContainers, 1, PLAYER_MAX_HEART_CONTAINERS, "heart containers"},
    {&Player::mLevel, 1, PLAYER_MAX_LEVEL, "level"},
    {&Player::mLastRunQuestIndex, 0, MAX_WORLD_QUESTS - 1, "last run's quest"},
    {&Player::mHighestQuestLevel, 0, PLAYER_MAX_LEVEL, "highest quest level"},
};

static void sPlayerRepairAmounts(PlayerRepairLog* pLog, Player* pPlayer)
{
    for (const PlayerAmountRule& rule : sPlayerAmountRules)
        sPlayerRepairClamp(pLog, &(pPlayer->*rule.mpField), rule.mMin, rule.mMax, rule.mWhat, -1);
    for (int i = 0; i < NUM_RUN_TYPES; i++)
    {
        sPlayerRepairClamp(pLog, &pPlayer->mRunSteps[i], 0, PLAYER_MAX_AMOUNT, "run steps", i);
        sPlayerRepairClamp(pLog, &pPlayer->mHubFrames[i], 0, PLAYER_MAX_AMOUNT, "hub frames", i);
    }
}

// ---- Item slots ----

static bool sSlotTakesEquipmentOf(int slot, int type)
{
    return !GorbTypeIsArmor(type) && GetEquipSlotForGorbType(type) == slot;
}

static bool sSlotTakesKid(int, int type) { return GorbTypeIsKid(type); }
static bool sSlotTakesScroll(int, int type) { return GorbTypeIsScroll(type); }
static bool sSlotTakesHerb(int, int type) { return GorbTypeIsHerb(type); }
static bool sSlotTakesAnything(int, int) { return true; }

// A kid card goes there too when the waiting slot is taken.
static bool sSlotTakesBackpackItem(int, int type)
{
    return GorbTypeGoesInBackpack(type) || GorbTypeIsKid(type);
}

// The hub's chest dialog sends a waiting item to the bench or to its equipment slot.
static bool sSlotTakesWaitingItem(int, int type)
{
    return GorbTypeIsKid(type) || (!GorbTypeIsArmor(type) && GetEquipSlotForGorbType(type) != GORBSLOT_NONE);
}

static bool sSlotTakesArmor(int slot, int type)
{
    return type == PlayerGetDefaultArmorType(slot - PLAYER_SLOT_ARMOR_FIRST + 1);
}

struct PlayerSlotRule
{
    int mFirst;
    int mLast;
    bool (*mTakes)(int slot, int type);
};

// Every other slot takes only the items whose equipment slot it is, so slots that nothing fills
// stay empty.
static const PlayerSlotRule sPlayerSlotRules[] = {
    {PLAYER_SLOT_TEAM_FIRST, PLAYER_SLOT_TEAM_LAST, sSlotTakesKid},
    {PLAYER_SLOT_SCROLL_FIRST, PLAYER_SLOT_SCROLL_LAST, sSlotTakesScroll},
    {PLAYER_SLOT_BAG_FIRST, PLAYER_SLOT_BAG_LAST, sSlotTakesBackpackItem},
    {PLAYER_SLOT_HERB_FIRST, PLAYER_SLOT_HERB_LAST, sSlotTakesHerb},
    {PLAYER_SLOT_WAITING, PLAYER_SLOT_WAITING, sSlotTakesWaitingItem},
    {PLAYER_SLOT_SHOP_FIRST, PLAYER_SLOT_SHOP_LAST, sSlotTakesAnything},
    {PLAYER_SLOT_BENCH_FIRST, PLAYER_SLOT_BENCH_LAST, sSlotTakesKid},
    {PLAYER_SLOT_ARMOR_FIRST, PLAYER_SLOT_ARMOR_LAST, sSlotTakesArmor},
};

static bool sSlotTakes(int slot, int type)
{
    for (const PlayerSlotRule& rule : sPlayerSlotRules)
    {
        if (slot >= rule.mFirst && slot <= rule.mLast)
            return rule.mTakes(slot, type);
    }
    return sSlotTakesEquipmentOf(slot, type);
}

// The game clears a slot whole, and a save writes every field back, so leftovers in an empty
// slot would otherwise be kept for good.
static const char* sSlotCheck(int slot, const GorbItem* pItem)
{
    static const GorbItem kEmptyItem = {};
    if (pItem->mGorbType == GORB_NONE)
        return memcmp(pItem, &kEmptyItem, sizeof(kEmptyItem)) == 0 ? nullptr : "an empty slot with other fields set";
    if (const char* pReason = GorbItemCheck(pItem))
        return pReason;
    return sSlotTakes(slot, pItem->mGorbType) ? nullptr : "the slot does not take this item";
}

static void sPlayerRepairSlots(PlayerRepairLog* pLog, Player* pPlayer)
{
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        GorbItem* pItem = &pPlayer->mSlots[slot];
        const char* pReason = sSlotCheck(slot, pItem);
        if (pReason == nullptr)
            continue;
        sPlayerRepairReport(pLog, "slot", slot, pReason, "emptied");
        memset(pItem, 0, sizeof(*pItem));
    }
}

// The party of a new game, cards only: the kids' gear stays as it is.
static void sPlayerRepairTeam(PlayerRepairLog* pLog, Player* pPlayer)
{
    for (int slot = PLAYER_SLOT_TEAM_FIRST; slot <= PLAYER_SLOT_TEAM_LAST; slot++)
    {
        if (pPlayer->mSlots[slot].mGorbType != GORB_NONE)
            return;
    }
    sPlayerRepairReport(pLog, "team", -1, "no kid in the team", "the first three kids put in");
    for (const PlayerStartingKid& kid : gPlayerStartingKids)
    {
        // An empty slot's other fields are never read, so they may hold anything.
        pPlayer->mSlots[kid.mSlot] = GorbItem{};
        pPlayer->mSlots[kid.mSlot].mGorbType = kid.mKidType;
    }
}

// ---- Lists ----

static const char* sShopItemCheck(const ShopItem& item)
{
    if (!sInRange(item.mGorbType, GORB_NONE + 1, MAX_GORB_TYPE))
        return "item type is not 1..56";
    if (!sInRange(item.mSlot, PLAYER_SLOT_SHOP_FIRST, PLAYER_SLOT_SHOP_LAST))
        return "display slot is not 215..226";
    if (!sInRange(item.mPrice, 0, PLAYER_MAX_AMOUNT) || !sInRange(item.mStock, 0, PLAYER_MAX_AMOUNT))
        return "price or stock out of range";
    if (!sInRange(item.mTimesBought, 0, PLAYER_MAX_TIMES_BOUGHT))
        return "purchases out of range";
    return nullptr;
}

static const char* sLastRunEntryCheck(const GorbLastRunEntry& entry)
{
    if (!sInRange(entry.mSlot, 0, NUM_CHARACTER_SLOTS - 1) || !sInRange(entry.mZone, 0, PLAYER_LAST_RUN_ZONES - 1))
        return "slot or zone out of range";
    return nullptr;
}

// Drops the entries the check refuses; the later ones move up.
template <typename Entry>
static void sPlayerRepairList(PlayerRepairLog* pLog, Entry* pEntries, int32_t* pCount, int capacity,
                              const char* (*check)(const Entry&), const char* what)
{
    sPlayerRepairClamp(pLog, pCount, 0, capacity, what, -1);
    int kept = 0;
    for (int i = 0; i < *pCount; i++)
    {
        if (const char* pReason = check(pEntries[i]))
            sPlayerRepairReport(pLog, what, i, pReason, "dropped");
        else
            pEntries[kept++] = pEntries[i];
    }
    *pCount = kept;
}

// ---- Missions and quests ----

static const char* sMissionCheck(const Player* pPlayer, int index)
{
    const Mission& mission = pPlayer->mMissions[index];
    if (!sInRange(mission.mType, 1, MISSION_TYPE_COUNT))
        return "type is not 1..13";
    for (int i = 0; i < index; i++)
    {
        if (pPlayer->mMissions[i].mType == mission.mType)
            return "type held by another mission";
    }
    if (!sInRange(mission.mState, MISSION_STATE_ACTIVE, MISSION_STATE_SHOWN))
        return "state is not 1..3";
    // A missed candy marks a clean-rooms mission -1; bat swings count past the total.
    int32_t min = mission.mType == MISSION_TWO_CLEAN_ROOMS ? -1 : 0;
    int32_t max = mission.mType == MISSION_NO_BAT_SWING ? PLAYER_MAX_AMOUNT : MissionDataGet(mission.mType)->mTotal;
    if (!sInRange(mission.mProgress, min, max))
        return "progress out of range";
    return nullptr;
}

static void sPlayerRepairMissions(PlayerRepairLog* pLog, Player* pPlayer)
{
    // New missions are drawn for the current profile.
    Player* pCurrent = gPlayer;
    gPlayer = pPlayer;
    for (int i = 0; i < NUM_MISSIONS; i++)
    {
        if (const char* pReason = sMissionCheck(pPlayer, i))
        {
            sPlayerRepairReport(pLog, "mission", i, pReason, "replaced");
            MissionLoadNew(i);
        }
    }
    gPlayer = pCurrent;
}

static bool sQuestKindIsKnown(int32_t kind)
{
    return kind == QUEST_KIND_FIRST || kind == QUEST_KIND_ORDINARY || kind == QUEST_KIND_BOSS_TOWER;
}

// A quest in play that no map place offers would only hold one of the six records the map's places
// need; the first quest alone waits off the map.
static bool sQuestPlaceIsKnown(const WorldQuest& quest)
{
    bool firstQuest = quest.mKind == QUEST_KIND_FIRST && quest.mMapPlace == PLAYER_MAP_PLACE_FIRST_QUEST;
    return firstQuest || FindMapPlace(quest.mMapPlace) != nullptr;
}

// An unused quest (QS_NONE) may hold zeros where a quest in play must have a level and a boss.
static const char* sWorldQuestCheck(const WorldQuest& quest)
{
    if (!sInRange(quest.questState, QS_NONE, QS_COMPLETED))
        return "state is not 0..2";
    int32_t minLevel = quest.questState == QS_NONE ? 0 : 1;
    if (!sInRange(quest.mLevel, minLevel, PLAYER_MAX_LEVEL))
        return "level out of range";
    bool bossOk = BossDefExists(quest.mBossType) || (quest.questState == QS_NONE && quest.mBossType == GO_NONE);
    if (!bossOk)
        return "boss is not a boss";
    if (!sInRange(quest.mRunType, 0, NUM_RUN_TYPES - 1) || !sQuestKindIsKnown(quest.mKind))
        return "run type or kind unknown";
    if (!sInRange(quest.mRewardType, GORB_NONE, MAX_GORB_TYPE))
        return "reward is not an item type";
    if (!sInRange(quest.mMapPlace, 0, NUM_MAP_PLACES - 1) || !sInRange(quest.mAge, 0, PLAYER_MAX_AMOUNT))
        return "map place or age out of range";
    if (quest.questState != QS_NONE && !sQuestPlaceIsKnown(quest))
        return "map place is on no map";
    return Minimap2Check(&quest.mMinimap);
}

// The map finds a place's quest by the first record in play there, so a later one there is never
// reached and only holds a record.
static bool sQuestPlaceTakenBefore(const Player* pPlayer, int index)
{
    const WorldQuest& quest = pPlayer->mWorldQuests[index];
    for (int i = 0; i < index; i++)
    {
        const WorldQuest& earlier = pPlayer->mWorldQuests[i];
        if (earlier.questState != QS_NONE && earlier.mMapPlace == quest.mMapPlace)
            return true;
    }
    return false;
}

static void sPlayerRepairQuests(PlayerRepairLog* pLog, Player* pPlayer)
{
    for (int i = 0; i < MAX_WORLD_QUESTS; i++)
    {
        WorldQuest* pQuest = &pPlayer->mWorldQuests[i];
        const char* pReason = sWorldQuestCheck(*pQuest);
        if (pReason == nullptr && pQuest->questState != QS_NONE && sQuestPlaceTakenBefore(pPlayer, i))
            pReason = "map place taken by an earlier quest";
        if (pReason != nullptr)
        {
            sPlayerRepairReport(pLog, "quest", i, pReason, "emptied");
            memset(pQuest, 0, sizeof(*pQuest));
        }
        // Quests are found by their index; an unused one gets its index when it is taken.
        else if (pQuest->questState != QS_NONE && pQuest->mIndex != i)
        {
            sPlayerRepairReport(pLog, "quest", i, "index is not its place", "set");
            pQuest->mIndex = i;
        }
    }
}

int PlayerRepair(Player* pPlayer, const char* path, const char** ppFirstReason)
{
    PlayerRepairLog log = {path, 0, nullptr};
    sPlayerRepairName(&log, pPlayer);
    sPlayerRepairAmounts(&log, pPlayer);
    sPlayerRepairSlots(&log, pPlayer);
    sPlayerRepairTeam(&log, pPlayer);
    sPlayerRepairList(&log, pPlayer->mShopItems, &pPlayer->mNumShopItems, MAX_SHOP_ITEMS, sShopItemCheck,
                      "shop entry");
    sPlayerRepairList(&log, pPlayer->mGorbLastRun, &pPlayer->mGorbLastRunCount, MAX_GORB_LAST_RUN,
                      sLastRunEntryCheck, "last run's item");
    sPlayerRepairMissions(&log, pPlayer);
    sPlayerRepairQuests(&log, pPlayer);
    if (log.mCount > 0)
        *ppFirstReason = log.mFirstReason;
    return log.mCount;
}
