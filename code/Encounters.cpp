/*
 * Builds six-slot monster formations measured against a power budget, by two routes. The league
 * route draws types from constant lists per level, looks up their strengths and passes one budget
 * from pick to pick, each pick lowering it. The generated route draws entries from a run type's
 * table and aims the whole formation at a window around a target, starting afresh on each try.
 * Both choose the front centre first, then the front sides, back centre and back sides, because
 * later bounds come from earlier picks. Nothing is stored here between calls.
 */
#include "Encounters.h"

#include "RunLayout.h"
#include "objects/GameObject.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/XWeightedArray.h"

#include <algorithm>
#include <iterator>

constexpr int ROOM_POWER_BONUS_FROM_ROOM = 4;       // rooms from the fourth on get one more
constexpr float ENCOUNTER_ACCEPT_FACTOR = 0.8f;
constexpr float GENERATED_POWER_SPREAD = 0.15f;
constexpr int GENERATED_BACKGROUND = 8;

// Indexed by league level minus 22, in step with kLeagueLevels. The assertions below compare
// lengths only, so a value put in the wrong place would go unnoticed.
static const float kLeagueBasePower[] = {3, 6, 9, 13, 17, 21, 26, 31, 35, 40};

// League lists: monster types ended by 0.
static const int32_t kList22F[] = {GO_SKELETON, GO_SKELETON_SHIELD, 0};
static const int32_t kList22B[] = {GO_SKELETON, GO_SKELETON_SHIELD, GO_SKELETON_ARCHER, 0};
static const int32_t kList23F[] = {GO_SKELETON, GO_SKELETON_SHIELD, GO_TURTLE, 0};
static const int32_t kList23B[] = {GO_SKELETON, GO_SKELETON_SHIELD, GO_TURTLE, GO_SKELETON_ARCHER, 0};
static const int32_t kList24F[] = {GO_ORC, GO_ORC_SPEAR, 0};
static const int32_t kList24B[] = {GO_ORC, GO_ORC_SPEAR, GO_ORC_AXE, 0};
static const int32_t kList25[] = {GO_OOZE, GO_SKELETON, GO_SKELETON_SHIELD, GO_TURTLE, GO_SKELETON_ARCHER, 0};
static const int32_t kList26[] = {GO_ORC, GO_ORC_SPEAR, GO_ORC_AXE, GO_BAT_GUY, GO_ORC_ARMOR, GO_PUNCHING_BAG, 0};
static const int32_t kList27[] = {GO_OOZE_POISON, GO_OOZE, GO_SKELETON, GO_SKELETON_SHIELD, GO_SKELETON_ARCHER, 0};
static const int32_t kList29[] = {GO_ORC,       GO_ORC_SPEAR, GO_ORC_AXE,      GO_BAT_GUY,
                                  GO_ORC_WITCH, GO_ORC_ARMOR, GO_PUNCHING_BAG, 0};
static const int32_t kList30[] = {GO_ORC,          GO_ORC_SPEAR,   GO_ORC_AXE, GO_BAT_GUY,
                                  GO_ORC_WITCH,    GO_ORC_ARMOR,   GO_PUNCHING_BAG, GO_OOZE_POISON,
                                  GO_OOZE,         GO_SKELETON,    GO_SKELETON_SHIELD, GO_SKELETON_ARCHER, 0};

// One row per league level, 22 first and 31 last. The elite and the boss are placed directly and
// need not occur in the row's lists, as with the orc elite of level 25.
static const LeagueLevelDef kLeagueLevels[] = {
    {kList22F, kList22B, GO_SKELETON, GO_SKELETON_SHIELD},
    {kList23F, kList23B, GO_SKELETON_SHIELD, GO_SKELETON_KING},
    {kList24F, kList24B, GO_ORC_SPEAR, GO_BAT_GUY},
    {kList25, kList25, GO_ORC_SPEAR, GO_SWALLIGATOR},
    {kList26, kList26, GO_SWALLIGATOR, GO_ORC_AXE},
    {kList27, kList27, GO_OOZE, GO_SWALLIGATOR},
    {kList26, kList26, GO_ORC_AXE, GO_ORC_WITCH},
    {kList29, kList29, GO_BAT_GUY, GO_ORC_WIZARD},
    {kList30, kList30, GO_ORC_SPEAR, GO_OGRE},
    {kList30, kList30, GO_SKELETON_KING, GO_SCARECROW},
};

