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
#include "core/EnumTable.h"
#include "core/XCrc.h"
#include "render/VertexFormat.h"
#include "support/AssertCapture.h"
#include "data/AssetType.h"
#include "data/AttribTable.h"

#include <gtest/gtest.h>

namespace
{

class RenderSchemaTest : public DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // The resolver is state shared between tests. Clearing it after the base set-up keeps one
        // that an earlier test installed from taking part, and asset fields such as assetLight are
        // then expected to be null.
        DefinitionSetAssetResolver(nullptr);
    }
};

TEST_F(RenderSchemaTest, NewRecordsTakeTheirDefaults)
{
    DefMarker* pMarker = (DefMarker*)DefinitionNew(gpDefMarkerDefMap);
    EXPECT_EQ(pMarker->scale, 1.0f);
    EXPECT_EQ(pMarker->markerType, 1);
    EXPECT_STREQ(pMarker->markerName, "");
    // The hash belongs to the name next to it, so even the empty default name must come with the
    // hash of an empty string.
    EXPECT_EQ(pMarker->markerNameHash, strcrc32(""));
    EXPECT_EQ(pMarker->assetLight, nullptr);
    EXPECT_EQ(pMarker->pLightParams, nullptr);
    DefinitionDelete(pMarker, gpDefMarkerDefMap);

    DefStructure* pStructure = (DefStructure*)DefinitionNew(gpStructureDefMap);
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
    // The fields are picked by index, so the name check stops the test before a reordered table
    // could make it change the wrong field.
    DefField* pTag = &gpDefShaderConstantDefMap->pFields[2];
    ASSERT_STREQ(pTag->fieldName, "materialTag");
    const AttribTable* pTable = pTag->itemInfo.pAttribTable;
    // This changes the schema that the whole program shares, so the old table has to go back
    // before anything else uses it.
    pTag->itemInfo.pAttribTable = &gLightAttribTable;
    EXPECT_EQ(DefCalcLayoutHash(gpShaderDefMap), before);
    pTag->itemInfo.pAttribTable = pTable;
    DefField* pIndex = &gpDefShaderConstantDefMap->pFields[0];
    // The counter-check: a renamed field of the constant record does change the shader hash. This
    // proves that the hash reaches these nested records, and that the equality above does not come
    // from skipping them.
    pIndex->fieldName = "renamed";
    EXPECT_NE(DefCalcLayoutHash(gpShaderDefMap), before);
    // Puts the name back, as later tests work with the same field table.
    pIndex->fieldName = "registerIndex";
}

TEST_F(RenderSchemaTest, BinaryOnlyImportDataIsNotWrittenAsText)
{
    Shader* pShader = (Shader*)DefinitionNew(gpShaderDefMap);
    pShader->shaders[0].profile = 1;
    // Gives the writer something to leave out. The data hangs on the shader record and is not
    // deleted separately by this test.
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
    // Pairs each map with the C++ type it describes, so that the size in the map cannot drift from
    // the struct. The last three records are not assets of their own, and their type is 0.
    struct Case
    {
        const DefMap* pDefMap;
        size_t size;
        int32_t assetType;
    } cases[] = {
        {gpMaterialDefMap, sizeof(Material), ASSET_TYPE_MATERIAL},
        {gpShaderDefMap, sizeof(Shader), ASSET_TYPE_SHADER},
        {gpWorldDefMap, sizeof(DefWorld), ASSET_TYPE_WORLD},
        {gpMarkerSetDefMap, sizeof(DefMarkerSet), ASSET_TYPE_MARKERSET},
        {gpLightDefMap, sizeof(DefLight), ASSET_TYPE_LIGHT},
        {gpStructureDefMap, sizeof(DefStructure), ASSET_TYPE_STRUCTURE},
        {gpAnimationDefMap, sizeof(Animation), ASSET_TYPE_ANIM},
        {gpPaletteDefMap, sizeof(Palette), ASSET_TYPE_PALETTE},
        {gpDefShaderTypeDefMap, sizeof(DefShaderType), 0},
        {gpDefAnimBoneNameDefMap, sizeof(DefAnimBoneName), 0},
        {gpDefStructureImportDataDefMap, sizeof(DefStructureImportData), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pDefMap->name);
        EXPECT_EQ((size_t)DefinitionGetSize(c.pDefMap), c.size);
        EXPECT_EQ(c.pDefMap->assetType, c.assetType);
    }
    // A literal on purpose: the table above follows sizeof and would accept a grown struct, but
    // this line fails as soon as a field is added or widened.
    EXPECT_EQ(sizeof(DefShaderConstant), 12u);
}

