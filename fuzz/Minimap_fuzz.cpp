// A stored quest map (the 1,800 bytes of a save's world quest) through the check; a map that
// passes goes through what the run and the world map do with it: every place laid out as a run,
// every place visited, the entrance looked up and the places clicked at on a grid over the
// screen, none of which may assert or read out of bounds.
#include "FuzzSupport.h"

#include "code/Board.h"
#include "code/Minimap.h"
#include "code/MinimapDraw.h"
#include "code/RunLayout.h"
#include "code/screens/Player.h"

#include <cstdlib>
#include <cstring>

constexpr float GRID_STEP = 7.0f;

static void sFuzzHitTests(const Minimap2& map)
{
    for (float y = -40.0f; y < 808.0f; y += GRID_STEP)
    {
        for (float x = -40.0f; x < 1064.0f; x += GRID_STEP)
        {
            int index = -1;
            if (Minimap2HitTest(&map, Vec2{x, y}, &index) && (index < 0 || index >= map.numLocations))
                FuzzFail("a click found a place outside the map");
        }
    }
}

// Laying out reads the Board's rooms entered and the player's level and nothing else of either:
// a zero-filled Board record (as the Board is allocated) and a new profile stand in.
static void sFuzzLayOutPlaces(const Minimap2& map)
{
    static Board* spBoard = (Board*)calloc(1, sizeof(Board));
    static Player* spPlayer = new Player();
    gBoard = spBoard;
    gPlayer = spPlayer;
    spPlayer->mLevel = 1;
    for (int i = 1; i < map.numLocations; i++)
    {
        RunLayoutGenerate(&map, i, &spBoard->mRunLayout);
        const RunLayout& layout = spBoard->mRunLayout;
        if (layout.numRooms < 1 || layout.numRooms > MAX_ROOMS_PER_LAYOUT)
            FuzzFail("a place was laid out with no room or too many");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size != sizeof(Minimap2))
        return 0;
    Minimap2 map;
    memcpy((void*)&map, data, sizeof(map));
    if (Minimap2Check(&map) != nullptr)
        return 0;
    sFuzzHitTests(map);
    sFuzzLayOutPlaces(map);
    if (map.numLocations > 0)
    {
        int entrance = MinimapGetEntranceLocationIndex(&map);
        if (entrance < 0 || entrance >= map.numLocations)
            FuzzFail("the entrance lies outside the map");
    }
    for (int i = 0; i < map.numLocations; i++)
        MinimapVisitLocation(&map, i);
    if (Minimap2Check(&map) != nullptr)
        FuzzFail("a map that passed its check failed it after every place was visited");
    return 0;
}
