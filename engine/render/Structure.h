// Structures: placed instances of structure assets (sub-meshes, optionally skinned to bones, with
// named hard points), in a pool that lives while a game runs. The renderer draws those of the
// current world; the fixed step animates them and carries the structures hung on hard points.
#pragma once

#include "WorldPlace.h"

#include "core/DataArray.h"
#include "core/XList.h"
#include "core/XString.h"
#include "math/RigidTransform.h"
#include "render/Color.h"

#include <cstdint>
#include <vector>

struct DefStructure;
struct DefStructureAttachment;
struct DefStructureImportData;
struct Mat43;
struct MaterialEffect;
struct RenderItem;
struct RenderItemDraw;
struct RenderLists;
struct StructureAnim;
struct XAsset;

// What a sub-mesh given no material draws with.
extern const char* const kStructureDefaultMaterial;

typedef uint32_t StructureID;   // of the structure pool
constexpr StructureID STRUCTUREID_NULL = 0;
constexpr int STRUCTURE_POOL_SIZE = 1024;
constexpr int STRUCTURE_MAX_BONES = 256;

// Flag bits, numbered as the material variation types.
enum StructureFlag
{
    STRUCTURE_FLAG_BASE = 0,                 // set at creation
    STRUCTURE_FLAG_TRANSPARENT = 1,          // alpha below 1
    STRUCTURE_FLAG_HIGHLIGHT = 2,            // the edit mode's
    STRUCTURE_FLAG_SKINNED = 3,              // animated
    STRUCTURE_FLAG_UNDERWATER = 4,
};

struct StructureAttachment
{
    uint32_t hardpointHash;
    XString hardpointName;
    int32_t assetType;                       // of the attached asset
    StructureID idStructure;                 // 0 when nothing was created
};

struct Structure
{
    XString name;                            // the asset path without its extension
    XAsset* assetStructure;
    bool materialsBound;
    WorldPlace place;
    float scale;
    StructureAnim* pStructureAnim;           // null unless animated
    int32_t submeshDataCount;
    MaterialEffect* pSubmeshDataArray;       // per sub-mesh, while materialsBound
    XList<StructureAttachment> attachments;  // the structures created for them are not owned
    float height;
    float radius;
    StructureID idParent;                    // recorded only
    ColorRgba color;                         // tint; alpha drives transparency
    uint32_t flags;                          // 1 << StructureFlag
    int32_t hidden;                          // non-zero: not drawn
};

void StructureInitForGame();
void StructureDisposeForGame();              // destroys every live structure first

DataArray<Structure>* StructureGetDataArray();
Structure* StructureGet(StructureID id);     // asserts a live id
Structure* StructureTryToGet(StructureID id);   // null for a stale id
StructureID StructureGetId(const Structure* pStructure);
bool StructurePoolIsFull();

StructureID StructureCreate(XAsset* assetStructure, const WorldPlace& place);
void StructureDestroy(StructureID id);      // a stale id is ignored
void StructureDestroyAllInWorld(int32_t idWorld);

Structure* StructureSetPlace(StructureID id, const WorldPlace& place);
void StructureSetParent(StructureID id, StructureID idParent);
void StructureSetAlpha(StructureID id, float alpha);
// A change unbinds the materials, so the variations of the new flags apply at the next draw.
void StructureSetFlag(StructureID id, int bit, bool on);
bool StructureTestFlag(const Structure* pStructure, int bit);
RigidTransform StructureGetRigidTransform(const Structure* pStructure);
bool StructureIsAnimated(const Structure* pStructure);

// The asset's import data when it passes the load checks (vertex bytes, indices, bones, states);
// null without import data or when refused, which draws nothing. Checked once per loaded definition.
const DefStructureImportData* StructureGetImportData(XAsset* assetStructure, const DefStructure* pDef);

// Every material and texture the asset's sub-meshes draw with, whichever variations apply: the
// states' overrides, the materials and the imported maps, appended (loading what it reads).
void StructureGetTextures(XAsset* assetStructure, std::vector<XAsset*>* pMaterials, std::vector<XAsset*>* pTextures);

// Device buffers of the asset and the structure's material states, each made once.
void StructurePrepareForRender(StructureID id);
void StructureBindMaterial(Structure* pStructure);
void StructureUnbindMaterial(StructureID id);
void StructureLoadBuffers(XAsset* assetStructure);
void StructureReleaseBuffers(DefStructure* pDef);

// The structure type's attach and detach.
void StructureLoad(const char* assetPath, void* pDefinition);
void StructureUnload(XAsset* assetStructure, void* pDefinition);
// A material or shader asset was unloaded: with a game running, every structure drops its material
// states, which are built again on next use. The shader is not looked at.
void StructureMaterialUnloaded();
void StructureShaderUnloaded(XAsset* pShader);

void StructureUpdateAll(int stepMs);
void StructureUpdate(Structure* pStructure, int stepMs);
void StructureDebugDrawAll();

// Creates the entry's structure on the parent's hard point; 0 when it is not a structure asset.
StructureID StructureAttach(StructureID idParent, const DefStructureAttachment& attachment);
// "bottom", "center" and "top" are built in; a name matching nothing gives the structure's place.
void StructureGetHardPointPlace(StructureID id, uint32_t hardpointHash, WorldPlace* pOut);

// The bone matrices of a structure's skeletal animation (three registers each); null without one.
const Mat43* StructureGetBoneMatrices(const void* pStructure, int* pBoneCount);

// The renderer's frame reaches structures through these two (its default structure operations):
// every drawable structure of the current world, in pool order, puts its sub-meshes' passes into
// the lists (RendererSubmitStructure); an item of those lists is then described for drawing.
void StructureRenderSubmitAll(RenderLists* pLists);
void StructureRenderDescribeItem(const RenderItem* pItem, RenderItemDraw* pOut);
