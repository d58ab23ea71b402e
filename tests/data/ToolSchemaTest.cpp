// The tool file schemas: defaults of new records, and settings files read, copied and written.
#include "DataFixture.h"
#include "core/XMemory.h"
#include "data/AtlasMakerSchema.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefParseWrite.h"
#include "data/DefXML.h"
#include "data/FontMakerSchema.h"
#include "data/XStructFileSchema.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Read turns XML text into a parse tree and then a definition; Values goes the other way and
// flattens the tree to one string, so a test can compare a whole definition at once.
class ToolSchemaTest : public DataFixture
{
protected:
    // The definition a text gives, with its parse tree freed.
    void* Read(const DefMap* pDefMap, const char* text)
    {
        DefParseTree* pTree = DefXMLReadParseTreeFromMemory(pDefMap, text);
        EXPECT_NE(pTree, nullptr);
        void* pDefinition = DefinitionNewFromParseTree(pTree, pDefMap);
        // The tree goes before the caller sees the definition, so the texts the tests compare
        // afterwards can't be ones that lived in the tree.
        DefParseTreeDestroy(pTree);
        return pDefinition;
    }

    // The item values of a definition's text form, in order.
    static std::string Values(const void* pDefinition, const DefMap* pDefMap)
    {
        DefParseTree* pTree = DefParseTreeNewFromDefinition(pDefinition, pDefMap);
        std::string values = ValuesOf(pTree);
        DefParseTreeDestroy(pTree);
        return values;
    }

