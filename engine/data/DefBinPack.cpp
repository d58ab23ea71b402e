#include "DefBinPack.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetSource.h"
#include "AssetType.h"
#include "DefBin.h"
#include "DefHeader.h"
#include "DefMap.h"
#include "core/XAssert.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"

#include "WinProcess.h"

#include <bit>
#include <cstddef>
#include <cstring>

// The records and the header are written and read as they lie in memory.
static_assert(std::endian::native == std::endian::little, "pack files are little-endian");
static_assert(sizeof(DefBinPackRecord) == DEF_BIN_PACK_RECORD_SIZE);
static_assert(offsetof(DefBinPackRecord, sourceTime) == 24 && offsetof(DefBinPackRecord, name) == 40);
// A blob loaded behind its header stays aligned for relocation.
static_assert(sizeof(DefHeader) % DEF_BIN_ALIGNMENT == 0);

struct DefBinPackHeader
{
    uint32_t magic;
    uint32_t version;
    uint32_t count;
};
static_assert(sizeof(DefBinPackHeader) == DEF_BIN_PACK_HEADER_SIZE);

// The heap's largest block: a blob and its header must fit in one.
constexpr int64_t DEF_BIN_MAX_LOAD = 99999999;

// ---- Writing ----

struct PackFileItem
{
    XAsset* pAsset;
    XString assetPath;
    int32_t assetType;
    DefHeader* pDefHeader;                   // locked while the file is written
};

// Every asset is locked, even after a refusal, so that one unlock pass releases them all.
static bool sDefBinPackLockItems(const XList<XAsset*>& assets, XList<PackFileItem>* pItems)
{
    bool ok = true;
    for (XListNode<XAsset*>* pNode = assets.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        XAsset* pAsset = pNode->mValue;
        // A locked asset keeps the data its holder reads and is written from it.
        bool held = pAsset->lockCount > 0 && pAsset->pAssetData != nullptr;
        if (!held)
            AssetCatalogMakeWritable(pAsset);
        DefHeader* pDefHeader = AssetCatalogLockAsset(pAsset);
        pItems->AddTail(PackFileItem{pAsset, AssetGetPath(pAsset), pAsset->assetType, pDefHeader});
        // Pack data leaves its hardware buffers in its file: they cannot be written from memory.
        if (held && DefHeaderGetHwBuffers(pDefHeader) == DEF_HW_BUFFERS_IN_FILE && pAsset->sizeWithoutHWBuffers > 0)
        {
            XDebugPrintf("Can't pack asset that is in use with its buffers in a file: '%s'", pAsset->assetPath.CStr());
            ok = false;
        }
        // A failure copy would be stored as the real asset and hide the failure for good.
        if (pAsset->assetLocation == ASSET_LOCATION_FAILURE)
        {
            XDebugPrintf("Can't pack asset that failed to load: '%s'", pAsset->assetPath.CStr());
            ok = false;
        }
        // Held as the game read it, defaults standing in: the pack would keep them for good.
        if (pDefHeader->flags & DEF_HEADER_TOOK_DEFAULTS)
        {
            XDebugPrintf("Can't pack asset read with defaults for values its source refuses: '%s'",
                         pAsset->assetPath.CStr());
            ok = false;
        }
    }
    return ok;
}

static void sDefBinPackUnlockItems(XList<PackFileItem>* pItems)
{
    while (!pItems->IsEmpty())
        AssetCatalogUnlockAsset(pItems->RemoveHead().pAsset);
}

static uint64_t sDefBinPackFileTime(const XString& path)
{
    uint64_t time = 0;
    if (!path.IsEmpty())
        XGetFileLastWriteTime(path.CStr(), &time);
    return time;
}

static bool sDefBinPackFillRecord(const PackFileItem* pItem, int64_t blobOffset, DefBinPackRecord* pRecord)
{
    memset(pRecord, 0, sizeof(*pRecord));
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(pItem->assetType);
    XString name = AssetNameFromPath(pItem->assetPath.CStr());
    if (name.Length() >= MAX_ASSET_NAME_LEN)
    {
        XDebugPrintf("Can't pack asset because its name is too long: '%s'", pItem->assetPath.CStr());
        return false;
    }
    int32_t blobSize = 0;
    int32_t sizeWithoutHWBuffers = 0;
    DefBinSerializeGetSize(pItem->pDefHeader->pDefinition, pInfo->pDefMap, &blobSize, &sizeWithoutHWBuffers);
    if (blobOffset + blobSize > (int64_t)UINT32_MAX)
    {
        XDebugPrintf("Can't pack asset because the pack would pass 4 GiB: '%s'", pItem->assetPath.CStr());
        return false;
    }
    *pRecord = DefBinPackRecord{(uint32_t)pItem->assetType, (uint32_t)pInfo->pDefMap->version, pInfo->layoutHash,
                                (uint32_t)blobOffset, (uint32_t)blobSize, (uint32_t)sizeWithoutHWBuffers,
                                sDefBinPackFileTime(AssetSourceGetFullPath(pItem->assetPath, pItem->assetType)),
                                sDefBinPackFileTime(AssetSideCarMakeFullPath(pItem->assetPath, pItem->assetType)), {}};
    memcpy(pRecord->name, name.CStr(), (size_t)name.Length());
    return true;
}