// Our records hold 8-byte pointers, so the Material hash differs from the one of the 32-bit
// layout (0x930382CA, checked against a mirror of that layout in DefLayoutHashTest). Pinned: a
// change of it makes every compiled material stale.
TEST_F(RenderSchemaTest, MaterialLayoutHashIsPinned)
{
    EXPECT_EQ(DefCalcLayoutHash(gpMaterialDefMap), 0xA60102D6u);
}

// The hash sees an attribute's tag, name, flags and name table, never its value type: a changed
// type needs a version bump by hand.
TEST_F(RenderSchemaTest, MaterialHashFollowsAttributesButNotTheirTypes)
{
    uint32_t before = DefCalcLayoutHash(gpMaterialDefMap);
    // The table is indexed directly by tag, so the entry at position MATERIAL_ATTRIB_ALPHA_REF
    // must be the one with that tag. The name check below confirms it before anything is changed.
    AttribField* pField = &gMaterialAttribTable.pAttribFields[MATERIAL_ATTRIB_ALPHA_REF];
    ASSERT_STREQ(pField->fieldName, "AlphaRef");
    // A copy of the whole field, so one assignment undoes whatever a step below has changed in the
    // shared table.
    AttribField saved = *pField;

    // The type name and its map change together, so the field describes a consistent float
    // attribute and still leaves the hash as it was.
    pField->typeName = "float";
    pField->pDefMap = DefMapFromTypeString("float");
    EXPECT_EQ(DefCalcLayoutHash(gpMaterialDefMap), before);
    *pField = saved;

    // The entry with a null name ends the table.
    static const EnumTableEntry otherTable[] = {{0, "Zero"}, {0, nullptr}};
    // Each function makes one kind of change: the name, the offset, or the flags together with the
    // enum table they call for. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    void (*changes[])(AttribField*) = {
        [](AttribField* p) { p->fieldName = "AlphaReference"; },
        [](AttribField* p) { p->offset = 70; },
        [](AttribField* p) { p->flags = DEF_FLAG_SYMBOL_TABLE, p->itemInfo.pEnumTable = otherTable; },
    };
    for (auto change : changes)
    {
        // The field is restored at the end of every round, so each hash differs from the first one
        // through a single change and not through a sum of them.
        change(pField);
        EXPECT_NE(DefCalcLayoutHash(gpMaterialDefMap), before);
        *pField = saved;
    }
    // This attribute has a name table already, so swapping the table leaves the flags alone and
    // shows that the table's content counts by itself.
    AttribField* pNamed = &gMaterialAttribTable.pAttribFields[MATERIAL_ATTRIB_CULL_MODE];
    const EnumTableEntry* pTable = pNamed->itemInfo.pEnumTable;
    pNamed->itemInfo.pEnumTable = otherTable;
    EXPECT_NE(DefCalcLayoutHash(gpMaterialDefMap), before);
    pNamed->itemInfo.pEnumTable = pTable;
    // Getting the first hash again proves that every change above was undone and later tests find
    // the schema as it was.
    EXPECT_EQ(DefCalcLayoutHash(gpMaterialDefMap), before);
}

// Bytes the owning modules fill at run time start zero in a copy; what the importer wrote
// outside the schema is copied.
TEST_F(RenderSchemaTest, RunTimeBytesStartZeroInCopies)
{
    Shader* pShader = (Shader*)DefinitionNew(gpShaderDefMap);
    // Values other than zero, so that a copied field would show as 7 or 3 and could not pass for a
    // cleared one.
    pShader->shaders[1].shaderBuffer = 7;
    pShader->shaders[1].constantTable.constantCount = 3;
    Shader* pCopy = (Shader*)DefinitionDuplicate(pShader, gpShaderDefMap);
    EXPECT_EQ(pCopy->shaders[1].shaderBuffer, 0u);
    EXPECT_EQ(pCopy->shaders[1].constantTable.constantCount, 0);
    DefinitionDelete(pCopy, gpShaderDefMap);
    // The count claims three constants although the test never allocated them, so it goes back to
    // zero before the record is deleted.
    pShader->shaders[1].constantTable.constantCount = 0;
    DefinitionDelete(pShader, gpShaderDefMap);

    DefAnimBoneName* pBone = (DefAnimBoneName*)DefinitionNew(gpDefAnimBoneNameDefMap);
    pBone->structBoneIndex = 4;
    DefAnimBoneName* pBoneCopy = (DefAnimBoneName*)DefinitionDuplicate(pBone, gpDefAnimBoneNameDefMap);
    EXPECT_EQ(pBoneCopy->structBoneIndex, 0);
    DefinitionDelete(pBoneCopy, gpDefAnimBoneNameDefMap);
    DefinitionDelete(pBone, gpDefAnimBoneNameDefMap);

    DefStructureImportData* pImport = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    // The opposite case: the bounds come from the import and not from run time, so the copy must
    // keep the 2.
    pImport->skinnedBounds.p1.y = 2.0f;
    DefStructureImportData* pImportCopy =
        (DefStructureImportData*)DefinitionDuplicate(pImport, gpDefStructureImportDataDefMap);
    EXPECT_EQ(pImportCopy->skinnedBounds.p1.y, 2.0f);
    DefinitionDelete(pImportCopy, gpDefStructureImportDataDefMap);
    DefinitionDelete(pImport, gpDefStructureImportDataDefMap);
}

