// Structures: the load checks of import data, device buffers, material states and the renderer's
// operations.
#include "Structure.h"

#include "GraphicsInterface.h"
#include "Material.h"
#include "Renderer.h"
#include "StructureLocal.h"
#include "VertexFormat.h"

#include "app/GameState.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/StructureSchema.h"
#include "data/TextureSchema.h"
#include "math/Scalar.h"

constexpr int STRUCTURE_SKINNED_FORMAT = 5;    // "Pos,Norm,Col,Tex,Bone"
// Byte offset from the start of the vertex; each index is a single byte.
constexpr int STRUCTURE_BONE_BYTES = 36;       // of a skinned vertex: four bone indices
// One override, flag bits 4 to 0 and one import map make 1 + 5 + 1 = 7. A further variation flag
// needs a larger number here, as the pass array on the stack is filled without a bounds test.
constexpr int STRUCTURE_MAX_PASS_MAPS = 7;     // override, five variations, import
// Far below one step of an 8-bit channel, 1/255 or about 0.0039, so only practically invisible
// structures are skipped.
constexpr float STRUCTURE_MIN_ALPHA = 0.00001f;

// Formats a sub-mesh may hold: the others have no vertex layout.
static const int kStructureVertexFormats[] = {0, 1, 4, 5, 6, 7, 8};

// What a structure definition's run-time word holds once its import data was looked at.
static char sDataAccepted;
// Only the addresses of these two bytes are used, as marks; their contents are never read. A null
// run-time word means the data has not been checked yet.
static char sDataRefused;

// ---- Load checks ----

static bool sStructureRefuse(const char* name, const char* what, int index)
{
    XDebugLogPrintf("Structure refused: %s %d: %s", what, index, name);
    return false;
}

// Zero stands for a format outside the list, and sStructureSubMeshFits takes it as a refusal.
static int sStructureVertexSize(int vertexFormat)
{
    for (int format : kStructureVertexFormats)
    {
        if (format == vertexFormat)
            return VertexFormatGetSize(vertexFormat);
    }
    return 0;
}

// Goes through the indices and bone bytes once, so that picking and drawing can use them later
// without testing each one.
static bool sStructureSubMeshFits(const DefSubMesh& subMesh, int boneCount)
{
    int stride = sStructureVertexSize(subMesh.vertexFormat);
    if (stride == 0 || subMesh.vertexCount < 0 || subMesh.indexCount < 0 || subMesh.indexCount % 3 != 0)
        return false;
    // The product is taken in 64 bits, because a damaged count could overflow an int: 60,000,000
    // vertices at a stride of 40 make 2,400,000,000 bytes, beyond 2,147,483,647. The byte count
    // must match exactly, not merely be large enough.
    if ((int64_t)subMesh.vertexCount * stride != subMesh.vertexByteCount ||
        (subMesh.vertexByteCount > 0 && subMesh.pVertexArray == nullptr) ||
        (subMesh.indexCount > 0 && subMesh.pIndexArray == nullptr))
        return false;
    for (int i = 0; i < subMesh.indexCount; i++)
    {
        // Compared as unsigned, like the reads in picking: a stored -1 means vertex 65535 and is
        // refused unless there are that many vertices. With no vertices, any index is refused.
        if ((uint16_t)subMesh.pIndexArray[i] >= (uint32_t)subMesh.vertexCount)
            return false;
    }
    if (subMesh.vertexFormat != STRUCTURE_SKINNED_FORMAT)
        return true;
    for (int v = 0; v < subMesh.vertexCount; v++)
    {
        const uint8_t* pBones = subMesh.pVertexArray + (size_t)v * stride + STRUCTURE_BONE_BYTES;
        for (int k = 0; k < 4; k++)
        {
            // The four indices are checked whatever the vertex does with them. With a boneCount of
            // 0, a skinned sub-mesh holding any vertex is refused.
            if (pBones[k] >= boneCount)
                return false;
        }
    }
    return true;
}