static bool sDefBinWritePackCatalog(XFileReplace* pReplace, const XList<PackFileItem>& items)
{
    int64_t blobOffset = DEF_BIN_PACK_HEADER_SIZE + DEF_BIN_PACK_RECORD_SIZE * items.GetCount();
    for (XListNode<PackFileItem>* pNode = items.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        DefBinPackRecord record;
        if (!sDefBinPackFillRecord(&pNode->mValue, blobOffset, &record))
            return false;
        XFileReplaceWrite(pReplace, &record, sizeof(record));
        blobOffset += record.blobSize;
    }
    return true;
}

// Each blob is serialised a second time here rather than keeping every blob in memory.
static void sDefBinWritePackBlobs(XFileReplace* pReplace, const XList<PackFileItem>& items)
{
    for (XListNode<PackFileItem>* pNode = items.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const DefHeader* pDefHeader = pNode->mValue.pDefHeader;
        const DefMap* pDefMap = AssetTypeGetDefMap(pNode->mValue.assetType);
        int32_t blobSize = 0;
        DefBinSerializeGetSize(pDefHeader->pDefinition, pDefMap, &blobSize, nullptr);
        void* pBlob = XMalloc(blobSize);
        DefBinSerializeToBuffer(pDefHeader->pDefinition, pDefMap, pBlob, blobSize);
        XFileReplaceWrite(pReplace, pBlob, (size_t)blobSize);
        XFree(pBlob);
    }
}

static bool sDefBinWritePackFile(const XList<PackFileItem>& items, const char* path)
{
    MakeDirectoriesInFullPath(path);
    // A compiled file or pack that already holds these bytes keeps its time: a maker run that
    // changed nothing makes nothing built from it look stale.
    XFileReplace replace = {};
    if (!XFileReplaceBeginKeepingSame(&replace, path))
        return false;
    DefBinPackHeader header = {DEF_BIN_PACK_MAGIC, DEF_BIN_PACK_VERSION, (uint32_t)items.GetCount()};
    XFileReplaceWrite(&replace, &header, sizeof(header));
    if (!sDefBinWritePackCatalog(&replace, items))
    {
        XFileReplaceAbort(&replace);
        return false;
    }
    sDefBinWritePackBlobs(&replace, items);
    return XFileReplaceCommit(&replace);
}

bool DefBinWritePack(const XList<XAsset*>& assets, const char* path)
{
    XList<PackFileItem> items;
    bool ok = sDefBinPackLockItems(assets, &items) && sDefBinWritePackFile(items, path);
    sDefBinPackUnlockItems(&items);
    return ok;
}

// ---- Reading ----

// The catalog is read this many records at a time, into the reader's stack.
constexpr int DEF_BIN_PACK_RECORDS_PER_READ = 64;

// A file is opened for one load only and closed again, so no handle stays open between loads. One
// that is there but does not open says why; a missing one is the caller's (a compiled file not made
// yet is stale).
static HANDLE sDefBinOpen(const char* path)
{
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        XFileSayOpenFailure(path, GetLastError());
    return file;
}

// One positioned read straight into the caller's memory: no file position to seek first and no
// stream buffer to fill and copy out of.
static bool sDefBinReadAt(HANDLE file, void* pBuffer, uint64_t offset, uint32_t count)
{
    OVERLAPPED at = {};
    at.Offset = (DWORD)offset;
    at.OffsetHigh = (DWORD)(offset >> 32);
    DWORD read = 0;
    return ReadFile(file, pBuffer, count, &read, &at) && read == count;
}

// One catalog read under way.
struct DefBinPackRead
{
    const char* path;
    int64_t fileSize;
    int64_t count;                           // records the header claims
    int64_t blobsStart;
    bool countPastEnd;                       // records past the file's end are counted, not said one by one
    int64_t pastEnd;
};

// Why the counted records are refused, said once for the file.
static XString sDefBinPackCutWhy(int64_t pastEnd, int64_t count)
{
    return XStringFormat("it is cut short: %lld of its %lld records lie past its end", (long long)pastEnd,
                         (long long)count);
}

