// The ".xan" animation reader over any text: keys it takes are whole frames of every listed bone,
// the root first, and the file's bones never exceed the room for them.
#include "FuzzSupport.h"

#include "data/AnimSchema.h"
#include "data/Definition.h"
#include "import/AnimImport.h"
#include "math/RigidTransform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    FuzzText text(data, size);
    DefAnimImportData* pData = (DefAnimImportData*)DefinitionNew(gpDefAnimImportDataDefMap);
    if (AnimReadXanText(text.Text(), pData))
    {
        if (pData->frameCount < 1 || pData->boneNameCount < 1 || pData->boneNameCount > ANIM_IMPORT_MAX_BONES)
            FuzzFail("frame or bone count out of range");
        if ((int64_t)pData->frameCount * pData->boneNameCount != pData->boneTransformCount)
            FuzzFail("keys are not frames x bones");
        for (int f = 0; f < pData->frameCount; f++)
        {
            if (pData->pBoneTransforms[(size_t)f * pData->boneNameCount].r.w != 1.0f)
                FuzzFail("a root key turned");
        }
    }
    DefinitionDelete(pData, gpDefAnimImportDataDefMap);
    return 0;
}