static_assert(std::size(kLeagueLevels) == LEAGUE_LEVEL_LAST - LEAGUE_LEVEL_FIRST + 1);
static_assert(std::size(kLeagueBasePower) == std::size(kLeagueLevels));

static bool sIsLeagueLevel(int leagueLevel)
{
    return leagueLevel >= LEAGUE_LEVEL_FIRST && leagueLevel <= LEAGUE_LEVEL_LAST;
}

const LeagueLevelDef* GetLeagueLevelDef(int leagueLevel)
{
    return sIsLeagueLevel(leagueLevel) ? &kLeagueLevels[leagueLevel - LEAGUE_LEVEL_FIRST] : nullptr;
}

// Level 24 is entry 2 of the base table, 9, so rooms 1 to 3 give 9 and rooms from 4 on give 10. A
// level outside the table asserts and yields 0.
float CalcMonsterPower(int leagueLevel, int roomNumber)
{
    if (!sIsLeagueLevel(leagueLevel))
    {
        XASSERTFAIL("");
        return 0.0f;
    }
    float power = kLeagueBasePower[leagueLevel - LEAGUE_LEVEL_FIRST];
    return roomNumber >= ROOM_POWER_BONUS_FROM_ROOM ? power + 1.0f : power;
}

// ---- The league pickers ----

// Which strength a picker reads and the range it takes. A picker that offers none never takes a
// type of zero strength, which would be none again.
struct PickRule
{
    bool useBack;
    bool offersNone;
    // Both bounds are inclusive. A min above max matches no type, which leaves none as the only
    // candidate if it is offered.
    float min;
    float max;
};

static float sStrength(int type, bool useBack)
{
    return useBack ? GetMonsterBackStrength(type) : GetMonsterFrontStrength(type);
}

// Writes the qualifying entries to pCandidates and answers their number. The array needs room for
// one more than ENCOUNTER_TYPE_LIST_MAX, because none may come on top of a full list.
static int sCollectCandidates(const int32_t* pTypes, PickRule rule, EncounterPick* pCandidates)
{
    int count = 0;
    if (rule.offersNone)
        pCandidates[count++] = EncounterPick{GO_NONE, 0.0f};
    for (int i = 0; i < ENCOUNTER_TYPE_LIST_MAX && pTypes[i] != GO_NONE; i++)
    {
        float strength = sStrength(pTypes[i], rule.useBack);
        if (rule.offersNone && strength == 0.0f)
            continue;
        if (rule.min <= strength && strength <= rule.max)
            pCandidates[count++] = EncounterPick{pTypes[i], strength};
    }
    return count;
}

static EncounterPick sPick(const int32_t* pTypes, PickRule rule)
{
    EncounterPick candidates[ENCOUNTER_TYPE_LIST_MAX + 1];
    int count = sCollectCandidates(pTypes, rule, candidates);
    XASSERT_CHECK(count > 0, "numFiltered > 0", "");
    if (count == 0)
        return EncounterPick{GO_NONE, 0.0f};
    return candidates[RandInt(count)];
}

EncounterPick ChooseFrontCenterMonster(float budget, const int32_t* pTypes)
{
    // With a budget of 12 the centre must have a front strength from 2 to 12.
    return sPick(pTypes, PickRule{false, false, budget / 6.0f, budget});
}

EncounterPick ChooseFrontSideMonster(float budget, float centerPower, const int32_t* pTypes)
{
    // The pick fills two slots, hence half the budget, and it is never stronger than the centre. A
    // centre of 5 with 8 left gives an upper bound of 4; a centre of 3 gives 3.
    return sPick(pTypes, PickRule{false, true, 0.0f, std::min(centerPower, budget / 2.0f)});
}

