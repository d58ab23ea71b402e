// XOB mesh files: a fixed header, then blocks addressed by file offset and byte size (sub-objects
// with their vertex and index blocks, influences, bones, further records, hard points). Versions
// 1 to 9 are read and upgraded in memory to version 9, so callers only see the version-9 layout.
// Files are little-endian. A descriptor's 4-byte pointer slot cannot hold an address here: the
// loaded blocks are kept beside the header and the slots read 0.
#pragma once

#include <cstdint>

constexpr uint32_t XOBJ_SIGNATURE = 0xFEEDBEEF;
constexpr int XOBJ_VERSION = 9;
constexpr int XOBJ_HEADER_SIZE = 616;          // versions 5 to 9
constexpr int XOBJ_OLD_HEADER_SIZE = 608;      // versions 1 to 4
constexpr int XOBJ_REQUIRED_HEADER_SIZE = 24;
constexpr int XOBJ_MAX_VERTICES = 65536;       // per sub-object: indices are 16-bit

// Header (version 9): version at 0, signature at 20, then five descriptors.
constexpr int XOBJ_HEADER_VERSION = 0;
constexpr int XOBJ_HEADER_SIGNATURE = 20;
constexpr int XOBJ_DESC_SUBOBJECTS = 24;
constexpr int XOBJ_DESC_INFLUENCES = 40;
constexpr int XOBJ_DESC_BONES = 56;
constexpr int XOBJ_DESC_RECORDS = 72;
constexpr int XOBJ_DESC_HARDPOINTS = 88;
constexpr int XOBJ_DESCRIPTOR_SIZE = 16;       // count, file offset, byte size, pointer slot

// Record sizes of version 9.
constexpr int XOBJ_SUBOBJECT_SIZE = 3372;
constexpr int XOBJ_VERTEX_SIZE = 164;
constexpr int XOBJ_INFLUENCE_SIZE = 256;
constexpr int XOBJ_BONE_SIZE = 144;
constexpr int XOBJ_RECORD_SIZE = 208;
constexpr int XOBJ_HARDPOINT_SIZE = 144;

// Sub-object fields.
constexpr int XOBJ_SUBOBJECT_VERTICES = 76;    // descriptor
constexpr int XOBJ_SUBOBJECT_INDICES = 92;     // descriptor; 16-bit indices, three per triangle
constexpr int XOBJ_SUBOBJECT_TEXTURE = 364;    // zero-terminated within its field
constexpr int XOBJ_SUBOBJECT_TEXTURE_SIZE = 260;
constexpr int XOBJ_SUBOBJECT_NAME = 3180;
constexpr int XOBJ_SUBOBJECT_NAME_SIZE = 64;
constexpr int XOBJ_SUBOBJECT_MARK = 3244;      // int32, -1 from version 8

// Vertex fields.
constexpr int XOBJ_VERTEX_POSITION = 0;        // 3 floats
constexpr int XOBJ_VERTEX_NORMAL = 12;         // 3 floats
constexpr int XOBJ_VERTEX_COLOR = 24;          // 4 bytes
constexpr int XOBJ_VERTEX_UV_SETS = 28;        // int32, at least 1
constexpr int XOBJ_VERTEX_UV = 32;             // 128 bytes; the first set's u, v first
constexpr int XOBJ_VERTEX_UV_BYTES = 128;
constexpr int XOBJ_VERTEX_INFLUENCE = 160;     // int32 index into the influences

// Influence: four (bone index int32, weight float) pairs from byte 16.
constexpr int XOBJ_INFLUENCE_ENTRIES = 16;
constexpr int XOBJ_INFLUENCE_COUNT = 4;

// Bone fields.
constexpr int XOBJ_BONE_NAME = 0;
constexpr int XOBJ_NAME_SIZE = 64;             // bone and hard-point names
constexpr int XOBJ_BONE_PARENT = 64;           // int32, an earlier bone or negative
constexpr int XOBJ_BONE_DIM = 68;              // 3 floats, expected 1, 1, 1
constexpr int XOBJ_BONE_MATRIX = 80;           // 16 floats, row vectors; translation at 128

// Hard-point fields.
constexpr int XOBJ_HARDPOINT_NAME = 0;
constexpr int XOBJ_HARDPOINT_POSITION = 64;    // 3 floats
constexpr int XOBJ_HARDPOINT_MATRIX = 80;      // 16 floats; rotation in the upper 3 × 3
constexpr int XOBJ_HARDPOINT_BONE = 128;       // int32
constexpr int XOBJ_HARDPOINT_BLOCK = 132;      // file offset, byte size, pointer slot

struct XObjBlock
{
    uint8_t* pData;                  // XMalloc'd; null for size 0
    uint32_t size;
};

struct XObjSubObjectBlocks
{
    XObjBlock vertices;
    XObjBlock indices;
};

// A file read and upgraded to version 9. Counts are those of the descriptors in header.
struct XObjHeader
{
    uint8_t header[XOBJ_HEADER_SIZE];
    XObjBlock subObjects;            // count × XOBJ_SUBOBJECT_SIZE
    XObjSubObjectBlocks* pSubObjectBlocks;   // one per sub-object
    XObjBlock influences;
    XObjBlock bones;
    XObjBlock records;
    XObjBlock hardPoints;
    XObjBlock* pHardPointBlocks;     // each hard point's own block
};

struct XObjDescriptor
{
    uint32_t count;
    uint32_t offset;
    uint32_t size;
    uint32_t slot;
};

// Null, with a message naming the file, for a file that cannot be read, a bad signature, a
// version outside 1..9, a block outside the file or of a size other than count × record, or a
// sub-object of more than XOBJ_MAX_VERTICES vertices.
XObjHeader* XOBJRead(const char* path);
XObjHeader* XOBJReadBytes(const uint8_t* pBytes, uint32_t size, const char* name);
void XOBJFree(XObjHeader* pHeader);  // the blocks and the header; null is ignored

// Removes triangles whose three indices all occur in a later triangle, filling each gap with the
// last triangle; the count is rewritten. Returns the number removed.
int XOBJRemoveDuplicateFaces(int* pIndexCount, uint16_t* pIndices);

// Little-endian fields of records.
uint32_t XOBJGetU32(const uint8_t* pRecord, int offset);
int32_t XOBJGetI32(const uint8_t* pRecord, int offset);
float XOBJGetFloat(const uint8_t* pRecord, int offset);
void XOBJSetU32(uint8_t* pRecord, int offset, uint32_t value);
XObjDescriptor XOBJGetDescriptor(const uint8_t* pRecord, int offset);
// A zero-terminated name inside a field of fieldSize bytes, cut at the field's end; pOut holds
// fieldSize + 1 characters.
void XOBJGetName(const uint8_t* pRecord, int offset, int fieldSize, char* pOut);

int XOBJGetSubObjectCount(const XObjHeader* pHeader);
const uint8_t* XOBJGetSubObject(const XObjHeader* pHeader, int index);
int XOBJGetCount(const XObjHeader* pHeader, int descriptorOffset);   // of a header descriptor
