/*
 * Tests how drops are planned and then rolled into items. ZoneGorb_Init, called directly or
 * through GorbInitRoomCategories, puts pointers to drop tables into the places of each room;
 * ZoneGorb_RollItem and GorbCreateForDrop later take a table out of a place or fall back on the
 * filler table, and RollGorbItemFromDropTable turns a table into an item. The plan, the ring of
 * recent gear and the shop records are shared state, so a plan must exist before anything is
 * rolled. Random results are checked by bounds over many runs, and in the last test by a fixed
 * seed against a stored text.
 */
#include "GorbFixture.h"

#include "code/GorbDrop.h"
#include "code/GorbPower.h"
#include "code/RunLayout.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Places hold pointers to tables, so the tests recognise a table by its address. A copy of this
// table with equal entries would not count as EQUIPMENT.
const GorbDropTable* const EQUIPMENT = &gGorbDropSpecs[0].mTable;

// The helpers set the board's state directly, so a test can start from an exact layout, ring or
// number of monsters without playing up to it.
class GorbDropTest : public GorbFixture
{
protected:
    // The Board's layout with rooms of these contents.
    RunLayout* Layout(std::initializer_list<int> contents)
    {
        // This is the board's own layout and not a new one: a second call overwrites the rooms
        // that an earlier returned pointer refers to. The plan inside it, zoneGorb, is left as it
        // was until the next ZoneGorb_Init.
        RunLayout* pLayout = &mpBoard->mRunLayout;
        memset(pLayout->rooms, 0, sizeof(pLayout->rooms));
        pLayout->numRooms = 0;
        for (int content : contents)
            pLayout->rooms[pLayout->numRooms++].content = content;
        return pLayout;
    }

    ZoneGorb* Zone() { return &mpBoard->mRunLayout.zoneGorb; }

    // How many places of each room hold the table.
    std::vector<int> PlacesHolding(const GorbDropTable* pTable)
    {
        std::vector<int> counts;
        // The result has one entry for each planned room, so it follows the last plan and not the
        // last call of Layout.
        for (int room = 0; room < Zone()->mNumRooms; room++)
        {
            int count = 0;
            for (const GorbDropTable* pPlace : Zone()->mMonsterDrops[room])
                count += pPlace == pTable ? 1 : 0;
            counts.push_back(count);
        }
        return counts;
    }

    static int Sum(const std::vector<int>& counts)
    {
        int sum = 0;
        for (int count : counts)
            sum += count;
        return sum;
    }

    void SetRecent(std::initializer_list<int> types)
    {
        mpBoard->mNumRecentGorbDrops = 0;
        mpBoard->mNextRecentGorbDrop = 0;
        for (int type : types)
            mpBoard->mRecentGorbDrops[mpBoard->mNumRecentGorbDrops++] = type;
        // The next index wraps with the ring: three types leave it at 3, while six give 6 % 6 = 0,
        // so the oldest entry is the next to be overwritten. No more than MAX_RECENT_GORB_DROPS
        // types may be passed.
        mpBoard->mNextRecentGorbDrop = mpBoard->mNumRecentGorbDrops % MAX_RECENT_GORB_DROPS;
    }

    // A current room of the run whose drop row is dropRow, with that many monsters standing.
    uint32_t EnterRoom(int dropRow, int monsters)
    {
        GameObject* pObject = nullptr;
        // Marks the skeletons of an earlier call and clears the mark on everything else. They have
        // to be freed before new ones are created, or the number standing would be the sum of both
        // calls.
        while (mpBoard->IterateNextObject(&pObject))
            pObject->mRemove = pObject->mObjectType == GO_SKELETON ? 1 : 0;
        mpBoard->FreeRemovedObjects();
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        pRoom->mDropRoomIndex = dropRow;
        mpBoard->mCurrentRoomID = DataArrayGetId(pRoom);
        for (int i = 0; i < monsters; i++)
            mpBoard->CreateObjectOfType(GO_SKELETON);
        // The double counts a skeleton as a live monster by its type alone, so the number of live
        // monsters is exactly the one asked for.
        DoubleAnswerWith<bool, const GameObject*>("GameObject::IsLiveMonster",
                                                  [](const GameObject* p) { return p->mObjectType == GO_SKELETON; });
        return mpBoard->mCurrentRoomID;
    }
};

