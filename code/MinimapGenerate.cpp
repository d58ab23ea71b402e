// The random quest map: town and boss on opposite corners, a path of places between them, side
// places hung on the path from a shuffled grid, then pushed apart.
#include "Minimap.h"

#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Random.h"

#include <iterator>

constexpr Vec2 GENERATED_TOWN = {166.0f, 613.0f};
constexpr Vec2 GENERATED_BOSS = {713.0f, 340.0f};
constexpr float END_JITTER = 30.0f;
constexpr float PATH_JITTER = 50.0f;
constexpr float MAP_JITTER = 20.0f;
constexpr float TIGHTEN = 10.0f;              // every path gets this much shorter
constexpr float MIN_PLACE_DISTANCE = 120.0f;
constexpr int RELAX_PASSES = 10;
constexpr int GENERATED_ROOMS = 6;
constexpr int GENERATED_BOSS_RUN_TYPE = 20;
// These indices hold because sBuildLayout creates the town first, the boss second and then the
// path; another order would break the code that uses them.
constexpr int BOSS_LOCATION = 1;
constexpr int FIRST_PATH_LOCATION = 2;
constexpr int NUM_SPUR_POINTS = 24;

// By size class. The branch count is drawn but never used.
struct MinimapSizeDef
{
    int bossDistance;       // path places between the town and the boss
    int encountersMin, encountersMax;
    int branchesMin, branchesMax;
};

// A higher size is a smaller map: size 0 has 3 path places and 2 or 3 side places, so 7 or 8 with
// town and boss, while size 2 has 4.
static const MinimapSizeDef kSizes[] = {{3, 2, 3, 2, 3}, {2, 1, 2, 1, 2}, {1, 1, 1, 0, 1}};

// Side places go to the first of these after a shuffle.
static const Vec2 kSpurGrid[NUM_SPUR_POINTS] = {
    {275, 275}, {275, 375}, {275, 475}, {275, 575}, {375, 275}, {375, 375}, {375, 475}, {375, 575},
    {475, 275}, {475, 375}, {475, 475}, {475, 575}, {575, 275}, {575, 375}, {575, 475}, {575, 575},
    {670, 275}, {670, 375}, {670, 475}, {670, 575}, {760, 275}, {760, 360}, {760, 470}, {760, 570},
};

// The end kinds of side places, in creation order.
static const int32_t kSideKinds[] = {MINIMAP_KIND_CHEST, MINIMAP_KIND_PEDESTALS, MINIMAP_KIND_HEALING_WELL};

// Equal bounds return at once without drawing a random number.
static int sRollRange(int min, int max)
{
    return min == max ? min : RandIntRange(min, max);
}

// The generator stops one short of the limits.
static int sCreateLocation(Minimap2* pMap, Vec2 position, int kind)
{
    XASSERT_CHECK(pMap->numLocations + 1 < MAX_MINIMAP_LOCATIONS, "minimap.numLocations + 1 < MAX_MINIMAP_LOCATIONS",
                  "");
    MinimapLocation* pLocation = AllocLocation(pMap);
    pLocation->position = position;
    pLocation->kind = kind;
    // The new place is the last one, so this is its index; it stays valid because the generator
    // removes no places.
    return pMap->numLocations - 1;
}

static void sCreateConnection(Minimap2* pMap, int a, int b)
{
    XASSERT_CHECK(pMap->numConnections + 1 < MAX_MINIMAP_CONNECTIONS,
                  "minimap.numConnections + 1 < MAX_MINIMAP_CONNECTIONS", "");
    MakeConnection(pMap, a, b);
}

// Threads a chain from the town through the new places to the boss. With bossDistance 3 they sit
// at 1/4, 1/2 and 3/4 of the way, each then moved 50 pixels in a random direction.
static void sCreatePathBranches(Minimap2* pMap, int bossDistance)
{
    Vec2 town = pMap->locations[0].position;
    Vec2 boss = pMap->locations[BOSS_LOCATION].position;
    int previous = 0;
    for (int i = 0; i < bossDistance; i++)
    {
        Vec2 u = RandUnitVec2();
        Vec2 point = Lerp(town, boss, (float)(i + 1) / (float)(bossDistance + 1)) + u * PATH_JITTER;
        int place = sCreateLocation(pMap, point, MINIMAP_KIND_PATH);
        sCreateConnection(pMap, previous, place);
        previous = place;
    }
    sCreateConnection(pMap, previous, BOSS_LOCATION);
}

static void sJitter(Minimap2* pMap)
{
    for (int i = 0; i < pMap->numLocations; i++)
        pMap->locations[i].position += RandUnitVec2() * MAP_JITTER;
}

// Shrinks each connection about its middle, in list order and in place, so a place with several
// paths moves once per path and later paths see the moved ends. Ends 130 apart get a half of 60
// and finish 120 apart. The jitter at the end blurs those lengths again.
static void sTighten(Minimap2* pMap)
{
    for (int i = 0; i < pMap->numConnections; i++)
    {
        Vec2* pA = &pMap->locations[pMap->connections[i].a].position;
        Vec2* pB = &pMap->locations[pMap->connections[i].b].position;
        Vec2 d = *pB - *pA;
        Vec2 dir = Norm(d);
        float half = (Len(d) - TIGHTEN) / 2.0f;
        Vec2 middle = (*pA + *pB) * 0.5f;
        *pA = middle - dir * half;
        *pB = middle + dir * half;
    }
    sJitter(pMap);
}

