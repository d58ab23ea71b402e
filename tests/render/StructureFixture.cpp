/*
 * Builds structure and animation assets in memory from short test descriptions and enters them in
 * the asset catalog under a given path. A structure gets its sub-meshes, bones and bounds from the
 * spec, and an animation gets its bone names and keys; the handle returned leads back to the
 * definition. Their arrays are allocated separately and hang from the definition handed to the
 * catalog. The animation and structure modules start after those of the base fixture and stop
 * before them.
 */
#include "StructureFixture.h"

#include "core/XCrc.h"
#include "core/XMemory.h"
#include "data/AnimSchema.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/StructureSchema.h"
#include "math/Mat4.h"
#include "render/Anim.h"
#include "render/VertexFormat.h"

#include <cmath>
#include <cstring>

void StructureFixture::SetUp()
{
    RenderFixture::SetUp();
    mpDefaultMaterial = NewMaterial("sys/defaultstructure.material",
                                    MaterialText("<RenderLayer>Opaque</RenderLayer><VertexShader>res/test.shader"
                                                 "</VertexShader><PixelShader>res/test.shader</PixelShader>"));
}

void StructureFixture::StartModules()
{
    RenderFixture::StartModules();
    AnimInitForGame();
    StructureInitForGame();
}

void StructureFixture::StopModules()
{
    // Modules stop in the reverse of the order they started, so none outlives one that was started
    // before it.
    StructureDisposeForGame();
    AnimDisposeForGame();
    RenderFixture::StopModules();
}

// Defaults go in first, because filling them later would overwrite the values set here. A format
// of 0 or more in the source wins; otherwise a sub-mesh with skin data gets format 5 and one
// without gets 4.
static void sFillSubMesh(const TestSubMesh& source, DefSubMesh* pSubMesh)
{
    DefinitionFillBlockWithDefaults(pSubMesh, gpDefSubMeshDefMap);
    DefDeepCopyString(&pSubMesh->subMeshName, source.name.c_str());
    bool skinned = !source.skin.empty();
    pSubMesh->vertexFormat = source.vertexFormat >= 0 ? source.vertexFormat : skinned ? 5 : 4;
    int stride = VertexFormatGetSize(pSubMesh->vertexFormat);
    bool colored = pSubMesh->vertexFormat == 4 || pSubMesh->vertexFormat == 5;
    pSubMesh->vertexCount = (int)source.positions.size();
    pSubMesh->vertexByteCount = pSubMesh->vertexCount * stride;
    // The block is zeroed because only position, colour and skin data are written below; the other
    // bytes of each vertex stay zero.
    pSubMesh->pVertexArray = (uint8_t*)XMallocZeroOrNull(pSubMesh->vertexByteCount);
    for (size_t v = 0; v < source.positions.size(); v++)
    {
        uint8_t* pVertex = pSubMesh->pVertexArray + v * stride;
        // The position is three floats, 12 bytes, at the start of the vertex whatever the format.
        memcpy(pVertex, &source.positions[v], 12);
        uint32_t white = 0xFFFFFFFF;
        if (colored)
            memcpy(pVertex + 24, &white, 4);
        // Skin data is 8 bytes a vertex at offset 36, written for format 5 only. It is indexed by
        // position, so the source needs a skin entry for each position.
        if (skinned && pSubMesh->vertexFormat == 5)
            memcpy(pVertex + 36, source.skin[v].data(), 8);
    }
    pSubMesh->indexCount = (int)source.indices.size();
    pSubMesh->pIndexArray = (int16_t*)XMallocOrNull(pSubMesh->indexCount * 2);
    if (pSubMesh->indexCount > 0)
        memcpy(pSubMesh->pIndexArray, source.indices.data(), source.indices.size() * 2);
    pSubMesh->assetMaterial = source.pMaterial;
}

