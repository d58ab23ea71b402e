// Structures: meshes placed in a world.
#pragma once

struct Mat43;
struct XAsset;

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