    // Ends each item with ";" and puts a sub-tree in brackets by calling itself. An empty value
    // still leaves its ";", so the string also shows how many items there are: a page named
    // "fonts" without rules gives "[fonts;];" in its parent's list.
    static std::string ValuesOf(const DefParseTree* pTree)
    {
        std::string values;
        for (XListNode<DefParseItem*>* pNode = pTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        {
            const DefParseItem* pItem = pNode->mValue;
            values += pItem->pSubTree != nullptr ? "[" + ValuesOf(pItem->pSubTree) + "]" : pItem->value.CStr();
            values += ";";
        }
        return values;
    }
};

TEST_F(ToolSchemaTest, NewRecordsTakeTheirDefaults)
{
    DefFontMaker* pFontMaker = (DefFontMaker*)DefinitionNew(gpDefFontMakerDefMap);
    EXPECT_STREQ(pFontMaker->fontTypefaceName, "");
    EXPECT_EQ(pFontMaker->fontLayerCount, 0);
    EXPECT_EQ(pFontMaker->pFontLayers, nullptr);
    EXPECT_FALSE(pFontMaker->generateNoOutline || pFontMaker->usePhotoshopPointSize || pFontMaker->italic);
    DefinitionDelete(pFontMaker, gpDefFontMakerDefMap);

    DefFontMakerLayer* pLayer = (DefFontMakerLayer*)DefinitionNew(gpDefFontMakerLayerDefMap);
    // A layer whose format nobody sets holds 10, while ARGB8888 reads as 1 in the next test. That
    // difference lets the next test tell a format that was read from one left at its default.
    EXPECT_EQ(pLayer->generatedTextureFormat, 10);
    EXPECT_FALSE(pLayer->generateWithEdges);
    const ColorRgbaI white = {255, 255, 255, 255};
    EXPECT_EQ(memcmp(&pLayer->generateColor, &white, sizeof(white)), 0);
    DefinitionDelete(pLayer, gpDefFontMakerLayerDefMap);

    DefXStructFileVertex* pVertex = (DefXStructFileVertex*)DefinitionNew(gpDefXStructFileVertexDefMap);
    // A vertex colour is white as floats of 1.0, where the font layer's colour above is white as
    // integers of 255. The position, normal and texture coordinates start at zero.
    EXPECT_TRUE(pVertex->c.r == 1.0f && pVertex->c.g == 1.0f && pVertex->c.b == 1.0f && pVertex->c.a == 1.0f);
    EXPECT_TRUE(pVertex->p.x == 0.0f && pVertex->p.y == 0.0f && pVertex->p.z == 0.0f);
    EXPECT_TRUE(pVertex->n.x == 0.0f && pVertex->n.y == 0.0f && pVertex->n.z == 0.0f);
    EXPECT_TRUE(pVertex->u.x == 0.0f && pVertex->u.y == 0.0f);
    DefinitionDelete(pVertex, gpDefXStructFileVertexDefMap);
}

TEST_F(ToolSchemaTest, FontMakerSettingsReadTheirLayersByFormatName)
{
    // Each pFontLayers element adds one item to the array. The second one is empty on purpose: it
    // must still count as a layer and take every value from the defaults.
    DefFontMaker* pFontMaker = (DefFontMaker*)Read(gpDefFontMakerDefMap,
                                                   "<DefFontMaker>\n"
                                                   "  <fontTypefaceName>DejaVu Sans</fontTypefaceName>\n"
                                                   "  <fontPoints>18</fontPoints>\n"
                                                   "  <italic>1</italic>\n"
                                                   "  <pFontLayers><generatedTextureFormat>ARGB8888</generatedTextureFormat>"
                                                   "<generatedStrokeSize>2</generatedStrokeSize></pFontLayers>\n"
                                                   "  <pFontLayers></pFontLayers>\n"
                                                   "</DefFontMaker>\n");
    EXPECT_STREQ(pFontMaker->fontTypefaceName, "DejaVu Sans");
    EXPECT_EQ(pFontMaker->fontPoints, 18);
    EXPECT_TRUE(pFontMaker->italic);
    // Stops the test on a wrong count, because the lines below index both layers.
    ASSERT_EQ(pFontMaker->fontLayerCount, 2);
    EXPECT_EQ(pFontMaker->pFontLayers[0].generatedTextureFormat, 1);
    EXPECT_EQ(pFontMaker->pFontLayers[0].generatedStrokeSize, 2);
    EXPECT_EQ(pFontMaker->pFontLayers[1].generatedTextureFormat, 10);
    EXPECT_EQ(pFontMaker->pFontLayers[1].generateColor.a, 255);
    DefinitionDelete(pFontMaker, gpDefFontMakerDefMap);
}

// A rule element that nothing has set yet holds "": copying, writing and freeing a page with
// one must not meet a null text.
TEST_F(ToolSchemaTest, NewRuleElementsHoldAnEmptyText)
{
    DefAtlasMakerPage* pPage = (DefAtlasMakerPage*)DefinitionNew(gpDefAtlasMakerPageDefMap);
    // The field is taken by position, and the name check below guards that position: if the page's
    // fields were reordered, the test would stop there instead of filling the rules with another
    // field's defaults.
    const DefField* pRules = &gpDefAtlasMakerPageDefMap->pFields[1];
    ASSERT_STREQ(pRules->fieldName, "pFileMatch");
    // The count and the array are set by hand and must agree, since the copy and the text form
    // below go by the two rules they describe. The array starts as null pointers, which the loop
    // then replaces with the field's default text.
    pPage->fileMatchCount = 2;
    pPage->pFileMatch = (const char**)XMallocZero(2 * (int)sizeof(const char*));
    for (int i = 0; i < 2; i++)
        DefinitionFillArrayItemWithDefaults(&pPage->pFileMatch[i], pRules);
    EXPECT_STREQ(pPage->pFileMatch[1], "");

    DefAtlasMakerPage* pCopy = (DefAtlasMakerPage*)DefinitionDuplicate(pPage, gpDefAtlasMakerPageDefMap);
    EXPECT_STREQ(pCopy->pFileMatch[0], "");
    // Three empty values: the page name and the two rules. A dropped rule would leave only two
    // semicolons.
    EXPECT_EQ(Values(pCopy, gpDefAtlasMakerPageDefMap), ";;;");
    DefinitionDelete(pCopy, gpDefAtlasMakerPageDefMap);
    DefinitionDelete(pPage, gpDefAtlasMakerPageDefMap);
}

TEST_F(ToolSchemaTest, AtlasMakerSettingsSurviveATextRoundTrip)
{
    const char* text = "<DefAtlasMaker>\n"
                       "  <pAtlasPages>\n"
                       "    <pageName>ui</pageName>\n"
                       "    <pFileMatch>res/ui/*.texture</pFileMatch>\n"
                       "    <pFileMatch>!256</pFileMatch>\n"
                       "  </pAtlasPages>\n"
                       "  <pAtlasPages><pageName>fonts</pageName></pAtlasPages>\n"
                       "</DefAtlasMaker>\n";
    DefAtlasMaker* pAtlasMaker = (DefAtlasMaker*)Read(gpDefAtlasMakerDefMap, text);
    ASSERT_EQ(pAtlasMaker->atlasPageCount, 2);
    ASSERT_EQ(pAtlasMaker->pAtlasPages[0].fileMatchCount, 2);
    EXPECT_STREQ(pAtlasMaker->pAtlasPages[0].pFileMatch[1], "!256");
    // The second page has no pFileMatch element, so its count stays 0 and its text form below
    // holds nothing but the name.
    EXPECT_EQ(pAtlasMaker->pAtlasPages[1].fileMatchCount, 0);
    std::string values = Values(pAtlasMaker, gpDefAtlasMakerDefMap);
    EXPECT_EQ(values, "[ui;res/ui/*.texture;!256;];[fonts;];");
    DefinitionDelete(pAtlasMaker, gpDefAtlasMakerDefMap);
}

TEST_F(ToolSchemaTest, StructureFilesKeepTheirPlainNames)
{
    // Arrays nest here: a sub-mesh holds its own vertices and indices, each built from repeated
    // elements. The vertex gives only its position, "1 2 3", which fills x, y and z in that order.
    DefXStructFile* pFile = (DefXStructFile*)Read(gpDefXStructFileDefMap,
                                                  "<DefXStructFile>\n"
                                                  "  <pSubMeshArray><subMeshName>hull</subMeshName>"
                                                  "<pVertexArray><p>1 2 3</p></pVertexArray>"
                                                  "<pIndexArray>0</pIndexArray><pIndexArray>-1</pIndexArray>"
                                                  "<textureDiffuse>hull.png</textureDiffuse></pSubMeshArray>\n"
                                                  "  <pBoneArray><boneName>arm</boneName><parentBoneName>body</parentBoneName></pBoneArray>\n"
                                                  "  <pHardPointArray><hardpointName>hand</hardpointName></pHardPointArray>\n"
                                                  "</DefXStructFile>\n");
    ASSERT_EQ(pFile->subMeshCount, 1);
    const DefXStructFileSubMesh& subMesh = pFile->pSubMeshArray[0];
    ASSERT_EQ(subMesh.vertexCount, 1);
    EXPECT_EQ(subMesh.pVertexArray[0].p.z, 3.0f);
    // The text names no colour for the vertex, so its alpha is the schema's default of 1.
    EXPECT_EQ(subMesh.pVertexArray[0].c.a, 1.0f);
    ASSERT_EQ(subMesh.indexCount, 2);
    // Indices are signed: -1 must come back as -1 and not as a large positive number.
    EXPECT_EQ(subMesh.pIndexArray[1], -1);
    EXPECT_STREQ(subMesh.textureDiffuse, "hull.png");
    ASSERT_EQ(pFile->boneCount, 1);
    EXPECT_STREQ(pFile->pBoneArray[0].parentBoneName, "body");
    ASSERT_EQ(pFile->hardPointCount, 1);
    EXPECT_STREQ(pFile->pHardPointArray[0].hardpointName, "hand");
    // A text the file leaves out reads as "" and not as null, so it can be compared without a
    // check.
    EXPECT_STREQ(pFile->pHardPointArray[0].hardpointBoneName, "");
    DefinitionDelete(pFile, gpDefXStructFileDefMap);
}

TEST_F(ToolSchemaTest, ToolSchemasAreNoAssetTypes)
{
    for (const DefMap* pDefMap : {gpDefAtlasMakerDefMap, gpDefFontMakerDefMap, gpDefXStructFileDefMap})
    {
        SCOPED_TRACE(pDefMap->name);
        EXPECT_EQ(pDefMap->assetType, 0);
        // Having no asset type doesn't hide a schema from the lookup by name: the same map must
        // come back, not a copy.
        EXPECT_EQ(DefMapFromTypeString(pDefMap->name), pDefMap);
    }
    // Twelve values of four bytes: three for the position, three for the normal, two for the
    // texture coordinates and four for the colour. The next check holds the schema's idea of a
    // layer's size to the size the compiler gives the struct.
    EXPECT_EQ(sizeof(DefXStructFileVertex), 48u);
    EXPECT_EQ(sizeof(DefFontMakerLayer), (size_t)DefinitionGetSize(gpDefFontMakerLayerDefMap));
}

} // namespace
