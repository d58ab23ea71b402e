/*
 * Turns a mesh source into a fresh import data block and then swaps that block into the
 * structure's definition. The path's extension picks a reader; the reader fills sub-meshes, bones
 * and hard points, and the bounds are computed from the result. Each array's count is raised as
 * its elements are filled, so a read that fails halfway can be deleted like a complete one. The
 * old data is replaced after the read has succeeded, and the sub-mesh states are rebuilt last
 * because they are matched against the new names. Extruded text takes a separate way in, fills the
 * caller's block with one sub-mesh and ends once the bounds are known.
 */
#include "StructureImport.h"

#include "XOBJ.h"

#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XString.h"
#include "data/AnimSchema.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefAutoLock.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/StructureSchema.h"
#include "data/XStructFileSchema.h"
#include "math/BBox.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Scalar.h"
#include "render/Anim.h"
#include "render/Color.h"
#include "render/Structure.h"

#include "D3DX9Mesh.h"

#include <algorithm>
#include <cstring>

constexpr int FORMAT_POS_NORM_COL_TEX = 4;
constexpr int FORMAT_POS_NORM_COL_TEX_BONE = 5;
constexpr int FORMAT_POS_NORM_TEX = 7;
// Position takes 12 bytes, normal 12, colour 4, u and v 8, which makes 36. Skinning appends four
// bone bytes and four weight bytes for 44. Format 7 has no colour, hence 32.
constexpr int VERTEX_SIZE = 36;
constexpr int SKINNED_VERTEX_SIZE = 44;
constexpr int POS_NORM_TEX_SIZE = 32;
constexpr int SKINNED_BONES = 36;                // bone bytes of a skinned vertex, then its weight bytes
constexpr int SKINNED_WEIGHTS = 40;
// A weight of 0.2 is stored as 51 and counts; 0.19 is stored as 48 and does not. This keeps weakly
// attached vertices from swelling a bone's box.
constexpr int BONE_BOUNDS_MIN_WEIGHT = 49;       // weight bytes above it count for a bone's bounds
constexpr int XOB_CULL_MODE = 2;
constexpr int XSTRUCTURE_CULL_MODE = 1;
constexpr float TEXT_FONT_HEIGHT = 10.0f;
constexpr float TEXT_DEVIATION = 0.1f;
constexpr float TEXT_EXTRUSION = 0.4f;
constexpr uint32_t TEXT_COLOR = 0xFFFFFFFFu;

static const char kSingleTexMaterial[] = "sys/singletex.material";
static const char kNoTexMaterial[] = "sys/notex.material";

// ---- Vertex positions ----

Vec3 StructureGetVertexPosition(const DefSubMesh* pSubMesh, int vertexIndex, bool skinned)
{
    // The position comes first in all three formats, so the stride is all that differs. The
    // caller's flag must match how the sub-mesh was filled, and the index must lie below
    // vertexCount.
    int stride = SKINNED_VERTEX_SIZE;
    if (!skinned)
    {
        XASSERT(pSubMesh->vertexFormat == FORMAT_POS_NORM_COL_TEX || pSubMesh->vertexFormat == FORMAT_POS_NORM_TEX);
        stride = pSubMesh->vertexFormat == FORMAT_POS_NORM_TEX ? POS_NORM_TEX_SIZE : VERTEX_SIZE;
    }
    Vec3 p;
    memcpy(&p, pSubMesh->pVertexArray + (size_t)vertexIndex * stride, sizeof(p));
    return p;
}

// Takes the start of a whole 44-byte vertex, not just its position, since the bone and weight
// bytes sit behind it.
Vec3 StructureGetSkinnedVertexPosition(const uint8_t* pVertex, const Mat43* pBoneMatrices)
{
    return SkinVertexPosition(pVertex, pBoneMatrices);
}

// ---- Sub-meshes ----

static bool sImportFail(const char* what, int index, const char* path)
{
    // The result is false in every case, so a caller can report and leave in one statement. The
    // number is a sub-mesh or bone index, or the bone count when there are too many.
    XDebugPrintf("structure import: %s %d: %s", what, index, path);
    return false;
}

// Must run before the other sub-mesh steps: the defaults overwrite the whole block, and the index
// check needs vertexCount. The format set here holds unless the caller changes it afterwards.
static void sSubMeshStart(DefSubMesh* pSubMesh, const char* name, int vertexCount, int cullMode)
{
    DefinitionFillBlockWithDefaults(pSubMesh, gpDefSubMeshDefMap);
    // The name is copied because the caller's string may be a local buffer or belong to a file
    // header that is freed after the read.
    DefDeepCopyString(&pSubMesh->subMeshName, name);
    pSubMesh->vertexCount = vertexCount;
    pSubMesh->vertexFormat = FORMAT_POS_NORM_COL_TEX;
    AttribMapSetInt(&gMaterialAttribTable, &pSubMesh->importMaterialParams.paramMap, MATERIAL_ATTRIB_CULL_MODE,
                    cullMode);
}

