/*
 * Compares the asset type registry with a table of the registered types, and checks that the
 * unused numbers between them come back as empty entries while numbers outside the range assert.
 * The remaining tests read a type from a path, swap a type's operations while the registry runs,
 * and have a second schema for a type refused. The path test needs no fixture; the others take the
 * started registry from DataFixture.
 */
#include "data/AssetType.h"

#include "DataFixture.h"
#include "support/AssertCapture.h"
#include "data/DefLayoutHash.h"
#include "data/DefMap.h"

#include <gtest/gtest.h>

namespace
{

using AssetTypeTest = DataFixture;

struct TypeRow
{
    int32_t type;
    const char* extension;
    const char* schema;
};

// The palette's extension is empty, so no path can name that type: "res/x.palette" reads as
// ASSET_TYPE_INVALID further down.
const TypeRow kRegistered[] = {
    {ASSET_TYPE_STRUCTURE, "structure", "Structure"}, {ASSET_TYPE_TEXTURE, "texture", "Texture"},
    {ASSET_TYPE_SHADER, "shader", "Shader"},          {ASSET_TYPE_MATERIAL, "material", "Material"},
    {ASSET_TYPE_LIGHT, "light", "Light"},             {ASSET_TYPE_WORLD, "world", "World"},
    {ASSET_TYPE_MARKERSET, "markerset", "MarkerSet"}, {ASSET_TYPE_ANIM, "anim", "Animation"},
    {ASSET_TYPE_FONT, "font", "Font"},                {ASSET_TYPE_SOUND, "sound", "Sound"},
    {ASSET_TYPE_PALETTE, "", "Palette"},              {ASSET_TYPE_FLANIM, "flanim", "Flanim"},
    {ASSET_TYPE_PARTICLE, "particle", "Particle"},
};

TEST_F(AssetTypeTest, EveryRegisteredTypeHasItsExtensionSchemaAndLayoutHash)
{
    for (const TypeRow& row : kRegistered)
    {
        SCOPED_TRACE(row.schema);
        const AssetTypeInfo* pInfo = AssetTypeGetInfo(row.type);
        EXPECT_EQ(pInfo->assetType, row.type);
        ASSERT_NE(pInfo->pDefMap, nullptr);
        EXPECT_STREQ(AssetTypeGetName(row.type), row.schema);
        EXPECT_EQ(pInfo->pDefMap->assetType, row.type);
        EXPECT_EQ(AssetTypeGetLayoutHash(row.type), DefCalcLayoutHash(pInfo->pDefMap));
        EXPECT_STREQ(AssetTypeGetExtension(row.type), row.extension);
    }
}

TEST_F(AssetTypeTest, UnregisteredNumbersAreEmptyAndOutOfRangeAsserts)
{
    // Numbers in range without a schema still give an entry to read through, so a caller tells
    // them by the null pDefMap, not by a null entry.
    for (int32_t type : {1, 8, 11, 17, 19, 20, 22, 26})
    {
        const AssetTypeInfo* pInfo = AssetTypeGetInfo(type);
        EXPECT_EQ(pInfo->pDefMap, nullptr);
        EXPECT_EQ(pInfo->attachFunc, nullptr);
        EXPECT_EQ(pInfo->layoutHash, 0u);
        EXPECT_STREQ(AssetTypeGetName(type), "");
    }
    EXPECT_XASSERT(AssetTypeGetInfo(ASSET_TYPE_COUNT), "assetType < ASSET_TYPE_COUNT");
    EXPECT_XASSERT(AssetTypeGetInfo(-1), "assetType >= 0");
}

TEST(AssetType, TypeFromPathReadsOnlyTheLastExtension)
{
    // Case is ignored and only the end of the path counts: "res/x.anim.xml" ends in no type's
    // extension, while "res/x.xml.anim" is an anim.
    struct Case
    {
        const char* path;
        int32_t type;
    } cases[] = {
        {"res/ui/Button.TEXTURE", ASSET_TYPE_TEXTURE}, {"res/fx/spark.particle", ASSET_TYPE_PARTICLE},
        {"res/ui/button", ASSET_TYPE_INVALID},         {"res/a.b/c", ASSET_TYPE_INVALID},
        {"res/x.anim.xml", ASSET_TYPE_INVALID},        {"res/x.palette", ASSET_TYPE_INVALID},
        {"res/x.xml.anim", ASSET_TYPE_ANIM},           {"", ASSET_TYPE_INVALID},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AssetTypeFromPath(c.path), c.type);
    }
}

// Does nothing when called; the test compares only its address.
void CountAttach(const char*, void*) {}

TEST_F(AssetTypeTest, OperationsInstalledWhileRunningTakeEffectAtOnce)
{
    AssetRegistrySetOperations(ASSET_TYPE_WORLD, AssetTypeOps{CountAttach, nullptr, nullptr, nullptr});
    EXPECT_EQ(AssetTypeGetInfo(ASSET_TYPE_WORLD)->attachFunc, &CountAttach);
    AssetRegistrySetOperations(ASSET_TYPE_WORLD, AssetTypeOps{});
    EXPECT_EQ(AssetTypeGetInfo(ASSET_TYPE_WORLD)->attachFunc, nullptr);
    EXPECT_XASSERT(AssetRegistrySetOperations(1, AssetTypeOps{}), "pAssetTableItem");
}

TEST_F(AssetTypeTest, TwoSchemasForOneTypeAssert)
{
    // Copied before the stop, while the registry still has a schema to give. The restart fills the
    // world's slot again, so offering the copy then meets a taken slot.
    DefMap second = *AssetTypeGetDefMap(ASSET_TYPE_WORLD);
    // Stopped and started again, the registry takes its schemas anew.
    DataSystemDisposeForApp();
    DataSystemInitForApp();
    EXPECT_XASSERT(AssetRegistrySetDefMap(ASSET_TYPE_WORLD, &second), "pAssetTableItem->pDefMap == NULL");
    EXPECT_XASSERT(AssetRegistrySetDefMap(1, &second), "");
}

} // namespace