TEST_F(GorbDropTest, TheGameHasSixDropRecordsAndACandyFiller)
{
    struct Case
    {
        int percent;
        int count;
        int kind;
        int sportArmorWeight;   // 0: a table without gear
    } cases[] = {{100, 1, 1, 3}, {75, 1, 1, 1}, {30, 1, 1, 1}, {10, 1, 1, 1}, {5, 1, 2, 0}, {0, 1, 3, 0}, {0, 0, 0, 0}};
    // Seven records are read: the six in use and the all-zero one after them, whose kind 0 ends
    // the list.
    for (int i = 0; i < 7; i++)
    {
        SCOPED_TRACE(i);
        const GorbDropSpec& spec = gGorbDropSpecs[i];
        EXPECT_EQ(spec.mPercent, cases[i].percent);
        EXPECT_EQ(spec.mCount, cases[i].count);
        EXPECT_EQ(spec.mKind, cases[i].kind);
        // Weights are summed by type and zero weights are left out, so the order of the entries,
        // or one type split over two entries, makes no difference.
        std::map<int, int> weights;
        for (const GorbDropEntry& entry : spec.mTable.mEntries)
        {
            if (entry.mWeight != 0)
                weights[entry.mGorbType] += entry.mWeight;
        }
        if (cases[i].sportArmorWeight != 0)
        {
            // The gear tables differ only in the weight of type 26, which is 3 in the first record
            // and 1 in the next three.
            EXPECT_EQ(weights, (std::map<int, int>{{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1},
                                                   {26, cases[i].sportArmorWeight}, {27, 1}}));
        }
    }
    EXPECT_EQ(gGorbDropSpecs[4].mTable.mEntries[0].mGorbType, GORB_HEALING_HEARTS);
    EXPECT_EQ(gGorbDropSpecs[5].mTable.mEntries[0].mGorbType, GORB_CANDY);
    EXPECT_EQ(gGorbDefaultFillerDropTable.mEntries[0].mGorbType, GORB_CANDY);
    // With no weight on the second entry, the default filler cannot yield it.
    EXPECT_EQ(gGorbDefaultFillerDropTable.mEntries[1].mWeight, 0);
}

// The first drop record is certain: one equipment table in an ordinary encounter room.
TEST_F(GorbDropTest, EquipmentIsPlannedInAnEncounterRoomOfEveryRun)
{
    RunLayout* pLayout = Layout({ROOM_CONTENT_ENTRANCE, ROOM_CONTENT_NONE, ROOM_CONTENT_HARD, ROOM_CONTENT_CHEST,
                                 ROOM_CONTENT_NONE, ROOM_CONTENT_BOSS});
    // Only rooms 1, 2 and 4 can take the table, since the entrance, chest and boss rooms are
    // passed over. Over 500 runs each of the three expects about 167, so a floor of 100 leaves
    // ample room for chance.
    std::vector<int> rooms(6);
    for (int run = 0; run < 500; run++)
    {
        ZoneGorb_Init(Zone(), pLayout, gGorbDropSpecs, 3);
        std::vector<int> counts = PlacesHolding(EQUIPMENT);
        ASSERT_EQ(Sum(counts), 1);
        for (int room = 0; room < 6; room++)
            rooms[room] += counts[room];
    }
    EXPECT_EQ(rooms[0] + rooms[3] + rooms[5], 0);
    EXPECT_GT(rooms[1], 100);
    EXPECT_GT(rooms[2], 100);
    EXPECT_GT(rooms[4], 100);
    EXPECT_EQ(Zone()->mFillerDropTable, &gGorbDropSpecs[5].mTable);
    EXPECT_EQ(Zone()->mItemLevel, 3);
    EXPECT_EQ(Zone()->mNumRooms, 6);
}