XAsset* StructureFixture::NewStructure(const char* path, const TestStructureSpec& spec)
{
    DefHeader* pHeader = DefHeaderNew(gpStructureDefMap);
    DefStructure* pDef = (DefStructure*)pHeader->pDefinition;
    DefStructureImportData* pData = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    pData->subMeshCount = (int)spec.subMeshes.size();
    pData->pSubMeshArray = (DefSubMesh*)XMallocZeroOrNull(pData->subMeshCount * (int)sizeof(DefSubMesh));
    // Sub-mesh states run parallel to the sub-meshes: entry i of one array belongs to entry i of
    // the other, so both have the same count.
    pDef->subMeshStateCount = pData->subMeshCount;
    pDef->pSubMeshStateArray = (DefSubMeshState*)XMallocZeroOrNull(pData->subMeshCount * (int)sizeof(DefSubMeshState));
    for (int i = 0; i < pData->subMeshCount; i++)
    {
        sFillSubMesh(spec.subMeshes[i], &pData->pSubMeshArray[i]);
        DefinitionFillBlockWithDefaults(&pDef->pSubMeshStateArray[i], gpDefSubMeshStateDefMap);
    }
    pData->boneCount = (int)spec.bones.size();
    pData->pBoneArray = (DefStructureBone*)XMallocZeroOrNull(pData->boneCount * (int)sizeof(DefStructureBone));
    for (int i = 0; i < pData->boneCount; i++)
    {
        DefStructureBone& bone = pData->pBoneArray[i];
        DefinitionFillBlockWithDefaults(&bone, gpDefStructureBoneDefMap);
        DefinitionSetHashedName(&bone.boneName, &bone.boneNameHash, spec.bones[i].name.c_str());
        bone.parentBoneIndex = spec.bones[i].parent;
        // The inverse is taken from the bone's own transform without multiplying in the parent's,
        // so the spec's translations are not offsets from the parent. With no rotation, a bone at
        // (0, 2, 0) gets an inverse that moves by (0, -2, 0).
        bone.boneTransform = TestBoneAt(spec.bones[i].translation);
        Mat4 basePose;
        Mat4FromBoneTransform(&basePose, bone.boneTransform);
        Mat4Inverse(&bone.inverseBasePose, basePose);
    }
    // The bind-pose box of every position.
    bool first = true;
    for (const TestSubMesh& subMesh : spec.subMeshes)
    {
        for (Vec3 p : subMesh.positions)
        {
            // The first position starts the box, so the default bounds cannot stretch it: (2, 0,
            // 0) and (5, 1, 0) give exactly that range, without the origin. With no positions the
            // defaults stay.
            if (first)
                pData->meshBounds = BBox{p, p};
            else
                BBoxAddPoint(&pData->meshBounds, p);
            first = false;
        }
    }
    pData->height = spec.height;
    pData->radius = spec.radius;
    pDef->pStructureImportData = pData;
    pDef->assetAnimDefault = spec.pAnimation;
    pDef->scale = spec.scale;
    return AssetCatalogNewAsset(path, ASSET_TYPE_STRUCTURE, pHeader);
}

// Keys are copied as one flat array in the caller's order. Their number is not compared with
// frameCount or the bone names, so the caller has to keep the three in step.
XAsset* StructureFixture::NewAnimation(const char* path, float framesPerSecond, int frameCount,
                                       const std::vector<std::string>& boneNames,
                                       const std::vector<BoneTransform>& keys)
{
    DefHeader* pHeader = DefHeaderNew(gpAnimationDefMap);
    Animation* pDef = (Animation*)pHeader->pDefinition;
    pDef->framesPerSecond = framesPerSecond;
    DefAnimImportData* pData = (DefAnimImportData*)DefinitionNew(gpDefAnimImportDataDefMap);
    pData->frameCount = frameCount;
    pData->boneNameCount = (int)boneNames.size();
    pData->pBoneNames = (DefAnimBoneName*)XMallocZeroOrNull(pData->boneNameCount * (int)sizeof(DefAnimBoneName));
    for (int i = 0; i < pData->boneNameCount; i++)
        DefinitionSetHashedName(&pData->pBoneNames[i].boneName, &pData->pBoneNames[i].boneNameHash,
                                boneNames[i].c_str());
    pData->boneTransformCount = (int)keys.size();
    pData->pBoneTransforms = (BoneTransform*)XMallocOrNull(pData->boneTransformCount * (int)sizeof(BoneTransform));
    if (!keys.empty())
        memcpy((void*)pData->pBoneTransforms, keys.data(), keys.size() * sizeof(BoneTransform));
    pDef->pAnimImportData = pData;
    return AssetCatalogNewAsset(path, ASSET_TYPE_ANIM, pHeader);
}

// The cast is unchecked, so the handle must be one of a structure.
DefStructure* StructureFixture::Def(XAsset* pStructure)
{
    return (DefStructure*)AssetGetPtr(pStructure);
}

BoneTransform TestBoneAt(Vec3 translation, Quat rotation)
{
    return BoneTransform{rotation, translation, Vec3{1.0f, 1.0f, 1.0f}};
}

// Each axis is compared on its own, limit included: with a tolerance of 0.5, a difference of (0.5,
// 0.5, 0.5) passes although the distance is about 0.87. A NaN on any axis gives false.
bool TestNear(Vec3 a, Vec3 b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}