// The nearest place of the path or the side places so far; the lower index wins a tie.
static int sNearestSpurRoot(const Minimap2* pMap, Vec2 point)
{
    // The search starts past the town and the boss, so nothing hangs on them. It needs at least
    // one path place, which each row of kSizes gives.
    int nearest = FIRST_PATH_LOCATION;
    for (int i = FIRST_PATH_LOCATION + 1; i < pMap->numLocations; i++)
    {
        if (SqrDist(pMap->locations[i].position, point) < SqrDist(pMap->locations[nearest].position, point))
            nearest = i;
    }
    return nearest;
}

// Taking the front of a shuffled copy gives distinct points and leaves the constant grid alone.
// New places join the search, so a later side place may hang on an earlier one.
static void sCreateEncounterSpurs(Minimap2* pMap, int numEncounters)
{
    Vec2 grid[NUM_SPUR_POINTS];
    for (int i = 0; i < NUM_SPUR_POINTS; i++)
        grid[i] = kSpurGrid[i];
    ShuffleVec2s(grid, NUM_SPUR_POINTS);
    for (int i = 0; i < numEncounters; i++)
    {
        // The root is looked up before the place is created: afterwards the new place would be its
        // own nearest, at distance 0.
        int root = sNearestSpurRoot(pMap, grid[i]);
        int place = sCreateLocation(pMap, grid[i], MINIMAP_KIND_NONE);
        sCreateConnection(pMap, root, place);
    }
}

// Places exactly at the minimum distance stay.
void Minimap2Relax(Minimap2* pMap)
{
    // Parting one pair can push either place too near a third, so the whole set is gone over
    // repeatedly; the loop ends after ten passes whether or not all pairs are clear.
    for (int pass = 0; pass < RELAX_PASSES; pass++)
    {
        for (int j = 0; j < pMap->numLocations; j++)
        {
            for (int k = j + 1; k < pMap->numLocations; k++)
            {
                Vec2* pJ = &pMap->locations[j].position;
                Vec2* pK = &pMap->locations[k].position;
                if (Dist(*pJ, *pK) >= MIN_PLACE_DISTANCE)
                    continue;
                // Two places 100 apart each move 10 away from their middle and end 120 apart.
                // NormSafe is used because the two may coincide.
                Vec2 dir = NormSafe(*pK - *pJ);
                Vec2 middle = (*pJ + *pK) * 0.5f;
                *pJ = middle - dir * (MIN_PLACE_DISTANCE / 2.0f);
                *pK = middle + dir * (MIN_PLACE_DISTANCE / 2.0f);
            }
        }
    }
}

// Needs an empty map. The path is jittered and tightened before the side places choose their
// roots, so they attach to it as it then lies. Relaxing comes last because the earlier steps may
// bring places together.
static void sBuildLayout(Minimap2* pMap, int bossDistance, int numEncounters)
{
    sCreateLocation(pMap, GENERATED_TOWN + RandUnitVec2() * END_JITTER, MINIMAP_KIND_TOWN);
    sCreateLocation(pMap, GENERATED_BOSS + RandUnitVec2() * END_JITTER, MINIMAP_KIND_BOSS);
    sCreatePathBranches(pMap, bossDistance);
    sJitter(pMap);
    sTighten(pMap);
    sCreateEncounterSpurs(pMap, numEncounters);
    sJitter(pMap);
    sTighten(pMap);
    Minimap2Relax(pMap);
}

static void sAssignLocations(Minimap2* pMap, int runType, int level, int bossType, int rewardType)
{
    // Counts side places alone, so their kinds go round kSideKinds: three get chest, pedestals and
    // healing well, and a fourth would be a chest again.
    int sidePlaces = 0;
    for (int i = 0; i < pMap->numLocations; i++)
    {
        MinimapLocation* pLocation = &pMap->locations[i];
        pLocation->level = level;
        pLocation->roomCount = GENERATED_ROOMS;
        pLocation->runType = runType;
        pLocation->revealState = MINIMAP_REVEAL_HIDDEN;
        if (pLocation->kind == MINIMAP_KIND_BOSS)
        {
            pLocation->runType = GENERATED_BOSS_RUN_TYPE;
            pLocation->bossType = bossType;
            pLocation->rewardType = rewardType;
        }
        else if (pLocation->kind == MINIMAP_KIND_NONE)
            pLocation->kind = kSideKinds[sidePlaces++ % std::size(kSideKinds)];
    }
    // Must follow the loop, which sets every place to hidden and would undo the visit.
    MinimapVisitLocation(pMap, 0);
}

void Minimap2Generate(Minimap2* pMap, int runType, int size, int level, int bossType, int rewardType)
{
    // A bad size returns before the counts are reset, so the old map stays whole.
    if (size < 0 || size >= (int)std::size(kSizes))
    {
        XASSERTFAIL("");
        return;
    }
    const MinimapSizeDef& def = kSizes[size];
    int numEncounters = sRollRange(def.encountersMin, def.encountersMax);
    (void)sRollRange(def.branchesMin, def.branchesMax);
    // Resetting the counts lets a map be generated over, and gives the town index 0 as the layout
    // code expects.
    pMap->numConnections = 0;
    pMap->numLocations = 0;
    sBuildLayout(pMap, def.bossDistance, numEncounters);
    sAssignLocations(pMap, runType, level, bossType, rewardType);
}