// The bytes of a record laid out from its fields alone: each field right behind the one before,
// a built-in type by its own size.
int PackedBytes(const DefMap* pDefMap)
{
    // A map without fields is a built-in type and ends the recursion.
    if (pDefMap->pFields == nullptr)
        return DefinitionGetSize(pDefMap);
    int bytes = 0;
    for (int i = 0; i < pDefMap->fieldCount; i++)
    {
        const DefField& field = pDefMap->pFields[i];
        // The offset must equal the bytes counted so far, which exposes padding: after one 4-byte
        // field the next must start at 4, and an offset of 8 would fail. The check does not stop
        // the walk, so one run reports every gap.
        EXPECT_EQ(field.offset, bytes) << pDefMap->name << "." << field.fieldName;
        bytes += PackedBytes(field.pDefMap);
    }
    return bytes;
}

TEST_F(RenderSchemaTest, VertexLayoutSizesByIdFollowFromTheirRecords)
{
    // The ids are part of the expectation, since they are what selects a layout. The schema names
    // must match letter for letter, "Mutlitexture" included.
    struct Case
    {
        int mId;
        const char* mSchema;
        int mBytes;
    } cases[] = {
        {0, "DefVertexPosColTex", 24},         {1, "DefVertexSprite", 24},
        {2, "DefVertexMutlitextureSprite", 32}, {3, "DefVertexCompressedSprite", 16},
        {4, "DefVertexPosNormColTex", 36},     {5, "DefVertexPosNormColTexBone", 44},
        {6, "DefVertexPosCol", 16},            {7, "DefVertexPosNormTex", 32},
        {8, "DefVertexPos", 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mSchema);
        const DefMap* pLayout = VertexFormatGetDefMap(c.mId);
        EXPECT_STREQ(pLayout->name, c.mSchema);
        // The size is reached in three ways that must agree: the sum over the fields, the size
        // stored in the map and the size looked up by format id.
        EXPECT_EQ(PackedBytes(pLayout), c.mBytes);
        EXPECT_EQ(DefinitionGetSize(pLayout), c.mBytes);
        EXPECT_EQ(VertexFormatGetSize(c.mId), c.mBytes);
    }
    // The formats use ids 0 to 8, so 9 is the first one outside and must raise an assert.
    EXPECT_XASSERT(VertexFormatGetDefMap(9), "");

    // Sub-meshes name every format but the two sprite layouts.
    const DefField* pFormat = &gpDefSubMeshDefMap->pFields[1];
    ASSERT_STREQ(pFormat->fieldName, "vertexFormat");
    // A missing name comes back as an empty string, whose first character is 0. Both sides of the
    // comparison are therefore true for ids 2 and 3 and false for the others.
    for (int id = 0; id < VERTEX_FORMAT_COUNT; id++)
        EXPECT_EQ(EnumTableGetName(pFormat->itemInfo.pEnumTable, id)[0] == 0, id == 2 || id == 3) << id;
    EXPECT_STREQ(EnumTableGetName(pFormat->itemInfo.pEnumTable, 5), "Pos,Norm,Col,Tex,Bone");

    DefVertNorm* pNormal = (DefVertNorm*)DefinitionNew(gpDefVertNormDefMap);
    // The default normal is a unit vector along y. A zero vector would have no direction.
    EXPECT_TRUE(pNormal->x == 0.0f && pNormal->y == 1.0f && pNormal->z == 0.0f);
    DefinitionDelete(pNormal, gpDefVertNormDefMap);
}

} // namespace
