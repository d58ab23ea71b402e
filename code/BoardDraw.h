// The Board's frame drawing: one depth-sorted list of object passes, Board-owned effects, the
// room backgrounds and the HUD, drawn through the sprite batch in virtual screen pixels.
#pragma once

#include "render/Color.h"
#include "math/Vector.h"

#include <cstdint>

struct GameObject;
struct RoomInstance;
struct XAsset;

constexpr int MAX_OBJECTS_TO_DRAW = 1024;
constexpr int MAX_PASSES = 3;

enum BoardDrawKind : int32_t
{
    BOARD_DRAW_OBJECT = 0,
    BOARD_DRAW_PARTICLE = 1,
    BOARD_DRAW_FLANIM = 2,
    BOARD_DRAW_BACKGROUNDS = 3,
    BOARD_DRAW_HOOK = 4,            // draws nothing; marks where shadows end
    BOARD_DRAW_HUD = 5,
    BOARD_DRAW_BAG_OPEN = 6
};

constexpr int32_t DRAW_KEY_BACKGROUNDS = 100000;
constexpr int32_t DRAW_KEY_HOOK = 120000;
constexpr int32_t DRAW_KEY_HUD = 600000;
constexpr int32_t DRAW_KEY_BAG_OPEN = 800000;

// One entry of a frame's list, built on the stack.
struct BoardDrawItem
{
    int32_t kind;               // BoardDrawKind
    const void* record;         // the object, system or flanim; null for the fixed items
    int32_t key;                // lower draws first
    int32_t pass;               // object items only
};

struct DrawPass
{
    int32_t pass;               // 0 body, 1 shadow, 2 the nova's extra pass
    int32_t key;
};

struct DrawScheme
{
    DrawPass passes[MAX_PASSES];
    int32_t numPasses;
};

DrawPass* AllocDrawPass(DrawScheme* pScheme);
void GameObjectBuildDrawScheme(const GameObject* pObject, DrawScheme* pScheme);
// The live objects' passes, the Board-owned systems and flanims, then the four fixed items;
// answers the count (at most MAX_OBJECTS_TO_DRAW).
int BoardBuildDrawList(BoardDrawItem* pItems);
// By key, then by record address.
void BoardSortDrawList(BoardDrawItem* pItems, int count);

// Null for none, and for a number no room should carry (logged once per number).
XAsset* GetBackgroundTexture(int background);
XAsset* GetBackgroundOverlayTexture(int background);
void DrawDebugGridCell(Vec3I place, const RoomInstance* pRoom);
SpriteColor ColorFromSeed(int seed);