// The record count of a well-formed header whose catalog fits in the file; -1 otherwise, with why.
static int64_t sDefBinPackReadHeader(HANDLE file, int64_t fileSize, XString* pWhy)
{
    DefBinPackHeader header;
    int64_t held = fileSize < DEF_BIN_PACK_HEADER_SIZE ? 0
                                                       : (fileSize - DEF_BIN_PACK_HEADER_SIZE) / DEF_BIN_PACK_RECORD_SIZE;
    if (fileSize == 0)
        *pWhy = "it is empty";
    else if (fileSize < DEF_BIN_PACK_HEADER_SIZE)
        *pWhy = XStringFormat("it holds %lld of the %lld bytes of a pack's header", (long long)fileSize,
                              (long long)DEF_BIN_PACK_HEADER_SIZE);
    else if (!sDefBinReadAt(file, &header, 0, sizeof(header)))
        *pWhy = "its header does not read";
    else if (header.magic != DEF_BIN_PACK_MAGIC)
        *pWhy = "it is not a pack: it does not begin with the bytes KCPX";
    else if (header.version != DEF_BIN_PACK_VERSION)
        *pWhy = XStringFormat("it is a pack of version %u, and this program reads version %u", header.version,
                              DEF_BIN_PACK_VERSION);
    else if (header.count > held)
        *pWhy = sDefBinPackCutWhy(header.count - held, header.count);
    else
        return header.count;
    return -1;
}

static const char* const kDefBinPackPastEnd = "its blob lies past the file's end";

// What makes a record unusable whatever the program's schemas are; null when nothing does.
static const char* sDefBinPackRecordFault(const DefBinPackRecord* pRecord, const DefBinPackRead& read)
{
    if (pRecord->assetType >= ASSET_TYPE_COUNT || AssetTypeGetDefMap((int32_t)pRecord->assetType) == nullptr ||
        AssetTypeGetExtension((int32_t)pRecord->assetType)[0] == 0)
        return "its type is unknown";
    if (memchr(pRecord->name, 0, sizeof(pRecord->name)) == nullptr)
        return "its name has no end";
    if (pRecord->name[0] == 0 || !AssetNameIsValid(pRecord->name))
        return "its name is not an asset name";
    if (pRecord->blobOffset < read.blobsStart)
        return "its blob lies inside the catalog";
    if ((int64_t)pRecord->blobOffset + pRecord->blobSize > read.fileSize)
        return kDefBinPackPastEnd;
    if (pRecord->sizeWithoutHWBuffers > pRecord->blobSize)
        return "its size without hardware buffers passes its blob";
    if (pRecord->blobSize < (uint32_t)DefinitionGetSize(AssetTypeGetDefMap((int32_t)pRecord->assetType)))
        return "its blob is smaller than its record";
    return nullptr;
}

// What of the record differs from this program's schema ("version", "hash"); null when nothing.
static const char* sDefBinPackRecordMismatch(const DefBinPackRecord* pRecord)
{
    const AssetTypeInfo* pInfo = AssetTypeGetInfo((int32_t)pRecord->assetType);
    if (pRecord->defMapVersion != (uint32_t)pInfo->pDefMap->version)
        return "version";
    if (!(pInfo->flags & ASSET_TYPE_FLAG_ANY_LAYOUT_HASH) && pRecord->layoutHash != pInfo->layoutHash)
        return "hash";
    return nullptr;
}

static PackLocation sDefBinPackLocation(const DefBinPackRecord* pRecord, const XString& path)
{
    return PackLocation{path, (int32_t)pRecord->assetType, pRecord->blobOffset, pRecord->blobSize,
                        pRecord->sizeWithoutHWBuffers, pRecord->sourceTime, pRecord->sideCarTime};
}

// False when the record is refused, which is said (or counted, for one past the file's end when the
// read counts those); the caller decides whether that fails the whole read.
static bool sDefBinPackAcceptRecord(const DefBinPackRecord* pRecord, int64_t index, DefBinPackRead* pRead,
                                    XList<PackLocation>* pLocations)
{
    const char* fault = sDefBinPackRecordFault(pRecord, *pRead);
    XString assetPath = fault ? XString() : AssetPathFromName(pRecord->name, (int32_t)pRecord->assetType);
    if (fault == nullptr && !AssetPathIsValid(assetPath.CStr()))
        fault = "its path is not an asset path";
    if (fault == kDefBinPackPastEnd && pRead->countPastEnd)
    {
        pRead->pastEnd++;
        return false;
    }
    if (fault != nullptr)
    {
        XDebugPrintf("Can't load pack asset because %s: record %lld of '%s'", fault, (long long)index, pRead->path);
        return false;
    }
    const char* mismatch = sDefBinPackRecordMismatch(pRecord);
    if (mismatch != nullptr)
    {
        XDebugPrintf("Can't load pack asset because %s doesn't match '%s'", mismatch, assetPath.CStr());
        return false;
    }
    pLocations->AddTail(sDefBinPackLocation(pRecord, assetPath));
    return true;
}

