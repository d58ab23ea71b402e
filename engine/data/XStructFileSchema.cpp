/*
 * Describes the structure exchange file to the def system, from single vertices up to the whole
 * file. Each struct has a field table, a map built from it and a registration that fills the
 * global pointer before main. Arrays name their element type by text, so the name given to
 * DefMapMake and the one in DEF_ARRAY must change together; the compiler does not compare them.
 */
#include "XStructFileSchema.h"

#include "DefMap.h"

// Passed by address to the colour field below, so it has to be a static object of the field's own
// type.
static const ColorRgba sXStructFileVertexColor = {1.0f, 1.0f, 1.0f, 1.0f};

static DefField sDefXStructFileVertexFields[] = {
    DEF_STRUCT(DefXStructFileVertex, p, Vec3, nullptr),
    DEF_STRUCT(DefXStructFileVertex, n, Vec3, nullptr),
    DEF_STRUCT(DefXStructFileVertex, u, Vec2, nullptr),
    DEF_STRUCT(DefXStructFileVertex, c, ColorRgba, &sXStructFileVertexColor),
};
static DefMap sDefXStructFileVertexDefMap = DefMapMake("DefXStructFileVertex", sizeof(DefXStructFileVertex),
                                                       sDefXStructFileVertexFields);
DefMap* gpDefXStructFileVertexDefMap = RegisterDefMapBeforeMain(&sDefXStructFileVertexDefMap);

// The indices use the element name "short" because pIndexArray points to int16_t; a wider index
// type needs both changed, or the element size no longer agrees with the struct.
static DefField sDefXStructFileSubMeshFields[] = {
    DEF_STRING(DefXStructFileSubMesh, subMeshName, ""),
    DEF_ARRAY(DefXStructFileSubMesh, pVertexArray, vertexCount, "DefXStructFileVertex"),
    DEF_ARRAY(DefXStructFileSubMesh, pIndexArray, indexCount, "short"),
    DEF_STRING(DefXStructFileSubMesh, textureDiffuse, ""),
};
static DefMap sDefXStructFileSubMeshDefMap = DefMapMake("DefXStructFileSubMesh", sizeof(DefXStructFileSubMesh),
                                                        sDefXStructFileSubMeshFields);
DefMap* gpDefXStructFileSubMeshDefMap = RegisterDefMapBeforeMain(&sDefXStructFileSubMeshDefMap);

// A parent is given by name and not by array index, so reordering the bones leaves the links
// intact, while renaming a bone means changing its children too.
static DefField sDefXStructFileBoneFields[] = {
    DEF_STRUCT(DefXStructFileBone, boneTransform, BoneTransform, nullptr),
    DEF_STRING(DefXStructFileBone, boneName, ""),
    DEF_STRING(DefXStructFileBone, parentBoneName, ""),
};
static DefMap sDefXStructFileBoneDefMap = DefMapMake("DefXStructFileBone", sizeof(DefXStructFileBone),
                                                     sDefXStructFileBoneFields);
DefMap* gpDefXStructFileBoneDefMap = RegisterDefMapBeforeMain(&sDefXStructFileBoneDefMap);

static DefField sDefXStructFileHardPointFields[] = {
    DEF_STRUCT(DefXStructFileHardPoint, hardpointTransform, BoneTransform, nullptr),
    DEF_STRING(DefXStructFileHardPoint, hardpointName, ""),
    DEF_STRING(DefXStructFileHardPoint, hardpointBoneName, ""),
};
static DefMap sDefXStructFileHardPointDefMap = DefMapMake("DefXStructFileHardPoint", sizeof(DefXStructFileHardPoint),
                                                          sDefXStructFileHardPointFields);
DefMap* gpDefXStructFileHardPointDefMap = RegisterDefMapBeforeMain(&sDefXStructFileHardPointDefMap);

static DefField sDefXStructFileFields[] = {
    DEF_ARRAY(DefXStructFile, pSubMeshArray, subMeshCount, "DefXStructFileSubMesh"),
    DEF_ARRAY(DefXStructFile, pBoneArray, boneCount, "DefXStructFileBone"),
    DEF_ARRAY(DefXStructFile, pHardPointArray, hardPointCount, "DefXStructFileHardPoint"),
};
static DefMap sDefXStructFileDefMap = DefMapMake("DefXStructFile", sizeof(DefXStructFile), sDefXStructFileFields);
// The maps of the three element types are registered further up, so they precede this one.
DefMap* gpDefXStructFileDefMap = RegisterDefMapBeforeMain(&sDefXStructFileDefMap);
