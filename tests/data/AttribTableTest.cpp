/*
 * Checks the tables that describe attributes: finding a field by tag, finding a tag by name, and
 * the checks made when a table is set up. A tag is the field's offset and indexes a lookup table
 * that may have holes, so look-ups must cope with unused tags as well as tags out of range. The
 * first tests use the real particle, material and light tables, and the last builds small faulty
 * ones.
 */
#include "data/AttribTable.h"

#include "DataFixture.h"
#include "data/LightSchema.h"
#include "data/MaterialSchema.h"
#include "data/ParticleSchema.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class AttribTableTest : public DataFixture
{
};

TEST_F(AttribTableTest, TablesCoverTheirTags)
{
    struct Case
    {
        const AttribTable* mTable;
        int mAttributes;
        // Larger than the field count when some tags are unused. Material has 67 fields in 69
        // slots, the two holes being tags 43 and 44. Particle has 68 in 69, with tag 0 unused.
        int mLookupSize;
    } cases[] = {
        {&gParticleAttribTable, 68, 69},
        {&gMaterialAttribTable, 67, 69},
        {&gLightAttribTable, 5, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTable->name);
        EXPECT_EQ(c.mTable->attribFieldCount, c.mAttributes);
        EXPECT_EQ(c.mTable->lookupTableSize, c.mLookupSize);
        for (int i = 0; i < c.mTable->attribFieldCount; i++)
        {
            const AttribField* pField = &c.mTable->pAttribFields[i];
            // Looking up a field's own tag must give back that very field. Two fields with the
            // same tag would fail here, since one slot can return only one of them.
            EXPECT_EQ(AttribTagGetField(c.mTable, pField->offset), pField);
            EXPECT_NE(pField->pDefMap, nullptr) << pField->fieldName;
        }
    }
    EXPECT_EQ(AttribTagGetField(&gMaterialAttribTable, 43), nullptr);
    EXPECT_EQ(AttribTagGetField(&gMaterialAttribTable, 44), nullptr);
    EXPECT_EQ(AttribTagGetField(&gParticleAttribTable, 0), nullptr);
}

// Tags reach these look-ups from files: a bad one is refused, not asserted.
TEST_F(AttribTableTest, TagsFromOutsideAreRefused)
{
    // The values cover a negative tag, a hole, the first tag past the 69 slots, one far past them,
    // and the largest int.
    for (int tag : {-1, 43, 69, 1000, 0x7FFFFFFF})
    {
        SCOPED_TRACE(tag);
        EXPECT_EQ(AttribTagGetField(&gMaterialAttribTable, tag), nullptr);
        EXPECT_EQ(AttribTagGetDefMap(&gMaterialAttribTable, tag), nullptr);
        EXPECT_EQ(AttribTagGetName(&gMaterialAttribTable, tag), nullptr);
    }
}

TEST_F(AttribTableTest, NamesFindTagsIgnoringCase)
{
    struct Case
    {
        const AttribTable* mTable;
        const char* mName;
        int mTag;
    } cases[] = {
        {&gMaterialAttribTable, "zenable", MATERIAL_ATTRIB_Z_ENABLE},
        {&gMaterialAttribTable, "GDIFFUXETEXTUREMATRIX", MATERIAL_ATTRIB_G_DIFFUXE_TEXTURE_MATRIX},
        {&gMaterialAttribTable, "NoSuchState", -1},
        {&gParticleAttribTable, "DropShadowOnGround", PARTICLE_ATTRIB_DROP_SHADOW_ON_GROUND},
        {&gLightAttribTable, "attenuation", LIGHT_ATTRIB_ATTENUATION},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Case is ignored in both directions, and an unknown name gives -1, which is not a valid
        // tag.
        EXPECT_EQ(AttribTagFromName(c.mTable, c.mName), c.mTag);
    }
    EXPECT_EQ(std::string(AttribTagGetName(&gMaterialAttribTable, MATERIAL_ATTRIB_RENDER_LAYER)), "RenderLayer");
    // The default comes back as a union, so the caller has to pick the member that fits the
    // field's type, here the float.
    EXPECT_EQ(AttribTagGetDefault(&gMaterialAttribTable, MATERIAL_ATTRIB_G_DIFFUSE_AMBIENT_RATIO).f, 0.7f);
}

TEST_F(AttribTableTest, InitRefusesBadAttributes)
{
    struct Case
    {
        AttribField mField;
        // The text of the condition that must fail. Matching it proves that the case tripped its
        // own check and not another one. Space, quote, '<' and '&' all have a meaning in XML
        // markup.
        const char* mExpression;
    } cases[] = {
        {ATTRIB_INT(1, "Two Words", 0), "strchr(pAttribField->fieldName, ' ') == NULL"},
        {ATTRIB_INT(1, "a<b", 0), "strchr(pAttribField->fieldName, '<') == NULL"},
        {ATTRIB_INT(1, "a&b", 0), "strchr(pAttribField->fieldName, '&') == NULL"},
        {ATTRIB_INT(1, "a\"b", 0), "strchr(pAttribField->fieldName, '\\\"') == NULL"},
        {ATTRIB_INT(1000, "Far", 0), "pAttribField->offset < (uint32_t)ATTRIB_TAG_LIMIT"},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.mExpression);
        // Each case gets its own one-field table, so a refused init leaves nothing behind for the
        // next.
        AttribField fields[] = {c.mField};
        AttribTable table = AttribTableMake("Bad", fields);
        EXPECT_XASSERT(AttribTableInit(&table), c.mExpression);
    }
}

} // namespace