// A texture file name becomes the texture asset of its name beside the asset.
static bool sSubMeshSetTexture(DefSubMesh* pSubMesh, const char* textureName)
{
    // An empty texture name is not an error: the sub-mesh gets the untextured material and no
    // diffuse texture parameter.
    const char* material = kNoTexMaterial;
    if (textureName[0] != 0)
    {
        // The name comes from the file: checked before it becomes a path.
        const char* pDot = strrchr(textureName, '.');
        // Cut at the last dot, so "skin.tga" gives "skin" and "a.b.tga" gives "a.b"; a name
        // without a dot is used whole.
        XString name = AssetUtilResolveRelativePath(
            pDot != nullptr ? XString(textureName, (int)(pDot - textureName)) : XString(textureName));
        XAsset* pTexture = nullptr;
        // The tests run left to right, so no asset path is built from a name that is invalid or
        // empty.
        if (!AssetNameIsValid(name) || name.CStr()[0] == 0 ||
            !AssetPtrFromPathChecked(AssetPathFromName(name, ASSET_TYPE_TEXTURE), ASSET_TYPE_TEXTURE, &pTexture))
            return false;
        AttribMapSetAssetPtr(&gMaterialAttribTable, &pSubMesh->importMaterialParams.paramMap,
                             MATERIAL_ATTRIB_TEX_DIFFUSE, pTexture);
        material = kSingleTexMaterial;
    }
    pSubMesh->assetMaterial = AssetPtrFromPath(material, ASSET_TYPE_MATERIAL);
    return true;
}

// Checks everything before it allocates, so a refused list leaves no index array behind. The
// sub-mesh's vertexCount must already be set.
static bool sSubMeshSetIndices(DefSubMesh* pSubMesh, const uint16_t* pIndices, int indexCount, int index,
                               const char* path)
{
    if (indexCount % 3 != 0)
        return sImportFail("index count not a multiple of 3, sub-mesh", index, path);
    for (int i = 0; i < indexCount; i++)
    {
        // Compared while still unsigned. The array below is declared signed, so index 40000 keeps
        // its bits but would read back as -25536 without a cast.
        if (pIndices[i] >= pSubMesh->vertexCount)
            return sImportFail("index past the vertices, sub-mesh", index, path);
    }
    pSubMesh->indexCount = indexCount;
    pSubMesh->pIndexArray = (int16_t*)XMallocOrNull(indexCount * (int)sizeof(int16_t));
    // An empty list may come with null pointers, which memcpy must not be given even for zero
    // bytes.
    if (indexCount > 0)
        memcpy(pSubMesh->pIndexArray, pIndices, (size_t)indexCount * sizeof(int16_t));
    return true;
}

// A weight of 1 gives 255, 0.5 gives 127; weights outside 0..1 (or not numbers) are held to it.
static uint8_t sWeightByte(float weight)
{
    // Comparisons with a NaN are false, so it falls through to 0.
    float w = weight > 0.0f ? (weight < 1.0f ? weight : 1.0f) : 0.0f;
    // The small subtraction brings a full weight to 255.9999, which truncates to 255; 256 would
    // wrap to 0 in a byte. For weight 0 the result is -0.0001, which truncates to 0.
    return (uint8_t)(int)(w * 256.0f - 0.0001f);
}

// A vertex holds no weights itself, just the index of an influence record. This looks the record
// up and writes its bone and weight bytes behind the 36 bytes the caller has filled.
static bool sXobSkin(const XObjHeader* pHeader, const uint8_t* pSource, int boneCount, uint8_t* pDest, int index,
                     const char* path)
{
    int32_t influence = XOBJGetI32(pSource, XOBJ_VERTEX_INFLUENCE);
    if (influence < 0 || influence >= XOBJGetCount(pHeader, XOBJ_DESC_INFLUENCES))
        return sImportFail("influence index out of range, sub-mesh", index, path);
    const uint8_t* pInfluence = pHeader->influences.pData + (size_t)influence * XOBJ_INFLUENCE_SIZE;
    for (int k = 0; k < XOBJ_INFLUENCE_COUNT; k++)
    {
        // Entries are 8 bytes apart: the bone number, then its weight as a float 4 bytes later.
        // The low byte of the number is what gets tested and stored.
        uint8_t bone = (uint8_t)XOBJGetU32(pInfluence, XOBJ_INFLUENCE_ENTRIES + 8 * k);
        // Applies to entries of weight 0 too, so an unused entry must still name an existing bone.
        if (bone >= boneCount)
            return sImportFail("bone byte past the bones, sub-mesh", index, path);
        pDest[SKINNED_BONES + k] = bone;
        pDest[SKINNED_WEIGHTS + k] = sWeightByte(XOBJGetFloat(pInfluence, XOBJ_INFLUENCE_ENTRIES + 8 * k + 4));
    }
    return true;
}

