/*
 * Describes structure assets in two halves. The imported half, DefStructureImportData, gathers
 * sub-meshes, bones and hard points with their bounds and is reached by pointer from the root. The
 * editable half belongs to the root itself: material state per sub-mesh, attachments, a default
 * animation, scale and filter group. Arrays name their element map by string, while embedded
 * structs name their C++ type, so a rename has to keep both in step.
 */
#include "StructureSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "core/EnumTable.h"

#include <cstddef>

static const EnumTableEntry sFilterGroupTable[] = {
    {0, "Prop"}, {1, "Large Prop"}, {2, "Ground"}, {3, "Set Piece"}, {4, "Character"}, {5, "Light"}, {0, nullptr},
};

// The commas belong to the names; id 2 and 3 have none.
static const EnumTableEntry sVertexFormatTable[] = {
    {0, "Pos,Col,Tex"}, {1, "Sprite"}, {4, "Pos,Norm,Col,Tex"}, {5, "Pos,Norm,Col,Tex,Bone"}, {6, "Pos,Col"},
    {7, "Pos,Norm,Tex"}, {8, "Pos"}, {0, nullptr},
};

// Asset type 0 sets no limit on the type, so an asset of any kind can be attached.
static DefField sDefAttachObjectFields[] = {
    DEF_ASSET(DefAttachObject, assetAttachment, 0, ""),
};
static DefMap sDefAttachObjectDefMap = DefMapMake("DefAttachObject", sizeof(DefAttachObject), sDefAttachObjectFields);
DefMap* gpDefAttachObjectDefMap = RegisterDefMapBeforeMain(&sDefAttachObjectDefMap);

// attachObject is embedded by value with the inline flag. The hardpoint name and its hash are two
// members but one field here, so they are described together.
static DefField sDefStructureAttachmentFields[] = {
    DefFlags(DEF_STRUCT(DefStructureAttachment, attachObject, DefAttachObject, nullptr), DEF_FLAG_INLINE),
    DEF_HASHED_NAME(DefStructureAttachment, hardpointName, hardpointNameHash, ""),
};
static DefMap sDefStructureAttachmentDefMap = DefMapMake("DefStructureAttachment", sizeof(DefStructureAttachment),
                                                         sDefStructureAttachmentFields);
DefMap* gpDefStructureAttachmentDefMap = RegisterDefMapBeforeMain(&sDefStructureAttachmentDefMap);

// pVertexArray is raw bytes counted by vertexByteCount, so vertexCount is not its length;
// vertexFormat tells what each vertex contains. indexCount counts 16-bit elements: 6 indices take
// 12 bytes.
static DefField sDefSubMeshFields[] = {
    DEF_STRING(DefSubMesh, subMeshName, ""),
    DEF_ENUM(DefSubMesh, vertexFormat, 0, sVertexFormatTable),
    DEF_INT(DefSubMesh, vertexCount, 0),
    DEF_ARRAY(DefSubMesh, pVertexArray, vertexByteCount, "uint8"),
    DEF_ARRAY(DefSubMesh, pIndexArray, indexCount, "short"),
    DEF_ASSET(DefSubMesh, assetMaterial, ASSET_TYPE_MATERIAL, ""),
    DEF_STRUCT(DefSubMesh, importMaterialParams, MaterialParams, nullptr),
};
// The two handles sit in the middle of the struct, so the run-time range is a fixed 8 bytes from
// vertexBuffer and not a tail. indexBuffer must stay directly after vertexBuffer, or the range
// would cover some other member and leave the second handle out.
static DefMap sDefSubMeshDefMap = DefMapRunTime(DefMapMake("DefSubMesh", sizeof(DefSubMesh), sDefSubMeshFields),
                                                offsetof(DefSubMesh, vertexBuffer), 2 * sizeof(uint32_t));
DefMap* gpDefSubMeshDefMap = RegisterDefMapBeforeMain(&sDefSubMeshDefMap);

