/*
 * Exercises a sparse map from attribute tags to values, stored as an array of tag/value pairs and
 * read through a table that supplies types and defaults. The tests set, get and remove values
 * through that table, then look straight into tagValues to pin down order, count and ownership.
 * Maps held by the fixture are freed in its teardown, while a map inside an emitter lives and dies
 * with the emitter.
 */
#include "data/AttribMap.h"

#include "DataFixture.h"
#include "data/DefValueType.h"
#include "data/LightSchema.h"
#include "data/MaterialSchema.h"
#include "data/ParticleSchema.h"
#include "math/Vector.h"
#include "render/Color.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class AttribMapTest : public DataFixture
{
protected:
    // Each map is freed with the table that filled it, because the table tells which values own
    // memory. This happens before the base teardown. A test may leave either map empty, so freeing
    // a zeroed map has to work.
    void TearDown() override
    {
        AttribMapFree(&gLightAttribTable, &mLightMap);
        AttribMapFree(&gParticleAttribTable, &mParticleMap);
        DataFixture::TearDown();
    }

    // A zeroed map is a valid empty one: no pairs and a null array, with no init call needed
    // before the first get or set.
    AttribMap mLightMap = {};
    AttribMap mParticleMap = {};
};

TEST_F(AttribMapTest, GettersFallBackToTheTableDefaults)
{
    EXPECT_EQ(AttribMapGetFloat(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_RANGE), 1.0f);
    EXPECT_EQ(AttribMapGetInt(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_TYPE), 0);
    // Color has no default block in the table, so an unset color reads as null. Attenuation does
    // have one, so its getter returns a block that can be dereferenced without a check.
    EXPECT_EQ(AttribMapGetDef(&gLightAttribTable, &mLightMap, gpColorRgbaDefMap, LIGHT_ATTRIB_COLOR), nullptr);
    const Vec4* pAttenuation =
        (const Vec4*)AttribMapGetDef(&gLightAttribTable, &mLightMap, gpVec4DefMap, LIGHT_ATTRIB_ATTENUATION);
    EXPECT_TRUE(pAttenuation->x == 1.0f && pAttenuation->y == 0.2f && pAttenuation->z == 0.0f && pAttenuation->w == 0.0f);
    EXPECT_EQ(AttribMapGetString(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_NAME), nullptr);
    // One flag defaults to true and the other to false, which shows that the answer comes from the
    // table and is not just zero for a missing tag.
    EXPECT_TRUE(AttribMapGetBool(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_ON_GROUND_STOP_SPIN));
    EXPECT_FALSE(AttribMapGetBool(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_LOOPS));
    EXPECT_EQ(AttribMapGetAssetPtr(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_IMAGE), nullptr);
    // Reading a default must not store it: after all the light getters above, the map still has no
    // pairs.
    EXPECT_EQ(mLightMap.tagValueCount, 0);

    // A getter must match the type of the field. Range is a float, so reading it as an int
    // asserts. The structure getter compares the definition map itself, so asking for a Vec3 where
    // the field holds a color asserts too.
    EXPECT_XASSERT(AttribMapGetInt(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_RANGE), "pAttribField->pDefMap->defType == defType");
    EXPECT_XASSERT(AttribMapGetDef(&gLightAttribTable, &mLightMap, gpVec3DefMap, LIGHT_ATTRIB_COLOR),
                   "pAttribField->pDefMap == pDefMap");
}

TEST_F(AttribMapTest, SetAppendsNewTagsAndReplacesInPlace)
{
    AttribMapSetFloat(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_RANGE, 5.0f);
    EXPECT_EQ(AttribMapGetFloat(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_RANGE), 5.0f);
    EXPECT_EQ(mLightMap.tagValueCount, 1);

    AttribMapSetInt(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_TYPE, 2);
    // Range is already stored in slot 0, so this set overwrites 5 with 7 there. The count stays at
    // 2 and type keeps slot 1.
    AttribMapSetFloat(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_RANGE, 7.0f);
    ASSERT_EQ(mLightMap.tagValueCount, 2);
    EXPECT_EQ(mLightMap.tagValues[0].tag, LIGHT_ATTRIB_RANGE);
    EXPECT_EQ(mLightMap.tagValues[0].value.f, 7.0f);
    EXPECT_EQ(mLightMap.tagValues[1].tag, LIGHT_ATTRIB_TYPE);
    EXPECT_TRUE(AttribMapHasTag(&mLightMap, LIGHT_ATTRIB_TYPE));
    // Having a tag means having a stored pair. Facing was not set here, so it is absent whatever
    // the table holds for it.
    EXPECT_FALSE(AttribMapHasTag(&mLightMap, LIGHT_ATTRIB_FACING));

    // Replacing an owned value releases the old one first: the leak check would see it.
    AttribMapSetString(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_NAME, "sparks");
    AttribMapSetString(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_NAME, "smoke");
    EXPECT_STREQ(AttribMapGetString(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_NAME), "smoke");
    EXPECT_EQ(mParticleMap.tagValueCount, 1);
}

