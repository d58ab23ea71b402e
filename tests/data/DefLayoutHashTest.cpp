/*
 * Checks layout hashes against stored values and pins down which schema properties feed them.
 * Stored values that depend on pointer width cannot be reproduced from the registered schemas, so
 * the tests build mirrors: copies or hand-written schemas carrying 32-bit sizes and offsets. A
 * test adds its mirrors, links their field types by name with ResolveMirrors, and only then hashes
 * the root schemas.
 */
#include "data/DefLayoutHash.h"

#include "DataFixture.h"
#include "core/EnumTable.h"
#include "core/XCrc.h"
#include "data/AttribMap.h"
#include "data/DefValueType.h"
#include "data/MaterialSchema.h"
#include "data/SoundSchema.h"
#include "data/TextureSchema.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{

class DefLayoutHashTest : public DataFixture
{
protected:
    // A schema as the 32-bit build laid it out: the layout the stored hashes were made from.
    struct Mirror
    {
        // Its pFields points into mFields below, so the two must stay together and mFields must
        // not be resized once linked.
        DefMap mDefMap;
        std::vector<DefField> mFields;
    };

    struct Offsets
    {
        int32_t mOffset;
        int32_t mCountOffset;
    };

    // The field pointer is taken only after the entry sits in mMirrors, so it refers to the vector
    // that is kept rather than to the parameter. The returned pointer lasts as long as the fixture
    // object.
    DefMap* AddMirror(DefMap defMap, std::vector<DefField> fields)
    {
        Mirror& mirror = mMirrors.emplace_back(Mirror{defMap, std::move(fields)});
        mirror.mDefMap.pFields = mirror.mFields.data();
        mirror.mDefMap.fieldCount = (int32_t)mirror.mFields.size();
        return &mirror.mDefMap;
    }

    // A registered schema with the 32-bit size and field offsets.
    DefMap* AddMirror(const DefMap* pReal, int32_t size, std::vector<Offsets> offsets)
    {
        std::vector<DefField> fields(pReal->pFields, pReal->pFields + pReal->fieldCount);
        // Offsets are matched to fields by position, with no bounds check: the list needs at least
        // one entry per registered field, in registration order.
        for (size_t i = 0; i < fields.size(); i++)
        {
            fields[i].offset = offsets[i].mOffset;
            fields[i].countOffset = offsets[i].mCountOffset;
        }
        DefMap defMap = *pReal;
        defMap.definitionSize = size;
        return AddMirror(defMap, std::move(fields));
    }

    // Field types resolve to the mirrors first, then to the registry.
    DefMap* Resolve(const char* typeName)
    {
        // The earliest mirror with a matching name wins. Two mirrors may share a name, as the
        // "Pair" ones do, as long as no field refers to that name.
        for (Mirror& mirror : mMirrors)
        {
            if (typeName && strcmp(mirror.mDefMap.name, typeName) == 0)
                return &mirror.mDefMap;
        }
        return DefMapFromTypeString(typeName);
    }

    // Call this after the last AddMirror and before hashing. Copied fields still point at the
    // registered schemas until then, and a field may name a mirror that is added later, as
    // Material does with DefMaterialPass.
    void ResolveMirrors()
    {
        for (Mirror& mirror : mMirrors)
        {
            for (DefField& field : mirror.mFields)
            {
                field.pDefMap = Resolve(field.typeName);
                field.pSubDefMap = Resolve(field.subTypeName);
            }
        }
    }

    // A deque keeps its elements in place when it grows at the end, so DefMap pointers already
    // handed out stay valid. A vector could move them.
    std::deque<Mirror> mMirrors;
};

TEST_F(DefLayoutHashTest, PointerFreeValueTypesMatchTheStoredHashes)
{
    // Without pointers the layout does not depend on pointer width, so the registered schemas can
    // be hashed directly.
    EXPECT_EQ(DefCalcLayoutHash(gpVec2DefMap), 0x1A2A44DDu);
    EXPECT_EQ(DefCalcLayoutHash(gpColorRgbaDefMap), 0xF9B7E615u);
}

