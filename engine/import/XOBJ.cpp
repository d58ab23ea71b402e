/*
 * Reads an XOB mesh from a file or a byte buffer into an XObjHeader that owns copies of its
 * blocks, and brings older versions to the version-9 layout in memory. XOBJReadBytes checks size,
 * signature and version, sRead copies the blocks as the file's own version lays them out, then
 * sUpdateVersion runs once per version step. An XObjSource carries the file's bytes through the
 * reading and sums what was copied, which bounds the memory taken. A failed read ends in XOBJFree,
 * so a half-filled header must stay freeable throughout. XOBJRemoveDuplicateFaces stands apart and
 * works on a plain index list.
 */
#include "XOBJ.h"

#include "Image.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XString.h"

#include <cstring>
#include <initializer_list>

// Widening the further records of an old file (68 to 208 bytes) must stay within one XMalloc block.
constexpr uint32_t XOBJ_MAX_FILE_SIZE = 24u << 20;

// The old sizes serve twice: the reader checks a descriptor's count × size against its byte size
// with them, and the upgrades step through the old blocks by them.
constexpr int XOBJ_OLD_VERTEX_SIZE_1 = 40;       // version 1
constexpr int XOBJ_OLD_VERTEX_SIZE_2 = 64;       // versions 2 to 4
constexpr int XOBJ_OLD_VERTEX_SIZE_5 = 160;      // version 5
constexpr int XOBJ_OLD_RECORD_SIZE_1 = 68;       // versions 1 and 2
constexpr int XOBJ_OLD_RECORD_SIZE_3 = 88;
constexpr int XOBJ_OLD_RECORD_SIZE_4 = 156;      // versions 4 to 6
constexpr int XOBJ_OLD_DESC_SHIFT = 8;           // the four later descriptors of versions 1 to 4 lie earlier
constexpr int XOBJ_RECORD_CLEARED_FLOAT = 140;   // zeroed by the upgrade to version 9

// ---- Little-endian fields ----

