// Structures: meshes placed in a world.
#pragma once

#include <cstdint>

struct Mat43;
struct RenderItem;
struct RenderItemDraw;
struct RenderLists;
struct XAsset;

typedef uint32_t StructureID;   // of the structure pool
constexpr StructureID STRUCTUREID_NULL = 0;

void StructureInitForGame();
void StructureDisposeForGame();
void StructureUpdateAll(int stepMs);
void StructureDebugDrawAll();
// The bone matrices of a structure's skeletal animation (three registers each); null without one.
const Mat43* StructureGetBoneMatrices(const void* pStructure, int* pBoneCount);
// A material or shader asset was unloaded: with a game running, every structure drops its material
// states, which are built again on next use. The shader is not looked at.
void StructureMaterialUnloaded();
void StructureShaderUnloaded(XAsset* pShader);

// The renderer's frame reaches structures through these two (its default structure operations):
// every drawable structure of the current world, in pool order, puts its sub-meshes' passes into
// the lists (RendererSubmitStructure); an item of those lists is then described for drawing.
void StructureRenderSubmitAll(RenderLists* pLists);
void StructureRenderDescribeItem(const RenderItem* pItem, RenderItemDraw* pOut);
