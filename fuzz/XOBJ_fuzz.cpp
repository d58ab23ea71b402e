// The XOB mesh reader over any bytes: a file it takes is in the current layout whatever version it
// was, every block holds exactly its descriptor's records, and reading it again gives the same.
#include "FuzzImage.h"

#include "import/XOBJ.h"

#include <cstring>

// Ties a block to its descriptor both ways: the byte size is count times record size, and the
// pointer is null exactly when the size is 0. Three 2-byte indices, for example, need a size of 6
// and a non-null pointer.
static void sFuzzCheckBlock(const XObjBlock& block, uint32_t count, int recordSize, const char* what)
{
    if (block.size != count * (uint32_t)recordSize || (block.size == 0) != (block.pData == nullptr))
        FuzzFail(what);
}

static void sFuzzCheck(const XObjHeader* pHeader)
{
    if (XOBJGetU32(pHeader->header, XOBJ_HEADER_VERSION) != (uint32_t)XOBJ_VERSION)
        FuzzFail("not upgraded to the current version");
    int subObjectCount = XOBJGetSubObjectCount(pHeader);
    sFuzzCheckBlock(pHeader->subObjects, (uint32_t)subObjectCount, XOBJ_SUBOBJECT_SIZE, "sub-objects");
    for (int i = 0; i < subObjectCount; i++)
    {
        const uint8_t* pSubObject = XOBJGetSubObject(pHeader, i);
        XObjDescriptor vertices = XOBJGetDescriptor(pSubObject, XOBJ_SUBOBJECT_VERTICES);
        // The limit needs its own check, because the block check below only compares count with
        // size and would pass an oversized count that has a block to match.
        if (vertices.count > (uint32_t)XOBJ_MAX_VERTICES)
            FuzzFail("too many vertices taken");
        sFuzzCheckBlock(pHeader->pSubObjectBlocks[i].vertices, vertices.count, XOBJ_VERTEX_SIZE, "vertices");
        XObjDescriptor indices = XOBJGetDescriptor(pSubObject, XOBJ_SUBOBJECT_INDICES);
        sFuzzCheckBlock(pHeader->pSubObjectBlocks[i].indices, indices.count, 2, "indices");
    }
    sFuzzCheckBlock(pHeader->influences, (uint32_t)XOBJGetCount(pHeader, XOBJ_DESC_INFLUENCES), XOBJ_INFLUENCE_SIZE,
                    "influences");
    sFuzzCheckBlock(pHeader->bones, (uint32_t)XOBJGetCount(pHeader, XOBJ_DESC_BONES), XOBJ_BONE_SIZE, "bones");
    sFuzzCheckBlock(pHeader->records, (uint32_t)XOBJGetCount(pHeader, XOBJ_DESC_RECORDS), XOBJ_RECORD_SIZE, "records");
    sFuzzCheckBlock(pHeader->hardPoints, (uint32_t)XOBJGetCount(pHeader, XOBJ_DESC_HARDPOINTS), XOBJ_HARDPOINT_SIZE,
                    "hard points");
}

// Sizes are compared first, so memcmp stays within both blocks, and two empty blocks are equal
// without their null pointers reaching it.
static bool sFuzzSameBlock(const XObjBlock& a, const XObjBlock& b)
{
    return a.size == b.size && (a.size == 0 || memcmp(a.pData, b.pData, a.size) == 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > FUZZ_IMAGE_MAX_INPUT)
        return 0;
    FuzzBytes bytes(data, size);
    XObjHeader* pHeader = XOBJReadBytes(bytes.Bytes(), (uint32_t)bytes.Size(), "input.xob");
    std::string path = FuzzImageFile(data, size, "input.xob");
    XObjHeader* pFromFile = XOBJRead(path.c_str());
    // Both readers must agree on whether the input is a mesh. The comparison below tests pHeader
    // alone and relies on this check for pFromFile being non-null as well.
    if ((pHeader == nullptr) != (pFromFile == nullptr))
        FuzzFail("file and bytes disagree");
    if (pHeader != nullptr)
    {
        sFuzzCheck(pHeader);
        if (memcmp(pHeader->header, pFromFile->header, sizeof(pHeader->header)) != 0 ||
            !sFuzzSameBlock(pHeader->subObjects, pFromFile->subObjects) ||
            !sFuzzSameBlock(pHeader->bones, pFromFile->bones) || !sFuzzSameBlock(pHeader->records, pFromFile->records))
            FuzzFail("file and bytes read differently");
    }
    // A refused input also ends here, so both calls may get null.
    XOBJFree(pHeader);
    XOBJFree(pFromFile);
    return 0;
}
