/*
 * Creates, places, animates and destroys structures held in one fixed-size pool, reached through a
 * global that exists between StructureInitForGame and StructureDisposeForGame; the pool functions
 * must not be called outside that span. Creation reads the asset's definition for scale, size and
 * default animation, then hangs further structures on hard points, each created the same way. On
 * each step a structure's animation moves first, and its attached structures are then put back on
 * their hard points. Changing a flag drops the material states so that they are rebuilt for the
 * new flags.
 */
#include "Structure.h"

#include "Anim.h"
#include "StructureLocal.h"

#include "core/XAssert.h"
#include "core/XCrc.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/StructureSchema.h"
#include "import/StructureImport.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Scalar.h"

struct StructureGameData
{
    DataArray<Structure> structures;
};

static StructureGameData* gpStructureGameData = nullptr;   // from StructureInitForGame to StructureDisposeForGame

// The lambda runs during static initialisation and registers the structure type's operations
// without an explicit call; the bool exists just to have something to initialise.
static const bool sStructureRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_STRUCTURE, AssetTypeOps{StructureLoad, StructureUnload, StructureImportFromSource, nullptr});
    return true;
}();

void StructureInitForGame()
{
    XASSERT(gpStructureGameData == nullptr);
    // The object is constructed in place in zeroed memory, so it has to be torn down by an
    // explicit destructor call and XFree, never by delete.
    gpStructureGameData = new (XMallocZero((int)sizeof(StructureGameData))) StructureGameData();
    DataArrayInitialize(&gpStructureGameData->structures, STRUCTURE_POOL_SIZE, "Structures");
}

void StructureDisposeForGame()
{
    // DataArrayNextItemById moves the id on before the record it returns is destroyed, so the walk
    // does not depend on a freed record. Destroying a structure leaves its attached ones alone;
    // the walk reaches those by itself.
    DataId id = DataArrayFirstId(&gpStructureGameData->structures);
    while (id != DATAID_NULL)
        StructureDestroy(StructureGetId(DataArrayNextItemById(&gpStructureGameData->structures, &id)));
    gpStructureGameData->~StructureGameData();
    XFree(gpStructureGameData);
    gpStructureGameData = nullptr;
}

bool StructureGameRuns()
{
    return gpStructureGameData != nullptr;
}

DataArray<Structure>* StructureGetDataArray()
{
    return &gpStructureGameData->structures;
}

Structure* StructureGet(StructureID id)
{
    return DataArrayGet(&gpStructureGameData->structures, id);
}

Structure* StructureTryToGet(StructureID id)
{
    return DataArrayTryToGet(&gpStructureGameData->structures, id);
}

StructureID StructureGetId(const Structure* pStructure)
{
    return DataArrayGetId(pStructure);
}

// One creation can take several records, since attached structures come from the same pool.
bool StructurePoolIsFull()
{
    return gpStructureGameData->structures.mUsedCount >= gpStructureGameData->structures.mMaxSize;
}

// ---- Life ----

static XString sStructureName(XAsset* assetStructure)
{
    XString path = AssetGetPath(assetStructure);
    const char* pText = path.CStr();
    const char* pDot = strrchr(pText, '.');
    // Cuts at the last dot, so "props/tree.ext" becomes "props/tree"; a path without a dot is kept
    // whole.
    return pDot != nullptr ? XString(pText, (int)(pDot - pText)) : path;
}

