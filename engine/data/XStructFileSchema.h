// Structure exchange files (".xstructure"): sub-meshes with full vertices, 16-bit indices and a
// diffuse texture name, bones and hard points with their transforms; names are plain texts. The
// structure import turns one into a Structure's import data. A tool file, never an asset.
#pragma once

#include "math/RigidTransform.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

struct DefMap;

struct DefXStructFileVertex
{
    Vec3 p;
    Vec3 n;
    Vec2 u;
    ColorRgba c;                             // white unless given
};

struct DefXStructFileSubMesh
{
    const char* subMeshName;
    int32_t vertexCount;
    DefXStructFileVertex* pVertexArray;
    int32_t indexCount;
    int16_t* pIndexArray;
    const char* textureDiffuse;
};

struct DefXStructFileBone
{
    BoneTransform boneTransform;
    const char* boneName;
    const char* parentBoneName;
};

struct DefXStructFileHardPoint
{
    BoneTransform hardpointTransform;
    const char* hardpointName;
    const char* hardpointBoneName;
};

struct DefXStructFile
{
    int32_t subMeshCount;
    DefXStructFileSubMesh* pSubMeshArray;
    int32_t boneCount;
    DefXStructFileBone* pBoneArray;
    int32_t hardPointCount;
    DefXStructFileHardPoint* pHardPointArray;
};

extern DefMap* gpDefXStructFileVertexDefMap;
extern DefMap* gpDefXStructFileSubMeshDefMap;
extern DefMap* gpDefXStructFileBoneDefMap;
extern DefMap* gpDefXStructFileHardPointDefMap;
extern DefMap* gpDefXStructFileDefMap;