TEST_F(AttribMapTest, StructureValuesAreOwnedCopies)
{
    // With nothing stored, the getter hands out the table's own default track, here one key with a
    // minimum of 100. That block is shared, so it must not be written through.
    const DefScalarTrack* pDefault = (const DefScalarTrack*)AttribMapGetDef(
        &gParticleAttribTable, &mParticleMap, gpDefScalarTrackDefMap, PARTICLE_ATTRIB_PARTICLE_DURATION);
    ASSERT_NE(pDefault, nullptr);
    ASSERT_EQ(pDefault->pCount, 1);
    EXPECT_EQ(pDefault->p[0].min, 100.0f);

    // Setting with a null source stores a fresh copy of the default block. The copy is deep: both
    // the track and its key array p must have new addresses, or the write below would change the
    // default for every map that falls back to it.
    AttribMapSetDef(&gParticleAttribTable, &mParticleMap, PARTICLE_ATTRIB_PARTICLE_DURATION, nullptr);
    DefScalarTrack* pOwned = (DefScalarTrack*)AttribMapGetDef(&gParticleAttribTable, &mParticleMap,
                                                              gpDefScalarTrackDefMap, PARTICLE_ATTRIB_PARTICLE_DURATION);
    ASSERT_NE(pOwned, pDefault);
    ASSERT_NE(pOwned->p, pDefault->p);
    pOwned->p[0].max = 3.0f;
    EXPECT_EQ(pDefault->p[0].max, 100.0f) << "the static default stays untouched";

    // Without a default block the type's own defaults apply.
    AttribMapSetDef(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_COLOR, nullptr);
    const ColorRgba* pColor =
        (const ColorRgba*)AttribMapGetDef(&gLightAttribTable, &mLightMap, gpColorRgbaDefMap, LIGHT_ATTRIB_COLOR);
    // An unset color read as null, but a color set from null is a real block filled by the color
    // type's defaults, with red and alpha at 1.
    EXPECT_EQ(pColor->r, 1.0f);
    EXPECT_EQ(pColor->a, 1.0f);
    Vec3 facing = {0.0f, 1.0f, 0.0f};
    // The map copies the caller's block at the time of the set. Changing y from 1 to 5 afterwards
    // must not reach it, and the local may go out of scope while the map lives on.
    AttribMapSetDef(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_FACING, &facing);
    facing.y = 5.0f;
    EXPECT_EQ(((const Vec3*)AttribMapGetDef(&gLightAttribTable, &mLightMap, gpVec3DefMap, LIGHT_ATTRIB_FACING))->y,
              1.0f);
}

TEST_F(AttribMapTest, RemovingKeepsOrderAndMarksTheFreedSlot)
{
    AttribMapSetInt(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_TYPE, 1);
    AttribMapSetDef(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_COLOR, nullptr);
    AttribMapSetFloat(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_RANGE, 2.0f);
    // Kept to show that the array stays in place after a remove, and to reach the slot beyond the
    // new count.
    AttribTagValuePair* pPairs = mLightMap.tagValues;

    EXPECT_TRUE(AttribMapRemoveTag(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_COLOR));
    // The second remove finds no such tag, returns false and leaves the map as it was.
    EXPECT_FALSE(AttribMapRemoveTag(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_COLOR));
    ASSERT_EQ(mLightMap.tagValueCount, 2);
    EXPECT_EQ(mLightMap.tagValues, pPairs) << "a remove never shrinks the array";
    // The pairs were type, color, range. Taking out color moves range down from slot 2 to slot 1,
    // so the order of the rest holds.
    EXPECT_EQ(pPairs[0].tag, LIGHT_ATTRIB_TYPE);
    EXPECT_EQ(pPairs[1].tag, LIGHT_ATTRIB_RANGE);
    // The count is now 2, so slot 2 is unused but still allocated. Every byte of it must hold the
    // fill value.
    uint8_t freed[sizeof(AttribTagValuePair)];
    memset(freed, 0xFD, sizeof(freed));
    EXPECT_EQ(memcmp(&pPairs[2], freed, sizeof(freed)), 0);

    // Removing the last pair is the exception to keeping the array: tagValues becomes null, so
    // pPairs must not be used from here on.
    EXPECT_TRUE(AttribMapRemoveTag(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_RANGE));
    EXPECT_TRUE(AttribMapRemoveTag(&gLightAttribTable, &mLightMap, LIGHT_ATTRIB_TYPE));
    EXPECT_EQ(mLightMap.tagValueCount, 0);
    EXPECT_EQ(mLightMap.tagValues, nullptr);
}

