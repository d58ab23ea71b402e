/*
 * Maps normalised asset paths to one record each and moves data in and out behind those records. A
 * handle request finds or creates a record without reading its data; the first AssetGetPtr or lock
 * sends it through AssetCatalogLoadAsset, which picks a loader and can fall back to a copy of the
 * type's failure asset. The New functions instead enter data or a pack location directly.
 * assetLocation and pAssetData together steer loading, purging and replacement, and freeing data
 * asserts a lock count of zero.
 */
#include "AssetCatalog.h"

#include "AssetPath.h"
#include "AssetSource.h"
#include "AssetType.h"
#include "AssetUtil.h"
#include "DefAssetRef.h"
#include "DefBinPack.h"
#include "DefHeader.h"
#include "DefLoad.h"
#include "Definition.h"
#include "core/Profiler.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "core/XTypedAllocator.h"

#include <cstring>

constexpr int ASSET_CATALOG_BUCKETS = 1024;
constexpr int ASSET_CATALOG_GROW = 1024;

// The allocator owns the records and the map only points at them, so disposal empties both before
// releasing either.
struct AssetAppData
{
    XMap<XString, XAsset*> pathToAssetMap;
    XTypedAllocator<XAsset> assetAllocator;
    int memoryAssetCounter;                  // the last memory asset's number
};

// Made by the first handle request (often a static initialiser) or the data-system start;
// freed by the data-system stop.
static AssetAppData* gpAssetAppData = nullptr;

// ---- Seams of the definitions code ----

// Asset defaults in schemas are our own text: an unknown or mistyped one is a programming error.
static XAsset* sAssetResolveDefault(const char* path, int32_t assetType)
{
    return AssetPtrFromPath(path, assetType != 0 ? assetType : AssetTypeFromPath(path));
}

// Initialised by position: the order must match the members of DefAssetPathOps.
static const DefAssetPathOps sAssetPathOps = {AssetPathIsValid, AssetNameIsValid, AssetPathFromName,
                                              AssetTypeFromPath, AssetPathFromSourceFile, AssetGetPath};

// ---- Life ----

static void sAssetCatalogCreate()
{
    if (gpAssetAppData != nullptr)
        return;
    gpAssetAppData = (AssetAppData*)XMallocZero((int)sizeof(AssetAppData));
    // XMallocZero runs no constructors, so the map and allocator are built in place;
    // AssetCatalogDisposeForApp mirrors this with an explicit destructor call and XFree.
    new (gpAssetAppData) AssetAppData();
    gpAssetAppData->pathToAssetMap.SetNumBuckets(ASSET_CATALOG_BUCKETS);
    gpAssetAppData->assetAllocator.Initialize(ASSET_CATALOG_GROW);
    gpAssetAppData->memoryAssetCounter = 1;
}

// Handles made before start-up stay; definitions are read only after it, so the seams wait.
void AssetCatalogInitForApp()
{
    sAssetCatalogCreate();
    DefinitionSetAssetResolver(sAssetResolveDefault);
    DefAssetRefSetPathOps(&sAssetPathOps);
}

// Unhooks the definitions code first, then frees the records. Existing handles dangle afterwards,
// and a later AssetPtrFromPath would start a fresh catalog without the seams.
void AssetCatalogDisposeForApp()
{
    DefinitionSetAssetResolver(nullptr);
    DefAssetRefSetPathOps(nullptr);
    if (gpAssetAppData == nullptr)
        return;
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        // The cursor moves on before its record goes, so the loop does not step from a removed map
        // node. The key is read from the record, so removal also comes before Free.
        XAsset* pAsset = AssetCatalogIterNext(iter);
        AssetCatalogPurgeAsset(pAsset);
        gpAssetAppData->pathToAssetMap.RemoveAt(pAsset->assetPath);
        gpAssetAppData->assetAllocator.Free(pAsset);
    }
    gpAssetAppData->pathToAssetMap.Dispose();
    gpAssetAppData->assetAllocator.Dispose();
    gpAssetAppData->~AssetAppData();
    XFree(gpAssetAppData);
    gpAssetAppData = nullptr;
}

// ---- Handles ----

static XAsset* sAssetCreate(const XString& normalPath, int32_t assetType)
{
    XAsset* pAssetNew = gpAssetAppData->assetAllocator.AllocZero();
    pAssetNew->assetType = assetType;
    pAssetNew->assetPath = normalPath;
    pAssetNew->assetLocation = ASSET_LOCATION_NONE;
    XASSERT(gpAssetAppData->pathToAssetMap.Find(pAssetNew->assetPath) == NULL);
    gpAssetAppData->pathToAssetMap.Set(pAssetNew->assetPath, pAssetNew);
    return pAssetNew;
}

