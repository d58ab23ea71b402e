/*
 * Plans which drop tables wait in which rooms of a run, then turns them into items while the run
 * is played. GorbInitRoomCategories must come first, as it fills the zone with pointers to tables
 * and a filler. Later GorbCreateForDrop uses the number of remaining monsters to choose a planned
 * place, and ZoneGorb_RollItem uses that place up or goes to the filler. Rolls end in
 * RollGorbItemFromDropTable, which leaves out types that cannot drop at that moment, avoids recent
 * gear and builds the item. The ring of recent gear sits on the board, so the rolls share it.
 */
#include "GorbDrop.h"

#include "Board.h"
#include "Gorb.h"
#include "GorbPower.h"
#include "RunLayout.h"
#include "objects/ItemPickups.h"
#include "screens/InventoryActions.h"
#include "screens/Player.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/XWeightedArray.h"

#include <algorithm>
#include <cstring>

constexpr int GORB_AFFIX_TREASURE_HUNTING = 32;

// The gear of every knight; sport armour may weigh more.
static constexpr GorbDropTable sGorbGearTable(int sportArmorWeight)
{
    // Entries not listed here are zero, which marks them unused. While all seven types may drop,
    // sport armour takes 3 of 9 shares at weight 3 and 1 of 7 at weight 1.
    return {{{1, GORB_ANKH}, {1, GORB_BOXING_GLOVES}, {1, GORB_HAMMER}, {1, GORB_BAT},
             {sportArmorWeight, GORB_SPORT_ARMOR}, {1, GORB_SCIENCE_ARMOR}, {1, GORB_SHIELD}}};
}

// The rows left out are zero, so their kind is GORB_DROP_END and planning stops after the sixth.
// The first row must stay equipment, as sGorbEquipmentSpec refers to it.
const GorbDropSpec gGorbDropSpecs[MAX_GORB_DROP_SPECS] = {
    {100, 1, GORB_DROP_PER_RUN, sGorbGearTable(3)},
    {75, 1, GORB_DROP_PER_RUN, sGorbGearTable(1)},
    {30, 1, GORB_DROP_PER_RUN, sGorbGearTable(1)},
    {10, 1, GORB_DROP_PER_RUN, sGorbGearTable(1)},
    {5, 1, GORB_DROP_PER_ROOM, {{{1, GORB_HEALING_HEARTS}}}},
    {0, 1, GORB_DROP_FILLER, {{{1, GORB_CANDY}}}},
};

const GorbDropTable gGorbDefaultFillerDropTable = {{{1, GORB_CANDY}}};

// The equipment table: the first drop record's.
static const GorbDropSpec& sGorbEquipmentSpec = gGorbDropSpecs[0];

static bool sGorbTypeIsGear(int type)
{
    return GorbTypeIsWeapon(type) || GorbTypeIsArmor(type);
}

// ---- Planning ----

static void sZoneGorbAllocItem(ZoneGorb* pZone, int room, const GorbDropTable* pTable)
{
    bool inside = room >= 0 && room < MAX_ROOMS_PER_DUNGEON && room < pZone->mNumRooms;
    XASSERT_CHECK(inside, "room < MAX_ROOMS_PER_DUNGEON && room < gorb.mNumRooms", "");
    if (!inside)
        return;
    // With all six places taken the table is dropped.
    for (const GorbDropTable*& pPlace : pZone->mMonsterDrops[room])
    {
        if (pPlace == nullptr)
        {
            // The place keeps a pointer, not a copy, so the drop records must outlive the zone.
            // Places fill from 0 up, and place 0 is the one asked for when no monster remains.
            pPlace = pTable;
            return;
        }
    }
}

int PickEncounterRoom(const RunLayout* pLayout)
{
    int rooms[MAX_ROOMS_PER_LAYOUT];
    int count = 0;
    for (int i = 0; i < pLayout->numRooms && i < MAX_ROOMS_PER_LAYOUT; i++)
    {
        int content = pLayout->rooms[i].content;
        if (content == ROOM_CONTENT_NONE || content == ROOM_CONTENT_HARD)
            rooms[count++] = i;
    }
    // With no encounter room the answer is room 0, which also keeps RandInt from being called with
    // 0.
    return count == 0 ? 0 : rooms[RandInt(count)];
}