static bool sDefBinReadPackRecords(HANDLE file, DefBinPackRead* pRead, XList<PackLocation>* pLocations, bool strict,
                                   XString* pWhy)
{
    DefBinPackRecord records[DEF_BIN_PACK_RECORDS_PER_READ];
    for (int64_t first = 0; first < pRead->count; first += DEF_BIN_PACK_RECORDS_PER_READ)
    {
        int64_t batch = pRead->count - first < DEF_BIN_PACK_RECORDS_PER_READ ? pRead->count - first
                                                                               : DEF_BIN_PACK_RECORDS_PER_READ;
        if (!sDefBinReadAt(file, records, (uint64_t)(DEF_BIN_PACK_HEADER_SIZE + DEF_BIN_PACK_RECORD_SIZE * first),
                           (uint32_t)(DEF_BIN_PACK_RECORD_SIZE * batch)))
        {
            *pWhy = "its catalog does not read";
            return false;
        }
        for (int64_t i = 0; i < batch; i++)
        {
            if (!sDefBinPackAcceptRecord(&records[i], first + i, pRead, pLocations) && strict)
            {
                *pWhy = XStringFormat("its record %lld is refused", (long long)(first + i));
                return false;
            }
        }
    }
    if (pRead->pastEnd > 0)
        *pWhy = sDefBinPackCutWhy(pRead->pastEnd, pRead->count);
    return true;
}

static bool sDefBinReadPackCatalog(HANDLE file, const char* path, XList<PackLocation>* pLocations, bool strict,
                                   XString* pWhy, bool countPastEnd)
{
    LARGE_INTEGER fileSize = {};
    if (!GetFileSizeEx(file, &fileSize))
    {
        *pWhy = "it is not a regular file";
        return false;
    }
    DefBinPackRead read = {path, fileSize.QuadPart, sDefBinPackReadHeader(file, fileSize.QuadPart, pWhy), 0,
                           countPastEnd, 0};
    if (read.count < 0)
        return false;
    read.blobsStart = DEF_BIN_PACK_HEADER_SIZE + DEF_BIN_PACK_RECORD_SIZE * read.count;
    return sDefBinReadPackRecords(file, &read, pLocations, strict, pWhy);
}

bool DefBinReadPackCatalogFile(const char* path, XList<PackLocation>* pLocations, bool strict, XString* pWhy)
{
    XString why;
    HANDLE file = sDefBinOpen(path);
    bool ok = false;
    if (file == INVALID_HANDLE_VALUE)
        why = strerror((int)GetLastError());
    else
    {
        ok = sDefBinReadPackCatalog(file, path, pLocations, strict, &why, !strict && pWhy != nullptr);
        CloseHandle(file);
    }
    if (pWhy != nullptr)
        *pWhy = why;
    return ok;
}

bool DefBinRegisterPackAssets(const char* path, XString* pWhy)
{
    XList<PackLocation> locations;
    if (!DefBinReadPackCatalogFile(path, &locations, gCompilingMode, pWhy))
        return false;
    XString filePath(path);
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const PackLocation& location = pNode->mValue;
        if (AssetIsLoadedByPath(location.assetPath))
        {
            XDebugPrintf("Asset in pack is already loaded '%s'", location.assetPath.CStr());
            continue;
        }
        AssetCatalogNewPackAsset(location.assetPath, location.assetType, filePath, location.blobOffset,
                                 location.blobSize, location.sizeWithoutHWBuffers);
    }
    return true;
}

bool DefBinLoadDefHeaderFromFile(DefHeader** ppDefHeader, DefMap* pDefMap, const char* path, uint32_t offset,
                                 uint32_t count, uint32_t blobSize)
{
    *ppDefHeader = nullptr;
    if (count == 0 || count > blobSize || (int64_t)sizeof(DefHeader) + count > DEF_BIN_MAX_LOAD)
    {
        XDebugPrintf("Can't load blob of %u bytes from '%s'", count, path);
        return false;
    }
    HANDLE file = sDefBinOpen(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DefHeader* pDefHeader = (DefHeader*)XMalloc((int)sizeof(DefHeader) + (int)count);
    void* pBlob = pDefHeader + 1;
    bool ok = sDefBinReadAt(file, pBlob, offset, count);
    CloseHandle(file);
    if (!ok || !DefBinReadFixup(pBlob, pDefMap, count, blobSize))
    {
        XFree(pDefHeader);
        return false;
    }
    *pDefHeader = DefHeader{pBlob, nullptr, DEF_HEADER_PACK_DATA, pDefMap};
    *ppDefHeader = pDefHeader;
    return true;
}

bool DefBinReadFileRange(const char* path, void* pBuffer, uint64_t offset, uint32_t count)
{
    HANDLE file = sDefBinOpen(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = sDefBinReadAt(file, pBuffer, offset, count);
    CloseHandle(file);
    return ok;
}