// Lookup uses the normalised path, so spellings that normalise alike share one handle. The type
// must agree with an existing record, or with the extension when a record is made.
XAsset* AssetPtrFromPath(const char* assetPath, int32_t assetType)
{
    sAssetCatalogCreate();
    XASSERT(AssetPathIsValid(assetPath));
    if (assetPath[0] == 0)
        return nullptr;
    XString normalPath = AssetPathNormalize(XString(assetPath));
    XAsset** ppExisting = gpAssetAppData->pathToAssetMap.Find(normalPath);
    if (ppExisting != nullptr)
    {
        XAsset* pAssetExisting = *ppExisting;
        XASSERT(pAssetExisting->assetType == assetType);
        return pAssetExisting;
    }
    XASSERT(AssetTypeFromPath(assetPath) == assetType);
    return sAssetCreate(normalPath, assetType);
}

// Checks up front what AssetPtrFromPath asserts, and passes on the type read from the extension,
// so a request with type 0 still gives a typed record.
bool AssetPtrFromPathChecked(const char* path, int32_t assetType, XAsset** ppAsset)
{
    *ppAsset = nullptr;
    if (path[0] == 0)
        return true;
    int32_t pathType = AssetPathIsValid(path) ? AssetTypeFromPath(path) : ASSET_TYPE_INVALID;
    if (pathType == ASSET_TYPE_INVALID || (assetType != ASSET_TYPE_INVALID && pathType != assetType))
    {
        XDebugPrintf("Refused asset path '%s' (type %d wanted)", path, (int)assetType);
        return false;
    }
    *ppAsset = AssetPtrFromPath(path, pathType);
    return true;
}

XAsset* AssetCatalogFindAsset(const XString& path)
{
    if (gpAssetAppData == nullptr)
        return nullptr;
    XAsset** ppAsset = gpAssetAppData->pathToAssetMap.Find(AssetPathNormalize(path));
    return ppAsset != nullptr ? *ppAsset : nullptr;
}

XAsset* AssetCatalogGetFailureAsset(int32_t assetType)
{
    return AssetPtrFromPath(AssetPathFromName("sys/FailureAsset", assetType), assetType);
}

XAsset* AssetGetNullAsset(int32_t assetType)
{
    return AssetPtrFromPath(AssetPathFromName("!Null\\Null", assetType), assetType);
}

AssetCatalogIter AssetCatalogIterFirst()
{
    return gpAssetAppData != nullptr ? gpAssetAppData->pathToAssetMap.GetFirst() : nullptr;
}

// The cursor must not be null, which also means the catalog exists.
XAsset* AssetCatalogIterNext(AssetCatalogIter& iter)
{
    return gpAssetAppData->pathToAssetMap.GetNext(&iter)->mValue;
}

void AssetCatalogGetAssetsOfType(int32_t assetType, XList<XAsset*>* pList)
{
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        // Records merely requested and not yet located are left out; failure copies have a
        // location and are included.
        if (pAsset->assetType == assetType && pAsset->assetLocation != ASSET_LOCATION_NONE)
            pList->AddTail(pAsset);
    }
}

// ---- Loading ----

bool AssetCatalogLoadPackAsset(XAsset* pAsset)
{
    // With packFileSize 5000 and sizeWithoutHWBuffers 1200, 1200 bytes are loaded and the buffers
    // are left to AssetCatalogLoadHWBuffer; with 0, all 5000 are.
    uint32_t byteCount = pAsset->sizeWithoutHWBuffers != 0 ? pAsset->sizeWithoutHWBuffers : pAsset->packFileSize;
    return DefinitionLoadPackAsset(pAsset, pAsset->xbinFilePath, pAsset->packOffset, byteCount);
}

// The failure asset is loaded once and copied from then on; a purge would run while callers may
// hold it locked and its copies are independent of it anyway.
static DefHeader* sAssetFailureSource(int32_t assetType)
{
    XAsset* pFailureAsset = AssetCatalogGetFailureAsset(assetType);
    // useFailureAsset is false because a failure asset that could not load would otherwise ask for
    // itself again without end.
    if (pFailureAsset->pAssetData == nullptr)
        AssetCatalogLoadAsset(pFailureAsset, false, false);
    if (pFailureAsset->pAssetData == nullptr)
        AssetUtilMakeDatalessFailureAsset(pFailureAsset);
    XASSERTMSG(pFailureAsset->pAssetData, "Failed to load failure asset\n");
    return pFailureAsset->pAssetData;
}

