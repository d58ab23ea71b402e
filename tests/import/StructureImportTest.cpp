#include "import/StructureImport.h"

#include "core/XCrc.h"
#include "core/XMemory.h"
#include "core/XString.h"
#include "data/AnimSchema.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/MaterialSchema.h"
#include "data/StructureSchema.h"
#include "import/AnimImport.h"

#include "support/AssetFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/XobFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace
{

class StructureImportTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
        AssetSourceSetRelativeDir("res/strip/");
        mpHeader = DefHeaderNew(gpStructureDefMap);
    }

    void TearDown() override
    {
        DefHeaderFree(mpHeader);
        AssetFixture::TearDown();
    }

    bool ImportBytes(const std::vector<uint8_t>& bytes, const char* name = "strip.xob")
    {
        WriteFile(std::string("res/strip/") + name, std::string(bytes.begin(), bytes.end()));
        return Import(name);
    }

    bool Import(const char* name)
    {
        return StructureImportFromSource("res/strip/strip.structure", mpHeader,
                                         XString(TreePath(std::string("res/strip/") + name).c_str()));
    }

    DefStructure* Def() const { return (DefStructure*)mpHeader->pDefinition; }
    const DefStructureImportData* Data() const { return Def()->pStructureImportData; }

    // The strip's bend as the default animation.
    void AddBend()
    {
        DefHeader* pHeader = DefHeaderNew(gpAnimationDefMap);
        Animation* pAnimation = (Animation*)pHeader->pDefinition;
        pAnimation->pAnimImportData = (DefAnimImportData*)DefinitionNew(gpDefAnimImportDataDefMap);
        ASSERT_TRUE(AnimReadXanText(XanTestStripBend().c_str(), pAnimation->pAnimImportData));
        Def()->assetAnimDefault = AssetCatalogNewAsset("res/strip/bend.anim", ASSET_TYPE_ANIM, pHeader);
    }

    DefHeader* mpHeader = nullptr;
};

