// Pack and compiled-asset files: blobs of many assets (".xpack") or of one (".xbin") behind a
// catalog of fixed-size records.
//
// Layout, little-endian: magic, version and record count (u32 each); the records; the blobs back
// to back in record order with no padding, so a blob may start at any byte offset.
#pragma once

#include "core/XList.h"
#include "core/XString.h"

#include <cstdint>

struct DefHeader;
struct DefMap;
struct XAsset;

constexpr uint32_t DEF_BIN_PACK_MAGIC = 0x5850434B;   // the bytes K, C, P, X
constexpr uint32_t DEF_BIN_PACK_VERSION = 7;
constexpr int64_t DEF_BIN_PACK_HEADER_SIZE = 12;
constexpr int64_t DEF_BIN_PACK_RECORD_SIZE = 168;
constexpr int MAX_ASSET_NAME_LEN = 128;                // of a record's name, its NUL included

// One catalog record as it lies in the file.
struct DefBinPackRecord
{
    uint32_t assetType;
    uint32_t defMapVersion;                  // the type's DefMap version when written
    uint32_t layoutHash;                     // the type's layout hash when written
    uint32_t blobOffset;                     // from the start of the file
    uint32_t blobSize;                       // hardware tail included
    uint32_t sizeWithoutHWBuffers;           // 0 when the blob has no hardware-buffer array
    uint64_t sourceTime;                     // FILETIME of the source file; 0 when unreadable
    uint64_t sideCarTime;                    // FILETIME of the side-car file; 0 when none
    char name[MAX_ASSET_NAME_LEN];           // the asset path without its extension, zero-filled
};

// A record accepted by the catalog read.
struct PackLocation
{
    XString assetPath;                       // rebuilt from name and type, so the two agree
    int32_t assetType;
    uint32_t blobOffset;
    uint32_t blobSize;
    uint32_t sizeWithoutHWBuffers;
    uint64_t sourceTime;
    uint64_t sideCarTime;
};

// Writes the assets, in list order, as one file that replaces the old one whole: on false the old
// file is as it was, and the reason (naming the asset or the file) is on the debugger output.
// Each asset is made writable (reloaded from source when it holds pack data) and locked while it
// is written; every lock is released again. An asset already locked is written from the data it
// holds, and refused when that is pack data whose hardware buffers stay in its file. An asset
// that fell back to its failure copy is refused. Compiling mode only.
bool DefBinWritePack(const XList<XAsset*>& assets, const char* path);

// Reads and checks a file's header and catalog, appending the accepted records. A record of the
// wrong DefMap version or layout hash, or one the file cannot hold, is reported; a strict read
// then fails (records appended before it stay in the list) and a lenient one skips the record.
// False for a file that cannot be opened or whose header or catalog is malformed.
// pWhy, when given, gets why the file is not read whole, naming no file ("it is empty", "it is not
// a pack: ...", "it is cut short: 3 of its 9 records lie past its end", the system's reason for an
// open that failed), or empty; a lenient read then counts the records past the file's end into it
// rather than reporting each.
bool DefBinReadPackCatalogFile(const char* path, XList<PackLocation>* pLocations, bool strict,
                               XString* pWhy = nullptr);
// Enters the file's records into the asset catalog as pack assets, strictly in compiling mode.
// False, with nothing registered, when the catalog cannot be read; pWhy as for the read.
bool DefBinRegisterPackAssets(const char* path, XString* pWhy = nullptr);
// Loads count bytes of the blob at offset (blobSize bytes in all) as read-only pack data: header
// and blob in one block, relocated in place. False for an unreadable or malformed blob.
bool DefBinLoadDefHeaderFromFile(DefHeader** ppDefHeader, DefMap* pDefMap, const char* path, uint32_t offset,
                                 uint32_t count, uint32_t blobSize);
// True only when all count bytes at offset were read.
bool DefBinReadFileRange(const char* path, void* pBuffer, uint64_t offset, uint32_t count);