// Gives the record a duplicate of its type's failure data. When pAsset is itself the failure
// asset, sAssetFailureSource has already filled it, and duplicating would overwrite the only
// pointer to that data.
static void sAssetCatalogLoadFailureAsset(XAsset* pAsset)
{
    XASSERT(pAsset->pAssetData == NULL);
    XDebugPrintf("Can't load asset: '%s'", pAsset->assetPath.CStr());
    DefHeader* pFailureData = sAssetFailureSource(pAsset->assetType);
    // The failure asset itself has just been built in memory.
    if (pAsset->pAssetData != nullptr)
        return;
    // A private deep copy: its run-time bytes start zeroed and its attach never runs.
    pAsset->pAssetData = DefHeaderDuplicate(pFailureData, AssetTypeGetDefMap(pAsset->assetType));
    pAsset->assetLocation = ASSET_LOCATION_FAILURE;
    pAsset->attached = false;
}

// Success is judged by pAssetData, not by what the loaders return. The pack blob serves read-only
// requests; a writable request or another location goes to DefinitionLoadAsset.
bool AssetCatalogLoadAsset(XAsset* pAsset, bool writable, bool useFailureAsset)
{
    static int sPerfSlot = -1;
    PerfEvent perf("AssetCatalogLoadAsset", "", &sPerfSlot);
    XASSERT(pAsset->pAssetData == NULL);
    if (pAsset->assetLocation == ASSET_LOCATION_PACK && !writable)
        AssetCatalogLoadPackAsset(pAsset);
    else
        DefinitionLoadAsset(pAsset, writable);
    if (pAsset->pAssetData != nullptr)
        return true;
    if (!useFailureAsset)
        return false;
    sAssetCatalogLoadFailureAsset(pAsset);
    return true;
}

static void sAssetEnsureLoaded(XAsset* pAsset)
{
    if (pAsset->pAssetData == nullptr)
        AssetCatalogLoadAsset(pAsset, false, true);
    XASSERT(pAsset->pAssetData);
}

// Takes no lock, so a purge frees what the returned pointer refers to. Use AssetCatalogLockAsset
// to hold the data across one.
void* AssetGetPtr(XAsset* pAsset)
{
    sAssetEnsureLoaded(pAsset);
    return pAsset->pAssetData->pDefinition;
}

DefHeader* AssetCatalogLockAsset(XAsset* pAsset)
{
    sAssetEnsureLoaded(pAsset);
    pAsset->lockCount++;
    return pAsset->pAssetData;
}

// Dropping the last lock frees nothing; the data stays until a purge.
void AssetCatalogUnlockAsset(XAsset* pAsset)
{
    XASSERT(pAsset->lockCount > 0);
    pAsset->lockCount--;
}

// A record without data returns before the lock check. The file fields survive, so a pack record
// can load the same blob again.
void AssetCatalogPurgeAsset(XAsset* pAsset)
{
    if (pAsset->pAssetData == nullptr)
        return;
    XASSERT(pAsset->lockCount == 0);
    DefinitionFreeAsset(pAsset);
    pAsset->pAssetData = nullptr;
    pAsset->attached = false;
}

// Clearing xbinFilePath matters as well as the location: sAssetPackConflict refuses a record while
// another file's name remains.
void AssetCatalogResetAsset(XAsset* pAsset)
{
    AssetCatalogPurgeAsset(pAsset);
    pAsset->assetLocation = ASSET_LOCATION_NONE;
    pAsset->xbinFilePath = "";
    pAsset->packOffset = 0;
    pAsset->packFileSize = 0;
    pAsset->sizeWithoutHWBuffers = 0;
}

void AssetCatalogPurgeAllUnlocked()
{
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        // Memory assets have no file to come back from, so they are kept. Failure copies are
        // reset, which gives them a new load attempt on next use. Records stay in the map, so the
        // cursor remains valid.
        if (pAsset->lockCount < 1 && pAsset->assetLocation != ASSET_LOCATION_MEMORY)
            AssetCatalogResetAsset(pAsset);
    }
}