TEST_F(StructureImportTest, EveryWriterVersionImportsIdentically)
{
    ASSERT_TRUE(ImportBytes(XobTestWrite(XobTestStrip(), 9)));
    DefStructureImportData* pReference = (DefStructureImportData*)DefinitionDuplicate(Data(), gpDefStructureImportDataDefMap);
    const DefSubMesh& strip = pReference->pSubMeshArray[0];
    ASSERT_EQ(pReference->subMeshCount, 1);
    EXPECT_STREQ(strip.subMeshName, "strip");
    EXPECT_EQ(strip.vertexFormat, 5);
    EXPECT_EQ(strip.vertexCount, 10);
    EXPECT_EQ(strip.vertexByteCount, 440);
    EXPECT_EQ(strip.indexCount, 24);
    EXPECT_EQ(AssetGetPath(strip.assetMaterial), "sys/singletex.material");
    EXPECT_EQ(AssetGetPath(AttribMapGetAssetPtr(&gMaterialAttribTable, &strip.importMaterialParams.paramMap,
                                                MATERIAL_ATTRIB_TEX_DIFFUSE)),
              "res/strip/strip.texture");
    EXPECT_EQ(AttribMapGetInt(&gMaterialAttribTable, &strip.importMaterialParams.paramMap, MATERIAL_ATTRIB_CULL_MODE), 2);
    // Rows 0 and 1 on the root, row 2 half each (127 and 127), rows 3 and 4 on the tip.
    const uint8_t* pRow2 = strip.pVertexArray + 4 * 44;
    EXPECT_EQ(pRow2[36], 0);
    EXPECT_EQ(pRow2[37], 1);
    EXPECT_EQ(pRow2[40], 127);
    EXPECT_EQ(pRow2[41], 127);
    EXPECT_EQ(strip.pVertexArray[8 * 44 + 36], 1);
    EXPECT_EQ(strip.pVertexArray[8 * 44 + 40], 255);
    ASSERT_EQ(pReference->boneCount, 2);
    EXPECT_EQ(pReference->pBoneArray[1].boneNameHash, strcrc32("Tip"));
    EXPECT_EQ(pReference->pBoneArray[1].parentBoneIndex, 0);
    EXPECT_EQ(pReference->pBoneArray[0].parentBoneIndex, -1);
    EXPECT_EQ(pReference->pBoneArray[1].boneTransform.t.y, 2.0f);
    EXPECT_EQ(pReference->pBoneArray[1].inverseBasePose.m24, -2.0f);
    ASSERT_EQ(pReference->hardPointCount, 1);
    EXPECT_EQ(pReference->pHardPointArray[0].hardpointBoneIndex, 1);
    EXPECT_EQ(pReference->height, 4.0f);
    EXPECT_EQ(pReference->radius, 0.0f) << "skinned: the larger z extent";
    ASSERT_EQ(Def()->subMeshStateCount, 1);
    EXPECT_STREQ(Def()->pSubMeshStateArray[0].subMeshName, "strip");

    for (int version : {1, 4, 5, 8})
    {
        SCOPED_TRACE("version " + std::to_string(version));
        ASSERT_TRUE(ImportBytes(XobTestWrite(XobTestStrip(), version)));
        const DefSubMesh& again = Data()->pSubMeshArray[0];
        EXPECT_EQ(again.vertexByteCount, strip.vertexByteCount);
        EXPECT_EQ(memcmp(again.pVertexArray, strip.pVertexArray, (size_t)strip.vertexByteCount), 0);
        EXPECT_EQ(memcmp(again.pIndexArray, strip.pIndexArray, (size_t)strip.indexCount * 2), 0);
        for (int b = 0; b < 2; b++)
        {
            EXPECT_EQ(memcmp(&Data()->pBoneArray[b].boneTransform, &pReference->pBoneArray[b].boneTransform,
                             sizeof(BoneTransform)), 0);
            EXPECT_EQ(memcmp(&Data()->pBoneArray[b].boneBounds, &pReference->pBoneArray[b].boneBounds, sizeof(BBox)), 0);
        }
        EXPECT_EQ(memcmp(&Data()->meshBounds, &pReference->meshBounds, sizeof(BBox)), 0);
    }
    DefinitionDelete(pReference, gpDefStructureImportDataDefMap);
}

