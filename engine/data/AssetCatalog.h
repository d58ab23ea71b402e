// The asset catalog: one permanent XAsset record per asset path, created on first request (also
// from static initialisers, before start-up) and kept until the catalog is disposed, so a handle
// (a pointer to the record) stays valid across loads, purges and reloads. Data loads on first
// use; a failed load substitutes a private copy of the type's failure asset.
#pragma once

#include "core/XList.h"
#include "core/XMap.h"
#include "core/XString.h"

#include <cstdint>

struct DefHeader;

enum AssetLocation
{
    ASSET_LOCATION_NONE = 0,                 // not located yet (new, or reset by Ctrl+R)
    ASSET_LOCATION_SOURCE = 1,               // source files; data, when present, compiled or saved from them
    ASSET_LOCATION_PACK = 2,                 // a blob in a pack or compiled file (the file fields)
    ASSET_LOCATION_MEMORY = 3,               // made in memory; no file
    ASSET_LOCATION_FAILURE = 4               // loading failed; the data is a copy of the failure asset
};

struct XAsset
{
    DefHeader* pAssetData;                   // null while not loaded
    int32_t assetType;                       // fixed at creation
    int32_t assetLocation;                   // AssetLocation
    XString xbinFilePath;                    // the pack or compiled file holding the blob; "" otherwise
    uint32_t packOffset;                     // of the blob in that file
    uint32_t packFileSize;                   // bytes of the whole blob
    uint32_t sizeWithoutHWBuffers;           // leading blob bytes before the first hardware buffer; 0: none
    int32_t lockCount;
    XString assetPath;                       // normalised; the key in the catalog's map
    bool attached;                           // the type's attach ran or the data came from its owner;
                                             // false for failure copies, whose detach is skipped
};

typedef XMapNode<XString, XAsset*>* AssetCatalogIter;

// Creates the catalog when absent (first AssetPtrFromPath, or the data-system start) and installs
// the definitions' asset seams.
void AssetCatalogInitForApp();
void AssetCatalogDisposeForApp();                  // every loaded record must be unlocked

// Handles. The path must be valid and of the type's extension (our own code: asserted); "" gives
// null. Works before start-up.
XAsset* AssetPtrFromPath(const char* path, int32_t assetType);
// The same for paths from files and packs: false with a message instead of an assertion. Type 0
// takes the type the extension names; "" gives true and null.
bool AssetPtrFromPathChecked(const char* path, int32_t assetType, XAsset** ppAsset);
XAsset* AssetCatalogFindAsset(const XString& path);   // null when absent; never creates
XAsset* AssetCatalogGetFailureAsset(int32_t assetType);   // sys/failureasset.<ext>
XAsset* AssetGetNullAsset(int32_t assetType);             // !null/null.<ext>: always the failure copy

// Map order. AssetCatalogIterNext returns the record at the cursor and advances it (null after the last).
AssetCatalogIter AssetCatalogIterFirst();
XAsset* AssetCatalogIterNext(AssetCatalogIter& iter);
void AssetCatalogGetAssetsOfType(int32_t assetType, XList<XAsset*>* pList);   // appends every located one

// Data and locks. Both load on demand and never return null.
void* AssetGetPtr(XAsset* pAsset);
DefHeader* AssetCatalogLockAsset(XAsset* pAsset);
void AssetCatalogUnlockAsset(XAsset* pAsset);
// Into a record without data; true when data is present afterwards (the failure copy counts
// when useFailureAsset is set).
bool AssetCatalogLoadAsset(XAsset* pAsset, bool writable, bool useFailureAsset);
// The blob of a pack-located record without data (its size without hardware buffers, or all of
// it); false when it cannot be loaded.
bool AssetCatalogLoadPackAsset(XAsset* pAsset);
void AssetCatalogPurgeAsset(XAsset* pAsset);       // frees the data; the location stays
void AssetCatalogResetAsset(XAsset* pAsset);       // purges and forgets the location
void AssetCatalogPurgeAllUnlocked();               // Ctrl+R: resets every unlocked non-memory record
// Writable data from the source (with its parse tree). False when only the failure copy could be
// had: the caller skips the asset and reports it.
bool AssetCatalogReloadAsWritable(XAsset* pAsset);
// False without change when the data is already writable.
bool AssetCatalogMakeWritable(XAsset* pAsset);
// Copies readSize bytes of a hardware buffer at base + readOffset: base is a blob offset for file
// data and a memory address for data built in memory. False, with a message and nothing read,
// when the range lies outside the blob or the file cannot be read: the owner falls back.
bool AssetCatalogLoadHWBuffer(XAsset* pAsset, void* pDest, uint32_t readOffset, uint32_t readSize, uintptr_t base);

// Entering data. Each replaces a failure copy first.
void AssetCatalogNewSourceAsset(const XString& path, int32_t assetType, DefHeader* pDefHeader);   // header may be null
// A pack or compiled file's record; false, with a message, when it conflicts with what the
// record already is (a memory asset, data present, another file).
bool AssetCatalogNewPackAsset(const XString& path, int32_t assetType, const XString& filePath, uint32_t offset,
                              uint32_t size, uint32_t sizeWithoutHWBuffers);
XAsset* AssetCatalogNewAsset(const char* path, int32_t assetType, DefHeader* pDefHeader);
XAsset* AssetCatalogNewMemoryAsset(int32_t assetType, DefHeader* pDefHeader);   // named "!mem/<n>.<ext>"
// Writes the text definition and the compiled file; only in compiling mode.
bool AssetCatalogSave(XAsset* pAsset);

// Queries.
bool AssetExists(const XString& path);             // false for failure copies
bool AssetPathFileExists(const XString& path);     // the source file exists; compiling mode only
bool AssetIsLoaded(const XAsset* pAsset);
bool AssetIsLoadedByPath(const XString& path);
bool AssetIsSourceOrPack(const XAsset* pAsset);
XString AssetGetName(const XAsset* pAsset);
XString AssetGetPath(const XAsset* pAsset);