uint32_t XOBJGetU32(const uint8_t* pRecord, int offset)
{
    // Built byte by byte, so neither the host's byte order nor the alignment of the field matters.
    // The casts come before the shifts because a byte of 128 or more shifted by 24 would overflow
    // an int. The bytes EF BE ED FE give 0xFEEDBEEF.
    const uint8_t* p = pRecord + offset;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

int32_t XOBJGetI32(const uint8_t* pRecord, int offset)
{
    return (int32_t)XOBJGetU32(pRecord, offset);
}

float XOBJGetFloat(const uint8_t* pRecord, int offset)
{
    uint32_t bits = XOBJGetU32(pRecord, offset);
    float value;
    // Copying the bits avoids reading a uint32_t through a float pointer, which the aliasing rules
    // forbid; the bits 0x3F800000 give 1.0.
    memcpy(&value, &bits, sizeof(value));
    return value;
}

// Writes the low byte first, the mirror of XOBJGetU32, so a changed field reads back the same on a
// host of either byte order.
void XOBJSetU32(uint8_t* pRecord, int offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        pRecord[offset + i] = (uint8_t)(value >> (8 * i));
}

XObjDescriptor XOBJGetDescriptor(const uint8_t* pRecord, int offset)
{
    return XObjDescriptor{XOBJGetU32(pRecord, offset), XOBJGetU32(pRecord, offset + 4),
                          XOBJGetU32(pRecord, offset + 8), XOBJGetU32(pRecord, offset + 12)};
}

void XOBJGetName(const uint8_t* pRecord, int offset, int fieldSize, char* pOut)
{
    // The length test comes before the byte is read, so a 64-byte field with no zero in it stops
    // at 64 and its terminator goes to pOut[64].
    int length = 0;
    while (length < fieldSize && pRecord[offset + length] != 0)
        length++;
    memcpy(pOut, pRecord + offset, (size_t)length);
    pOut[length] = 0;
}

int XOBJGetSubObjectCount(const XObjHeader* pHeader)
{
    // The sub-object count lies at byte 24 in the old headers and the new, so this also holds in
    // the middle of an upgrade.
    return XOBJGetCount(pHeader, XOBJ_DESC_SUBOBJECTS);
}

const uint8_t* XOBJGetSubObject(const XObjHeader* pHeader, int index)
{
    XASSERT(index >= 0 && index < XOBJGetSubObjectCount(pHeader));
    // The pointer leads into the header's own block, which the upgrades edit in place and never
    // replace; it lasts until XOBJFree.
    return pHeader->subObjects.pData + (size_t)index * XOBJ_SUBOBJECT_SIZE;
}

// The count is a descriptor's first field. The offset is a version-9 place: before the step from
// version 4 to 5, only the sub-objects' descriptor is found by it.
int XOBJGetCount(const XObjHeader* pHeader, int descriptorOffset)
{
    return (int)XOBJGetU32(pHeader->header, descriptorOffset);
}

// ---- Layouts by version ----

static int sVertexSize(int version)
{
    // Vertices take 40 bytes in version 1, 64 in versions 2 to 4, 160 in version 5 and 164 from
    // version 6 on.
    if (version == 1)
        return XOBJ_OLD_VERTEX_SIZE_1;
    if (version <= 4)
        return XOBJ_OLD_VERTEX_SIZE_2;
    return version == 5 ? XOBJ_OLD_VERTEX_SIZE_5 : XOBJ_VERTEX_SIZE;
}

static int sRecordSize(int version)
{
    // Records take 68 bytes in versions 1 and 2, 88 in version 3, 156 in versions 4 to 6 and 208
    // from version 7 on.
    if (version <= 2)
        return XOBJ_OLD_RECORD_SIZE_1;
    if (version == 3)
        return XOBJ_OLD_RECORD_SIZE_3;
    return version <= 6 ? XOBJ_OLD_RECORD_SIZE_4 : XOBJ_RECORD_SIZE;
}

// One of the four descriptors after the sub-objects' (given by its version-9 place).
static int sDescriptorAt(int version, int descriptorOffset)
{
    // The records' descriptor, at 72 in version 9, is at 64 in a version-4 file.
    return version <= 4 ? descriptorOffset - XOBJ_OLD_DESC_SHIFT : descriptorOffset;
}

static int sVersion(const XObjHeader* pHeader)
{
    return (int)XOBJGetU32(pHeader->header, XOBJ_HEADER_VERSION);
}

// ---- Reading ----

struct XObjSource
{
    // Borrowed from the caller and needed only during the read, as each block is copied out.
    const uint8_t* pBytes;
    uint32_t size;
    const char* name;
    uint64_t loaded;                         // bytes of the blocks copied so far
};

// Each block lies in the file, and together they hold no more than it: blocks that overlap, every
// hard point or sub-object pointing at the same long block, made the reader copy that block once
// for each (gigabytes for a file of 1 MB).
static bool sLoadBlock(XObjSource& source, uint32_t offset, uint64_t size, XObjBlock* pOut, const char* what)
{
    // Summed in 64 bits: an offset near 4 GB plus a small size would wrap in 32 bits and seem to
    // lie inside the file.
    if ((uint64_t)offset + size > source.size)
    {
        ImageReportCut(source.name, XStringFormat("%s block", what), (int64_t)offset + (int64_t)size, source.size);
        XDebugPrintf("XOB %s block lies outside the file: %s", what, source.name);
        return false;
    }
    // The sum runs over the whole file. With 1000 bytes and three blocks of 400 at the same place,
    // the third brings it to 1200 and the read fails, before anything is allocated for that block.
    source.loaded += size;
    if (source.loaded > source.size)
    {
        XDebugPrintf("XOB %s block overlaps others: the blocks come to %llu bytes, the file holds %u: %s", what,
                     (unsigned long long)source.loaded, source.size, source.name);
        return false;
    }
    // The size is set only once the block has passed both checks. XOBJFree takes its counts from
    // these sizes, so a refused block must leave its size at 0. An empty block keeps the null
    // pointer of the zero-filled header.
    pOut->size = (uint32_t)size;
    if (size == 0)
        return true;
    pOut->pData = (uint8_t*)XMalloc((int)size);
    memcpy(pOut->pData, source.pBytes + offset, (size_t)size);
    return true;
}

static bool sLoadDescribed(XObjSource& source, XObjDescriptor descriptor, int recordSize, XObjBlock* pOut,
                           const char* what)
{
    // Multiplied in 64 bits: 0x80000001 indices of 2 bytes would wrap to 2 in 32 bits and match a
    // size of 2. Later code relies on this equality when it gets counts by dividing a block's size
    // by its record size.
    if ((uint64_t)descriptor.count * (uint64_t)recordSize != descriptor.size)
    {
        XDebugPrintf("XOB %s block of %u bytes does not hold %u records of %d: %s", what, descriptor.size,
                     descriptor.count, recordSize, source.name);
        return false;
    }
    return sLoadBlock(source, descriptor.offset, descriptor.size, pOut, what);
}

static bool sReadSubObjects(XObjSource& source, XObjHeader* pHeader, int version)
{
    XObjDescriptor descriptor = XOBJGetDescriptor(pHeader->header, XOBJ_DESC_SUBOBJECTS);
    if (version <= 4)
    {
        // Only a count and a slot: the records follow the header.
        descriptor.offset = XOBJ_OLD_HEADER_SIZE;
        // This product may be cut to 32 bits, but the 64-bit test that follows refuses such a
        // count before the size is used.
        descriptor.size = (uint32_t)((uint64_t)descriptor.count * XOBJ_SUBOBJECT_SIZE);
        if ((uint64_t)descriptor.count * XOBJ_SUBOBJECT_SIZE > source.size)
        {
            ImageReportCut(source.name, "sub-object block",
                           XOBJ_OLD_HEADER_SIZE + (int64_t)descriptor.count * XOBJ_SUBOBJECT_SIZE, source.size);
            XDebugPrintf("XOB sub-object block lies outside the file: %s", source.name);
            return false;
        }
    }
    if (!sLoadDescribed(source, descriptor, XOBJ_SUBOBJECT_SIZE, &pHeader->subObjects, "sub-object"))
        return false;
    int count = (int)descriptor.count;
    // Zero-filled so that, if a later sub-object fails, XOBJFree finds null pointers in the
    // entries not reached yet.
    pHeader->pSubObjectBlocks = (XObjSubObjectBlocks*)XMallocZeroOrNull(count * (int)sizeof(XObjSubObjectBlocks));
    for (int i = 0; i < count; i++)
    {
        uint8_t* pSubObject = pHeader->subObjects.pData + (size_t)i * XOBJ_SUBOBJECT_SIZE;
        XObjDescriptor vertices = XOBJGetDescriptor(pSubObject, XOBJ_SUBOBJECT_VERTICES);
        // A 16-bit index reaches vertices 0 to 65535. The limit also bounds the widened block:
        // 65536 vertices of 164 bytes are 10,747,904 bytes.
        if (vertices.count > (uint32_t)XOBJ_MAX_VERTICES)
        {
            XDebugPrintf("XOB sub-object %d has %u vertices, more than %d: %s", i, vertices.count, XOBJ_MAX_VERTICES,
                         source.name);
            return false;
        }
        XObjSubObjectBlocks* pBlocks = &pHeader->pSubObjectBlocks[i];
        if (!sLoadDescribed(source, vertices, sVertexSize(version), &pBlocks->vertices, "vertex") ||
            !sLoadDescribed(source, XOBJGetDescriptor(pSubObject, XOBJ_SUBOBJECT_INDICES), (int)sizeof(uint16_t),
                            &pBlocks->indices, "index"))
            return false;
        // Byte 12 of a descriptor is its pointer slot; whatever the file held there is cleared,
        // since the data hangs on pSubObjectBlocks.
        XOBJSetU32(pSubObject, XOBJ_SUBOBJECT_VERTICES + 12, 0);
        XOBJSetU32(pSubObject, XOBJ_SUBOBJECT_INDICES + 12, 0);
    }
    return true;
}

// A hard point's field has no count, only offset, size and slot, so its block goes straight to
// sLoadBlock without a record-size check. The hard points themselves must be loaded first.
static bool sReadHardPointBlocks(XObjSource& source, XObjHeader* pHeader)
{
    int count = (int)(pHeader->hardPoints.size / XOBJ_HARDPOINT_SIZE);
    pHeader->pHardPointBlocks = (XObjBlock*)XMallocZeroOrNull(count * (int)sizeof(XObjBlock));
    for (int i = 0; i < count; i++)
    {
        uint8_t* pHardPoint = pHeader->hardPoints.pData + (size_t)i * XOBJ_HARDPOINT_SIZE;
        if (!sLoadBlock(source, XOBJGetU32(pHardPoint, XOBJ_HARDPOINT_BLOCK),
                        XOBJGetU32(pHardPoint, XOBJ_HARDPOINT_BLOCK + 4), &pHeader->pHardPointBlocks[i], "hard point"))
            return false;
        XOBJSetU32(pHardPoint, XOBJ_HARDPOINT_BLOCK + 8, 0);
    }
    return true;
}

// Every block of the header as the file's version lays it out.
static bool sRead(XObjSource& source, XObjHeader* pHeader, int version)
{
    // XOBJReadBytes has asked for 24 bytes only, enough for version and signature; the full header
    // length depends on the version. For versions 1 to 4 the last 8 bytes of the header array stay
    // zero until sHeader4To5 moves the fields.
    int headerSize = version <= 4 ? XOBJ_OLD_HEADER_SIZE : XOBJ_HEADER_SIZE;
    if (source.size < (uint32_t)headerSize)
    {
        ImageReportCut(source.name, "header", headerSize, source.size);
        XDebugPrintf("XOB header is cut short: %s", source.name);
        return false;
    }
    memcpy(pHeader->header, source.pBytes, (size_t)headerSize);
    if (!sReadSubObjects(source, pHeader, version))
        return false;
    // Version-9 descriptor places, moved by sDescriptorAt for old files; only the further records
    // change size with the version.
    struct
    {
        int descriptor;
        int recordSize;
        XObjBlock* pBlock;
        const char* what;
    } const blocks[] = {
        {XOBJ_DESC_INFLUENCES, XOBJ_INFLUENCE_SIZE, &pHeader->influences, "influence"},
        {XOBJ_DESC_BONES, XOBJ_BONE_SIZE, &pHeader->bones, "bone"},
        {XOBJ_DESC_RECORDS, sRecordSize(version), &pHeader->records, "record"},
        {XOBJ_DESC_HARDPOINTS, XOBJ_HARDPOINT_SIZE, &pHeader->hardPoints, "hard point"},
    };
    for (const auto& block : blocks)
    {
        int at = sDescriptorAt(version, block.descriptor);
        if (!sLoadDescribed(source, XOBJGetDescriptor(pHeader->header, at), block.recordSize, block.pBlock,
                            block.what))
            return false;
        XOBJSetU32(pHeader->header, at + 12, 0);
    }
    return sReadHardPointBlocks(source, pHeader);
}

// ---- Upgrades, one version at a time ----

typedef void (*XObjConvertFunc)(const uint8_t* pOld, uint8_t* pNew);

// Each record of the block is rewritten at its new size into a zero-filled block.
static void sConvertBlock(XObjBlock* pBlock, int oldSize, int newSize, XObjConvertFunc convert)
{
    // The division is exact, because sLoadDescribed or the previous step made the size a multiple
    // of oldSize.
    int count = (int)(pBlock->size / (uint32_t)oldSize);
    XObjBlock converted = {nullptr, (uint32_t)count * (uint32_t)newSize};
    if (count > 0)
        converted.pData = (uint8_t*)XMallocZero((int)converted.size);
    for (int i = 0; i < count; i++)
        convert(pBlock->pData + (size_t)i * oldSize, converted.pData + (size_t)i * newSize);
    // The old block goes only after the last record is converted. Bytes that a converter does not
    // write stay zero in the new one.
    XFree(pBlock->pData);
    *pBlock = converted;
}

static void sConvertVertices(XObjHeader* pHeader, int oldSize, int newSize, XObjConvertFunc convert)
{
    for (int i = 0; i < XOBJGetSubObjectCount(pHeader); i++)
    {
        XObjBlock* pVertices = &pHeader->pSubObjectBlocks[i].vertices;
        sConvertBlock(pVertices, oldSize, newSize, convert);
        // Byte 8 of the descriptor is the byte size, kept equal to the new block. The file offset
        // is left as read and no longer says where the data is.
        XOBJSetU32(pHeader->subObjects.pData + (size_t)i * XOBJ_SUBOBJECT_SIZE, XOBJ_SUBOBJECT_VERTICES + 8,
                   pVertices->size);
    }
}

static void sConvertRecords(XObjHeader* pHeader, int version, XObjConvertFunc convert)
{
    sConvertBlock(&pHeader->records, sRecordSize(version), sRecordSize(version + 1), convert);
    // The descriptor is addressed by the layout of the version being made: at 64 for the steps to
    // 3 and 4, at 72 for the step to 7.
    XOBJSetU32(pHeader->header, sDescriptorAt(version + 1, XOBJ_DESC_RECORDS) + 8, pHeader->records.size);
}

static void sVertex1To2(const uint8_t* pOld, uint8_t* pNew)
{
    // The first 28 bytes are position, normal and colour. The single u, v pair is repeated at 28,
    // 36, 44 and 52, and the influence index moves from 36 to 60.
    memcpy(pNew, pOld, 28);
    for (int k = 0; k < 4; k++)
        memcpy(pNew + 28 + 8 * k, pOld + 28, 8);
    memcpy(pNew + 60, pOld + 36, 4);
}

static void sRecord2To3(const uint8_t* pOld, uint8_t* pNew)
{
    // The 20 bytes added at the end stay zero.
    memcpy(pNew, pOld, XOBJ_OLD_RECORD_SIZE_1);
}

static void sRecord3To4(const uint8_t* pOld, uint8_t* pNew)
{
    // The new record starts with the value 1 and 64 zero bytes; the old 88 bytes follow at 68 and
    // fill it to 156.
    XOBJSetU32(pNew, 0, 1);
    memcpy(pNew + 4 + 64, pOld, XOBJ_OLD_RECORD_SIZE_3);
}

static void sVertex4To5(const uint8_t* pOld, uint8_t* pNew)
{
    // The UV area grows from 32 to 128 bytes, so the influence index moves from 60 to 156 and the
    // 96 bytes between stay zero.
    memcpy(pNew, pOld, 60);
    memcpy(pNew + 156, pOld + 60, 4);
}

static void sVertex5To6(const uint8_t* pOld, uint8_t* pNew)
{
    // The UV set count is inserted at 28, which moves the UV data and the influence index 4 bytes
    // on.
    memcpy(pNew, pOld, 28);
    XOBJSetU32(pNew, XOBJ_VERTEX_UV_SETS, 2);
    memcpy(pNew + XOBJ_VERTEX_UV, pOld + 28, XOBJ_VERTEX_UV_BYTES);
    memcpy(pNew + XOBJ_VERTEX_INFLUENCE, pOld + 156, 4);
}

static void sRecord6To7(const uint8_t* pOld, uint8_t* pNew)
{
    // Bytes 156 to 207 are new and stay zero.
    memcpy(pNew, pOld, XOBJ_OLD_RECORD_SIZE_4);
}

// The layout is the same on both sides and the fields copied cover all 164 bytes; the one change
// is that the UV set count becomes 2, whatever it was.
static void sVertex7To8(const uint8_t* pOld, uint8_t* pNew)
{
    memcpy(pNew + XOBJ_VERTEX_POSITION, pOld + XOBJ_VERTEX_POSITION, 12);
    memcpy(pNew + XOBJ_VERTEX_NORMAL, pOld + XOBJ_VERTEX_NORMAL, 12);
    memcpy(pNew + XOBJ_VERTEX_COLOR, pOld + XOBJ_VERTEX_COLOR, 4);
    XOBJSetU32(pNew, XOBJ_VERTEX_UV_SETS, 2);
    memcpy(pNew + XOBJ_VERTEX_UV, pOld + XOBJ_VERTEX_UV, XOBJ_VERTEX_UV_BYTES);
    memcpy(pNew + XOBJ_VERTEX_INFLUENCE, pOld + XOBJ_VERTEX_INFLUENCE, 4);
}

// The header grows by the sub-object descriptor's size and slot; the rest moves 8 bytes on.
static void sHeader4To5(XObjHeader* pHeader)
{
    uint8_t old[XOBJ_OLD_HEADER_SIZE];
    // Works from a copy because the source and target ranges overlap. The last copy takes the 576
    // bytes from 32 to 607 and puts them at 40 to 615.
    memcpy(old, pHeader->header, sizeof(old));
    memset(pHeader->header, 0, sizeof(pHeader->header));
    memcpy(pHeader->header, old, XOBJ_DESC_SUBOBJECTS + 4);
    XOBJSetU32(pHeader->header, XOBJ_DESC_SUBOBJECTS + 4, XOBJ_OLD_HEADER_SIZE);
    XOBJSetU32(pHeader->header, XOBJ_DESC_SUBOBJECTS + 8, pHeader->subObjects.size);
    memcpy(pHeader->header + XOBJ_DESC_INFLUENCES, old + XOBJ_DESC_INFLUENCES - XOBJ_OLD_DESC_SHIFT,
           XOBJ_OLD_HEADER_SIZE - (XOBJ_DESC_INFLUENCES - XOBJ_OLD_DESC_SHIFT));
}

// Raises the header by exactly one version. It must be called with the version the header has now,
// since the converters take the block sizes of that version for granted; a version-4 vertex goes
// from 64 to 160 to 164 bytes in two calls.
static void sUpdateVersion(XObjHeader* pHeader, int version)
{
    switch (version)
    {
    case 1: sConvertVertices(pHeader, XOBJ_OLD_VERTEX_SIZE_1, XOBJ_OLD_VERTEX_SIZE_2, sVertex1To2); break;
    case 2: sConvertRecords(pHeader, version, sRecord2To3); break;
    case 3: sConvertRecords(pHeader, version, sRecord3To4); break;
    case 4:
        sHeader4To5(pHeader);
        sConvertVertices(pHeader, XOBJ_OLD_VERTEX_SIZE_2, XOBJ_OLD_VERTEX_SIZE_5, sVertex4To5);
        break;
    case 5: sConvertVertices(pHeader, XOBJ_OLD_VERTEX_SIZE_5, XOBJ_VERTEX_SIZE, sVertex5To6); break;
    case 6: sConvertRecords(pHeader, version, sRecord6To7); break;
    case 7:
        for (int i = 0; i < XOBJGetSubObjectCount(pHeader); i++)
            XOBJSetU32(pHeader->subObjects.pData + (size_t)i * XOBJ_SUBOBJECT_SIZE, XOBJ_SUBOBJECT_MARK, 0xFFFFFFFFu);
        sConvertVertices(pHeader, XOBJ_VERTEX_SIZE, XOBJ_VERTEX_SIZE, sVertex7To8);
        break;
    case 8:
        for (uint32_t at = 0; at < pHeader->records.size; at += XOBJ_RECORD_SIZE)
            XOBJSetU32(pHeader->records.pData + at, XOBJ_RECORD_CLEARED_FLOAT, 0);
        break;
    default: XASSERTFAIL("no upgrade from this version");
    }
    // Written after the conversion, so the field names the layout the blocks now have.
    XOBJSetU32(pHeader->header, XOBJ_HEADER_VERSION, (uint32_t)version + 1);
}

XObjHeader* XOBJReadBytes(const uint8_t* pBytes, uint32_t size, const char* name)
{
    // The lower bound makes the signature at bytes 20 to 23 readable.
    if (size < (uint32_t)XOBJ_REQUIRED_HEADER_SIZE || size > XOBJ_MAX_FILE_SIZE)
    {
        XDebugPrintf("XOB file of %u bytes is not a mesh: %s", size, name);
        return nullptr;
    }
    if (XOBJGetU32(pBytes, XOBJ_HEADER_SIGNATURE) != XOBJ_SIGNATURE)
    {
        XDebugPrintf("XOB file signature is bad! File is either corrupt or really old: %s", name);
        return nullptr;
    }
    // Compared unsigned, so a huge value cannot turn into a negative int and pass as a low
    // version.
    uint32_t version = XOBJGetU32(pBytes, XOBJ_HEADER_VERSION);
    if (version < 1 || version > (uint32_t)XOBJ_VERSION)
    {
        XDebugPrintf("XOB file version %u is not one of 1 to %d: %s", version, XOBJ_VERSION, name);
        return nullptr;
    }
    // Zero-filled, which XOBJFree depends on when sRead stops early.
    XObjHeader* pHeader = (XObjHeader*)XMallocZero((int)sizeof(XObjHeader));
    XObjSource source = {pBytes, size, name, 0};
    if (!sRead(source, pHeader, (int)version))
    {
        XOBJFree(pHeader);
        return nullptr;
    }
    for (int v = (int)version; v < XOBJ_VERSION; v++)
        sUpdateVersion(pHeader, v);
    XASSERT(sVersion(pHeader) == XOBJ_VERSION);
    return pHeader;
}

XObjHeader* XOBJRead(const char* path)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    if (ImageFileRead(path, &pBytes, &size) != IMAGE_FILE_READ)
    {
        XDebugPrintf("XOB file cannot be read: %s", path);
        return nullptr;
    }
    XObjHeader* pHeader = XOBJReadBytes(pBytes, (uint32_t)size, path);
    // The header holds copies only, so the file's bytes can go whether or not the read succeeded.
    XFree(pBytes);
    return pHeader;
}