EncounterPick ChooseBackCenterMonster(float budget, const int32_t* pTypes)
{
    return sPick(pTypes, PickRule{true, true, budget / 3.0f, budget});
}

// Both bounds come from the same budget: only a back strength of exactly half of it qualifies.
EncounterPick ChooseBackSideMonster(float budget, float backCenterPower, const int32_t* pTypes)
{
    return sPick(pTypes, PickRule{true, true, budget / 2.0f, std::min(backCenterPower, budget / 2.0f)});
}

// ---- League formations ----

static void sSetSlots(Encounter* pEncounter, int first, int last, int type, int monsterType)
{
    for (int i = first; i <= last; i++)
        pEncounter->slots[i] = EncounterSlot{type, 0, monsterType};
}

// Slots 1-5 after a front centre of the given power; the budget runs down by one monster of each
// pair. Answers the power of slots 1-5, counting each side monster twice.
static float sFillSidesAndBack(Encounter* pEncounter, float* pBudget, float centerPower, const int32_t* pTypes)
{
    EncounterPick side = ChooseFrontSideMonster(*pBudget, centerPower, pTypes);
    *pBudget -= side.power;
    sSetSlots(pEncounter, 1, 2, side.type, MONSTER_TYPE_NORMAL);
    EncounterPick back = ChooseBackCenterMonster(*pBudget, pTypes);
    *pBudget -= back.power;
    sSetSlots(pEncounter, 3, 3, back.type, MONSTER_TYPE_NORMAL);
    EncounterPick backSide = ChooseBackSideMonster(*pBudget, back.power, pTypes);
    *pBudget -= backSide.power;
    sSetSlots(pEncounter, 4, 5, backSide.type, MONSTER_TYPE_NORMAL);
    // For example, a budget of 7 with a side of 2, a back of 3 and a back side of 1 answers 4 + 3
    // + 2 = 9, while the budget falls only by 6, to 1.
    return 2.0f * side.power + back.power + 2.0f * backSide.power;
}

// A rejected try leaves at least 1.25 times its total, which is at least its centre's power, and
// no more than the try began with: the same centre qualifies again, so every retry has one.
Encounter MakeRandomEncounter(float budget, const int32_t* pTypes)
{
    Encounter encounter = {};
    for (int attempt = 0; attempt < ENCOUNTER_MAX_TRIES; attempt++)
    {
        EncounterPick centre = ChooseFrontCenterMonster(budget, pTypes);
        budget -= centre.power;
        // All six slots are written again on every try, empty ones included, so nothing of a
        // rejected try is left behind.
        sSetSlots(&encounter, 0, 0, centre.type, MONSTER_TYPE_NORMAL);
        float total = centre.power + sFillSidesAndBack(&encounter, &budget, centre.power, pTypes);
        // Starting from 20, a lone centre of 4 leaves 16, and 12.8 is not below 4, so the next try
        // works with 16. A lone centre of 8 then leaves 8, and 6.4 is below 8, so that one is
        // accepted.
        if (ENCOUNTER_ACCEPT_FACTOR * budget < total)
            break;
    }
    return encounter;
}

Encounter MakeEliteEncounter(float budget, int eliteType, const int32_t* pTypes)
{
    Encounter encounter = {};
    sSetSlots(&encounter, 0, 0, eliteType, MONSTER_TYPE_ELITE);
    float elitePower = GetMonsterFrontStrength(eliteType);
    // This can go below zero if the elite outweighs the budget. The upper bounds then turn
    // negative, and with no type of negative strength the other slots stay empty.
    budget -= elitePower;
    sFillSidesAndBack(&encounter, &budget, elitePower, pTypes);
    return encounter;
}

