#include "import/XOBJ.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/XobFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{

class XOBJTest : public ImageFileTest
{
protected:
    XObjHeader* ReadVersion(const XobTestMesh& mesh, int version)
    {
        Bytes bytes = XobTestWrite(mesh, version);
        return XOBJReadBytes(bytes.data(), (uint32_t)bytes.size(), "strip.xob");
    }
};

Vec3 GetVec3(const uint8_t* p, int offset)
{
    return Vec3{XOBJGetFloat(p, offset), XOBJGetFloat(p, offset + 4), XOBJGetFloat(p, offset + 8)};
}

std::string Name(const uint8_t* p, int offset, int size)
{
    char text[XOBJ_SUBOBJECT_TEXTURE_SIZE + 1];
    XOBJGetName(p, offset, size, text);
    return text;
}

TEST_F(XOBJTest, EveryVersionReadsAsTheCurrentLayout)
{
    XobTestMesh mesh = XobTestStrip();
    const XobTestSubObject& source = mesh.subObjects[0];
    for (int version = 1; version <= XOBJ_VERSION; version++)
    {
        SCOPED_TRACE("version " + std::to_string(version));
        XObjHeader* pHeader = ReadVersion(mesh, version);
        ASSERT_NE(pHeader, nullptr);
        EXPECT_EQ(XOBJGetU32(pHeader->header, XOBJ_HEADER_VERSION), 9u);
        EXPECT_EQ(XOBJGetU32(pHeader->header, XOBJ_HEADER_SIGNATURE), XOBJ_SIGNATURE);
        EXPECT_EQ(XOBJGetU32(pHeader->header, 4), 0x01010101u) << "the words the system does not read stay";
        EXPECT_EQ(pHeader->header[615], (uint8_t)(version <= 4 ? 607 : 615)) << "the tail moves with the header";
        ASSERT_EQ(XOBJGetSubObjectCount(pHeader), 1);
        const uint8_t* pSubObject = XOBJGetSubObject(pHeader, 0);
        EXPECT_EQ(Name(pSubObject, XOBJ_SUBOBJECT_NAME, XOBJ_SUBOBJECT_NAME_SIZE), "strip");
        EXPECT_EQ(Name(pSubObject, XOBJ_SUBOBJECT_TEXTURE, XOBJ_SUBOBJECT_TEXTURE_SIZE), "strip.tga");
        EXPECT_EQ(XOBJGetI32(pSubObject, XOBJ_SUBOBJECT_MARK), version <= 7 ? -1 : 7);

        XObjDescriptor vertices = XOBJGetDescriptor(pSubObject, XOBJ_SUBOBJECT_VERTICES);
        ASSERT_EQ(vertices.count, source.vertices.size());
        EXPECT_EQ(vertices.size, vertices.count * XOBJ_VERTEX_SIZE);
        EXPECT_EQ(vertices.slot, 0u);
        ASSERT_EQ(pHeader->pSubObjectBlocks[0].vertices.size, vertices.size);
        for (size_t i = 0; i < source.vertices.size(); i++)
        {
            const uint8_t* v = pHeader->pSubObjectBlocks[0].vertices.pData + i * XOBJ_VERTEX_SIZE;
            const XobTestVertex& expected = source.vertices[i];
            EXPECT_EQ(GetVec3(v, XOBJ_VERTEX_POSITION), expected.position);
            EXPECT_EQ(GetVec3(v, XOBJ_VERTEX_NORMAL), expected.normal);
            EXPECT_EQ(XOBJGetU32(v, XOBJ_VERTEX_COLOR), expected.color);
            EXPECT_EQ(XOBJGetI32(v, XOBJ_VERTEX_UV_SETS), version <= 7 ? 2 : 1);
            EXPECT_EQ(XOBJGetFloat(v, XOBJ_VERTEX_UV), expected.uv.x);
            EXPECT_EQ(XOBJGetFloat(v, XOBJ_VERTEX_UV + 4), expected.uv.y);
            EXPECT_EQ(XOBJGetI32(v, XOBJ_VERTEX_INFLUENCE), expected.influence);
        }
        XObjDescriptor indices = XOBJGetDescriptor(pSubObject, XOBJ_SUBOBJECT_INDICES);
        ASSERT_EQ(indices.count, source.indices.size());
        EXPECT_EQ(memcmp(pHeader->pSubObjectBlocks[0].indices.pData, source.indices.data(), indices.size), 0);

        EXPECT_EQ(XOBJGetCount(pHeader, XOBJ_DESC_INFLUENCES), 3);
        EXPECT_EQ(XOBJGetFloat(pHeader->influences.pData, 256 + 20 + 8), 0.5f);
        ASSERT_EQ(XOBJGetCount(pHeader, XOBJ_DESC_BONES), 2);
        EXPECT_EQ(Name(pHeader->bones.pData + XOBJ_BONE_SIZE, XOBJ_BONE_NAME, XOBJ_NAME_SIZE), "Tip");
        EXPECT_EQ(XOBJGetFloat(pHeader->bones.pData + XOBJ_BONE_SIZE, XOBJ_BONE_MATRIX + 52), 2.0f);
        EXPECT_EQ(XOBJGetCount(pHeader, XOBJ_DESC_RECORDS), 2);
        EXPECT_EQ(pHeader->records.size, 2u * XOBJ_RECORD_SIZE);
        ASSERT_EQ(XOBJGetCount(pHeader, XOBJ_DESC_HARDPOINTS), 1);
        EXPECT_EQ(GetVec3(pHeader->hardPoints.pData, XOBJ_HARDPOINT_POSITION), (Vec3{0.25f, 4.0f, 0.0f}));
        ASSERT_EQ(pHeader->pHardPointBlocks[0].size, 3u);
        EXPECT_EQ(pHeader->pHardPointBlocks[0].pData[2], 3);
        XOBJFree(pHeader);
    }
}

