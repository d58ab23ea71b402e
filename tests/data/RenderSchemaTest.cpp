// The render, world and palette asset schemas: defaults of new records and what the text form
// and the layout hash leave out.
#include "DataFixture.h"
#include "data/AnimSchema.h"
#include "data/DefLayoutHash.h"
#include "data/DefParse.h"
#include "data/DefParseWrite.h"
#include "data/LightSchema.h"
#include "data/MaterialSchema.h"
#include "data/PaletteSchema.h"
#include "data/ShaderSchema.h"
#include "data/StructureSchema.h"
#include "data/WorldSchema.h"
#include "core/XCrc.h"

#include <gtest/gtest.h>

namespace
{

class RenderSchemaTest : public DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        DefinitionSetAssetResolver(nullptr);
    }
};

TEST_F(RenderSchemaTest, NewRecordsTakeTheirDefaults)
{
    DefMarker* pMarker = (DefMarker*)DefinitionNew(gpDefMarkerDefMap);
    EXPECT_EQ(pMarker->scale, 1.0f);
    EXPECT_EQ(pMarker->markerType, 1);
    EXPECT_STREQ(pMarker->markerName, "");
    EXPECT_EQ(pMarker->markerNameHash, strcrc32(""));
    EXPECT_EQ(pMarker->assetLight, nullptr);
    EXPECT_EQ(pMarker->pLightParams, nullptr);
    DefinitionDelete(pMarker, gpDefMarkerDefMap);

    Structure* pStructure = (Structure*)DefinitionNew(gpStructureDefMap);
    EXPECT_EQ(pStructure->scale, 1.0f);
    EXPECT_EQ(pStructure->filterGroup, 0);
    EXPECT_EQ(pStructure->pStructureImportData, nullptr);
    DefinitionDelete(pStructure, gpStructureDefMap);

    Animation* pAnimation = (Animation*)DefinitionNew(gpAnimationDefMap);
    EXPECT_EQ(pAnimation->framesPerSecond, 30.0f);
    DefinitionDelete(pAnimation, gpAnimationDefMap);
}

TEST_F(RenderSchemaTest, MaterialTagsOfShaderConstantsStayOutOfTheLayoutHash)
{
    uint32_t before = DefCalcLayoutHash(gpShaderDefMap);
    DefField* pTag = &gpDefShaderConstantDefMap->pFields[2];
    ASSERT_STREQ(pTag->fieldName, "materialTag");
    const AttribTable* pTable = pTag->itemInfo.pAttribTable;
    pTag->itemInfo.pAttribTable = &gLightAttribTable;
    EXPECT_EQ(DefCalcLayoutHash(gpShaderDefMap), before);
    pTag->itemInfo.pAttribTable = pTable;
    DefField* pIndex = &gpDefShaderConstantDefMap->pFields[0];
    pIndex->fieldName = "renamed";
    EXPECT_NE(DefCalcLayoutHash(gpShaderDefMap), before);
    pIndex->fieldName = "registerIndex";
}

TEST_F(RenderSchemaTest, BinaryOnlyImportDataIsNotWrittenAsText)
{
    Shader* pShader = (Shader*)DefinitionNew(gpShaderDefMap);
    pShader->shaders[0].profile = 1;
    pShader->shaders[0].pShaderImportData = (DefShaderImportData*)DefinitionNew(gpDefShaderImportDataDefMap);
    DefParseTree* pTree = DefParseTreeNewFromDefinition(pShader, gpShaderDefMap);
    std::string text;
    for (XListNode<DefParseItem*>* pNode = pTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        text += pNode->mValue->name.CStr();
    EXPECT_EQ(text.find("pShaderImportData"), std::string::npos);
    DefParseTreeDestroy(pTree);
    DefinitionDelete(pShader, gpShaderDefMap);
}

TEST_F(RenderSchemaTest, RecordSizesFollowTheirFields)
{
    struct Case
    {
        const DefMap* pDefMap;
        size_t size;
    } cases[] = {
        {gpMaterialDefMap, sizeof(Material)},   {gpShaderDefMap, sizeof(Shader)},
        {gpWorldDefMap, sizeof(World)},         {gpMarkerSetDefMap, sizeof(MarkerSet)},
        {gpLightDefMap, sizeof(Light)},         {gpStructureDefMap, sizeof(Structure)},
        {gpAnimationDefMap, sizeof(Animation)}, {gpPaletteDefMap, sizeof(Palette)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pDefMap->name);
        EXPECT_EQ((size_t)DefinitionGetSize(c.pDefMap), c.size);
        EXPECT_NE(c.pDefMap->assetType, 0);
    }
    EXPECT_EQ(sizeof(DefShaderConstant), 12u);
}

} // namespace
