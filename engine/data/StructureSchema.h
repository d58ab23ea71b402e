// Structure assets: imported meshes (sub-meshes, bones, hard points; binary only) and the
// editable part: material overrides, default animation, attachments, scale and filter group.
#pragma once

#include "MaterialSchema.h"
#include "math/BBox.h"
#include "math/Mat4.h"
#include "math/RigidTransform.h"

#include <cstdint>

struct DefMap;
struct XAsset;

struct DefAttachObject
{
    XAsset* assetAttachment;                 // any asset type
};

struct DefStructureAttachment
{
    DefAttachObject attachObject;
    uint32_t hardpointNameHash;
    const char* hardpointName;               // hashed name
};

struct DefSubMesh
{
    const char* subMeshName;
    int32_t vertexFormat;                    // vertex-format table
    int32_t vertexCount;
    int32_t vertexByteCount;
    uint8_t* pVertexArray;
    int32_t indexCount;
    int16_t* pIndexArray;
    // Run time only, owned by the structure module: device buffer handles, 0 until made.
    uint32_t vertexBuffer;
    uint32_t indexBuffer;
    XAsset* assetMaterial;
    MaterialParams importMaterialParams;
};

struct DefStructureBone
{
    BoneTransform boneTransform;
    int32_t parentBoneIndex;
    uint32_t boneNameHash;
    const char* boneName;                    // hashed name
    Mat4 inverseBasePose;
    BBox boneBounds;
};

struct DefHardPoint
{
    BoneTransform hardpointTransform;
    uint32_t hardpointNameHash;
    const char* hardpointName;               // hashed name
    int32_t hardpointBoneIndex;
};

struct DefStructureImportData
{
    int32_t subMeshCount;
    DefSubMesh* pSubMeshArray;
    int32_t boneCount;
    DefStructureBone* pBoneArray;
    int32_t hardPointCount;
    DefHardPoint* pHardPointArray;
    BBox meshBounds;
    BBox skinnedBounds;                      // written by the importer; outside the schema, read by nothing
    float height;
    float radius;
};

struct DefSubMeshState
{
    const char* subMeshName;
    XAsset* assetMaterial;
    MaterialParams overrideMaterialParams;
};

struct DefStructure
{
    DefStructureImportData* pStructureImportData;
    void* runTimeData;                       // owned by the structure module
    int32_t subMeshStateCount;
    DefSubMeshState* pSubMeshStateArray;
    XAsset* assetAnimDefault;
    int32_t attachmentCount;
    DefStructureAttachment* pAttachments;
    float scale;
    int32_t filterGroup;                     // filter-group table
};

extern DefMap* gpDefAttachObjectDefMap;
extern DefMap* gpDefStructureAttachmentDefMap;
extern DefMap* gpDefSubMeshDefMap;
extern DefMap* gpDefStructureBoneDefMap;
extern DefMap* gpDefHardPointDefMap;
extern DefMap* gpDefStructureImportDataDefMap;
extern DefMap* gpDefSubMeshStateDefMap;
extern DefMap* gpStructureDefMap;
