/*
 * Reads material attributes through an empty AttribMap, so what comes back is the default held in
 * gMaterialAttribTable. A second test looks up enum values in the name tables of the attribute
 * fields and pins the text they are known by.
 */
#include "data/MaterialSchema.h"

#include "DataFixture.h"
#include "core/EnumTable.h"
#include "data/AssetType.h"
#include "data/AttribMap.h"
#include "data/DefValueType.h"
#include "render/Color.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace
{

class MaterialSchemaTest : public DataFixture
{
protected:
    AttribMap mEmpty = {};
};

TEST_F(MaterialSchemaTest, RenderStatesDefaultOffExceptEnable)
{
    EXPECT_TRUE(AttribMapGetBool(&gMaterialAttribTable, &mEmpty, MATERIAL_ATTRIB_ENABLE));
    for (int tag : {MATERIAL_ATTRIB_Z_ENABLE, MATERIAL_ATTRIB_ALPHA_BLEND_ENABLE, MATERIAL_ATTRIB_SEPARATE_ALPHA_BLEND})
        EXPECT_FALSE(AttribMapGetBool(&gMaterialAttribTable, &mEmpty, tag)) << tag;
    EXPECT_EQ(AttribMapGetFloat(&gMaterialAttribTable, &mEmpty, MATERIAL_ATTRIB_TEX0_U_SCALE), 1.0f);
    // Comparing the bits pins the exact float: 0x3F333333 is the single-precision number nearest
    // to 0.7.
    EXPECT_EQ(std::bit_cast<uint32_t>(
                  AttribMapGetFloat(&gMaterialAttribTable, &mEmpty, MATERIAL_ATTRIB_G_DIFFUSE_AMBIENT_RATIO)),
              0x3F333333u);
    EXPECT_EQ(AttribMapGetInt(&gMaterialAttribTable, &mEmpty, MATERIAL_ATTRIB_RENDER_LAYER), 0);
    // A struct attribute without a default gives null, while the material color below has one and
    // gives a pointer to a record.
    EXPECT_EQ(AttribMapGetDef(&gMaterialAttribTable, &mEmpty, gpMat4DefMap, MATERIAL_ATTRIB_G_WORLD), nullptr);
    const ColorRgba* pColor = (const ColorRgba*)AttribMapGetDef(&gMaterialAttribTable, &mEmpty, gpColorRgbaDefMap,
                                                                MATERIAL_ATTRIB_G_MATERIAL_COLOR);
    // Has to stop the test on null, since the next line reads through the pointer.
    ASSERT_NE(pColor, nullptr);
    EXPECT_TRUE(pColor->r == 1.0f && pColor->g == 1.0f && pColor->b == 1.0f && pColor->a == 1.0f);
    EXPECT_EQ(AttribTagGetField(&gMaterialAttribTable, MATERIAL_ATTRIB_PIXEL_SHADER)->fieldAssetType,
              ASSET_TYPE_SHADER);
}

TEST_F(MaterialSchemaTest, RenderStateNamesAreThoseOfTheDevice)
{
    struct Case
    {
        int mTag;
        int mValue;
        const char* mName;
    } cases[] = {
        {MATERIAL_ATTRIB_CULL_MODE, 3, "Counter Clockwise"},
        {MATERIAL_ATTRIB_SRC_BLEND, 15, "InvBlendFactor"},
        {MATERIAL_ATTRIB_SRC_BLEND, 0, ""},
        {MATERIAL_ATTRIB_TEX1_MIP_FILTER, 0, "None"},
        {MATERIAL_ATTRIB_CCW_STENCIL_PASS, 8, "Decr"},
        {MATERIAL_ATTRIB_BLEND_OP_ALPHA, 3, "RevSubtract"},
        {MATERIAL_ATTRIB_RENDER_LAYER, 5, "Tool"},
        {MATERIAL_ATTRIB_Z_FUNC, 4, "LessEqual"},
    };
    // Source blend 0 has no name, and the lookup answers with an empty string for it, not with
    // null.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const AttribField* pField = AttribTagGetField(&gMaterialAttribTable, c.mTag);
        // The flag tells that itemInfo carries an enum table. The flags are compared whole, so a
        // further flag on the field fails as well.
        EXPECT_EQ(pField->flags, DEF_FLAG_SYMBOL_TABLE);
        EXPECT_EQ(std::string(EnumTableGetName(pField->itemInfo.pEnumTable, c.mValue)), c.mName);
    }
}

} // namespace