void GetEncounterBronzeLeague(int leagueLevel, int roomNumber, Encounter pEncounters[NUM_LEAGUE_ENCOUNTERS])
{
    // Cleared before the level is checked, so that a bad level answers six empty formations and
    // the boss's formation keeps five empty slots.
    for (int i = 0; i < NUM_LEAGUE_ENCOUNTERS; i++)
        pEncounters[i] = Encounter{};
    const LeagueLevelDef* pDef = GetLeagueLevelDef(leagueLevel);
    if (pDef == nullptr)
    {
        XASSERTFAIL("");
        return;
    }
    const LeagueLevelDef& def = *pDef;
    float budget = CalcMonsterPower(leagueLevel, roomNumber);
    pEncounters[0] = MakeRandomEncounter(budget, def.pFront);
    pEncounters[1] = MakeRandomEncounter(budget, def.pFront);
    pEncounters[2] = MakeEliteEncounter(budget, def.elite, def.pFront);
    pEncounters[3] = MakeRandomEncounter(budget, def.pBack);
    pEncounters[4] = MakeRandomEncounter(budget, def.pBack);
    pEncounters[5].slots[0] = EncounterSlot{def.boss, 0, MONSTER_TYPE_BOSS};
}

int GetLeagueBossType(int leagueLevel)
{
    if (leagueLevel == LEAGUE_LEVEL_LAST)
        return GO_SCARECROW;
    Encounter encounters[NUM_LEAGUE_ENCOUNTERS];
    // Builds all six formations to read the last one, so a call draws random numbers. The room
    // number affects only the budget, not the boss.
    GetEncounterBronzeLeague(leagueLevel, NUM_LEAGUE_ENCOUNTERS, encounters);
    return encounters[NUM_LEAGUE_ENCOUNTERS - 1].slots[0].type;
}

// ---- Generated formations ----

MonsterDef RandomMonsterWithStrength(const MonsterDef* pList, int count, bool useBack, bool mustHave, float min,
                                     float max)
{
    XAutoWeightedArray candidates;
    for (int i = 0; i < count; i++)
    {
        float strength = useBack ? pList[i].back : pList[i].front;
        // Both ends are inclusive, and a none entry of strength 0 takes part whenever the range
        // includes 0.
        if (min <= strength && strength <= max)
            candidates.AddIntItem(i, 1);
    }
    if (candidates.mItemCount > 0)
        return pList[candidates.PickIntItem()];
    // Entry 0 is expected to be none, so entry 1 is the first real monster. It is returned
    // whatever its strength, even outside the range.
    if (mustHave)
    {
        XASSERT_CHECK(count >= 2, "numMonsters >= 2", "");
        if (count < 2)
            return MonsterDef{};
        XASSERT_CHECK(pList[1].type != GO_NONE, "monsters[1].type != GO_NONE", "");
        return pList[1];
    }
    XASSERT_CHECK(count >= 1, "numMonsters >= 1", "");
    XASSERT_CHECK(count < 1 || pList[0].type == GO_NONE, "monsters[0].type == GO_NONE", "");
    return MonsterDef{};
}

struct GeneratedPicks
{
    MonsterDef centre, side, back, backSide;
    float power;
};

// A target of 20 gives lo 17 and hi 23. A centre of 8 (from 3.83 to 23) allows a side up to 7.5; a
// side pair of 3 each brings the total to 14, so the back may be from 1 to 9. A back of 5 makes
// 19, and a back side from 0 to 2 ends between 19 and 23.
static GeneratedPicks sGeneratedTry(const MonsterDef* pFront, int frontCount, const MonsterDef* pBack, int backCount,
                                    float lo, float hi)
{
    GeneratedPicks picks;
    picks.centre = RandomMonsterWithStrength(pFront, frontCount, false, true, hi / 6.0f, hi);
    float total = picks.centre.front;
    picks.side = RandomMonsterWithStrength(pFront, frontCount, false, false, 0.0f,
                                           std::min(picks.centre.front, (hi - total) / 2.0f));
    total += 2.0f * picks.side.front;
    picks.back = RandomMonsterWithStrength(pBack, backCount, true, false, (lo - total) / 3.0f, hi - total);
    total += picks.back.back;
    picks.backSide = RandomMonsterWithStrength(pBack, backCount, true, false, (lo - total) / 2.0f,
                                               std::min(picks.back.back, (hi - total) / 2.0f));
    picks.power = picks.centre.front + 2.0f * picks.side.front + picks.back.back + 2.0f * picks.backSide.back;
    return picks;
}