// The order matters: place, height and animation are set before the attachments, because
// StructureAttach asks this structure for its hard points. Attached assets are created through
// this same function, so a chain of attachments must come to an end.
StructureID StructureCreate(XAsset* assetStructure, const WorldPlace& place)
{
    XASSERT(assetStructure && assetStructure->assetType == ASSET_TYPE_STRUCTURE);
    Structure* pStructure = DataArrayAlloc(&gpStructureGameData->structures);
    StructureID id = StructureGetId(pStructure);
    pStructure->place = place;
    pStructure->assetStructure = assetStructure;
    pStructure->name = sStructureName(assetStructure);
    pStructure->color = ColorRgba{1.0f, 1.0f, 1.0f, 1.0f};
    pStructure->flags = 1u << STRUCTURE_FLAG_BASE;

    DefStructure* pDef = nullptr;
    // The lock lasts until the function returns, which keeps pDef usable through the attachment
    // loop.
    DefAutoLock autolock(assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
    pStructure->scale = pDef->scale;
    const DefStructureImportData* pData = StructureGetImportData(assetStructure, pDef);
    // The imported sizes are scaled once here, so a height of 3 at scale 2 is stored as 6 and
    // users must not scale it again. Without import data both sizes fall back to 1, unscaled.
    pStructure->height = pData != nullptr ? pData->height * pStructure->scale : 1.0f;
    pStructure->radius = pData != nullptr ? pData->radius * pStructure->scale : 1.0f;
    if (pDef->assetAnimDefault != nullptr)
    {
        pStructure->pStructureAnim = StructureAnimCreate(assetStructure);
        // The skinned flag is set when an animation was really made; otherwise the structure stays
        // a rigid one.
        if (pStructure->pStructureAnim != nullptr)
        {
            StructureAnimPlay(pStructure->pStructureAnim, pDef->assetAnimDefault);
            StructureSetFlag(id, STRUCTURE_FLAG_SKINNED, true);
        }
    }
    // The pool may not move, but the record is looked up again: attaching creates structures.
    for (int i = 0; i < pDef->attachmentCount; i++)
        StructureAttach(id, pDef->pAttachments[i]);
    return id;
}

void StructureDestroy(StructureID id)
{
    Structure* pStructure = StructureTryToGet(id);
    if (pStructure == nullptr)
        return;
    // The materials are unbound by id, so this has to come before the record is freed.
    StructureUnbindMaterial(id);
    StructureAnimFree(pStructure->pStructureAnim);
    DataArrayFree(&gpStructureGameData->structures, pStructure);
}

void StructureDestroyAllInWorld(int32_t idWorld)
{
    DataId id = DataArrayFirstId(&gpStructureGameData->structures);
    while (id != DATAID_NULL)
    {
        // The id already points past this record, so destroying it does not break the walk.
        Structure* pStructure = DataArrayNextItemById(&gpStructureGameData->structures, &id);
        if (pStructure->place.idWorld == idWorld)
            StructureDestroy(StructureGetId(pStructure));
    }
}

// ---- Fields ----

Structure* StructureSetPlace(StructureID id, const WorldPlace& place)
{
    Structure* pStructure = StructureGet(id);
    pStructure->place = place;
    return pStructure;
}

void StructureSetParent(StructureID id, StructureID idParent)
{
    StructureGet(id)->idParent = idParent;
}

void StructureSetAlpha(StructureID id, float alpha)
{
    StructureGet(id)->color.a = alpha;
    // Alpha within EPSILON of 1 counts as opaque. The material states are dropped when the flag
    // flips, so going from 0.5 to 0.4 keeps them, while going from 1 to 0.5 does not.
    StructureSetFlag(id, STRUCTURE_FLAG_TRANSPARENT, alpha < 1.0f - EPSILON);
}

void StructureSetFlag(StructureID id, int bit, bool on)
{
    Structure* pStructure = StructureGet(id);
    // Setting a flag to the value it already has keeps the bound materials, so repeated calls cost
    // no rebuild.
    if (StructureTestFlag(pStructure, bit) == on)
        return;
    // The bit is known to differ from the wanted value here, so flipping it sets or clears it as
    // asked. The argument is a bit number, not a mask.
    pStructure->flags ^= 1u << bit;
    StructureUnbindMaterial(id);
}

bool StructureTestFlag(const Structure* pStructure, int bit)
{
    return (pStructure->flags & (1u << bit)) != 0;
}

RigidTransform StructureGetRigidTransform(const Structure* pStructure)
{
    return RigidTransform{pStructure->scale, pStructure->place.rotation, pStructure->place.position};
}

bool StructureIsAnimated(const Structure* pStructure)
{
    return pStructure->pStructureAnim != nullptr;
}

// The pointer must be to a Structure. The matrices belong to its animation and are valid no longer
// than that; without one the count is 0.
const Mat43* StructureGetBoneMatrices(const void* pStructure, int* pBoneCount)
{
    const StructureAnim* pAnim = ((const Structure*)pStructure)->pStructureAnim;
    *pBoneCount = pAnim != nullptr ? pAnim->boneCount : 0;
    return pAnim != nullptr ? pAnim->pBoneMatrices : nullptr;
}

// ---- Hard points and attachments ----

struct StructureBuiltInPoints
{
    uint32_t bottom;
    uint32_t center;
    uint32_t top;
};

// The three names are hashed on the first call and kept, so later lookups compare numbers.
static const StructureBuiltInPoints& sBuiltInPoints()
{
    static const StructureBuiltInPoints points = {strcrc32("bottom"), strcrc32("center"), strcrc32("top")};
    return points;
}

static Quat sQuatFromMat4Rotation(const Mat4& m)
{
    Mat3 rotation;
    Mat3FromMat4Rotation(&rotation, m);
    Quat q;
    QuatFromMat3(&q, rotation);
    return q;
}

// A hard point carried by a bone follows the bone's current pose.
static void sHardPointOnBone(const StructureAnim* pAnim, const DefStructureBone& bone, int boneIndex,
                             WorldPlace* pLocal)
{
    Vec3 translation;
    // The bone matrix is applied to the position as it stands. The rotation is built separately
    // below from the bone's transform, which needs the inverse base pose multiplied in.
    Mat43TransformPoint(&translation, pAnim->pBoneMatrices[boneIndex], pLocal->position);
    Mat4 boneMatrix, hardpointMatrix, rotationMatrix;
    Mat4FromQuat(&boneMatrix, pAnim->pBoneTransforms[boneIndex].r);
    Mat4FromQuat(&hardpointMatrix, pLocal->rotation);
    // Read from right to left: the hard point's rotation, out of the base pose, into the current
    // pose. With the bone at its base rotation the two cancel and the hard point keeps its own.
    Mat4Multiply(&rotationMatrix, boneMatrix, bone.inverseBasePose);
    Mat4Multiply(&rotationMatrix, rotationMatrix, hardpointMatrix);
    pLocal->position = translation;
    pLocal->rotation = sQuatFromMat4Rotation(rotationMatrix);
}

void StructureGetHardPointPlace(StructureID id, uint32_t hardpointHash, WorldPlace* pOut)
{
    const Structure* pStructure = StructureGet(id);
    *pOut = pStructure->place;
    const StructureBuiltInPoints& builtIn = sBuiltInPoints();
    // The built-in names are answered before the definition is read, so they win over a hard point
    // of the same name. The bottom is the structure's own place.
    if (hardpointHash == builtIn.bottom)
        return;
    if (hardpointHash == builtIn.center || hardpointHash == builtIn.top)
    {
        // The height is already scaled and is added along y without the structure's rotation: a
        // height of 6 puts the center 3 up and the top 6 up.
        pOut->position.y += pStructure->height * (hardpointHash == builtIn.center ? 0.5f : 1.0f);
        return;
    }
    DefStructure* pDef = nullptr;
    DefAutoLock autolock(pStructure->assetStructure, ASSET_TYPE_STRUCTURE, (void**)&pDef);
    const DefStructureImportData* pData = StructureGetImportData(pStructure->assetStructure, pDef);
    for (int i = 0; pData != nullptr && i < pData->hardPointCount; i++)
    {
        const DefHardPoint& point = pData->pHardPointArray[i];
        if (point.hardpointNameHash != hardpointHash)
            continue;
        WorldPlace hardpointPlace = {pStructure->place.idWorld, point.hardpointTransform.r, point.hardpointTransform.t};
        int bone = point.hardpointBoneIndex;
        const StructureAnim* pAnim = pStructure->pStructureAnim;
        // The index must fit both the imported bones and the animation's, as both arrays are read
        // with it. Otherwise, or without an animation, the hard point keeps its imported place.
        if (pAnim != nullptr && bone >= 0 && bone < pData->boneCount && bone < pAnim->boneCount)
            sHardPointOnBone(pAnim, pData->pBoneArray[bone], bone, &hardpointPlace);
        WorldPlaceCompose(pOut, hardpointPlace, pStructure->place);
        return;
    }
}

StructureID StructureAttach(StructureID idParent, const DefStructureAttachment& attachment)
{
    XAsset* pAsset = attachment.attachObject.assetAttachment;
    if (pAsset == nullptr || pAsset->assetType != ASSET_TYPE_STRUCTURE)
        XDebugPrintf("Unknown attachment type");
    // A missing asset leaves no entry behind. An asset of another type does get an entry, with a
    // null id.
    if (pAsset == nullptr)
        return STRUCTUREID_NULL;
    WorldPlace place;
    StructureGetHardPointPlace(idParent, attachment.hardpointNameHash, &place);
    StructureID idStructure = STRUCTUREID_NULL;
    if (pAsset->assetType == ASSET_TYPE_STRUCTURE)
    {
        idStructure = StructureCreate(pAsset, place);
        StructureSetParent(idStructure, idParent);
    }
    // The parent is looked up by id here, after the child's creation has taken records from the
    // same pool.
    StructureAttachment& entry = StructureGet(idParent)->attachments.AddTail();
    entry.hardpointHash = attachment.hardpointNameHash;
    entry.hardpointName = XString(attachment.hardpointName != nullptr ? attachment.hardpointName : "");
    entry.assetType = pAsset->assetType;
    entry.idStructure = idStructure;
    return idStructure;
}

// ---- The fixed step ----

// Attached structures may have been destroyed by their owners: their entries go.
void StructureUpdate(Structure* pStructure, int stepMs)
{
    // The animation goes first so that the hard points below follow this step's pose.
    if (pStructure->pStructureAnim != nullptr)
        StructureAnimUpdate(pStructure->pStructureAnim, stepMs);
    StructureID id = StructureGetId(pStructure);
    auto* pNode = pStructure->attachments.GetHeadIter();
    while (pNode != nullptr)
    {
        // The next node is read before the current one may be removed.
        auto* pNext = pNode->mpNext;
        const StructureAttachment& entry = pNode->mValue;
        if (entry.assetType != ASSET_TYPE_STRUCTURE)
            XDebugPrintf("Unknown attachment type");
        else if (StructureTryToGet(entry.idStructure) == nullptr)
            pStructure->attachments.RemoveAt(pNode);
        else
        {
            WorldPlace place;
            StructureGetHardPointPlace(id, entry.hardpointHash, &place);
            // The place is overwritten on each step, so moving an attached structure by hand lasts
            // until its parent's next update.
            StructureSetPlace(entry.idStructure, place);
        }
        pNode = pNext;
    }
}

void StructureUpdateAll(int stepMs)
{
    // Structures are visited in pool order, not parents before children.
    DataId id = DataArrayFirstId(&gpStructureGameData->structures);
    while (id != DATAID_NULL)
        StructureUpdate(DataArrayNextItemById(&gpStructureGameData->structures, &id), stepMs);
}