static DefField sDefStructureBoneFields[] = {
    DEF_STRUCT(DefStructureBone, boneTransform, BoneTransform, nullptr),
    DEF_INT(DefStructureBone, parentBoneIndex, 0),
    DEF_HASHED_NAME(DefStructureBone, boneName, boneNameHash, ""),
    DEF_STRUCT(DefStructureBone, inverseBasePose, Mat4, nullptr),
    DEF_STRUCT(DefStructureBone, boneBounds, BBox, nullptr),
};
static DefMap sDefStructureBoneDefMap = DefMapMake("DefStructureBone", sizeof(DefStructureBone), sDefStructureBoneFields);
DefMap* gpDefStructureBoneDefMap = RegisterDefMapBeforeMain(&sDefStructureBoneDefMap);

// Each field is located by its member's name, so this order may differ from the struct, where
// hardpointBoneIndex comes last.
static DefField sDefHardPointFields[] = {
    DEF_STRUCT(DefHardPoint, hardpointTransform, BoneTransform, nullptr),
    DEF_INT(DefHardPoint, hardpointBoneIndex, 0),
    DEF_HASHED_NAME(DefHardPoint, hardpointName, hardpointNameHash, ""),
};
static DefMap sDefHardPointDefMap = DefMapMake("DefHardPoint", sizeof(DefHardPoint), sDefHardPointFields);
DefMap* gpDefHardPointDefMap = RegisterDefMapBeforeMain(&sDefHardPointDefMap);

static DefField sDefStructureImportDataFields[] = {
    DEF_ARRAY(DefStructureImportData, pSubMeshArray, subMeshCount, "DefSubMesh"),
    DEF_ARRAY(DefStructureImportData, pBoneArray, boneCount, "DefStructureBone"),
    DEF_ARRAY(DefStructureImportData, pHardPointArray, hardPointCount, "DefHardPoint"),
    DEF_STRUCT(DefStructureImportData, meshBounds, BBox, nullptr),
    DEF_FLOAT(DefStructureImportData, height, 0.0f),
    DEF_FLOAT(DefStructureImportData, radius, 0.0f),
};
static DefMap sDefStructureImportDataDefMap = DefMapMake("DefStructureImportData", sizeof(DefStructureImportData),
                                                         sDefStructureImportDataFields);
DefMap* gpDefStructureImportDataDefMap = RegisterDefMapBeforeMain(&sDefStructureImportDataDefMap);

// Has the same name and material fields as DefSubMesh, but with override parameters and no
// geometry. It hangs off the root and not the import data, which is flagged to stay out of text.
static DefField sDefSubMeshStateFields[] = {
    DEF_STRING(DefSubMeshState, subMeshName, ""),
    DEF_ASSET(DefSubMeshState, assetMaterial, ASSET_TYPE_MATERIAL, ""),
    DEF_STRUCT(DefSubMeshState, overrideMaterialParams, MaterialParams, nullptr),
};
static DefMap sDefSubMeshStateDefMap = DefMapMake("DefSubMeshState", sizeof(DefSubMeshState), sDefSubMeshStateFields);
DefMap* gpDefSubMeshStateDefMap = RegisterDefMapBeforeMain(&sDefSubMeshStateDefMap);

static DefField sStructureFields[] = {
    DefFlags(DEF_SUBDEF(DefStructure, pStructureImportData, "DefStructureImportData", nullptr), DEF_FLAG_NO_TEXT),
    DEF_ARRAY(DefStructure, pSubMeshStateArray, subMeshStateCount, "DefSubMeshState"),
    DEF_ASSET(DefStructure, assetAnimDefault, ASSET_TYPE_ANIM, ""),
    DEF_ARRAY(DefStructure, pAttachments, attachmentCount, "DefStructureAttachment"),
    DEF_FLOAT(DefStructure, scale, 1.0f),
    DEF_ENUM(DefStructure, filterGroup, 0, sFilterGroupTable),
};
// The map is named Structure although the C++ type is DefStructure, so a reference by string must
// use the shorter name. The run-time range is just the runTimeData pointer, which lies between
// stored members.
static DefMap sStructureDefMap = DefMapRunTime(DefMapMake("Structure", sizeof(DefStructure), sStructureFields, 0, ASSET_TYPE_STRUCTURE),
                                               offsetof(DefStructure, runTimeData), sizeof(void*));
DefMap* gpStructureDefMap = RegisterDefMapBeforeMain(&sStructureDefMap);