// Version 2's 68-byte records pass through every widening: (1, 64 zeros, the old bytes, zeros),
// with the float at 140 cleared last.
TEST_F(XOBJTest, OldRecordsAreWidenedStepByStep)
{
    XobTestMesh mesh;
    mesh.recordCount = 1;
    XObjHeader* pHeader = ReadVersion(mesh, 2);
    ASSERT_NE(pHeader, nullptr);
    ASSERT_EQ(pHeader->records.size, (uint32_t)XOBJ_RECORD_SIZE);
    const uint8_t* r = pHeader->records.pData;
    EXPECT_EQ(XOBJGetU32(r, 0), 1u);
    for (int k = 4; k < 68; k++)
        ASSERT_EQ(r[k], 0) << k;
    for (int k = 0; k < 68; k++)
    {
        uint8_t expected = 68 + k >= 140 && 68 + k < 144 ? 0 : (uint8_t)(k * 7 + 1);
        ASSERT_EQ(r[68 + k], expected) << k;
    }
    for (int k = 136; k < XOBJ_RECORD_SIZE; k++)
        ASSERT_EQ(r[k], 0) << k;
    XOBJFree(pHeader);
}

TEST_F(XOBJTest, AnEmptyFileReadsWithoutBlocks)
{
    XObjHeader* pHeader = ReadVersion(XobTestMesh{}, 9);
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(XOBJGetSubObjectCount(pHeader), 0);
    EXPECT_EQ(pHeader->subObjects.pData, nullptr);
    EXPECT_EQ(pHeader->bones.pData, nullptr);
    EXPECT_EQ(pHeader->pHardPointBlocks, nullptr);
    XOBJFree(pHeader);
}