int GorbDropGetModifiedPercent(const GorbDropSpec* pSpec)
{
    XASSERT_CHECK(pSpec->mTable.mEntries[1].mWeight == 0, "", "");
    // Purchases are looked up for the first entry alone, hence the assert on the second. A type
    // bought twice lifts 5 percent to 15, and four times gives 20 because the count is capped at
    // 3. A type on sale but never bought gives 0.
    const ShopItem* pShopItem = GetShopItemForGorbType(pSpec->mTable.mEntries[0].mGorbType);
    if (pShopItem == nullptr)
        return pSpec->mPercent;
    if (pShopItem->mTimesBought == 0)
        return 0;
    return pSpec->mPercent + 5 * std::min(pShopItem->mTimesBought, 3);
}

// "Treasure Hunting" on any knight may add one more chance, at a tenth of the percent.
static void sZoneGorbPlanPerRun(ZoneGorb* pZone, const RunLayout* pLayout, const GorbDropSpec* pSpec)
{
    int chances = pSpec->mCount;
    // The tenth is an integer division: 75 percent gives 7. The extra chance must still pass the
    // record's own percent below, and each success picks its own room, so several tables may share
    // one room.
    if (AnyKnightHasAffix(GORB_AFFIX_TREASURE_HUNTING) && RandPercent(pSpec->mPercent / 10))
        chances++;
    for (int i = 0; i < chances; i++)
    {
        if (RandPercent(pSpec->mPercent))
            sZoneGorbAllocItem(pZone, PickEncounterRoom(pLayout), &pSpec->mTable);
    }
}

static void sZoneGorbPlanPerRoom(ZoneGorb* pZone, const GorbDropSpec* pSpec)
{
    for (int room = 0; room < pZone->mNumRooms; room++)
    {
        for (int i = 0; i < pSpec->mCount; i++)
        {
            if (RandPercent(GorbDropGetModifiedPercent(pSpec)))
                sZoneGorbAllocItem(pZone, room, &pSpec->mTable);
        }
    }
}

static void sZoneGorbPlanSpec(ZoneGorb* pZone, const RunLayout* pLayout, const GorbDropSpec* pSpec)
{
    switch (pSpec->mKind)
    {
    case GORB_DROP_PER_RUN:
        sZoneGorbPlanPerRun(pZone, pLayout, pSpec);
        break;
    case GORB_DROP_PER_ROOM:
        sZoneGorbPlanPerRoom(pZone, pSpec);
        break;
    case GORB_DROP_FILLER:
        XASSERT_CHECK(pZone->mFillerDropTable == nullptr, "gorb.mFillerDropTable == NULL", "");
        pZone->mFillerDropTable = &pSpec->mTable;
        break;
    default:
        XASSERTFAIL("unknown drop kind");
    }
}

void ZoneGorb_Init(ZoneGorb* pZone, const RunLayout* pLayout, const GorbDropSpec* pSpecs, int itemLevel)
{
    // Clearing comes first, because allocation looks for null places. The room count must also be
    // set before the records are planned, or each room would be refused.
    memset(pZone, 0, sizeof(*pZone));
    pZone->mNumRooms = pLayout->numRooms;
    pZone->mItemLevel = itemLevel;
    for (int i = 0; i < MAX_GORB_DROP_SPECS && pSpecs[i].mKind != GORB_DROP_END; i++)
    {
        if (pSpecs[i].mCount != 0)
            sZoneGorbPlanSpec(pZone, pLayout, &pSpecs[i]);
    }
    if (pZone->mFillerDropTable == nullptr)
        pZone->mFillerDropTable = &gGorbDefaultFillerDropTable;
}

// Every run is planned: a run left with the previous run's plan (or none) would drop from it.
void GorbInitRoomCategories(int, const RunLayout* pLayout, ZoneGorb* pZone, int itemLevel)
{
    ZoneGorb_Init(pZone, pLayout, gGorbDropSpecs, itemLevel);
}

// ---- Rolling ----

static bool sGorbAnyKidCanUse(int type)
{
    for (int slot = PLAYER_SLOT_TEAM_FIRST; slot <= PLAYER_SLOT_TEAM_LAST; slot++)
    {
        if (KnightSlotCanUseGorbType(slot, type))
            return true;
    }
    for (int slot = PLAYER_SLOT_BENCH_FIRST; slot <= PLAYER_SLOT_BENCH_LAST; slot++)
    {
        if (KnightSlotCanUseGorbType(slot, type))
            return true;
    }
    return false;
}