// Repacks the file's vertex records into the engine's layout one at a time. A boneCount of 0
// selects the unskinned format. On failure the arrays made so far stay attached to the sub-mesh,
// and whoever deletes the import data frees them.
static bool sStructureImportXOBSubObject(const XObjHeader* pHeader, int index, int boneCount, DefSubMesh* pSubMesh,
                                         const char* path)
{
    const uint8_t* pSubObject = XOBJGetSubObject(pHeader, index);
    // One buffer serves both names in turn: sSubMeshStart copies the sub-mesh name before the
    // texture name is read over it. The extra byte is for the terminator.
    char name[XOBJ_SUBOBJECT_TEXTURE_SIZE + 1];
    XOBJGetName(pSubObject, XOBJ_SUBOBJECT_NAME, XOBJ_SUBOBJECT_NAME_SIZE, name);
    int vertexCount = (int)XOBJGetDescriptor(pSubObject, XOBJ_SUBOBJECT_VERTICES).count;
    sSubMeshStart(pSubMesh, name, vertexCount, XOB_CULL_MODE);
    XOBJGetName(pSubObject, XOBJ_SUBOBJECT_TEXTURE, XOBJ_SUBOBJECT_TEXTURE_SIZE, name);
    if (!sSubMeshSetTexture(pSubMesh, name))
        return sImportFail("texture name not an asset, sub-mesh", index, path);
    bool skinned = boneCount > 0;
    int stride = skinned ? SKINNED_VERTEX_SIZE : VERTEX_SIZE;
    // Replaces the format 4 that sSubMeshStart set. Format and stride must change together, since
    // later readers of the array step by the stride that belongs to the format.
    pSubMesh->vertexFormat = skinned ? FORMAT_POS_NORM_COL_TEX_BONE : FORMAT_POS_NORM_COL_TEX;
    pSubMesh->vertexByteCount = vertexCount * stride;
    pSubMesh->pVertexArray = (uint8_t*)XMallocZeroOrNull(pSubMesh->vertexByteCount);
    const uint8_t* pVertices = pHeader->pSubObjectBlocks[index].vertices.pData;
    for (int v = 0; v < vertexCount; v++)
    {
        const uint8_t* pSource = pVertices + (size_t)v * XOBJ_VERTEX_SIZE;
        uint8_t* pDest = pSubMesh->pVertexArray + (size_t)v * stride;
        // The u and v copied below come from a texture coordinate set, so a vertex needs at least
        // one.
        if (XOBJGetI32(pSource, XOBJ_VERTEX_UV_SETS) <= 0)
            return sImportFail("vertex without texture coordinates, sub-mesh", index, path);
        // Works as a single copy because the file stores these three side by side in the engine's
        // order: 12 + 12 + 4 bytes.
        memcpy(pDest, pSource + XOBJ_VERTEX_POSITION, 28);   // position, normal and colour
        memcpy(pDest + 28, pSource + XOBJ_VERTEX_UV, 8);
        if (skinned && !sXobSkin(pHeader, pSource, boneCount, pDest, index, path))
            return false;
    }
    const XObjBlock& indices = pHeader->pSubObjectBlocks[index].indices;
    // The block size is in bytes and indices are 16-bit: 600 bytes are 300 indices, or 100
    // triangles.
    return sSubMeshSetIndices(pSubMesh, (const uint16_t*)indices.pData, (int)(indices.size / 2), index, path);
}

// ---- Bones and hard points ----

// The record's matrix is for row vectors: its upper 3 × 3 transposed is the rotation.
static Quat sXobRotation(const uint8_t* pRecord, int matrixOffset)
{
    Mat3 rows;
    // The record's rows are four floats wide and the fourth is skipped. For i = 5, row 1 and
    // column 2, the float is number 1 * 4 + 2 = 6, at byte 24.
    for (int i = 0; i < 9; i++)
        Mat3SetIndex(&rows, i, XOBJGetFloat(pRecord, matrixOffset + 4 * ((i / 3) * 4 + i % 3)));
    Mat3 rotation;
    Mat3Transpose(&rotation, rows);
    Quat q;
    QuatFromMat3(&q, rotation);
    return q;
}

static Vec3 sXobVec3(const uint8_t* pRecord, int offset)
{
    return Vec3{XOBJGetFloat(pRecord, offset), XOBJGetFloat(pRecord, offset + 4), XOBJGetFloat(pRecord, offset + 8)};
}