TEST_F(StructureImportTest, TheSourceTypeComesFromTheExtension)
{
    std::vector<uint8_t> bytes = XobTestWrite(XobTestStrip(), 9);
    WriteFile("res/strip/upper.XOB", std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(Import("upper.XOB"));
    struct Case
    {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"mesh.fbx", "FBX structures cannot be imported"},
        {"mesh.obj", "unknown structure type '"},
        {"not-a-mesh.xob", "structure import failed to open '"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(std::string("res/strip/") + c.name, "solid");
        DebugOutputCapture output;
        EXPECT_FALSE(Import(c.name));
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
    }
    EXPECT_EQ(Data()->subMeshCount, 1) << "a failed import keeps what was there";
}

TEST_F(StructureImportTest, ContentsAnExporterWouldNotWriteAreRefused)
{
    struct Case
    {
        const char* label;
        std::function<void(XobTestMesh*)> breakIt;
    };
    const Case cases[] = {
        {"a parent after its child", [](XobTestMesh* m) { m->bones[0].parent = 1; }},
        {"a bone its own parent", [](XobTestMesh* m) { m->bones[1].parent = 1; }},
        {"a scaled bone", [](XobTestMesh* m) { m->bones[1].dim = Vec3{1.5f, 1, 1}; }},
        {"an influence index past the influences", [](XobTestMesh* m) { m->subObjects[0].vertices[3].influence = 3; }},
        {"a negative influence index", [](XobTestMesh* m) { m->subObjects[0].vertices[3].influence = -1; }},
        {"a bone byte past the bones", [](XobTestMesh* m) { m->influences[1].bones[1] = 2; }},
        {"an index past the vertices", [](XobTestMesh* m) { m->subObjects[0].indices[5] = 10; }},
        {"indices not whole triangles", [](XobTestMesh* m) { m->subObjects[0].indices.pop_back(); }},
        {"a texture name no asset can have", [](XobTestMesh* m) { m->subObjects[0].texture = "a:b.tga"; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        XobTestMesh mesh = XobTestStrip();
        c.breakIt(&mesh);
        DebugOutputCapture output;
        EXPECT_FALSE(ImportBytes(XobTestWrite(mesh, 9)));
        EXPECT_NE(output.Text().find("structure reimport failed to read '"), std::string::npos) << output.Text();
    }
    // A vertex without texture coordinates.
    std::vector<uint8_t> bytes = XobTestWrite(XobTestStrip(), 9);
    bytes[616 + 3372 + 28] = 0;
    DebugOutputCapture output;
    EXPECT_FALSE(ImportBytes(bytes));
    EXPECT_NE(output.Text().find("without texture coordinates"), std::string::npos);
    EXPECT_EQ(Data(), nullptr);
}

TEST_F(StructureImportTest, WeightsAreHeldToZeroToOne)
{
    XobTestMesh mesh = XobTestStrip();
    mesh.influences[0] = XobTestInfluence{{0, 1, 0, 1}, {1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f}};
    ASSERT_TRUE(ImportBytes(XobTestWrite(mesh, 9)));
    const uint8_t* pWeights = Data()->pSubMeshArray[0].pVertexArray + 40;
    EXPECT_EQ(pWeights[0], 255);
    EXPECT_EQ(pWeights[1], 0);
    EXPECT_EQ(pWeights[2], 0);
    EXPECT_EQ(pWeights[3], 127);
}

TEST_F(StructureImportTest, BonesWithoutInfluencesImportUnskinnedWithTheirBox)
{
    XobTestMesh mesh = XobTestStrip();
    mesh.influences.clear();
    mesh.subObjects[0].texture = "";
    mesh.subObjects[0].vertices[0].position = Vec3{-1, 0, -2};
    mesh.subObjects[0].vertices[9].position = Vec3{1, 4, 2};
    ASSERT_TRUE(ImportBytes(XobTestWrite(mesh, 9)));
    EXPECT_EQ(Data()->boneCount, 0);
    EXPECT_EQ(Data()->pSubMeshArray[0].vertexFormat, 4);
    EXPECT_EQ(Data()->pSubMeshArray[0].vertexByteCount, 360);
    EXPECT_EQ(AssetGetPath(Data()->pSubMeshArray[0].assetMaterial), "sys/notex.material");
    EXPECT_EQ(Data()->height, 4.0f);
    EXPECT_FLOAT_EQ(Data()->radius, 3.0f);
    EXPECT_EQ(Data()->hardPointCount, 1);
}

TEST_F(StructureImportTest, SkinnedSizesAndBoneBounds)
{
    XobTestMesh mesh = XobTestStrip();
    mesh.subObjects[0].vertices[0].position.z = -0.5f;
    mesh.subObjects[0].vertices[1].position.z = 0.3f;
    // Weight bytes 49 and 50 on the tip for two vertices of the root's rows.
    mesh.influences.push_back(XobTestInfluence{{0, 1, 0, 0}, {0.8f, 0.193f, 0, 0}});
    mesh.influences.push_back(XobTestInfluence{{0, 1, 0, 0}, {0.8f, 0.197f, 0, 0}});
    mesh.subObjects[0].vertices[2].influence = 3;
    mesh.subObjects[0].vertices[2].position.x = -1.0f;
    mesh.subObjects[0].vertices[3].influence = 4;
    ASSERT_TRUE(ImportBytes(XobTestWrite(mesh, 9)));
    EXPECT_FLOAT_EQ(Data()->radius, 0.5f);
    const uint8_t* pVertices = Data()->pSubMeshArray[0].pVertexArray;
    EXPECT_EQ(pVertices[2 * 44 + 41], 49);
    EXPECT_EQ(pVertices[3 * 44 + 41], 50);
    // The tip's box, in its own space (2 below): down to the vertex of weight 50 at (0.5, 1), not
    // out to the one of weight 49 at (-1, 1).
    BBox tip = Data()->pBoneArray[1].boneBounds;
    EXPECT_EQ(tip.p0.x, 0.0f);
    EXPECT_EQ(tip.p0.y, -1.0f);
    EXPECT_EQ(tip.p1.x, 0.5f);
    EXPECT_EQ(tip.p1.y, 2.0f);
}

TEST_F(StructureImportTest, TheDefaultAnimationsFirstFrameBoundsTheSkin)
{
    AddBend();
    ASSERT_TRUE(ImportBytes(XobTestWrite(XobTestStrip(), 9)));
    // The tip is turned toward -x in frame 0: its end at (-2, 2) and (-2, 2.5).
    EXPECT_NEAR(Data()->skinnedBounds.p0.x, -2.0f, 0.01f);
    EXPECT_NEAR(Data()->skinnedBounds.p1.y, 2.5f, 0.01f);
    EXPECT_EQ(Data()->meshBounds.p1.y, 4.0f);
}

TEST_F(StructureImportTest, OverridesSurviveOnlyUnderTheSameName)
{
    XobTestMesh mesh = XobTestStrip();
    mesh.subObjects.push_back(mesh.subObjects[0]);
    mesh.subObjects[1].name = "second";
    ASSERT_TRUE(ImportBytes(XobTestWrite(mesh, 9)));
    ASSERT_EQ(Def()->subMeshStateCount, 2);
    for (int i = 0; i < 2; i++)
        AttribMapSetInt(&gMaterialAttribTable, &Def()->pSubMeshStateArray[i].overrideMaterialParams.paramMap,
                        MATERIAL_ATTRIB_CULL_MODE, 3);
    mesh.subObjects[1].name = "renamed";
    ASSERT_TRUE(ImportBytes(XobTestWrite(mesh, 9)));
    ASSERT_EQ(Def()->subMeshStateCount, 2);
    EXPECT_TRUE(AttribMapHasTag(&Def()->pSubMeshStateArray[0].overrideMaterialParams.paramMap, MATERIAL_ATTRIB_CULL_MODE));
    EXPECT_STREQ(Def()->pSubMeshStateArray[1].subMeshName, "renamed");
    EXPECT_FALSE(AttribMapHasTag(&Def()->pSubMeshStateArray[1].overrideMaterialParams.paramMap, MATERIAL_ATTRIB_CULL_MODE));
}

TEST_F(StructureImportTest, StructureFilesGiveUnskinnedSubMeshes)
{
    WriteFile("res/strip/plate.xstructure",
              "<DefXStructFile><pSubMeshArray><subMeshName>plate</subMeshName>"
              "<pVertexArray><p>0 0 0</p><c>1 0 0 1</c></pVertexArray>"
              "<pVertexArray><p>2 0 0</p></pVertexArray>"
              "<pVertexArray><p>0 3 0</p></pVertexArray>"
              "<pIndexArray>0</pIndexArray><pIndexArray>1</pIndexArray><pIndexArray>2</pIndexArray>"
              "</pSubMeshArray></DefXStructFile>");
    ASSERT_TRUE(Import("plate.xstructure"));
    const DefSubMesh& plate = Data()->pSubMeshArray[0];
    EXPECT_STREQ(plate.subMeshName, "plate");
    EXPECT_EQ(plate.vertexFormat, 4);
    EXPECT_EQ(plate.vertexCount, 3);
    EXPECT_EQ(plate.indexCount, 3);
    uint32_t color;
    memcpy(&color, plate.pVertexArray + 24, 4);
    EXPECT_EQ(color, 0xFFFF0000u);
    EXPECT_EQ(AttribMapGetInt(&gMaterialAttribTable, &plate.importMaterialParams.paramMap, MATERIAL_ATTRIB_CULL_MODE), 1);
    EXPECT_EQ(AssetGetPath(plate.assetMaterial), "sys/notex.material");
    EXPECT_EQ(Data()->height, 3.0f);
}

struct TextVertex
{
    Vec3 p;
    Vec3 n;
    uint32_t color;
    float u, v;
};

// The extruded text's vertices and triangles, and what they enclose.
class TextMeshTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        mpData = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    }

    void TearDown() override
    {
        DefinitionDelete(mpData, gpDefStructureImportDataDefMap);
        AssetFixture::TearDown();
    }

    TextVertex Vertex(int i) const
    {
        TextVertex v;
        memcpy(&v, mpData->pSubMeshArray[0].pVertexArray + (size_t)i * sizeof(TextVertex), sizeof(v));
        return v;
    }

    // Area of the triangles facing +z at the front (z = 0.2), and whether one covers (x, y).
    double FrontArea(float coverX = NAN, float coverY = NAN, bool* pCovered = nullptr) const
    {
        const DefSubMesh& mesh = mpData->pSubMeshArray[0];
        double area = 0.0;
        for (int t = 0; t < mesh.indexCount; t += 3)
        {
            TextVertex a = Vertex((uint16_t)mesh.pIndexArray[t]), b = Vertex((uint16_t)mesh.pIndexArray[t + 1]),
                       c = Vertex((uint16_t)mesh.pIndexArray[t + 2]);
            if (a.n.z != 1.0f)
                continue;
            double cross = (double)(b.p.x - a.p.x) * (c.p.y - a.p.y) - (double)(b.p.y - a.p.y) * (c.p.x - a.p.x);
            area += cross / 2.0;
            double d1 = (double)(coverX - a.p.x) * (b.p.y - a.p.y) - (double)(coverY - a.p.y) * (b.p.x - a.p.x);
            double d2 = (double)(coverX - b.p.x) * (c.p.y - b.p.y) - (double)(coverY - b.p.y) * (c.p.x - b.p.x);
            double d3 = (double)(coverX - c.p.x) * (a.p.y - c.p.y) - (double)(coverY - c.p.y) * (a.p.x - c.p.x);
            if (pCovered != nullptr && ((d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0)))
                *pCovered = true;
        }
        return area;
    }

    DefStructureImportData* mpData = nullptr;
};

TEST_F(TextMeshTest, ALetterIsAWhiteSolidCentredOnXAndZ)
{
    ASSERT_TRUE(XStructureImportTextString("I", mpData));
    ASSERT_EQ(mpData->subMeshCount, 1);
    const DefSubMesh& mesh = mpData->pSubMeshArray[0];
    EXPECT_STREQ(mesh.subMeshName, "I");
    EXPECT_EQ(mesh.vertexFormat, 4);
    EXPECT_EQ(mesh.vertexByteCount, mesh.vertexCount * 36);
    EXPECT_EQ(mesh.indexCount % 3, 0);
    EXPECT_EQ(AssetGetPath(mesh.assetMaterial), "sys/notex.material");
    EXPECT_EQ(AttribMapGetInt(&gMaterialAttribTable, &mesh.importMaterialParams.paramMap, MATERIAL_ATTRIB_CULL_MODE), 1);
    const BBox& box = mpData->meshBounds;
    EXPECT_FLOAT_EQ(box.p0.z, -0.2f);
    EXPECT_FLOAT_EQ(box.p1.z, 0.2f);
    // Half the largest x went: what is left right of 0 is that half.
    EXPECT_GT(box.p0.x, -box.p1.x);
    EXPECT_LT(box.p0.x, 0.0f);
    // A capital stands on the baseline, under an em.
    EXPECT_NEAR(box.p0.y, 0.0f, 1e-4f);
    EXPECT_GT(box.p1.y, 0.6f);
    EXPECT_LT(box.p1.y, 0.8f);
    EXPECT_FLOAT_EQ(mpData->height, box.p1.y);
    for (int i = 0; i < mesh.vertexCount; i++)
    {
        TextVertex v = Vertex(i);
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
    // The I is one bar: its front fills its box.
    EXPECT_NEAR(FrontArea(), (box.p1.x - box.p0.x) * (box.p1.y - box.p0.y), 1e-3);
}

TEST_F(TextMeshTest, EveryFaceTurnsAwayFromTheInside)
{
    ASSERT_TRUE(XStructureImportTextString("Ob", mpData));
    const DefSubMesh& mesh = mpData->pSubMeshArray[0];
    const BBox& box = mpData->meshBounds;
    int sides = 0;
    for (int t = 0; t < mesh.indexCount; t += 3)
    {
        TextVertex a = Vertex((uint16_t)mesh.pIndexArray[t]), b = Vertex((uint16_t)mesh.pIndexArray[t + 1]),
                   c = Vertex((uint16_t)mesh.pIndexArray[t + 2]);
        Vec3 u = {b.p.x - a.p.x, b.p.y - a.p.y, b.p.z - a.p.z}, w = {c.p.x - a.p.x, c.p.y - a.p.y, c.p.z - a.p.z};
        Vec3 cross = {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        EXPECT_GE(cross.x * a.n.x + cross.y * a.n.y + cross.z * a.n.z, 0.0f) << "triangle " << t / 3;
        EXPECT_NEAR(a.n.x * a.n.x + a.n.y * a.n.y + a.n.z * a.n.z, 1.0f, 1e-4f);
        if (a.n.z == 0.0f)
        {
            sides++;
            // A side at the left edge of the O faces left.
            if (a.p.x == box.p0.x && b.p.x == box.p0.x)
            {
                EXPECT_LT(a.n.x, -0.9f);
            }
        }
        else
        {
            EXPECT_FLOAT_EQ(a.p.z, a.n.z * 0.2f);
        }
    }
    EXPECT_GT(sides, 0);
}

TEST_F(TextMeshTest, HolesStayOpenAndLettersFollowOneAnother)
{
    ASSERT_TRUE(XStructureImportTextString("I", mpData));
    double one = FrontArea();
    DefinitionDelete(mpData, gpDefStructureImportDataDefMap);
    mpData = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    ASSERT_TRUE(XStructureImportTextString("II", mpData));
    EXPECT_NEAR(FrontArea(), 2.0 * one, 1e-4);
    EXPECT_GT(mpData->meshBounds.p1.x - mpData->meshBounds.p0.x, 0.3f);

    DefinitionDelete(mpData, gpDefStructureImportDataDefMap);
    mpData = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    ASSERT_TRUE(XStructureImportTextString("O", mpData));
    const BBox& box = mpData->meshBounds;
    bool covered = false;
    double area = FrontArea((box.p0.x + box.p1.x) / 2, (box.p0.y + box.p1.y) / 2, &covered);
    EXPECT_FALSE(covered);
    EXPECT_GT(area, 0.1 * (box.p1.x - box.p0.x) * (box.p1.y - box.p0.y));
    EXPECT_LT(area, 0.6 * (box.p1.x - box.p0.x) * (box.p1.y - box.p0.y));
}

TEST_F(TextMeshTest, TextThatMakesNoMeshFailsWithAMessage)
{
    const std::string longText(2000, 'O');
    const struct
    {
        const char* label;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"past 16-bit indices", longText.c_str()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture capture;
        EXPECT_FALSE(XStructureImportTextString(c.text, mpData));
        EXPECT_TRUE(capture.Text().find("no text mesh") != std::string::npos) << capture.Text();
    }
}

} // namespace