// Power-ups need a knight whose special they charge: the dagger, sword or hammer.
static bool sGorbPowerUpKnightOnBoard()
{
    return gBoard->FindObjectOfType(GO_KNIGHT_DAGGER) != nullptr || gBoard->FindObjectOfType(GO_KNIGHT_SWORD) != nullptr ||
           gBoard->FindObjectOfType(GO_KNIGHT_HAMMER) != nullptr;
}

// Asked at roll time, not at planning, so a change of team, purchases or board counts at once. The
// shop test comes before the herb and gear tests, so those types too must have been bought if the
// shop sells them.
bool GorbTypeCanDrop(int type)
{
    if (type == GORB_NONE || type == GORB_SHIELD_CHARGES || type == GORB_FULL_SHIELD_CHARGES)
        return false;
    if ((type == GORB_WEAPON_POWERUPS || type == GORB_SUPER_WEAPON_POWERUPS) && !sGorbPowerUpKnightOnBoard())
        return false;
    const ShopItem* pShopItem = GetShopItemForGorbType(type);
    if (pShopItem != nullptr && pShopItem->mTimesBought == 0)
        return false;
    if (GorbTypeIsHerb(type))
        return PlayerCanGatherHerbs();
    if (sGorbTypeIsGear(type))
        return sGorbAnyKidCanUse(type);
    return true;
}

static void sGorbAddToRecentRolls(int type)
{
    if (!sGorbTypeIsGear(type))
        return;
    Board* pBoard = gBoard;
    XASSERT_CHECK(pBoard->mNextRecentGorbDrop >= 0 && pBoard->mNextRecentGorbDrop < MAX_RECENT_GORB_DROPS,
                  "gBoard->mNextRecentGorbDrop < MAX_RECENT_GORB_DROPS", "");
    XASSERT_CHECK(pBoard->mNumRecentGorbDrops <= MAX_RECENT_GORB_DROPS,
                  "gBoard->mNumRecentGorbDrops <= MAX_RECENT_GORB_DROPS", "");
    pBoard->mRecentGorbDrops[pBoard->mNextRecentGorbDrop++] = type;
    // The count must be raised before the index wraps. Writing at index 5 moves the index to 6,
    // the count becomes 6, and then the index returns to 0; later writes replace the oldest type
    // while the count stays at 6.
    pBoard->mNumRecentGorbDrops = std::max(pBoard->mNumRecentGorbDrops, pBoard->mNextRecentGorbDrop);
    if (pBoard->mNextRecentGorbDrop == MAX_RECENT_GORB_DROPS)
        pBoard->mNextRecentGorbDrop = 0;
}

// The candidates left after dropping every gear type of the recent ring; when none would be
// left, the first six of them come back.
static int sGorbRemoveRecentDrops(XWeightedItem* pCandidates, int count)
{
    XWeightedItem before[MAX_RECENT_GORB_DROPS];
    // Removal below reorders the array, so its start is saved first. The ring names at most six
    // types, so when all candidates go and their types are distinct, these six places hold every
    // one of them.
    int kept = std::min(count, MAX_RECENT_GORB_DROPS);
    std::copy(pCandidates, pCandidates + kept, before);
    for (int r = 0; r < gBoard->mNumRecentGorbDrops && r < MAX_RECENT_GORB_DROPS; r++)
    {
        int recent = gBoard->mRecentGorbDrops[r];
        for (int i = 0; i < count;)
        {
            int type = (int)pCandidates[i].mItem;
            // The last candidate fills the gap, and i stays put so that this one is tested too.
            if (sGorbTypeIsGear(type) && type == recent)
                pCandidates[i] = pCandidates[--count];
            else
                i++;
        }
    }
    if (count > 0)
        return count;
    std::copy(before, before + kept, pCandidates);
    return kept;
}

static void sGorbMakeDroppedItem(const ZoneGorb* pZone, int type, GorbItem* pItem)
{
    GorbItemClear(pItem);
    pItem->mGorbType = type;
    pItem->mIsNew = 1;
    pItem->mFoundThisRun = 1;
    // Quality is rolled before the affixes because the affix roll takes it. The last call stores
    // the item level and sets power for the types that have it.
    pItem->mQuality = GorbRollQuality(type, pZone->mItemLevel);
    pItem->mNumAffixes = GorbAffixRoll(pZone->mItemLevel, type, pItem->mQuality, pItem->mAffixes);
    GorbItemUpgradeRoll(pItem);
    GorbRollStatsForItem(pItem, pZone->mItemLevel);
}