TEST_F(AttribMapTest, ContainersCopyAndFreeTheirMaps)
{
    // The three values cover the kinds of storage a copy must handle: an owned string, an owned
    // structure and a plain int held in the pair.
    DefEmitter* pEmitter = (DefEmitter*)DefinitionNew(gpDefEmitterDefMap);
    AttribMapSetString(&gParticleAttribTable, &pEmitter->mEmitterAttribs, PARTICLE_ATTRIB_NAME, "fire");
    AttribMapSetDef(&gParticleAttribTable, &pEmitter->mEmitterAttribs, PARTICLE_ATTRIB_SCALE, nullptr);
    AttribMapSetInt(&gParticleAttribTable, &pEmitter->mEmitterAttribs, PARTICLE_ATTRIB_INDENT, 4);

    DefEmitter* pCopy = (DefEmitter*)DefinitionDuplicate(pEmitter, gpDefEmitterDefMap);
    const AttribMap* pMap = &pCopy->mEmitterAttribs;
    ASSERT_EQ(pMap->tagValueCount, 3);
    // The pair array and the string it points to are both checked, since copying only the array
    // would leave two emitters owning one string.
    EXPECT_NE(pMap->tagValues, pEmitter->mEmitterAttribs.tagValues);
    EXPECT_NE(pMap->tagValues[0].value.pText, pEmitter->mEmitterAttribs.tagValues[0].value.pText);
    EXPECT_STREQ(AttribMapGetString(&gParticleAttribTable, pMap, PARTICLE_ATTRIB_NAME), "fire");
    const DefScalarTrack* pScale =
        (const DefScalarTrack*)AttribMapGetDef(&gParticleAttribTable, pMap, gpDefScalarTrackDefMap, PARTICLE_ATTRIB_SCALE);
    // Scale was set second, so its pair sits in slot 1 of the source map.
    EXPECT_NE(pScale, pEmitter->mEmitterAttribs.tagValues[1].value.pBlock);
    EXPECT_EQ(pScale->p[0].min, 1.0f);
    EXPECT_EQ(AttribMapGetInt(&gParticleAttribTable, pMap, PARTICLE_ATTRIB_INDENT), 4);

    // Deleting both emitters would free a shared block twice. It also ends the life of pMap and
    // pScale, which point into the copy.
    DefinitionDelete(pEmitter, gpDefEmitterDefMap);
    DefinitionDelete(pCopy, gpDefEmitterDefMap);
}

TEST_F(AttribMapTest, TagValueSlotsStartWithNoTag)
{
    AttribTagValuePair pair;
    // The pair is filled with junk first, so the checks below pass only if the defaults are really
    // written.
    memset(&pair, 0x55, sizeof(pair));
    DefinitionFillBlockWithDefaults(&pair, gpAttribTagValuePairDefMap);
    // The empty tag is -1 because 0 can be a real tag, and a zeroed pair would look like a stored
    // value.
    EXPECT_EQ(pair.tag, -1);
    EXPECT_EQ(pair.value.pBlock, nullptr);
    // Copy and free treat -1 as no value.
    AttribTagValuePair* pCopy = (AttribTagValuePair*)DefinitionDuplicate(&pair, gpAttribTagValuePairDefMap);
    EXPECT_EQ(pCopy->tag, -1);
    DefinitionDelete(pCopy, gpAttribTagValuePairDefMap);
}

} // namespace