static bool sStructureImportXOBBone(const uint8_t* pObjBone, int i, DefStructureBone* pBone, const char* path)
{
    DefinitionFillBlockWithDefaults(pBone, gpDefStructureBoneDefMap);
    char name[XOBJ_NAME_SIZE + 1];
    XOBJGetName(pObjBone, XOBJ_BONE_NAME, XOBJ_NAME_SIZE, name);
    DefinitionSetHashedName(&pBone->boneName, &pBone->boneNameHash, name);
    int32_t parent = XOBJGetI32(pObjBone, XOBJ_BONE_PARENT);
    // Also refuses a bone that is its own parent, and leaves bone 0 no choice but to be a root.
    // With parents first, one forward pass over the bones meets each parent before its children.
    if (parent >= i)
        return sImportFail("parent not before its child, bone", i, path);
    pBone->parentBoneIndex = parent < 0 ? -1 : parent;
    Vec3 dim = sXobVec3(pObjBone, XOBJ_BONE_DIM);
    // The transform below is stored with scale 1, so a scaled bone would lose its scale without
    // notice; it is refused instead.
    if (!FloatApproxEqual(dim.x, 1.0f) || !FloatApproxEqual(dim.y, 1.0f) || !FloatApproxEqual(dim.z, 1.0f))
        return sImportFail("scaled bone", i, path);
    // With row vectors the translation is the matrix's fourth row: 12 floats in, at byte 48.
    pBone->boneTransform = BoneTransform{sXobRotation(pObjBone, XOBJ_BONE_MATRIX),
                                         sXobVec3(pObjBone, XOBJ_BONE_MATRIX + 48), Vec3{1.0f, 1.0f, 1.0f}};
    // No parent is multiplied in: the record's matrix is taken as going from the bone straight to
    // mesh space. Its inverse therefore brings mesh vertices into the bone's space, as the bone
    // bounds need.
    Mat4 basePose;
    Mat4FromBoneTransform(&basePose, pBone->boneTransform);
    Mat4Inverse(&pBone->inverseBasePose, basePose);
    return true;
}

static void sStructureImportXOBHardPoint(const uint8_t* pObjPoint, DefHardPoint* pPoint)
{
    DefinitionFillBlockWithDefaults(pPoint, gpDefHardPointDefMap);
    char name[XOBJ_NAME_SIZE + 1];
    XOBJGetName(pObjPoint, XOBJ_HARDPOINT_NAME, XOBJ_NAME_SIZE, name);
    DefinitionSetHashedName(&pPoint->hardpointName, &pPoint->hardpointNameHash, name);
    // Unlike a bone, a hard point has its position in a field of its own instead of the fourth
    // matrix row.
    pPoint->hardpointTransform = BoneTransform{sXobRotation(pObjPoint, XOBJ_HARDPOINT_MATRIX),
                                               sXobVec3(pObjPoint, XOBJ_HARDPOINT_POSITION), Vec3{1.0f, 1.0f, 1.0f}};
    pPoint->hardpointBoneIndex = XOBJGetI32(pObjPoint, XOBJ_HARDPOINT_BONE);
}

static bool sStructureImportXOBContents(const XObjHeader* pHeader, DefStructureImportData* pData, const char* path)
{
    int bones = XOBJGetCount(pHeader, XOBJ_DESC_BONES);
    // Both bones and influences are needed. If either is missing the mesh is imported unskinned
    // and its bones are dropped, because a boneCount above 0 is what later marks the vertices as
    // 44 bytes wide.
    bool skinned = XOBJGetCount(pHeader, XOBJ_DESC_INFLUENCES) > 0 && bones > 0;
    // The pose arrays used for the skinned bounds have a fixed size of STRUCTURE_MAX_BONES, so a
    // larger skeleton must stop here.
    if (skinned && bones > STRUCTURE_MAX_BONES)
        return sImportFail("bones, more than the most", bones, path);
    // Counts grow with what is filled, so a failure frees exactly what was made.
    int subMeshes = XOBJGetSubObjectCount(pHeader);
    pData->pSubMeshArray = (DefSubMesh*)XMallocZeroOrNull(subMeshes * (int)sizeof(DefSubMesh));
    for (int i = 0; i < subMeshes; i++)
    {
        // Raised before the element is filled, so that an element that fails halfway is also
        // counted and freed.
        pData->subMeshCount = i + 1;
        if (!sStructureImportXOBSubObject(pHeader, i, skinned ? bones : 0, &pData->pSubMeshArray[i], path))
            return false;
    }
    int boneCount = skinned ? bones : 0;
    pData->pBoneArray = (DefStructureBone*)XMallocZeroOrNull(boneCount * (int)sizeof(DefStructureBone));
    for (int i = 0; i < boneCount; i++)
    {
        pData->boneCount = i + 1;
        if (!sStructureImportXOBBone(pHeader->bones.pData + (size_t)i * XOBJ_BONE_SIZE, i, &pData->pBoneArray[i], path))
            return false;
    }
    // Hard points are imported whether or not the mesh is skinned.
    int points = XOBJGetCount(pHeader, XOBJ_DESC_HARDPOINTS);
    pData->pHardPointArray = (DefHardPoint*)XMallocZeroOrNull(points * (int)sizeof(DefHardPoint));
    for (int i = 0; i < points; i++)
    {
        pData->hardPointCount = i + 1;
        sStructureImportXOBHardPoint(pHeader->hardPoints.pData + (size_t)i * XOBJ_HARDPOINT_SIZE,
                                     &pData->pHardPointArray[i]);
    }
    return true;
}

