// The hub's developer keys: candy, levels, items, kids and herbs on demand.
#include "InventoryScreen.h"

#include "InventoryActions.h"
#include "InventoryBrew.h"
#include "Player.h"

#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/objects/GameObject.h"
#include "core/XLog.h"

#include <initializer_list>

static const int DEBUG_NEW_ITEM_QUALITY = 4;
static const int DEBUG_GEAR_LEVEL = 10;
static const int DEBUG_QUEST_LEVEL = 9;
static const int DEBUG_HEART_CONTAINERS = 5;
static const int DEBUG_HERB_COUNT = 2;

// The selected item's first affix steps to the next one it may carry.
static void sNextAffix(InventoryScreen& screen)
{
    if (screen.mSelectedInventorySlot == GORBSLOT_NONE)
        return;
    GorbItem* pItem = &gPlayer->mSlots[screen.mSelectedInventorySlot];
    if (pItem->mGorbType == GORB_NONE)
        return;
    int id = pItem->mNumAffixes > 0 ? pItem->mAffixes[0] : 0;
    // Tests each id at most once, wrapping from MAX_AFFIX_ID to 1 and ending with the id it began
    // from: an item on affix 3 tries 4 up to the maximum, then 1, 2 and 3. If none fits, the item
    // stays as it was.
    for (int step = 0; step < MAX_AFFIX_ID; step++)
    {
        id = id >= MAX_AFFIX_ID || id < 1 ? 1 : id + 1;
        if (ItemCanHaveAffix(pItem->mGorbType, id))
        {
            pItem->mAffixes[0] = id;
            // An item without affixes gets a count of one, so that the entry just written is in
            // use; later affixes keep their places.
            if (pItem->mNumAffixes < 1)
                pItem->mNumAffixes = 1;
            return;
        }
    }
}

// Puts a new item with the given affix as its only one into a free backpack slot; with no free
// slot it only logs. The view is refreshed last, once the record holds the finished item.
static void sCheatItem(InventoryScreen& screen, int type, int32_t affix)
{
    int slot = InvFreeBackpackSlot();
    if (slot == GORBSLOT_NONE)
    {
        XDebugPrintf("No place for cheated gorb");
        return;
    }
    GorbItem* pItem = &gPlayer->mSlots[slot];
    GorbItemInit(type, DEBUG_NEW_ITEM_QUALITY, 1, &affix, pItem);
    GorbRollStatsForItem(pItem, 1);
    pItem->mIsNew = 1;
    screen.RefreshItemView(slot);
}

// Gives each of the four listed types the player lacks to the first empty bench slot, with default
// gear. The inner break keeps it to one kid per type; on a full bench the type is passed over
// without a message.
static void sCheatKids(InventoryScreen& screen)
{
    for (int knightType : {KNIGHTTYPE_DAGGER, KNIGHTTYPE_SHIELD, KNIGHTTYPE_HAMMER, KNIGHTTYPE_HEAL})
    {
        if (PlayerHasKnightType(knightType))
            continue;
        for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST; slot++)
        {
            if (gPlayer->mSlots[slot].mGorbType != GORB_NONE)
                continue;
            gPlayer->mSlots[slot] = GorbItem{};
            gPlayer->mSlots[slot].mGorbType = KnightTypeToKidGorbType(knightType);
            PlayerGiveDefaultGearForKnight(knightType, 1);
            screen.RefreshItemView(slot);
            break;
        }
    }
}

// Does nothing while the waiting slot is filled or a chest dialog is up, so neither an unclaimed
// item nor a running dialog is replaced.
static void sWaitingBagOfCandy(InventoryScreen& screen)
{
    GorbItem* pItem = &gPlayer->mSlots[PLAYER_SLOT_WAITING];
    if (pItem->mGorbType != GORB_NONE || screen.mChestState != 0)
        return;
    GorbItemInit(GORB_BAG_OF_CANDY, 1, 0, nullptr, pItem);
    pItem->mIsNew = 1;
    pItem->mFoundThisRun = 1;
    pItem->mItemLevel = 1;
    screen.RefreshItemView(PLAYER_SLOT_WAITING);
    screen.OpenChestDialog();
}

static void sLateGame(InventoryScreen& screen)
{
    gPlayer->mHighestQuestLevel = DEBUG_QUEST_LEVEL;
    for (int place : {4, 5, 7})
        gPlayer->mMapPlaceUnlocked[place] = 1;
    gPlayer->mHeartContainers = DEBUG_HEART_CONTAINERS;
    for (int knightType = 1; knightType <= KNIGHTTYPE_SHIELD; knightType++)
        PlayerGiveDefaultGearForKnight(knightType, DEBUG_GEAR_LEVEL);
    // The gear went straight into the player record, so the views of the on-kid slots are bound
    // and placed again.
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        if (SlotIsOnKnight(slot))
            screen.RefreshItemView(slot);
    }
}

// HandleInput passes keys on only in debug mode and after it has dealt with space and escape, so
// those two never arrive from there.
void InvDebugKey(InventoryScreen& screen, int key)
{
    switch (key)
    {
    case 'm':
    case '+':
        gPlayer->mCandy += 10000;
        break;
    case 'l':
        gPlayer->mLevel = gPlayer->mLevel < PLAYER_MAX_LEVEL ? gPlayer->mLevel + 1 : PLAYER_MAX_LEVEL;
        break;
    case 'L':
        // Level 0 breaks the attack-power rules: 1 is the lowest.
        gPlayer->mLevel = gPlayer->mLevel > 1 ? gPlayer->mLevel - 1 : 1;
        break;
    case 'c':
        screen.mDebugOverlay = !screen.mDebugOverlay;
        break;
    case 'a':
        sNextAffix(screen);
        break;
    case 'b':
        if (screen.mCurrentTab == TAB_BACKPACK)
        {
            sCheatItem(screen, GORB_BOXING_GLOVES, 4);
            sCheatItem(screen, GORB_SPORT_ARMOR, 26);
            // The new items may lie on a page beyond the former count.
            screen.CountBackpackPages();
        }
        else if (screen.mCurrentTab == TAB_TAVERN)
            sCheatKids(screen);
        break;
    case 'k':
        sWaitingBagOfCandy(screen);
        break;
    case 'h':
        InvAddStacked(GORB_TOADSHROOM, DEBUG_HERB_COUNT, PLAYER_SLOT_HERB_FIRST, PLAYER_SLOT_HERB_LAST);
        InvAddStacked(GORB_SWEETBLOOM, DEBUG_HERB_COUNT, PLAYER_SLOT_HERB_FIRST, PLAYER_SLOT_HERB_LAST);
        break;
    case '9':
        sLateGame(screen);
        break;
    default:
        break;
    }
}