TEST_F(XOBJTest, BrokenFilesAreRefusedWithAMessage)
{
    Bytes good = XobTestWrite(XobTestStrip(), 9);
    size_t vertexDescriptor = 616 + XOBJ_SUBOBJECT_VERTICES;
    struct Case
    {
        const char* label;
        size_t at;                   // a word to overwrite; past the end: none
        uint32_t value;
        size_t size;                 // bytes of the file kept
        const char* message;
    };
    const Case cases[] = {
        {"bad signature", 20, 0xFEEDBEEE, good.size(), "signature is bad"},
        {"version 0", 0, 0, good.size(), "version 0"},
        {"version 10", 0, 10, good.size(), "version 10"},
        {"shorter than the required header", SIZE_MAX, 0, 23, "23 bytes"},
        {"header cut short", SIZE_MAX, 0, 600, "header is cut short"},
        {"vertex block past the end", vertexDescriptor + 4, 0xFFFFFF00u, good.size(), "vertex block lies outside"},
        {"vertex size not count x 164", vertexDescriptor + 8, 10 * 164 - 1, good.size(), "does not hold 10"},
        {"more than 65,536 vertices", vertexDescriptor, 65537, good.size(), "65537 vertices"},
        {"index size not count x 2", 616 + XOBJ_SUBOBJECT_INDICES + 8, 47, good.size(), "index block"},
        {"bone count without bytes", XOBJ_DESC_BONES, 3, good.size(), "bone block"},
        {"sub-objects past the end", XOBJ_DESC_SUBOBJECTS, 1000, good.size(), "sub-object block"},
        {"hard point's block past the end", good.size() - 3 - 144 + XOBJ_HARDPOINT_BLOCK + 4, 4, good.size(),
         "hard point block lies outside"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bytes bytes(good.begin(), good.begin() + (ptrdiff_t)c.size);
        if (c.at < bytes.size())
            memcpy(&bytes[c.at], &c.value, 4);
        DebugOutputCapture output;
        EXPECT_EQ(XOBJReadBytes(bytes.data(), (uint32_t)bytes.size(), "broken.xob"), nullptr);
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
        EXPECT_NE(output.Text().find("broken.xob"), std::string::npos) << output.Text();
    }
}

// Blocks that overlap may not hold more than the file together: every other record of a kind
// pointed at the first one's block is refused, where the file as written reads.
TEST_F(XOBJTest, BlocksThatTogetherHoldMoreThanTheFileAreRefused)
{
    constexpr int COPIES = 5;
    XobTestMesh mesh = XobTestStrip();
    XobTestSubObject& first = mesh.subObjects[0];
    first.vertices.resize(100, first.vertices[0]);
    first.indices.resize(3000, 0);
    mesh.hardPoints[0].block.resize(4000, 7);
    for (int i = 1; i < COPIES; i++)
    {
        mesh.subObjects.push_back(XobTestSubObject{"empty", "", {}, {}});
        mesh.hardPoints.push_back(XobTestHardPoint{"empty", {}, {}, 0, {}});
    }
    const Bytes good = XobTestWrite(mesh, 9);
    XObjHeader* pGood = XOBJReadBytes(good.data(), (uint32_t)good.size(), "good.xob");
    ASSERT_NE(pGood, nullptr);
    XOBJFree(pGood);
    struct Case
    {
        const char* label;
        int descriptor;                      // the header's descriptor of the records
        int recordSize;
        int field;                           // the record's reference to its block
        int fieldSize;
        const char* message;
    };
    const Case cases[] = {
        {"sub-objects on one vertex block", XOBJ_DESC_SUBOBJECTS, XOBJ_SUBOBJECT_SIZE, XOBJ_SUBOBJECT_VERTICES, 12,
         "XOB vertex block overlaps others: "},
        {"sub-objects on one index block", XOBJ_DESC_SUBOBJECTS, XOBJ_SUBOBJECT_SIZE, XOBJ_SUBOBJECT_INDICES, 12,
         "XOB index block overlaps others: "},
        {"hard points on one block", XOBJ_DESC_HARDPOINTS, XOBJ_HARDPOINT_SIZE, XOBJ_HARDPOINT_BLOCK, 8,
         "XOB hard point block overlaps others: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bytes bytes = good;
        uint32_t records = XOBJGetU32(good.data(), c.descriptor + 4);
        for (int i = 1; i < COPIES; i++)
            memcpy(&bytes[records + i * c.recordSize + c.field], &good[records + c.field], (size_t)c.fieldSize);
        DebugOutputCapture output;
        EXPECT_EQ(XOBJReadBytes(bytes.data(), (uint32_t)bytes.size(), "shared.xob"), nullptr);
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
        EXPECT_NE(output.Text().find("the file holds " + std::to_string(good.size()) + ": shared.xob"),
                  std::string::npos);
    }
}

// Past the required header, the refusal names what the cut left out: the header or a block.
TEST_F(XOBJTest, EveryCutOfAFileIsRefused)
{
    for (int version : {1, 4, 9})
    {
        Bytes bytes = XobTestWrite(XobTestStrip(), version);
        DebugOutputCapture output;
        for (size_t size = 0; size < bytes.size(); size++)
        {
            // An exact-size copy, so a read past the cut is caught.
            Bytes cut(bytes.begin(), bytes.begin() + (ptrdiff_t)size);
            output.Clear();
            ASSERT_EQ(XOBJReadBytes(cut.data(), (uint32_t)cut.size(), "cut.xob"), nullptr)
                << "version " << version << ", " << size << " bytes";
            if (size >= XOBJ_REQUIRED_HEADER_SIZE)
            {
                ASSERT_NE(output.Text().find("cut.xob is cut short: its "), std::string::npos)
                    << "version " << version << ", " << size << " bytes: " << output.Text();
            }
        }
    }
}

TEST_F(XOBJTest, FilesAreReadFromDisk)
{
    std::string path = Write("strip.xob", XobTestWrite(XobTestStrip(), 4));
    XObjHeader* pHeader = XOBJRead(path.c_str());
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(XOBJGetSubObjectCount(pHeader), 1);
    XOBJFree(pHeader);

    DebugOutputCapture output;
    EXPECT_EQ(XOBJRead(mFolder.File("missing.xob").c_str()), nullptr);
    EXPECT_NE(output.Text().find("missing.xob"), std::string::npos);
}

TEST_F(XOBJTest, NamesStopAtTheirFieldsEnd)
{
    uint8_t record[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    char name[5];
    XOBJGetName(record, 2, 4, name);
    EXPECT_STREQ(name, "cdef");
    record[3] = 0;
    XOBJGetName(record, 2, 4, name);
    EXPECT_STREQ(name, "c");
}

TEST(XOBJ, DuplicateFacesAreRemovedFromTheBack)
{
    struct Case
    {
        const char* label;
        std::vector<uint16_t> indices;
        std::vector<uint16_t> expected;
    };
    const Case cases[] = {
        {"a turned copy goes, the last fills its place", {0, 1, 2, 2, 0, 1, 3, 4, 5}, {3, 4, 5, 2, 0, 1}},
        {"nothing repeated", {0, 1, 2, 1, 2, 3}, {0, 1, 2, 1, 2, 3}},
        {"the last of three copies stays", {0, 1, 2, 0, 1, 2, 1, 2, 0}, {1, 2, 0}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<uint16_t> indices = c.indices;
        int count = (int)indices.size();
        int removed = XOBJRemoveDuplicateFaces(&count, indices.data());
        EXPECT_EQ(removed, (int)(c.indices.size() - c.expected.size()) / 3);
        indices.resize((size_t)count);
        EXPECT_EQ(indices, c.expected);
    }
}

// Writes the seeds of the mesh and animation fuzz targets from the test writers; run by hand after the writer changes
// (--gtest_also_run_disabled_tests --gtest_filter=XOBJ.*).
TEST(XOBJ, DISABLED_WriteTheCorpus)
{
    std::filesystem::path folder = std::filesystem::path(TEST_DATA_DIR) / "../../../fuzz/corpus/XOBJ";
    std::filesystem::create_directories(folder);
    for (int version : {1, 4, 5, 8, 9})
        TestWriteBytes((folder / ("strip-v" + std::to_string(version) + ".xob")).string(),
                       XobTestWrite(XobTestStrip(), version));
    TestWriteBytes((folder / "empty.xob").string(), XobTestWrite(XobTestMesh{}, 9));
    // A sub-mesh named by a blank alone, which its structure's text must keep.
    XobTestMesh blankName = XobTestStrip();
    blankName.subObjects[0].name = "\n";
    TestWriteBytes((folder / "blank-name.xob").string(), XobTestWrite(blankName, 9));
    std::filesystem::path xan = std::filesystem::path(TEST_DATA_DIR) / "../../../fuzz/corpus/AnimImport";
    std::filesystem::create_directories(xan);
    std::string bend = XanTestStripBend();
    TestWriteBytes((xan / "bend.xan").string(), Bytes(bend.begin(), bend.end()));
}

} // namespace