// The flags parameter goes unused; it is there to match StructureReadFunc.
static bool sStructureImportXOB(const char* path, DefStructureImportData* pData, uint32_t*)
{
    XObjHeader* pHeader = XOBJRead(path);
    if (pHeader == nullptr)
    {
        XDebugPrintf("structure import failed to open '%s'", path);
        return false;
    }
    // The result is held so that the file data is freed on success and failure alike. Nothing in
    // pData may point into that data afterwards.
    bool read = sStructureImportXOBContents(pHeader, pData, path);
    XOBJFree(pHeader);
    return read;
}

// ---- Structure files ----

static bool sXStructSubMesh(const DefXStructFileSubMesh& source, int index, DefSubMesh* pSubMesh, const char* path)
{
    // 16-bit indices reach vertices 0 to 65535. The limit also keeps the byte count within an int:
    // 65536 * 36 = 2359296.
    if (source.vertexCount > STRUCTURE_IMPORT_MAX_VERTICES)
        return sImportFail("vertices, more than the most, sub-mesh", index, path);
    sSubMeshStart(pSubMesh, source.subMeshName, source.vertexCount, XSTRUCTURE_CULL_MODE);
    // A null texture name is treated like an empty one and leads to the untextured material.
    if (!sSubMeshSetTexture(pSubMesh, source.textureDiffuse != nullptr ? source.textureDiffuse : ""))
        return sImportFail("texture name not an asset, sub-mesh", index, path);
    pSubMesh->vertexByteCount = source.vertexCount * VERTEX_SIZE;
    pSubMesh->pVertexArray = (uint8_t*)XMallocZeroOrNull(pSubMesh->vertexByteCount);
    for (int v = 0; v < source.vertexCount; v++)
    {
        const DefXStructFileVertex& vertex = source.pVertexArray[v];
        uint8_t* pDest = pSubMesh->pVertexArray + (size_t)v * VERTEX_SIZE;
        // The file's separate colour channels are packed into the single 32-bit value the vertex
        // format holds at byte 24.
        uint32_t color = ColorArgb8888FromRgba(vertex.c.r, vertex.c.g, vertex.c.b, vertex.c.a);
        memcpy(pDest, &vertex.p, 12);
        memcpy(pDest + 12, &vertex.n, 12);
        memcpy(pDest + 24, &color, 4);
        // Copies u and v together, which relies on v following u directly in the file's vertex
        // struct.
        memcpy(pDest + 28, &vertex.u, 8);
    }
    return sSubMeshSetIndices(pSubMesh, (const uint16_t*)source.pIndexArray, source.indexCount, index, path);
}

// Loads the file into a temporary definition and converts its sub-meshes. These files give no
// bones or hard points, so the result is unskinned. Of the header's flags, just the one for
// defaulted values is passed on to the caller.
static bool sXStructFileImport(const char* path, DefStructureImportData* pData, uint32_t* pFlags)
{
    DefHeader* pHeader = DefHeaderLoadFromXMLFile(gpDefXStructFileDefMap, path);
    if (pHeader == nullptr)
        return false;
    *pFlags |= pHeader->flags & DEF_HEADER_TOOK_DEFAULTS;
    const DefXStructFile* pFile = (const DefXStructFile*)pHeader->pDefinition;
    pData->pSubMeshArray = (DefSubMesh*)XMallocZeroOrNull(pFile->subMeshCount * (int)sizeof(DefSubMesh));
    bool read = true;
    // A failure ends the loop through its condition rather than a return, so the loaded header is
    // still freed below.
    for (int i = 0; read && i < pFile->subMeshCount; i++)
    {
        pData->subMeshCount = i + 1;
        read = sXStructSubMesh(pFile->pSubMeshArray[i], i, &pData->pSubMeshArray[i], path);
    }
    DefHeaderFree(pHeader);
    return read;
}

// ---- Extruded text ----

struct TextMeshVertex
{
    // The text mesh's vertex buffer is read through this struct. XStructureImportTextString first
    // checks that the mesh's vertex size equals this struct's.
    Vec3 p;
    Vec3 n;
};

