/*
 * Builds and resets the player record and gives access to its item slots. Init makes its record
 * current before calling the helpers, because the slot and gear functions work on gPlayer instead
 * of taking a record. It sets just the fields with non-zero or chosen defaults and counts on the
 * others being zero, which the constructor or Reset has seen to.
 */
#include "Player.h"

#include "InventoryActions.h"
#include "InventoryScreen.h"
#include "Mission.h"

#include "code/GorbPower.h"
#include "code/objects/GameObject.h"
#include "core/XAssert.h"

Player* gPlayer = nullptr;

constexpr int32_t FIRST_QUEST_RUN_TYPE = 10;
constexpr int32_t FIRST_QUEST_BOSS_TYPE = GO_SKELETON_SHIELD;
constexpr int KNIGHT_TYPE_COUNT = 5;

// Default gear by knight type 1..5.
struct PlayerKnightGear
{
    int32_t mWeaponType;
    int32_t mArmorType;
};

// Indexed by knight type minus one, so type 4 reads the fourth row, the ankh with the science
// armour.
static const PlayerKnightGear sPlayerKnightGear[KNIGHT_TYPE_COUNT] = {
    {GORB_BAT, GORB_SPORT_ARMOR},           {GORB_BOXING_GLOVES, GORB_SPORT_ARMOR},
    {GORB_HAMMER, GORB_SPORT_ARMOR},        {GORB_ANKH, GORB_SCIENCE_ARMOR},
    {GORB_SHIELD, GORB_SPORT_ARMOR},
};

const PlayerStartingKid gPlayerStartingKids[PLAYER_STARTING_KID_COUNT] = {
    {8, GORB_DAGGER_KID},
    {7, GORB_BAT_KID},
    {9, GORB_HAMMER_KID},
};

static void sPlayerInitFirstQuest(WorldQuest* pQuest)
{
    pQuest->mIndex = 0;
    pQuest->questState = QS_OPEN;
    pQuest->mRunType = FIRST_QUEST_RUN_TYPE;
    pQuest->mLevel = 1;
    pQuest->mKind = 0;
    pQuest->mBossType = FIRST_QUEST_BOSS_TYPE;
    pQuest->mRewardType = GORB_NONE;
    pQuest->mMapPlace = PLAYER_MAP_PLACE_FIRST_QUEST;
    pQuest->mAge = 0;
    Minimap2MakeStarterMap(&pQuest->mMinimap, 1);
}

void Player::Init()
{
    // Must come first: PlayerNewGame and the slot functions below it reach the record through
    // gPlayer.
    gPlayer = this;
    mValidMarker = PLAYER_VALID_MARKER;
    sPlayerInitFirstQuest(&mWorldQuests[0]);
    mMapPlaceUnlocked[PLAYER_MAP_PLACE_FIELDS] = 1;
    mTeamPlaced = 1;
    for (int i = 0; i < NUM_MISSIONS; i++)
        MissionLoadNew(i);
    PlayerNewGame();
}

void Player::Reset()
{
    // Everything behind the identity (file number, time stamp, name).
    constexpr size_t kKept = offsetof(Player, mPennies);
    // mPennies lies at offset 40, after the number, the time and the 32-byte name, so 26832 - 40 =
    // 26792 bytes are cleared.
    memset((char*)this + kKept, 0, sizeof(Player) - kKept);
    Init();
}

void PlayerNewGame()
{
    Player* pPlayer = gPlayer;
    pPlayer->mLevel = 1;
    pPlayer->mHeartContainers = PLAYER_NEW_GAME_HEART_CONTAINERS;
    pPlayer->mCandy = 0;
    pPlayer->mPennies = 0;
    pPlayer->mLeagueRunActive = 0;
    // The slots are emptied before the kids and their gear go in; clearing later would wipe them.
    memset(pPlayer->mSlots, 0, sizeof(pPlayer->mSlots));
    pPlayer->mNumShopItems = 0;
    PlayerInitShopStock(pPlayer);
    for (const PlayerStartingKid& kid : gPlayerStartingKids)
    {
        // The card goes into a team slot, while the gear lands in the slots that belong to the
        // kid's knight type.
        pPlayer->mSlots[kid.mSlot].mGorbType = kid.mKidType;
        PlayerGiveDefaultGearForKnight(GorbTypeToKnightType(kid.mKidType), 1);
    }
}

GorbItem* PlayerGetGorbItemInSlot(int slot)
{
    XASSERTMSG(slot >= 0 && slot < NUM_CHARACTER_SLOTS, "gorbSlot >= 0 && gorbSlot < NUM_CHARACTER_SLOTS");
    return &gPlayer->mSlots[slot];
}

int PlayerGetGorbTypeInSlot(int slot)
{
    return PlayerGetGorbItemInSlot(slot)->mGorbType;
}

static bool sPlayerSlotsHoldKnightType(int firstSlot, int lastSlot, int knightType)
{
    for (int slot = firstSlot; slot <= lastSlot; slot++)
    {
        if (GorbTypeToKnightType(gPlayer->mSlots[slot].mGorbType) == knightType)
            return true;
    }
    return false;
}

// Looks at slots 7..12 and 229..236, so a kid card lying in any other slot does not count.
bool PlayerHasKnightType(int knightType)
{
    return sPlayerSlotsHoldKnightType(PLAYER_SLOT_TEAM_FIRST, PLAYER_SLOT_TEAM_LAST, knightType) ||
           sPlayerSlotsHoldKnightType(PLAYER_SLOT_BENCH_FIRST, PLAYER_SLOT_BENCH_LAST, knightType);
}

static const PlayerKnightGear& sPlayerGetKnightGear(int knightType)
{
    // Keeps the table index within 0..4.
    XASSERT(knightType >= KNIGHTTYPE_SWORD && knightType <= KNIGHTTYPE_SHIELD);
    return sPlayerKnightGear[knightType - 1];
}

int PlayerGetDefaultArmorType(int knightType)
{
    return sPlayerGetKnightGear(knightType).mArmorType;
}

// Overwrites whatever the slot held and returns a pointer into the record, which lets the caller
// adjust the rolled item.
static GorbItem* sPlayerGiveGear(int type, int slot, int itemLevel)
{
    GorbItem* pItem = PlayerGetGorbItemInSlot(slot);
    GorbItemInit(type, 1, 0, nullptr, pItem);
    GorbRollStatsForItem(pItem, itemLevel);
    // Profiles can be set up while no inventory screen exists, so the pointer is tested before its
    // view is refreshed.
    if (gInvScreen != nullptr && gInvScreen->mVisible)
        gInvScreen->RefreshItemView(slot);
    return pItem;
}

void PlayerGiveDefaultGearForKnight(int knightType, int itemLevel)
{
    const PlayerKnightGear& gear = sPlayerGetKnightGear(knightType);
    GorbItem* pWeapon =
        sPlayerGiveGear(gear.mWeaponType, KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_WEAPON), itemLevel);
    GorbItem* pArmor =
        sPlayerGiveGear(gear.mArmorType, KnightGetGorbSlotType(knightType, GORB_SLOT_KIND_ARMOR), itemLevel);
    // The shield kid starts a little weaker than a level-1 roll. Only its own slots: another
    // kid's new gear must not reset a shield kid that has levelled up.
    if (itemLevel == 1 && knightType == KNIGHTTYPE_SHIELD)
    {
        pWeapon->mPower = 7;
        pArmor->mPower = 6;
    }
}
