// The Board's draw list: building it from 1,024 live objects at shuffled depths (their passes,
// the Board-owned effects and the fixed items) and sorting it by key and record, against
// std::sort of the same records, already built, by the same key. The Board is a bare record
// with its object and room pools; the objects are plain monsters standing in one room.
#include "code/Board.h"
#include "code/BoardDraw.h"
#include "code/RoomInstance.h"
#include "app/GameState.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace
{

constexpr int FIXED_ITEMS = 4;

struct BenchBoard
{
    BenchBoard()
    {
        gpGameData = &mGameData;
        ParticleInitForGame();
        FlanimInitForGame();
        AttachmentInitForGame();
        memset((void*)mStorage, 0, sizeof(mStorage));
        mpBoard = reinterpret_cast<Board*>(mStorage);
        gBoard = mpBoard;
        DataArrayInitialize(&mpBoard->mGameObjects, BOARD_POOL_SIZE, "GameObjects");
        DataArrayInitialize(&mpBoard->mRoomInstances, BOARD_POOL_SIZE, "RoomInstances");
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        mpBoard->mCurrentRoomID = DataArrayGetId(pRoom);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> depth(-1000.0f, 1000.0f);
        // Objects until their passes and the fixed items fill the list.
        int passes = FIXED_ITEMS;
        for (int i = 0;; i++)
        {
            GameObject* pObject = new (DataArrayAlloc(&mpBoard->mGameObjects)) GameObject();
            pObject->mObjectType = i % 2 == 0 ? GO_SKELETON : GO_CLUTTER;
            pObject->mScale = 1.0f;
            pObject->mPosition = Vec3{(float)(i % 32) * 40.0f, 0.0f, depth(random)};
            DrawScheme scheme;
            GameObjectBuildDrawScheme(pObject, &scheme);
            if (passes + scheme.numPasses > MAX_OBJECTS_TO_DRAW)
            {
                DataArrayFree(&mpBoard->mGameObjects, pObject);
                break;
            }
            passes += scheme.numPasses;
        }
    }

    alignas(Board) unsigned char mStorage[sizeof(Board)];
    Board* mpBoard;
    GameData mGameData = {};
};

BenchBoard& Bench()
{
    static BenchBoard* pBench = new BenchBoard();
    return *pBench;
}

std::vector<BoardDrawItem> BuiltList()
{
    Bench();
    std::vector<BoardDrawItem> items(MAX_OBJECTS_TO_DRAW);
    items.resize((size_t)BoardBuildDrawList(items.data()));
    return items;
}

void BoardDrawListBuildAndSort(benchmark::State& state)
{
    std::vector<BoardDrawItem> expected = BuiltList();
    std::stable_sort(expected.begin(), expected.end(),
                     [](const BoardDrawItem& a, const BoardDrawItem& b) { return a.key < b.key; });
    BoardDrawItem items[MAX_OBJECTS_TO_DRAW];
    int count = BoardBuildDrawList(items);
    BoardSortDrawList(items, count);
    for (int i = 0; i < count; i++)
    {
        if (items[i].key != expected[(size_t)i].key)
            state.SkipWithError("the list is not in key order");
    }
    for (auto _ : state)
    {
        count = BoardBuildDrawList(items);
        BoardSortDrawList(items, count);
        benchmark::DoNotOptimize(items[count - 1].key);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BoardDrawListBuildAndSort)->Name("DrawList1024/BoardBuildAndSort_vs_StdSort");

void StdSortDrawList(benchmark::State& state)
{
    std::vector<BoardDrawItem> built = BuiltList();
    std::vector<BoardDrawItem> items;
    for (auto _ : state)
    {
        items = built;
        std::sort(items.begin(), items.end(), [](const BoardDrawItem& a, const BoardDrawItem& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(items.back().key);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)built.size());
}
BENCHMARK(StdSortDrawList)->Name("DrawList1024/StdSort");

} // namespace