// Without a front side, a back side that can stand in front moves there with its pair.
static Encounter sGeneratedFormation(const GeneratedPicks& picks)
{
    bool pairToFront = picks.side.type == GO_NONE && picks.backSide.front != 0.0f;
    const MonsterDef empty = {};
    const MonsterDef* order[NUM_ENCOUNTER_SLOTS] = {&picks.centre, &picks.side, &picks.side,
                                                    &picks.back,   &picks.backSide, &picks.backSide};
    if (pairToFront)
    {
        order[1] = order[2] = &picks.backSide;
        order[4] = order[5] = &empty;
    }
    Encounter encounter;
    for (int i = 0; i < NUM_ENCOUNTER_SLOTS; i++)
        encounter.slots[i] = EncounterSlot{order[i]->type, 0, MONSTER_TYPE_NORMAL};
    return encounter;
}

EncounterInfo GenerateEncounter(int runType, int level, bool hard, int target)
{
    // RandomHardEncounter calls back here with hard false, so the two do not recurse further.
    if (hard)
        return RandomHardEncounter(runType, level, target);
    MonsterDef front[MAX_MONSTERS], back[MAX_MONSTERS];
    int frontCount = GetFrontMonsters(runType, level, front);
    int backCount = GetBackMonsters(runType, level, back);
    float lo = (float)target - GENERATED_POWER_SPREAD * (float)target;
    float hi = (float)target + GENERATED_POWER_SPREAD * (float)target;
    GeneratedPicks picks = {};
    // Tries are independent of one another. If none of the ten lands in the window, the last is
    // used as it is.
    for (int attempt = 0; attempt < ENCOUNTER_MAX_TRIES; attempt++)
    {
        picks = sGeneratedTry(front, frontCount, back, backCount, lo, hi);
        if (lo <= picks.power && picks.power <= hi)
            break;
    }
    return EncounterInfo{"generated encounter", target, GENERATED_BACKGROUND, sGeneratedFormation(picks),
                         ROOM_CONTENT_NONE, 0};
}

// How many entries from the start of the list have a front strength within the target.
static int sCountWithinTarget(const MonsterDef* pList, int count, int target)
{
    int n = 0;
    // Counts a run from the start and stops at the first entry above the target, so the list has
    // to be in ascending order of front strength for the count to cover every entry within it.
    while (n < count && pList[n].front <= (float)target)
    {
        XASSERT_CHECK(pList[n].type != GO_SKELETON_ARCHER, "monster.type != GO_SKELETON_ARCHER", "");
        n++;
    }
    return n;
}

EncounterInfo RandomHardEncounter(int runType, int level, int target)
{
    MonsterDef front[MAX_MONSTERS];
    int count = GetFrontMonsters(runType, level, front);
    XASSERT_CHECK(count > 0, "numMonsters > 0", "");
    int n = sCountWithinTarget(front, count, target);
    XASSERT_CHECK(n > 0, "monsters > 0", "");
    // Only none within the target leaves no elite to pick.
    if (n <= 1)
        return GenerateEncounter(runType, level, false, target);
    // Entry 0 is none and is left out; with n = 4 the elite is one of entries 1 to 3.
    MonsterDef main = front[RandIntRange(1, n - 1)];
    XASSERT_CHECK(main.type != GO_NONE, "mainMonster.type != GO_NONE", "");
    XASSERT_CHECK(main.type > 0 && main.type < 1000, "mainMonster.type > 0 && mainMonster.type < 1000", "");
    // The rest is generated for what the elite leaves, cut to a whole number: 20 less 7.5 gives
    // 12, and so a window of 10.2 to 13.8.
    EncounterInfo rest = GenerateEncounter(runType, level, false, (int)((float)target - main.front));
    EncounterInfo info = {"generated hard encounter", target, GENERATED_BACKGROUND, rest.formation,
                          ROOM_CONTENT_HARD, 0};
    info.formation.slots[0] = EncounterSlot{main.type, 0, MONSTER_TYPE_ELITE};
    return info;
}