// Gives null when the font or the mesh cannot be made. Otherwise the caller owns the mesh and must
// release it.
static ID3DXMesh* sTextMesh(const char* text)
{
    LOGFONTA logFont = {};
    logFont.lfHeight = (LONG)TEXT_FONT_HEIGHT;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Asks for an outline font, because D3DXCreateText builds its solid from glyph outlines and
    // cannot use a bitmap font.
    logFont.lfOutPrecision = OUT_OUTLINE_PRECIS;
    strcpy(logFont.lfFaceName, "Arial");
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectA(&logFont);
    ID3DXMesh* pMesh = nullptr;
    if (font != nullptr)
    {
        HGDIOBJ previous = SelectObject(dc, font);
        if (D3DXCreateTextA(nullptr, dc, text, TEXT_DEVIATION, TEXT_EXTRUSION, &pMesh, nullptr, nullptr) != D3D_OK)
            pMesh = nullptr;
        // The old font goes back first: a GDI object must not be deleted while it is selected into
        // a device context.
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return pMesh;
}

// Vertices of the mesh as format 4: white, u and v 0, moved to centre x and z.
static void sTextVertices(ID3DXMesh* pMesh, DefSubMesh* pSubMesh)
{
    TextMeshVertex* pSource = nullptr;
    pMesh->LockVertexBuffer(0, (void**)&pSource);
    // Starts at 0, and the left edge is taken as 0 rather than measured. Text reaching to x = 3
    // moves left by 1.5; text with no point right of 0 does not move.
    float largestX = 0.0f;
    for (int v = 0; v < pSubMesh->vertexCount; v++)
        largestX = std::max(largestX, pSource[v].p.x);
    pSubMesh->vertexByteCount = pSubMesh->vertexCount * VERTEX_SIZE;
    // The zeroed block matters: the loop never writes bytes 28 to 35, and those are u and v.
    pSubMesh->pVertexArray = (uint8_t*)XMallocZeroOrNull(pSubMesh->vertexByteCount);
    for (int v = 0; v < pSubMesh->vertexCount; v++)
    {
        Vec3 p = pSource[v].p;
        p.x -= largestX * 0.5f;
        // D3DX extrudes towards negative z, so the solid spans -0.4 to 0; adding 0.2 makes that
        // -0.2 to 0.2.
        p.z += TEXT_EXTRUSION * 0.5f;
        uint8_t* pDest = pSubMesh->pVertexArray + (size_t)v * VERTEX_SIZE;
        memcpy(pDest, &p, 12);
        memcpy(pDest + 12, &pSource[v].n, 12);
        memcpy(pDest + 24, &TEXT_COLOR, 4);
    }
    pMesh->UnlockVertexBuffer();
}

// The block must arrive without sub-meshes, since its array pointer is overwritten. It stays the
// caller's to delete, also when the import fails after the sub-mesh was made.
bool XStructureImportTextString(const char* text, DefStructureImportData* pData)
{
    ID3DXMesh* pMesh = text[0] != 0 ? sTextMesh(text) : nullptr;
    // A mesh with 32-bit indices is refused because the index buffer is read as 16-bit values
    // below.
    if (pMesh == nullptr || (pMesh->GetOptions() & D3DXMESH_32BIT) != 0 ||
        pMesh->GetNumBytesPerVertex() != sizeof(TextMeshVertex))
    {
        XDebugPrintf("structure import: no text mesh for '%s'", text);
        if (pMesh != nullptr)
            pMesh->Release();
        return false;
    }
    pData->pSubMeshArray = (DefSubMesh*)XMallocZeroOrNull((int)sizeof(DefSubMesh));
    pData->subMeshCount = 1;
    DefSubMesh* pSubMesh = &pData->pSubMeshArray[0];
    sSubMeshStart(pSubMesh, text, (int)pMesh->GetNumVertices(), XSTRUCTURE_CULL_MODE);
    // The result can be ignored: an empty texture name skips the only check that fails.
    sSubMeshSetTexture(pSubMesh, "");
    sTextVertices(pMesh, pSubMesh);
    uint16_t* pIndices = nullptr;
    pMesh->LockIndexBuffer(0, (void**)&pIndices);
    bool made = sSubMeshSetIndices(pSubMesh, pIndices, (int)pMesh->GetNumFaces() * 3, 0, text);
    pMesh->UnlockIndexBuffer();
    pMesh->Release();
    if (made)
        StructureImportComputeBounds(pData);
    return made;
}

// ---- Bounds ----

// The first point sets both corners.
static void sBoxAdd(BBox* pBox, bool* pEmpty, Vec3 p)
{
    // Growing from a default box could pull in a point that is not in the mesh. With a box
    // starting at the origin, points from x = 5 to 7 would give 0 to 7.
    if (*pEmpty)
        *pBox = BBox{p, p};
    else
        BBoxAddPoint(pBox, p);
    *pEmpty = false;
}

// Goes through all vertices for one bone, so the whole pass costs bones times vertices. It assumes
// 44-byte vertices, which holds because it is called just for data that has bones.
static void sStructureImportBoneBounds(DefStructureImportData* pData, int b)
{
    DefStructureBone& bone = pData->pBoneArray[b];
    // A bone that no vertex follows strongly enough keeps this default box.
    bone.boneBounds = BBox{};
    bool empty = true;
    for (int s = 0; s < pData->subMeshCount; s++)
    {
        const DefSubMesh& subMesh = pData->pSubMeshArray[s];
        for (int v = 0; v < subMesh.vertexCount; v++)
        {
            const uint8_t* pVertex = subMesh.pVertexArray + (size_t)v * SKINNED_VERTEX_SIZE;
            for (int k = 0; k < 4; k++)
            {
                if (pVertex[SKINNED_BONES + k] != b || pVertex[SKINNED_WEIGHTS + k] <= BONE_BOUNDS_MIN_WEIGHT)
                    continue;
                Vec3 p;
                // The box is in the bone's own space, so it can be moved along with the bone.
                Mat4TransformPoint(&p, bone.inverseBasePose, StructureGetVertexPosition(&subMesh, v, true));
                sBoxAdd(&bone.boneBounds, &empty, p);
            }
        }
    }
}

// Sub-meshes and bones must be complete before this runs. It resets the boxes it fills, so it can
// be called again after the vertices change.
void StructureImportComputeBounds(DefStructureImportData* pData)
{
    bool skinned = pData->boneCount > 0;
    bool empty = true;
    pData->meshBounds = BBox{};
    for (int s = 0; s < pData->subMeshCount; s++)
    {
        for (int v = 0; v < pData->pSubMeshArray[s].vertexCount; v++)
            sBoxAdd(&pData->meshBounds, &empty, StructureGetVertexPosition(&pData->pSubMeshArray[s], v, skinned));
    }
    // This is the top of the box measured from y = 0, not its extent: a mesh from y = -1 to 3 has
    // height 3.
    pData->height = pData->meshBounds.p1.y;
    // A skinned mesh takes its farther reach along z: from -2 to 1.5 the radius is 2. An unskinned
    // one takes half the box diagonal: for 2 by 3 by 6 that is 7 / 2 = 3.5.
    if (skinned)
        pData->radius = pData->meshBounds.p1.z > -pData->meshBounds.p0.z ? pData->meshBounds.p1.z : -pData->meshBounds.p0.z;
    else
        pData->radius = Len(pData->meshBounds.p1 - pData->meshBounds.p0) * 0.5f;
    for (int b = 0; b < pData->boneCount; b++)
        sStructureImportBoneBounds(pData, b);
}

// The skinned vertices in the first frame of the default animation.
static void sStructureImportComputeSkinnedBounds(DefStructureImportData* pData, const DefStructure* pDef)
{
    // The unposed box is the fallback for structures without bones, without a default animation or
    // without its import data.
    pData->skinnedBounds = pData->meshBounds;
    if (pData->boneCount <= 0 || pDef == nullptr || pDef->assetAnimDefault == nullptr)
        return;
    Animation* pDefAnimation = nullptr;
    DefAutoLock autolock(pDef->assetAnimDefault, ASSET_TYPE_ANIM, (void**)&pDefAnimation);
    const DefAnimImportData* pAnim = AnimGetImportData(pDefAnimation, AssetGetPath(pDef->assetAnimDefault));
    if (pAnim == nullptr)
        return;
    int n = pData->boneCount;
    BoneTransform pose[STRUCTURE_MAX_BONES] = {};
    BoneTransform boneTransforms[STRUCTURE_MAX_BONES];
    Mat43 boneMatrices[STRUCTURE_MAX_BONES];
    float weights[STRUCTURE_MAX_BONES] = {};
    // Maps each bone of the animation to a bone of the structure, with -1 for one the structure
    // lacks.
    int32_t* pStructBoneIndex = (int32_t*)XMallocOrNull(pAnim->boneNameCount * (int)sizeof(int32_t));
    AnimBindBones(pData, pAnim, pStructBoneIndex);
    for (int b = 0; b < pAnim->boneNameCount; b++)
    {
        int structBoneIndex = pStructBoneIndex[b];
        XASSERT(structBoneIndex == -1 || (structBoneIndex >= 0 && structBoneIndex < n));
        // Marks the bones the animation drives; the others stay at 0 and are recognised by that
        // after sampling.
        if (structBoneIndex != -1)
            weights[structBoneIndex] = 1.0f;
    }
    // Samples at time 0 with full weight.
    AnimAccumAnimation(pAnim, pStructBoneIndex, 0.0f, 1.0f, pose, weights, n);
    XFree(pStructBoneIndex);
    for (int i = 0; i < n; i++)
    {
        // A bone the animation does not drive would otherwise keep the blank value its pose
        // started with, so it gets an identity pose before the matrices are built.
        if (weights[i] < EPSILON)
            BoneTransformSetIdentity(&pose[i]);
    }
    AnimComputeBoneMatrices(pData, pose, boneTransforms, boneMatrices);
    // The first posed vertex replaces the fallback box instead of extending it. With no vertices
    // at all the fallback stays.
    bool empty = true;
    for (int s = 0; s < pData->subMeshCount; s++)
    {
        const DefSubMesh& subMesh = pData->pSubMeshArray[s];
        for (int v = 0; v < subMesh.vertexCount; v++)
            sBoxAdd(&pData->skinnedBounds, &empty,
                    StructureGetSkinnedVertexPosition(subMesh.pVertexArray + (size_t)v * SKINNED_VERTEX_SIZE,
                                                      boneMatrices));
    }
}

// ---- Sub-mesh states ----

// Overrides survive under an unchanged sub-mesh name.
static void sStructureReimportSubMeshState(DefStructure* pDef)
{
    int oldCount = pDef->subMeshStateCount;
    DefSubMeshState* pOld = pDef->pSubMeshStateArray;
    const DefStructureImportData* pData = pDef->pStructureImportData;
    int count = pData->subMeshCount;
    // Built beside the old array, because matching states are copied out of it. The old one is
    // freed once all copies are made.
    DefSubMeshState* pStates = (DefSubMeshState*)XMallocZeroOrNull(count * (int)sizeof(DefSubMeshState));
    for (int i = 0; i < count; i++)
    {
        const char* name = pData->pSubMeshArray[i].subMeshName;
        // The import data must be new, with no render buffers made from it yet.
        XASSERT(pData->pSubMeshArray[i].vertexBuffer == 0 && pData->pSubMeshArray[i].indexBuffer == 0);
        const DefSubMeshState* pMatch = nullptr;
        // The first old state of that name wins, and old states without a name are passed over.
        // New sub-meshes that share a name each get their own copy.
        for (int j = 0; j < oldCount && pMatch == nullptr; j++)
            pMatch = pOld[j].subMeshName != nullptr && strcmp(pOld[j].subMeshName, name) == 0 ? &pOld[j] : nullptr;
        // A deep copy, so deleting the old states below does not take away strings or parameters
        // the new ones use.
        if (pMatch != nullptr)
            DefinitionDeepCopyReplaceBlock(pMatch, &pStates[i], gpDefSubMeshStateDefMap);
        else
        {
            DefinitionFillBlockWithDefaults(&pStates[i], gpDefSubMeshStateDefMap);
            DefDeepCopyString(&pStates[i].subMeshName, name);
        }
    }
    for (int j = 0; j < oldCount; j++)
        DefinitionDeleteBlockContents(&pOld[j], gpDefSubMeshStateDefMap, nullptr);
    XFree(pOld);
    pDef->pSubMeshStateArray = pStates;
    pDef->subMeshStateCount = count;
}

// ---- The import operation ----

// A text source's value that took its default marks the flags (DEF_HEADER_TOOK_DEFAULTS).
typedef bool (*StructureReadFunc)(const char* path, DefStructureImportData* pData, uint32_t* pFlags);

// Gives null when no reader fits. A path without a dot gets an empty extension, which matches
// none.
static StructureReadFunc sStructureReader(const char* path)
{
    const char* pDot = strrchr(path, '.');
    const char* extension = pDot != nullptr ? pDot + 1 : "";
    if (XAsciiEqualNoCase(extension, "xob"))
        return sStructureImportXOB;
    if (XAsciiEqualNoCase(extension, "xstructure"))
        return sXStructFileImport;
    return nullptr;
}

bool StructureImportFromSource(const char*, DefHeader* pDefHeader, const XString& sourcePath)
{
    const char* path = sourcePath;
    StructureReadFunc read = sStructureReader(path);
    const char* pDot = strrchr(path, '.');
    if (read == nullptr)
    {
        if (pDot != nullptr && XAsciiEqualNoCase(pDot + 1, "fbx"))
            XDebugPrintf("FBX structures cannot be imported: '%s'", path);
        else
            XDebugPrintf("unknown structure type '%s'", path);
        return false;
    }
    // Filled apart from the definition, so a failed read leaves the structure's current mesh and
    // states in place.
    DefStructureImportData* pData = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    if (!read(path, pData, &pDefHeader->flags))
    {
        XDebugPrintf("structure reimport failed to read '%s'", path);
        DefinitionDelete(pData, gpDefStructureImportDataDefMap);
        return false;
    }
    DefStructure* pDef = (DefStructure*)pDefHeader->pDefinition;
    // Must come before the skinned bounds, which start from the mesh box computed here.
    StructureImportComputeBounds(pData);
    sStructureImportComputeSkinnedBounds(pData, pDef);
    if (pDef->pStructureImportData != nullptr)
    {
        // Comes before the delete because the old sub-meshes hold the buffer handles; once they
        // are gone the buffers could no longer be found.
        StructureReleaseBuffers(pDef);
        DefinitionDelete(pDef->pStructureImportData, gpDefStructureImportDataDefMap);
    }
    pDef->pStructureImportData = pData;
    pDef->runTimeData = nullptr;
    // Reads the new sub-mesh names through the definition, so the new data must already be in
    // place.
    sStructureReimportSubMeshState(pDef);
    return true;
}