TEST_F(GorbDropTest, TreasureHuntingAddsASecondChanceAtATenthOfThePercent)
{
    RunLayout* pLayout = Layout({ROOM_CONTENT_NONE, ROOM_CONTENT_NONE});
    // The rest of the array is zero, so the list ends after this one record and names no filler.
    GorbDropSpec specs[MAX_GORB_DROP_SPECS] = {gGorbDropSpecs[0]};
    AddKnight(GO_KNIGHT_SHIELD);
    for (bool hunting : {false, true})
    {
        SCOPED_TRACE(hunting);
        Equip(KNIGHTTYPE_SHIELD, GORB_SLOT_KIND_WEAPON, GORB_SHIELD, {});
        if (hunting)
            Equip(KNIGHTTYPE_SHIELD, GORB_SLOT_KIND_WEAPON, GORB_SHIELD, {32});
        // The record's 100 percent always places one table, so a second can only come from the
        // extra chance. A tenth of 100 is 10 percent, or about 500 of 5000 runs, hence the bounds
        // 420 and 580; without the affix the count must be exactly 0.
        int seconds = 0;
        for (int run = 0; run < 5000; run++)
        {
            ZoneGorb_Init(Zone(), pLayout, specs, 1);
            int count = Sum(PlacesHolding(&specs[0].mTable));
            ASSERT_TRUE(count == 1 || count == 2);
            seconds += count == 2 ? 1 : 0;
        }
        EXPECT_GE(seconds, hunting ? 420 : 0);
        EXPECT_LE(seconds, hunting ? 580 : 0);
        EXPECT_EQ(Zone()->mFillerDropTable, &gGorbDefaultFillerDropTable) << "a list without a filler";
    }
}