void RollGorbItemFromDropTable(ZoneGorb* pZone, const GorbDropTable* pTable, GorbItem* pItem)
{
    XWeightedItem candidates[MAX_DROP_TABLE_ENTRIES];
    int count = 0;
    for (const GorbDropEntry& entry : pTable->mEntries)
    {
        if (entry.mWeight != 0 && GorbTypeCanDrop(entry.mGorbType))
            candidates[count++] = XWeightedItem{entry.mGorbType, entry.mWeight};
    }
    if (count == 0)
    {
        // The filler must always hold a type that can drop, or there is nothing to fall back on.
        XASSERT_CHECK(pTable != pZone->mFillerDropTable, "entries != aGorbZone.mFillerDropTable", "");
        // The nested call gets the filler itself, so it goes no deeper than one level. If the
        // filler has nothing either, pItem stays as it was passed in.
        if (pTable != pZone->mFillerDropTable)
            RollGorbItemFromDropTable(pZone, pZone->mFillerDropTable, pItem);
        return;
    }
    count = sGorbRemoveRecentDrops(candidates, count);
    int type = (int)XWeightedArrayPick(candidates, count)->mItem;
    sGorbAddToRecentRolls(type);
    sGorbMakeDroppedItem(pZone, type, pItem);
}

// The place at the index when it holds a table, else a random place up to it; null when that
// one is empty too. A full formation or summoned monsters leave six or more standing: the last
// place stands in for them, so a room never reaches into the next room's places.
static const GorbDropTable** sZoneGorbTakePlace(const GorbDropTable** pPlaces, int index)
{
    index = std::clamp(index, 0, MAX_DROPS_PER_ROOM - 1);
    // With tables at places 0 and 1 and three monsters left, place 3 is empty and the random place
    // is 0 to 3, so half the time a planned table comes up early.
    if (pPlaces[index] == nullptr)
        index = RandInt(index + 1);
    return pPlaces[index] == nullptr ? nullptr : &pPlaces[index];
}

void ZoneGorb_RollItem(ZoneGorb* pZone, int room, int index, GorbItem* pItem)
{
    bool inside = room >= 0 && room < MAX_ROOMS_PER_DUNGEON && room < pZone->mNumRooms;
    XASSERT_CHECK(inside, "room < MAX_ROOMS_PER_DUNGEON && room < gorb.mNumRooms", "");
    const GorbDropTable** pPlace = inside ? sZoneGorbTakePlace(pZone->mMonsterDrops[room], index) : nullptr;
    if (pPlace == nullptr)
    {
        RollGorbItemFromDropTable(pZone, pZone->mFillerDropTable, pItem);
        return;
    }
    // The place is emptied after the roll, so a planned table pays out once, even if none of its
    // types could drop and the filler supplied the item.
    RollGorbItemFromDropTable(pZone, *pPlace, pItem);
    *pPlace = nullptr;
}

static ZoneGorb* sGorbRunZone()
{
    return &gBoard->mRunLayout.zoneGorb;
}

void GorbCreateForDrop(GorbItem* pItem, uint32_t roomInstanceId)
{
    GorbItemClear(pItem);
    ZoneGorb* pZone = sGorbRunZone();
    XASSERT_CHECK(pZone->mFillerDropTable != nullptr, "gBoard->mRunLayout.zoneGorb.mFillerDropTable", "");
    if (roomInstanceId != gBoard->mCurrentRoomID)
    {
        RollGorbItemFromDropTable(pZone, pZone->mFillerDropTable, pItem);
        return;
    }
    const RoomInstance* pRoom = gBoard->GetRoomInstance(roomInstanceId);
    ZoneGorb_RollItem(pZone, pRoom->mDropRoomIndex, gBoard->CountRemainingMonsters(), pItem);
}

void RollFillerGorb(GorbItem* pItem)
{
    ZoneGorb* pZone = sGorbRunZone();
    RollGorbItemFromDropTable(pZone, pZone->mFillerDropTable, pItem);
}

void RollEquipmentGorb(GorbItem* pItem)
{
    ZoneGorb* pZone = sGorbRunZone();
    // This roll takes nothing from the plan, so the first record's table can be used again and
    // again.
    bool planned = sGorbEquipmentSpec.mKind != GORB_DROP_END && sGorbEquipmentSpec.mCount != 0;
    RollGorbItemFromDropTable(pZone, planned ? &sGorbEquipmentSpec.mTable : pZone->mFillerDropTable, pItem);
}
