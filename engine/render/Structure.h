// Structures: meshes placed in a world.
#pragma once

struct Mat43;

void StructureInitForGame();
void StructureDisposeForGame();
void StructureUpdateAll(int stepMs);
void StructureDebugDrawAll();
// The bone matrices of a structure's skeletal animation (three registers each); null without one.
const Mat43* StructureGetBoneMatrices(const void* pStructure, int* pBoneCount);