// Healing hearts: nothing until the shop item has been bought, then 10, 15 and 20 %.
TEST_F(GorbDropTest, PerRoomChancesFollowTheShopPurchases)
{
    const GorbDropSpec* pHearts = &gGorbDropSpecs[4];
    // Without a shop record the percent of the drop record itself applies. Once a record exists,
    // the number of purchases decides, and nine purchases give no more than three.
    EXPECT_EQ(GorbDropGetModifiedPercent(pHearts), 5) << "no shop record";
    AddShopItem(GORB_HEALING_HEARTS, 0);
    struct Case
    {
        int timesBought;
        int percent;
    } cases[] = {{0, 0}, {1, 10}, {2, 15}, {3, 20}, {9, 20}};
    for (const Case& c : cases)
    {
        gPlayer->mShopItems[0].mTimesBought = c.timesBought;
        EXPECT_EQ(GorbDropGetModifiedPercent(pHearts), c.percent) << c.timesBought << " bought";
    }
    // This record is of kind 1, and asking for its modified percent asserts; the hearts record
    // above is of kind 2.
    EXPECT_XASSERT(GorbDropGetModifiedPercent(&gGorbDropSpecs[1]), "");

    RunLayout* pLayout = Layout({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    GorbDropSpec specs[MAX_GORB_DROP_SPECS] = {*pHearts};
    specs[0].mCount = 6;    // sixty chances in all
    std::vector<int> planned;
    for (int timesBought : {0, 3})
    {
        gPlayer->mShopItems[0].mTimesBought = timesBought;
        int hearts = 0;
        // Ten rooms with a count of 6 give sixty chances a run and 12,000 over 200 runs. At 20
        // percent that is about 2400, with 300 allowed on either side; at 0 percent not one may
        // appear.
        for (int run = 0; run < 200; run++)
        {
            ZoneGorb_Init(Zone(), pLayout, specs, 1);
            hearts += Sum(PlacesHolding(&specs[0].mTable));
        }
        planned.push_back(hearts);
    }
    EXPECT_EQ(planned[0], 0);
    EXPECT_GE(planned[1], 2100);    // 20 % of 12,000
    EXPECT_LE(planned[1], 2700);
}

TEST_F(GorbDropTest, ADropRecordListEndsAtKindZeroAndSkipsEmptyCounts)
{
    RunLayout* pLayout = Layout({0, 0});
    // The empty third record ends the list, so the fourth must not be reached although its 75
    // percent would often place a table. The first is skipped for its count of 0, which leaves
    // only the filler.
    GorbDropSpec specs[MAX_GORB_DROP_SPECS] = {gGorbDropSpecs[0], gGorbDropSpecs[5], {}, gGorbDropSpecs[1]};
    specs[0].mCount = 0;
    // The peeked value stays the same only if no number is drawn, so this also shows that a
    // skipped record and a filler record cost no draw. A stray draw would shift each seeded result
    // after it.
    uint32_t next = GorbPeekNextRandom();
    ZoneGorb_Init(Zone(), pLayout, specs, 1);
    EXPECT_EQ(GorbPeekNextRandom(), next) << "nothing was drawn";
    EXPECT_EQ(Sum(PlacesHolding(&specs[0].mTable)) + Sum(PlacesHolding(&specs[3].mTable)), 0);
    EXPECT_EQ(Zone()->mFillerDropTable, &specs[1].mTable);

    // Filling the slot that ended the list makes a second filler record, and a plan accepts only
    // one. An unknown kind in the same slot asserts as well.
    specs[2] = gGorbDropSpecs[5];
    EXPECT_XASSERT(ZoneGorb_Init(Zone(), pLayout, specs, 1), "gorb.mFillerDropTable == NULL");
    specs[2].mKind = 7;
    EXPECT_XASSERT(ZoneGorb_Init(Zone(), pLayout, specs, 1), "");
}

// Developer runs (run type 1) and quest runs outside league play used to keep the last plan.
TEST_F(GorbDropTest, EveryRunTypeIsPlanned)
{
    RunLayout* pLayout = Layout({ROOM_CONTENT_NONE, ROOM_CONTENT_HARD, ROOM_CONTENT_BOSS});
    for (int runType : {1, 3, 8, 10, 11, 12, 14, 15})
    {
        SCOPED_TRACE(runType);
        mpBoard->mLeagueMode = false;
        // Filling with 0xFF makes a place that was not rewritten neither null nor a known table,
        // so the check below catches it. Zeros would pass as empty places.
        memset(Zone(), 0xFF, sizeof(ZoneGorb));
        GorbInitRoomCategories(runType, pLayout, Zone(), 4);
        EXPECT_EQ(Zone()->mFillerDropTable, &gGorbDropSpecs[5].mTable);
        EXPECT_EQ(Zone()->mNumRooms, 3);
        EXPECT_EQ(Zone()->mItemLevel, 4);
        EXPECT_EQ(Sum(PlacesHolding(EQUIPMENT)), 1);
        for (int room = 0; room < 3; room++)
        {
            for (const GorbDropTable* pPlace : Zone()->mMonsterDrops[room])
            {
                bool planned = false;
                for (const GorbDropSpec& spec : gGorbDropSpecs)
                    planned = planned || pPlace == &spec.mTable;
                EXPECT_TRUE(pPlace == nullptr || planned) << "room " << room;
            }
        }
    }
}

TEST_F(GorbDropTest, EncounterRoomsArePickedUniformly)
{
    // The answer 0 is also a valid room index, so a caller cannot tell from it alone that no
    // encounter room exists.
    EXPECT_EQ(PickEncounterRoom(Layout({ROOM_CONTENT_ENTRANCE, ROOM_CONTENT_BOSS})), 0) << "none";
    RunLayout* pLayout = Layout({ROOM_CONTENT_ENTRANCE, ROOM_CONTENT_HARD, ROOM_CONTENT_PEDESTAL, ROOM_CONTENT_NONE});
    std::map<int, int> picks;
    // Only rooms 1 and 3 qualify, so each expects about 500 of the 1000 picks. The size check that
    // follows shows that no other room was picked.
    for (int i = 0; i < 1000; i++)
        picks[PickEncounterRoom(pLayout)]++;
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_GT(picks[1], 420);
    EXPECT_GT(picks[3], 420);
}

TEST_F(GorbDropTest, AContainerTakesItsRoomsPlaceOrARandomOneBelowIt)
{
    Layout({0, 0});
    // Starting at the sixth record leaves only the filler in the list, so each place begins empty
    // and holds just what the test puts there.
    ZoneGorb_Init(Zone(), &mpBoard->mRunLayout, gGorbDropSpecs + 5, 2);
    // The places keep plain pointers to these local tables, so the tables must outlive the rolls
    // that use them.
    GorbDropTable hearts = {{{1, GORB_HEALING_HEARTS}}};
    GorbDropTable berries = {{{1, GORB_MANA_BERRIES}}};
    Zone()->mMonsterDrops[0][3] = &hearts;
    Zone()->mMonsterDrops[1][0] = &berries;
    struct Step
    {
        int room;
        int index;
        int type;
    } steps[] = {
        {0, 3, GORB_HEALING_HEARTS},    // its own place, then emptied
        {0, 3, GORB_CANDY},             // nothing left: the filler
        {1, 0, GORB_MANA_BERRIES},
        {1, 0, GORB_CANDY},
    };
    // The steps depend on their order: the second asks for the place that the first one emptied,
    // and the places below it are empty too.
    for (const Step& step : steps)
    {
        GorbItem item = {};
        ZoneGorb_RollItem(Zone(), step.room, step.index, &item);
        EXPECT_EQ(item.mGorbType, step.type) << "room " << step.room << ", place " << step.index;
    }
    // Two rooms are planned, so 2 is the first room index out of range.
    EXPECT_XASSERT(ZoneGorb_RollItem(Zone(), 2, 0, nullptr), "room < MAX_ROOMS_PER_DUNGEON && room < gorb.mNumRooms");

    // A place above the index is never taken; one below it is, by a draw up to the index.
    int below = 0;
    // Place 2 is empty, so a place from 0 to 2 is drawn and only place 1 holds hearts. That is a
    // third of 400 rolls, about 133. The tables are put back on each pass because a hit empties
    // the place.
    for (int i = 0; i < 400; i++)
    {
        Zone()->mMonsterDrops[0][1] = &hearts;
        Zone()->mMonsterDrops[0][4] = &berries;
        GorbItem item = {};
        ZoneGorb_RollItem(Zone(), 0, 2, &item);
        EXPECT_NE(item.mGorbType, GORB_MANA_BERRIES);
        below += item.mGorbType == GORB_HEALING_HEARTS ? 1 : 0;
    }
    EXPECT_GT(below, 90);      // one in three
    EXPECT_LT(below, 180);
}

// Six or more monsters standing (a full formation, or summoned ones): the last place, never the
// next room's.
TEST_F(GorbDropTest, SixOrMoreMonstersStandingTakeTheLastPlace)
{
    Layout({0, 0});
    ZoneGorb_Init(Zone(), &mpBoard->mRunLayout, gGorbDropSpecs + 5, 2);
    GorbDropTable hearts = {{{1, GORB_HEALING_HEARTS}}};
    GorbDropTable berries = {{{1, GORB_MANA_BERRIES}}};
    for (int standing : {6, 7, 12})
    {
        SCOPED_TRACE(standing);
        // A room has six places, so an index of 6 or 7 used unchecked would run on into places 0
        // and 1 of the next room. The berries there show that the index is held at 5.
        Zone()->mMonsterDrops[0][5] = &hearts;
        Zone()->mMonsterDrops[1][0] = &berries;
        Zone()->mMonsterDrops[1][1] = &berries;
        GorbItem item = {};
        ZoneGorb_RollItem(Zone(), 0, standing, &item);
        EXPECT_EQ(item.mGorbType, GORB_HEALING_HEARTS);
        EXPECT_EQ(Zone()->mMonsterDrops[0][5], nullptr);
        EXPECT_EQ(Zone()->mMonsterDrops[1][0], &berries);
        EXPECT_EQ(Zone()->mMonsterDrops[1][1], &berries);
    }
}

TEST_F(GorbDropTest, ContainersOutsideTheCurrentRoomDropFiller)
{
    Layout({0, 0});
    ZoneGorb_Init(Zone(), &mpBoard->mRunLayout, gGorbDropSpecs + 5, 2);
    Zone()->mMonsterDrops[1][2] = EQUIPMENT;
    // The room uses drop row 1 and has two monsters standing, and that number is the place index,
    // so a drop in it takes the table put at [1][2].
    uint32_t current = EnterRoom(1, 2);
    GorbItem item = {};
    // An id other than the current room's gets the filler and leaves the planned table in place
    // for the later drop.
    GorbCreateForDrop(&item, current + 1);
    EXPECT_EQ(item.mGorbType, GORB_CANDY);
    EXPECT_EQ(Zone()->mMonsterDrops[1][2], EQUIPMENT);
    GorbCreateForDrop(&item, current);
    EXPECT_TRUE(GorbTypeIsWeapon(item.mGorbType) || GorbTypeIsArmor(item.mGorbType));
    EXPECT_EQ(Zone()->mMonsterDrops[1][2], nullptr);

    // A cleared zone has no filler table, so creating a drop before any plan asserts.
    memset(Zone(), 0, sizeof(ZoneGorb));
    EXPECT_XASSERT(GorbCreateForDrop(&item, current), "gBoard->mRunLayout.zoneGorb.mFillerDropTable");
}

TEST_F(GorbDropTest, EquipmentAndFillerRollsUseTheRunsTables)
{
    Layout({0});
    GorbInitRoomCategories(1, &mpBoard->mRunLayout, Zone(), 6);
    GorbDropTable herbs = {{{1, GORB_SWEETBLOOM}}};
    // The filler is replaced after planning, because planning sets the pointer itself and would
    // overwrite it.
    Zone()->mFillerDropTable = &herbs;
    SetHerbBagBought(true);
    for (int i = 0; i < 20; i++)
    {
        GorbItem item = {};
        RollEquipmentGorb(&item);
        EXPECT_TRUE(GorbTypeIsWeapon(item.mGorbType) || GorbTypeIsArmor(item.mGorbType));
        RollFillerGorb(&item);
        EXPECT_EQ(item.mGorbType, GORB_SWEETBLOOM);
    }
}

TEST_F(GorbDropTest, TypesDropOnlyWhenThePartyCanUseThem)
{
    EXPECT_FALSE(GorbTypeCanDrop(GORB_NONE));
    EXPECT_FALSE(GorbTypeCanDrop(GORB_SHIELD_CHARGES));
    EXPECT_FALSE(GorbTypeCanDrop(GORB_FULL_SHIELD_CHARGES));

    // Power-ups charge the dagger's, sword's and hammer's specials.
    AddKnight(GO_KNIGHT_SHIELD);
    AddKnight(GO_KNIGHT_HEAL);
    EXPECT_FALSE(GorbTypeCanDrop(GORB_WEAPON_POWERUPS));
    for (int knight : {GO_KNIGHT_DAGGER, GO_KNIGHT_SWORD, GO_KNIGHT_HAMMER})
    {
        GameObject* pKnight = AddKnight(knight);
        EXPECT_TRUE(GorbTypeCanDrop(GORB_WEAPON_POWERUPS)) << "knight object " << knight;
        EXPECT_TRUE(GorbTypeCanDrop(GORB_SUPER_WEAPON_POWERUPS)) << "knight object " << knight;
        pKnight->mRemove = 1;
    }

    // No shop record and a record with no purchases are different cases: the first lets hearts
    // drop, the second holds them back until one purchase is made.
    EXPECT_TRUE(GorbTypeCanDrop(GORB_HEALING_HEARTS)) << "no shop record";
    AddShopItem(GORB_HEALING_HEARTS, 0);
    EXPECT_FALSE(GorbTypeCanDrop(GORB_HEALING_HEARTS)) << "never bought";
    gPlayer->mShopItems[0].mTimesBought = 1;
    EXPECT_TRUE(GorbTypeCanDrop(GORB_HEALING_HEARTS));

    EXPECT_FALSE(GorbTypeCanDrop(GORB_TOADSHROOM));
    SetHerbBagBought(true);
    EXPECT_TRUE(GorbTypeCanDrop(GORB_TOADSHROOM));

    SetUsableGear({GORB_BAT});
    EXPECT_TRUE(GorbTypeCanDrop(GORB_BAT));
    // Earlier checks have recorded calls too, so their number is noted and only the calls made by
    // the next check are compared.
    size_t earlier = DoubleCallTexts("KnightSlotCanUseGorbType").size();
    EXPECT_FALSE(GorbTypeCanDrop(GORB_SCIENCE_ARMOR));
    std::vector<std::string> asked;
    // No knight can use type 27 here, so a refusal comes only after all fourteen slots have been
    // asked: 7 to 12 for the team, then 229 to 236 for the bench.
    for (int slot : {7, 8, 9, 10, 11, 12, 229, 230, 231, 232, 233, 234, 235, 236})
        asked.push_back("KnightSlotCanUseGorbType(" + std::to_string(slot) + ", 27)");
    std::vector<std::string> calls = DoubleCallTexts("KnightSlotCanUseGorbType");
    EXPECT_EQ(std::vector<std::string>(calls.begin() + (long)earlier, calls.end()), asked) << "the team, then the bench";
}

// The ring of the six last gear drops keeps a table from repeating itself.
TEST_F(GorbDropTest, RecentGearIsLeftOutUntilNothingWouldBeLeft)
{
    Layout({0});
    GorbInitRoomCategories(1, &mpBoard->mRunLayout, Zone(), 2);
    for (int i = 0; i < 50; i++)
    {
        // These six are all the types of the equipment table but 23, so the shield is the only
        // candidate left. The ring is set again on each pass because the roll adds its own result.
        SetRecent({20, 21, 22, 24, 26, 27});
        GorbItem item = {};
        RollGorbItemFromDropTable(Zone(), EQUIPMENT, &item);
        ASSERT_EQ(item.mGorbType, GORB_SHIELD);
    }

    // Every candidate recent: they come back, but only the first six of them.
    GorbDropTable repeats = {{{1, 20}, {1, 20}, {1, 21}, {1, 21}, {1, 22}, {1, 22}, {1, 23}, {1, 24}}};
    // All eight entries are recent, and the first six hold types 20, 21 and 22 twice each. Types
    // 23 and 24 are the seventh and eighth entries, so they must not come up in 300 rolls.
    std::set<int> types;
    for (int i = 0; i < 300; i++)
    {
        SetRecent({20, 21, 22, 23, 24, 26});
        GorbItem item = {};
        RollGorbItemFromDropTable(Zone(), &repeats, &item);
        types.insert(item.mGorbType);
    }
    EXPECT_EQ(types, (std::set<int>{20, 21, 22}));
}

TEST_F(GorbDropTest, OnlyGearIsRememberedInARingOfSix)
{
    Layout({0});
    GorbInitRoomCategories(1, &mpBoard->mRunLayout, Zone(), 2);
    GorbDropTable bats = {{{1, GORB_BAT}}};
    GorbDropTable candy = {{{1, GORB_CANDY}}};
    SetRecent({});
    GorbItem item = {};
    RollGorbItemFromDropTable(Zone(), &candy, &item);
    EXPECT_EQ(mpBoard->mNumRecentGorbDrops, 0);
    // The bat is the table's only type, so it keeps dropping although it is recent, and repeats
    // fill the ring. The count stops at 6 while the next index wraps: after the eighth roll they
    // are 6 and 2.
    for (int i = 1; i <= 8; i++)
    {
        RollGorbItemFromDropTable(Zone(), &bats, &item);
        EXPECT_EQ(mpBoard->mNumRecentGorbDrops, std::min(i, 6));
        EXPECT_EQ(mpBoard->mNextRecentGorbDrop, i % 6);
    }
    // The last valid index is 5, so 6 must assert before it is used to store a drop.
    mpBoard->mNextRecentGorbDrop = 6;
    EXPECT_XASSERT(RollGorbItemFromDropTable(Zone(), &bats, &item), "gBoard->mNextRecentGorbDrop < MAX_RECENT_GORB_DROPS");
}

TEST_F(GorbDropTest, ATableWithNothingThatCanDropFallsBackOnTheFiller)
{
    Layout({0});
    GorbInitRoomCategories(1, &mpBoard->mRunLayout, Zone(), 2);
    // Shield charges cannot drop at all and the bat has no weight, so the table has no candidate.
    GorbDropTable charges = {{{5, GORB_SHIELD_CHARGES}, {0, GORB_BAT}}};
    GorbItem item = {};
    RollGorbItemFromDropTable(Zone(), &charges, &item);
    EXPECT_EQ(item.mGorbType, GORB_CANDY);
    // With the same table as filler there is nothing left to fall back on, and the roll asserts
    // instead of trying the filler again.
    Zone()->mFillerDropTable = &charges;
    EXPECT_XASSERT(RollGorbItemFromDropTable(Zone(), &charges, &item), "entries != aGorbZone.mFillerDropTable");
}

TEST_F(GorbDropTest, DroppedItemsAreNewAndRolledForTheZonesLevel)
{
    Layout({0});
    struct Case
    {
        int itemLevel;
        std::set<int> qualities;
        int lowestPower;
        int highestPower;
    } cases[] = {{2, {4}, 10, 11}, {5, {4}, 16, 17}, {6, {4, 5}, 18, 20}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.itemLevel);
        GorbInitRoomCategories(1, &mpBoard->mRunLayout, Zone(), c.itemLevel);
        std::set<int> qualities;
        for (int i = 0; i < 200; i++)
        {
            // Emptying the ring keeps earlier rolls from narrowing the types, so each roll chooses
            // from the whole table.
            SetRecent({});
            GorbItem item = {};
            RollEquipmentGorb(&item);
            qualities.insert(item.mQuality);
            // The number of affixes follows from the quality: quality 4 has one and quality 5 has
            // two.
            EXPECT_EQ(item.mNumAffixes, item.mQuality - 3);
            EXPECT_EQ(item.mIsNew, 1);
            EXPECT_EQ(item.mFoundThisRun, 1);
            EXPECT_EQ(item.mItemLevel, c.itemLevel);
            EXPECT_EQ(GorbItemCheck(&item), nullptr);
            if (item.mGorbType != GORB_BOW)
            {
                EXPECT_GE(item.mPower, c.lowestPower);
                EXPECT_LE(item.mPower, c.highestPower);
            }
        }
        // The sets must be equal, so at level 6 both qualities have to turn up within the 200
        // rolls, and at levels 2 and 5 only quality 4 may.
        EXPECT_EQ(qualities, c.qualities);
    }
    GorbItem candy = {};
    RollFillerGorb(&candy);
    EXPECT_EQ(candy.mGorbType, GORB_CANDY);
    EXPECT_EQ(candy.mQuality, GORB_QUALITY_PLAIN);
    EXPECT_EQ(candy.mNumAffixes, 0);
    EXPECT_EQ(candy.mPower, 0);
}

// A seeded run of drops, item by item: a change in any draw or its order shows here.
TEST_F(GorbDropTest, ASeededRunRepeatsItsDrops)
{
    // The generator is seeded before the setup and the first plan, so all draws that follow start
    // from the same state.
    RandomSeed(&gRandom, 20240601);
    AddShopItem(GORB_DIAMOND_CANDIES, 12);
    AddShopItem(GORB_WEAPON_POWERUPS, 5);
    AddShopItem(GORB_HEALING_HEARTS, 2);
    SetHerbBagBought(true);
    SetUsableGear({20, 21, 22, 23, 26, 27});
    AddKnight(GO_KNIGHT_SWORD);
    AddKnight(GO_KNIGHT_SHIELD);
    Equip(KNIGHTTYPE_SHIELD, GORB_SLOT_KIND_ARMOR, GORB_SPORT_ARMOR, {32});
    RunLayout* pLayout = Layout({ROOM_CONTENT_ENTRANCE, 0, 0, 1, 0, 0, 1, 0, ROOM_CONTENT_BOSS});
    GorbDropTable mixed = {{{4, GORB_CANDY}, {2, GORB_WEAPON_POWERUPS}, {2, GORB_SWEETBLOOM}, {1, GORB_HEALING_HEARTS},
                            {1, GORB_BAT}, {1, GORB_SCIENCE_ARMOR}}};
    std::ostringstream trace;
    for (int drop = 0; drop < 1000; drop++)
    {
        // A new plan every 100 drops refills the places that the rolls have emptied and raises the
        // item level from 1 to 10.
        if (drop % 100 == 0)
            GorbInitRoomCategories(1, pLayout, Zone(), 1 + drop / 100);
        GorbItem item = {};
        switch (drop % 4)
        {
        // This case gets each fourth drop, so the row moves through the nine rooms while the
        // number of monsters runs from 0 to 6, which includes one past the last place. Drop 40,
        // for example, uses row 1 with 5 monsters.
        case 0: GorbCreateForDrop(&item, EnterRoom(drop / 4 % 9, drop % 7)); break;
        case 1: RollEquipmentGorb(&item); break;
        case 2: RollGorbItemFromDropTable(Zone(), &mixed, &item); break;
        default: RollFillerGorb(&item); break;
        }
        trace << item.mGorbType << " " << item.mQuality << " " << item.mNumAffixes;
        for (int a = 0; a < item.mNumAffixes; a++)
            trace << " " << item.mAffixes[a];
        trace << " " << item.mPower << " " << item.mItemLevel << "\n";
    }
    // One extra or missing draw changes the items after it as well, so the first line that differs
    // points to the drop where the change began.
    ExpectGoldenText(trace.str(), std::string(TEST_DATA_DIR) + "/gorb_drops.txt");
}

}   // namespace
