#include "Structure.h"

#include "core/XAssert.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void StructureInitForGame() {}
void StructureDisposeForGame() {}
void StructureUpdateAll(int) {}
void StructureDebugDrawAll() {}

const Mat43* StructureGetBoneMatrices(const void*, int* pBoneCount)
{
    *pBoneCount = 0;
    return nullptr;
}

// No structure holds material states until structures are built.
void StructureMaterialUnloaded() {}
void StructureShaderUnloaded(XAsset*) {}

// No structure exists yet: nothing is submitted, so no item asks to be described.
void StructureRenderSubmitAll(RenderLists*) {}

void StructureRenderDescribeItem(const RenderItem*, RenderItemDraw*)
{
    XASSERTFAIL("no structure pool yet");
}