TEST_F(DefLayoutHashTest, TheThirtyTwoBitLayoutsMatchTheStoredHashes)
{
    // The pair {16, 24} puts an array pointer at 16 and its count at 24; the other fields have no
    // separate count and leave it 0.
    DefMap* pSound = AddMirror(gpSoundDefMap, 32, {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 24}, {28, 0}});
    AddMirror(gpDefSoundPermutationDefMap, 4, {{0, 0}});
    AddMirror(gpDefSoundImportDataDefMap, 28, {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}, {24, 20}});
    DefMap* pTexture = AddMirror(gpTextureDefMap, 12, {{0, 0}});
    AddMirror(gpDefTextureImportDataDefMap, 56,
              {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 0}, {24, 0}, {28, 0}, {32, 0}, {36, 0}, {40, 0},
               {52, 48}});
    AddMirror(gpDefTextureImageDefMap, 8, {{4, 0}});

    // The material schemas come with the materials; their attribute table is checked through them.
    static const EnumTableEntry variationTable[] = {
        {0, "Base"}, {1, "Transparent"}, {2, "Highlight"}, {3, "Skinned"}, {4, "Underwater"}, {0, nullptr}};
    // The unset count offset is 0, so the array is a 4-byte count at 0 and a 4-byte pointer at 4,
    // which gives the size of 8.
    DefMap* pMaterial = AddMirror(
        DefMap{.name = "Material", .definitionSize = 8, .version = 2, .assetType = 5},
        {DefField{.offset = 4, .fieldName = "pPassArray", .typeName = "variablearray", .subTypeName = "DefMaterialPass"}});
    AddMirror(DefMap{.name = "DefMaterialPass", .definitionSize = 8},
              {DefField{.offset = 4, .fieldName = "pVariationArray", .typeName = "variablearray",
                        .subTypeName = "DefMaterialVariation"}});
    // The inline MaterialParams takes 8 bytes from offset 4, after the 4-byte int: 4 + 8 = 12.
    AddMirror(DefMap{.name = "DefMaterialVariation", .definitionSize = 12},
              {DefField{.offset = 0, .fieldName = "variationType", .typeName = "int",
                        .itemInfo = {.pEnumTable = variationTable}, .flags = DEF_FLAG_SYMBOL_TABLE},
               DefField{.offset = 4, .fieldName = "materialParams", .typeName = "MaterialParams",
                        .flags = DEF_FLAG_INLINE}});
    AddMirror(DefMap{.name = "MaterialParams", .definitionSize = 8},
              {DefField{.offset = 0, .fieldName = "paramMap", .typeName = "AttribMap",
                        .itemInfo = {.pAttribTable = &gMaterialAttribTable}, .flags = DEF_FLAG_INLINE}});
    AddMirror(gpAttribMapDefMap, 8, {{4, 0}});
    AddMirror(gpAttribTagValuePairDefMap, 8, {{4, 0}});
    ResolveMirrors();

    EXPECT_EQ(DefCalcLayoutHash(pSound), 0x1CA4B9B2u);
    EXPECT_EQ(DefCalcLayoutHash(pTexture), 0x0D654004u);
    EXPECT_EQ(DefCalcLayoutHash(pMaterial), 0x930382CAu);
    // Our own layout hashes its real offsets.
    EXPECT_NE(DefCalcLayoutHash(gpSoundDefMap), 0x1CA4B9B2u);
}

TEST_F(DefLayoutHashTest, ATypeNamedTwiceIsHashedOnce)
{
    // One Vec2 field, then the same field again under a second name and offset.
    DefMap* pOnce = AddMirror(DefMap{.name = "Pair", .definitionSize = 16},
                              {DefField{.offset = 0, .fieldName = "a", .typeName = "Vec2"}});
    DefMap* pTwice = AddMirror(DefMap{.name = "Pair", .definitionSize = 16},
                               {DefField{.offset = 0, .fieldName = "a", .typeName = "Vec2"},
                                DefField{.offset = 8, .fieldName = "b", .typeName = "Vec2"}});
    ResolveMirrors();
    // The second field adds only its own words: offset, name, the type's name is not repeated.
    uint32_t crc = DefCalcLayoutHash(pOnce);
    uint32_t twice = DefCalcLayoutHash(pTwice);
    const uint8_t offset8[4] = {8, 0, 0, 0};
    const uint8_t zero[4] = {0, 0, 0, 0};
    // Seeding with the one-field hash continues it. This works because both schemas share name,
    // size and first field, and it also shows that the field count is not hashed.
    uint32_t expected = memcrc32(offset8, 4, crc);
    expected = memcrc32("b", 1, expected);
    for (int word = 0; word < 5; word++)   // count offset, asset type, flags, reserved, item info
        expected = memcrc32(zero, 4, expected);
    EXPECT_EQ(twice, expected);
}

TEST_F(DefLayoutHashTest, FieldsLeftOutOfTheHashChangeNothing)
{
    DefMap* pPlain = AddMirror(DefMap{.name = "Tagged", .definitionSize = 8},
                               {DefField{.offset = 0, .fieldName = "a", .typeName = "int"}});
    DefMap* pWithHidden = AddMirror(DefMap{.name = "Tagged", .definitionSize = 8},
                                    {DefField{.offset = 0, .fieldName = "a", .typeName = "int"},
                                     DefField{.offset = 4, .fieldName = "tag", .typeName = "int",
                                              .flags = DEF_FLAG_NO_HASH}});
    // Same name, size and field, with only the offset changed from 0 to 4, to prove that the hash
    // does react to a visible field.
    DefMap* pMoved = AddMirror(DefMap{.name = "Tagged", .definitionSize = 8},
                               {DefField{.offset = 4, .fieldName = "a", .typeName = "int"}});
    ResolveMirrors();
    EXPECT_EQ(DefCalcLayoutHash(pPlain), DefCalcLayoutHash(pWithHidden));
    EXPECT_NE(DefCalcLayoutHash(pPlain), DefCalcLayoutHash(pMoved));
}

} // namespace