// Asking for writable data bypasses the pack blob. Loaded data must be unlocked, since it is
// purged first; on failure the record is left holding the failure copy.
bool AssetCatalogReloadAsWritable(XAsset* pAsset)
{
    AssetCatalogPurgeAsset(pAsset);
    AssetCatalogLoadAsset(pAsset, true, true);
    if (pAsset->assetLocation != ASSET_LOCATION_FAILURE)
        return true;
    XDebugPrintf("Can't load asset as writable: '%s'", pAsset->assetPath.CStr());
    return false;
}

// Data counts as writable when its header lacks DEF_HEADER_PACK_DATA; a record without data is
// loaded. False means either that nothing was changed or that the reload ended in the failure
// copy.
bool AssetCatalogMakeWritable(XAsset* pAsset)
{
    if (pAsset->pAssetData != nullptr && !(pAsset->pAssetData->flags & DEF_HEADER_PACK_DATA))
        return false;
    return AssetCatalogReloadAsWritable(pAsset);
}

// ---- Hardware buffers ----

static bool sAssetReadBlobRange(const XAsset* pAssetToUse, void* pDest, uint32_t readOffset, uint32_t readSize,
                                uint64_t base)
{
    // Positions count from the blob's start. With base 4096, readOffset 256 and readSize 128, end
    // is 4480: a packFileSize of 4480 passes, 4479 is refused. A blob at packOffset 10000 is then
    // read from file offset 14352.
    uint64_t end = base + (uint64_t)readOffset + (uint64_t)readSize;
    if (end > (uint64_t)pAssetToUse->packFileSize)
    {
        XDebugPrintf("Hardware buffer of '%s' lies outside its blob", pAssetToUse->assetPath.CStr());
        return false;
    }
    uint64_t fileOffset = (uint64_t)pAssetToUse->packOffset + base + readOffset;
    if (!DefBinReadFileRange(pAssetToUse->xbinFilePath, pDest, fileOffset, readSize))
    {
        XDebugPrintf("Can't read hardware buffer of '%s'", pAssetToUse->assetPath.CStr());
        return false;
    }
    return true;
}

bool AssetCatalogLoadHWBuffer(XAsset* pAsset, void* pDest, uint32_t readOffset, uint32_t readSize, uintptr_t base)
{
    static int sPerfSlot = -1;
    PerfEvent perf("AssetCatalogLoadHWBuffer", "", &sPerfSlot);
    // A failure copy's buffer entries still name the failure asset's file.
    const XAsset* pAssetToUse =
        pAsset->assetLocation == ASSET_LOCATION_FAILURE ? AssetCatalogGetFailureAsset(pAsset->assetType) : pAsset;
    // A pack record takes the file route whatever its base. For other locations the size of base
    // decides between a blob offset and a memory address.
    if (pAssetToUse->assetLocation == ASSET_LOCATION_PACK || base <= 0x100000)
        return sAssetReadBlobRange(pAssetToUse, pDest, readOffset, readSize, base);
    memcpy(pDest, (const uint8_t*)base + readOffset, readSize);
    return true;
}

// ---- Entering data ----

// Real data replaces a failure copy.
static XAsset* sAssetForNewData(const char* path, int32_t assetType)
{
    XAsset* pAsset = AssetPtrFromPath(path, assetType);
    // Without this purge the old copy would trip the assertion in sAssetStoreData or count as
    // already loaded in sAssetPackConflict. The copy must be unlocked.
    if (pAsset->assetLocation == ASSET_LOCATION_FAILURE)
        AssetCatalogPurgeAsset(pAsset);
    return pAsset;
}

// The record keeps the header pointer itself, and a later purge frees it. A null header leaves the
// record located but unloaded, with attached false.
static void sAssetStoreData(XAsset* pAsset, DefHeader* pDefHeader, AssetLocation location)
{
    XASSERT(pAsset->pAssetData == NULL);
    pAsset->pAssetData = pDefHeader;
    pAsset->assetLocation = location;
    pAsset->xbinFilePath = "";
    pAsset->attached = pDefHeader != nullptr;
}

void AssetCatalogNewSourceAsset(const XString& path, int32_t assetType, DefHeader* pDefHeader)
{
    sAssetStoreData(sAssetForNewData(path, assetType), pDefHeader, ASSET_LOCATION_SOURCE);
}

XAsset* AssetCatalogNewAsset(const char* path, int32_t assetType, DefHeader* pDefHeader)
{
    XASSERT(pDefHeader);
    XAsset* pAsset = sAssetForNewData(path, assetType);
    sAssetStoreData(pAsset, pDefHeader, ASSET_LOCATION_MEMORY);
    return pAsset;
}

