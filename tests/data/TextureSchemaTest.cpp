/*
 * Creates texture records through their schemas and checks the defaults they start with, then
 * compares the schema entries with the C++ structs. An enum default is compared by its name, which
 * comes from the field's own enum table, so the checks don't depend on the numbers behind the
 * names. Each record is freed through the same map that made it.
 */
#include "data/TextureSchema.h"

#include "DataFixture.h"
#include "core/EnumTable.h"
#include "data/AssetType.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class TextureSchemaTest : public DataFixture
{
};

std::string NameOf(const DefMap* pDefMap, const void* pDefinition, size_t offset)
{
    // The field is found by its byte offset in the struct, and the value there is read as a 32-bit
    // integer. The offset must be that of an enum field, since its table is used without a check.
    const DefField* pField = DefFindField(pDefMap, (int32_t)offset);
    return EnumTableGetName(pField->itemInfo.pEnumTable, *(const int32_t*)((const char*)pDefinition + offset));
}

TEST_F(TextureSchemaTest, ImportDataAndImportSettingsDefaultDifferently)
{
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    EXPECT_EQ(NameOf(gpDefTextureImportDataDefMap, pData, offsetof(DefTextureImportData, texFormat)), "ARGB8888");
    EXPECT_EQ(NameOf(gpDefTextureImportDataDefMap, pData, offsetof(DefTextureImportData, mipMapGeneration)),
              "FromFile");
    EXPECT_EQ(NameOf(gpDefTextureImportDataDefMap, pData, offsetof(DefTextureImportData, textureType)), "Image");
    EXPECT_EQ(pData->atlasTexture, nullptr);
    EXPECT_EQ(pData->pImages, nullptr);
    DefinitionDelete(pData, gpDefTextureImportDataDefMap);

    // The import spec starts with an UNKNOWN format where the import data starts with ARGB8888;
    // both start with mipmaps taken from the file.
    DefTextureXMLImportSpec* pSpec = (DefTextureXMLImportSpec*)DefinitionNew(gpDefTextureXMLImportSpecDefMap);
    EXPECT_EQ(NameOf(gpDefTextureXMLImportSpecDefMap, pSpec, offsetof(DefTextureXMLImportSpec, textureFormat)),
              "UNKNOWN");
    EXPECT_EQ(NameOf(gpDefTextureXMLImportSpecDefMap, pSpec, offsetof(DefTextureXMLImportSpec, mipMapGeneration)),
              "FromFile");
    EXPECT_EQ(NameOf(gpDefTextureXMLImportSpecDefMap, pSpec,
                     offsetof(DefTextureXMLImportSpec, textureStorageEncoding)),
              "UNKNOWN");
    DefinitionDelete(pSpec, gpDefTextureXMLImportSpecDefMap);
}

TEST_F(TextureSchemaTest, TextureIsItsImportDataAndRunTimeState)
{
    Texture* pTexture = (Texture*)DefinitionNew(gpTextureDefMap);
    EXPECT_EQ(pTexture->pTextureImportData, nullptr);
    EXPECT_EQ(pTexture->textureBuffer, 0);
    EXPECT_EQ(pTexture->rgbaBits, nullptr);
    DefinitionDelete(pTexture, gpTextureDefMap);
    EXPECT_EQ(gpTextureDefMap->version, 2);
    EXPECT_EQ(gpTextureDefMap->assetType, ASSET_TYPE_TEXTURE);
    EXPECT_EQ(gpTextureDefMap->fieldCount, 1);
    EXPECT_EQ(gpTextureDefMap->pFields[0].flags, DEF_FLAG_NO_TEXT);
    // The run-time part begins at textureBuffer, behind the single field the schema describes.
    EXPECT_EQ(gpTextureDefMap->runTimeOffset, (int32_t)offsetof(Texture, textureBuffer));
    EXPECT_EQ(gpDefTextureImageDefMap->pFields[0].flags, DEF_FLAG_HW_BUFFER);
}

} // namespace