// Needs import data to be present; both callers test for null first. Counts and array pointers are
// checked before the loops that rely on them, and the first failure ends the check with a log
// line.
static bool sStructureDataFits(const DefStructure* pDef, const char* name)
{
    const DefStructureImportData* pData = pDef->pStructureImportData;
    if (pData->subMeshCount < 0 || (pData->subMeshCount > 0 && pData->pSubMeshArray == nullptr))
        return sStructureRefuse(name, "sub-mesh count", pData->subMeshCount);
    // Binding and StructureGetTextures walk the states and the sub-meshes with one index, so
    // unequal counts would run past the shorter array.
    if (pDef->subMeshStateCount != pData->subMeshCount)
        return sStructureRefuse(name, "sub-mesh states for sub-meshes", pData->subMeshCount);
    if (pData->boneCount < 0 || pData->boneCount > STRUCTURE_MAX_BONES ||
        (pData->boneCount > 0 && pData->pBoneArray == nullptr))
        return sStructureRefuse(name, "bone count", pData->boneCount);
    if (pData->hardPointCount < 0 || (pData->hardPointCount > 0 && pData->pHardPointArray == nullptr))
        return sStructureRefuse(name, "hard point count", pData->hardPointCount);
    for (int i = 0; i < pData->boneCount; i++)
    {
        // Parents must come before their children, so a single forward pass over the bones finds
        // each parent done. Bone 0 can therefore only have a negative parent index, and a bone
        // naming itself is refused.
        if (pData->pBoneArray[i].parentBoneIndex >= i)
            return sStructureRefuse(name, "parent after its child, bone", i);
    }
    for (int i = 0; i < pData->subMeshCount; i++)
    {
        if (!sStructureSubMeshFits(pData->pSubMeshArray[i], pData->boneCount))
            return sStructureRefuse(name, "vertices, indices or bone bytes of sub-mesh", i);
    }
    return true;
}

// The gate to import data for rendering and picking: null means absent or refused. pDef must not
// be null, and callers keep it locked while they use the result.
const DefStructureImportData* StructureGetImportData(XAsset* assetStructure, const DefStructure* pDef)
{
    if (pDef->pStructureImportData == nullptr)
        return nullptr;
    // The check runs once per definition and its verdict is stored in the definition, so later
    // calls cost one comparison. This is a fallback for a definition whose verdict StructureLoad
    // did not already set.
    if (pDef->runTimeData == nullptr)
    {
        bool fits = sStructureDataFits(pDef, AssetGetPath(assetStructure).CStr());
        const_cast<DefStructure*>(pDef)->runTimeData = fits ? &sDataAccepted : &sDataRefused;
    }
    return pDef->runTimeData == &sDataAccepted ? pDef->pStructureImportData : nullptr;
}

// ---- Asset hooks ----

void StructureLoad(const char* assetPath, void* pDefinition)
{
    DefStructure* pDef = (DefStructure*)pDefinition;
    if (pDef->pStructureImportData == nullptr)
    {
        XDebugPrintf("Missing import data on '%s'", assetPath);
        return;
    }
    // Buffers are only made on first render.
    for (int i = 0; i < pDef->pStructureImportData->subMeshCount && pDef->pStructureImportData->pSubMeshArray; i++)
    {
        // Cleared so that leftover values in the loaded data are not taken for live handles. This
        // happens before the load check, which is why the loop tests the array pointer itself.
        pDef->pStructureImportData->pSubMeshArray[i].vertexBuffer = 0;
        pDef->pStructureImportData->pSubMeshArray[i].indexBuffer = 0;
    }
    // The second branch is reached with a null word only when the check has just failed, so the
    // verdict is settled here and the check is not repeated.
    if (pDef->runTimeData == nullptr && sStructureDataFits(pDef, assetPath))
        pDef->runTimeData = &sDataAccepted;
    else if (pDef->runTimeData == nullptr)
        pDef->runTimeData = &sDataRefused;
}

// A null asset means every structure in the pool. Unbinding only drops the built states; the next
// StructurePrepareForRender builds them again from the definitions of that moment.
static void sStructureUnbindAll(XAsset* assetStructure)
{
    // Assets can be unloaded when there is no pool, and then there is nothing to unbind.
    if (!StructureGameRuns())
        return;
    DataArray<Structure>* pPool = StructureGetDataArray();
    for (DataId id = DataArrayFirstId(pPool); id != DATAID_NULL;)
    {
        Structure* pStructure = DataArrayNextItemById(pPool, &id);
        if (assetStructure == nullptr || pStructure->assetStructure == assetStructure)
            StructureUnbindMaterial(StructureGetId(pStructure));
    }
}