XAsset* AssetCatalogNewMemoryAsset(int32_t assetType, DefHeader* pDefHeader)
{
    sAssetCatalogCreate();
    // The counter starts at 1 and goes up before use, so the first name is !Mem\2. It is touched
    // before AssetPtrFromPath runs, hence the explicit creation above.
    gpAssetAppData->memoryAssetCounter++;
    XString name = XStringFormat("!Mem\\%d", gpAssetAppData->memoryAssetCounter);
    return AssetCatalogNewAsset(AssetPathFromName(name, assetType), assetType, pDefHeader);
}

// Pack contents are outside input: a record that would overwrite what the catalog knows is refused.
static const char* sAssetPackConflict(const XAsset* pAsset, const XString& filePath)
{
    if (pAsset->assetLocation == ASSET_LOCATION_MEMORY)
        return "a memory asset";
    if (pAsset->pAssetData != nullptr)
        return "already loaded";
    // The same file may register a path again, and the new offsets then replace the old ones.
    if (!pAsset->xbinFilePath.IsEmpty() && pAsset->xbinFilePath != filePath)
        return "located in another file";
    return nullptr;
}

// Notes where the blob lies and reads nothing; loading uses the fields later. The conflict check
// comes before the first write, so a refused record keeps its file fields.
bool AssetCatalogNewPackAsset(const XString& path, int32_t assetType, const XString& filePath, uint32_t offset,
                              uint32_t size, uint32_t sizeWithoutHWBuffers)
{
    XASSERT(!filePath.IsEmpty());
    XAsset* pAsset = sAssetForNewData(path, assetType);
    const char* conflict = sAssetPackConflict(pAsset, filePath);
    if (conflict != nullptr)
    {
        XDebugPrintf("Pack record '%s' of '%s' skipped: %s", path.CStr(), filePath.CStr(), conflict);
        return false;
    }
    pAsset->assetLocation = ASSET_LOCATION_PACK;
    pAsset->xbinFilePath = filePath;
    pAsset->packOffset = offset;
    pAsset->packFileSize = size;
    pAsset->sizeWithoutHWBuffers = sizeWithoutHWBuffers;
    return true;
}

bool AssetCatalogSave(XAsset* pAsset)
{
    if (!gCompilingMode)
        return false;
    XASSERT(pAsset->pAssetData);
    if (!DefinitionSaveAsset(pAsset))
        return false;
    // A saved memory asset becomes a source asset here, so AssetCatalogPurgeAllUnlocked no longer
    // spares it.
    pAsset->assetLocation = ASSET_LOCATION_SOURCE;
    return true;
}

// ---- Queries ----

bool AssetExists(const XString& path)
{
    if (path.IsEmpty())
        return false;
    const XAsset* pAsset = AssetCatalogFindAsset(path);
    if (pAsset != nullptr)
    {
        if (pAsset->assetLocation == ASSET_LOCATION_FAILURE)
            return false;
        // Memory assets count through their data, source and pack records through their location
        // even when unloaded.
        if (pAsset->pAssetData != nullptr || AssetIsSourceOrPack(pAsset))
            return true;
    }
    // Reached with no record or one not yet located; the disk is consulted only in compiling mode.
    return gCompilingMode && AssetPathFileExists(path);
}

bool AssetPathFileExists(const XString& path)
{
    XString normalPath = AssetPathNormalize(path);
    return XFileExists(AssetSourceGetFullPath(normalPath, AssetTypeFromPath(normalPath)));
}

bool AssetIsLoaded(const XAsset* pAsset)
{
    // True for failure copies too, since they carry data; AssetExists tells them apart.
    return pAsset->pAssetData != nullptr;
}

bool AssetIsLoadedByPath(const XString& path)
{
    const XAsset* pAsset = AssetCatalogFindAsset(path);
    return pAsset != nullptr && AssetIsLoaded(pAsset);
}

bool AssetIsSourceOrPack(const XAsset* pAsset)
{
    return pAsset->assetLocation == ASSET_LOCATION_SOURCE || pAsset->assetLocation == ASSET_LOCATION_PACK;
}

XString AssetGetName(const XAsset* pAsset)
{
    return AssetNameFromPath(pAsset->assetPath);
}

XString AssetGetPath(const XAsset* pAsset)
{
    return pAsset->assetPath;
}