void XOBJFree(XObjHeader* pHeader)
{
    if (pHeader == nullptr)
        return;
    // Counted from the loaded sizes rather than from the header's descriptors: after a failed read
    // those may still hold counts that no block backs.
    int subObjectCount = (int)(pHeader->subObjects.size / XOBJ_SUBOBJECT_SIZE);
    for (int i = 0; pHeader->pSubObjectBlocks != nullptr && i < subObjectCount; i++)
    {
        XFree(pHeader->pSubObjectBlocks[i].vertices.pData);
        XFree(pHeader->pSubObjectBlocks[i].indices.pData);
    }
    int hardPointCount = (int)(pHeader->hardPoints.size / XOBJ_HARDPOINT_SIZE);
    for (int i = 0; pHeader->pHardPointBlocks != nullptr && i < hardPointCount; i++)
        XFree(pHeader->pHardPointBlocks[i].pData);
    XFree(pHeader->pSubObjectBlocks);
    XFree(pHeader->pHardPointBlocks);
    for (XObjBlock* pBlock : {&pHeader->subObjects, &pHeader->influences, &pHeader->bones, &pHeader->records,
                              &pHeader->hardPoints})
        XFree(pBlock->pData);
    XFree(pHeader);
}

// ---- Duplicate faces ----

static bool sTriangleHoldsAll(const uint16_t* pTriangle, const uint16_t* pOther)
{
    // Order and winding do not count: (5, 6, 7) holds (7, 5, 6). With repeated indices the test is
    // one-sided: (1, 2, 3) holds (1, 1, 2), but not the other way round.
    for (int k = 0; k < 3; k++)
    {
        if (pOther[k] != pTriangle[0] && pOther[k] != pTriangle[1] && pOther[k] != pTriangle[2])
            return false;
    }
    return true;
}

int XOBJRemoveDuplicateFaces(int* pIndexCount, uint16_t* pIndices)
{
    XASSERT(*pIndexCount % 3 == 0);
    int triangleCount = *pIndexCount / 3;
    int removed = 0;
    // Goes backwards, so the triangle moved into a gap comes from the part already handled and is
    // still compared with the earlier ones. For (0,1,2) (3,4,5) (2,1,0) (6,7,8), triangle 0
    // matches triangle 2 and is overwritten by the last: (6,7,8) (3,4,5) (2,1,0) remain and the
    // count goes from 12 to 9. Triangle order is therefore not kept, and the time grows with the
    // square of the count.
    for (int t = triangleCount - 1; t >= 0; t--)
    {
        bool duplicate = false;
        for (int later = t + 1; later < triangleCount && !duplicate; later++)
            duplicate = sTriangleHoldsAll(&pIndices[3 * t], &pIndices[3 * later]);
        if (!duplicate)
            continue;
        triangleCount--;
        if (t != triangleCount)
            memcpy(&pIndices[3 * t], &pIndices[3 * triangleCount], 3 * sizeof(uint16_t));
        removed++;
    }
    *pIndexCount = triangleCount * 3;
    return removed;
}