void StructureUnload(XAsset* assetStructure, void* pDefinition)
{
    // The buffers belong to the definition and are shared by the structures using it, whereas the
    // material states belong to each structure. Hence one release here, followed by a walk over
    // the pool.
    StructureReleaseBuffers((DefStructure*)pDefinition);
    sStructureUnbindAll(assetStructure);
}

void StructureMaterialUnloaded()
{
    // No material is named by the caller, so all structures drop their states, including those
    // that never used the unloaded one.
    sStructureUnbindAll(nullptr);
}

void StructureShaderUnloaded(XAsset*)
{
    sStructureUnbindAll(nullptr);
}

// ---- Device buffers ----

void StructureLoadBuffers(XAsset* assetStructure)
{
    DefStructure* pDef = nullptr;
    DefAutoLock autolock(assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
    const DefStructureImportData* pData = StructureGetImportData(assetStructure, pDef);
    for (int i = 0; pData != nullptr && i < pData->subMeshCount; i++)
    {
        DefSubMesh& subMesh = pData->pSubMeshArray[i];
        // Asks the graphics interface rather than testing for zero, so a handle that is no longer
        // valid gets a new buffer, while a valid one is kept. That makes repeated calls harmless.
        if (!gGraphicsInterface->IsVertexBufferValid(subMesh.vertexBuffer))
            subMesh.vertexBuffer = gGraphicsInterface->CreateVertexBuffer(subMesh.pVertexArray, subMesh.vertexByteCount,
                                                                          subMesh.vertexFormat, false);
        // Sub-meshes without indices get no index buffer. The size is given in bytes at two per
        // index: 36 indices take 72 bytes.
        if (subMesh.indexCount > 0 && !gGraphicsInterface->IsIndexBufferValid(subMesh.indexBuffer))
            subMesh.indexBuffer = gGraphicsInterface->CreateIndexBuffer(
                subMesh.pIndexArray, subMesh.indexCount * (int)sizeof(int16_t), false);
    }
}

// Only accepted data ever had buffers made.
void StructureReleaseBuffers(DefStructure* pDef)
{
    // The accepted mark also proves that the import data pointer is not null, since the check runs
    // only when it is present.
    if (pDef->runTimeData != &sDataAccepted)
        return;
    for (int i = 0; i < pDef->pStructureImportData->subMeshCount; i++)
    {
        DefSubMesh& subMesh = pDef->pStructureImportData->pSubMeshArray[i];
        if (subMesh.vertexBuffer != 0)
            gGraphicsInterface->ReleaseVertexBuffer(subMesh.vertexBuffer);
        if (subMesh.indexCount > 0 && subMesh.indexBuffer != 0)
            gGraphicsInterface->ReleaseIndexBuffer(subMesh.indexBuffer);
        // Zeroed so that a second release does nothing and StructureLoadBuffers can make new
        // buffers later.
        subMesh.vertexBuffer = 0;
        subMesh.indexBuffer = 0;
    }
}

// ---- Material states ----

static void sStructureWarnAtlas(const MaterialParams* pParams)
{
    // Only reports: the pass is built with the texture regardless. A parameter map without a
    // diffuse texture is passed over.
    XAsset* pTexture = AttribMapGetAssetPtr(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_TEX_DIFFUSE);
    if (pTexture == nullptr)
        return;
    Texture* pDefTexture = nullptr;
    DefAutoLock autolock(pTexture, ASSET_TYPE_TEXTURE, (void**)&pDefTexture);
    const DefTextureImportData* pData = pDefTexture->pTextureImportData;
    if (pData != nullptr && pData->atlasTexture != nullptr)
        XDebugPrintf("Atlas textures on structures not supported %s", AssetGetPath(pData->atlasTexture).CStr());
}

// Highest priority first: the state's override, the variations of the set flags from bit 4 down,
// the import's own.
static void sStructurePassBindMaterial(const Structure* pStructure, const DefSubMeshState& state,
                                       const DefSubMesh& subMesh, MaterialState* pMaterialState, int pass,
                                       const Material* pDefMaterial, const char* materialName)
{
    XASSERT(pass >= 0 && pass < pDefMaterial->passCount);
    const MaterialParams* ppMaterialParamsArray[STRUCTURE_MAX_PASS_MAPS];
    int count = 0;
    ppMaterialParamsArray[count++] = &state.overrideMaterialParams;
    // Going down from the highest bit puts higher flags earlier in the list. With bits 4 and 1 set
    // and a variation for each, the order is override, bit 4, bit 1, import, so count is 4. A set
    // flag without a variation in this pass adds nothing.
    for (int bit = STRUCTURE_FLAG_UNDERWATER; bit >= STRUCTURE_FLAG_BASE; bit--)
    {
        const DefMaterialVariation* pVariation =
            StructureTestFlag(pStructure, bit) ? MaterialPassFindVariation(&pDefMaterial->pPassArray[pass], bit) : nullptr;
        if (pVariation != nullptr)
            ppMaterialParamsArray[count++] = &pVariation->materialParams;
    }
    ppMaterialParamsArray[count++] = &subMesh.importMaterialParams;
    for (int i = 0; i < count; i++)
        sStructureWarnAtlas(ppMaterialParamsArray[i]);
    MaterialStateBuild(pMaterialState, ppMaterialParamsArray, count, materialName);
}

const char* const kStructureDefaultMaterial = "sys/defaultstructure.material";

static XAsset* sStructureSubMeshMaterial(const DefSubMeshState& state, const DefSubMesh& subMesh)
{
    // The definition's choice beats the import's, and the default material fills in when neither
    // names one.
    if (state.assetMaterial != nullptr)
        return state.assetMaterial;
    if (subMesh.assetMaterial != nullptr)
        return subMesh.assetMaterial;
    return AssetPtrFromPath(kStructureDefaultMaterial, ASSET_TYPE_MATERIAL);
}

void StructureGetTextures(XAsset* assetStructure, std::vector<XAsset*>* pMaterials, std::vector<XAsset*>* pTextures)
{
    DefStructure* pDefStructure = nullptr;
    DefAutoLock autolock(assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDefStructure);
    const DefStructureImportData* pData = StructureGetImportData(assetStructure, pDefStructure);
    for (int i = 0; pData != nullptr && i < pDefStructure->subMeshStateCount; i++)
    {
        const DefSubMeshState& state = pDefStructure->pSubMeshStateArray[i];
        const DefSubMesh& subMesh = pData->pSubMeshArray[i];
        XAsset* pMaterial = sStructureSubMeshMaterial(state, subMesh);
        // Nothing is filtered here: a material used by two sub-meshes is appended twice, so a
        // caller wanting unique entries must remove duplicates.
        pMaterials->push_back(pMaterial);
        MaterialParamsGetTextures(&state.overrideMaterialParams, pTextures);
        MaterialGetTextures(pMaterial, pTextures);
        MaterialParamsGetTextures(&subMesh.importMaterialParams, pTextures);
    }
}

void StructureBindMaterial(Structure* pStructure)
{
    if (pStructure->materialsBound)
        return;
    // Set before the data is looked at, so a structure with refused data counts as bound with zero
    // sub-meshes and is not tried again until something unbinds it.
    pStructure->materialsBound = true;
    DefStructure* pDefStructure = nullptr;
    DefAutoLock autolock(pStructure->assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDefStructure);
    const DefStructureImportData* pData = StructureGetImportData(pStructure->assetStructure, pDefStructure);
    // Holds because StructureUnbindMaterial resets both fields. Binding over an existing array
    // would leak it.
    XASSERT(pStructure->submeshDataCount == 0 && pStructure->pSubmeshDataArray == NULL);
    if (pData == nullptr)
        return;
    int count = pDefStructure->subMeshStateCount;
    pStructure->submeshDataCount = count;
    pStructure->pSubmeshDataArray = (MaterialEffect*)XMallocZeroOrNull(count * (int)sizeof(MaterialEffect));
    for (int i = 0; i < count; i++)
    {
        const DefSubMeshState& state = pDefStructure->pSubMeshStateArray[i];
        const DefSubMesh& subMesh = pData->pSubMeshArray[i];
        XAsset* pMaterial = sStructureSubMeshMaterial(state, subMesh);
        Material* pDefMaterial = nullptr;
        // The lock lasts for one iteration, long enough for the pass loop, which reads the
        // material's passes and variations.
        DefAutoLock materialLock(pMaterial, ASSET_TYPE_MATERIAL, (void**)&pDefMaterial);
        MaterialEffect& effect = pStructure->pSubmeshDataArray[i];
        MaterialEffectReallocate(&effect, pDefMaterial->passCount);
        // Kept in a local because the loop hands out its character pointer; the string must live
        // until the last pass is built.
        XString materialName = AssetGetPath(pMaterial);
        for (int pass = 0; pass < effect.passCount; pass++)
            sStructurePassBindMaterial(pStructure, state, subMesh, &effect.pStates[pass], pass, pDefMaterial,
                                       materialName.CStr());
    }
}

void StructureUnbindMaterial(StructureID id)
{
    Structure* pStructure = StructureGet(id);
    if (!pStructure->materialsBound)
        return;
    pStructure->materialsBound = false;
    // Each effect owns its states, so they are freed before the array that holds the effects.
    for (int i = 0; i < pStructure->submeshDataCount; i++)
        MaterialEffectUnbindAndFree(&pStructure->pSubmeshDataArray[i]);
    XFree(pStructure->pSubmeshDataArray);
    // The pointer and the count go back to the empty state that StructureBindMaterial asserts.
    pStructure->pSubmeshDataArray = nullptr;
    pStructure->submeshDataCount = 0;
}

void StructurePrepareForRender(StructureID id)
{
    Structure* pStructure = StructureGet(id);
    // Cheap when nothing has changed: the buffers pass their validity tests and the bound flag
    // returns early. The renderer's operations can therefore call this per structure and per item.
    StructureLoadBuffers(pStructure->assetStructure);
    StructureBindMaterial(pStructure);
}

// ---- The renderer's operations ----

void StructureRenderSubmitAll(RenderLists* pLists)
{
    if (!StructureGameRuns())
        return;
    DataArray<Structure>* pPool = StructureGetDataArray();
    for (DataId id = DataArrayFirstId(pPool); id != DATAID_NULL;)
    {
        Structure* pStructure = DataArrayNextItemById(pPool, &id);
        if ((WorldID)pStructure->place.idWorld != GameGetCurrentWorld())
            continue;
        DefStructure* pDef = nullptr;
        DefAutoLock autolock(pStructure->assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
        // Refused or missing data is skipped before any buffer or material state is made for it.
        if (StructureGetImportData(pStructure->assetStructure, pDef) == nullptr)
            continue;
        // Tested before the prepare call, so a structure that stays hidden or transparent causes
        // no buffer or state to be made on its own account.
        if (pStructure->color.a < STRUCTURE_MIN_ALPHA || pStructure->hidden != 0)
            continue;
        StructureID idStructure = StructureGetId(pStructure);
        StructurePrepareForRender(idStructure);
        RendererSubmitStructure(pLists, idStructure, pStructure->pSubmeshDataArray, pStructure->submeshDataCount);
    }
}

void StructureRenderDescribeItem(const RenderItem* pItem, RenderItemDraw* pOut)
{
    // Repeated here although submission already prepared the structure, because an unload in
    // between may have dropped its states or buffers. It has to come first, as the lines below
    // read both.
    StructurePrepareForRender(pItem->idStructure);
    Structure* pStructure = StructureGet(pItem->idStructure);
    DefStructure* pDef = nullptr;
    DefAutoLock autolock(pStructure->assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
    const DefStructureImportData* pData = StructureGetImportData(pStructure->assetStructure, pDef);
    // The item's indices come from the submission, so they are checked against the states as they
    // are now. Refused data leaves a count of 0, which no item can satisfy.
    XASSERT(pItem->subMeshIndex >= 0 && pItem->subMeshIndex < pStructure->submeshDataCount);
    const MaterialEffect& submeshData = pStructure->pSubmeshDataArray[pItem->subMeshIndex];
    XASSERT(pItem->pass >= 0 && pItem->pass < submeshData.passCount);
    const DefSubMesh& subMesh = pData->pSubMeshArray[pItem->subMeshIndex];
    // Points into the structure's own effect array, so the description is valid only until that
    // structure is unbound.
    pOut->pMaterialState = &submeshData.pStates[pItem->pass];
    pOut->pStructure = pStructure;
    pOut->transform = StructureGetRigidTransform(pStructure);
    pOut->tint = pStructure->color;
    pOut->vertexBuffer = subMesh.vertexBuffer;
    // Zero marks a draw without indices, for which vertexCount gives the size.
    pOut->indexBuffer = subMesh.indexCount > 0 ? subMesh.indexBuffer : 0;
    pOut->vertexFormat = subMesh.vertexFormat;
    pOut->indexCount = subMesh.indexCount;
    pOut->vertexCount = subMesh.vertexCount;
}
